/*
 * Runs the writings viewer window: it builds the controls, holds the position, folds and variant
 * flags, and passes them to display-free functions that work out what to show. Handlers typically
 * change that state, lay out again if the geometry is affected, and call Hyouji. The rebuild then
 * collects the state into a WritingsViewState, has BuildWritingsDisplay produce the texts, and
 * writes them to the boxes and panes. Colours of the indicators and edition titles take a separate
 * path through ClevWrite, which reads the selection in the shared store.
 */
#include "viewer/widgets/Form2.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "text/widgets/SearchBox.h"
#include "viewer/JumpCaptions.h"
#include "viewer/Links.h"
#include "viewer/PaneGeometry.h"
#include "viewer/TextVariants.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WritingsPage.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/VerticalTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

// The window's places file.
static void InitPlacesResource() {
    // Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace;
    // inside tavelor the name would refer to a function that does not exist and the link would
    // fail.
    Q_INIT_RESOURCE(writings_places);
}

namespace tavelor {

namespace {

// The memo fields of the units ("メモ２", "メモ３").
constexpr int kMemo2Field = 48;
constexpr int kMemo3Field = 49;

// The page boxes: 11 titles with a box each, left to right in the header.
constexpr int kPageLeft = 180;
constexpr int kPageStep = 990;
// Within a step of 990 the title takes 0 to 330 and its box 330 to 960, which leaves 30 before the
// next title. The boxes sit 15 higher than the titles and are 30 taller, so both share a middle
// line.
constexpr QRect kTitleBox(0, 390, 330, 270);
constexpr QRect kPageBox(330, 375, 630, 300);
// The category indicators in Picture3.
constexpr int kClevWidth = 210;

} // namespace

// --- Load -------------------------------------------------------------------------

Form2::Form2()
    : TextViewerFrame(WritingsProfile(), WordFold::Wide, WritingsSearchProfile(),
                      std::make_unique<WritingsSearchCorpus>(Store())) {
    setWindowTitle(viewer_text::Caption);
    // This has to come before createControls, which hands the path :/places/Form2 to
    // placeContainers.
    InitPlacesResource();
    createControls();
    // The category indicators scale with the window too.
    registerControls({Picture3});

    LayoutLoadWork work;
    work.ownWidth = [this] { return static_cast<double>(Pic4->width()); };
    proportionalLayout()->load(work);

    // The window's own result list.
    if (AppWindow* made = WindowFactory::instance().create(WindowKind::Form4)) {
        // A window of another type is unloaded rather than left behind without an owner.
        // m_resultList then stays empty and resultList() gives null, which is why the methods that
        // use the list test it first.
        if (auto* list = dynamic_cast<ResultListWindow*>(made)) {
            list->ParentWnd = this;
            list->Parent = tag::Kekka;
            m_resultList = WindowRef(list);
        } else {
            made->unloadWindow();
        }
    }

    if (Muki1 == 1)
        TateInit();
    else
        YokoInit();
    ClevWrite();
    searchControlsChanged();
}

Form2::~Form2() {
    // QWidget deletes the children only after Form2's own part is destroyed. Taking the filter off
    // first keeps events sent during their destruction from reaching a half-destroyed window.
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
}

// The order matters: the containers come first, the search bar is placed with reference to
// Command4, and the stacking near the end needs the panes, tabs and buttons to exist.
void Form2::createControls() {
    QWidget* w = this;

    // Containers: the tool bar, the header, the panes.
    Pic2 = addFrame(QStringLiteral("Pic2"));
    Pic5 = addFrame(QStringLiteral("Pic5"));
    placeContainers(Pic2, Pic5, QStringLiteral(":/places/Form2"));

    // The tool bar; the info box 検索語 shares the place of 絞込 and 解除,
    // under them.
    Command4 = placeButton(jump_caption::Mokuji, "Command4", [this] { Command4_Click(); });
    Command5 = placeButton(jump_caption::Siryo, "Command5", [this] { Command5_Click(); });
    Command6 = placeButton(jump_caption::Hoke, "Command6", [this] { Command6_Click(); });
    Command7 = placeButton(jump_caption::Nenpyo, "Command7", [this] { Command7_Click(); });
    Command8 = placeButton(jump_caption::Jisho, "Command8", [this] { Command8_Click(); });
    placeSearchBar(Command4);
    Text6 = placeInfoBox("Text6");
    Text6->stackUnder(Command14);
    Label5 = placeInfoBox("Label5");
    Label5->hide();
    Command2 = placeButton(viewer_text::Ichiran, "Command2", [this] { Command2_Click(); });
    // Command3, like Pin and BMark further down, is inherited and not created here; it only gets
    // its designed place.
    placeDesigned(Command3);
    Command11 = placeButton(viewer_text::Shinseki, "Command11", [this] { Command11_Click(); });

    // The header.
    Bangou = placeInfoBox("Bangou");
    Text4 = placeInfoBox("Text4");
    Text5 = placeInfoBox("Text5");
    Text5->setAlignment(Qt::AlignCenter);
    Text1 = placeInfoBox("Text1");
    for (QLineEdit* box : {Bangou, Text1, Text4, Text5, Text6})
        watchReadOnlyBox(box);
    Picture3 = static_cast<QFrame*>(placeDesigned(new QFrame(w), "Picture3"));
    for (int i = 0; i <= 10; ++i) {
        auto* label = new QLabel(i == 10 ? QStringLiteral("S") : QString::number(i), Picture3);
        label->setObjectName(QStringLiteral("Clev_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        // Label i starts at i times 210 twips, so label 3 is at 630 and the S label at 2100; the
        // eleven together take 2310.
        label->setGeometry(TwipsToPx(QRect(i * kClevWidth, 0, kClevWidth, 300)));
        SetFontPoints(label, kViewerSmallPoints);
        // A QLabel has no clicked signal, so presses on the indicators are caught in eventFilter.
        label->installEventFilter(this);
        Clev[static_cast<size_t>(i)] = label;
    }
    Fav = static_cast<QCheckBox*>(placeDesigned(new QCheckBox(viewer_text::Fav, w), "Fav"));
    Fav->setFocusPolicy(Qt::NoFocus);
    SetControlColor(Fav, QPalette::Window, kFavBack);
    SetControlColor(Fav, QPalette::WindowText, kFavText);
    Fav->setAutoFillBackground(true);
    // The box shows its star alone: the control is too small for a tick too.
    Fav->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 0; height: 0; }"
                                      "QCheckBox { spacing: 0; padding-left: 4px; }"));
    placeDesigned(Pin);
    placeDesigned(BMark);
    for (int k = 0; k < kEditionTitleCount; ++k) {
        const EditionTitle& e = EditionTitles()[static_cast<size_t>(k)];
        // For k = 2 the column starts at 180 + 2 * 990 = 2160, with the title there and its box at
        // 2490.
        const int left = kPageLeft + k * kPageStep;
        const auto [title, box] = placePageBox(QString::fromUtf16(e.caption), e.gk, e.box,
                                               kTitleBox.translated(left, 0),
                                               kPageBox.translated(left, 0));
        // Both arrays are sparse: titles are filed under e.gk and boxes under e.box, not under k.
        // Slots without an edition stay null, so loops over them go through EditionTitles()
        // instead of counting indexes.
        PageTitle[static_cast<size_t>(e.gk)] = title;
        Page[static_cast<size_t>(e.box)] = box;
    }

