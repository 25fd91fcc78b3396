// Fuzz target of the memo caches read with their fingerprints: the input is
// a memo cache (the writings', the sutra's or the documents' ".dax") and its
// fingerprint (".dax.sum"), both from the fuzzer, put in a data folder that
// also holds the small export of tests/fixtures/store/mini-export (what proves
// a cache that no fingerprint describes) and sound caches of the other tables
// of the cache's group (tests/fuzz/caches/). The cache is then read by one of
//   0 the loader: ReadData of the table's group, as a normal start reads it,
//     then, for a cache it proved whole though no fingerprint described it,
//     what the start does next (AdoptProvenMemoCache: its fingerprint
//     written, or the cache written again in the program's form), and the
//     load of the next start;
//   1 the salvage before a rebuild (SalvageCache), with the export files;
//   2 the same without export files (an empty export folder).
//
// Input: byte 0 chooses the table (byte % 3: Dat, Hok, SDat) and the path
// ((byte / 3) % 3); bytes 1 and 2 the length of the cache (little-endian, cut
// to what the input holds); then the cache's bytes; then the fingerprint,
// whose first byte (bits 0-1) says how it is made:
//   0 the rest is the ".sum" file as it stands;
//   1 there is no ".sum";
//   2 the ".sum" is a folder;
//   3 the rest describes entries that the program's own encoder writes
//     (EncodeFingerprints), so that the fuzzer reaches what a sound
//     fingerprint file can say. Bits 2-3 of the first byte name the table
//     the file is written for (0 and 3 the cache's, 1 the next, 2 the one
//     after), bit 4 gives each row one memo hash more than the table has
//     memo fields. Then one byte, the count of entries (% 6), then for each
//     entry a byte of flags and what they ask for:
//       bit 0    the entry describes the cache (its hash and size), else an
//                8-byte hash and a size that is the cache's plus a signed byte;
//       bits 1-2 its ColMax: 0 the table's, 1 the cache's first line, 2 one
//                byte, 3 four bytes;
//       bits 3-4 its rows: 0 each row of the cache hashed as the writer
//                hashes it (the row, the row without its memo lines, each
//                memo line, the memos run together), with the entry's
//                ColMax from line 2 on; 1 the same, then up to three edits
//                (remove a row, swap two, repeat one, replace a row's hash,
//                the hash without its memos, of its memos run together or
//                of a memo); 2 a count (three bytes, up to
//                131,071, and as many for all entries together) of the
//                cache's rows over and over; 3 none;
//       bits 5-6 its keys (the tables keyed by system number): 0 each row's
//                own; 1 none; 2 each row's own with one replaced by a text
//                from the input; 3 the keys one row off.
//     Bytes missing at the end read as 0.
//
// Promises checked (besides crashes, leaks, hangs and huge allocations):
//  - a cache the loader refuses is named in its message, its table is marked
//    incomplete and the writer refuses it: it is never written back;
//  - a cache the loader takes holds the file's values, cell for cell (the
//    file read as its mark says, without one as UTF-8 or UTF-16LE, its
//    lines ended by CR LF or LF; lines the proof put back at their places); one it proved whole is adopted: its
//    fingerprint then describes the cache on the disk, a file rewritten in
//    the program's form is kept as found, byte for byte, and the next load
//    takes the same cells by the fingerprint;
//  - a salvaged table has no more rows than the table can hold and a ColMax
//    within the table; a damaged one is marked incomplete and the writer
//    refuses it; every memo it gives stands in the file in the row of the
//    key it is given (the file read as UTF-16 from either byte, as UTF-16BE
//    or UTF-8, its lines ended by CR LF or LF): no memo is moved to another
//    unit or field but by lines put back, which the salvage names; a cache
//    that cannot be read at all is named in the message.
//
// Seeds (tests/fuzz/corpus/memocache/): the three tables built from the
// mini export with a memo in some rows, each written by WriteCacheFile (the
// ".sum" kept as it was written), for each path: the sound pair, as written
// and as described entries; the cache without its fingerprint; a stale
// fingerprint beside the cache (the cache written again after a memo edit,
// the old cache restored beside the new fingerprint and the other way);
// another table's fingerprint; the cache saved with LF line ends or as
// UTF-8 beside its fingerprint; a ".sum" folder; a fingerprint of the
// first format (before it named its table). They were made by a short
// program (not kept) that builds the tables with BuildMemoTableAlone,
// writes them with WriteCacheFile and packs each pair as above. The inputs
// named "crash-*" are what this target found in the fingerprints' first
// version, those named "review-*" the crashes that a review found there,
// written as inputs (a wider or narrower cache described by its
// fingerprint, one without its byte-order mark, an entry of another width,
// another table's pair, an entry of more rows than the table): all kept so
// that they stay fixed.

