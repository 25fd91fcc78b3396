/*
 * Makes the program's version text, keeps it in a one-line file and compares such texts.
 * WriteVersionFile and ReadVersionFile form the path alike and use the same code page, so what one
 * writes the other gives back without its line end. CompareVersions touches no file: it splits
 * both texts with versionNumbers and decides by the first number that differs.
 */
#include "store/Version.h"

#include "platform/Cp932.h"
#include "platform/LineFile.h"

#include <QFileInfo>
#include <QList>
#include <algorithm>

namespace tavelor {

namespace {

// The numbers of a version text; nullopt when a part is not a decimal number.
std::optional<QList<qint64>> versionNumbers(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<qint64> numbers;
    for (QStringView part : trimmed.split(QLatin1Char('.'))) {
        // An empty part ("1..2" or "1.") refuses the whole text. With nine digits at most n stays
        // below 10^9, so the sum below cannot overflow.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        qint64 n = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (c.unicode() - u'0');
        }
        numbers.append(n);
    }
    return numbers;
}

} // namespace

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

std::optional<QString> ReadVersionFile(const QString& folder, QString* error) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += VersionFileName();
    // Cleared before the first return, so that nullopt for a missing file comes with an empty
    // error.
    if (error)
        error->clear();
    const QFileInfo info(path);
    // A link whose target is gone does not exist() but is a symlink: it goes on to the read
    // instead of passing for a missing file.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // Only the first line counts: a longer one is no version of ours anyway.
    constexpr qint64 kHead = 64 * 1024;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error, kHead))
        return std::nullopt;
    qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        end = bytes.size();
    QByteArray first = bytes.left(end);
    if (first.endsWith('\r'))
        first.chop(1);
    return cp932::decode(first);
}

std::optional<int> CompareVersions(QStringView a, QStringView b) {
    const auto na = versionNumbers(a);
    const auto nb = versionNumbers(b);
    if (!na || !nb)
        return std::nullopt;
    const qsizetype n = std::max(na->size(), nb->size());
    for (qsizetype i = 0; i < n; ++i) {
        // "0.8" against "0.8.1" compares 0 with 0, 8 with 8, then the filled-in 0 with 1, which
        // gives -1.
        const qint64 x = i < na->size() ? na->at(i) : 0;
        const qint64 y = i < nb->size() ? nb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace tavelor
