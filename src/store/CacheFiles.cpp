#include "store/CacheFiles.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/CacheFingerprint.h"
#include "store/proof/CacheReadings.h"
#include "store/DictionaryViews.h"
#include "store/proof/MemoCacheProof.h"
#include "store/MemoTransfer.h"
#include "store/StoreMessages.h"
#include "store/WorkWhileWaiting.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

namespace tavelor {

namespace {

constexpr int kGroupCount = 11;
constexpr int kLastGroup = 6;

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// A memo cache's bytes read. Memory that is not there makes no unreadable
// file (its memos are not given up for want of memory): std::bad_alloc.
bool readMemoCacheBytes(const QString& path, QByteArray& bytes, QString* error) {
    QString why;
    if (ReadFileBytes(path, bytes, &why))
        return true;
    ThrowWhenOutOfMemory(why, path);
    return fail(error, why);
}

bool isRulerField(int field) {
    return std::find(kNenRulerFields.begin(), kNenRulerFields.end(), field) !=
           kNenRulerFields.end();
}

// The searched texts of the writings (the system texts, fields 8 and 9),
// copied row after row into one block that their cells then point into: a
// search over every unit reads them in one sweep instead of picking them out
// of the whole file.
LineFileText compactSearchedTexts(Table::Cells& cells, qsizetype rows, size_t fields) {
    constexpr size_t kFields[] = {8, 9};
    qsizetype total = 0;
    for (qsizetype r = 0; r < rows; ++r) {
        for (size_t f : kFields)
            total += cells[static_cast<size_t>(r) * fields + f].size();
    }
    QString joined(total, Qt::Uninitialized);
    QChar* to = joined.data();
    for (qsizetype r = 0; r < rows; ++r) {
        for (size_t f : kFields) {
            const QString& cell = cells[static_cast<size_t>(r) * fields + f];
            std::memcpy(to, cell.constData(), static_cast<size_t>(cell.size()) * sizeof(QChar));
            to += cell.size();
        }
    }
    LineFileText compact = LineFileText::fromText(joined);
    const QStringView text = compact.text();
    if (text.size() != total)
        return LineFileText(); // no memory for it: the cells stay where they are
    const QChar* at = reinterpret_cast<const QChar*>(text.utf16());
    for (qsizetype r = 0; r < rows; ++r) {
        for (size_t f : kFields) {
            QString& cell = cells[static_cast<size_t>(r) * fields + f];
            const qsizetype n = cell.size();
            if (n > 0)
                cell = QString::fromRawData(at, n);
            at += n;
        }
    }
    return compact;
}

// The hash of a memo cache's bytes, made on a thread of its own while the
// loader splits the same bytes (the bytes are only read by both).
class FileHashCheck {
public:
    FileHashCheck(TableId id, const QString& path, const LineFileText& file) {
        if (!ReadFingerprintDescriptions(FingerprintPath(path), id, m_prints))
            return;
        const QByteArrayView bytes = file.bytes();
        const auto hash = [bytes] { return CacheFileHash(bytes.data(), bytes.size()); };
        m_size = bytes.size();
        try {
            m_hash = std::async(std::launch::async, hash);
        } catch (const std::system_error&) {
            m_hash = std::async(std::launch::deferred, hash);
        }
    }
    bool fingerprinted() const { return !m_prints.empty(); }
    quint64 hash() {
        if (!m_known) {
            m_value = m_hash.get();
            m_known = true;
        }
        return m_value;
    }
    // Whether an entry of the fingerprint describes the bytes.
    bool described() {
        const quint64 h = hash();
        return std::any_of(m_prints.begin(), m_prints.end(),
                           [&](const CacheFingerprint& e) { return e.describes(h, m_size); });
    }

private:
    std::vector<CacheFingerprint> m_prints;
    std::future<quint64> m_hash;
    qint64 m_size = 0;
    quint64 m_value = 0;
    bool m_known = false;
};

// A cache's text split into the cells of its table, checked whole before
// anything is kept: the cells point into the text.
struct ParsedCache {
    LineFileText file;
    Table::Cells cells;
    qint32 colMax = 0;
    qsizetype lastRow = 0;
};

bool parseCache(TableId id, const QString& path, LineFileText&& file, ParsedCache& out,
                QString* error) {
    const TableDef& def = Def(id);
    const QStringView text = file.text();
    if (!file.hasMark())
        return fail(error, msg::notUtf16(path));
    if (text.isEmpty())
        return fail(error, msg::fileTruncated(path));

    // Line 1: ColMax.
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const char16_t* lineEnd = FindLineEnd(p, end);
    if (lineEnd == end)
        return fail(error, msg::fileTruncated(path));
    const qint32 colMax = ValInt(QStringView(p, lineEnd - p));
    p = lineEnd + 2;
    if (colMax > def.fields - 1)
        return fail(error, msg::tooManyFields(path, def.fields - 1));
    if (colMax < def.firstCachedField)
        return fail(error, msg::fileMalformed(path));

    // The rows. No cell holds a line break (the writer refuses one, and the
    // rulers keep "@" for it): a lone CR or LF is damage, and a table
    // holding one could not be written back.
    const qsizetype perRow = colMax - def.firstCachedField + 1;
    const qsizetype body = CountLines(QStringView(p, end - p));
    if (end[-1] != u'\n' || end[-2] != u'\r')
        return fail(error, msg::fileTruncated(path));
    if (CountLineBreakUnits(text) != 2 * (body + 1))
        return fail(error, msg::fileMalformed(path));
    if (body % perRow != 0)
        return fail(error, msg::fileTruncated(path));
    const qsizetype storedRows = body / perRow;
    if (storedRows == 0 && def.firstCachedRow == 0)
        return fail(error, msg::fileTruncated(path)); // row 0 is always stored
    const qsizetype lastRow = def.firstCachedRow + storedRows - 1;
    if (lastRow > def.lastRecordRow)
        return fail(error, msg::tooManyRecords(path, def.lastRecordRow));

    const size_t fields = static_cast<size_t>(def.fields);
    Table::Cells cells(static_cast<size_t>(lastRow + 1) * fields);
    for (qsizetype r = def.firstCachedRow; r <= lastRow; ++r) {
        QString* row = cells.data() + static_cast<size_t>(r) * fields;
        row[0] = RowText(static_cast<int>(r));
        for (qsizetype f = def.firstCachedField; f <= colMax; ++f) {
            lineEnd = FindLineEnd(p, end);
            if (lineEnd != p)
                row[f] = QString::fromRawData(reinterpret_cast<const QChar*>(p), lineEnd - p);
            p = lineEnd + 2;
        }
    }
    out.file = std::move(file);
    out.cells = std::move(cells);
    out.colMax = colMax;
    out.lastRow = lastRow;
    return true;
}

// The parsed cells become the table's.
void adoptParsed(CorpusStore& s, TableId id, ParsedCache&& parsed) {
    const size_t fields = static_cast<size_t>(Def(id).fields);
    Table& table = s.table(id);
    if (id == TableId::Dat) {
        // The table keeps every text it adopts: the compact block first,
        // then the file with the rows.
        LineFileText compact = compactSearchedTexts(parsed.cells, parsed.lastRow + 1, fields);
        table.adopt(std::move(compact), Table::Cells(), 0);
    }
    table.adopt(std::move(parsed.file), std::move(parsed.cells),
                static_cast<int>(parsed.lastRow + 1));
    s.colMax(id) = parsed.colMax;
    s.itemCount(id) = static_cast<qint32>(parsed.lastRow);
    if (id == TableId::Mok)
        s.MokItemCount0 = s.MokItemCount;
}

} // namespace

int MemosInTable(const CorpusStore& s, TableId id) {
    const Table& table = s.table(id);
    int memos = 0;
    for (int field : MemoFieldsOf(id)) {
        for (qint32 row = 1; row <= s.itemCount(id); ++row)
            memos += table(field, row).isEmpty() ? 0 : 1;
    }
    return memos;
}

namespace {

// What the proofs that the loader and the memo save make use during a start
// (MemoProofScope).
MemoProofSettings g_proofSettings;

// The count of memos in the cells of a table's rows 1..lastRow.
int memosInCells(TableId id, const Table::Cells& cells, int lastRow) {
    const size_t fields = static_cast<size_t>(Def(id).fields);
    int memos = 0;
    for (int field : MemoFieldsOf(id)) {
        for (int row = 1; row <= lastRow; ++row)
            memos += cells[static_cast<size_t>(row) * fields + static_cast<size_t>(field)].isEmpty()
                         ? 0
                         : 1;
    }
    return memos;
}

// How often a window is told while a file is proven.
constexpr std::chrono::milliseconds kProofProgressEvery{100};

// A memo cache's bytes proven, against the export files of exportFolder
// (resolved) and the corrections of the proof settings, with their progress.
void proveBytes(TableId id, const QByteArray& bytes, const QString& exportFolder,
                const CorrectionSteps* corrections, MemoCacheProofOptions options,
                MemoCacheProof& proof) {
    options.path = CachePath(id);
    options.exportFolder = exportFolder;
    options.corrections = corrections;
    const MemoProofSettings& settings = g_proofSettings;
    if (!settings.progress && !settings.begin) {
        ProveMemoCache(id, bytes, options, proof);
        return;
    }
    // A window waits: the file is proven on a thread of its own (in a store
    // of its own, with nothing of this thread's but what it is given here),
    // and the window is told on this thread, once the rows begin to be
    // proven and then every tenth of a second until they are, whatever part
    // of the proof is running. A file its fingerprint describes is taken at
    // once: no word of it.
    std::atomic<bool> begun{false};
    options.progress = [&begun] { begun.store(true); };
    const QString path = options.path;
    bool told = false;
    const auto tell = [&] {
        if (!begun.load())
            return;
        if (!told && settings.begin)
            settings.begin(path);
        told = true;
        if (settings.progress)
            settings.progress();
    };
    RunWhileWaiting([&] { ProveMemoCache(id, bytes, options, proof); }, tell, kProofProgressEvery);
    // Proven before the first look: the window says so all the same.
    if (!told)
        tell();
}

// What a proof found, kept for the start and for the memo save.
void keepFinding(CorpusStore& s, TableId id, MemoCacheProof& proof, const QString& exportFolder,
                 const CorrectionSteps* corrections) {
    CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
    found = CorpusStore::MemoCacheFinding();
    found.fileHash = proof.fileHash;
    found.fileSize = proof.fileSize;
    found.ownForm = proof.ownForm;
    found.putBack = proof.putBack;
    found.linesPutBack = proof.moved.putBack;
    found.movedMemos = proof.moved.count;
    found.movedUnits = proof.moved.units;
    found.byExport = proof.byExport;
    found.fingerprinted = proof.fingerprinted;
    found.exportFolder = exportFolder;
    found.corrections = corrections;
    switch (proof.verdict) {
    case MemoCacheProof::Verdict::Sound:
        break;
    case MemoCacheProof::Verdict::Whole:
        found.kind = CorpusStore::MemoCacheFinding::Proven;
        found.rowsDiffering = proof.rowsDiffering;
        found.memos = MemosInTable(s, id);
        break;
    case MemoCacheProof::Verdict::Unproven:
        found.kind = CorpusStore::MemoCacheFinding::Unproven;
        break;
    case MemoCacheProof::Verdict::Damaged:
        found.kind = CorpusStore::MemoCacheFinding::Damaged;
        found.damage = proof.damage;
        found.named = proof.named;
        found.allKept = proof.allKept;
        found.edited = proof.edited;
        found.lastRow = proof.lastRow;
        found.colMax = proof.colMax;
        found.memos = memosInCells(id, proof.cells, proof.lastRow);
        found.cells = std::make_shared<Table::Cells>(std::move(proof.cells));
        break;
    }
}

// The proof a kept finding stands for (keepFinding the other way round), for
// the same bytes; a damaged file's rows move out of the finding.
void takeFinding(CorpusStore::MemoCacheFinding& found, const QByteArray& bytes,
                 MemoCacheProof& proof) {
    proof.fileHash = found.fileHash;
    proof.fileSize = found.fileSize;
    proof.ownForm = found.ownForm;
    proof.putBack = found.putBack;
    proof.moved = {found.linesPutBack, found.movedMemos, found.movedUnits};
    proof.byExport = found.byExport;
    proof.fingerprinted = found.fingerprinted;
    if (found.kind != CorpusStore::MemoCacheFinding::Damaged) {
        proof.verdict = found.kind == CorpusStore::MemoCacheFinding::Proven
                            ? MemoCacheProof::Verdict::Whole
                            : MemoCacheProof::Verdict::Unproven;
        proof.rowsDiffering = found.rowsDiffering;
        proof.text = CanonicalCacheText(bytes, found.putBack);
    } else {
        proof.verdict = MemoCacheProof::Verdict::Damaged;
        proof.damage = found.damage;
        proof.named = found.named;
        proof.allKept = found.allKept;
        proof.edited = found.edited;
        proof.cells = std::move(*found.cells);
        proof.lastRow = found.lastRow;
        proof.colMax = found.colMax;
        found.cells.reset();
    }
}

// The bytes go once they are proven (the memory they take).
bool proveAndRead(CorpusStore& s, TableId id, QByteArray& bytes,
                  const MemoCacheProofOptions& options, QString* error);

// A memo cache: taken at once when its fingerprint describes it, else
// proven row by row.
bool readMemoTable(CorpusStore& s, TableId id, QString* error) {
    const QString path = CachePath(id);
    s.MemoCacheFindings[static_cast<size_t>(id)] = CorpusStore::MemoCacheFinding();
    MemoCacheProofOptions options;
    // The file as read: proven as it stands when nothing of it was left out.
    LineFileText file;
    bool allBytes = false;
    {
        QString why;
        if (!ReadLineFileTextAsIs(path, file, &why)) {
            // A memo cache is not given up for want of memory.
            ThrowWhenOutOfMemory(why, path);
            return fail(error, why);
        }
        // An odd last byte is not in the text: such a file is not as written.
        allBytes = QFileInfo(path).size() == file.bytes().size();
        FileHashCheck check(id, path, file);
        if (check.fingerprinted() && file.hasMark() && allBytes) {
            ParsedCache parsed;
            if (parseCache(id, path, std::move(file), parsed, nullptr) && check.described()) {
                adoptParsed(s, id, std::move(parsed));
                return true;
            }
            options.fileHash = check.hash();
            options.fileHashKnown = true;
        }
    }
    // Not as a fingerprint knows it: the rows are proven.
    QByteArray bytes;
    if (allBytes && !file.bytes().isEmpty()) {
        bytes = QByteArray::fromRawData(file.bytes().data(), file.bytes().size());
        options.source = &file;
    } else {
        file = LineFileText();
        if (!readMemoCacheBytes(path, bytes, error))
            return false;
    }
    if (options.fileHashKnown && bytes.size() % 2 != 0)
        options.fileHashKnown = false;
    return proveAndRead(s, id, bytes, options, error);
}

bool proveAndRead(CorpusStore& s, TableId id, QByteArray& bytes,
                  const MemoCacheProofOptions& options, QString* error) {
    const QString path = CachePath(id);
    MemoCacheProof proof;
    proveBytes(id, bytes, s.DataPath, g_proofSettings.corrections, options, proof);
    bytes = QByteArray();
    if (proof.verdict == MemoCacheProof::Verdict::Damaged) {
        keepFinding(s, id, proof, s.DataPath, g_proofSettings.corrections);
        // Nothing told more than the form: the loader's own words.
        if (!proof.named) {
            LineFileText file;
            ParsedCache parsed;
            QString message;
            if (ReadLineFileTextAsIs(path, file, &message) &&
                !parseCache(id, path, std::move(file), parsed, &message))
                return fail(error, message);
        }
        return fail(error, proof.damage);
    }
    ParsedCache parsed;
    if (!parseCache(id, path, std::move(proof.text), parsed, error))
        return false;
    adoptParsed(s, id, std::move(parsed));
    keepFinding(s, id, proof, s.DataPath, g_proofSettings.corrections);
    return true;
}

// Reads one table's cache into the store. On failure the table is unchanged.
bool readTable(CorpusStore& s, TableId id, QString* error) {
    if (HasFingerprint(id))
        return readMemoTable(s, id, error);
    const QString path = CachePath(id);
    LineFileText file;
    if (!ReadLineFileText(path, file, error))
        return false;
    ParsedCache parsed;
    if (!parseCache(id, path, std::move(file), parsed, error))
        return false;
    adoptParsed(s, id, std::move(parsed));
    return true;
}

// The fingerprint entry of a memo table's rows as a cache of ColMax colMax
// holds them, for the bytes of that cache.
CacheFingerprint fingerprintOfTable(const CorpusStore& s, TableId id, qint32 colMax,
                                    quint64 fileHash, qint64 fileSize) {
    const TableDef& def = Def(id);
    const Table& table = s.table(id);
    const int keyField = FingerprintKeyField(id);
    const std::vector<int> memoSlotsOfRow = MemoSlotsOf(id, colMax);
    const qsizetype perRow = colMax - def.firstCachedField + 1;
    CacheFingerprint print;
    print.fileHash = fileHash;
    print.fileSize = fileSize;
    print.colMax = colMax;
    print.memoCount = static_cast<int>(MemoFieldsOf(id).size());
    std::vector<quint64> lines(static_cast<size_t>(perRow));
    std::vector<QStringView> memoTexts(static_cast<size_t>(print.memoCount));
    for (qint32 r = def.firstCachedRow; r <= s.itemCount(id); ++r) {
        std::vector<quint64> memos(static_cast<size_t>(print.memoCount),
                                   CacheLineHash(QStringView()));
        std::fill(memoTexts.begin(), memoTexts.end(), QStringView());
        for (qsizetype k = 0; k < perRow; ++k) {
            const QString& cell = table(def.firstCachedField + static_cast<int>(k), r);
            lines[static_cast<size_t>(k)] = CacheLineHash(cell);
            if (const int m = memoSlotsOfRow[static_cast<size_t>(k)]; m >= 0) {
                memos[static_cast<size_t>(m)] = lines[static_cast<size_t>(k)];
                memoTexts[static_cast<size_t>(m)] = cell;
            }
        }
        const RowHashes h = HashRow(lines, 0, perRow, memoSlotsOfRow);
        print.rows.push_back(h.row);
        print.plains.push_back(h.plain);
        print.memos.insert(print.memos.end(), memos.begin(), memos.end());
        if (print.memoCount >= 2)
            print.joins.push_back(MemoJoinHash(memoTexts));
        if (keyField > 0)
            print.keys.push_back(table(keyField, r));
    }
    return print;
}

// In memory the rulers hold line feeds where the cache holds "@".
void rulerMarksToLineFeeds(CorpusStore& s) {
    for (qint32 r = 1; r <= s.NenItemCount; ++r) {
        for (int f : kNenRulerFields) {
            const QString& cell = s.Nen(f, r);
            if (cell.contains(QLatin1Char('@'))) {
                QString text = cell;
                text.replace(QLatin1Char('@'), QLatin1Char('\n'));
                s.Nen.set(f, r, std::move(text));
            }
        }
    }
}

} // namespace

MemoProofScope::MemoProofScope(MemoProofSettings settings)
    : m_before(std::move(g_proofSettings)) {
    g_proofSettings = std::move(settings);
}

MemoProofScope::~MemoProofScope() {
    g_proofSettings = std::move(m_before);
}

QString CachePath(TableId id) {
    return Store().DataPath + QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
}

bool ReadData(int group, QString* error) {
    if (group < 0 || group > kLastGroup)
        return true;
    CorpusStore& s = Store();
    const size_t g = static_cast<size_t>(group);
    static_assert(kGroupCount == std::tuple_size_v<decltype(s.DataLoaded)>);
    if (s.DataLoaded[g]) {
        if (!s.DataLoadError[g].isEmpty())
            return fail(error, s.DataLoadError[g]);
        return true;
    }
    // The flag is set before any file is opened: a group is read once per
    // process, whatever happens to its files later.
    s.DataLoaded[g] = 1;

    std::vector<TableId> tables;
    for (const TableDef& def : TableDefs()) {
        if (def.group == group)
            tables.push_back(def.id);
    }
    for (TableId id : tables)
        s.table(id).loadIncomplete = true;
    for (TableId id : tables) {
        QString message;
        if (!readTable(s, id, &message)) {
            s.DataLoadError[g] = message;
            return fail(error, message);
        }
        s.table(id).loadIncomplete = false;
    }

    if (group == 1)
        ConvDic2();
    else if (group == 3)
        rulerMarksToLineFeeds(s);
    return true;
}

void ForgetLoadedGroups() {
    CorpusStore& s = Store();
    s.DataLoaded.fill(0);
    s.MemoCacheFindings.fill(CorpusStore::MemoCacheFinding());
    for (QString& e : s.DataLoadError)
        e.clear();
    s.MokMarkOn.assign(1, 0);
    s.MokMarkOnCount = 0;
    s.MokMarkOff.assign(1, 0);
    s.MokMarkOffCount = 0;
    s.DatOrderRead = {};
    s.DatHeading.assign(1, 0);
    s.SDatHeading.assign(1, 0);
    s.DatRowHeading = {};
}

bool WriteCache(TableId id, QString* error) {
    return WriteCacheFile(id, CachePath(id), error);
}

bool WriteCacheFile(TableId id, const QString& path, QString* error, const QString& replacing,
                    bool describeReplaced) {
    CorpusStore& s = Store();
    const TableDef& def = Def(id);
    const Table& table = s.table(id);
    if (table.loadIncomplete)
        return fail(error, msg::tableIncomplete(path));
    const qint32 itemCount = s.itemCount(id);
    if (s.colMax(id) < def.firstCachedField || itemCount < 0)
        return fail(error, msg::tableNotFilled(path));
    if (s.colMax(id) > def.fields - 1)
        return fail(error, msg::tooManyFields(path, def.fields - 1));
    // Every field of the column list: a cache of an older, narrower list
    // loaded with fewer fields still gets the memos of the fields beyond.
    const qint32 colMax = ListColMax(id);
    if (itemCount > def.lastRecordRow)
        return fail(error, msg::tooManyRecords(path, def.lastRecordRow));

    const bool rulers = id == TableId::Nen;
    qsizetype chars = 4;
    for (qint32 r = def.firstCachedRow; r <= itemCount; ++r) {
        for (qint32 f = def.firstCachedField; f <= colMax; ++f)
            chars += table(f, r).size() + 2;
    }
    LineFileBuilder builder(chars);
    builder.add(NumText(colMax));
    for (qint32 r = def.firstCachedRow; r <= itemCount; ++r) {
        for (qint32 f = def.firstCachedField; f <= colMax; ++f) {
            const QString& cell = table(f, r);
            bool added;
            if (rulers && isRulerField(f) && cell.contains(QLatin1Char('\n'))) {
                QString text = cell;
                text.replace(QLatin1Char('\n'), QLatin1Char('@'));
                added = builder.add(text);
            } else {
                added = builder.add(cell);
            }
            if (!added)
                return fail(error, msg::lineBreakInValue(path, builder.lineCount() + 1));
        }
    }
    const QByteArray& bytes = builder.bytes();
    // A memo cache that nothing could prove when it was loaded (no usable
    // fingerprint, no export files) gets none now either: a fingerprint
    // would make whatever damage it holds look sound from then on.
    const bool unproven = s.MemoCacheFindings[static_cast<size_t>(id)].kind ==
                              CorpusStore::MemoCacheFinding::Unproven &&
                          path == CachePath(id);
    if (HasFingerprint(id) && !unproven) {
        const CacheFingerprint print = fingerprintOfTable(
            s, id, colMax, CacheFileHash(bytes.constData(), bytes.size()), bytes.size());
        const QString replaced = !describeReplaced     ? QString()
                                 : replacing.isEmpty() ? path
                                                       : replacing;
        if (!WriteFingerprintedCache(id, path, bytes, print, replaced, error))
            return false;
    } else if (!WriteFileAtomically(path, bytes, error)) {
        return false;
    }
    s.colMax(id) = colMax;
    return true;
}

bool SalvageCache(TableId id, CacheSalvage& result, QString* error, const SalvageOptions& options) {
    result = CacheSalvage();
    const QString path = CachePath(id);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    result.there = true;
    QByteArray bytes;
    if (!readMemoCacheBytes(path, bytes, error))
        return false;
    CorpusStore& s = Store();
    Table& table = s.table(id);
    const QString folder = options.exportFolder.isEmpty() ? s.DataPath : options.exportFolder;
    CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
    // What the load of this start found of the same bytes, against the same
    // export and corrections, is not proven again.
    const bool loaded =
        found.kind != CorpusStore::MemoCacheFinding::None && found.fileSize == bytes.size() &&
        found.exportFolder == folder && found.corrections == options.corrections &&
        CacheFileHash(bytes.constData(), bytes.size()) == found.fileHash &&
        (found.kind != CorpusStore::MemoCacheFinding::Damaged || found.cells != nullptr);
    MemoCacheProof proof;
    if (loaded)
        takeFinding(found, bytes, proof);
    else
        proveBytes(id, bytes, folder, options.corrections, MemoCacheProofOptions(), proof);
    bytes = QByteArray();
    // (Once the table holds what the file gives.)
    const auto describe = [&]() -> msg::DifferingCache {
        return {path, proof.rowsDiffering, MemosInTable(s, id), proof.byExport,
                {proof.moved.putBack, proof.moved.count, proof.moved.units}};
    };
    if (proof.verdict != MemoCacheProof::Verdict::Damaged) {
        ParsedCache parsed;
        QString message;
        if (parseCache(id, path, std::move(proof.text), parsed, &message)) {
            adoptParsed(s, id, std::move(parsed));
            table.loadIncomplete = false;
            keepFinding(s, id, proof, folder, options.corrections);
            result.ownForm = proof.ownForm;
            result.rewritten = !proof.ownForm || !proof.putBack.empty();
            result.differs = proof.verdict == MemoCacheProof::Verdict::Whole &&
                             (proof.rowsDiffering > 0 || result.rewritten);
            result.differing = describe();
            return true;
        }
        // A text that the proof took whole and the loader does not: no row
        // can be given.
        proof.verdict = MemoCacheProof::Verdict::Damaged;
        proof.damage = message;
        proof.cells.clear();
        proof.lastRow = 0;
        proof.allKept = false;
    }
    const size_t fields = static_cast<size_t>(Def(id).fields);
    proof.cells.resize(static_cast<size_t>(proof.lastRow + 1) * fields);
    table.adopt(LineFileText(), std::move(proof.cells), proof.lastRow + 1);
    s.colMax(id) = proof.colMax;
    s.itemCount(id) = proof.lastRow;
    // A salvaged table is never written back, even when every row is in it.
    result.damaged = !proof.allKept;
    result.edited = proof.edited;
    result.differing = describe();
    table.loadIncomplete = true;
    result.damage = proof.damage;
    result.proven = proof.named;
    return true;
}

namespace {

// The first of "<file>.damaged", "-2", "-3"... that is free or a regular
// file whose bytes sameBytes(copy, size) finds equal to the file's.
QString damagedCopyName(const QString& path,
                        const std::function<bool(const QString&, qint64)>& sameBytes) {
    const QString base = path + QStringLiteral(".damaged");
    QString copy = base;
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n) {
        // A start stopped after the copy finds it again.
        const QFileInfo kept(copy);
        if (kept.isFile() && sameBytes(copy, kept.size()))
            return copy;
        copy = base + QLatin1Char('-') + QString::number(n);
    }
    return copy;
}

bool fileHolds(const QString& path, const QByteArray& bytes) {
    QByteArray held;
    return ReadFileBytes(path, held, nullptr) && held == bytes;
}

} // namespace

