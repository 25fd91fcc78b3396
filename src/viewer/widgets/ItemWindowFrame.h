#pragma once
// The frame the item windows share (the records window Form5 and the
// dictionary window Form6): windows that show one item of their list at a
// time in HTML panes, search their own list and step through the hits. The
// frame holds the panes and what they report (viewer/widgets/PaneEvents.h),
// the search bar (the pin, the search box with its history, ▼, 検索 and the
// hit counter, which clears the search), the search targets Sel, the search
// button's driver (text/SearchDriver.h), the key map, the focus parking on
// the header band Picture1, the balloon help over the bands, the first
// activation and the close into the window's family.
//
// A window derives from it with its interface (RecordsWindow or
// DictionaryWindow), its caption, its panes' profile and its number of
// search targets; it makes the frame's controls where its design puts them
// and its own, wires the frame (finishFrame), registers the controls with
// its layout and shows its item in Hyouji:
//
//   class Form6 : public ItemWindowFrame<DictionaryWindow> {
//       Form6() : ItemWindowFrame(kDictionaryCaption, DictionaryProfile(), 2) {
//           placeBands(...);  placePartButtons(0, {...});  placeSearchBar(kSearchBar);
//           ...own controls...;  placeTarget(0, Picture1, ...);  makeCloseButton(...);
//           finishFrame({});  ...own handlers...;  registerControls({Picture2, Picture1});
//           ...layout load...;  YokoInit();
//       }
//       int searchItems(const QString& boxText) override;  // the window's search
//       bool stepHit(int delta) override;                  // SrnBack, SrnNext
//       ItemKey keyAction(int key, int shift) const override;
//       void linkActivated(const QString& target) override;
//   };
// The frame's constructor calls no hook.
//
// Keys: the window previews the keys of its controls (ItemWindowKeys.h):
// Esc presses CXL once the opener made it the cancel button; every other key
// goes to the key map (KeyDownAll), except while the search box has the
// focus. The key map: F1 the settings, Up and Down the item before and
// after, Right and Left the next and the previous hit, Ctrl+F the search
// box (keyAction says which).

#include "main/widgets/MainBars.h"
#include "platform/widgets/HtmlPane.h"
#include "text/WindowProtocol.h"
#include "text/widgets/WidgetWindow.h"
#include "viewer/ViewerKeys.h"
#include "viewer/ViewerProfile.h"
#include "viewer/widgets/ItemWindowKeys.h"
#include "viewer/widgets/PaneEvents.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QList>
#include <QRect>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavelor {

class SearchBox;
class SearchDriver;
class SearchDriverHost;
class nqButtons_H;

// The places of the search bar's controls in a window's design (twips, in
// the window's bar).
struct ItemSearchBarPlaces {
    QRect Pin;
    QRect Combo; // the history list drops down from here
    QRect Combo1;
    QRect Command12;
    QRect Command1;
    QRect Label3;
};

// A read-only display box of an item window at its place (twips), named:
// it takes the focus only by a click, and its text can be selected and
// copied.
QLineEdit* ItemDisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                          const QString& text = QString());

// The list position of the item window kinds: the record's Mpos, the
// dictionary's Dpos.
inline int& ItemPosition(RecordsWindow& w) {
    return w.Mpos;
}
inline int& ItemPosition(DictionaryWindow& w) {
    return w.Dpos;
}

template <class Interface> class ItemWindowFrame : public WidgetWindow<QWidget, Interface> {
public:
    // targets: the number of search targets (Sel).
    ItemWindowFrame(const QString& caption, const ViewerProfile& profile, int targets);
    ~ItemWindowFrame() override;

    // --- The frame's controls (the window places them) ------------------------
    QFrame* Picture2 = nullptr; // the bar of the buttons and the search
    QFrame* Picture1 = nullptr; // the header band; takes the focus from a clicked control
    nqButtons_H* Pin = nullptr;
    SearchBox* Combo1 = nullptr; // the search box
    QComboBox* Combo = nullptr;  // its history
    QPushButton* Command12 = nullptr;
    QPushButton* Command1 = nullptr; // 検索
    QPushButton* Label3 = nullptr;   // the hit counter; a click clears the search
    std::vector<QRadioButton*> Sel;  // the search targets, one of them on
    QPushButton* CXL = nullptr;      // hidden; Esc presses it once the opener said so

    ViewerPanes* panes() const { return m_panes; }
    HtmlPane* Web(int i) const { return m_panes->Web(i); }

    // The pane last pressed, 0 after the focus went to a box.
    int ActivePane = 0;

    // --- The window protocol --------------------------------------------------
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    bool isPinned() const override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }
    // 0 searches the box text, 1 clears the search.
    void Kensaku(int clr) override;

    // --- Procedures -------------------------------------------------------------
    void SrnBack();
    void SrnNext();
    // The key map: true when the key did something.
    bool KeyDownAll(int key, int shift);
    // The settings dialog, centred over the window.
    void OpenSettings();
    // The text selected in the panes; their selections are cleared.
    QString GetSelection();
    // Pane n becomes the active one; every other pane loses its selection.
    void SetActivePane(int n);
    // A display box got the focus: no pane keeps a selection. A read-only
    // box shows no caret; it keeps the focus, so that its text can still be
    // selected and copied.
    void FocusAway();
    // Where a control sends the focus it gives up: the header band.
    void parkFocus();
    // The search box with its whole text selected.
    void focusSearchBox();

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();  // 検索: the panes' selection, else the box text
    void Command12_Click(); // the history
    // A target chosen: the box text is searched in it.
    void Sel_Click(int index);

