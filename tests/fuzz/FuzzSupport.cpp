/*
 * Gives the fuzz targets their files on disk and a small store to read into. Paths come from one
 * temporary folder, made on first use and shared by the whole process, so files written for one
 * input are still there for the next. A failure to set up files aborts, as a failed check does,
 * except that reading an unreadable file gives empty bytes.
 */
#include "FuzzSupport.h"

#include "platform/NumberText.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace tavelor::fuzz {

const QString& ScratchFolder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tavelor-fuzz-XXXXXX"));
    // Must stay below dir: the initialiser tests dir, and runs once, on the first call.
    static const QString path = [] {
        if (!dir.isValid()) {
            std::fprintf(stderr, "no scratch folder in %s\n", qPrintable(QDir::tempPath()));
            std::abort();
        }
        return dir.path();
    }();
    return path;
}

QString ScratchPath(const QString& relative) {
    const QString path = ScratchFolder() + QLatin1Char('/') + relative;
    // Only the parent is created: "caches/x" makes the folder caches but no x.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure too, so no target runs on a cut input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Link(const QString& target, const QString& link) {
    // Looks at the link itself, so one whose target is gone is also kept.
    if (QFileInfo(link).isSymLink())
        return;
    if (!QFile::link(target, link)) {
        std::fprintf(stderr, "cannot link %s\n", qPrintable(link));
        std::abort();
    }
}

void Fail(const char* condition, const char* file, int line, const QString& detail) {
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n%s\n", file, line, condition,
                 qPrintable(detail));
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

QString OwnedCopy(QStringView text) {
    // The constructor taking a pointer and a length copies the characters.
    return QString(text.data(), text.size());
}

void FillMemoStore() {
    ResetStore();
    CorpusStore& s = Store();
    // Fields count from 0, so the highest index is one below the field count.
    s.DatColMax = Def(TableId::Dat).fields - 1;
    s.DatItemCount = 40;
    for (int r = 1; r <= s.DatItemCount; ++r)
        s.Dat.set(2, r, NumText(1000 + r));
    s.HokColMax = Def(TableId::Hok).fields - 1;
    s.HokItemCount = 12;
    for (int r = 1; r <= s.HokItemCount; ++r)
        s.Hok.set(1, r, NumText(r));
    s.SDatColMax = Def(TableId::SDat).fields - 1;
    s.SDatItemCount = 15;
    for (int r = 1; r <= s.SDatItemCount; ++r)
        s.SDat.set(2, r, NumText(2000 + r));
}

QStringList MemoCells() {
    const CorpusStore& s = Store();
    QStringList cells;
    for (const MemoFileDef& def : MemoFiles()) {
        for (int r = 1; r <= s.itemCount(def.table); ++r)
            cells.append(OwnedCopy(s.table(def.table)(def.memoField, r)));
    }
    return cells;
}

} // namespace tavelor::fuzz