#include "FuzzSupport.h"

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "store/CacheFingerprint.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

constexpr std::array<TableId, 3> kTables = {TableId::Dat, TableId::Hok, TableId::SDat};
// The most rows an entry claims: more than three times as many as the
// largest table holds (a fingerprint that claims millions is refused by its
// size alone, and would take seconds to write here).
constexpr size_t kMostClaimedRows = 0x1FFFF;

QString dataFolder() {
    return ScratchFolder() + QStringLiteral("/data/");
}
QString noExportFolder() {
    return ScratchFolder() + QStringLiteral("/no-export/");
}
QString backPath(TableId id) {
    return ScratchFolder() + QStringLiteral("/back/") + QString::fromUtf16(Def(id).stem) +
           QStringLiteral(".dax");
}
QString cacheFile(TableId id) {
    return dataFolder() + QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
}

// The files the data folder holds from the start: the mini export and the
// sound caches of the tables that hold no memos (the memo caches come from
// the input).
QSet<QString>& startingFiles() {
    static QSet<QString> names;
    return names;
}

void setUp() {
    static const bool done = [] {
        UseSettingsFolder(ScratchPath(QStringLiteral("settings/x")));
        ScratchPath(QStringLiteral("back/x"));
        ScratchPath(QStringLiteral("no-export/x"));
        QSet<QString>& names = startingFiles();
        const QDir exports(QStringLiteral(TAVELOR_FUZZ_EXPORT));
        const QStringList dats = exports.entryList({QStringLiteral("*.dat")}, QDir::Files);
        if (dats.size() != 12)
            Fail("the mini export", __FILE__, __LINE__, exports.path());
        for (const QString& name : dats) {
            WriteFile(ScratchPath(QStringLiteral("data/") + name),
                      ReadFile(exports.filePath(name)));
            names.insert(name);
        }
        for (const TableDef& def : TableDefs()) {
            if (def.group < 0 || HasFingerprint(def.id))
                continue;
            const QString sound = QStringLiteral(TAVELOR_FUZZ_CACHES "/") +
                                  QString::fromUtf16(def.code).toLower() + QStringLiteral(".dax");
            const QByteArray bytes = ReadFile(sound);
            if (bytes.isEmpty())
                Fail("sound cache", __FILE__, __LINE__, sound);
            const QString name = QString::fromUtf16(def.stem) + QStringLiteral(".dax");
            WriteFile(ScratchPath(QStringLiteral("data/") + name), bytes);
            names.insert(name);
        }
        return true;
    }();
    (void)done;
}

