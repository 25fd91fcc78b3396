// The salvage of a memo cache before a rebuild (CacheFiles.h, SalvageCache).
//
// A cache holds one value per line. A sound one is taken whole. In a damaged
// one a lost or added line end moves every value after it into the next or
// the previous field, and a lost or added odd count of bytes puts every
// byte after it into the other byte alignment, so nothing is taken by its
// place in the file: each row is proven by itself, wherever it stands.
//
// With a fingerprint (CacheFingerprint.h) a row is proven by its hash: the
// hash of every window of as many lines as a row holds is looked up among
// the rows' hashes, in the file read as it is, read from one byte further,
// and (for a file saved again in another encoding) in that encoding's text.
// A row found so holds the very values it was written with.
//
// Without a fingerprint a row is proven by its values: its key must name a
// row of the table that the build makes of the export files, and every value
// of the row but its memos must be that row's, the values after the memos
// included (a line end lost or added inside the row moves them). The memos
// themselves cannot be checked there; one that holds a lone line break was
// damaged where it stands and is not taken.
//
// Rows that are not proven give nothing: their memos stay in the damaged
// file, which the rebuild keeps aside.

#include "store/CacheFiles.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/CacheBuild.h"
#include "store/CacheFingerprint.h"
#include "store/MemoTransfer.h"
#include "store/StoreMessages.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavelor {

namespace {

bool lineBreakIn(QStringView line) {
    return line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'));
}

bool startsWithMark(const QByteArray& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

// The text of a cache's bytes that lack the byte-order mark of UTF-16LE:
// UTF-16BE with its mark, UTF-8 with or without its mark (bytes that hold no
// zero byte and decode without error). nullopt for anything else.
std::optional<QString> textInOtherEncoding(const QByteArray& bytes) {
    const auto starts = [&](const char* mark, qsizetype n) {
        return bytes.size() >= n && memcmp(bytes.constData(), mark, static_cast<size_t>(n)) == 0;
    };
    if (starts("\xFE\xFF", 2)) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return QString(decoder(QByteArrayView(bytes).sliced(2)));
    }
    const qsizetype skip = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
    if (bytes.indexOf('\0') >= 0)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// One way of reading a damaged cache's bytes as text, and its lines.
struct Reading {
    enum Kind {
        Aligned,      // UTF-16LE from the byte-order mark on: line 0 is ColMax
        Shifted,      // UTF-16LE from one byte further
        OtherEncoding // the file saved again as UTF-8 or UTF-16BE
    };
    Kind kind = Aligned;
    QString text;
    std::vector<QStringView> lines; // without their CR LF
    QStringView torn;               // what follows the last CR LF
    std::vector<quint64> hashes;    // of each line, once asked for

    const std::vector<quint64>& lineHashes() {
        if (hashes.size() != lines.size()) {
            hashes.resize(lines.size());
            for (size_t i = 0; i < lines.size(); ++i)
                hashes[i] = CacheLineHash(lines[i]);
        }
        return hashes;
    }
};

// The lines of a text (without their CR LF) as views into it; returns what
// follows the last CR LF.
QStringView splitLines(QStringView text, std::vector<QStringView>& lines) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t* lineEnd = FindLineEnd(p, end);
        if (lineEnd == end)
            break;
        lines.emplace_back(p, lineEnd - p);
        p = lineEnd + 2;
    }
    return QStringView(p, end - p);
}

void splitLines(Reading& r) {
    r.torn = splitLines(r.text, r.lines);
}

Reading utf16From(const QByteArray& bytes, qsizetype from, Reading::Kind kind) {
    Reading r;
    r.kind = kind;
    const qsizetype units = std::max<qsizetype>(0, (bytes.size() - from) / 2);
    r.text.resize(units);
    if (units > 0)
        std::memcpy(r.text.data(), bytes.constData() + from, static_cast<size_t>(units) * 2);
    splitLines(r);
    return r;
}

// Every reading that may hold rows of the file.
std::vector<Reading> readingsOf(const QByteArray& bytes) {
    std::vector<Reading> readings;
    const bool mark = startsWithMark(bytes);
    readings.push_back(utf16From(bytes, mark ? 2 : 0, Reading::Aligned));
    if (bytes.size() > 2)
        readings.push_back(utf16From(bytes, mark ? 3 : 1, Reading::Shifted));
    if (!mark) {
        if (std::optional<QString> text = textInOtherEncoding(bytes)) {
            Reading r;
            r.kind = Reading::OtherEncoding;
            r.text = std::move(*text);
            splitLines(r);
            readings.push_back(std::move(r));
        }
    }
    return readings;
}

