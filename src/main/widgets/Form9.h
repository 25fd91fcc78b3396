#pragma once
// Form9: the main window, the table of contents of the writings.
//
// One grid row per entry of the table of contents (MokList) in the chosen
// edition, order and categories; the list-window frame's search and refine
// levels above it; the buttons that open every other part of the program; the
// category strip and the list caption, which open the selection dialog; the
// pin; "終了", which ends the program and writes the changed memos back.
//
// There is one, created by the start through the window factory and alive
// until the program ends. A close request is refused unless the program is
// quitting (QuitFlag = 1); the quit closes every other window, writes the
// caches whose memos changed and ends the program.

#include "main/MainWindowModel.h"
#include "main/WriteBack.h"
#include "main/widgets/ListWindowFrame.h"

#include <QPointF>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;

namespace tavelor {

class nqButtons_H;

class Form9 : public ListWindowFrame<ListWindow> {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);
    ~Form9() override;

    // --- Controls (beside the frame's) ---------------------------------------
    QFrame* Picture1 = nullptr;  // the band behind the controls
    QLabel* Label2 = nullptr;    // the title
    QLineEdit* Label1 = nullptr; // the list caption
    QFrame* Picture3 = nullptr;  // the category strip
    std::array<QLabel*, 11> Clev{};
    QCheckBox* Check1 = nullptr;      // "切替": the addressee column's other spelling
    QLabel* Label4 = nullptr;         // "Test Mode"
    QPushButton* Command4 = nullptr;  // 本文
    QPushButton* Command5 = nullptr;  // 資料
    QPushButton* Command6 = nullptr;  // 法華
    QPushButton* Command7 = nullptr;  // 年表
    QPushButton* Command8 = nullptr;  // 辞書
    QPushButton* Command9 = nullptr;  // 史料
    QPushButton* Command3 = nullptr;  // 注経
    QPushButton* Command10 = nullptr; // 本尊
    QPushButton* Command11 = nullptr; // 設定
    QPushButton* Command2 = nullptr;  // 終了
    nqButtons_H* Pin = nullptr;

    // --- Procedures ------------------------------------------------------------
    // Refills the grid from the table of contents and shows the counts.
    void Hyouji() override;
    // Paints the category labels and writes the list caption.
    void ClevWrite() override;
    bool isPinned() const override;

    // --- Handlers --------------------------------------------------------------
    void Command4_Click();  // 本文
    void Command5_Click();  // 資料
    void Command6_Click();  // 法華
    void Command7_Click();  // 年表
    void Command8_Click();  // 辞書
    void Command9_Click();  // 史料
    void Command3_Click();  // 注経 (the focus only)
    void Command10_Click(); // 本尊 (the focus only)
    void Command11_Click(); // 設定
    void Command2_Click();  // 終了
    void Clev_Click(int index);
    void Label1_Click();
    void Check1_Click();
    void Pin_Click();
    void Picture1_Click();

    // --- Quit --------------------------------------------------------------------
    // Ends the program as "終了" does but asks nothing: a cache that cannot be
    // written is reported on the error output and left (a signal to end).
    void QuitWithoutQuestions();
    // Whether the quit sequence runs now.
    bool quitting() const { return m_quitting; }

    // How the caches are written (empty: the store's writer); a test puts a
    // failing writer here.
    CacheWriter cacheWriter;

protected:
    bool escapeKey() override;
    void barPressed() override;
    void captionPressed() override;
    void categoryPressed(int index) override;
    void OpenText() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void Form_Activate();
    void Form_Deactivate();
    // The quit sequence; false when the quit was cancelled.
    bool quitSequence();

    bool m_firstActivation = true;
    bool m_shownOnce = false;
    bool m_quitting = false;
    bool m_askOnFailure = true;
};

} // namespace tavelor