// Everything an input left in the data folder goes: the memo caches and
// their fingerprints, the files kept as found, a fingerprint moved aside.
void clearDataFolder() {
    QDir folder(dataFolder());
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (startingFiles().contains(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Reads the input from the front; what is missing reads as 0.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_p(data)
        , m_left(size) {}
    quint8 byte() {
        if (m_left == 0)
            return 0;
        --m_left;
        return *m_p++;
    }
    quint64 number(int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<quint64>(byte()) << (8 * i);
        return v;
    }
    QByteArray take(size_t n) {
        n = std::min(n, m_left);
        QByteArray out(reinterpret_cast<const char*>(m_p), static_cast<qsizetype>(n));
        m_p += n;
        m_left -= n;
        return out;
    }
    QByteArray rest() { return take(m_left); }
    // A text of up to 255 UTF-16 units.
    QString text() {
        QString out;
        const int n = byte();
        for (int i = 0; i < n && m_left > 0; ++i)
            out.append(QChar(static_cast<char16_t>(number(2))));
        return out;
    }

private:
    const uint8_t* m_p;
    size_t m_left;
};

QString utf16le(const QByteArray& bytes, qsizetype from) {
    if (from >= bytes.size())
        return QString();
    const qsizetype units = (bytes.size() - from) / 2;
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData() + from, static_cast<size_t>(units) * 2);
    return text;
}

QString decoded(QStringDecoder::Encoding encoding, const QByteArray& bytes, qsizetype from) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(QByteArrayView(bytes).sliced(std::min(from, bytes.size())));
}

bool startsWith(const QByteArray& bytes, const char* mark) {
    return bytes.startsWith(QByteArrayView(mark));
}

// The lines of a text ended by `end` (what follows the last end is no line).
std::vector<QString> linesEndedBy(const QString& text, QLatin1String end) {
    std::vector<QString> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(end, from);
        if (at < 0)
            break;
        lines.push_back(text.mid(from, at - from));
        from = at + end.size();
    }
    return lines;
}

// The cache's lines as the writer wrote them: UTF-16LE after its byte-order
// mark, each ended by CR LF.
std::vector<QString> writtenLines(const QByteArray& bytes) {
    return linesEndedBy(utf16le(bytes, startsWith(bytes, "\xFF\xFE") ? 2 : 0),
                        QLatin1String("\r\n"));
}

// The file's lines as a reader may take them: its text as its mark says
// (UTF-16LE, UTF-16BE, UTF-8; without a mark UTF-8 or UTF-16LE), its lines
// ended by CR LF, or by LF alone; each way with the rest after the last line
// end as a line of its own, so that a file cut inside a line matches none.
std::vector<std::vector<QString>> readableLines(const QByteArray& bytes) {
    std::vector<QString> texts;
    if (startsWith(bytes, "\xFF\xFE"))
        texts.push_back(utf16le(bytes, 2));
    else if (startsWith(bytes, "\xFE\xFF"))
        texts.push_back(decoded(QStringDecoder::Utf16BE, bytes, 2));
    else if (startsWith(bytes, "\xEF\xBB\xBF"))
        texts.push_back(decoded(QStringDecoder::Utf8, bytes, 3));
    else
        texts = {decoded(QStringDecoder::Utf8, bytes, 0), utf16le(bytes, 0)};
    std::vector<std::vector<QString>> ways;
    for (const QString& text : texts) {
        for (QLatin1String end : {QLatin1String("\r\n"), QLatin1String("\n")}) {
            std::vector<QString> lines = linesEndedBy(text, end);
            const qsizetype ended = lines.empty() ? 0 : text.lastIndexOf(end) + end.size();
            if (ended < text.size())
                lines.push_back(text.mid(ended));
            ways.push_back(std::move(lines));
        }
    }
    return ways;
}

// One stored row as the fingerprint knows it.
struct RowPrint {
    quint64 row = 0;
    quint64 plain = 0;
    std::vector<quint64> memos;
    quint64 join = 0;
    QString key;
};

