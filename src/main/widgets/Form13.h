#pragma once
// Form13: the settings dialog "設定".

#include "main/ProgramSettings.h"
#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelor {

// The search options, balloon help and its font size, the compact display
// and the vertical line lengths of the three text viewers. "確定" stores them
// (settings section "@設定") and applies them to the open windows; "ｷｬﾝｾﾙ"
// and the close box change nothing; "ｱﾝｲﾝｽﾄｰﾙ" asks, then the dialog closes
// and its opener deletes every setting and ends the program
// (ShowSettingsDialog, main/widgets/MainDialogs.h).
class Form13 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    explicit Form13(QWidget* parent = nullptr);

    // Where the dialog places itself at its next activation when Fmove is 1
    // (screen twips).
    double Fx = 0;
    double Fy = 0;
    int Fmove = 0;

    QCheckBox* Check1;              // 自動で単字分割検索する
    QCheckBox* Check2;              // 異体字等の表記ゆらぎに対応させる
    QCheckBox* Check3;              // 操作説明等をバルーン表示する
    QLineEdit* Text1;               // └フォントサイズ
    QComboBox* Combo1;              // the balloon font size
    QCheckBox* Check4;              // コンパクト表示モードを使用する
    QGroupBox* Frame1;              // 縦書き文字数増加
    QLabel* Label3;                 // 本文
    QLabel* Label4;                 // 法華
    QLabel* Label5;                 // 史料
    QComboBox* Combo2;              // 本文, first row: GmL1
    QComboBox* Combo3;              // 本文, second row: GmL2
    QComboBox* Combo4;              // 法華, first row: HmL1
    QComboBox* Combo5;              // 法華, second row: HmL2
    QComboBox* Combo6;              // 史料, first row: SmL1
    QComboBox* Combo7;              // 史料, second row: SmL2
    QPushButton* Command3;          // 確定
    QPushButton* Command2;          // ｷｬﾝｾﾙ
    QPushButton* Command1;          // ｱﾝｲﾝｽﾄｰﾙ
    QLabel* Label1;                 // the program's version
    QWidget* Pic1;                  // takes the focus

    // Combo2 .. Combo7, in the order of LineLengthBoxes().
    std::array<QComboBox*, 6> sizeBoxes() const {
        return {Combo2, Combo3, Combo4, Combo5, Combo6, Combo7};
    }

    // What the dialog shows now.
    SettingsChoice choice() const;

    void Command3_Click(); // 確定
    void Command2_Click(); // ｷｬﾝｾﾙ
    void Command1_Click(); // ｱﾝｲﾝｽﾄｰﾙ

    // The uninstall was confirmed: the dialog has closed for it.
    bool uninstallConfirmed() const { return m_uninstall; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Activate();
    // The combo boxes show the stored settings.
    void showStoredSizes();

    int OldGcm1 = 0;
    qint32 OldBTFont = 0;
    bool m_uninstall = false;
};

} // namespace tavelor
