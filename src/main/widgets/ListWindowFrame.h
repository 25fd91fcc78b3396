#pragma once
// The frame the list windows share (the main window, the documents index,
// the chronology): the grid, the search box with its history, "検索", the hit
// counter that also clears, "絞込", "解除", the refine gauge and the list
// count, the search-field options, and the keys of the frame. The search
// itself is ListSearch (main/ListSearch.h); the frame shows it and passes the
// user's clicks and keys to it.
//
// A list window derives from it with its interface, its search profile and
// the design places of the frame's controls, adds its own controls, fills the
// grid in its Hyouji and registers the controls with its layout:
//
//   class Form9 : public ListWindowFrame<ListWindow> {
//       Form9() : ListWindowFrame(nullptr, MainWindowSearchProfile(), kDesign, WindowKind::Form9) {
//           ...own controls...
//           for (QWidget* c : frameControls()) proportionalLayout()->add(c);
//           Hyouji(); SetSel(); proportionalLayout()->load(work); Hyouji2();
//       }
//   };
//
// Keys: the window sees a key before its controls (Form_KeyDown) except
// while the search box has the focus, and it sees each key once. F1 opens the
// settings; Esc presses CXL once an opener made it the cancel button (the
// main window minimises instead, see escapeKey); every other key goes to the
// key map KeyDownAll, where Right and Left step through the hits and Ctrl+F
// goes to the search box; these keys do nothing more. Enter in the grid opens
// the current row (OpenText).
//
// The bars: the window names its button bar, its caption box and its
// category labels (watchBars); a left press on the bar gives the focus to
// the grid (barPressed), one on the caption or a label does what the window
// says (captionPressed, categoryPressed), and the mouse moving over the bar
// brings the balloon help back.

#include "main/ListSearch.h"
#include "text/widgets/SearchBox.h"
#include "text/widgets/WidgetWindow.h"

#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tavelor {

// Colours of the frame (0x00BBGGRR; 0x800000nn system colours).
namespace list_frame_color {
inline constexpr std::uint32_t BoxFocused =
    search_box_color::Focused;                               // search box text with the focus
inline constexpr std::uint32_t Box = search_box_color::Grey; // search box text otherwise
inline constexpr std::uint32_t ButtonFace = 0x8000000F;      // the counter while no search shows
inline constexpr std::uint32_t Searched = 0x00C0FFFF;   // the counter after a search with terms
inline constexpr std::uint32_t CurrentRow = 0x0000FFFF; // the grid row that is current
inline constexpr std::uint32_t LeftRow = 0x00DCE5EC;    // a row the current row left, the grid
inline constexpr std::uint32_t Header = 0x00CCCCCC;     // the options' captions, as the header
} // namespace list_frame_color

// The look of a window's grid. Its header never reacts to the mouse and its
// sections keep their designed widths; the header takes its background (and,
// where given, its text colour), the cells their colours where given (else
// the frame's), and a text longer than its cell either runs on under the
// next cell or wraps in a grown row and ends in "…" on its last line.
struct ListGridLook {
    std::uint32_t header = list_frame_color::Header;
    std::optional<std::uint32_t> headerText;
    std::optional<std::uint32_t> back;
    std::optional<std::uint32_t> text;
    bool wraps = false;
};

// The frame's controls in a window's design, in twips, and what differs.
struct ListFrameDesign {
    QRect Grid;
    QRect Combo1; // the history list drops down from the same place
    QRect Command12;
    QRect Command1;
    QRect Label3;
    QRect Command14;
    QRect Command15;
    QRect RefineLevel;
    QRect Label5;
    // The captions of the search-field options; empty: a window with one
    // search field has no options.
    std::array<QString, 2> SelT;
    // The header cells the options are laid over (SetSel).
    std::array<int, 2> selColumns{};
    // The grid column that stays current while the row changes.
    int parkColumn = 0;
    // SelRow puts the new current row this part of the rows that fit below
    // the top (grid height / row height / divisor rows).
    double topRowDivisor = 2.3;
    ListGridLook gridLook;
};

// The frame's controls on the second bar of the main window, below its
// button bar, from the search box to the list count; the chronology has the
// same bars. The grid and the rest are the window's.
ListFrameDesign MainBarsDesign();