    // The panes in their containers; the scope tabs, each with its scope
    // button on it. At design the variant tabs show the first variant: 2
    // and 6.
    placePanesAndTabs();
    for (int i : {3, 4, 5, 7}) {
        TagT[static_cast<size_t>(i)]->hide();
        TagB[static_cast<size_t>(i)]->hide();
    }

    // The variant switches, the bracket button.
    const TabArrangement first = tavelor::TagSet(0, 0);
    // The starting captions come from the arrangement for flags 0 and 0, the values SinSyaFlag and
    // TyoKatFlag begin with.
    SinSyaButton = placeButton(first.SinSyaCaption, "SinSyaButton",
                               [this] { SinSyaButton_Click(); });
    TyoKatButton = placeButton(first.TyoKatCaption, "TyoKatButton",
                               [this] { TyoKatButton_Click(); });
    Kakko = MakeKakko(w);
    placeDesigned(Kakko, "Kakko");
    Kakko->hide();

    // The layouts' buttons, the paging box and the guide boxes.
    Command9 = placeButton(QString(), "Command9");
    Command10 = placeButton(QString(), "Command10", [this] { Command10_Click(); });
    Command13 = placeButton(QString(), "Command13", [this] { Command13_Click(); });
    Command16 = placeButton(jump_caption::Kirikae, "Command16", [this] { Command16_Click(); });
    for (QPushButton* b : {Command10, Command13, Command16})
        SetFontPoints(b, kViewerSmallPoints);
    SetFontPoints(Command11, kTabLabelPoints); // 真 as large as on the tabs
    placePagingBoxAndGuides();

