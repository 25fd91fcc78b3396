#pragma once
// The frame the three text viewers share (the writings viewer Form2, and the
// sutra and documents viewers after it): the HTML panes and what their
// documents report, the keyboard and its key table, the focus parking on
// Pic1, the pin and the close rules, the bookmark and settings buttons, the
// search bar (the search box with its history, 検索, the hit counter, the
// Limit box), the scope tabs, the refine controls, the page boxes' keys, the
// paging box UD with ▲, ▼ and the single-step box, the layouts with the
// layout button 縦横, and the zoom of the panes when the window is resized.
//
// A viewer derives from it with its interface, its profile (viewer/
// ViewerProfile.h: panes, scope tabs, keys, layouts), its search profile and
// its search corpus (viewer/ViewerSearch.h). It creates its own controls,
// places its own and the frame's in its design (placeArranged puts those the
// layouts arrange at their designed boxes), registers all of them with its
// proportional layout, loads it, arranges itself and shows the search's
// state:
//
//   class Form2 : public TextViewerFrame<WritingsViewerWindow> {
//       Form2() : TextViewerFrame(WritingsProfile(), WordFold::Wide,
//                                 WritingsSearchProfile(),
//                                 std::make_unique<WritingsSearchCorpus>(Store())) {
//           ...controls, layout...;  YokoInit();  searchControlsChanged();
//       }
//       UnitPos position() const override;            // Mpos, Lpos
//       ViewerLayoutState layoutState() const override;     // what chooses its layout
//       bool viewerKey(ViewerKeyAction a, int key, int shift) override;
//       ...
//   };
// The frame's constructor calls no hook. Its members are defined in
// TextViewerFrame.cpp, its search and the search's handlers in
// TextViewerFrameSearch.cpp, the placing of the controls in
// TextViewerFramePlaces.cpp.
//
// Pane events (the documents run no script of their own; the frame gives the
// panes to the shared PaneEvents, viewer/widgets/PaneEvents.h, and injects
// its word-selection script):
//   - a press clears the selection of every other pane (DocMouseDown) and
//     makes the pane the active one; in the horizontal layout a press in
//     pane 2 hides the paging box;
//   - the mouse moving over a pane gives it the focus, unless the window is
//     not active or a text box has the focus (DocMouseOver);
//   - keys: see PaneKeyAction (viewer/ViewerKeys.h); Esc presses CXL when the
//     opener made it the cancel button;
//   - the wheel with Ctrl does nothing; the context menu is the program's;
//   - a double click selects a whole word (viewer/WordSelection.h), except a
//     Ctrl double click on a memo pane, which opens the memo editor
//     (viewer/widgets/MemoEditor.h); a memo still open when the window
//     closes is stored first (commitPendingEdits).
// Keys pressed in the window's own controls reach the key map first (key
// preview), except in the controls that type text: the search box, the page
// boxes, the memo editor. The key map (KeyDownAll) takes F1, Space, X,
// Ctrl+F, Right and Left itself and hands the profile's other keys to the
// viewer (viewerKey).

#include "platform/widgets/HtmlPane.h"
#include "text/widgets/SearchBox.h"
#include "text/widgets/WidgetWindow.h"
#include "viewer/DesignedPlaces.h"
#include "viewer/PaneArrangement.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerKeys.h"
#include "viewer/ViewerProfile.h"
#include "viewer/ViewerSearch.h"
#include "viewer/ViewerWindows.h"
#include "viewer/WordSelection.h"
#include "viewer/widgets/ControlsPaintHold.h"
#include "viewer/widgets/PaneEvents.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QAnyStringView>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace tavelor {

class MemoEditor;
class MemoEditing;
class VerticalTab;
class nqButtons_H;

