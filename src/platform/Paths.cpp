/*
 * Works out folders, some from environment variables with fallbacks, and turns Windows-side paths
 * into local ones. MapWindowsPath starts at DriveCRoot and walks down one component at a time,
 * asking FindNameNoCase for the spelling on disk. No result is kept between calls, so a changed
 * variable or renamed folder shows at the next call.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavelor {

QString DriveCRoot() {
    QString root = qEnvironmentVariable("TAVELOR_DRIVE_C");
    if (root.isEmpty()) {
        const QString prefix = qEnvironmentVariable("WINEPREFIX");
        if (!prefix.isEmpty())
            root = prefix + QStringLiteral("/drive_c");
        else
            root = QDir::homePath() + QStringLiteral("/.wine/drive_c");
    }
    // A root of "/" alone stays, since chopping it would leave an empty path.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString FindNameNoCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (!dir.exists())
        return QString();
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // System also lists broken links, which the exists() check above reports as absent.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

QString MapWindowsPath(const QString& windowsPath) {
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool drive = p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter();
    if (!drive)
        return p;
    QString current = DriveCRoot();
    // mid(2) drops the letter and colon, so "C:\a" and "D:\a" map to the same place.
    const QStringList parts = p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue; // a name from the other side never climbs out of the root
        // Each name found decides the next folder searched. Below a missing component no folder
        // exists, so the later names keep their spelling too.
        const QString found = FindNameNoCase(current, part);
        current += QLatin1Char('/') + (found.isEmpty() ? part : found);
    }
    return current;
}

QString DataFolder() {
    QString dir = qEnvironmentVariable("TAVELOR_DATA_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/Data");
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool TestModeFromEnvironment() {
    return qEnvironmentVariable("TAVELOR_TEST_MODE") == QLatin1String("1");
}

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TempFolder() {
    QString t = qEnvironmentVariable("TEMP");
    if (t.isEmpty())
        t = qEnvironmentVariable("TMPDIR");
    if (t.isEmpty())
        t = QStringLiteral("/tmp");
    return t;
}

} // namespace tavelor