// Where a row was found: the reading and its first line.
struct Place {
    int reading = -1;
    qsizetype at = 0;
    bool found() const { return reading >= 0; }
};

// The rows proven in a file, for one width of a row.
struct Proof {
    qint32 colMax = 0;
    qsizetype perRow = 0;
    std::vector<Place> places; // by row index (see the two provers)
    int proven = 0;
};

// Keeps the first place found for a row, unless a later one stands where
// the row belongs.
void placeRow(Proof& proof, int index, Place place, bool inPlace) {
    Place& kept = proof.places[static_cast<size_t>(index)];
    if (!kept.found()) {
        kept = place;
        ++proof.proven;
    } else if (inPlace) {
        kept = place;
    }
}

// Of the rows a window's hash or key names, the one the window stands for:
// the one after the row found last, else the one whose place it is, else the
// first not yet found.
template <class InPlace>
int pickRow(const std::vector<int>& candidates, int previous, const Proof& proof,
            InPlace&& inPlace) {
    if (candidates.size() == 1)
        return candidates.front();
    for (int c : candidates) {
        if (c == previous + 1)
            return c;
    }
    for (int c : candidates) {
        if (inPlace(c))
            return c;
    }
    for (int c : candidates) {
        if (!proof.places[static_cast<size_t>(c)].found())
            return c;
    }
    return candidates.front();
}

// The rows of a fingerprint entry (index i: the table's first stored row
// plus i) found in the readings by their hashes.
Proof proveByFingerprint(const CacheFingerprint& entry, const TableDef& def,
                         std::vector<Reading>& readings) {
    Proof proof;
    proof.colMax = entry.colMax;
    proof.perRow = entry.colMax - def.firstCachedField + 1;
    proof.places.assign(entry.rows.size(), Place());
    if (proof.perRow <= 0)
        return proof;
    std::unordered_map<quint64, std::vector<int>> rowsOf;
    rowsOf.reserve(entry.rows.size());
    for (size_t i = 0; i < entry.rows.size(); ++i)
        rowsOf[entry.rows[i]].push_back(static_cast<int>(i));
    for (size_t ri = 0; ri < readings.size(); ++ri) {
        Reading& reading = readings[ri];
        const std::vector<quint64> windows = RollingRowHashes(reading.lineHashes(), proof.perRow);
        int previous = -2;
        for (size_t at = 0; at < windows.size(); ++at) {
            const auto hit = rowsOf.find(windows[at]);
            if (hit == rowsOf.end())
                continue;
            const qsizetype line = static_cast<qsizetype>(at);
            const auto inPlace = [&](int i) {
                return reading.kind == Reading::Aligned && line == 1 + i * proof.perRow;
            };
            const int i = pickRow(hit->second, previous, proof, inPlace);
            placeRow(proof, i, {static_cast<int>(ri), line}, inPlace(i));
            previous = i;
        }
    }
    return proof;
}

// The table that the build makes of a memo table's export, in a store of
// its own; nullptr when the export cannot be read.
struct BuiltTable {
    std::unique_ptr<CorpusStore> store;
    const Table& table() const { return store->table(id); }
    qint32 itemCount() const { return store->itemCount(id); }
    TableId id = TableId::Dat;
};

std::optional<BuiltTable> buildFromExport(TableId id, const QString& exportFolder,
                                          const CorrectionSteps* corrections) {
    SideStore side;
    const CorrectionSteps programs;
    if (!BuildMemoTableAlone(id, exportFolder, corrections ? *corrections : programs, nullptr))
        return std::nullopt;
    BuiltTable built;
    built.id = id;
    built.store = side.finish();
    return built;
}

// The field by which a row of a memo table is looked up in the built table:
// its key (the system number), or the sutra's 法華No.
int lookupFieldOf(TableId id) {
    const int key = FingerprintKeyField(id);
    return key > 0 ? key : 1;
}

