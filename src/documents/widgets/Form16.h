#pragma once
// Form16: the documents viewer: the lines of one historical document in
// horizontal pages (原型活用, 漢文成形, 読下本文 and the memo 備考 in four
// panes) or vertical pages (two columns of consecutive lines), with the
// document's header (title, 蔵所, 著者, 系年, 刊行本), the line's system
// number and document number, and the jumps to the other parts.
//
// Opened through OpenSiryo (text/Openers.h), which finds it through the
// window factory (app/widgets/RegisterWindows.h). The search bar, the scope
// tabs, the keys, the paging box and the layouts are the text-viewer frame's
// (viewer/widgets/TextViewerFrame.h) with the documents' profile. Display-free
// parts: the page and the header row (documents/DocumentsPage.h), the steps
// (documents/DocumentsWalker.h), the layouts (viewer/ViewerArrangements.h).

#include "text/WindowProtocol.h"
#include "viewer/Paging.h"
#include "viewer/widgets/TextViewerFrame.h"

#include <array>

class QLabel;

namespace tavelor {

class MemoEditor;

class Form16 : public TextViewerFrame<PagedViewerWindow> {
public:
    Form16();

    // --- Controls (designed names) ------------------------------------------
    QFrame* Picture2 = nullptr; // tool bar
    QFrame* Picture5 = nullptr; // the memo strip
    std::array<QLineEdit*, 11> Page{};  // 1 and 10
    std::array<QLabel*, 1> PageTitle{}; // 0
    QLineEdit* Text1 = nullptr; // 蔵所
    QLineEdit* Text2 = nullptr; // 刊行本
    QLineEdit* Text3 = nullptr; // 系年
    QLineEdit* Text4 = nullptr; // 書名
    QLineEdit* Text6 = nullptr; // 著者
    QLabel* Label2 = nullptr;   // hidden: measures the header's texts
    QPushButton* Command2 = nullptr; // 目次
    QPushButton* Command4 = nullptr; // 御書
    QPushButton* Command5 = nullptr; // 法華
    QPushButton* Command7 = nullptr; // 年表
    QPushButton* Command9 = nullptr; // hidden: the left of the panes when vertical
    QPushButton* Command13 = nullptr; // ▽
    QPushButton* Command16 = nullptr; // 切替
    QCheckBox* Check1 = nullptr;      // 漢文
    MemoEditor* EditBox = nullptr;    // the memo editor over pane 4

    // --- State ----------------------------------------------------------------
    int Kanbun = 0;
    int Sankaku = 0;
    int Kirikae1 = 0;
    int Kirikae2 = 0;
    int TateStep = 0;

    // --- The window protocol --------------------------------------------------
    void Hyouji() override;
    void ClevWrite() override;

    // --- Handlers ---------------------------------------------------------------
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Check1_Click();
    void Command13_Click();
    void Command16_Click();

protected:
    ViewerLayoutState layoutState() const override;
    bool viewerKey(ViewerKeyAction action, int key, int shift) override;
    QString dictionaryWord() const override;
    void pageBoxEnter(int box, const QString& text) override;
    void deactivated() override;

private:
    void createControls();
    void createMemoEditor();
    void hyoujiNow();
    void fitHeader(const QString& kurasho, const QString& chosha, const QString& keinen);

    RebuildGate m_gate;
};

} // namespace tavelor
