#pragma once
// Form8: the outline window of a sutra viewer: the general outline 総科
// (Grid[0], table Sok) and the section divisions 科文 (Grid[1], table Kam) in
// one place, the shown one raised. The entries of the viewer's position are
// selected in both grids and the rows of the current entry are yellow; 経文,
// Enter or a double click move the viewer to the selected entry and hide the
// outline; 切替 or Space switch the view; Esc only hides it.
//
// Every sutra viewer makes its own outline through the window factory when
// it loads and drives it through OutlineWindow (sutra/OutlineWindow.h). A
// close request only hides the outline; it is destroyed when CloseFlag is 1
// and it is unloaded, or when the program quits. The rows and their rules
// are sutra/SutraOutline.h.

#include "sutra/OutlineWindow.h"
#include "sutra/SutraOutline.h"
#include "text/widgets/OwnedWidgetWindow.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tavelor {

class SutraViewerWindow;

class Form8 : public OwnedWidgetWindow<OutlineWindow> {
public:
    Form8();
    ~Form8() override;

    // --- Controls (designed names) --------------------------------------------
    std::array<QTableWidget*, 2> Grid{}; // 0 総科, 1 科文
    QPushButton* Command2 = nullptr;     // 経文
    QLabel* Label1 = nullptr;            // the view's name
    QPushButton* Command1 = nullptr;     // 切替
    QPushButton* Command11 = nullptr;    // △: Esc

    // --- The window protocol --------------------------------------------------
    void InitSub() override;

    // --- Procedures -------------------------------------------------------------
    // Grid g's current row becomes n (1..count), its entry highlighted.
    void SelRow(int g, int n);
    // The viewer goes to the first line of the selected entry; the outline
    // hides.
    void KyoumonGo();
    // The grid row (1..count) current in grid g, 0 when the grid is empty.
    int currentRow(int g) const;
    int lastRow() const { return m_lastRow; }
    // The rows of grid g highlighted as the current entry.
    OutlineBlock highlighted(int g) const { return m_block[static_cast<size_t>(g)]; }

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();
    void Command11_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void fill(int g);
    void showView();
    void gridResize(double g);
    void cellChanged(int g, int row, int previousRow);
    void leaveCell(int g, int row);
    void enterCell(int g, int row);
    void paintBlock(int g, const OutlineBlock& b, bool on);
    void joinCells(int g, int first, int last);
    void setCurrent(int g, int row);
    void writeTitle(int g);
    const SutraOutline& table(int g) const { return m_tables[static_cast<size_t>(g)]; }

    std::array<SutraOutline, 2> m_tables;
    std::array<OutlineBlock, 2> m_block{};
    int m_lastRow = 0;
};

} // namespace tavelor