// The rows of the built table (index: its row) found in the readings with
// every value but their memos the built row's, for rows of colMax fields.
Proof proveByExport(const BuiltTable& built, qint32 colMax, const TableDef& def,
                    const std::vector<int>& memoFields, std::vector<Reading>& readings) {
    Proof proof;
    proof.colMax = colMax;
    proof.perRow = colMax - def.firstCachedField + 1;
    const qint32 rows = built.itemCount();
    proof.places.assign(static_cast<size_t>(rows) + 1, Place());
    const int lookup = lookupFieldOf(def.id);
    if (proof.perRow <= 0 || lookup > colMax)
        return proof;
    const Table& t = built.table();
    std::vector<bool> isMemo(static_cast<size_t>(proof.perRow), false);
    for (int f : memoFields) {
        if (f >= def.firstCachedField && f <= colMax)
            isMemo[static_cast<size_t>(f - def.firstCachedField)] = true;
    }
    // Each row is looked up by its key, or, when that is empty, by its first
    // value that is not empty and not a memo (a row with none cannot be told
    // from an empty one, and is not proven).
    std::vector<std::pair<qsizetype, std::unordered_map<quint64, std::vector<int>>>> anchors;
    const auto anchorAt = [&](qsizetype slot) -> std::unordered_map<quint64, std::vector<int>>& {
        for (auto& a : anchors) {
            if (a.first == slot)
                return a.second;
        }
        anchors.emplace_back(slot, std::unordered_map<quint64, std::vector<int>>());
        return anchors.back().second;
    };
    anchorAt(lookup - def.firstCachedField).reserve(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r) {
        qsizetype slot = lookup - def.firstCachedField;
        if (t(lookup, r).isEmpty()) {
            slot = -1;
            for (qsizetype k = 0; k < proof.perRow && slot < 0; ++k) {
                if (!isMemo[static_cast<size_t>(k)] && !t(def.firstCachedField + static_cast<int>(k), r).isEmpty())
                    slot = k;
            }
            if (slot < 0)
                continue;
        }
        anchorAt(slot)[CacheLineHash(t(def.firstCachedField + static_cast<int>(slot), r))].push_back(r);
    }
    for (size_t ri = 0; ri < readings.size(); ++ri) {
        Reading& reading = readings[ri];
        const std::vector<quint64>& hashes = reading.lineHashes();
        const qsizetype count = static_cast<qsizetype>(reading.lines.size());
        const auto matches = [&](qsizetype at, int r) {
            for (qsizetype k = 0; k < proof.perRow; ++k) {
                if (!isMemo[static_cast<size_t>(k)] &&
                    reading.lines[static_cast<size_t>(at + k)] != t(def.firstCachedField + static_cast<int>(k), r))
                    return false;
            }
            return true;
        };
        int previous = -2;
        std::vector<int> matching;
        for (qsizetype at = 0; at + proof.perRow <= count; ++at) {
            matching.clear();
            for (const auto& [slot, rowsOf] : anchors) {
                const auto hit = rowsOf.find(hashes[static_cast<size_t>(at + slot)]);
                if (hit == rowsOf.end())
                    continue;
                for (int r : hit->second) {
                    if (matches(at, r))
                        matching.push_back(r);
                }
            }
            if (matching.empty())
                continue;
            const bool onGrid =
                reading.kind == Reading::Aligned && at >= 1 && (at - 1) % proof.perRow == 0;
            const int r = pickRow(matching, previous, proof, [&](int) { return onGrid; });
            placeRow(proof, r, {static_cast<int>(ri), at}, onGrid);
            previous = r;
        }
    }
    return proof;
}

// What the salvage gives: the table's cells, rows and ColMax.
struct Salvaged {
    Table::Cells cells;
    int rows = 0; // the last row
    qint32 colMax = 0;
    LineFileText text; // what the cells point into, for a file taken whole
};

QString cellOf(QStringView value) {
    return value.isEmpty() ? QString()
                           : QString::fromRawData(reinterpret_cast<const QChar*>(value.utf16()),
                                                  value.size());
}

