#pragma once
// The bars above the grid that the main window and the chronology share:
// the button bar `Picture1` with the window's title `Label2` on it, and on
// the second bar the eleven category labels `Clev` ("0".."9", "S") on their
// strip `Picture3` with the list caption `Label1` beside them, which
// ClevWrite paints from the selection (ClevWriteLook). A press on a label or
// the caption opens the selection dialog in the window that owns them (the
// window's event filter sees the presses).

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace tavelor {

struct TitleBar {
    QFrame* Picture1 = nullptr;
    QLabel* Label2 = nullptr;
};

// The bar, behind the other controls, and the title on it (twips).
TitleBar MakeTitleBar(QWidget* parent, const QString& title, const QRect& picture1,
                      const QRect& label2);

struct CategoryStrip {
    QLineEdit* Label1 = nullptr;
    QFrame* Picture3 = nullptr;
    std::array<QLabel*, 11> Clev{};
};

// The part buttons on the button bar: a row of buttons from a left edge
// (twips), one every step, named and captioned as given.
struct PartButton {
    QPushButton** button;
    QString caption;
    const char* name;
};
void MakePartButtons(QWidget* parent, int left, const QList<PartButton>& buttons);

// The red "Test Mode" label at its designed place (twips), hidden.
QLabel* MakeTestModeLabel(QWidget* parent, const QString& caption, const QRect& twips);

// The designed places (twips) on the second bar of the main window, which
// the chronology has too.
inline constexpr QRect kMainBarLabel1(120, 660, 2000, 360);
inline constexpr QRect kMainBarPicture3(2200, 660, 2970, 360);

// Creates the caption and the strip at their designed places, the labels in
// a row on the strip; filter watches the labels.
CategoryStrip MakeCategoryStrip(QWidget* parent, QObject* filter,
                                const QRect& label1 = kMainBarLabel1,
                                const QRect& picture3 = kMainBarPicture3);

// ClevWrite: the labels' colours from CSel and the caption from the edition
// and the order.
void PaintCategoryStrip(const CategoryStrip& strip);

// Where the selection dialog opens for a window: below its label strip
// `Picture3`, at the strip's left (screen twips).
QPointF SelectionDialogPosition(const QWidget& picture3);

// A control's background (a colour 0x00BBGGRR), whatever kind of control.
void SetBackground(QWidget* w, std::uint32_t ole);

} // namespace tavelor
