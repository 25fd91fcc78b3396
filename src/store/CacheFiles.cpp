#include "store/CacheFiles.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/CacheFingerprint.h"
#include "store/DictionaryViews.h"
#include "store/MemoTransfer.h"
#include "store/StoreMessages.h"

#include <QFileInfo>
#include <cstring>
#include <algorithm>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

namespace tavelor {

namespace {

constexpr int kGroupCount = 11;
constexpr int kLastGroup = 6;
constexpr int kMaxRows = 40001;

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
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

// The highest memo field of a table (0 for a table without memos).
int lastMemoField(TableId id) {
    const std::vector<int> fields = MemoFieldsOf(id);
    return fields.empty() ? 0 : *std::max_element(fields.begin(), fields.end());
}

// The hash of a memo cache's bytes, made on a thread of its own while the
// loader splits the same bytes (the bytes are only read by both).
class FileHashCheck {
public:
    FileHashCheck(const QString& path, const LineFileText& file) {
        if (!ReadFingerprints(FingerprintPath(path), m_prints))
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
    // Whether an entry of the fingerprint describes the bytes.
    bool described() {
        const quint64 hash = m_hash.get();
        return std::any_of(m_prints.begin(), m_prints.end(),
                           [&](const CacheFingerprint& e) { return e.describes(hash, m_size); });
    }

private:
    std::vector<CacheFingerprint> m_prints;
    std::future<quint64> m_hash;
    qint64 m_size = 0;
};

bool readTableChecked(CorpusStore& s, TableId id, QString* error);

// Reads one table's cache into the store. On failure the table is unchanged;
// a memo cache's damage is named as its salvage names it.
bool readTable(CorpusStore& s, TableId id, QString* error) {
    QString message;
    if (readTableChecked(s, id, &message))
        return true;
    if (HasFingerprint(id) && QFileInfo(CachePath(id)).isFile())
        message = MemoCacheDamage(id, message);
    return fail(error, message);
}

bool readTableChecked(CorpusStore& s, TableId id, QString* error) {
    const TableDef& def = Def(id);
    const QString path = CachePath(id);
    LineFileText file;
    if (!ReadLineFileText(path, file, error))
        return false;
    std::optional<FileHashCheck> check;
    if (HasFingerprint(id))
        check.emplace(path, file);
    const QStringView text = file.text();
    if (text.isEmpty())
        return fail(error, msg::fileTruncated(path));

    // Line 1: ColMax.
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const char16_t* lineEnd = FindLineEnd(p, end);
    const qint32 colMax = ValInt(QStringView(p, lineEnd - p));
    p = lineEnd + 2;
    if (colMax > def.fields - 1)
        return fail(error, msg::tooManyFields(path, def.fields - 1));
    if (colMax < def.firstCachedField)
        return fail(error, msg::fileMalformed(path));
    // A memo cache that does not reach its memo fields has lost its first
    // line (a fingerprint tells that and more).
    if (check && !check->fingerprinted() && colMax < lastMemoField(id))
        return fail(error, msg::fileMalformed(path));

    // The rows, checked whole before anything is kept. No cell holds a line
    // break (the writer refuses one, and the rulers keep "@" for it): a lone
    // CR or LF is damage, and a table holding one could not be written back.
    const qsizetype perRow = colMax - def.firstCachedField + 1;
    const qsizetype body = CountLines(QStringView(p, end - p));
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

    // The cells point into the text, which the table keeps.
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

    // Every byte as written, when the cache has a fingerprint.
    if (check && check->fingerprinted() && !check->described())
        return fail(error, msg::fileMalformed(path));

    Table& table = s.table(id);
    if (id == TableId::Dat) {
        // The table keeps every text it adopts: the compact block first,
        // then the file with the rows.
        LineFileText compact = compactSearchedTexts(cells, lastRow + 1, fields);
        table.adopt(std::move(compact), Table::Cells(), 0);
    }
    table.adopt(std::move(file), std::move(cells), static_cast<int>(lastRow + 1));
    s.colMax(id) = colMax;
    s.itemCount(id) = static_cast<qint32>(lastRow);
    if (id == TableId::Mok)
        s.MokItemCount0 = s.MokItemCount;
    return true;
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

QString RowText(int row) {
    static const std::vector<QString> texts = [] {
        std::vector<QString> t(kMaxRows);
        for (int r = 0; r < kMaxRows; ++r)
            t[static_cast<size_t>(r)] = QString::number(r);
        return t;
    }();
    if (row < 0 || row >= kMaxRows)
        return QString::number(row);
    return texts[static_cast<size_t>(row)];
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

bool WriteCacheFile(TableId id, const QString& path, QString* error, const QString& replacing) {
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
    // A memo table's fingerprint: a hash of every row, and its key.
    const bool fingerprinted = HasFingerprint(id);
    const int keyField = fingerprinted ? FingerprintKeyField(id) : 0;
    CacheFingerprint print;
    qsizetype chars = 4;
    for (qint32 r = def.firstCachedRow; r <= itemCount; ++r) {
        for (qint32 f = def.firstCachedField; f <= colMax; ++f)
            chars += table(f, r).size() + 2;
    }
    LineFileBuilder builder(chars);
    builder.add(NumText(colMax));
    for (qint32 r = def.firstCachedRow; r <= itemCount; ++r) {
        RowHasher row;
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
            if (fingerprinted)
                row.add(CacheLineHash(cell));
        }
        if (fingerprinted) {
            print.rows.push_back(row.value());
            if (keyField > 0)
                print.keys.push_back(table(keyField, r));
        }
    }
    const QByteArray& bytes = builder.bytes();
    if (fingerprinted) {
        print.fileHash = CacheFileHash(bytes.constData(), bytes.size());
        print.fileSize = bytes.size();
        print.colMax = colMax;
        if (!WriteFingerprintedCache(path, bytes, print, replacing.isEmpty() ? path : replacing,
                                     error))
            return false;
    } else if (!WriteFileAtomically(path, bytes, error)) {
        return false;
    }
    s.colMax(id) = colMax;
    return true;
}

} // namespace tavelor