// A file whose form is whole, taken as the loader takes it: every row.
// damage is set when it holds more rows than the table.
void takeWhole(const TableDef& def, LineFileText&& file, Salvaged& out, QString* damage) {
    const QStringView text = file.text();
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const char16_t* lineEnd = FindLineEnd(p, end);
    out.colMax = ValInt(QStringView(p, lineEnd - p));
    p = lineEnd + 2;
    const size_t fields = static_cast<size_t>(def.fields);
    const qsizetype perRow = out.colMax - def.firstCachedField + 1;
    const qsizetype stored = CountLines(QStringView(p, end - p)) / perRow;
    qsizetype last = def.firstCachedRow + stored - 1;
    if (last > def.lastRecordRow) {
        *damage = msg::tooManyRecords(CachePath(def.id), def.lastRecordRow);
        last = def.lastRecordRow;
    }
    out.rows = static_cast<int>(std::max<qsizetype>(last, 0));
    out.cells.resize(static_cast<size_t>(out.rows + 1) * fields);
    for (qsizetype r = def.firstCachedRow; r <= last; ++r) {
        QString* cell = out.cells.data() + static_cast<size_t>(r) * fields;
        cell[0] = RowText(static_cast<int>(r));
        for (qsizetype f = def.firstCachedField; f <= out.colMax; ++f) {
            lineEnd = FindLineEnd(p, end);
            cell[f] = cellOf(QStringView(p, lineEnd - p));
            p = lineEnd + 2;
        }
    }
    out.text = std::move(file);
}

// The values of a proven row into the cells of table row `row`; memo values
// that hold a line break are left out (false then).
bool copyRow(const Reading& reading, qsizetype at, const TableDef& def, const Proof& proof,
             const std::vector<int>& memoFields, int row, Salvaged& out) {
    QString* cell = out.cells.data() + static_cast<size_t>(row) * static_cast<size_t>(def.fields);
    bool whole = true;
    for (qsizetype k = 0; k < proof.perRow; ++k) {
        const int field = def.firstCachedField + static_cast<int>(k);
        const QStringView value = reading.lines[static_cast<size_t>(at + k)];
        const bool memo = std::find(memoFields.begin(), memoFields.end(), field) != memoFields.end();
        if (memo && lineBreakIn(value)) {
            whole = false;
            continue;
        }
        cell[field] = value.toString();
    }
    return whole;
}

// The form of a file as it stands: its first line, whether that is a ColMax
// that reaches the memo fields, and how its lines divide into rows of it.
struct Form {
    bool mark = false;
    qint32 colMax = 0;    // 0 when the first line is no usable ColMax
    qint32 written = 0;   // the number the first line holds
    bool whole = false;   // every line ended, no lone break, whole rows of colMax
    bool loneBreak = false;
    bool torn = false;    // the file ends inside a line
    bool partRow = false; // the lines do not divide into rows of colMax
};

Form formOf(const TableDef& def, const LineFileText& file, int lastMemo) {
    Form form;
    form.mark = file.hasMark();
    if (!form.mark)
        return form;
    std::vector<QStringView> lines;
    const QStringView torn = splitLines(file.text(), lines);
    form.torn = !torn.isEmpty();
    if (lines.empty())
        return form;
    const QStringView first = lines.front();
    const qint32 colMax = lineBreakIn(first) ? 0 : ValInt(first);
    form.written = colMax;
    if (colMax >= std::max(def.firstCachedField, lastMemo) && colMax <= def.fields - 1)
        form.colMax = colMax;
    form.loneBreak = std::any_of(lines.begin(), lines.end(), lineBreakIn) || lineBreakIn(torn);
    const qsizetype perRow = form.colMax - def.firstCachedField + 1;
    form.partRow = form.colMax == 0 || (static_cast<qsizetype>(lines.size()) - 1) % perRow != 0;
    form.whole = form.colMax > 0 && !form.torn && !form.loneBreak && !form.partRow;
    return form;
}

// What the form alone tells of a damaged file, as the loader names it.
QString formDamage(const Form& form, const TableDef& def, const QString& path) {
    if (!form.mark)
        return msg::notUtf16(path);
    if (form.written > def.fields - 1)
        return msg::tooManyFields(path, def.fields - 1);
    if (form.loneBreak || (form.colMax == 0 && !form.torn))
        return msg::fileMalformed(path);
    return form.torn || form.partRow ? msg::fileTruncated(path) : msg::fileMalformed(path);
}

// Whether the first line of a file read as it is says the ColMax its rows
// were written with, or the file ends inside that line.
bool headerSays(const Reading& aligned, qint32 colMax) {
    const QString expected = NumText(colMax);
    if (aligned.lines.empty())
        return expected.startsWith(aligned.torn);
    return aligned.lines.front() == expected;
}

// The cause that explains what a proof found.
struct Findings {
    bool offPlace = false;      // a row found where no row of the file stands
    bool otherEncoding = false; // rows found only in another encoding's text
    bool cutShort = false;      // every row before the end in place, the rest missing
};

