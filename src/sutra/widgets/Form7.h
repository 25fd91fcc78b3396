#pragma once
// Form7: the sutra viewer: the lines of the sutra, one at a time in four
// panes (開結訓読, 現代語訳, 開結真読, the memo) or as vertical pages of one
// chapter in two panes, with the line's page in three editions, the search
// and the jumps to the other parts.
//
// Opened through OpenHoke (text/Openers.h), which finds it through the
// window factory (app/widgets/RegisterWindows.h). The search bar, the scope
// tabs, the keys and the layouts are the text-viewer frame's (viewer/
// widgets/TextViewerFrame.h). Display-free parts: the page (sutra/
// SutraPage.h), the chapters and the steps (sutra/SutraWalker.h, viewer/
// Paging.h), the search's units (sutra/SutraSearch.h), the layouts
// (viewer/ViewerArrangements.h) and the keys (viewer/ViewerKeys.h).

#include "text/WindowProtocol.h"
#include "viewer/Paging.h"
#include "viewer/widgets/TextViewerFrame.h"

#include <array>

class QLabel;

namespace tavelor {

class Form7 : public TextViewerFrame<SutraViewerWindow> {
public:
    Form7();

    // --- Controls (designed names) ------------------------------------------
    QFrame* Picture2 = nullptr; // tool bar
    QFrame* Picture5 = nullptr; // the memo pane
    std::array<QLineEdit*, 13> Page{};   // 1, 10, 11, 12
    std::array<QLabel*, 13> PageTitle{}; // 1, 10, 11, 12
    QLineEdit* Text4 = nullptr;          // 経名 and 備考
    QLineEdit* Text5 = nullptr;          // 品名
    QCheckBox* Check1 = nullptr;         // 真訓
    QPushButton* Command2 = nullptr;     // 目次
    QPushButton* Command4 = nullptr;     // 御書
    QPushButton* Command5 = nullptr;     // 総科
    QPushButton* Command6 = nullptr;     // 科文
    QPushButton* Command7 = nullptr;     // 注経
    QPushButton* Command9 = nullptr;     // hidden guide: the tabs' left
    QPushButton* Command13 = nullptr;    // 切替
    MemoEditor* EditBox = nullptr;       // the memo of pane 4 being edited

    // --- State ----------------------------------------------------------------
    int ShinKun = 0;  // 真訓
    int Kirikae1 = 0; // 切替 of the pair without 真訓
    int Kirikae2 = 0; // and with it
    int TateStep = 1; // lines on the vertical page last built

    // --- The window protocol --------------------------------------------------
    void Hyouji() override;
    // The tag of a new viewer ("@経文", "目次@経文"): its placement is read
    // and stored under it.
    void setTag(const QString& t) override;
    void setVisible(bool visible) override;
    void paintFamilyButton(std::uint32_t color, const QString& caption) override;

    // --- Procedures -------------------------------------------------------------
    void Up();
    void Down();

    // --- Handlers ---------------------------------------------------------------
    void Check1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command13_Click();

protected:
    UnitPos position() const override;
    void setPosition(const UnitPos& pos) override;
    ViewerLayoutState layoutState() const override;
    bool viewerKey(ViewerKeyAction action, int key, int shift) override;
    void pageBoxEnter(int box, const QString& text) override;
    void closeOwnedWindows(bool quitting) override;

private:
    void createControls();
    void createMemoEditor();
    void hyoujiNow();
    // The stored placement under the tag, once: at setTag, else when the
    // window is first shown.
    void placeOnce();

    RebuildGate m_gate;
    bool m_placed = false;
    WindowRef m_outline; // the window's own outline (Form8)
};

} // namespace tavelor
