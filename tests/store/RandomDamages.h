#pragma once
// The damages of the random memo cache test (RandomMemoCacheDamage_test.cpp):
// a memo cache as the writer wrote it (where each line begins), a copy of
// it being damaged that follows every byte the writer wrote, and the kinds
// of damage.

#include "RebuildFixture.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

inline constexpr TableId kMemoCaches[] = {TableId::Dat, TableId::Hok, TableId::SDat};

inline constexpr std::uint64_t kDefaultSeed = 20240078;
// Every kind twice as the first damage at each start and file (see runCase):
// 39 kinds, 28 of them without fingerprints.
inline constexpr int kDefaultCases = 468;
inline constexpr int kDefaultCasesWithoutFingerprints = 336;

inline const QByteArray kLineEnd("\r\0\n\0", 4);

// The run's settings from the environment.
struct RunSettings {
    std::uint64_t seed = kDefaultSeed;
    int cases = 0;
    int only = -1;        // the one case to run, or -1
    bool verbose = false; // every case and its outcome printed
};

inline RunSettings runSettings(int defaultCases) {
    RunSettings r;
    r.cases = defaultCases;
    if (const QByteArray seed = qgetenv("TAVELOR_DAMAGE_SEED"); !seed.isEmpty())
        r.seed = std::strtoull(seed.constData(), nullptr, 0);
    if (const QByteArray cases = qgetenv("TAVELOR_DAMAGE_CASES"); !cases.isEmpty())
        r.cases = std::max(1, cases.toInt());
    if (const QByteArray only = qgetenv("TAVELOR_DAMAGE_CASE"); !only.isEmpty())
        r.only = only.toInt();
    r.verbose = qEnvironmentVariableIntValue("TAVELOR_DAMAGE_VERBOSE") != 0;
    return r;
}

// A memo cache as the writer wrote it: where each line begins, row by row.
struct CacheLayout {
    TableId id{};
    QString name; // "御書本文.dax"
    QByteArray bytes;
    int firstRow = 0;
    int lastRow = 0;
    int firstField = 0;
    int lastField = 0;
    int keyField = 0; // the field that names the row
    std::vector<int> memoFields;
    std::vector<qsizetype> lineStarts; // line n (0: ColMax) begins there; one more: the end

    int perRow() const { return lastField - firstField + 1; }
    int lines() const { return static_cast<int>(lineStarts.size()) - 1; }
    int line(int row, int field) const {
        return 1 + (row - firstRow) * perRow() + (field - firstField);
    }
    // Line n with its line end: [start, end).
    qsizetype start(int n) const { return lineStarts[static_cast<size_t>(n)]; }
    qsizetype end(int n) const { return lineStarts[static_cast<size_t>(n) + 1]; }
    qsizetype rowStart(int row) const { return start(line(row, firstField)); }
    qsizetype rowEnd(int row) const { return end(line(row, lastField)); }
    int rowOfLine(int n) const { return firstRow + (n - 1) / perRow(); }
    int fieldOfLine(int n) const { return firstField + (n - 1) % perRow(); }
    bool isMemoField(int field) const {
        return std::find(memoFields.begin(), memoFields.end(), field) != memoFields.end();
    }
    bool isMemoLine(int n) const { return n >= 1 && isMemoField(fieldOfLine(n)); }
    // Line n's text, without its line end.
    QString text(int n) const {
        return QString(reinterpret_cast<const QChar*>(bytes.constData() + start(n)),
                       (end(n) - 4 - start(n)) / 2);
    }
    QString where(int n) const {
        if (n == 0)
            return u"the first line"_s;
        return u"row %1 field %2"_s.arg(rowOfLine(n)).arg(fieldOfLine(n));
    }
};

// The lines of a memo cache's bytes: where each begins (after the byte
// order mark; a line end is a CR LF at an even offset), and one more, the
// end.
inline std::vector<qsizetype> lineStartsOf(const QByteArray& bytes) {
    std::vector<qsizetype> starts;
    for (qsizetype at = 2; at < bytes.size();) {
        starts.push_back(at);
        qsizetype next = bytes.indexOf(kLineEnd, at);
        while (next >= 0 && next % 2 != 0)
            next = bytes.indexOf(kLineEnd, next + 1);
        if (next < 0)
            break;
        at = next + 4;
    }
    starts.push_back(bytes.size());
    return starts;
}