    // The memo editor, hidden until a memo is edited: the memos of the
    // units in panes 5 and 6.
    EditBox = makeMemoEditor(MemoEditing(TableId::Dat, {{5, kMemo2Field}, {6, kMemo3Field}},
                                         [] { Store().DatMemoDirty = 1; }),
                             [this] { return Store().DatOrder(Lpos); });
    // The editor gets its unit through a callback that reads Lpos when called, so it follows the
    // viewer's position instead of the one at creation. Pane 5 edits field 48 and pane 6 field 49.
    placeDesigned(EditBox, "EditBox");
    EditBox->hide();

    // Stacking: the memo panes over the header, panes 1 and 2 over both (the
    // vertical layout moves them up over the header and leaves the memo panes
    // under them), the paging box and the bracket's switch over all.
    stackContainers({Command10});

    // Handlers.
    QObject::connect(Fav, &QCheckBox::clicked, w, [this] { Fav_Click(); });
    QObject::connect(Kakko, &nqButtons_H::Click, w, [this] { Kakko_Click(); });
}

// --- Layouts ----------------------------------------------------------------------

bool Form2::compactIsOne() const {
    return OptionOn(Store().Gcm1);
}

ViewerLayoutState Form2::layoutState() const {
    ViewerLayoutState s = LayoutLines(Store().GmL1, Store().GmL2);
    // The vertical fold belongs to this window, while YokoFold() is shared between the writings
    // viewers, so a layout here can pick up a fold set in another one.
    s.fold = Muki1 == 1 ? TateFold : YokoFold();
    s.front = FrontPane;
    return s;
}

// The compact vertical layout clears the vertical fold.
void Form2::layoutApplied(const Arrangement& a) {
    // Taking the fold back keeps layoutState from asking again for one the layout has dropped. A
    // horizontal layout leaves TateFold alone, so it is still there on a return to vertical.
    if (Muki1 == 1)
        TateFold = a.TateFold;
}

// --- The page ---------------------------------------------------------------------

WritingsViewState Form2::viewState() const {
    WritingsViewState s;
    // Assigning through the base reference fills just the paged part of the state; the fields
    // particular to this viewer are set one by one below.
    static_cast<PagedViewState&>(s) = pagedViewState(PageUnits);
    s.Nok = Nok;
    s.TateFold = TateFold;
    s.SinSyaFlag = SinSyaFlag;
    s.TyoKatFlag = TyoKatFlag;
    s.KakkoDown = Kakko->Value();
    return s;
}

void Form2::Hyouji() {
    // Rebuilds go through the gate, not straight to hyoujiNow. A BrowserColumnMeasure waits in a
    // local event loop, so a further request can arrive while a page is still being built.
    m_gate.request([this] { hyoujiNow(); });
}

