#pragma once
// The yes/no question.

#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <QPushButton>

namespace tavelor {

// Form10: the yes/no question "確認", one or two lines with "はい" and "いいえ";
// "いいえ" is the default and the cancel button; a button the user moved the
// focus onto takes Enter (and Space) itself.
class Form10 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    explicit Form10(QWidget* parent = nullptr);

    // Asks over the window (centred over it; over the screen without one;
    // fitted into the work area there) and waits for the answer: true only
    // for "はい". Enter (unless the focus is on "はい"), Esc and the close
    // box answer no.
    static bool Ask(QWidget* over, const QString& message);

    // The message: one line, or two joined by CR LF. The window widens to
    // a line that does not fit.
    void setMessage(const QString& message);
    QString message() const;

    // The answer: 1 after "はい", else 0.
    int KakuninResult = 0;

    QWidget* Picture1;     // the message is printed here; it holds the focus
    QPushButton* Command2; // "はい"
    QPushButton* Command1; // "いいえ"

protected:
    bool event(QEvent* event) override;

private:
    bool m_placeCursor = false;
};

} // namespace tavelor
