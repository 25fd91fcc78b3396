#pragma once
// Face names the designs give, which InstallFontSubstitutions (HtmlPane.h)
// maps to the Noto CJK faces.

#include <QString>

namespace tavelor {

// The face of the menu, the small dialogs and their labels.
inline const QString kUiGothicFace = QStringLiteral("MS UI Gothic");

} // namespace tavelor
