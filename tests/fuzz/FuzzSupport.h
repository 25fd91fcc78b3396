#pragma once
// Helpers shared by the fuzz targets: a scratch folder for the files a target
// writes, the input put into a file, and a check that turns a broken promise
// of a reader into a crash that libFuzzer reports and keeps.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>

namespace tavelor::fuzz {

// The scratch folder of this process (inside $TMPDIR), removed at exit.
const QString& ScratchFolder();
// A path inside it; the folders on the way are created.
QString ScratchPath(const QString& relative);

// The input as bytes (a copy).
QByteArray InputBytes(const uint8_t* data, size_t size);

// Replaces the file's content (no atomic write: the readers are under test,
// not the writer).
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Makes link a symbolic link to target (created once; kept when it exists).
void Link(const QString& target, const QString& link);

// Prints what failed and aborts.
[[noreturn]] void Fail(const char* condition, const char* file, int line, const QString& detail);

// The same text as a new string that owns its characters (cells loaded from
// a cache point into the file's text, which goes with the store).
QString OwnedCopy(QStringView text);

// The store replaced by a small one for the memo readers: writings units
// with system numbers 1001..1040, sutra lines 1..12, document lines with
// system numbers 2001..2015.
void FillMemoStore();
// Every memo cell of that store, owned, in memo file and row order.
QStringList MemoCells();

} // namespace tavelor::fuzz

// A promise of the code under test: when it does not hold, the input is a
// finding.
#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::tavelor::fuzz::Fail(#condition, __FILE__, __LINE__, (detail));                       \
    } while (false)