QString DamagedCopyName(const QString& path, const QByteArray& bytes) {
    return damagedCopyName(path, [&](const QString& copy, qint64 size) {
        return size == bytes.size() && fileHolds(copy, bytes);
    });
}

QString DamagedCopyName(const QString& path) {
    const qint64 size = QFileInfo(path).size();
    std::optional<QByteArray> bytes;
    return damagedCopyName(path, [&](const QString& copy, qint64 copySize) {
        if (copySize != size)
            return false;
        if (!bytes) {
            bytes.emplace();
            ReadFileBytes(path, *bytes, nullptr);
        }
        return fileHolds(copy, *bytes);
    });
}

bool KeepDamagedCopy(const QString& path, QString* keptAs, QString* error) {
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    const QString copy = DamagedCopyName(path, bytes);
    if (keptAs)
        *keptAs = copy;
    if (QFileInfo(copy).isFile())
        return true; // the same bytes are kept there already
    return WriteFileAtomically(copy, bytes, error);
}

bool AdoptProvenMemoCache(TableId id, QString* keptAs, QString* error) {
    CorpusStore& s = Store();
    CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
    if (found.kind != CorpusStore::MemoCacheFinding::Proven)
        return true;
    const QString path = CachePath(id);
    // Read a piece at a time: the start holds its tables already.
    quint64 hash = 0;
    qint64 size = 0;
    if (!CheckReadableFile(path, error))
        return false;
    if (!CacheFileHashOf(path, hash, size))
        return fail(error, msg::fileUnreadable(path));
    if (size != found.fileSize || hash != found.fileHash)
        return fail(error, msg::fileChangedSinceLoad(path));
    if (!found.rewritten()) {
        // The file stays as it is: its fingerprint describes it from now on.
        // One that differs from what the program last wrote (or, without a
        // fingerprint, from what the build makes) is kept as found all the
        // same: the next write of the cache replaces it.
        if (found.differs() && !KeepDamagedCopy(path, keptAs, error))
            return false;
        if (!WriteFingerprintOnly(id, path, fingerprintOfTable(s, id, s.colMax(id), hash, size),
                                  error))
            return false;
    } else {
        // Written again in the program's own form (its lines put back), the
        // file as found kept. Until the new cache stands, no fingerprint
        // describes the file as found: a start after a kill proves it again.
        if (!KeepDamagedCopy(path, keptAs, error) ||
            !WriteCacheFile(id, path, error, QString(), false))
            return false;
    }
    found = CorpusStore::MemoCacheFinding();
    return true;
}

} // namespace tavelor