// The cache's rows at ColMax colMax, hashed as the writer hashes them.
std::vector<RowPrint> rowsOfCache(TableId id, qint32 colMax, int memoCount,
                                  const std::vector<QString>& lines) {
    const TableDef& def = Def(id);
    std::vector<RowPrint> rows;
    const qsizetype perRow = static_cast<qsizetype>(colMax) - def.firstCachedField + 1;
    if (perRow <= 0 || perRow >= static_cast<qsizetype>(lines.size()))
        return rows;
    const std::vector<int> memoSlots = MemoSlotsOf(id, colMax);
    std::vector<quint64> hashes(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        hashes[i] = CacheLineHash(lines[i]);
    const int keyField = FingerprintKeyField(id);
    for (qsizetype at = 1; at + perRow <= static_cast<qsizetype>(lines.size()); at += perRow) {
        RowPrint r;
        const RowHashes h = HashRow(hashes, at, perRow, memoSlots);
        r.row = h.row;
        r.plain = h.plain;
        r.memos.assign(static_cast<size_t>(memoCount), CacheLineHash(QStringView()));
        std::vector<QStringView> memoTexts(static_cast<size_t>(memoCount));
        for (qsizetype k = 0; k < perRow; ++k) {
            const int slot = k < static_cast<qsizetype>(memoSlots.size())
                                 ? memoSlots[static_cast<size_t>(k)]
                                 : -1;
            if (slot >= 0 && slot < memoCount) {
                r.memos[static_cast<size_t>(slot)] = hashes[static_cast<size_t>(at + k)];
                memoTexts[static_cast<size_t>(slot)] = lines[static_cast<size_t>(at + k)];
            }
        }
        r.join = MemoJoinHash(memoTexts);
        const qsizetype key = keyField - def.firstCachedField;
        if (keyField > 0 && key >= 0 && key < perRow)
            r.key = lines[static_cast<size_t>(at + key)];
        rows.push_back(std::move(r));
    }
    return rows;
}

// A fingerprint entry as the input describes it (see the header).
// claimable: the rows that the entries may still claim.
CacheFingerprint entryOf(TableId id, bool extraMemo, const QByteArray& cache,
                         const std::vector<QString>& lines, size_t& claimable, Input& in) {
    const quint8 flags = in.byte();
    CacheFingerprint e;
    if (flags & 1) {
        e.fileHash = CacheFileHash(cache.constData(), cache.size());
        e.fileSize = cache.size();
    } else {
        e.fileHash = in.number(8);
        e.fileSize = cache.size() + static_cast<qint8>(in.byte());
    }
    switch ((flags >> 1) & 3) {
    case 0:
        e.colMax = ListColMax(id);
        break;
    case 1:
        e.colMax = lines.empty() ? 0 : ValInt(lines.front());
        break;
    case 2:
        e.colMax = in.byte();
        break;
    default:
        e.colMax = static_cast<qint32>(in.number(4));
        break;
    }
    e.memoCount = static_cast<int>(MemoFieldsOf(id).size()) + (extraMemo ? 1 : 0);
    std::vector<RowPrint> rows = rowsOfCache(id, e.colMax, e.memoCount, lines);
    size_t count = rows.size();
    switch ((flags >> 3) & 3) {
    case 0:
        break;
    case 1: {
        const int edits = in.byte() % 4;
        for (int i = 0; i < edits && !rows.empty(); ++i) {
            const quint8 op = in.byte();
            const size_t a = in.byte() % rows.size();
            const size_t b = in.byte() % rows.size();
            switch (op % 7) {
            case 0:
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(a));
                break;
            case 1:
                std::swap(rows[a], rows[b]);
                break;
            case 2: {
                const RowPrint repeated = rows[a];
                rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(b), repeated);
                break;
            }
            case 3:
                rows[a].row = in.number(8);
                break;
            case 4:
                rows[a].plain = in.number(8);
                break;
            case 5:
                rows[a].join = in.number(8);
                break;
            default:
                if (!rows[a].memos.empty())
                    rows[a].memos[b % rows[a].memos.size()] = in.number(8);
                break;
            }
        }
        count = rows.size();
        break;
    }
    case 2:
        count = std::min<size_t>(in.number(3) & kMostClaimedRows, claimable);
        claimable -= count;
        break;
    default:
        count = 0;
        break;
    }
    // The rows, over and over when more are claimed than the cache holds.
    const int keysAre = (flags >> 5) & 3;
    const bool keyed = FingerprintKeyField(id) > 0 && keysAre != 1;
    e.rows.resize(count);
    e.plains.resize(count);
    e.memos.assign(count * static_cast<size_t>(e.memoCount), 0);
    e.joins.resize(count);
    if (keyed)
        e.keys.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (rows.empty()) {
            e.rows[i] = e.plains[i] = e.joins[i] = i;
            continue;
        }
        const RowPrint& r = rows[i % rows.size()];
        e.rows[i] = r.row;
        e.plains[i] = r.plain;
        e.joins[i] = r.join;
        std::copy(r.memos.begin(), r.memos.end(),
                  e.memos.begin() +
                      static_cast<std::ptrdiff_t>(i * static_cast<size_t>(e.memoCount)));
        if (keyed)
            e.keys[i] = r.key;
    }
    if (keyed && !e.keys.empty()) {
        if (keysAre == 2)
            e.keys[in.byte() % e.keys.size()] = in.text();
        else if (keysAre == 3)
            std::rotate(e.keys.begin(), e.keys.begin() + 1, e.keys.end());
    }
    return e;
}