inline CacheLayout layoutOf(TableId id, const QString& name, const QByteArray& bytes) {
    CacheLayout l;
    l.id = id;
    l.name = name;
    l.bytes = bytes;
    const TableDef& def = Def(id);
    l.firstRow = def.firstCachedRow;
    l.firstField = def.firstCachedField;
    l.lastField = ListColMax(id);
    l.keyField = id == TableId::Hok ? 1 : 2; // 法華No., ｼｽﾃﾑNo.
    for (const MemoFileDef& memo : MemoFiles()) {
        if (memo.table == id)
            l.memoFields.push_back(memo.memoField);
    }
    l.lineStarts = lineStartsOf(bytes);
    l.lastRow = l.firstRow + (l.lines() - 1) / l.perRow() - 1;
    return l;
}

// The row whose key line holds key, or -1.
inline int rowOfKey(const CacheLayout& l, const QString& key) {
    for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
        if (l.text(l.line(row, l.keyField)) == key)
            return row;
    }
    return -1;
}

// A text in the cache's encoding (UTF-16LE), without a line end.
inline QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

inline QString hex(const QByteArray& bytes) {
    if (bytes.size() > 12)
        return u"%1 bytes"_s.arg(bytes.size());
    return QString::fromLatin1(bytes.toHex(' '));
}

// A copy of a cache being damaged: its bytes, and for each of them the
// offset it had in the writer's file (-1 for a byte that is new or was
// changed), so that the test knows what survived. Every edit is logged.
class DamagedFile {
public:
    explicit DamagedFile(const QByteArray& pristine)
        : bytes(pristine)
        , origin(static_cast<size_t>(pristine.size()))
        , written(pristine) {
        for (size_t i = 0; i < origin.size(); ++i)
            origin[i] = static_cast<qsizetype>(i);
        source = origin;
        pristineSize = pristine.size();
    }

    qsizetype size() const { return bytes.size(); }

    void remove(qsizetype at, qsizetype n) {
        n = std::min(n, size() - at);
        edits << u"delete %1 at %2"_s.arg(n).arg(at);
        bytes.remove(at, n);
        origin.erase(origin.begin() + at, origin.begin() + at + n);
        source.erase(source.begin() + at, source.begin() + at + n);
    }
    // New bytes: none of the writer's.
    void insert(qsizetype at, const QByteArray& more) {
        edits << u"insert %1 at %2 (%3)"_s.arg(more.size()).arg(at).arg(hex(more));
        bytes.insert(at, more);
        origin.insert(origin.begin() + at, static_cast<size_t>(more.size()), -1);
        source.insert(source.begin() + at, static_cast<size_t>(more.size()), -1);
    }
    // A copy of the writer's bytes [from, to) put in at `at`: new bytes
    // where they stand (their origin is -1, as for any byte put in), whose
    // source is known.
    void insertCopy(qsizetype at, qsizetype from, qsizetype to) {
        edits << u"insert %1 at %2 (the bytes written at %3)"_s.arg(to - from).arg(at).arg(from);
        bytes.insert(at, written.mid(from, to - from));
        origin.insert(origin.begin() + at, static_cast<size_t>(to - from), -1);
        std::vector<qsizetype> copied(static_cast<size_t>(to - from));
        for (size_t i = 0; i < copied.size(); ++i)
            copied[i] = from + static_cast<qsizetype>(i);
        source.insert(source.begin() + at, copied.begin(), copied.end());
    }
    // A byte written over with its own value stays the writer's byte.
    void overwrite(qsizetype at, const QByteArray& over) {
        edits << u"overwrite %1 at %2 (%3)"_s.arg(over.size()).arg(at).arg(hex(over));
        for (qsizetype i = 0; i < over.size() && at + i < size(); ++i) {
            if (bytes[at + i] != over[i]) {
                bytes[at + i] = over[i];
                origin[static_cast<size_t>(at + i)] = -1;
                source[static_cast<size_t>(at + i)] = -1;
            }
        }
    }
    void cut(qsizetype at) {
        edits << u"cut at %1 (of %2)"_s.arg(at).arg(size());
        bytes.truncate(at);
        origin.resize(static_cast<size_t>(at));
        source.resize(static_cast<size_t>(at));
    }

