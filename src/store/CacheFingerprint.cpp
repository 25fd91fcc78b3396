/*
 * Keeps a memo cache's fingerprint, a small file beside it holding the hash of the whole cache and
 * of its rows, memo lines and keys. The hash functions turn cache lines into those numbers;
 * EncodeFingerprints lays entries out as bytes and decode reads them back, refusing the whole file
 * at the first value that does not fit the table. Entries stand newest first, at most two: the
 * cache being written and the one it replaces. WriteFingerprintedCache depends on its order,
 * fingerprint before cache, so that the cache on the disk is described if the work stops between
 * the two.
 */
#include "store/CacheFingerprint.h"

#include "platform/ContentHash.h"
#include "platform/DurableFiles.h"
#include "platform/LineFile.h"
#include "store/MemoTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tavelor {

namespace {

// The file: "TVFP", the format (2), the table's code (its length, then its
// UTF-16 units), the entry count, the entries, and the hash of everything
// before it. Numbers little-endian. An entry: the file's hash and size, its
// ColMax, its row count, memo count and whether rows have keys, then per row
// the hash of the row, of the row without its memo lines and of each memo
// line, then the keys (each its length and its UTF-16 units).
constexpr char kMagic[4] = {'T', 'V', 'F', 'P'};
// A file with any other number is refused by decode, so the number has to change whenever the
// layout does; otherwise files of the older layout would pass their own hash and be misread.
constexpr quint32 kFormat = 2;
// One entry for the new cache and one for the cache it replaces. WriteFingerprintedCache makes no
// more, and decode refuses a file that claims more.
constexpr size_t kMostEntries = 2;
// A key is a system number: a few digits.
constexpr quint32 kLongestKey = 64;
constexpr quint32 kLongestCode = 8;

// Separate seeds keep the hash of a cache file, of a line and of the fingerprint itself apart,
// even for equal bytes. The results are stored on disk, so changing a seed makes existing
// fingerprints stop matching.
constexpr quint64 kFileSeed = 0x5156a3c1e7d2b849ull;
constexpr quint64 kLineSeed = 0x2c1b3c6d5e4f7a89ull;
constexpr quint64 kSelfSeed = 0x7f4a7c159e3779b9ull;

// Written byte by byte, so the file does not depend on the byte order of the machine: 2 becomes 02
// 00 00 00.
void put32(QByteArray& out, quint32 v) {
    char b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(b, 4);
}
void put64(QByteArray& out, quint64 v) {
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(b, 8);
}
// The length counts UTF-16 units, not bytes: "ab" becomes 02 00 00 00 61 00 62 00. getText reads
// the same form.
void putText(QByteArray& out, QStringView text) {
    put32(out, static_cast<quint32>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        out.append(b, 2);
    }
}

// Reads numbers from a block, refusing to pass its end.
class Reader {
public:
    // Keeps only a pointer into the block, so the bytes have to outlive the reader.
    Reader(const char* p, qsizetype size)
        : m_p(reinterpret_cast<const unsigned char*>(p))
        , m_left(size) {}
    // A failed read leaves both the value and the position as they were.
    bool get32(quint32& v) {
        if (m_left < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<quint32>(m_p[i]) << (8 * i);
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool get64(quint64& v) {
        if (m_left < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<quint64>(m_p[i]) << (8 * i);
        m_p += 8;
        m_left -= 8;
        return true;
    }
    // A text of at most `longest` units.
    bool getText(quint32 longest, QString& out) {
        quint32 count = 0;
        // The count is held against the limit and the bytes left before the text is resized. The
        // count itself is already consumed when this fails, so the caller has to give up the file
        // rather than read on.
        if (!get32(count) || count > longest || m_left / 2 < static_cast<qsizetype>(count))
            return false;
        out.resize(count);
        for (quint32 i = 0; i < count; ++i)
            out[i] = QChar(static_cast<char16_t>(m_p[2 * i] | (m_p[2 * i + 1] << 8)));
        m_p += 2 * static_cast<qsizetype>(count);
        m_left -= 2 * static_cast<qsizetype>(count);
        return true;
    }
    bool skip(qsizetype n) {
        if (n < 0 || m_left < n)
            return false;
        m_p += n;
        m_left -= n;
        return true;
    }
    qsizetype left() const { return m_left; }

private:
    const unsigned char* m_p;
    qsizetype m_left;
};

// The largest fingerprint file a table can have: every entry with every row
// of the table and keys of the longest length, and some room.
qint64 largestFileOf(TableId id) {
    const TableDef& def = Def(id);
    const qint64 rows = def.lastRecordRow - def.firstCachedRow + 1;
    const qint64 perRow =
        8 * (2 + static_cast<qint64>(MemoFieldsOf(id).size())) + 4 + 2 * kLongestKey;
    return 4096 + static_cast<qint64>(kMostEntries) * (64 + rows * perRow);
}

// Reads one entry and leaves the reader just behind it. With headerOnly the rows are passed over,
// but the reader must still end at the same place, because a second entry may follow and decode
// demands that nothing is left over.
bool decodeEntry(Reader& r, TableId id, CacheFingerprint& entry, bool headerOnly) {
    const TableDef& def = Def(id);
    const std::vector<int> memoFields = MemoFieldsOf(id);
    const int lastMemo =
        memoFields.empty() ? 0 : *std::max_element(memoFields.begin(), memoFields.end());
    quint64 size = 0;
    quint32 colMax = 0, rows = 0, memoCount = 0, keyed = 0;
    if (!r.get64(entry.fileHash) || !r.get64(size) || !r.get32(colMax) || !r.get32(rows) ||
        !r.get32(memoCount) || !r.get32(keyed))
        return false;
    // Every size checked against the table before anything is allocated.
    if (size > static_cast<quint64>(kLargestLineFile) || keyed > 1)
        return false;
    entry.fileSize = static_cast<qint64>(size);
    if (colMax == 0) {
        // An entry of the file's hash alone.
        if (rows != 0 || memoCount != 0 || keyed != 0)
            return false;
        return true;
    }
    // The memo fields and the key flag must be those the table has in this program, and ColMax
    // must reach the last memo field. A fingerprint made for another table layout is thus refused
    // instead of having its hashes read under the wrong fields.
    if (colMax < static_cast<quint32>(std::max(def.firstCachedField, lastMemo)) ||
        colMax > static_cast<quint32>(ListColMax(id)) ||
        rows > static_cast<quint32>(def.lastRecordRow - def.firstCachedRow + 1) ||
        memoCount != memoFields.size() || (keyed == 1) != (FingerprintKeyField(id) > 0))
        return false;
    // A row with two or more memo fields also carries the hash of its memos joined; for a single
    // memo that would only repeat its line hash. With two memos a row takes 8 * (2 + 2 + 1) = 40
    // bytes, and EncodeFingerprints must use the same condition.
    const bool joined = memoCount >= 2;
    const qsizetype perRow = 8 * (2 + static_cast<qsizetype>(memoCount) + (joined ? 1 : 0));
    if (static_cast<qsizetype>(rows) > r.left() / perRow)
        return false;
    entry.colMax = static_cast<qint32>(colMax);
    entry.memoCount = static_cast<int>(memoCount);
    if (headerOnly) {
        // The rows passed over, their sizes checked as a whole read checks
        // them.
        if (!r.skip(static_cast<qsizetype>(rows) * perRow))
            return false;
        if (keyed) {
            for (quint32 i = 0; i < rows; ++i) {
                quint32 length = 0;
                if (!r.get32(length) || length > kLongestKey ||
                    !r.skip(2 * static_cast<qsizetype>(length)))
                    return false;
            }
        }
        return true;
    }
    entry.rows.resize(rows);
    entry.plains.resize(rows);
    // One flat list: memo m of row i is at i * memoCount + m, so with two memos a row the second
    // memo of row 3 is at 7.
    entry.memos.resize(static_cast<size_t>(rows) * memoCount);
    if (joined)
        entry.joins.resize(rows);
    for (quint32 i = 0; i < rows; ++i) {
        if (!r.get64(entry.rows[i]) || !r.get64(entry.plains[i]))
            return false;
        for (quint32 m = 0; m < memoCount; ++m) {
            if (!r.get64(entry.memos[static_cast<size_t>(i) * memoCount + m]))
                return false;
        }
        if (joined && !r.get64(entry.joins[i]))
            return false;
    }
    if (keyed) {
        // Each key takes at least the 4 bytes of its length, so more rows than that cannot be
        // real; this is tested before the list is allocated.
        if (static_cast<qsizetype>(rows) > r.left() / 4)
            return false;
        entry.keys.resize(rows);
        for (QString& key : entry.keys) {
            if (!r.getText(kLongestKey, key))
                return false;
        }
    }
    return true;
}

// Appends to out as it goes, so after a failure out may hold the entries read before it;
// readFingerprints clears them.
bool decode(const QByteArray& bytes, TableId id, std::vector<CacheFingerprint>& out,
            bool headersOnly) {
    // The least a file can hold: 4 bytes each for the magic, the format, the code's length and the
    // entry count, and 8 for the closing hash, 24 in all.
    if (bytes.size() < 4 + 4 + 4 + 4 + 8 || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return false;
    const qsizetype body = bytes.size() - 8;
    const QByteArrayView all(bytes);
    Reader self(all.sliced(body).data(), 8);
    quint64 stored = 0;
    self.get64(stored);
    // Tested before any count is read, so a file cut short or altered on the disk is dropped here
    // rather than half understood.
    if (ContentHash64(all.data(), static_cast<size_t>(body), kSelfSeed) != stored)
        return false;
    const QByteArrayView entries = all.sliced(4, body - 4);
    Reader r(entries.data(), entries.size());
    quint32 format = 0, count = 0;
    QString code;
    if (!r.get32(format) || format != kFormat || !r.getText(kLongestCode, code) ||
        code != QStringView(Def(id).code) || !r.get32(count) || count == 0 || count > kMostEntries)
        return false;
    for (quint32 e = 0; e < count; ++e) {
        CacheFingerprint entry;
        if (!decodeEntry(r, id, entry, headersOnly))
            return false;
        out.push_back(std::move(entry));
    }
    // Bytes left behind the last entry mean that the counts and the content disagree.
    return r.left() == 0;
}

bool sameFile(const CacheFingerprint& a, const CacheFingerprint& b) {
    return a.fileHash == b.fileHash && a.fileSize == b.fileSize;
}

// A fingerprint path that is there but no regular file (a folder, a FIFO)
// goes aside, so that a fingerprint can be written under its name.
bool moveAsideIfNoFile(const QString& print, QString* error) {
    // A regular file stays, since the atomic write replaces it, and so does a symbolic link,
    // whatever it points to.
    const QFileInfo info(print);
    if (!info.exists() || info.isSymLink() || info.isFile())
        return true;
    return RenameDurably(print, FreeDamagedName(print), error);
}

bool readFingerprints(const QString& path, TableId id, std::vector<CacheFingerprint>& out,
                      bool headersOnly);

} // namespace

bool HasFingerprint(TableId id) {
    return id == TableId::Dat || id == TableId::Hok || id == TableId::SDat;
}

QString FingerprintPath(const QString& cachePath) {
    return cachePath + QStringLiteral(".sum");
}

// Has to give the same name as FingerprintPath does for the table's cache, whose file name is stem
// + ".dax".
QString FingerprintFileName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax.sum");
}

// Gives 0 when the table's memos are not found by system number, or when it has no memo file.
// decodeEntry expects keys exactly when this is above 0.
int FingerprintKeyField(TableId id) {
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table == id)
            return def.key == MemoKey::SystemNumber ? def.keyField : 0;
    }
    return 0;
}

quint64 CacheFileHash(const char* bytes, qsizetype size) {
    return ContentHash64(bytes, static_cast<size_t>(size), kFileSeed);
}

// Gives the same hash as CacheFileHash for the same bytes, but reads 1 MiB at a time, so a large
// cache is never held whole. The size is the count of bytes hashed, so both belong to the same
// reading; after a failure neither is to be used.
bool CacheFileHashOf(const QString& path, quint64& hash, qint64& size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ContentHasher hasher(kFileSeed);
    std::vector<char> piece(std::size_t(1) << 20);
    size = 0;
    for (;;) {
        const qint64 n = file.read(piece.data(), static_cast<qint64>(piece.size()));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hasher.add(piece.data(), static_cast<std::size_t>(n));
        size += n;
    }
    hash = hasher.value();
    return true;
}

// Hashes the text's UTF-16 units, not the bytes of the file, so a line can match even when its
// file is stored in another encoding. The length is passed in bytes: 3 units are 6.
quint64 CacheLineHash(QStringView line) {
    return ContentHash64(line.utf16(), static_cast<size_t>(line.size()) * sizeof(char16_t),
                         kLineSeed);
}

// Each step can be undone (a shift folded in, a multiplication by an odd number), so two different
// sums never end in the same hash.
quint64 RowHasher::finish(quint64 sum) {
    // Spread once more, so that rows that differ in one line differ in every
    // bit of their hash.
    quint64 v = sum;
    v ^= v >> 31;
    v *= 0xd6e8feb86659fd93ull;
    v ^= v >> 32;
    v *= 0xd6e8feb86659fd93ull;
    v ^= v >> 29;
    return v;
}

// Gives the row hash of every run of `width` lines, wherever it starts, which finds rows that
// stand off their places: 10 lines and a width of 4 give 7 hashes. Each sum is made from the one
// before, so the cost does not grow with the width. The sum must be formed as RowHasher forms it,
// or a run would not match a hash from HashRow.
std::vector<quint64> RollingRowHashes(const std::vector<quint64>& lineHashes, qsizetype width) {
    std::vector<quint64> out;
    const qsizetype count = static_cast<qsizetype>(lineHashes.size());
    if (width <= 0 || count < width)
        return out;
    out.resize(static_cast<size_t>(count - width + 1));
    // kBase to the power width - 1: what the first line of a window weighs.
    quint64 top = 1;
    for (qsizetype i = 1; i < width; ++i)
        top *= RowHasher::kBase;
    quint64 sum = 0;
    for (qsizetype i = 0; i < width; ++i)
        sum = sum * RowHasher::kBase + lineHashes[static_cast<size_t>(i)];
    for (qsizetype at = 0;; ++at) {
        out[static_cast<size_t>(at)] = RowHasher::finish(sum);
        if (at + width >= count)
            break;
        // Takes the oldest line out, moves the others up one power and adds the next. For a width
        // of 3, h0*B*B + h1*B + h2 becomes h1*B*B + h2*B + h3. Unsigned arithmetic wraps, so the
        // subtraction stays exact after an overflow.
        sum = (sum - lineHashes[static_cast<size_t>(at)] * top) * RowHasher::kBase +
              lineHashes[static_cast<size_t>(at + width)];
    }
    return out;
}

RowHashes HashRow(const std::vector<quint64>& lineHashes, qsizetype from, qsizetype count,
                  const std::vector<int>& memoSlots) {
    RowHasher row, plain;
    for (qsizetype k = 0; k < count; ++k) {
        const quint64 h = lineHashes[static_cast<size_t>(from + k)];
        row.add(h);
        // Lines past the end of memoSlots count as ordinary lines.
        const bool memo =
            k < static_cast<qsizetype>(memoSlots.size()) && memoSlots[static_cast<size_t>(k)] >= 0;
        // A memo line is replaced by a fixed value, not left out, so the lines after it keep their
        // weight. Rows that differ only in their memos therefore share the plain hash.
        plain.add(memo ? kMemoSlotHash : h);
    }
    return {row.value(), plain.value()};
}

// Joined without a separator, so the hash stays the same when text moves from the end of one memo
// to the start of the next: "ab" and "c" give what "a" and "bc" give.
quint64 MemoJoinHash(const std::vector<QStringView>& memos) {
    QString joined;
    for (QStringView m : memos)
        joined += m;
    return CacheLineHash(joined);
}

// For each line of a row, the index of its memo among the table's memo fields, or -1. With cached
// fields from 1, a colMax of 5 and memo fields 3 and 5 this is -1, -1, 0, -1, 1. Memo fields
// outside the cached range are left out.
std::vector<int> MemoSlotsOf(TableId id, qint32 colMax) {
    const TableDef& def = Def(id);
    const std::vector<int> memoFields = MemoFieldsOf(id);
    std::vector<int> memoSlotsOfRow(
        static_cast<size_t>(std::max(0, colMax - def.firstCachedField + 1)), -1);
    for (size_t m = 0; m < memoFields.size(); ++m) {
        const int k = memoFields[m] - def.firstCachedField;
        if (k >= 0 && k < static_cast<int>(memoSlotsOfRow.size()))
            memoSlotsOfRow[static_cast<size_t>(k)] = static_cast<int>(m);
    }
    return memoSlotsOfRow;
}

bool ReadFingerprints(const QString& path, TableId id, std::vector<CacheFingerprint>& out) {
    return readFingerprints(path, id, out, false);
}

// The entries have their hash, size, ColMax and memo count but no rows. That is enough to tell
// which file they describe, but they must not be written back, as EncodeFingerprints would store
// them with no rows.
bool ReadFingerprintDescriptions(const QString& path, TableId id,
                                 std::vector<CacheFingerprint>& out) {
    return readFingerprints(path, id, out, true);
}

namespace {

bool readFingerprints(const QString& path, TableId id, std::vector<CacheFingerprint>& out,
                      bool headersOnly) {
    out.clear();
    if (!HasFingerprint(id))
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.size() > largestFileOf(id))
        return false;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, nullptr, largestFileOf(id) + 1) ||
        bytes.size() > largestFileOf(id) || !decode(bytes, id, out, headersOnly)) {
        // All or nothing: a good first entry is not handed on when the second is bad.
        out.clear();
        return false;
    }
    return true;
}

} // namespace