// Puts the cache and its fingerprint in the data folder.
void placeInput(TableId id, const QByteArray& cache, Input& in) {
    clearDataFolder();
    const QString path = cacheFile(id);
    WriteFile(path, cache);
    const QString print = FingerprintPath(path);
    const quint8 how = in.byte();
    switch (how % 4) {
    case 0:
        WriteFile(print, in.rest());
        break;
    case 1:
        break;
    case 2:
        QDir().mkpath(print);
        break;
    default: {
        size_t t = 0;
        while (kTables[t] != id)
            ++t;
        const TableId named = kTables[(t + ((how >> 2) & 3) % 3) % kTables.size()];
        const bool extraMemo = (how >> 4) & 1;
        const std::vector<QString> lines = writtenLines(cache);
        std::vector<CacheFingerprint> entries(in.byte() % 6);
        size_t claimable = kMostClaimedRows;
        for (CacheFingerprint& e : entries)
            e = entryOf(id, extraMemo, cache, lines, claimable, in);
        WriteFile(print, EncodeFingerprints(named, entries));
        break;
    }
    }
}

// The file read every way a reader may read it: as UTF-16LE from each of
// its first four bytes, as UTF-16BE and as UTF-8 with and without a mark,
// its lines ended by CR LF or by LF alone (a CR before it taken off); where
// each line stands in each reading.
class FileReadings {
public:
    explicit FileReadings(const QByteArray& bytes) {
        std::vector<QString> texts;
        for (qsizetype from = 0; from < 4; ++from)
            texts.push_back(utf16le(bytes, from));
        for (qsizetype from : {0, 2})
            texts.push_back(decoded(QStringDecoder::Utf16BE, bytes, from));
        for (qsizetype from : {0, 3})
            texts.push_back(decoded(QStringDecoder::Utf8, bytes, from));
        for (const QString& text : texts) {
            add(text.split(QLatin1String("\r\n")));
            QStringList lines = text.split(QLatin1Char('\n'));
            for (QString& line : lines) {
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
            }
            add(lines);
        }
    }
    // Whether `line` stands in a reading with `before` as many lines before it
    // as `distance` says.
    bool standsAfter(const QString& line, const QString& before, int distance) const {
        const auto [from, to] = m_places.equal_range(line);
        for (auto it = from; it != to; ++it) {
            const QStringList& lines = m_readings[it->second.first];
            const qsizetype at = it->second.second - distance;
            if (at >= 0 && at < lines.size() && lines[at] == before)
                return true;
        }
        return false;
    }

