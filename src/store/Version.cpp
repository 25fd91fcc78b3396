#include "store/Version.h"

#include "platform/Cp932.h"
#include "platform/LineFile.h"

namespace tavelor {

QString VersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(TAVELOR_VERSION_MAJOR)
        .arg(TAVELOR_VERSION_MINOR)
        .arg(TAVELOR_VERSION_PATCH);
}

QString VersionFileName() {
    return QStringLiteral("ver.dax");
}

bool WriteVersionFile(const QString& folder, QString* error) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return WriteFileAtomically(path + VersionFileName(),
                               cp932::encode(VersionText() + QStringLiteral("\r\n")), error);
}

} // namespace tavelor
