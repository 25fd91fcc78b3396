#pragma once
// The "not found" notice.

#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace tavelor {

// Form11: the notice "** 見つかりません **" that blinks over a window for about
// half a second when a search found nothing.
class Form11 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    explicit Form11(QWidget* pform);

    // Shows the notice over pform and returns when it has closed; returns at
    // once, showing nothing, when pform is not the active window.
    static void Show(QWidget* pform);

    QPointer<QWidget> PForm; // the window the notice is shown over
    QWidget* Com;            // the box that blinks
    QLabel* Label1;
    QTimer Timer1;
    int TickCount = 0;

    // Whether Com shows yellow now (else the button face).
    bool isYellow() const { return m_yellow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void paintCom();

    bool m_yellow = false;
};

} // namespace tavelor
