#pragma once
// Form14: the chronology's display-item dialog "設定": which kinds of item
// the chronology lists, whether the reported items ("と伝う") show, and
// whether only the saint's lifetime shows. "確定" stores the choice in
// NenSel and sets NenChanged when it differs from what the dialog opened
// with; "ｷｬﾝｾﾙ", Esc and the close box change nothing. Created for one use by
// ShowDisplayItemDialog.

#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <QPointF>
#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tavelor {

namespace display_item_text {
inline const QString Caption = QStringLiteral("設定");
inline const QString Frame1 = QStringLiteral("表示項目");
inline const QString Confirm = QStringLiteral("確定");
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");
} // namespace display_item_text

class Form14 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    explicit Form14(QWidget* parent = nullptr);

    // Where the dialog places itself at every activation (screen twips).
    double MovX = 0;
    double MovY = 0;

    QGroupBox* Frame1;                   // "表示項目"
    std::array<QCheckBox*, 8> Check2{};  // the display items 0..7
    QPushButton* Command1;               // "確定"
    QPushButton* Command2;               // "ｷｬﾝｾﾙ"

    // The items as the dialog opened with them.
    const QString& OpenState() const { return m_openState; }

    void Check2_Click(int index);
    void Command1_Click(); // 確定
    void Command2_Click(); // ｷｬﾝｾﾙ

    // Esc and the close box cancel.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    std::array<int, 8> boxes() const;

    QString m_openState;
};

// Opens the dialog modal over the chronology with its top-left corner at the
// screen point in twips, and returns when it has closed.
void ShowDisplayItemDialog(AppWindow* caller, QPointF topLeftTwips);

} // namespace tavelor
