#include "sutra/widgets/Form7.h"

#include "button/widgets/nqButtons_H.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "sutra/OutlineWindow.h"
#include "sutra/SutraPage.h"
#include "sutra/SutraSearch.h"
#include "sutra/SutraWalker.h"
#include "text/Openers.h"
#include "viewer/JumpCaptions.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/VerticalTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The window's places file.
static void InitPlacesResource() {
    Q_INIT_RESOURCE(sutra_places);
}

namespace tavelor {

namespace {

namespace caption {
const QString Form = QStringLiteral("経文");
const QString Souka = QStringLiteral("総科");
const QString Kamon = QStringLiteral("科文");
const QString Tyukyou = QStringLiteral("注経");
} // namespace caption

// The page boxes: a title and a box each, left to right under the header.
struct PageBox {
    int index;
    const char16_t* title;
};
constexpr PageBox kPageBoxes[] = {
    {1, u"法華No."}, {10, u"蔵経"}, {11, u"開結"}, {12, u"対訳"}};
constexpr int kPageLeft = 180;
constexpr int kPageStep = 1560;
constexpr QRect kTitleBox(0, 390, 660, 270);
constexpr QRect kPageBox(660, 375, 780, 300);

// The viewer's own outline, made hidden; nullptr where no outline window can
// be made.
OutlineWindow* MakeOutline(AppWindow* viewer) {
    AppWindow* made = WindowFactory::instance().create(WindowKind::Form8);
    auto* outline = dynamic_cast<OutlineWindow*>(made);
    if (!outline) {
        if (made)
            made->unloadWindow();
        return nullptr;
    }
    outline->ParentWnd = viewer;
    outline->Parent = viewer->Parent + tag::Souka;
    return outline;
}

// 総科 (view 0) and 科文 (view 1): the outline shown at the viewer's line.
void ShowOutline(OutlineWindow* outline, int view, int lpos) {
    if (!outline)
        return;
    outline->SKflag = view;
    outline->HKno = lpos;
    outline->showWindow();
    outline->restoreNormal();
    outline->InitSub();
}

} // namespace

// --- Load -------------------------------------------------------------------------

Form7::Form7()
    : TextViewerFrame(SutraProfile(), WordFold::Narrow, SutraSearchProfile(),
                      std::make_unique<SutraSearchCorpus>(Store())) {
    setWindowTitle(caption::Form);
    InitPlacesResource();
    createControls();
    registerControls();
    createMemoEditor();

    // The placement is read under the tag its creator gives (setTag), or
    // under the viewer's own tag when it is shown without one.
    Parent = tag::Kyoubun;
    LayoutLoadWork work;
    work.ownWidth = [this] { return static_cast<double>(Pic4->width()); };
    work.placementLater = true;
    proportionalLayout()->load(work);

    YokoInit();
    searchControlsChanged();
    m_outline = WindowRef(MakeOutline(this));
}

void Form7::createControls() {
    QWidget* w = this;
    Picture2 = addFrame(QStringLiteral("Picture2"));
    Picture5 = addFrame(QStringLiteral("Picture5"));
    placeContainers(Picture2, Picture5, QStringLiteral(":/places/Form7"));

    // The tool bar.
    Command2 = placeButton(jump_caption::Mokuji, "Command2", [this] { Command2_Click(); });
    Command4 = placeButton(jump_caption::Gosyo, "Command4", [this] { Command4_Click(); });
    Command5 = placeButton(caption::Souka, "Command5", [this] { Command5_Click(); });
    Command6 = placeButton(caption::Kamon, "Command6", [this] { Command6_Click(); });
    Command7 = placeButton(caption::Tyukyou, "Command7", [this] { Command7_Click(); });
    Command8 = placeButton(jump_caption::Jisho, "Command8", [this] { Command8_Click(); });
    placeDesigned(Pin);
    placeSearchBar(Command4);

    // The header.
    Text4 = placeInfoBox("Text4");
    Text5 = placeInfoBox("Text5");
    for (QLineEdit* box : {Text4, Text5})
        watchReadOnlyBox(box);
    placeDesigned(BMark);
    placeDesigned(Command3);
    Check1 = static_cast<QCheckBox*>(placeDesigned(new QCheckBox(w), "Check1"));
    Check1->setFocusPolicy(Qt::NoFocus);
    SetFontPoints(Check1, kViewerSmallPoints);
    for (int k = 0; k < 4; ++k) {
        const PageBox& p = kPageBoxes[k];
        const int left = kPageLeft + k * kPageStep;
        const auto [title, box] = placePageBox(QString::fromUtf16(p.title), p.index, p.index,
                                               kTitleBox.translated(left, 0),
                                               kPageBox.translated(left, 0));
        PageTitle[static_cast<size_t>(p.index)] = title;
        Page[static_cast<size_t>(p.index)] = box;
    }

    // The panes in their containers, the scope tabs with their buttons.
    placePanesAndTabs();

    // The layouts' buttons, the paging box and the guide boxes.
    Command9 = placeButton(QString(), "Command9");
    Command9->hide();
    Command13 = placeButton(QString(), "Command13", [this] { Command13_Click(); });
    SetFontPoints(Command13, kViewerSmallPoints);
    placePagingBoxAndGuides();

    // 切替 over the paging box; the memo pane gives the balloon help back
    // when the mouse moves over it.
    stackContainers({Command13}, true);

    QObject::connect(Check1, &QCheckBox::clicked, w, [this] { Check1_Click(); });
}

// The memo editor, hidden until the memo of pane 4 is edited; it opens over
// the pane itself.
void Form7::createMemoEditor() {
    EditBox = makeMemoEditor(MemoEditing(TableId::Hok, {{4, kSutraTagField[kSutraMemo]}},
                                         [] { Store().HokMemoDirty = 1; }),
                             [this] { return Lpos; });
    EditBox->hide();
}

// The tag comes before the placement: the window opens where the last
// window of its tag was left, shifted from it, and stores that under its tag.
void Form7::setTag(const QString& t) {
    Parent = t;
    if (auto* outline = m_outline.as<OutlineWindow>())
        outline->Parent = t + tag::Souka;
    placeOnce();
}

void Form7::placeOnce() {
    if (m_placed)
        return;
    m_placed = true;
    proportionalLayout()->placeWindow();
}

void Form7::setVisible(bool visible) {
    if (visible)
        placeOnce();
    TextViewerFrame::setVisible(visible);
}

void Form7::paintFamilyButton(std::uint32_t color, const QString& text) {
    SetControlColor(Command2, QPalette::Button, color);
    if (!text.isEmpty())
        Command2->setText(text);
}

// --- Layouts ----------------------------------------------------------------------

ViewerLayoutState Form7::layoutState() const {
    ViewerLayoutState s = LayoutLines(Store().HmL1, Store().HmL2);
    s.pair = ShinKun;
    s.front = ShinKun == 1 ? Kirikae2 : Kirikae1;
    return s;
}

// --- The page ---------------------------------------------------------------------

void Form7::Hyouji() {
    m_gate.request([this] { hyoujiNow(); });
}

void Form7::hyoujiNow() {
    ensureLayout();
    SutraViewState state;
    static_cast<PageSearchState&>(state) = search().pageState();
    state.Lpos = Lpos;
    state.Muki1 = Muki1;
    state.ShinKun = ShinKun;
    state.TateBack = PageBack;
    state.TateStep = TateStep;
    const SutraDisplay d = BuildSutraDisplay(state, Store(), panes()->measure(), search());
    Lpos = state.Lpos;
    TateStep = state.TateStep;
    PageBack = state.TateBack;
    Mpos = d.Mpos;

    setWindowTitle(d.Caption);
    ShowFromStart(Text4, d.Text4);
    ShowFromStart(Text5, d.Text5);
    for (const int i : kSutraPageBoxes) {
        const auto it = d.Page.find(i);
        ShowFromStart(Page[static_cast<size_t>(i)], it == d.Page.end() ? QString() : it->second);
    }
    Label3->setText(d.Label3);
    panes()->write(d.panes);
}

// --- Paging -----------------------------------------------------------------------

UnitPos Form7::position() const {
    return {SutraChapters(Store()).chapterOf(Lpos), Lpos};
}

void Form7::setPosition(const UnitPos& pos) {
    Lpos = pos.Lpos;
    Mpos = Store().Hok(9, Lpos);
}

void Form7::Up() {
    const SutraChapters chapters(Store());
    UnitPos pos = SutraWalker(chapters, search().Limit()).at(Lpos);
    SutraWalker(chapters, search().Limit()).Up(pos);
    setPosition(pos);
}

void Form7::Down() {
    const SutraChapters chapters(Store());
    UnitPos pos = SutraWalker(chapters, search().Limit()).at(Lpos);
    SutraWalker(chapters, search().Limit()).Down(pos);
    setPosition(pos);
}

bool Form7::viewerKey(ViewerKeyAction action, int key, int shift) {
    switch (action) {
    case ViewerKeyAction::FoldOrSwap:
        Command13_Click();
        return true;
    case ViewerKeyAction::TextVariant:
        Check1->click();
        return true;
    case ViewerKeyAction::Arrow: {
        const SutraChapters chapters(Store());
        const SutraWalker walker(chapters, search().Limit());
        arrowStep(walker, walker.at(Lpos), TateStep, key, shift);
        return true;
    }
    default:
        return false;
    }
}

// --- Events -----------------------------------------------------------------------

void Form7::pageBoxEnter(int box, const QString& text) {
    int column = box;
    KensakuPage(column, text);
}

// The outline stays loaded, hidden for good, until the program quits.
void Form7::closeOwnedWindows(bool quitting) {
    if (auto* outline = m_outline.as<OutlineWindow>()) {
        outline->CloseFlag = 1;
        if (quitting)
            outline->unloadWindow();
        else
            outline->hideWindow();
    }
}

// --- Handlers ---------------------------------------------------------------------

void Form7::Check1_Click() {
    parkFocus();
    ShinKun = Check1->isChecked() ? 1 : 0;
    if (ShinKun == 1)
        Kirikae2 = 0;
    else
        Kirikae1 = 0;
    TateInit();
    Hyouji();
}

// 切替: the other pane of the pair in front (compact vertical display only;
// A in the horizontal layout does nothing).
void Form7::Command13_Click() {
    switchPanePair(ShinKun == 1 ? Kirikae2 : Kirikae1);
}

void Form7::Command2_Click() {
    parkFocus();
    ShowFamilyIndex(ParentForm);
}

void Form7::Command4_Click() {
    parkFocus();
    OpenGosyo(GetSelection(), 0, 0, 2, 0, ParentForm);
}

void Form7::Command5_Click() {
    parkFocus();
    ShowOutline(m_outline.as<OutlineWindow>(), 0, Lpos);
}

void Form7::Command6_Click() {
    parkFocus();
    ShowOutline(m_outline.as<OutlineWindow>(), 1, Lpos);
}

void Form7::Command7_Click() {
    parkFocus();
}

} // namespace tavelor
