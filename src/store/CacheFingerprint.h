#pragma once
// The fingerprints of the caches that hold memos (the writings, the sutra and
// the documents): "<cache file>.sum" beside each, e.g. "御書本文.dax.sum",
// written by WriteCacheFile with every such cache. The caches keep their own
// format; the fingerprint tells a cache as it was written from one whose
// bytes changed since, and proves each row of a damaged one by itself.
//
// One entry describes one cache as written: the hash of its bytes and their
// count, its ColMax, a hash of each stored row (row by row from the table's
// first stored row) and, for the tables whose memos are keyed by system
// number, each row's key. A row's hash is that of its lines' texts in order
// (RowHasher), so a row is found again wherever a damage before it moved it.
//
// The file holds up to four entries, the newest first, and a hash of itself:
// a fingerprint that is damaged counts as none. A write of a cache first
// writes the fingerprint with the new entry and the entries that describe
// the cache it replaces, then the cache, then the fingerprint with the new
// entry alone: at every instant the cache on the disk has its entry, so a
// kill never makes a sound cache look damaged.
//
// A cache without a fingerprint (written before fingerprints, or by another
// program) is checked as far as its form and the export files allow
// (CacheFiles.h).

#include "store/Tables.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

namespace tavelor {

// Whether the program writes a fingerprint with this table's cache.
bool HasFingerprint(TableId id);
// The fingerprint's file beside a cache file.
QString FingerprintPath(const QString& cachePath);
// Its name in the data folder ("御書本文.dax.sum"), for a table that has one.
QString FingerprintFileName(TableId id);
// The field whose value is a row's key in the memo files (the system number),
// or 0 for a table whose memos are keyed by row number.
int FingerprintKeyField(TableId id);

struct CacheFingerprint {
    quint64 fileHash = 0;
    qint64 fileSize = 0;
    // 0 for an entry that knows only the file's hash (a cache written before
    // fingerprints, described when it was replaced).
    qint32 colMax = 0;
    std::vector<quint64> rows; // from the table's first stored row
    std::vector<QString> keys; // the same rows' keys, or empty

    bool hasRows() const { return colMax > 0; }
    bool describes(quint64 hash, qint64 size) const { return fileHash == hash && fileSize == size; }
};

// The hash of a cache file's bytes, and of one line's text.
quint64 CacheFileHash(const char* bytes, qsizetype size);
quint64 CacheLineHash(QStringView line);

// A row's hash from its lines' hashes: add() them in order, then value().
// The same sum over a window of lines that moves one line at a time
// (RollingRowHash) gives it for every place in a file at once.
class RowHasher {
public:
    void add(quint64 lineHash) { m_sum = m_sum * kBase + lineHash; }
    quint64 value() const { return finish(m_sum); }
    // The hash of a row from the sum of its lines' hashes, each weighed by
    // kBase to the power of the count of lines after it.
    static quint64 finish(quint64 sum);
    static constexpr quint64 kBase = 0x9e3779b97f4a7c15ull;

private:
    quint64 m_sum = 0;
};

// The row hash of every window of `width` consecutive lines: hashes[i] is
// the hash of the row whose first line is line i (for i up to
// lineHashes.size() - width).
std::vector<quint64> RollingRowHashes(const std::vector<quint64>& lineHashes, qsizetype width);

// The entries of a fingerprint file, newest first. False (out empty) when the
// file is missing, cannot be read or is damaged.
bool ReadFingerprints(const QString& path, std::vector<CacheFingerprint>& out);
QByteArray EncodeFingerprints(const std::vector<CacheFingerprint>& entries);

// The entry of a cache that has none: its hash and size only (colMax 0).
// False when the file cannot be read.
bool DescribeCacheFile(const QString& path, CacheFingerprint& out);

// Writes a cache's bytes to path, its fingerprint `entry` beside it, as the
// header above describes. `replacing` is the cache that the new one replaces
// on the disk (path itself, or for a build staged elsewhere, the cache its
// commit will replace): the entries that describe it are kept in the new
// fingerprint until the new cache stands. False with a message naming the
// file when a file could not be written (the old cache is then on the disk
// and described).
bool WriteFingerprintedCache(const QString& path, const QByteArray& bytes,
                             const CacheFingerprint& entry, const QString& replacing,
                             QString* error);

// After a staged commit put a new cache and its fingerprint in place: the
// fingerprint keeps the newest entry only. Best effort (a fingerprint with
// more entries is sound as well).
void KeepNewestFingerprint(const QString& cachePath);

} // namespace tavelor