// A widget's drawing off for a scope (the grid while it is filled).
class DrawingOff {
public:
    explicit DrawingOff(QWidget* w)
        : m_w(w) {
        m_w->setUpdatesEnabled(false);
    }
    ~DrawingOff() { m_w->setUpdatesEnabled(true); }
    DrawingOff(const DrawingOff&) = delete;
    DrawingOff& operator=(const DrawingOff&) = delete;

private:
    QWidget* m_w;
};

// The list position of the window kinds: Mpos, or the chronology's Npos.
inline int& ListPosition(ListWindow& w) {
    return w.Mpos;
}
inline int& ListPosition(ChronologyWindow& w) {
    return w.Npos;
}

template <class Interface>
class ListWindowFrame : public WidgetWindow<QWidget, Interface>, protected ListSearchHost {
public:
    template <class... Args>
    ListWindowFrame(QWidget* parent, const ListSearchProfile& profile,
                    const ListFrameDesign& design, Args&&... args)
        : WidgetWindow<QWidget, Interface>(parent, std::forward<Args>(args)...)
        , m_design(design)
        , m_search(profile, *this, ListPosition(*this), Lpos) {
        setUpFrame();
    }
    ~ListWindowFrame() override;

    // --- Controls -----------------------------------------------------------
    QTableWidget* Grid = nullptr;
    SearchBox* Combo1 = nullptr; // the search box
    QComboBox* Combo = nullptr;  // the history; only its list is used
    QPushButton* Command12 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Label3 = nullptr; // the hit counter; a click clears
    QPushButton* Command14 = nullptr;
    QPushButton* Command15 = nullptr;
    QLineEdit* RefineLevel = nullptr;
    QLineEdit* Label5 = nullptr; // the list count, written by the window
    std::array<QRadioButton*, 2> Sel{};
    std::array<QLineEdit*, 2> SelT{};
    // Hidden; Esc presses it once an opener said so (the windows that stay
    // loaded make it, makeCloseButton).
    QPushButton* CXL = nullptr;

    // The frame's controls in design order, for the window's layout.
    QList<QWidget*> frameControls() const;

    // --- State --------------------------------------------------------------
    // The key of the current record (the writing's first unit in the main
    // window).
    int Lpos = 0;
    // The system number of the current unit, kept with OldMsys (main window).
    QString OldLsys;
    // The top row SelRow keeps once (0: none).
    int KeepTopRow = 0;

    ListSearch& search() { return m_search; }
    const ListSearch& search() const { return m_search; }

    // --- Procedures ---------------------------------------------------------
    // `Combo1.Text` for the other parts.
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    void Kensaku(int clr) override { m_search.Kensaku(clr); }
    void Hyouji2() override { m_search.Hyouji2(); }
    void SrnBack() { m_search.SrnBack(); }
    void SrnNext() { m_search.SrnNext(); }
    // Replays the refine levels (ListWindow's GetBack where the interface has it).
    void GetBack() { m_search.GetBack(); }
    void RefineClear() { m_search.RefineClear(); }
    // Row n becomes current, coloured and scrolled to; nothing for an empty
    // list or a row the grid does not have.
    void SelRow(int n);
    // Lays the search-field options and their captions over their header cells.
    void SetSel();
    // The key map: the frame's keys; true when the key was used and must go
    // no further. A window with keys of its own overrides it.
    virtual bool KeyDownAll(int key, Qt::KeyboardModifiers modifiers);
    // The settings dialog over the window.
    void OpenSettings();
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }
    // Ctrl+V in the search box: the clipboard text on one line; it replaces
    // a box that is empty or wholly selected, and the caret ends at its end.
    void MenuPaste();

    // --- Handlers -----------------------------------------------------------
    void Command1_Click();
    void Command12_Click();
    void Combo_Click(int index);
    void Label3_Click();
    void Command14_Click();
    void Command15_Click();
    void Sel_Click(int index);

