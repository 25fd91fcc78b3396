/*
 * Turns the text of a places file into a list of rectangles and looks them up by name. A malformed
 * line is set aside as an error and reading goes on; loading prints these errors as warnings and
 * still returns the rest.
 */
#include "viewer/DesignedPlaces.h"

#include <QFile>
#include <QRegularExpression>

namespace tavelor {

DesignedPlaces ReadDesignedPlaces(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    DesignedPlaces out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(blanks);
        DesignedPlace p;
        bool ok = f.size() == 6;
        if (ok) {
            p.name = f[0];
            p.container = f[1] == QLatin1String("-") ? QString() : f[1];
            int* numbers[] = {&p.left, &p.top, &p.width, &p.height};
            for (int k = 0; k < 4 && ok; ++k) {
                *numbers[k] = f[2 + k].toInt(&ok);
                // toInt clears ok on a bad number, which ends the loop. Left and top (k 0 and 1)
                // may be negative, width and height may not.
                ok = ok && (k < 2 || *numbers[k] >= 0);
            }
        }
        if (ok)
            out.places.push_back(p);
        else
            out.errors << QStringLiteral("line %1: %2").arg(i + 1).arg(line);
    }
    return out;
}

DesignedPlaces LoadDesignedPlaces(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("%s: cannot be read", qPrintable(path));
    // After a failed open readAll yields nothing, so the result has neither places nor errors.
    DesignedPlaces read = ReadDesignedPlaces(QString::fromUtf8(file.readAll()));
    for (const QString& e : read.errors)
        qWarning("%s: %s", qPrintable(path), qPrintable(e));
    return read;
}

QRect PlaceOf(const DesignedPlaces& places, QStringView name) {
    // Of two lines with the same name the first wins.
    for (const DesignedPlace& p : places.places) {
        if (p.name == name)
            return QRect(p.left, p.top, p.width, p.height);
    }
    return {};
}

} // namespace tavelor