QString causeOf(const Findings& f, const QString& path, const QString& otherwise) {
    if (f.otherEncoding)
        return msg::notUtf16(path);
    if (f.offPlace)
        return msg::rowsOutOfStep(path);
    if (f.cutShort)
        return msg::fileTruncated(path);
    return otherwise;
}

class Salvager {
public:
    Salvager(TableId id, const SalvageOptions& options)
        : m_def(Def(id))
        , m_path(CachePath(id))
        , m_options(options)
        , m_memoFields(MemoFieldsOf(id)) {
        m_lastMemo = m_memoFields.empty()
                         ? 0
                         : *std::max_element(m_memoFields.begin(), m_memoFields.end());
    }

    // False with the message when the file cannot be read at all.
    bool run(CacheSalvage& result, Salvaged& out, QString* error) {
        LineFileText file;
        if (!ReadLineFileTextAsIs(m_path, file, error))
            return false;
        QByteArray bytes;
        if (!ReadFileBytes(m_path, bytes, error))
            return false;

        std::vector<CacheFingerprint> prints;
        if (ReadFingerprints(FingerprintPath(m_path), prints)) {
            const quint64 hash = CacheFileHash(bytes.constData(), bytes.size());
            for (const CacheFingerprint& e : prints) {
                if (e.describes(hash, bytes.size()))
                    return takeSound(std::move(file), result, out);
            }
            // Rows are proven by the newest entry that has them (the others
            // describe caches before it, kept only while it was written).
            const auto withRows = std::find_if(prints.begin(), prints.end(),
                                               [](const CacheFingerprint& e) { return e.hasRows(); });
            if (withRows != prints.end())
                return byFingerprint(*withRows, bytes, result, out);
        }
        return withoutFingerprint(std::move(file), bytes, result, out);
    }

private:
    bool takeSound(LineFileText&& file, CacheSalvage& result, Salvaged& out) {
        QString damage;
        takeWhole(m_def, std::move(file), out, &damage);
        if (!damage.isEmpty()) {
            result.damaged = true;
            result.damage = damage;
        }
        return true;
    }

    bool byFingerprint(const CacheFingerprint& entry, const QByteArray& bytes,
                       CacheSalvage& result, Salvaged& out) {
        std::vector<Reading> readings = readingsOf(bytes);
        const Proof proof = proveByFingerprint(entry, m_def, readings);
        const size_t fields = static_cast<size_t>(m_def.fields);
        const int count = static_cast<int>(entry.rows.size());
        out.colMax = entry.colMax;
        out.rows = std::max(0, m_def.firstCachedRow + count - 1);
        out.cells.resize(static_cast<size_t>(out.rows + 1) * fields);
        const int keyField = FingerprintKeyField(m_def.id);
        for (int i = 0; i < count; ++i) {
            const int row = m_def.firstCachedRow + i;
            QString* cell = out.cells.data() + static_cast<size_t>(row) * fields;
            cell[0] = RowText(row);
            if (keyField > 0 && static_cast<size_t>(i) < entry.keys.size())
                cell[keyField] = entry.keys[static_cast<size_t>(i)];
            const Place& p = proof.places[static_cast<size_t>(i)];
            if (p.found())
                copyRow(readings[static_cast<size_t>(p.reading)], p.at, m_def, proof, m_memoFields,
                        row, out);
        }

        // What the damage was, by where the rows were found.
        Findings f;
        bool anyAligned = false;
        int inPlacePrefix = 0;
        bool prefixRunning = true;
        for (int i = 0; i < count; ++i) {
            const Place& p = proof.places[static_cast<size_t>(i)];
            const bool inPlace = p.found() && readings[static_cast<size_t>(p.reading)].kind == Reading::Aligned &&
                                 p.at == 1 + i * proof.perRow;
            if (p.found()) {
                const Reading::Kind kind = readings[static_cast<size_t>(p.reading)].kind;
                anyAligned = anyAligned || kind != Reading::OtherEncoding;
                f.otherEncoding = f.otherEncoding || kind == Reading::OtherEncoding;
                f.offPlace = f.offPlace || (kind != Reading::OtherEncoding && !inPlace);
            }
            if (prefixRunning && inPlace)
                ++inPlacePrefix;
            else
                prefixRunning = false;
        }
        // Without the byte-order mark and without a row in UTF-16: a file of
        // another encoding, whatever rows it may hold.
        f.otherEncoding = !startsWithMark(bytes) && !anyAligned;
        if (!f.otherEncoding && !f.offPlace && inPlacePrefix == proof.proven &&
            bytes.size() < entry.fileSize && startsWithMark(bytes) &&
            headerSays(readings.front(), entry.colMax)) {
            // Cut short: the rows before the end are all there, in place, and
            // what follows them is less than a row.
            const qsizetype after = static_cast<qsizetype>(readings.front().lines.size()) -
                                    (1 + inPlacePrefix * proof.perRow);
            f.cutShort = after < proof.perRow;
        }
        // Every row there as it was written: nothing is lost.
        result.damaged = proof.proven < count;
        result.proven = true;
        result.damage = causeOf(f, m_path, msg::fileMalformed(m_path));
        return true;
    }

