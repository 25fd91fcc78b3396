#include "documents/widgets/Form16.h"

#include "button/widgets/nqButtons_H.h"
#include "documents/DocumentsPage.h"
#include "documents/DocumentsSearch.h"
#include "documents/DocumentsWalker.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "text/widgets/SearchBox.h"
#include "viewer/JumpCaptions.h"
#include "viewer/MemoEditing.h"
#include "viewer/ViewerKeys.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/VerticalTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The window's places file.
static void InitPlacesResource() {
    Q_INIT_RESOURCE(documents_places);
}

namespace tavelor {

namespace {

// The caption of the system number's column.
const QString kSystemTitle = QStringLiteral("ｼｽﾃﾑ");

// The back colour of 目次 (the documents' family colour) and of the system
// number's title by the index order: system order, date order.
constexpr std::uint32_t kMokujiBack = 0x00C0E0FF;
constexpr std::uint32_t kSystemOrderBack = 0x00FFFFC0;
constexpr std::uint32_t kDateOrderBack = 0x00DDD7FF;

// SMok field of a document's title.
constexpr int kDocumentTitle = 4;
// SDat field of a line's memo (備考).
constexpr int kMemoField = 8;
// The pane of the memo.
constexpr int kMemoPane = 4;

} // namespace

// --- Load -------------------------------------------------------------------------

Form16::Form16()
    : TextViewerFrame(DocumentsProfile(), WordFold::Narrow, DocumentsSearchProfile(),
                      std::make_unique<DocumentsSearchCorpus>(Store()), WindowKind::Form16) {
    // The placement is read under the viewer's tag, at load.
    Parent = tag::SiryoHonbun;
    setWindowTitle(kDocumentsCaption);
    InitPlacesResource();
    createControls();
    registerControls();
    createMemoEditor();

    finishLoad(Pic4);
}

void Form16::createControls() {
    QWidget* w = this;
    auto infoBox = [&](const char* name) {
        QLineEdit* box = placeInfoBox(name);
        watchReadOnlyBox(box);
        return box;
    };

    // Containers: the tool bar, the header with 読下本文, the memo strip, the
    // pane block.
    Picture2 = addFrame(QStringLiteral("Picture2"));
    Picture5 = addFrame(QStringLiteral("Picture5"));
    placeContainers(Picture2, Picture5, QStringLiteral(":/places/Form16"));

    // The tool bar.
    Command2 = placeButton(jump_caption::Mokuji, "Command2", [this] { Command2_Click(); });
    SetControlColor(Command2, QPalette::Button, kMokujiBack);
    Command4 = placeButton(jump_caption::Gosyo, "Command4", [this] { Command4_Click(); });
    Command5 = placeButton(jump_caption::Hoke, "Command5", [this] { Command5_Click(); });
    Command7 = placeButton(jump_caption::Nenpyo, "Command7", [this] { Command7_Click(); });
    Command8 = placeButton(jump_caption::Jisho, "Command8", [this] { Command8_Click(); });
    placeDesigned(Pin);
    placeSearchBar(Command4);

    // The header.
    Text4 = infoBox("Text4");
    auto* title = new QLabel(kSystemTitle, w);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    SetFontPoints(title, kViewerSmallPoints);
    parkOnPress(title);
    PageTitle[0] = static_cast<QLabel*>(placeDesigned(title, "PageTitle_0"));
    for (int box : {1, 10}) {
        auto* page = new QLineEdit(w);
        page->setAlignment(Qt::AlignCenter);
        SetFontPoints(page, kViewerSmallPoints);
        placeDesigned(page, QStringLiteral("Page_%1").arg(box));
        watchPageBox(box, page);
        Page[static_cast<size_t>(box)] = page;
    }
    Text2 = infoBox("Text2");
    placeDesigned(BMark);
    Text1 = infoBox("Text1");
    Text6 = infoBox("Text6");
    Text3 = infoBox("Text3");
    Label2 = static_cast<QLabel*>(placeDesigned(new QLabel(w), "Label2"));
    Label2->hide();

    // The panes in their containers, the scope tabs with their scope
    // buttons on them.
    placePanesAndTabs();

    // The layouts' buttons and switches, the paging box and the guide boxes.
    Check1 = static_cast<QCheckBox*>(placeDesigned(new QCheckBox(w), "Check1"));
    Check1->setFocusPolicy(Qt::NoFocus);
    placeDesigned(Command3);
    Command9 = placeButton(QString(), "Command9");
    Command13 = placeButton(QString(), "Command13", [this] { Command13_Click(); });
    Command16 = placeButton(jump_caption::Kirikae, "Command16", [this] { Command16_Click(); });
    for (QWidget* b : std::initializer_list<QWidget*>{Command13, Command16, Check1})
        SetFontPoints(b, kViewerSmallPoints);
    placePagingBoxAndGuides();

    // ▽ over 切替, both over the paging box.
    stackContainers({Command16, Command13});

    QObject::connect(Check1, &QCheckBox::clicked, w, [this] { Check1_Click(); });
}

// The memo editor, hidden until a memo is edited: the memo (備考) of the
// line shown, in pane 4. The line is SDat row SDatOrder(Lpos), remembered
// when the editor opens.
void Form16::createMemoEditor() {
    EditBox = makeMemoEditor(MemoEditing(TableId::SDat, {{kMemoPane, kMemoField}},
                                         [] { Store().SDatMemoDirty = 1; }),
                             [this] { return Store().SDatOrder(Lpos); });
    EditBox->hide();
}

// --- Layouts ----------------------------------------------------------------------

ViewerLayoutState Form16::layoutState() const {
    ViewerLayoutState s = LayoutLines(Store().SmL1, Store().SmL2);
    s.pair = Kanbun;
    s.fold = Sankaku;
    s.front = Kanbun == 1 ? Kirikae2 : Kirikae1;
    return s;
}

// --- The page ---------------------------------------------------------------------

void Form16::Hyouji() {
    m_gate.request([this] { hyoujiNow(); });
}

void Form16::hyoujiNow() {
    ensureLayout();
    DocumentsViewState state;
    static_cast<PagedViewState&>(state) = pagedViewState(TateStep);
    state.Kanbun = Kanbun;
    state.Sankaku = Sankaku;
    state.SankakuShown = !Command13->isHidden();
    const DocumentsDisplay d = BuildDocumentsDisplay(state, Store(), panes()->measure(), search());
    takePagedViewState(state, TateStep);

    setWindowTitle(d.Caption);
    ShowFromStart(Page[1], d.Page1);
    ShowFromStart(Text4, d.Text4);
    ShowFromStart(Page[10], d.Page10);
    fitHeader(d.Text1, d.Text6, d.Text3);
    ShowFromStart(Text2, d.Text2);
    Label3->setText(d.Label3);
    panes()->write(d.panes);
}

// The header row fitted to the document's texts, measured in the header's
// font; the proportional layout then keeps the new geometry.
void Form16::fitHeader(const QString& kurasho, const QString& chosha, const QString& keinen) {
    Label2->setFont(Text1->font());
    const QFontMetrics metrics(Label2->font());
    // A box shows its text inside its frame and margins.
    const int inner = Text1->width() - Text1->contentsRect().width() +
                      Text1->textMargins().left() + Text1->textMargins().right() + 4;
    auto width = [&](const QString& text) {
        Label2->setText(text);
        return static_cast<double>(metrics.horizontalAdvance(text) + inner);
    };
    HeaderGeometry g;
    g.text4Left = Text4->x();
    g.text4Width = Text4->width();
    g.text1Left = Text1->x();
    g.command3Left = Command3->x();
    g.limitLeft = Limit->x();
    g.limitWidth = Limit->width();
    g.comboLeft = Combo->x();
    g.comboWidth = Combo->width();
    const HeaderFit f = FitDocumentsHeader(g, kurasho, chosha, keinen, width);
    auto apply = [](QLineEdit* box, const HeaderBox& b) {
        box->setGeometry(qRound(b.left), box->y(), qRound(b.width), box->height());
        ShowFromStart(box, b.text);
    };
    apply(Text1, f.Text1);
    apply(Text6, f.Text6);
    apply(Text3, f.Text3);
    proportionalLayout()->ClipControl();
}

void Form16::ClevWrite() {
    SetControlColor(PageTitle[0], QPalette::Window,
                    Store().SKn == 0 ? kSystemOrderBack : kDateOrderBack);
}

// --- Paging -----------------------------------------------------------------------

bool Form16::viewerKey(ViewerKeyAction action, int key, int shift) {
    switch (action) {
    case ViewerKeyAction::FoldOrSwap:
        Command16_Click();
        return true;
    case ViewerKeyAction::TextVariant:
        Check1->setChecked(!Check1->isChecked());
        Check1_Click();
        return true;
    case ViewerKeyAction::VerticalFold:
        Command13_Click();
        return true;
    case ViewerKeyAction::Arrow:
        // Nothing to step through while no document is shown.
        if (Mpos != 0)
            arrowStep(DocumentsWalker(Store(), search().Limit()), {Mpos, Lpos}, TateStep, key,
                      shift);
        return true;
    default:
        return false;
    }
}

// --- Events -----------------------------------------------------------------------

// Enter in a number box: the lines whose ｼｽﾃﾑNo. (box 1) or 史料番号 (box
// 10) is the number typed, in every listed document.
void Form16::pageBoxEnter(int box, const QString& text) {
    parkFocus();
    int column = box;
    KensakuPage(column, text);
}

// --- Deactivation ------------------------------------------------------------------------

void Form16::deactivated() {
    const KeptNumbers k = ViewSide::Documents().keptNumbers(Mpos, Lpos);
    OldMsys = k.OldMsys;
    OldLsys = k.OldLsys;
}

// --- Handlers ---------------------------------------------------------------------

void Form16::Command2_Click() {
    parkFocus();
    ShowSirMokuji(QString(), Mpos);
}

void Form16::Command4_Click() {
    parkFocus();
    OpenGosyo(GetSelection(), 0, 0, 0, 0, ParentForm);
}

void Form16::Command5_Click() {
    parkFocus();
    OpenHoke(GetSelection(), 1, ParentForm);
}

void Form16::Command7_Click() {
    parkFocus();
    OpenNenpyoS(QString(), Mpos, ParentForm);
}

// 辞書 without a selection looks up the document's title.
QString Form16::dictionaryWord() const {
    const CorpusStore& store = Store();
    if (Mpos >= 1 && Mpos <= store.SMokListCount && store.SMokList(Mpos) > 0)
        return store.SMok(kDocumentTitle, store.SMokList(Mpos));
    return {};
}

// 漢文: the vertical page's second column; the pane pair just left shows
// its first pane again next time.
void Form16::Check1_Click() {
    parkFocus();
    Kanbun = Check1->isChecked() ? 1 : 0;
    if (Kanbun == 1)
        Kirikae1 = 0;
    else
        Kirikae2 = 0;
    TateInit();
    Hyouji();
}

// ▽: folds the first column away (vertical, not compact, not 漢文).
void Form16::Command13_Click() {
    parkFocus();
    if (Muki1 != 1 || OptionOn(Store().Gcm1) || Kanbun == 1)
        return;
    Sankaku = 1 - Sankaku;
    TateInit();
    Hyouji();
}

// 切替: the other pane of the compact vertical display. The button shows
// only there; A in the horizontal layout does nothing.
void Form16::Command16_Click() {
    switchPanePair(Kanbun == 1 ? Kirikae2 : Kirikae1);
}

} // namespace tavelor