protected:
    // Every key the window previews: F1 the settings, Esc escapeKey, then
    // the key map.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Esc: true when it was used (CXL pressed, when an opener made it the
    // cancel button); else it goes on to the key map.
    virtual bool escapeKey();
    // The hidden close button CXL at its place (twips), with its caption; a
    // click closes the window.
    void makeCloseButton(const QString& caption, const QRect& twips);
    // The window's button bar, its caption box and its category labels
    // (none: the window has none), watched for presses and mouse movement.
    void watchBars(QWidget* bar, QWidget* caption, std::span<QLabel* const> categories = {});
    // A left press on the bar (the frame's: the focus to the grid), on the
    // caption, on category label i.
    virtual void barPressed() { focusGrid(); }
    virtual void captionPressed() {}
    virtual void categoryPressed(int) {}
    // Opens the current row (a double click below the header, Enter in the
    // grid).
    virtual void OpenText() {}
    // A double click below the header; the frame's opens the current row.
    virtual void GridDoubleClick() { OpenText(); }
    // The current row moves from one grid row (Qt row) to another, or is
    // entered again: the frame's paints the row left and the row entered.
    // The window's position follows after enterRow.
    virtual void leaveRow(int qtRow);
    virtual void enterRow(int qtRow);
    // The grid column that stays current while the row changes.
    virtual int parkColumn() const { return m_design.parkColumn; }

    // Refills the grid with the list's count rows (an empty list keeps one
    // blank row, hidden): the header cells, the designed widths and
    // alignments of the window's kind, the cells of each position from
    // rowCells (1..count; missing cells stay empty), the title column's text
    // in titleColor; then the window's resize once. Items are kept from the
    // last list and only cells whose text changes are set.
    void fillListGrid(int count, const QStringList& headers,
                      const std::function<QStringList(int pos)>& rowCells, int titleColumn,
                      std::uint32_t titleColor);
    // Runs write, which writes cells of the grid, with the grid's model
    // quiet (no signal per cell); the view then hears once of the cells of
    // rows 0..rows-1 and columns 0..columns-1.
    void writeCellsQuietly(int rows, int columns, const std::function<void()>& write);
    // Gives the grid the look of the design (gridLook); called once the
    // window has its font, which the header's style takes then.
    void setUpGridLook();
    // The window's caption, its font as designed (ＭＳ ゴシック, 9 pt) and its
    // client size (twips).
    void designWindow(const QString& caption, QSize clientTwips);
    // The load once the controls are made: the list filled, the options laid
    // over the header, the layout's snapshot with the width fitted to the
    // grid, the caption painted and the current row shown.
    void loadList();
    // A part button's opening: when the program can open the part's window,
    // open runs and this window is minimised unless it is pinned.
    void openPart(WindowKind opens, const std::function<void()>& open);
    void minimiseUnlessPinned();
    // The close of a list window that stays loaded until the program quits
    // (the documents index, the chronology): an open menu only closes;
    // pinned, the window stays; else it hides and its family's window comes
    // forward, and it unloads only when the program quits.
    void closeStayingLoaded(QCloseEvent* event);

    // ListSearchHost.
    QString boxText() const override;
    void setBoxText(const QString& text) override;
    int searchField() const override;
    void setSearchField(int field) override;
    // The refresh after a change of the selection: ConvGos for the main
    // window, ConvSir for the documents index; the chronology has its own.
    void refreshList() override;
    void keepCurrent() override;
    void notFound() override;
    void searchStarts() override;
    void searchEnds() override;
    void focusGrid() override;
    void selectRow(int pos) override { SelRow(pos); }
    void counterChanged(const CounterLook& look) override;
    void refineChanged(const RefineLook& look) override;
    void historyChanged(const QStringList& history) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpFrame();
    bool previewKey(QObject* watched, QKeyEvent* event);
    bool barEvent(QObject* watched, QEvent* event);
    void paintRow(int qtRow, std::uint32_t color);
    void cellChanged(int row, int column, int previousRow);

    ListFrameDesign m_design;
    ListSearch m_search;
    QButtonGroup* m_selGroup = nullptr;
    bool m_escapeCloses = false;
    QWidget* m_bar = nullptr;
    QWidget* m_caption = nullptr;
    std::span<QLabel* const> m_categories;
    // The grid's last fill: its headers and its list's count (-1: none yet).
    QStringList m_filledHeaders;
    int m_filledCount = -1;
};

extern template class ListWindowFrame<ListWindow>;
extern template class ListWindowFrame<ChronologyWindow>;

} // namespace tavelor