template <class Interface> class TextViewerFrame : public WidgetWindow<QWidget, Interface> {
public:
    // args: what the interface is made with (the documents viewer: its kind).
    template <class... Args>
    TextViewerFrame(const ViewerProfile& profile, WordFold fold, const SearchProfile& searchProfile,
                    std::unique_ptr<SearchCorpus> corpus, Args&&... args)
        : WidgetWindow<QWidget, Interface>(nullptr, std::forward<Args>(args)...)
        , m_profile(profile)
        , m_corpus(std::move(corpus))
        , m_searchHost(makeSearchHost())
        , m_search(searchProfile, *m_corpus, *m_searchHost) {
        setUpFrame(fold);
    }
    ~TextViewerFrame() override;

    // --- The frame's controls (the viewer places them) ------------------------
    QFrame* Pic1 = nullptr; // takes the focus from a clicked control
    QFrame* Pic4 = nullptr; // the pane block: panes 1 and 2 (placeContainers makes it)
    nqButtons_H* Pin = nullptr;
    nqButtons_H* BMark = nullptr;
    QPushButton* CXL = nullptr;      // hidden; Esc presses it once the opener said so
    QPushButton* Command3 = nullptr; // 縦横
    QPushButton* Command8 = nullptr; // 辞書 (the viewer places it with its jump buttons)
    QFrame* UD = nullptr;            // the paging box
    QPushButton* BTup = nullptr;
    QPushButton* BTdown = nullptr;
    QCheckBox* Okuri = nullptr;       // single steps
    SearchBox* Combo1 = nullptr;      // the search box
    QComboBox* Combo = nullptr;       // its history; only its list shows
    QPushButton* Command12 = nullptr; // drops the history down
    QPushButton* Command1 = nullptr;  // 検索
    QPushButton* Label3 = nullptr;    // the hit counter; a click clears the search
    QCheckBox* Limit = nullptr;       // searches and steps inside the group shown
    QPushButton* Command14 = nullptr; // 絞込
    QPushButton* Command15 = nullptr; // 解除
    QLineEdit* RefineLevel = nullptr; // the refine gauge
    std::vector<VerticalTab*> TagT;   // the scope tabs, one a scope
    std::vector<QRadioButton*> TagB;  // the scope buttons on them

    ViewerPanes* panes() const { return m_panes; }
    HtmlPane* Web(int i) const { return m_panes->Web(i); }
    HtmlPane* Web9() const { return m_panes->Web9(); }
    const ViewerProfile& profile() const { return m_profile; }
    ViewerSearch& search() { return m_search; }
    const ViewerSearch& search() const { return m_search; }

    // The pane last pressed (1..n), 0 after the focus went to a text box.
    int ActivePane = 0;
    // The Shift mask of the last press on a paging button.
    int BtShift = 0;
    // 1: the next vertical page is built backwards; the layouts clear it.
    int PageBack = 0;
    // 1: the next resize only clears it (a layout changed the height).
    int ResizeSkip = 0;

    // --- The window protocol --------------------------------------------------
    bool isPinned() const override;
    // Stores a memo still open in the memo editor.
    void commitPendingEdits() override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    void Kensaku(int clr) override;
    void GetBack(int k) override;
    // The hit counter for the position shown.
    void Hyouji2() override;
    int getSr(int I, int J) const override { return m_search.getSr(I, J); }
    // The text of a pane of the scope with the hits of the unit shown marked.
    QString HiLight(const QString& text, int scope) override;
    void TateInit() override;
    void Gcm1Change() override;
    // Between these two the panes' writes are held and the window is not
    // painted; the end writes the panes whose page changed and paints once.
    // A notice shown on the way ends the hold first.
    void beginRefresh() override;
    void endRefresh() override;
    // When the viewer shows the row's memos (and its own memo editor is not
    // open), it shows them as stored: the page is built again between
    // beginRefresh and endRefresh, so only the panes whose page changed are
    // written, and the position and the other panes' selections stay.
    void memoStored(TableId table, int row) override;

    // --- Procedures -----------------------------------------------------------
    // Moves the focus to Pic1.
    void parkFocus();
    // Clears the selection of every pane but n (all of them for 0) and makes
    // n the active pane.
    void DocMouseDown(int n);
    void DocMouseOver(int n);
    // A read-only box got the focus: no pane keeps a selection.
    void FocusAway();
    // Clears the selection of pane i.
    void clearSelection(int i);
    // The text selected in the panes (each pane's selection, in pane order,
    // trimmed of blanks when the profile asks); the panes' selections are
    // cleared.
    QString GetSelection();
    // The settings dialog, centred over the window.
    void OpenSettings();
    // Where the bookmark dialog opens (screen twips): just below BMark.
    QPointF bookmarkDialogPosition() const;
    // The key map: true when the key did something (it then goes no further).
    bool KeyDownAll(int key, int shift);
    // 切替 (the button, or A): the other pane of the pair in front, kirikae
    // being the pair's switch. Only the compact vertical layout shows one
    // pane of a pair at a time: elsewhere nothing changes. The focus goes
    // to Pic1 either way.
    void switchPanePair(int& kirikae);
    // The layouts: horizontal, vertical, the switch between them.
    void YokoInit();
    void TateYoko();
    // The page search (column Gkk) for the number in PageNo.
    void KensakuPage(int& Gkk, const QString& PageNo);
    void SrnBack();
    void SrnNext();
    // The search box is as wide as its text needs: over the buttons left of
    // it when its place is too narrow, while it has the focus.
    void FitQueryBox();
    // The search controls show the search's state.
    void searchControlsChanged();
    // After the context menu acted: the search box gets the focus back when
    // the menu was opened over it.
    void ComboMenu(QWidget* h);
    // The search's words and hits, as the result list reads them.
    int Swn() const { return m_search.Swn(); }
    int getSrf(int I) const { return m_search.getSrf(I); }
    QString getSw(int I) const { return m_search.getSw(I); }
    // The window's frame: outer minus client width, outer minus client height.
    int Xwaku() const { return this->proportionalLayout()->Xwaku(); }
    int Ywaku() const { return this->proportionalLayout()->Ywaku(); }

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();
    void Command3_Click();
    // 辞書: the dictionary at the panes' selection, else at dictionaryWord().
    void Command8_Click();
    void Command12_Click();
    void Command14_Click();
    void Command15_Click();
    void Label3_Click();
    void Limit_Click();
    void TagB_Click(int index);
    void BTdown_Click();
    void BTup_Click();
    void Okuri_Click();
    void Pin_Click();
    void BMark_Click();

    // The layout button's guard, where the profile has one (tests give it
    // their clock).
    ClickGuard& switchGuard() { return m_switchGuard; }

protected:
    // --- What the viewer tells the frame ------------------------------------------
    // The group and unit shown (Mpos 0: nothing shown, no key acts): Mpos
    // and Lpos, unless the viewer's Mpos is not a group number (the sutra
    // viewer says its own).
    virtual UnitPos position() const;
    virtual void setPosition(const UnitPos& pos);
    // What chooses the viewer's layout (the frame sets `vertical`).
    virtual ViewerLayoutState layoutState() const = 0;
    // What a page builder reads of a viewer that pages through groups (the
    // writings and documents viewers): the search's part, the position, the
    // layout, the vertical page's state; pageUnits: the units on the
    // viewer's last vertical page.
    PagedViewState pagedViewState(int pageUnits) const;
    // What the page builder changed: the position, the vertical page's state.
    void takePagedViewState(const PagedViewState& s, int& pageUnits);
    // An arrow key (or paging button) stepping with walker from the position
    // from (viewer/Paging.h: ArrowKey); pageUnits: the units on the viewer's
    // last vertical page. A step that moved takes the new position and page
    // state and shows the page.
    void arrowStep(const UnitWalker& walker, const UnitPos& from, int& pageUnits, int key,
                   int shift);
    // What every viewer's layout state starts from: the compact display
    // (Gcm1) and the characters a column of its two vertical panes.
    static ViewerLayoutState LayoutLines(int lines1, int lines2);
    // After a layout was applied, before the snapshot.
    virtual void layoutApplied(const Arrangement&) {}
    // A key of the profile's table that is the viewer's own.
    virtual bool viewerKey(ViewerKeyAction, int, int) { return false; }
    // Enter in a page box.
    virtual void pageBoxEnter(int, const QString&) {}
    // The refine controls changed; the viewer shows its own part of them.
    virtual void refineLookChanged(const RefineButtons&) {}
    // The result list: its page after a search (0 none, 1 the first), its
    // rebuild, hiding it.
    virtual void resultListPage(int) {}
    virtual void resultListRebuild() {}
    virtual void resultListHide() {}

    // The window's key event: the key map.
    virtual bool Form_KeyDown(int key, int shift) { return KeyDownAll(key, shift); }
    // Whether keys typed while this control has the focus reach the key map
    // first: not in the search box, the page boxes and the memo editor.
    virtual bool previewsKeys(const QWidget* focus) const;
    // The search box gets the focus with its whole text selected.
    void focusSearchBox();
    // What 辞書 looks up when no pane holds a selection (nothing: the
    // dictionary opens at its own start).
    virtual QString dictionaryWord() const { return {}; }
    // A link in a pane was clicked; target is its href (no link does
    // anything unless the viewer says so).
    virtual void linkActivated(const QString&) {}
    // The viewer's memo editor (EditBox), over the panes of its memo fields,
    // for the unit in currentRow() (the row of the table that the fields
    // belong to); a page redisplay follows each stored memo, and a stored
    // change is told to every other open text viewer (memoStored), unless
    // the program quits. Made once, at load; the viewer places it.
    MemoEditor* makeMemoEditor(MemoEditing memos, std::function<int()> currentRow);
    // The panes a Ctrl double click opens the memo editor on.
    virtual bool isMemoPane(int n) const;
    // Opens the memo editor over the pane.
    virtual void MemoEdit(int pane);
    // The window closes: its own windows go with it (quitting: the program
    // ends).
    virtual void closeOwnedWindows(bool) {}
    // After the window became inactive.
    virtual void deactivated() {}

    // --- Placing the controls -----------------------------------------------------
    // A container of the design, by name ("Pic4").
    void addContainer(const QString& name, QWidget* container);
    QWidget* container(const QString& name) const;
    // Puts a control at its box in the profile's layout design (container,
    // rectangle, visibility, caption) and has the layouts arrange it; false
    // when the design has no such box.
    bool placeArranged(QWidget* control, const QString& name);
    // A container of the design: a frame of the window, by name.
    QFrame* addFrame(const QString& name);
    // The containers of the design: the window's tool bar and memo strip
    // (each made by addFrame), the pane block Pic4 (made here), Pic1 and the
    // paging box UD; the frames filled with their background and placed
    // (placeDesigned). placesFile is the window's places file (viewer/
    // DesignedPlaces.h) of the controls the layouts do not arrange, which the
    // placing below reads.
    void placeContainers(QFrame* toolBar, QFrame* memoStrip, const QString& placesFile);
    // Puts a control at its box in the layout design (placeArranged), else
    // at its row of the window's places; either way it gets the name (without
    // one: the name it has).
    QWidget* placeDesigned(QWidget* control, QAnyStringView name);
    QWidget* placeDesigned(QWidget* control);
    // A button that never takes the focus (a click runs onClick), and a
    // read-only box that takes it only by a click, made and placed so.
    QPushButton* placeButton(const QString& caption, QAnyStringView name,
                             std::function<void()> onClick = {});
    QLineEdit* placeInfoBox(QAnyStringView name);
    // The search bar (the search box with its history and its button, 検索,
    // the hit counter, Limit, the refine controls) in the order of its rows
    // in the window's places; the search box widens leftwards up to reach's
    // left edge (setQueryBoxReach).
    void placeSearchBar(QWidget* reach);
    // The control whose left edge the search box widens to while its text
    // does not fit (FitQueryBox).
    void setQueryBoxReach(QWidget* reach) { m_queryBoxReach = reach; }
    // The paging box with ▲, ▼ and the single-step box; then hidden
    // placeholders at every box of the layout design that no control was
    // placed at (guide and unit boxes), in their containers, so that they
    // scale with the window. After every arranged control of the window is
    // placed.
    void placePagingBoxAndGuides();
    // The stacking, from the bottom: the tool bar, the header Pic1, the memo
    // strip, the pane block, the paging box, then overPaging in their order
    // and CXL. The surfaces that bring the paging box (the pane block) and
    // the balloon help back when the mouse moves over them: the memo strip
    // gives the help back on a click, or with memoTipsOnMove, on movement.
    void stackContainers(std::initializer_list<QWidget*> overPaging, bool memoTipsOnMove = false);
    // Registers with the proportional layout the panes, the window's own
    // controls (not the measuring pane, not CXL) and the controls of the
    // containers (the tool bar, Pic1, Pic4, the memo strip, these more, UD):
    // every designed control scales with the window, and the panes zoom
    // instead of scaling their font.
    void registerControls(std::initializer_list<QWidget*> more = {});
    // A page box with its title in Pic1 at their designed rectangles
    // (twips): "PageTitle_<titleIndex>" parks the focus when pressed,
    // "Page_<boxIndex>" is watched as page box boxIndex.
    std::pair<QLabel*, QLineEdit*> placePageBox(const QString& title, int titleIndex, int boxIndex,
                                                const QRect& titleTwips, const QRect& boxTwips);
    // The panes at their designed boxes ("Web_<i>"), the measuring pane
    // hidden on the window, and each scope tab with its scope button on it
    // (placeDesigned).
    void placePanesAndTabs();
    // A value shown in a box: a value longer than the box shows its
    // beginning.
    static void ShowFromStart(QLineEdit* box, const QString& text);
    // The end of a viewer's load: the proportional layout loads (the width
    // fits widthControl's), then between() runs, then the layout for Muki1,
    // ClevWrite and the search controls' look.
    void finishLoad(QWidget* widthControl, const std::function<void()>& between = {});
    // Hidden placeholders at every box of the layout design that no control
    // was placed at (guide and unit boxes; not the measuring pane, which
    // keeps its own place), in their containers, so that they scale with the
    // window; before the controls are registered with the proportional layout.
    void placeGuideBoxes();
    // Scope button i onto its tab: into the tab's container, 15 twips right
    // of and 20 below its corner.
    void sitOnTab(int i);
    // A page box (index as the design numbers it): a click selects its text,
    // only the profile's characters reach it, Enter asks pageBoxEnter.
    void watchPageBox(int index, QLineEdit* box);
    // A read-only box: its focus clears the panes' selections.
    void watchReadOnlyBox(QLineEdit* box);
    // A control whose press parks the focus on Pic1.
    void parkOnPress(QWidget* control);
    // The controls whose surface shows the paging box and gives back the
    // balloon help when the mouse moves over them. Mouse movement over the
    // window itself shows the paging box.
    void watchSurface(QWidget* frame, bool showsPaging, bool tips, bool tipsOnClick = false);
    // The layout for Muki1, when the panes are set up for the other one.
    void ensureLayout();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class FrameSearchHost;
    std::unique_ptr<SearchHost> makeSearchHost();
    void setUpFrame(WordFold fold);
    void createSearchControls();
    void setUpPaneEvents();
    bool previewKey(QObject* watched, QKeyEvent* event);
    bool pageBoxEvent(int index, QLineEdit* box, QEvent* event);
    void boxLostFocus();
    void searching(bool on);
    void activated();
    LayoutBoxes currentBoxes() const;
    void arrange(bool vertical);

    const ViewerProfile& m_profile;
    std::unique_ptr<SearchCorpus> m_corpus;
    std::unique_ptr<SearchHost> m_searchHost;
    ViewerSearch m_search;
    ViewerPanes* m_panes = nullptr;
    QButtonGroup* m_scopes = nullptr;
    std::unique_ptr<PaneEvents> m_events;
    ClickGuard m_switchGuard;
    bool m_escapeCloses = false;
    bool m_activatedOnce = false;
    bool m_refreshing = false;
    ControlsPaintHold m_refreshPaint; // the window's paints held while refreshing
    int m_layoutMuki = -1; // the layout the panes are set up for
    QPoint m_memoClickAt;  // where the double click that opens the memo editor was
    MemoEditor* m_memoEditor = nullptr;
    std::vector<DesignedPlace> m_places; // the window's places
    QWidget* m_queryBoxReach = nullptr;
    QFrame* m_toolBar = nullptr;
    QFrame* m_memoStrip = nullptr;
    std::map<QString, QWidget*> m_containers;
    std::map<QString, QWidget*> m_arranged;    // the controls the layouts arrange
    std::map<const QWidget*, int> m_pageBoxes; // page box -> its index
    QList<QWidget*> m_readOnlyBoxes;
    QList<QWidget*> m_parkOnPress;
    QList<QWidget*> m_pagingSurfaces;
    QList<QWidget*> m_tipSurfaces;
    QList<QWidget*> m_tipClickSurfaces;
};

extern template class TextViewerFrame<WritingsViewerWindow>;
extern template class TextViewerFrame<PagedViewerWindow>;
extern template class TextViewerFrame<SutraViewerWindow>;

} // namespace tavelor