    // Where each of the writer's bytes stands now, or -1.
    std::vector<qsizetype> positions() const {
        std::vector<qsizetype> at(static_cast<size_t>(pristineSize), -1);
        for (size_t i = 0; i < origin.size(); ++i) {
            if (origin[i] >= 0)
                at[static_cast<size_t>(origin[i])] = static_cast<qsizetype>(i);
        }
        return at;
    }
    // Where the writer's bytes [from, to) stand now, unchanged and in one
    // piece; -1 when they do not.
    qsizetype find(const std::vector<qsizetype>& at, qsizetype from, qsizetype to) const {
        if (from < 0 || to > pristineSize || from >= to)
            return -1;
        const qsizetype p = at[static_cast<size_t>(from)];
        if (p < 0 || p + (to - from) > size())
            return -1;
        for (qsizetype k = 1; k < to - from; ++k) {
            if (origin[static_cast<size_t>(p + k)] != from + k)
                return -1;
        }
        return p;
    }
    // Whether none of the writer's bytes [from, to) is left.
    static bool gone(const std::vector<qsizetype>& at, qsizetype from, qsizetype to) {
        for (qsizetype o = from; o < to; ++o) {
            if (at[static_cast<size_t>(o)] >= 0)
                return false;
        }
        return true;
    }

    // Where the writer's bytes [from, to) stand in one piece, at their own
    // place or copied to another (a line moved or exchanged); -1 when they
    // stand nowhere.
    qsizetype findCopy(qsizetype from, qsizetype to) const {
        if (from < 0 || to > pristineSize || from >= to)
            return -1;
        for (qsizetype p = 0; p + (to - from) <= size(); ++p) {
            if (source[static_cast<size_t>(p)] != from)
                continue;
            qsizetype k = 1;
            while (k < to - from && source[static_cast<size_t>(p + k)] == from + k)
                ++k;
            if (k == to - from)
                return p;
        }
        return -1;
    }

    QByteArray bytes;
    std::vector<qsizetype> origin;
    // For each byte, the offset in the writer's file of the byte it is or
    // was copied from; -1 for a byte the damage made up (put in, or written
    // over with another value).
    std::vector<qsizetype> source;
    QByteArray written; // the writer's file
    qsizetype pristineSize = 0;
    QStringList edits;
};

// The kinds of damage, each made in a few ways (its variants).
enum class Kind {
    LineEndLost,
    LineEndAdded,
    LineEndsInOneRow,
    LineEndsInTwoRows,
    BitsFlipped,
    BytesOverwritten,
    BytesDeleted,
    BytesInserted,
    Cut,
    LineDuplicated,
    // Two whole lines exchanged, each with its line end.
    LinesSwapped,
    // Two lines' texts exchanged, each line end left where it was (the same
    // bytes; what the test follows of them differs).
    LinesSwappedLineEndsKept,
    LineMoved,
    RowDeleted,
    KeyOverwritten,
    FirstLineDamaged,
    RangeZeroed,
    // The damages that move or break memo lines, made in files without a
    // fingerprint of their own too (there as the case's last damage):
    // a memo line's line end lost or added, or the line deleted, duplicated
    // or moved to another row, in a row that had no other damage;
    MemoLineBroken,
    // a memo line exchanged with a value line (of its row, the next, the
    // previous, a row far off; a key line; an empty line on either end);
    MemoExchangedWithValue,
    // two memo lines exchanged (a row's two, one field of two rows; an empty
    // one on either end);
    MemoLinesExchanged,
    // a line of a row taken out and put back elsewhere in its row, the lines
    // between a line off their fields, a memo line among them.
    LineRunOneOff,
    // What changed beside the cache since it was written: the export files
    // or the build's corrections,
    ExportValueChanged,
    // a value given a memo's text (of its unit or another), a value
    // emptied, an empty era (系年) given one,
    ExportValueMemosText,
    ExportValueEmptied,
    ExportEraGiven,
    ExportUnitAdded,
    ExportUnitRemoved,
    CorrectionChanged,
    // and its fingerprint.
    FingerprintDeleted,
    FingerprintDamaged,
    FingerprintOfAnotherFolder,
    FingerprintOfAnotherTable,
    OlderCacheRestored,
    // The same with memos that are other memos' texts or values of the
    // table: the fingerprint knows those texts at other places.
    FingerprintOfAnotherFolderSharingTexts,
    OlderCacheSharingTexts,
    // Another folder's fingerprint: of a folder freshly built (no memos at
    // all), of one whose memos stand on other rows (two rows' memos
    // exchanged, a memo moved to another row, three rows' memos in turn).
    FingerprintOfAFreshFolder,
    FingerprintOfMemosOnOtherRows,
    // An older cache written before a new version's rebuild from an export
    // that has changed since (a unit's place in an order, a unit added or
    // removed), restored beside today's fingerprint.
    OlderCacheOfAnOlderExport,
    // A cache written from the previous release's sample export, restored
    // beside the fingerprint of the cache that a new version's rebuild from
    // this release's sample wrote with the same memos; some of its memos are
    // what the new export gives another field of their unit.
    BackupAcrossExportChange,
};
// The kinds up to RangeZeroed damage the bytes of the cache file and keep
// every memo line as it stands where they are made clean; those up to
// LineRunOneOff damage the file.
inline constexpr int kKeepingKindCount = 17;
inline constexpr int kFileKindCount = 21;
inline constexpr int kKindCount = 39;