void Form2::hyoujiNow() {
    ensureLayout();
    WritingsViewState state = viewState();
    const WritingsDisplay d = BuildWritingsDisplay(state, Store(), panes()->measure(), search());
    // The state goes to the builder as a modifiable copy and is taken back before anything is
    // shown, so that the window's position and PageUnits match the page that was built.
    takePagedViewState(state, PageUnits);

    setWindowTitle(d.valid ? d.Caption : viewer_text::Caption);
    ShowFromStart(Bangou, d.Bangou);
    ShowFromStart(Text4, d.Text4);
    ShowFromStart(Text6, d.Text6);
    ShowFromStart(Text5, d.Text5);
    ShowFromStart(Text1, d.Text1);
    for (const EditionTitle& e : EditionTitles()) {
        // An edition missing from the result gets an empty box; otherwise the page number of the
        // unit shown before would remain.
        const auto it = d.Page.find(e.box);
        ShowFromStart(Page[static_cast<size_t>(e.box)], it == d.Page.end() ? QString() : it->second);
    }
    Label3->setText(d.Label3);
    SetControlColor(SinSyaButton, QPalette::Button, d.SinSyaButton.color);
    SinSyaButton->setText(d.SinSyaButton.caption);
    // The bracket button appears in the horizontal direction only. It is raised again at each
    // rebuild that shows it, so that it stays above the panes.
    Kakko->setVisible(d.KakkoVisible && Muki1 == 0);
    if (Kakko->isVisible())
        Kakko->raise();
    panes()->write(d.panes);
}

QString Form2::HiLightAt(const QString& html, int scope, int lpos) {
    return search().HiLight(html, scope, lpos);
}

void Form2::ClevWrite() {
    // The colours depend on the selection in the shared store, not on this window's fields, so
    // this has to be called again after that selection changes.
    const CorpusStore& s = Store();
    const ClevColors colors = tavelor::ClevWrite(s.CSel, s.Gk, s.Kn);
    for (int i = 0; i <= 10; ++i)
        SetControlColor(Clev[static_cast<size_t>(i)], QPalette::Window,
                        colors.Clev[static_cast<size_t>(i)]);
    for (const EditionTitle& e : EditionTitles())
        SetControlColor(PageTitle[static_cast<size_t>(e.gk)], QPalette::Window,
                        colors.PageTitle[static_cast<size_t>(e.gk)]);
}

void Form2::TagSet() {
    // The tavelor:: qualifier is required: a plain TagSet would find this member, which takes no
    // arguments. Tabs 0 and 1 do not depend on the variants and are left as they are. The page is
    // rebuilt at the end because its content depends on the same flags.
    const TabArrangement t = tavelor::TagSet(SinSyaFlag, TyoKatFlag);
    for (int i = 2; i <= 7; ++i) {
        TagT[static_cast<size_t>(i)]->setVisible(t.shown[static_cast<size_t>(i)]);
        TagB[static_cast<size_t>(i)]->setVisible(t.shown[static_cast<size_t>(i)]);
    }
    SinSyaButton->setText(t.SinSyaCaption);
    TyoKatButton->setText(t.TyoKatCaption);
    Hyouji();
}

// --- Paging -----------------------------------------------------------------------

void Form2::Up() {
    // The walker moves a local copy, so Mpos and Lpos keep their old values until setPosition
    // receives the finished result. Down works the same way.
    UnitPos pos{Mpos, Lpos};
    WritingsWalker(Store(), search().Limit()).Up(pos);
    setPosition(pos);
}

void Form2::Down() {
    UnitPos pos{Mpos, Lpos};
    WritingsWalker(Store(), search().Limit()).Down(pos);
    setPosition(pos);
}

bool Form2::viewerKey(ViewerKeyAction action, int key, int shift) {
    switch (action) {
    case ViewerKeyAction::FoldOrSwap:
        // Horizontal display folds; compact vertical display swaps the front pane; vertical
        // display that is not compact does nothing. The key counts as handled in all three cases.
        if (Muki1 == 0)
            Command10_Click();
        else if (compactIsOne())
            Command16_Click();
        return true;
    case ViewerKeyAction::TextVariant:
        SinSyaButton_Click();
        return true;
    case ViewerKeyAction::VerticalFold:
        Command13_Click();
        return true;
    case ViewerKeyAction::Arrow: {
        WritingsViewState s = viewState();
        // The arrow key works on a copy of the state. When WritingsArrowKey returns false the copy
        // is dropped, and neither the position nor the page changes.
        if (WritingsArrowKey(s, Store(), key, shift, Okuri->isChecked())) {
            takePagedViewState(s, PageUnits);
            Hyouji();
        }
        return true;
    }
    default:
        return false;
    }
}