protected:
    // --- What the window tells the frame -------------------------------------------
    // The window's search proper over the box text: its hit list filled, the
    // position at the first hit (back at the item shown before when there is
    // none). Returns the number of hits.
    virtual int searchItems(const QString& boxText) = 0;
    // The previous (-1) or the next (+1) hit, stopping at both ends; true
    // when the window is to show the hit.
    virtual bool stepHit(int delta) = 0;
    // What a key of the key map does.
    virtual ItemKey keyAction(int key, int shift) const = 0;
    // A click on a link of a pane, with the link's target; it runs once the
    // pane's own click handling has ended (a window the link opens may run a
    // local event loop).
    virtual void linkActivated(const QString& target) = 0;
    // After a search: whether the refine button shows.
    virtual void refineShown(bool) {}
    // The window became active (before its first activation fits it into
    // the work area), and inactive.
    virtual void activated() {}
    virtual void deactivated() {}

    // --- Making the controls ------------------------------------------------------
    // A band of the design (a panel frame that fills its background and
    // watches the mouse): the balloon help comes back when the mouse moves
    // over it.
    QFrame* addBand(const QRect& twips, const QString& name);
    // The bands of every item window, at their places: the bar Picture2 and
    // the header Picture1, which a click gives the focus.
    void placeBands(const QRect& picture2, const QRect& picture1);
    // The window's part buttons on the bar Picture2, side by side from a
    // left edge (twips), each 540 by 420 twips, never taking the focus.
    void placePartButtons(int left, const QList<PartButton>& buttons);
    // The search bar on the bar Picture2 at its places: the pin, the history
    // list, the search box over it (pasting over its whole selection), ▼,
    // 検索 and the counter "0/0" in the button face.
    void placeSearchBar(const ItemSearchBarPlaces& places);
    // Search target i on parent at its place; it never takes the focus.
    QRadioButton* placeTarget(int i, QWidget* parent, const QRect& twips);
    // The hidden close button CXL with its caption, never taking the focus.
    QPushButton* makeCloseButton(const QString& caption);
    // A box whose focus takes the panes' selections away (FocusAway).
    void watchDisplayBox(QWidget* box);
    // Registers with the proportional layout the panes (first: they zoom
    // instead of scaling their font), the bands, and the controls in each
    // of the containers: every designed control scales with the window.
    void registerControls(std::initializer_list<QWidget*> containers);
    // After the controls are made: the key map, the panes' events (the
    // window's own mouseDown and doubleClick in more) and links, and the
    // frame's handlers.
    void finishFrame(PaneEvents::Actions more);

    PaneEvents& paneEvents() { return *m_events; }
    // Target index on; a change of target is a click (searching again).
    void chooseTarget(int index);
    // The target that is on; -1 none.
    int checkedTarget() const;

    bool event(QEvent* event) override;
    // The frame's part of the events of the window and its controls; true
    // when it took the event. A window that watches more ends its own filter
    // here.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class FrameSearchHost;

    ViewerPanes* m_panes = nullptr;
    QButtonGroup* m_targets = nullptr;
    bool m_escapeCloses = false;
    bool m_activatedOnce = false;
    ItemWindowKeys m_keys;
    std::unique_ptr<SearchDriverHost> m_searchHost;
    std::unique_ptr<SearchDriver> m_driver;
    std::unique_ptr<PaneEvents> m_events;
    QList<QWidget*> m_bands;
    QList<QObject*> m_displayBoxes;
};

extern template class ItemWindowFrame<RecordsWindow>;
extern template class ItemWindowFrame<DictionaryWindow>;

} // namespace tavelor
