#pragma once
// Form15: the documents index "史料目次", a list window of the list-window
// frame.
//
// One grid row per document of the documents' list (SMokList) in the chosen
// order: system number, document number, title, date, author, holder. The
// frame's search (title with its reading, or author), hit stepping and
// refine levels (counters SMok field 12, in memory only); the order caption,
// which switches between system order and order by date; the buttons that
// open the documents viewer at the current document and the other parts,
// each minimising the index unless it is pinned.
//
// There is one, created by the first opener (ShowSirMokuji, the family's
// 目次 of a viewer, the main window's 史料) and kept when it is closed: it
// hides, or stays while pinned, and brings its family's window forward. It is
// unloaded only when the program quits.

#include "main/widgets/ListWindowFrame.h"

#include <array>

class QFrame;
class QLabel;

namespace tavelor {

class nqButtons_H;

class Form15 : public ListWindowFrame<ListWindow> {
public:
    explicit Form15(QWidget* parent = nullptr);
    ~Form15() override;

    // --- Controls (beside the frame's) ---------------------------------------
    QFrame* Picture1 = nullptr;       // the button bar
    QLabel* Label2 = nullptr;         // the title
    QLineEdit* Label1 = nullptr;      // the order caption; a click switches the order
    QLabel* Label4 = nullptr;         // "Test Mode"
    QPushButton* Command4 = nullptr;  // 本文
    QPushButton* Command5 = nullptr;  // 資料 (disabled)
    QPushButton* Command6 = nullptr;  // 法華
    QPushButton* Command7 = nullptr;  // 年表
    QPushButton* Command8 = nullptr;  // 辞書
    QPushButton* Command9 = nullptr;  // 御書
    QPushButton* Command3 = nullptr;  // 注経 (disabled)
    QPushButton* Command10 = nullptr; // 本尊 (disabled)
    nqButtons_H* Pin = nullptr;

    // --- Procedures ------------------------------------------------------------
    // Refills the grid from the documents' list and shows the counts.
    void Hyouji() override;
    // The order caption.
    void ClevWrite() override;

    // --- Handlers --------------------------------------------------------------
    void Command4_Click(); // 本文
    void Command6_Click(); // 法華
    void Command7_Click(); // 年表
    void Command8_Click(); // 辞書
    void Command9_Click(); // 御書
    // The order caption: system order and order by date in turn.
    void Label1_Click();

    // --- Window protocol ---------------------------------------------------------
    bool isPinned() const override;

protected:
    void captionPressed() override;
    void OpenText() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void openPartOf(WindowKind part);
    void setUpOptions();
    void Form_Activate();

    bool m_firstActivation = true;
};

} // namespace tavelor
