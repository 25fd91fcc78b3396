#pragma once
// The balloons of the windows' help on screen: a frameless window shaped as
// a rounded box with a stem, that shows a tool's text centred under the tool
// when the mouse has rested on it for the delay of its tooltip object, and
// only while the tool's window is active. The balloon goes when the mouse
// leaves the tool, on a click, the wheel or a key, when the window is
// deactivated or the tool hidden, and after the visible time.
//
// Which widget is under the mouse is followed from the enter and leave
// events alone. A tool is found from that widget or the nearest widget
// around it, but never through another designed control (one with an
// objectName): the controls inside a frame cover the frame's balloon, while
// the inner parts of a control (a combo box's text field, a viewport)
// belong to it.

#include "help/BalloonGeometry.h"
#include "help/cTooltip.h"

#include <QBitmap>
#include <QPainterPath>
#include <QWidget>
#include <memory>

namespace tavelor {

class BalloonWidget : public QWidget {
    Q_OBJECT
public:
    explicit BalloonWidget(QWidget* owner);

    // Shows the text for the tool: its lines break at each line feed and
    // wrap beyond maxWidth pixels (no wrapping when maxWidth < 1).
    void showText(QWidget* tool, const QString& text, int maxWidth);
    QString text() const { return m_text; }
    // Where the balloon stands, and the rectangle of its text (in window
    // coordinates).
    const BalloonPlacement& placement() const { return m_place; }
    QRect textRect() const { return m_textRect; }
    // The balloon's outline (a rounded box and its stem), and the window's
    // shape from it (the window's mask).
    QPainterPath outline() const;
    QBitmap shapeMask() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    BalloonPlacement m_place;
    QRect m_textRect;
};

// Makes the balloon window of a tooltip object (a TipWindowMaker): owned by
// the owner widget, and destroyed with it. nullptr when owner is no widget.
std::unique_ptr<TipWindow> MakeBalloonWindow(QObject* owner, cTooltip* tip);

// The window's own widget with the objectName: the search does not enter
// other windows inside it (its dialogs).
QWidget* FindWindowControl(QWidget* window, const QString& objectName);

// The balloon on screen now, of any window, or nullptr.
BalloonWidget* ShownBalloon();

} // namespace tavelor
