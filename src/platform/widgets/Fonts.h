#pragma once
// Face names the designs give, which InstallFontSubstitutions (HtmlPane.h)
// maps to the Noto CJK faces.

#include <QFont>
#include <QString>
#include <QWidget>

namespace tavelor {

// The face of the menu, the small dialogs and their labels.
inline const QString kUiGothicFace = QStringLiteral("MS UI Gothic");

// The text viewers' font size (points) and that of their small captions.
inline constexpr double kViewerPoints = 9;
inline constexpr double kViewerSmallPoints = 7.5;
// The labels of the scope tabs and section headings, one character a line
// (11 px on a 96-DPI screen): smaller, 真 and 直 look alike.
inline constexpr double kTabLabelPoints = 8.25;

// A widget's own font at a size, bold or not.
inline void SetFontPoints(QWidget* w, double points, bool bold = false) {
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace tavelor