// --- The search and the result list -----------------------------------------------

// Enter in a page box searches that edition's page.
void Form2::pageBoxEnter(int box, const QString& text) {
    const QString query = PageBoxQuery(box, text, Store());
    // An entry that gives no query returns before the focus and the search text are touched, so
    // the current search stays in place.
    if (query.isEmpty())
        return;
    parkFocus();
    // Kensaku is not passed the query, so the text has to be set before it runs.
    setSearchText(query);
    Kensaku(0);
}

void Form2::refineLookChanged(const RefineButtons& look) {
    Label5->setVisible(look.Label5Visible);
    Text6->setVisible(look.Text6Visible);
}

ResultListWindow* Form2::resultList() const {
    return m_resultList.as<ResultListWindow>();
}

void Form2::resultListPage(int page) {
    // This sets the number alone; drawing the list again is a separate step, done by
    // resultListRebuild.
    if (ResultListWindow* list = resultList())
        list->Page = page;
}

void Form2::resultListRebuild() {
    if (ResultListWindow* list = resultList())
        list->Hyouji();
}

void Form2::resultListHide() {
    if (ResultListWindow* list = resultList())
        list->hideWindow();
}

// --- Events -----------------------------------------------------------------------

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < Clev.size(); ++i) {
            if (watched == Clev[i]) {
                Clev_Click(static_cast<int>(i));
                // Returning true ends the press here. Events not taken by this loop must reach the
                // base class, which handles those of the other watched controls.
                return true;
            }
        }
    }
    return TextViewerFrame::eventFilter(watched, event);
}

void Form2::deactivated() {
    const KeptNumbers k = ViewSide::Writings().keptNumbers(Mpos, Lpos);
    OldMsys = k.OldMsys;
    OldLsys = k.OldLsys;
}

void Form2::closeOwnedWindows(bool quitting) {
    // The result list goes with its viewer: nothing could reach it again.
    if (ResultListWindow* list = resultList()) {
        // The flag is set before unloading, so the list can already tell during its unload whether
        // the program is quitting.
        list->CloseFlag = quitting ? 1 : 0;
        list->unloadWindow();
    }
}

// --- Links ------------------------------------------------------------------------

void Form2::linkActivated(const QString& target) {
    const LinkAction a = LinkActionFor(target, Store());
    switch (a.kind) {
    case LinkAction::OpenUnit:
        OpenGosyo(QString(), 0, a.value, 0, 0, ParentForm);
        break;
    case LinkAction::OpenSutra:
        OpenHoke(QString(), a.value, ParentForm);
        break;
    case LinkAction::MoveTo: {
        // Lpos is set first because the writing is looked up from it. A lookup result of 0 leaves
        // Mpos unchanged, and the page is rebuilt either way.
        Lpos = a.value;
        // The writing follows the unit, as when a viewer is opened at a unit.
        if (const int m = GetGosNo(Lpos); m != 0)
            Mpos = m;
        Hyouji();
        break;
    }
    case LinkAction::NotFound:
        Inform(this, a.message);
        break;
    }
}

// --- Handlers ---------------------------------------------------------------------

void Form2::Command2_Click() {
    parkFocus();
    if (ResultListWindow* list = resultList()) {
        list->showWindow();
        list->restoreNormal();
        list->setEscapeCloses(true);
    }
}

void Form2::Command4_Click() {
    parkFocus();
    ShowContentsAt(Mpos);
}

void Form2::Command5_Click() {
    parkFocus();
    OpenGosyoSiryo(QString(), Mpos, ParentForm);
}

void Form2::Command6_Click() {
    parkFocus();
    OpenHoke(GetSelection(), 0, ParentForm);
}