// Writes the entries in the order given. The newest has to come first, because
// KeepNewestFingerprint keeps the first one.
QByteArray EncodeFingerprints(TableId id, const std::vector<CacheFingerprint>& entries) {
    QByteArray out;
    out.append(kMagic, 4);
    put32(out, kFormat);
    putText(out, QStringView(Def(id).code));
    put32(out, static_cast<quint32>(entries.size()));
    for (const CacheFingerprint& e : entries) {
        // An entry with ColMax 0 is the file's hash and size alone, its other numbers written as
        // 0, which decodeEntry insists on.
        const bool withRows = e.colMax > 0;
        const quint32 rows = withRows ? static_cast<quint32>(e.rows.size()) : 0;
        const quint32 memoCount = withRows ? static_cast<quint32>(e.memoCount) : 0;
        const bool keyed = withRows && !e.keys.empty() && e.keys.size() == e.rows.size();
        put64(out, e.fileHash);
        put64(out, static_cast<quint64>(e.fileSize));
        put32(out, static_cast<quint32>(std::max(0, e.colMax)));
        put32(out, rows);
        put32(out, memoCount);
        put32(out, keyed ? 1 : 0);
        for (quint32 i = 0; i < rows; ++i) {
            put64(out, e.rows[i]);
            // A missing hash is written as 0, so that every row keeps the same length and the
            // reader stays in step.
            put64(out, i < e.plains.size() ? e.plains[i] : 0);
            for (quint32 m = 0; m < memoCount; ++m) {
                const size_t at = static_cast<size_t>(i) * memoCount + m;
                put64(out, at < e.memos.size() ? e.memos[at] : 0);
            }
            if (memoCount >= 2)
                put64(out, i < e.joins.size() ? e.joins[i] : 0);
        }
        if (keyed) {
            for (const QString& key : e.keys)
                putText(out, key);
        }
    }
    // The hash is computed before put64 appends it, so it covers everything but itself, as decode
    // checks it.
    put64(out, ContentHash64(out.constData(), static_cast<size_t>(out.size()), kSelfSeed));
    return out;
}