inline bool isMemoMovingKind(Kind k) {
    return k >= Kind::MemoLineBroken && k <= Kind::LineRunOneOff;
}
inline bool isExportKind(Kind k) {
    return k >= Kind::ExportValueChanged && k <= Kind::CorrectionChanged;
}
inline bool isFingerprintKind(Kind k) {
    return k >= Kind::FingerprintDeleted;
}

inline const char* kindName(Kind k) {
    switch (k) {
    case Kind::LineEndLost:
        return "line end lost";
    case Kind::LineEndAdded:
        return "line end added";
    case Kind::LineEndsInOneRow:
        return "two line ends in one row";
    case Kind::LineEndsInTwoRows:
        return "line ends in two rows";
    case Kind::BitsFlipped:
        return "bits flipped";
    case Kind::BytesOverwritten:
        return "bytes overwritten";
    case Kind::BytesDeleted:
        return "bytes deleted";
    case Kind::BytesInserted:
        return "bytes inserted";
    case Kind::Cut:
        return "cut";
    case Kind::LineDuplicated:
        return "line duplicated";
    case Kind::LinesSwapped:
        return "lines swapped";
    case Kind::LinesSwappedLineEndsKept:
        return "lines swapped, line ends kept";
    case Kind::LineMoved:
        return "line moved";
    case Kind::RowDeleted:
        return "row's lines deleted";
    case Kind::KeyOverwritten:
        return "key overwritten";
    case Kind::FirstLineDamaged:
        return "first line damaged";
    case Kind::RangeZeroed:
        return "range zeroed";
    case Kind::MemoLineBroken:
        return "memo line broken";
    case Kind::MemoExchangedWithValue:
        return "memo line exchanged with a value line";
    case Kind::MemoLinesExchanged:
        return "memo lines exchanged";
    case Kind::LineRunOneOff:
        return "line moved within its row, a run one off";
    case Kind::ExportValueChanged:
        return "export: a value changed";
    case Kind::ExportValueMemosText:
        return "export: a value given a memo's text";
    case Kind::ExportValueEmptied:
        return "export: a value emptied";
    case Kind::ExportEraGiven:
        return "export: an empty era given a value";
    case Kind::ExportUnitAdded:
        return "export: a unit added";
    case Kind::ExportUnitRemoved:
        return "export: a unit removed";
    case Kind::CorrectionChanged:
        return "build: a correction changed";
    case Kind::FingerprintDeleted:
        return "fingerprint deleted";
    case Kind::FingerprintDamaged:
        return "fingerprint damaged";
    case Kind::FingerprintOfAnotherFolder:
        return "fingerprint of another folder";
    case Kind::FingerprintOfAnotherTable:
        return "fingerprint of another table";
    case Kind::OlderCacheRestored:
        return "older cache restored";
    case Kind::FingerprintOfAnotherFolderSharingTexts:
        return "fingerprint of another folder, its memos this one's texts";
    case Kind::OlderCacheSharingTexts:
        return "older cache restored, its memos other memos' texts";
    case Kind::FingerprintOfAFreshFolder:
        return "fingerprint of a folder freshly built, no memos";
    case Kind::FingerprintOfMemosOnOtherRows:
        return "fingerprint of another folder, its memos on other rows";
    case Kind::OlderCacheOfAnOlderExport:
        return "older cache of an older export restored";
    case Kind::BackupAcrossExportChange:
        return "backup across the sample's export change restored";
    }
    return "?";
}

struct Damage {
    Kind kind{};
    QString variant;
    QString target;
    QStringList edits;
    QString memoSort; // of a memo line broken: what its field held
    // The lines whose texts this damage put at another line's place of the
    // lines as written, the count of lines of their rows as it was: (from,
    // to) for each line of an exchange, and for each line of a run that a
    // line moved within its row put a line off.
    std::vector<std::pair<int, int>> relocated;
    // The lines whose texts a damage relocated that an export change now
    // gives as the file holds them (a memo's text, or nothing, where a
    // damage put it in place of a value).
    std::vector<int> exportAgrees;

    QString text() const {
        return QString::fromLatin1(kindName(kind)) + u" ("_s + variant + u")"_s +
               (target.isEmpty() ? QString() : u", "_s + target) + u": "_s + edits.join(u"; "_s);
    }
};

} // namespace tavelor::test::random_damage