void Form2::Command7_Click() {
    parkFocus();
    const CorpusStore& s = Store();
    // With MokListCount at 0 the title is left empty and WritingTitle is not asked.
    const QString title = s.MokListCount == 0 ? QString() : TitleUpToBlank(WritingTitle(s, Mpos));
    OpenNenpyo(title, Mpos, ParentForm);
}

// 辞書 without a selection looks up the writing's title.
QString Form2::dictionaryWord() const {
    return TitleUpToBlank(WritingTitle(Store(), Mpos));
}

// The horizontal fold of the compact display. The fold is one for all the
// writings viewers: the others take it at their next horizontal layout.
void Form2::Command10_Click() {
    parkFocus();
    // Outside the compact horizontal display the fold keeps its value and the page is only
    // rebuilt. Inside it, the fold is switched before YokoInit, since layoutState reads it from
    // there.
    if (compactIsOne() && Muki1 == 0) {
        YokoFold() = YokoFold() == 0 ? 1 : 0;
        YokoInit();
    }
    Hyouji();
}

void Form2::Command11_Click() {
    parkFocus();
}

void Form2::Command13_Click() {
    parkFocus();
    // The vertical fold exists only in the vertical display that is not compact; elsewhere this
    // returns without a new layout or a rebuild.
    if (compactIsOne() || Muki1 != 1)
        return;
    TateFold = TateFold == 0 ? 1 : 0;
    TateInit();
    Hyouji();
}

void Form2::Command16_Click() {
    // Swapping changes the stacking only, so no page is rebuilt. Tab indexes run one behind pane
    // numbers: pane 2 goes with TagT[1] and TagB[1]. The pane is raised first, then the tab, then
    // the button, which leaves the button on top. FrontPane is also handed to layoutState, so a
    // later layout knows which pane is in front.
    if (FrontPane == 0) {
        FrontPane = 1;
        for (QWidget* c : {static_cast<QWidget*>(Web(2)), static_cast<QWidget*>(TagT[1]),
                           static_cast<QWidget*>(TagB[1])})
            c->raise();
    } else {
        FrontPane = 0;
        for (QWidget* c : {static_cast<QWidget*>(Web(1)), static_cast<QWidget*>(TagT[0]),
                           static_cast<QWidget*>(TagB[0])})
            c->raise();
    }
    parkFocus();
}

void Form2::SinSyaButton_Click() {
    parkFocus();
    // TagSet, with its rebuild, runs only when SwitchVariant reports true; otherwise the tabs and
    // the page stay as they are.
    if (SwitchVariant(SinSyaFlag, Muki1))
        TagSet();
}

void Form2::TyoKatButton_Click() {
    parkFocus();
    if (SwitchVariant(TyoKatFlag, Muki1))
        TagSet();
}

void Form2::Kakko_Click() {
    parkFocus();
    // The button's state is not stored here: viewState reads Kakko->Value() during the rebuild.
    Hyouji();
}

// The selection dialog opens just below the category indicators.
QPointF Form2::selectionDialogPosition() const {
    return SelectionDialogPosition(*Picture3);
}

// The index is ignored because each of the indicators opens the same selection dialog.
void Form2::Clev_Click(int) {
    parkFocus();
    ShowSelectionDialog(this, selectionDialogPosition());
}

// A placeholder: it tells that it was pressed and never stays checked.
void Form2::Fav_Click() {
    if (!Fav->isChecked())
        return;
    // setChecked does not emit clicked, the signal this handler is connected to, so unchecking
    // here does not call it again.
    Fav->setChecked(false);
    SetControlColor(Fav, QPalette::Window, kFavBackBusy);
    SetControlColor(Fav, QPalette::WindowText, kFavTextBusy);
    // The busy colours stay on until Inform returns; the two lines after it restore the normal
    // ones.
    Inform(this, viewer_text::FavMessage);
    SetControlColor(Fav, QPalette::Window, kFavBack);
    SetControlColor(Fav, QPalette::WindowText, kFavText);
}

} // namespace tavelor
