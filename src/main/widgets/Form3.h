#pragma once
// Form3: the edition and category selection dialog "選択".

#include "main/EditionSelection.h"
#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <QPointF>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tavelor {

// The user chooses the edition whose page and line order the writings follow
// (Option1), the chronological order of the table of contents (Check1), the
// categories listed (Check2(0..9)) and the autograph search (Check2(10)).
// "確定" stores the choice and lets the store rebuild the lists and refresh
// the open windows of the writings; "ｷｬﾝｾﾙ" and the close box change nothing.
// Created for one use by ShowSelectionDialog (main/widgets/MainDialogs.h).
class Form3 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Where the dialog places itself at every activation (screen twips).
    double MovX = 0;
    double MovY = 0;

    QGroupBox* Frame1;                       // "遺文集選択"
    std::array<QRadioButton*, 11> Option1{}; // the editions
    QCheckBox* Check1;                       // "系年順"
    QGroupBox* Frame2;                       // "部類選択"
    std::array<QCheckBox*, 11> Check2{};     // "C0".."C9", "真蹟検索"
    QPushButton* Command1;                   // "確定"
    QPushButton* Command2;                   // "ｷｬﾝｾﾙ"

    // The edition of the option that is on.
    int NewGk = 0;

    void Option1_Click(int index);
    void Command1_Click(); // 確定
    void Command2_Click(); // ｷｬﾝｾﾙ

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void Form_Load();

    QButtonGroup* m_editions;
    int OldGk = 0;
};

} // namespace tavelor