    // Whether some line of some reading holds the text.
    bool holds(const QString& line) const { return m_places.count(line) > 0; }

private:
    void add(const QStringList& lines) {
        const size_t reading = m_readings.size();
        m_readings.push_back(lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_places.emplace(lines[i], std::make_pair(reading, i));
    }
    std::vector<QStringList> m_readings;
    std::unordered_multimap<QString, std::pair<size_t, qsizetype>> m_places;
};

// A table that must not be written back: marked so, and refused.
void checkNotWritable(TableId id, const QString& what) {
    FUZZ_CHECK(Store().table(id).loadIncomplete, what);
    QString error;
    QFile::remove(backPath(id));
    FUZZ_CHECK(!WriteCacheFile(id, backPath(id), &error), what);
    FUZZ_CHECK(!QFile::exists(backPath(id)), what);
}

// The cells of a loaded table, row by row from its first stored row.
QStringList loadedCells(TableId id) {
    const TableDef& def = Def(id);
    CorpusStore& s = Store();
    QStringList cells{QString::number(s.colMax(id)), QString::number(s.itemCount(id))};
    for (qint32 r = def.firstCachedRow; r <= s.itemCount(id); ++r) {
        for (qint32 f = def.firstCachedField; f <= s.colMax(id); ++f)
            cells.append(OwnedCopy(s.table(id)(f, r)));
    }
    return cells;
}

// A loaded table within its capacity, holding the values of the file's
// lines (read one of the ways a reader may).
void checkLoaded(TableId id, const QByteArray& cache) {
    const TableDef& def = Def(id);
    CorpusStore& s = Store();
    const qint32 colMax = s.colMax(id);
    const qint32 items = s.itemCount(id);
    FUZZ_CHECK(colMax >= def.firstCachedField && colMax <= def.fields - 1,
               QStringLiteral("ColMax %1").arg(colMax));
    FUZZ_CHECK(items >= def.firstCachedRow - 1 && items <= def.lastRecordRow,
               QStringLiteral("%1 rows").arg(items));
    const qsizetype perRow = colMax - def.firstCachedField + 1;
    const qsizetype rows = items - def.firstCachedRow + 1;
    // Lines the proof put back (each holding what the fingerprint has for
    // the other) stand at their places.
    const auto& putBack = s.MemoCacheFindings[static_cast<size_t>(id)].putBack;
    QString seen;
    for (std::vector<QString> lines : readableLines(cache)) {
        for (const auto& [a, b] : putBack) {
            if (a >= 0 && b >= 0 && static_cast<size_t>(std::max(a, b)) < lines.size())
                std::swap(lines[static_cast<size_t>(a)], lines[static_cast<size_t>(b)]);
        }
        if (static_cast<qsizetype>(lines.size()) != 1 + rows * perRow) {
            seen += QStringLiteral(" %1 lines for %2 rows of %3;")
                        .arg(lines.size())
                        .arg(rows)
                        .arg(perRow);
            continue;
        }
        if (ValInt(lines.front()) != colMax) {
            seen += QStringLiteral(" first line %1 for ColMax %2;").arg(lines.front()).arg(colMax);
            continue;
        }
        size_t at = 1;
        bool same = true;
        for (qint32 r = def.firstCachedRow; r <= items && same; ++r) {
            for (qint32 f = def.firstCachedField; f <= colMax && same; ++f, ++at) {
                if (s.table(id)(f, r) != lines[at]) {
                    seen += QStringLiteral(" row %1 field %2 holds %3;")
                                .arg(r)
                                .arg(f)
                                .arg(s.table(id)(f, r));
                    same = false;
                }
            }
        }
        if (same)
            return;
    }
    Fail("the cells are the file's", __FILE__, __LINE__, seen);
}

// The loader: a refused cache is named and never written back; a taken one
// holds the file's values; one proven whole is adopted as a start adopts
// it, and the next load takes it by its fingerprint.
void load(TableId id, const QByteArray& cache) {
    const TableDef& def = Def(id);
    QString error;
    if (!ReadData(def.group, &error)) {
        FUZZ_CHECK(error.contains(cacheFile(id)), error);
        checkNotWritable(id, error);
        return;
    }
    checkLoaded(id, cache);
    const QStringList cells = loadedCells(id);
    if (Store().MemoCacheFindings[static_cast<size_t>(id)].kind !=
        CorpusStore::MemoCacheFinding::Proven)
        return;
    const bool ownForm = Store().MemoCacheFindings[static_cast<size_t>(id)].ownForm;
    QString keptAs;
    FUZZ_CHECK(AdoptProvenMemoCache(id, &keptAs, &error), error);
    if (!ownForm) {
        FUZZ_CHECK(!keptAs.isEmpty(), QStringLiteral("a cache rewritten, nothing kept"));
        FUZZ_CHECK(ReadFile(keptAs) == cache, keptAs);
    }
    const QByteArray now = ReadFile(cacheFile(id));
    std::vector<CacheFingerprint> entries;
    FUZZ_CHECK(ReadFingerprints(FingerprintPath(cacheFile(id)), id, entries),
               QStringLiteral("no usable fingerprint after the adoption"));
    const quint64 hash = CacheFileHash(now.constData(), now.size());
    FUZZ_CHECK(
        std::any_of(entries.begin(), entries.end(),
                    [&](const CacheFingerprint& e) { return e.describes(hash, now.size()); }),
        QStringLiteral("the fingerprint does not describe the adopted cache"));

    ResetStore();
    Store().DataPath = dataFolder();
    FUZZ_CHECK(ReadData(def.group, &error), error);
    FUZZ_CHECK(Store().MemoCacheFindings[static_cast<size_t>(id)].kind ==
                   CorpusStore::MemoCacheFinding::None,
               QStringLiteral("the adopted cache not taken by its fingerprint"));
    FUZZ_CHECK(loadedCells(id) == cells, QStringLiteral("the adopted cache reads otherwise"));
}

// The salvage's table: within the table, never written back when damaged,
// every memo a line of the file.
void checkSalvaged(TableId id, const CacheSalvage& salvage, const QByteArray& cache) {
    const TableDef& def = Def(id);
    CorpusStore& s = Store();
    if (!salvage.there)
        return;
    const qint32 colMax = s.colMax(id);
    const qint32 items = s.itemCount(id);
    FUZZ_CHECK(items >= 0 && items <= def.lastRecordRow, QStringLiteral("%1 rows").arg(items));
    FUZZ_CHECK(colMax >= 0 && colMax <= def.fields - 1, QStringLiteral("ColMax %1").arg(colMax));
    if (salvage.damaged) {
        FUZZ_CHECK(!salvage.damage.isEmpty(), QStringLiteral("damaged without a cause"));
        checkNotWritable(id, salvage.damage);
    }
    // Each memo stands in the file in the row of the key it is given (the
    // sutra's: of its 法華No.), never moved to another row or field; but for
    // those that lines put back move, which the salvage names (and which
    // stand somewhere in the file).
    const FileReadings file(cache);
    const auto moved = [&](const QString& key, qint32 row) {
        return salvage.differing.moves.units.contains(FingerprintKeyField(id) > 0 ? key
                                                                        : QString::number(row));
    };
    const int keyField = FingerprintKeyField(id) > 0 ? FingerprintKeyField(id) : 1;
    for (int field : MemoFieldsOf(id)) {
        for (qint32 r = 1; r <= items; ++r) {
            const QString memo = OwnedCopy(s.table(id)(field, r));
            const QString key = OwnedCopy(s.table(id)(keyField, r));
            FUZZ_CHECK(memo.isEmpty() || file.standsAfter(memo, key, field - keyField) ||
                           (moved(key, r) && file.holds(memo)),
                       QStringLiteral("row %1 (key %2) field %3: %4")
                           .arg(r)
                           .arg(key)
                           .arg(field)
                           .arg(memo));
        }
    }
}

void salvage(TableId id, const QByteArray& cache, const QString& exportFolder) {
    CacheSalvage result;
    QString error;
    SalvageOptions options;
    options.exportFolder = exportFolder;
    if (!SalvageCache(id, result, &error, options)) {
        FUZZ_CHECK(error.contains(cacheFile(id)), error);
        return;
    }
    checkSalvaged(id, result, cache);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    setUp();
    Input in(data, size);
    const quint8 choice = in.byte();
    const TableId id = kTables[choice % kTables.size()];
    const int path = (choice / 3) % 3;
    const QByteArray cache = in.take(in.number(2));
    placeInput(id, cache, in);

    ResetStore();
    Store().DataPath = dataFolder();
    switch (path) {
    case 0:
        load(id, cache);
        break;
    case 1:
        salvage(id, cache, dataFolder());
        break;
    default:
        salvage(id, cache, noExportFolder());
        break;
    }
    return 0;
}
