#pragma once
// Form12: the chronology, a list window of the list-window frame.
//
// One grid row per position of the chronology view (NenList): the rulers of
// the time in five merged columns, the era and year, the age, the date, the
// event coloured by its kind, the relations coloured by whether they lead
// somewhere, and the category of the writing they name. The fold button
// ("▲"/"▼", Space) shows one row per era and year. Entering a row paints it,
// grows it so that its date, relations and event show whole, and lays a
// read-only text box over the event, from which the text can be selected.
//
// There is one, created by the first chronology opener and kept when it is
// closed (it hides, or stays while pinned); it is unloaded only when the
// program quits.

#include "chronology/ChronologyGrid.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/ListWindowFrame.h"

#include <array>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QTextEdit;

namespace tavelor {

class nqButtons_H;

namespace chronology_text {
inline const QString Caption = QStringLiteral("年表");
inline const QString Title = QStringLiteral("年　表");
inline const QString Mokuji = QStringLiteral("目次");     // Command2
inline const QString Chukyo = QStringLiteral("注経");     // Command3
inline const QString Gosyo = QStringLiteral("御書");      // Command4
inline const QString Siryou = QStringLiteral("資料");     // Command5
inline const QString Hoke = QStringLiteral("法華");       // Command6
inline const QString Items = QStringLiteral("表示事項");  // Command7
inline const QString Jisho = QStringLiteral("辞書");      // Command8
inline const QString Shiryo = QStringLiteral("史料");     // Command9
inline const QString Honzon = QStringLiteral("本尊");     // Command10
inline const QString Close = QStringLiteral("CXL");       // CXL
inline const QString Serial = QStringLiteral("9999");     // Label4 as designed
} // namespace chronology_text

class Form12 : public ListWindowFrame<ChronologyWindow> {
    Q_OBJECT
public:
    explicit Form12(QWidget* parent = nullptr);
    ~Form12() override;

    // --- Controls (beside the frame's) ---------------------------------------
    QFrame* Picture1 = nullptr; // the button bar
    QLabel* Label2 = nullptr;   // the title
    QLabel* Label4 = nullptr;   // the current row's serial
    QLineEdit* Label1 = nullptr;
    QFrame* Picture3 = nullptr;
    std::array<QLabel*, 11> Clev{};
    QPushButton* Command2 = nullptr;  // 目次
    QPushButton* Command3 = nullptr;  // 注経
    QPushButton* Command4 = nullptr;  // 御書
    QPushButton* Command5 = nullptr;  // 資料
    QPushButton* Command6 = nullptr;  // 法華
    QPushButton* Command7 = nullptr;  // 表示事項
    QPushButton* Command8 = nullptr;  // 辞書
    QPushButton* Command9 = nullptr;  // 史料
    QPushButton* Command10 = nullptr; // 本尊
    QPushButton* Command13 = nullptr; // the fold
    nqButtons_H* Pin = nullptr;
    QTextEdit* Edit = nullptr; // the overlay over the current event

    // --- State -----------------------------------------------------------------
    int OldNno = 0;
    // Per grid row (from 1): 1 where the relations cell is a live link.
    std::vector<int> LinkFlag;
    // A data row's height after the last resize, in pixels.
    int NormalRowHeight = 0;
    // The button of the last press on the grid: 1 left, 2 right.
    int MouseButton = 0;
    // Where the mouse was last over the grid's rows (viewport pixels).
    int GridMouseY = 0;
    const ChronologyFold& fold() const { return m_fold; }
    const ChronologyGridData& gridData() const { return m_grid; }

    // --- Procedures ------------------------------------------------------------
    void NenSort() override;
    void Hyouji() override;
    void ClevWrite() override;
    void ShowEdit() override;
    void DisableEdit() override;
    void RestoreCellHeight() override;
    void setEditVisible(bool visible) override;
    // The window's key map; true when the key goes no further.
    bool KeyDownAll(int key, Qt::KeyboardModifiers modifiers) override;
    // The fold button: folds or unfolds, and finds the row again.
    void Command13_Click();
    // The part buttons.
    void Command2_Click();  // 目次
    void Command3_Click();  // 注経
    void Command4_Click();  // 御書
    void Command5_Click();  // 資料
    void Command6_Click();  // 法華
    void Command7_Click();  // 表示事項
    void Command8_Click();  // 辞書
    void Command9_Click();  // 史料
    void Command10_Click(); // 本尊
    // The category labels and the order caption: the selection dialog.
    void Clev_Click(int index);
    void Label1_Click();

    // --- Window protocol ---------------------------------------------------------
    bool isPinned() const override;
    void paintFamilyButton(std::uint32_t color, const QString& caption) override;

protected:
    // Follows the current row's links (0: the text, 1: the record).
    virtual void LinkGo(int kind);

    void barPressed() override;
    void captionPressed() override;
    void categoryPressed(int index) override;
    void OpenText() override;
    void GridDoubleClick() override;
    void leaveRow(int qtRow) override;
    void enterRow(int qtRow) override;
    int parkColumn() const override;
    void refreshList() override;
    void refreshWidened() override;
    void keepCurrent() override;
    void selectRow(int pos) override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void setUpGrid();
    void fillGrid();
    void writeRelationsCell(int qtRow);
    void afterScale();
    void Grid_Scroll();
    bool gridMouse(QEvent* event);
    void editLostFocus(Qt::FocusReason reason);
    void Form_Activate();
    // The width a cell's text is measured at (one pixel narrower than its
    // column), and the height of a text wrapped there.
    int textWidth(int column) const;
    int textHeight(const QString& text, int width) const;
    // The event cell of a grid row in the window's coordinates, as wide as
    // its text is measured.
    QRect eventTextRect(int qtRow) const;
    void setLinkButtons(int pos);
    // Before a button acts: the grid takes the focus, else the button bar.
    void focusGridOrBar();

    CategoryStrip m_strip;
    ChronologyFold m_fold;
    ChronologyGridData m_grid;
    bool m_gridCurrent = false; // m_grid is what the grid shows
    std::unique_ptr<ChronologyLinks> m_links;
    bool m_firstActivation = true;
    bool m_pressed = false;  // a press on the grid's rows waits for its release
    int m_mouseColumn = -1;  // the column under the last press or double click
};

} // namespace tavelor
