#pragma once
// The two pictures of the start-up window, drawn by the program: the picture
// of a normal start (the program's name and version) and the narrower band
// shown above the progress text while the data are converted.

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tavelor {

inline constexpr QSize kStartPictureSize(420, 260);
inline constexpr QSize kProgressPictureSize(420, 84);

// Picture2: the picture of a normal start.
QPixmap DrawStartPicture(const QString& version, qreal devicePixelRatio = 1);

// Picture3: the band above the progress text.
QPixmap DrawProgressPicture(const QString& version, qreal devicePixelRatio = 1);

} // namespace tavelor