    bool withoutFingerprint(LineFileText&& file, const QByteArray& bytes, CacheSalvage& result,
                            Salvaged& out) {
        const Form form = formOf(m_def, file, m_lastMemo);
        // Saved again in another encoding (big-endian UTF-16, UTF-8): still
        // the text of the cache, read from that encoding.
        if (!form.mark) {
            if (std::optional<QString> text = textInOtherEncoding(bytes)) {
                LineFileText decoded = LineFileText::fromText(*text);
                if (decoded.hasMark()) {
                    const Form again = formOf(m_def, decoded, m_lastMemo);
                    if (again.whole && !m_options.proveUnfingerprinted)
                        return takeSound(std::move(decoded), result, out);
                }
            }
        }
        if (form.whole && !m_options.proveUnfingerprinted)
            return takeSound(std::move(file), result, out);

        // Proven against the build of the export.
        const QString folder =
            m_options.exportFolder.isEmpty() ? Store().DataPath : m_options.exportFolder;
        const std::optional<BuiltTable> built =
            buildFromExport(m_def.id, folder, m_options.corrections);
        if (!built) {
            if (form.whole)
                return takeSound(std::move(file), result, out); // nothing to prove it by
            // Nothing proves where a row stands: no memo can be taken.
            result.damaged = true;
            result.damage = formDamage(form, m_def, m_path);
            out.colMax = form.colMax;
            return true;
        }

        std::vector<Reading> readings = readingsOf(bytes);
        // Rows as wide as the first line says, and as wide as the program
        // writes them (the first line may be what was damaged).
        std::vector<qint32> widths;
        if (form.colMax > 0)
            widths.push_back(form.colMax);
        if (form.colMax != ListColMax(m_def.id))
            widths.push_back(ListColMax(m_def.id));
        Proof proof;
        for (qint32 width : widths) {
            Proof p = proveByExport(*built, width, m_def, m_memoFields, readings);
            if (proof.perRow == 0 || p.proven > proof.proven)
                proof = std::move(p);
        }

        // The file's rows, by the places of its grid, and what was found.
        const qsizetype perRow = proof.perRow;
        const Reading& aligned = readings.front();
        const auto gridRows = [&](const Reading& r) {
            return perRow > 0 ? std::max<qsizetype>(0, (static_cast<qsizetype>(r.lines.size()) - 1) / perRow)
                              : 0;
        };
        const qsizetype slotCount = gridRows(aligned);
        std::vector<bool> slotProven(static_cast<size_t>(slotCount), false);
        Findings f;
        bool anyUtf16 = false;
        int home = -1; // the reading of every row found, when they share one
        bool oneReading = true;
        for (const Place& p : proof.places) {
            if (!p.found())
                continue;
            const Reading::Kind kind = readings[static_cast<size_t>(p.reading)].kind;
            const bool onGrid = kind != Reading::Shifted && p.at >= 1 && (p.at - 1) % perRow == 0;
            anyUtf16 = anyUtf16 || kind != Reading::OtherEncoding;
            f.offPlace = f.offPlace || !onGrid;
            if (home < 0)
                home = p.reading;
            oneReading = oneReading && home == p.reading;
            if (kind == Reading::Aligned && onGrid && (p.at - 1) / perRow < slotCount)
                slotProven[static_cast<size_t>((p.at - 1) / perRow)] = true;
        }
        f.otherEncoding = !form.mark && !anyUtf16;
        f.offPlace = f.offPlace && !f.otherEncoding;
        // The slots of records (a table stored from row 0 keeps no memo in it).
        const qsizetype firstRecordSlot = m_def.firstCachedRow == 0 ? 1 : 0;
        const bool everySlot = std::all_of(slotProven.begin() + std::min(firstRecordSlot, slotCount),
                                           slotProven.end(), [](bool b) { return b; });
        const bool headerSound = form.mark && headerSays(aligned, proof.colMax);
        const qsizetype fileRecords = std::max<qsizetype>(0, slotCount - firstRecordSlot);
        const qint32 exportRows = built->itemCount();
        if (form.whole && headerSound && everySlot && !f.offPlace && fileRecords == exportRows) {
            // Every row of the file is the export's, and every row of the
            // export is there: the file is sound.
            return takeSound(std::move(file), result, out);
        }
        // The rows of the export from the first on, each where it belongs.
        qsizetype inPlace = 0;
        while (inPlace < exportRows) {
            const Place& p = proof.places[static_cast<size_t>(inPlace + 1)];
            if (!p.found() || p.reading != 0 || p.at != 1 + (inPlace + firstRecordSlot) * perRow)
                break;
            ++inPlace;
        }
        if (!f.offPlace && headerSound && !form.loneBreak && everySlot && inPlace == fileRecords &&
            fileRecords < exportRows && (form.whole || form.torn || form.partRow)) {
            // The export's rows up to the end of the file are there, each in
            // its place, and what follows is less than a row (or nothing).
            f.cutShort = true;
        }

        // One row for every row of the export, with its key; the values of
        // the proven rows.
        const size_t fields = static_cast<size_t>(m_def.fields);
        out.colMax = proof.colMax;
        out.rows = built->itemCount();
        out.cells.resize(static_cast<size_t>(out.rows + 1) * fields);
        const int keyField = FingerprintKeyField(m_def.id);
        bool memoDropped = false;
        for (int row = 1; row <= out.rows; ++row) {
            QString* cell = out.cells.data() + static_cast<size_t>(row) * fields;
            cell[0] = RowText(row);
            if (keyField > 0)
                cell[keyField] = built->table()(keyField, row);
            const Place& p = proof.places[static_cast<size_t>(row)];
            if (p.found())
                memoDropped = !copyRow(readings[static_cast<size_t>(p.reading)], p.at, m_def, proof,
                                       m_memoFields, row, out) ||
                              memoDropped;
        }

        // Every row of the export found, in one reading that holds those
        // rows and no others (its first line lost or saved again in another
        // encoding): nothing is lost.
        bool allThere = false;
        if (home >= 0 && oneReading && !f.offPlace && !memoDropped && proof.proven == out.rows) {
            const Reading& r = readings[static_cast<size_t>(home)];
            const bool whole = r.torn.isEmpty() && !r.lines.empty() &&
                               (static_cast<qsizetype>(r.lines.size()) - 1) % perRow == 0;
            allThere = whole && gridRows(r) - firstRecordSlot == out.rows;
        }
        result.damaged = !allThere;
        result.proven = true;
        const QString otherwise = form.whole && headerSound
                                      ? msg::rowsDisagreeWithExport(m_path)
                                      : msg::fileMalformed(m_path);
        result.damage = causeOf(f, m_path, otherwise);
        return true;
    }

