#pragma once
// The designed places of a window's controls that its layouts do not
// arrange, as the window's places file holds them: one control a line,
//
//   name container left top width height
//
// in twips, the container a container of the design ("-": the window
// itself). Blank lines and everything from "#" on are passed over. The
// order of the lines is the order the frame places rows in where it places
// several controls at once (the search bar).

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavelor {

struct DesignedPlace {
    QString name;
    QString container; // empty: the window
    int left = 0, top = 0, width = 0, height = 0;
};

struct DesignedPlaces {
    std::vector<DesignedPlace> places;
    // One "line N: ..." for each line that is not a place (it is left out).
    QStringList errors;
};

DesignedPlaces ReadDesignedPlaces(const QString& text);

// The places file at path (a file of the program's resources) read; a file
// that cannot be read and each line that is no place are warned about, with
// the file's path.
DesignedPlaces LoadDesignedPlaces(const QString& path);

// The place (twips) of the control named; an empty rectangle when the places
// hold none of that name.
QRect PlaceOf(const DesignedPlaces& places, QStringView name);

} // namespace tavelor