// Without rows, an entry can only say whether a file is this very one; it cannot tell which rows
// of a changed file still hold.
CacheFingerprint DescribeBytes(const QByteArray& bytes) {
    CacheFingerprint out;
    out.fileHash = CacheFileHash(bytes.constData(), bytes.size());
    out.fileSize = bytes.size();
    return out;
}

// The fingerprint goes beside path, which may lie in another folder than the cache named by
// replacing. When the write of the cache fails, the new fingerprint is already in place, and its
// second entry still describes the old cache.
bool WriteFingerprintedCache(TableId id, const QString& path, const QByteArray& bytes,
                             const CacheFingerprint& entry, const QString& replacing,
                             QString* error) {
    // What describes the cache on the disk now: the entry of its fingerprint
    // that has its hash, or, when none has, its hash alone. Entries that
    // describe no file on the disk are not kept.
    std::vector<CacheFingerprint> entries{entry};
    QByteArray old;
    const QFileInfo replaced(replacing);
    if (replaced.isFile() && ReadFileBytes(replacing, old, nullptr)) {
        const CacheFingerprint now = DescribeBytes(old);
        // When the bytes are the same, the new entry already describes the old cache and a second
        // one would say nothing more.
        if (!sameFile(now, entry)) {
            std::vector<CacheFingerprint> kept;
            // A fingerprint that cannot be read leaves the list empty, and the old cache is then
            // described by its hash alone.
            ReadFingerprints(FingerprintPath(replacing), id, kept);
            const auto describing =
                std::find_if(kept.begin(), kept.end(),
                             [&](const CacheFingerprint& e) { return sameFile(e, now); });
            entries.push_back(describing != kept.end() ? std::move(*describing) : now);
        }
    }
    const QString print = FingerprintPath(path);
    if (!moveAsideIfNoFile(print, error))
        return false;
    if (!WriteFileAtomically(print, EncodeFingerprints(id, entries), error))
        return false;
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    // The old cache is gone once the new one has taken its name, so its entry is dropped. With
    // another path it still stands, and both entries stay. A failure here is ignored, since the
    // longer fingerprint describes the new cache just as well.
    if (entries.size() > 1 && path == replacing)
        WriteFileAtomically(print, EncodeFingerprints(id, {entry}), nullptr);
    return true;
}

// Neither reads nor checks the cache: the entry has to describe the file as it stands on the disk.
// Entries written earlier are replaced.
bool WriteFingerprintOnly(TableId id, const QString& cachePath, const CacheFingerprint& entry,
                          QString* error) {
    const QString print = FingerprintPath(cachePath);
    if (!moveAsideIfNoFile(print, error))
        return false;
    return WriteFileAtomically(print, EncodeFingerprints(id, {entry}), error);
}

// Meant for when the new cache stands under cachePath; called earlier, it would drop the entry of
// the cache still there. The entries are read with their rows because they are written back.
void KeepNewestFingerprint(TableId id, const QString& cachePath) {
    const QString print = FingerprintPath(cachePath);
    std::vector<CacheFingerprint> entries;
    if (!ReadFingerprints(print, id, entries) || entries.size() < 2)
        return;
    entries.resize(1);
    WriteFileAtomically(print, EncodeFingerprints(id, entries), nullptr);
}

QString FreeDamagedName(const QString& path) {
    const QString base = path + QStringLiteral(".damaged");
    // Tries "x.damaged", then "x.damaged-2", "x.damaged-3" and so on. The test for a link is
    // needed because exists() follows links and calls one with no target missing.
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace tavelor
