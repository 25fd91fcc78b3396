#pragma once
// The fingerprints of the caches that hold memos (the writings, the sutra and
// the documents): "<cache file>.sum" beside each, e.g. "御書本文.dax.sum",
// written by WriteCacheFile with every such cache. The caches keep their own
// format; the fingerprint tells a cache as it was written from one whose
// bytes changed since, and proves each row of a changed one by itself.
//
// One entry describes one cache as written: the hash of its bytes and their
// count, its ColMax, and for each stored row (from the table's first stored
// row) the hash of the whole row, the hash of the row without its memo lines
// and the hash of each memo line, and, for the tables whose memos are keyed
// by system number, the row's key. A row's hash is that of its lines' texts
// in order (RowHasher), so a row is found again wherever a damage before it
// moved it; the hash without the memo lines proves a row whose memo was
// edited in the file by hand, and the memo lines' hashes tell a memo that
// stands at another place than the one it was written at.
//
// The file names its table and holds one or two entries and a hash of
// itself. Nothing in it is trusted before it is checked against the table:
// a fingerprint of another table, of another format (also the first one,
// written before this one), damaged, or with sizes the table cannot have,
// counts as none. A write of a cache first writes the fingerprint with the
// new entry and the entry that describes the cache on the disk now, then the
// cache, then the fingerprint with the new entry alone: at every instant the
// cache on the disk has its entry, whatever failed before.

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
    // 0 for an entry that knows only the file's hash (a cache whose
    // fingerprint was missing or unusable, described when it was replaced).
    qint32 colMax = 0;
    // Per stored row, from the table's first stored row.
    std::vector<quint64> rows;   // the whole row
    std::vector<quint64> plains; // the row without its memo lines
    std::vector<quint64> memos;  // each memo line, memoCount a row (MemoFieldsOf order)
    // With two memo lines or more: the hash of their texts run together
    // (a line end moved between them keeps it).
    std::vector<quint64> joins;
    std::vector<QString> keys; // the row's key, or empty for the sutra
    int memoCount = 0;

    bool hasRows() const { return colMax > 0; }
    bool describes(quint64 hash, qint64 size) const { return fileHash == hash && fileSize == size; }
    quint64 memoHash(size_t row, int memo) const {
        return memos[row * static_cast<size_t>(memoCount) + static_cast<size_t>(memo)];
    }
};

// The hash of a cache file's bytes, and of one line's text.
quint64 CacheFileHash(const char* bytes, qsizetype size);
// The same of the file at path, read a piece at a time (not whole): false
// when it cannot be read.
bool CacheFileHashOf(const QString& path, quint64& hash, qint64& size);
quint64 CacheLineHash(QStringView line);
// What a memo line weighs in the hash of a row without its memo lines.
constexpr quint64 kMemoSlotHash = 0x6d656d6f736c6f74ull;

// A row's hash from its lines' hashes: add() them in order, then value().
// The same sum over a window of lines that moves one line at a time
// (RollingRowHashes) gives it for every place in a file at once.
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

// The hashes of a row's lines (one per field from the table's first cached
// field): the whole row, the row without its memo lines, and each memo line
// (memoSlots: for each line of the row, the index of its memo field in
// MemoFieldsOf order, or -1).
struct RowHashes {
    quint64 row = 0;
    quint64 plain = 0;
};
RowHashes HashRow(const std::vector<quint64>& lineHashes, qsizetype from, qsizetype count,
                  const std::vector<int>& memoSlots);
// For each line of a row of the table at colMax, the index of its memo field
// (MemoFieldsOf order), or -1.
std::vector<int> MemoSlotsOf(TableId id, qint32 colMax);
// The hash of a row's memo texts run together, in MemoFieldsOf order.
quint64 MemoJoinHash(const std::vector<QStringView>& memos);

// The usable entries of a table's fingerprint file (one or two, the newest
// first). False (out empty) when the file is missing, no regular file, too
// large, damaged, of another format or table, or holds sizes the table
// cannot have.
bool ReadFingerprints(const QString& path, TableId id, std::vector<CacheFingerprint>& out);
// The same with each entry's hash, size and ColMax only (its rows checked
// and passed over): what the start needs to tell a file as written.
bool ReadFingerprintDescriptions(const QString& path, TableId id,
                                 std::vector<CacheFingerprint>& out);
QByteArray EncodeFingerprints(TableId id, const std::vector<CacheFingerprint>& entries);

// The entry of a cache whose bytes are given: its hash and size only
// (colMax 0).
CacheFingerprint DescribeBytes(const QByteArray& bytes);

// Writes a cache's bytes to path, its fingerprint `entry` beside it, as the
// header above describes. `replacing` is the cache that the new one replaces
// on the disk (path itself, or for a build staged elsewhere, the cache its
// commit will replace): the entry that describes it is kept in the new
// fingerprint until the new cache stands. A fingerprint path that is no
// regular file is moved aside first ("<name>.sum.damaged"). False with a
// message naming the file when a file could not be written (the old cache
// is then on the disk and described).
bool WriteFingerprintedCache(TableId id, const QString& path, const QByteArray& bytes,
                             const CacheFingerprint& entry, const QString& replacing,
                             QString* error);

// Writes the fingerprint of a cache that stays as it is on the disk (its
// bytes given, as read): the entry alone. Used when a cache without a usable
// fingerprint was proven. False with a message when it cannot be written.
bool WriteFingerprintOnly(TableId id, const QString& cachePath, const CacheFingerprint& entry,
                          QString* error);

// After a staged commit put a new cache and its fingerprint in place: the
// fingerprint keeps the newest entry only. Best effort (a fingerprint with
// more entries is sound as well).
void KeepNewestFingerprint(TableId id, const QString& cachePath);

// A free name beside path for a file kept aside: "<path>.damaged", else
// "-2", "-3"... after it.
QString FreeDamagedName(const QString& path);

} // namespace tavelor