    const TableDef& m_def;
    QString m_path;
    const SalvageOptions& m_options;
    std::vector<int> m_memoFields;
    int m_lastMemo = 0;
};

} // namespace

bool SalvageCache(TableId id, CacheSalvage& result, QString* error, const SalvageOptions& options) {
    result = CacheSalvage();
    const QString path = CachePath(id);
    if (!QFileInfo::exists(path))
        return true;
    result.there = true;
    Salvaged out;
    Salvager salvager(id, options);
    if (!salvager.run(result, out, error))
        return false;
    CorpusStore& s = Store();
    Table& table = s.table(id);
    const size_t fields = static_cast<size_t>(Def(id).fields);
    out.cells.resize(static_cast<size_t>(out.rows + 1) * fields);
    table.adopt(std::move(out.text), std::move(out.cells), out.rows + 1);
    table.loadIncomplete = result.damaged;
    s.colMax(id) = out.colMax;
    s.itemCount(id) = out.rows;
    if (id == TableId::Mok)
        s.MokItemCount0 = s.MokItemCount;
    return true;
}

QString MemoCacheDamage(TableId id, const QString& loaderMessage) {
    SideStore side;
    CacheSalvage salvage;
    if (!SalvageCache(id, salvage, nullptr) || !salvage.proven || salvage.damage.isEmpty())
        return loaderMessage;
    return salvage.damage;
}

} // namespace tavelor
