// Damaged memo caches made at random from a seed, then a start answered はい
// to every question: a rebuild for a new version, or a normal start that
// finds the damage. The memo fields are planted once, a fixed mix: most hold
// a memo of their own (its file and key in its text), some are empty beside
// full ones, some hold another row's key, a neighbouring field's value or
// another row's value. Each damage is a few deletions, insertions and
// overwrites of bytes, and every byte the writer wrote is followed through
// them: a row is untouched when all its bytes, from its first one through
// the line end of its last line, are still there, unchanged and in one
// piece, right after a line end (CR LF in UTF-16LE, at an even offset or an
// odd one: the bytes before may have lost or gained one). Beside the damage
// of the cache file, or instead of it, a case may change what stands around
// it: the export files (a value, a unit added or removed) or a correction of
// the build since the caches were written; and the fingerprint, deleted,
// damaged, another folder's or another table's, or the cache itself an older
// one restored beside today's fingerprint (its memos are then the ones
// planted). After the start:
//  a. every memo there (in the tables and in memo-orphans.txt) is its own:
//     the very text planted for its file and key, at its own unit and field;
//     or, with a fingerprint, the text its memo line holds in the damaged
//     file when every change to its row is inside the texts of its memo
//     lines and the user was asked about the file (memos edited by hand, or
//     memo lines exchanged: only the fingerprint tells them apart);
//  b. every memo of a row the damage did not touch is back (without a
//     fingerprint, a row of a table whose memo is its last field is untouched
//     only when the next row's first line or the file's end follows it: a
//     line inserted there cannot be told from a memo that a line end split);
//  c. a question or notice about the damaged file that states a count states
//     the count of its memos that came back; the other files' memos all come
//     back;
//  d. a start that loses or changes a memo of the damaged file asks about
//     that file (but for the memos of the rows a sutra cache without a
//     fingerprint of its table lost whole at its end: it reads as a whole
//     file of fewer rows);
//  e. a start with an older cache or another folder's fingerprint asks about
//     the file (tells about it, when the file is damaged too); a start says
//     nothing about a cache file that is as it was written and has its own
//     fingerprint or none that it could use;
//  f. the cause "ファイルが途中で切れています" is named only for a file that lost
//     its end (cut, or its end written over with zero bytes).
//
// TAVELOR_DAMAGE_SEED sets the seed, TAVELOR_DAMAGE_CASES the number of
// cases, TAVELOR_DAMAGE_CASE runs that case alone and TAVELOR_DAMAGE_VERBOSE=1
// prints every case with its outcome:
//   TAVELOR_DAMAGE_CASES=3000 ctest -R RandomMemoCacheDamage
// Each failing case names the seed, its number, the file, the start and
// every edit of its damage; the end of a run prints, per kind of damage and
// per start, how many cases held it and how many of them failed.

#include "RebuildFixture.h"

#include "store/Version.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

constexpr TableId kMemoCaches[] = {TableId::Dat, TableId::Hok, TableId::SDat};

constexpr std::uint64_t kDefaultSeed = 20240078;
// Twice every kind as the first damage at each start and file (see runCase).
constexpr int kDefaultCases = 348;
constexpr int kDefaultCasesWithoutFingerprints = 252;

const QByteArray kLineEnd("\r\0\n\0", 4);

// The run's settings from the environment.
struct RunSettings {
    std::uint64_t seed = kDefaultSeed;
    int cases = 0;
    int only = -1;        // the one case to run, or -1
    bool verbose = false; // every case and its outcome printed
};

RunSettings runSettings(int defaultCases) {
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
    QString where(int n) const {
        if (n == 0)
            return u"the first line"_s;
        return u"row %1 field %2"_s.arg(rowOfLine(n)).arg(fieldOfLine(n));
    }
};

CacheLayout layoutOf(TableId id, const QString& name, const QByteArray& bytes) {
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
    for (qsizetype at = 2; at < bytes.size();) {
        l.lineStarts.push_back(at);
        qsizetype next = bytes.indexOf(kLineEnd, at);
        while (next >= 0 && next % 2 != 0)
            next = bytes.indexOf(kLineEnd, next + 1);
        if (next < 0)
            break;
        at = next + 4;
    }
    l.lineStarts.push_back(bytes.size());
    l.lastRow = l.firstRow + (l.lines() - 1) / l.perRow() - 1;
    return l;
}

// A text in the cache's encoding (UTF-16LE), without a line end.
QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString hex(const QByteArray& bytes) {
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
        , origin(static_cast<size_t>(pristine.size())) {
        for (size_t i = 0; i < origin.size(); ++i)
            origin[i] = static_cast<qsizetype>(i);
        pristineSize = pristine.size();
    }

    qsizetype size() const { return bytes.size(); }

    void remove(qsizetype at, qsizetype n) {
        n = std::min(n, size() - at);
        edits << u"delete %1 at %2"_s.arg(n).arg(at);
        bytes.remove(at, n);
        origin.erase(origin.begin() + at, origin.begin() + at + n);
    }
    void insert(qsizetype at, const QByteArray& more) {
        edits << u"insert %1 at %2 (%3)"_s.arg(more.size()).arg(at).arg(hex(more));
        bytes.insert(at, more);
        origin.insert(origin.begin() + at, static_cast<size_t>(more.size()), -1);
    }
    // A byte written over with its own value stays the writer's byte.
    void overwrite(qsizetype at, const QByteArray& over) {
        edits << u"overwrite %1 at %2 (%3)"_s.arg(over.size()).arg(at).arg(hex(over));
        for (qsizetype i = 0; i < over.size() && at + i < size(); ++i) {
            if (bytes[at + i] != over[i]) {
                bytes[at + i] = over[i];
                origin[static_cast<size_t>(at + i)] = -1;
            }
        }
    }
    void cut(qsizetype at) {
        edits << u"cut at %1 (of %2)"_s.arg(at).arg(size());
        bytes.truncate(at);
        origin.resize(static_cast<size_t>(at));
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

    QByteArray bytes;
    std::vector<qsizetype> origin;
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
    LinesSwapped,
    LineMoved,
    RowDeleted,
    KeyOverwritten,
    FirstLineDamaged,
    RangeZeroed,
    // A memo line's line end lost or added, or the line deleted, duplicated
    // or moved to another row, in a row that had no other damage.
    MemoLineBroken,
    // What changed beside the cache since it was written: the export files
    // or the build's corrections,
    ExportValueChanged,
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
    // An older cache written before a new version's rebuild from an export
    // that has changed since (a unit's place in an order, a unit added or
    // removed), restored beside today's fingerprint.
    OlderCacheOfAnOlderExport,
};
// The kinds up to MemoLineBroken damage the bytes of the cache file.
constexpr int kFileKindCount = 17;
constexpr int kKindCount = 29;

bool isExportKind(Kind k) {
    return k >= Kind::ExportValueChanged && k <= Kind::CorrectionChanged;
}
bool isFingerprintKind(Kind k) {
    return k >= Kind::FingerprintDeleted;
}

const char* kindName(Kind k) {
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
    case Kind::ExportValueChanged:
        return "export: a value changed";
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
    case Kind::OlderCacheOfAnOlderExport:
        return "older cache of an older export restored";
    }
    return "?";
}

struct Damage {
    Kind kind{};
    QString variant;
    QString target;
    QStringList edits;
    QString memoSort; // of a memo line broken: what its field held

    QString text() const {
        return QString::fromLatin1(kindName(kind)) + u" ("_s + variant + u")"_s +
               (target.isEmpty() ? QString() : u", "_s + target) + u": "_s + edits.join(u"; "_s);
    }
};

// Makes damages on a file; `clean` keeps every memo line as it is (see
// memoLinesKept) and never moves one, but for a memo line broken (in a row
// that had no damage before, and the case's last damage).
class DamageMaker {
public:
    // sortOf(row, field): what the memo field holds as written, named in
    // the variant of a memo line broken.
    DamageMaker(const CacheLayout& layout, DamagedFile& file, std::mt19937_64& rng, bool clean,
                std::function<QString(int, int)> sortOf = {})
        : l(layout)
        , f(file)
        , rng(rng)
        , clean(clean)
        , sortOf(std::move(sortOf)) {}

    // A number in [lo, hi].
    qsizetype pick(qsizetype lo, qsizetype hi) {
        return lo + static_cast<qsizetype>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool chance(int percent) { return pick(0, 99) < percent; }

    // Makes one damage of the kind on the file; nothing (the file as it was)
    // when its target is gone after earlier damages, or when a clean damage
    // would touch a memo line.
    std::optional<Damage> make(Kind kind) {
        Damage d;
        d.kind = kind;
        const qsizetype editsBefore = f.edits.size();
        const DamagedFile before = f;
        if (!apply(d) || (clean && kind != Kind::MemoLineBroken && !memoLinesKept())) {
            f = before;
            return std::nullopt;
        }
        d.edits = f.edits.mid(editsBefore);
        return d;
    }

    // Every memo line (its text and line end) stands as written, right after
    // the line end before it; or it went with its whole row; or the file ends
    // before it, nothing after.
    bool memoLinesKept() const {
        const auto at = f.positions();
        for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
            for (int field : l.memoFields) {
                const int n = l.line(row, field);
                if (f.find(at, l.start(n) - 4, l.end(n)) >= 0)
                    continue;
                if (DamagedFile::gone(at, l.rowStart(row), l.rowEnd(row)))
                    continue;
                if (DamagedFile::gone(at, l.start(n), f.pristineSize) &&
                    (f.size() == 0 || f.origin.back() >= 0))
                    continue;
                return false;
            }
        }
        return true;
    }

private:
    // A line of a stored row (not a memo line when clean).
    int anyLine() {
        for (;;) {
            const int n = static_cast<int>(pick(1, l.lines() - 1));
            if (!clean || !l.isMemoLine(n))
                return n;
        }
    }
    int lineOfRow(int row, int except = -1) {
        for (;;) {
            const int n = l.line(row, static_cast<int>(pick(l.firstField, l.lastField)));
            if (n != except && (!clean || !l.isMemoLine(n)))
                return n;
        }
    }
    int memoRow() { return static_cast<int>(pick(std::max(1, l.firstRow), l.lastRow)); }
    // Whether a row stands as written, right after the line end before it.
    bool whole(const std::vector<qsizetype>& at, int row) const {
        return f.find(at, l.rowStart(row) - 4, l.rowEnd(row)) >= 0;
    }

    // Line n as written, with its end, where it stands now; -1 when it does
    // not stand whole.
    qsizetype lineNow(const std::vector<qsizetype>& at, int n) const {
        return f.find(at, l.start(n), l.end(n));
    }
    QByteArray lineBytes(int n) const { return l.bytes.mid(l.start(n), l.end(n) - l.start(n)); }

    // The line end of line n lost: deleted, written over with two letters,
    // or only its line feed deleted.
    bool loseLineEnd(int n, QString& how) {
        const auto at = f.positions();
        const qsizetype p = f.find(at, l.end(n) - 4, l.end(n));
        if (p < 0)
            return false;
        switch (pick(0, 2)) {
        case 0:
            how = u"deleted"_s;
            f.remove(p, 4);
            break;
        case 1:
            how = u"written over"_s;
            f.overwrite(p, utf16(u"xy"_s));
            break;
        default:
            how = u"its line feed deleted"_s;
            f.remove(p + 2, 2);
            break;
        }
        return true;
    }
    // A line end added inside line n (or at its start or end): inserted,
    // written over two letters, or a lone line feed inserted (not when
    // the count of lines is to change).
    bool addLineEnd(int n, QString& how, bool loneFeed = true) {
        const auto at = f.positions();
        const qsizetype chars = (l.end(n) - l.start(n) - 4) / 2;
        int way = static_cast<int>(pick(0, 2));
        if (way == 2 && !loneFeed)
            way = 0;
        if (way == 1 && chars >= 2) {
            const qsizetype c = pick(0, chars - 2);
            const qsizetype p = f.find(at, l.start(n) + 2 * c, l.start(n) + 2 * c + 4);
            if (p < 0)
                return false;
            how = u"written over two letters"_s;
            f.overwrite(p, kLineEnd);
            return true;
        }
        const qsizetype c = pick(0, chars);
        const qsizetype p = at[static_cast<size_t>(l.start(n) + 2 * c)];
        if (p < 0)
            return false;
        if (way == 2) {
            how = u"a line feed inserted"_s;
            f.insert(p, QByteArray("\n\0", 2));
        } else {
            how = c == 0 ? u"inserted at the line's start"_s
                         : (c == chars ? u"inserted at the line's end"_s : u"inserted"_s);
            f.insert(p, kLineEnd);
        }
        return true;
    }
    bool lineEndChange(int n, bool lost, QString& how) {
        return lost ? loseLineEnd(n, how) : addLineEnd(n, how);
    }

    bool swapLines(int a, int b) {
        if (a > b)
            std::swap(a, b);
        const auto at = f.positions();
        const qsizetype pa = lineNow(at, a), pb = lineNow(at, b);
        if (pa < 0 || pb < 0 || pa > pb)
            return false;
        const QByteArray la = lineBytes(a), lb = lineBytes(b);
        f.remove(pb, lb.size());
        f.insert(pb, la);
        f.remove(pa, la.size());
        f.insert(pa, lb);
        return true;
    }
    // Line n taken out and put back before line `before` (or at the end of
    // the file when `before` is past the last line).
    bool moveLine(int n, int before) {
        auto at = f.positions();
        if (lineNow(at, n) < 0)
            return false;
        qsizetype target =
            before > l.lines() - 1 ? f.size() : at[static_cast<size_t>(l.start(before))];
        if (target < 0)
            return false;
        const qsizetype p = lineNow(at, n);
        const QByteArray bytes = lineBytes(n);
        f.remove(p, bytes.size());
        if (target > p)
            target -= bytes.size();
        f.insert(target, bytes);
        return true;
    }

    // A memo line of a row that stands as written: its line end lost (the
    // next line joins it), a line end added in it, the line deleted,
    // duplicated after itself or into another row, or moved to another row.
    // The rows' counts of lines change: nothing of the kinds that only a
    // fingerprint can tell.
    bool breakMemoLine(Damage& d) {
        const auto at = f.positions();
        const int row = memoRow();
        const int field = l.memoFields[static_cast<size_t>(pick(0, l.memoFields.size() - 1))];
        const int n = l.line(row, field);
        if (!whole(at, row))
            return false;
        d.target = l.where(n);
        if (sortOf) {
            d.memoSort = sortOf(row, field);
            d.target += u" ("_s + d.memoSort + u")"_s;
        }
        QString how;
        switch (pick(0, 5)) {
        case 0:
            d.variant = u"its line end lost"_s;
            // A memo in the row's last field joins the next row's first line.
            if (field == l.lastField && row < l.lastRow && !whole(at, row + 1))
                return false;
            if (!loseLineEnd(n, how))
                return false;
            d.target += u" ("_s + how + u")"_s;
            return true;
        case 1:
            d.variant = u"a line end added"_s;
            if (!addLineEnd(n, how, false))
                return false;
            d.target += u" ("_s + how + u")"_s;
            return true;
        case 2: {
            d.variant = u"deleted"_s;
            const qsizetype p = lineNow(at, n);
            if (p < 0)
                return false;
            f.remove(p, lineBytes(n).size());
            return true;
        }
        case 3: {
            d.variant = u"duplicated after itself"_s;
            const qsizetype p = lineNow(at, n);
            if (p < 0)
                return false;
            f.insert(p + lineBytes(n).size(), lineBytes(n));
            return true;
        }
        default: {
            // Before a line of another row that stands as written, not its
            // first (that would be the end of the row before it).
            int other = row;
            while (other == row)
                other = memoRow();
            if (!whole(at, other))
                return false;
            const int before = l.line(other, static_cast<int>(pick(l.firstField + 1, l.lastField)));
            d.target += u", before "_s + l.where(before);
            if (chance(50)) {
                d.variant = u"moved to another row"_s;
                return moveLine(n, before);
            }
            d.variant = u"duplicated into another row"_s;
            const qsizetype q = at[static_cast<size_t>(l.start(before))];
            if (q < 0)
                return false;
            f.insert(q, lineBytes(n));
            return true;
        }
        }
    }

    bool apply(Damage& d) {
        switch (d.kind) {
        case Kind::MemoLineBroken:
            return breakMemoLine(d);
        case Kind::LineEndLost: {
            const int n = anyLine();
            d.target = l.where(n);
            return loseLineEnd(n, d.variant);
        }
        case Kind::LineEndAdded: {
            const int n = anyLine();
            d.target = l.where(n);
            return addLineEnd(n, d.variant);
        }
        case Kind::LineEndsInOneRow:
        case Kind::LineEndsInTwoRows: {
            // Mostly one lost and one added, so that the count of lines
            // stays whole.
            const bool firstLost = chance(50);
            const bool secondLost = chance(75) ? !firstLost : firstLost;
            d.variant = firstLost == secondLost ? (firstLost ? u"both lost"_s : u"both added"_s)
                                                : u"one lost, one added"_s;
            const int row = memoRow();
            const int a = lineOfRow(row);
            int b;
            if (d.kind == Kind::LineEndsInOneRow) {
                b = lineOfRow(row, a);
            } else {
                int other = row;
                while (other == row)
                    other = memoRow();
                b = lineOfRow(other);
            }
            QString howA, howB;
            d.target = l.where(a) + u" and "_s + l.where(b);
            if (!lineEndChange(a, firstLost, howA) || !lineEndChange(b, secondLost, howB))
                return false;
            d.target += u" ("_s + howA + u", "_s + howB + u")"_s;
            return true;
        }
        case Kind::BitsFlipped: {
            const int bytes = chance(50) ? 1 : static_cast<int>(pick(2, 4));
            d.variant = bytes == 1 ? u"one bit"_s : u"bits in several bytes"_s;
            const qsizetype from = pick(0, f.size() - 1);
            for (int i = 0; i < bytes; ++i) {
                const qsizetype p = std::min(f.size() - 1, from + pick(0, 31));
                f.overwrite(p, QByteArray(1, static_cast<char>(f.bytes[p] ^ (1 << pick(0, 7)))));
            }
            return true;
        }
        case Kind::BytesOverwritten: {
            const qsizetype n = pick(1, 8);
            d.variant = n % 2 ? u"odd count"_s : u"even count"_s;
            const qsizetype p = pick(0, f.size() - 1);
            QByteArray over;
            for (qsizetype i = 0; i < n; ++i)
                over.append(static_cast<char>(pick(0, 255)));
            f.overwrite(p, over.left(f.size() - p));
            return true;
        }
        case Kind::BytesDeleted: {
            const qsizetype n = pick(1, 8);
            d.variant = n % 2 ? u"odd count"_s : u"even count"_s;
            f.remove(pick(0, f.size() - 1), n);
            return true;
        }
        case Kind::BytesInserted: {
            const qsizetype n = pick(1, 8);
            d.variant = n % 2 ? u"odd count"_s : u"even count"_s;
            QByteArray more;
            for (qsizetype i = 0; i < n; ++i)
                more.append(static_cast<char>(pick(0, 255)));
            f.insert(pick(0, f.size()), more);
            return true;
        }
        case Kind::Cut: {
            const auto at = f.positions();
            switch (pick(0, 2)) {
            case 0: {
                const qsizetype p = pick(1, f.size() - 1);
                d.variant = p % 2 ? u"anywhere, odd length"_s : u"anywhere, even length"_s;
                f.cut(p);
                return true;
            }
            case 1: {
                d.variant = u"at a row's end"_s;
                const int row = static_cast<int>(pick(l.firstRow, l.lastRow - 1));
                d.target = u"after row %1"_s.arg(row);
                const qsizetype p = at[static_cast<size_t>(l.rowEnd(row) - 1)];
                if (p < 0)
                    return false;
                f.cut(p + 1);
                return true;
            }
            default: {
                d.variant = u"at a line's end"_s;
                const int n = anyLine();
                d.target = u"after "_s + l.where(n);
                const qsizetype p = at[static_cast<size_t>(l.end(n) - 1)];
                if (p < 0 || p + 1 >= f.size())
                    return false;
                f.cut(p + 1);
                return true;
            }
            }
        }
        case Kind::LineDuplicated: {
            const int n = anyLine();
            d.target = l.where(n);
            const auto at = f.positions();
            const qsizetype p = lineNow(at, n);
            if (p < 0)
                return false;
            if (chance(50)) {
                d.variant = u"after itself"_s;
                f.insert(p + lineBytes(n).size(), lineBytes(n));
            } else {
                d.variant = u"elsewhere"_s;
                const int before = anyLine();
                d.target += u", before "_s + l.where(before);
                const qsizetype q = at[static_cast<size_t>(l.start(before))];
                if (q < 0)
                    return false;
                f.insert(q, lineBytes(n));
            }
            return true;
        }
        case Kind::LinesSwapped: {
            int a, b;
            // The writings' two memo lines side by side are swapped often.
            int way = static_cast<int>(pick(0, clean ? 1 : 2));
            if (!clean && l.memoFields.size() == 2 && chance(40))
                way = 3;
            if (way == 0) {
                d.variant = u"two lines anywhere"_s;
                a = anyLine();
                b = anyLine();
                if (a == b)
                    return false;
            } else if (way == 1) {
                d.variant = u"two lines side by side"_s;
                a = anyLine();
                b = a + 1;
                if (b >= l.lines() || (clean && l.isMemoLine(b)))
                    return false;
            } else if (way == 3) {
                d.variant = u"the two memo lines"_s;
                const int row = memoRow();
                a = l.line(row, l.memoFields[0]);
                b = l.line(row, l.memoFields[1]);
            } else {
                d.variant = u"a memo line with another line of its row"_s;
                const int row = memoRow();
                a = l.line(row,
                           l.memoFields[static_cast<size_t>(pick(0, l.memoFields.size() - 1))]);
                do
                    b = lineOfRow(row, a);
                while (l.isMemoLine(b));
            }
            d.target = l.where(a) + u" and "_s + l.where(b);
            return swapLines(a, b);
        }
        case Kind::LineMoved: {
            int n, before;
            const int way = static_cast<int>(pick(0, clean ? 1 : 2));
            if (way == 2) {
                d.variant = u"a memo line"_s;
                const int row = memoRow();
                n = l.line(row,
                           l.memoFields[static_cast<size_t>(pick(0, l.memoFields.size() - 1))]);
                before = chance(50) ? lineOfRow(row, n) : anyLine();
            } else {
                n = anyLine();
                const int row = l.rowOfLine(n);
                if (way == 0) {
                    d.variant = u"within its row"_s;
                    before = lineOfRow(row, n);
                } else {
                    d.variant = u"to another row"_s;
                    before = anyLine();
                    if (l.rowOfLine(before) == row)
                        return false;
                }
            }
            if (before == n || before == n + 1)
                return false;
            d.target = l.where(n) + u" before "_s + l.where(before);
            return moveLine(n, before);
        }
        case Kind::RowDeleted: {
            const int row = static_cast<int>(pick(l.firstRow, l.lastRow));
            d.variant = row == l.lastRow ? u"the last row"_s : u"a row"_s;
            d.target = u"row %1"_s.arg(row);
            const auto at = f.positions();
            const qsizetype p = f.find(at, l.rowStart(row), l.rowEnd(row));
            if (p < 0)
                return false;
            f.remove(p, l.rowEnd(row) - l.rowStart(row));
            return true;
        }
        case Kind::KeyOverwritten: {
            const int row = memoRow();
            int other = row;
            if (chance(50)) {
                d.variant = u"a neighbour's key"_s;
                other = row == l.lastRow ? row - 1 : row + 1;
            } else {
                d.variant = u"another unit's key"_s;
                while (other == row)
                    other = memoRow();
            }
            const int n = l.line(row, l.keyField);
            const int from = l.line(other, l.keyField);
            d.target = u"row %1 takes row %2's key"_s.arg(row).arg(other);
            const auto at = f.positions();
            const qsizetype p = f.find(at, l.start(n), l.end(n) - 4);
            if (p < 0 || other < 1)
                return false;
            f.remove(p, l.end(n) - 4 - l.start(n));
            f.insert(p, l.bytes.mid(l.start(from), l.end(from) - 4 - l.start(from)));
            return true;
        }
        case Kind::FirstLineDamaged: {
            const auto at = f.positions();
            const qsizetype p = f.find(at, l.start(0), l.end(0));
            if (p < 0)
                return false;
            const qsizetype digits = (l.end(0) - 4 - l.start(0)) / 2;
            switch (pick(0, 5)) {
            case 0:
                d.variant = u"its first digit deleted"_s;
                f.remove(p, 2);
                break;
            case 1:
                d.variant = u"its last digit deleted"_s;
                f.remove(p + 2 * (digits - 1), 2);
                break;
            case 2: {
                d.variant = u"a digit changed"_s;
                const qsizetype c = pick(0, digits - 1);
                const char now = f.bytes[p + 2 * c];
                char digit = now;
                while (digit == now)
                    digit = static_cast<char>('0' + pick(0, 9));
                f.overwrite(p + 2 * c, QByteArray(1, digit));
                break;
            }
            case 3:
                d.variant = u"a digit added"_s;
                f.insert(p + 2 * pick(0, digits), utf16(QString::number(pick(0, 9))));
                break;
            case 4:
                d.variant = u"its line end lost"_s;
                f.remove(p + 2 * digits, 4);
                break;
            default:
                d.variant = u"emptied"_s;
                f.remove(p, 2 * digits);
                break;
            }
            return true;
        }
        case Kind::RangeZeroed: {
            switch (pick(0, 2)) {
            case 0: {
                d.variant = u"a block of 512"_s;
                const qsizetype p = pick(0, (f.size() - 1) / 512) * 512;
                f.overwrite(p, QByteArray(std::min<qsizetype>(512, f.size() - p), '\0'));
                return true;
            }
            case 1: {
                d.variant = u"a short range"_s;
                const qsizetype p = pick(0, f.size() - 1);
                f.overwrite(p, QByteArray(std::min(pick(1, 64), f.size() - p), '\0'));
                return true;
            }
            default: {
                d.variant = u"the tail"_s;
                const qsizetype p = pick(f.size() / 2, f.size() - 1);
                f.overwrite(p, QByteArray(f.size() - p, '\0'));
                return true;
            }
            }
        }
        default:
            return false; // not a damage of the file
        }
        return false;
    }

    const CacheLayout& l;
    DamagedFile& f;
    std::mt19937_64& rng;
    bool clean;
    std::function<QString(int, int)> sortOf;
};

// One planted memo; an empty text for a field that holds none.
struct Planted {
    TableId table{};
    QString file; // "memo2.dat"
    QString key;
    int row = 0;
    int field = 0;
    QString text;
    QString sort; // what the text is: "its own memo", "an empty field"...
};
using Planting = std::map<std::pair<QString, QString>, Planted>; // by (file, key)

QString memoText(const QString& file, const QString& key) {
    return u"%1の注記「%2」"_s.arg(file, key);
}
// A memo of an older state of the caches, edited since.
QString olderMemoText(const QString& file, const QString& key) {
    return u"%1の旧注記「%2」"_s.arg(file, key);
}

// The seed of the mix of memos planted (the same in every case).
constexpr std::uint64_t kPlantingSeed = 20240082;

// What a memo field of a row holds: mostly a memo of its own, some nothing,
// some another row's key (mostly the next row's), the nearest value of its
// own row that is not empty and not a memo, or another row's value. Copies
// of their own: a cell's text goes with its table.
std::pair<QString, QString> plantedText(const MemoFileDef& def, const Table& t, int row, int rows,
                                        const std::vector<int>& memoFields, int lastField,
                                        const QString& own, std::mt19937_64& mix) {
    const auto draw = [&](int n) {
        return static_cast<int>(mix() % static_cast<std::uint64_t>(n));
    };
    const auto isMemo = [&](int f) {
        return std::find(memoFields.begin(), memoFields.end(), f) != memoFields.end();
    };
    const std::pair<QString, QString> itsOwn{own, u"its own memo"_s};
    const int way = draw(20);
    if (way < 9)
        return itsOwn;
    if (way < 13)
        return {QString(), u"an empty field"_s};
    if (way < 16) {
        int other = draw(2) == 0 ? row + 1 : 1 + draw(rows);
        if (other > rows || other == row)
            other = row < rows ? row + 1 : row - 1;
        return {QStringView(MemoKeyOf(def, t, other)).toString(),
                other == row + 1 ? u"the next row's key"_s : u"another row's key"_s};
    }
    if (way < 18) {
        for (int d = 1; d <= lastField; ++d) {
            for (int f : {def.memoField - d, def.memoField + d}) {
                if (f >= 1 && f <= lastField && !isMemo(f) && !t(f, row).isEmpty())
                    return {QStringView(t(f, row)).toString(), u"a value of its row"_s};
            }
        }
        return itsOwn;
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int other = 1 + draw(rows);
        const int f = 1 + draw(lastField);
        if (other != row && !isMemo(f) && !t(f, other).isEmpty())
            return {QStringView(t(f, other)).toString(), u"another row's value"_s};
    }
    return itsOwn;
}

// A number in [lo, hi], and a chance in percent.
qsizetype pick(std::mt19937_64& rng, qsizetype lo, qsizetype hi) {
    return lo + static_cast<qsizetype>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
}
bool chance(std::mt19937_64& rng, int percent) {
    return pick(rng, 0, 99) < percent;
}

// An export file as lines of values, edited in place and written back in
// its own encoding (every record of the sample keeps to its line).
class ExportText {
public:
    explicit ExportText(const QByteArray& bytes)
        : m_unicode(bytes.startsWith("\xFF\xFE")) {
        const QString text = DecodeExportText(bytes);
        m_eol = text.contains(u"\r\n"_s) ? u"\r\n"_s : u"\n"_s;
        m_lines = text.split(m_eol);
        while (!m_lines.isEmpty() && m_lines.back().isEmpty()) {
            m_lines.removeLast();
            ++m_trailing;
        }
        for (const QString& name : split(m_lines.value(0)))
            m_header << unquoted(name);
    }

    QByteArray bytes() const {
        QString text = m_lines.join(m_eol);
        for (int i = 0; i < m_trailing; ++i)
            text += m_eol;
        if (m_unicode)
            return QByteArray("\xFF\xFE", 2) + utf16(text);
        return cp932::encode(text);
    }

    // Records 1..records() (0 is the header).
    int records() const { return static_cast<int>(m_lines.size()) - 1; }
    int column(const QString& name) const { return static_cast<int>(m_header.indexOf(name)); }
    QString value(int record, int column) const {
        return unquoted(split(m_lines.at(record)).value(column));
    }
    void setValue(int record, int column, const QString& value, bool quoted) {
        QStringList values = split(m_lines.at(record));
        values[column] = quoted ? u"\""_s + value + u"\""_s : value;
        m_lines[record] = values.join(u',');
    }
    void removeRecord(int record) { m_lines.removeAt(record); }
    // A copy of a record with another value in one column, before `before`
    // (records() + 1: at the end).
    void insertCopy(int record, int column, const QString& value, int before) {
        QStringList values = split(m_lines.at(record));
        values[column] = value;
        m_lines.insert(before, values.join(u','));
    }

private:
    // The values of a line as they stand (a quoted one with its quotes).
    static QStringList split(const QString& line) {
        QStringList values;
        qsizetype i = 0;
        for (;;) {
            const qsizetype from = i;
            if (i < line.size() && line[i] == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                i = close < 0 ? line.size() : close + 1;
            }
            const qsizetype comma = line.indexOf(u',', i);
            if (comma < 0) {
                values << line.mid(from);
                return values;
            }
            values << line.mid(from, comma - from);
            i = comma + 1;
        }
    }
    static QString unquoted(const QString& raw) {
        if (raw.startsWith(u'"')) {
            const qsizetype close = raw.indexOf(u'"', 1);
            return raw.mid(1, close < 0 ? -1 : close - 1);
        }
        return raw.trimmed();
    }

    bool m_unicode = false;
    QString m_eol;
    QStringList m_lines;
    int m_trailing = 0;
    QStringList m_header;
};

// The texts of a row's memo lines in the damaged file when every change to
// the row lies inside the texts of its memo lines (memos edited by hand, or
// exchanged with other memo lines): the line end before the row and the
// row's lines up to its first memo line stand as written, in one piece; each
// memo line's text runs to the next line end; and from there the row reads
// as written (its line ends, and its lines that are no memo lines) up to the
// next memo line's text, and after the last one to its end. Only the memo
// lines whose text changed are given.
std::map<int, QString> editedMemos(const CacheLayout& l, const DamagedFile& f,
                                   const std::vector<qsizetype>& at, int row) {
    std::vector<int> memoLines;
    for (int field = l.firstField; field <= l.lastField; ++field) {
        if (l.isMemoField(field))
            memoLines.push_back(l.line(row, field));
    }
    std::map<int, QString> texts;
    if (memoLines.empty())
        return texts;
    const qsizetype from = l.rowStart(row) - 4;
    const qsizetype head = f.find(at, from, l.start(memoLines[0]));
    if (head < 0)
        return texts;
    qsizetype cursor = head + (l.start(memoLines[0]) - from);
    for (size_t i = 0; i < memoLines.size(); ++i) {
        const int n = memoLines[i];
        qsizetype lineEnd = cursor;
        while (lineEnd + 4 <= f.size() && f.bytes.mid(lineEnd, 4) != kLineEnd)
            lineEnd += 2;
        if (lineEnd + 4 > f.size())
            return {};
        const QByteArray text = f.bytes.mid(cursor, lineEnd - cursor);
        const qsizetype next = i + 1 < memoLines.size() ? l.start(memoLines[i + 1]) : l.rowEnd(row);
        const QByteArray piece = l.bytes.mid(l.end(n) - 4, next - (l.end(n) - 4));
        if (f.bytes.mid(lineEnd, piece.size()) != piece)
            return {};
        if (text != l.bytes.mid(l.start(n), l.end(n) - 4 - l.start(n)))
            texts[l.fieldOfLine(n)] =
                QString(reinterpret_cast<const QChar*>(text.constData()), text.size() / 2);
        cursor = lineEnd + piece.size();
    }
    return texts;
}

// Whether the file lost its end, cut or written over with zero bytes (what
// a file whose length was set before its bytes were written keeps): after
// the last of the writer's bytes that is left before the file's closing run
// of zero bytes, every byte the writer wrote is gone or stands in that run,
// some are gone, and fewer bytes stand there than the writer wrote.
bool lostItsEnd(const DamagedFile& f) {
    qsizetype zeros = f.size();
    while (zeros > 0 && f.bytes[zeros - 1] == '\0')
        --zeros;
    qsizetype k = zeros - 1;
    while (k >= 0 && f.origin[static_cast<size_t>(k)] < 0)
        --k;
    if (k < 0)
        return false;
    const qsizetype o = f.origin[static_cast<size_t>(k)];
    const auto at = f.positions();
    bool someGone = false;
    for (qsizetype w = o + 1; w < f.pristineSize; ++w) {
        const qsizetype now = at[static_cast<size_t>(w)];
        if (now >= 0 && now < zeros)
            return false;
        someGone = someGone || now < 0;
    }
    return someGone && zeros - 1 - k < f.pristineSize - 1 - o;
}

// The counts of a run, per kind, per kind and variant, and per start.
struct Tally {
    struct Count {
        int cases = 0;
        int failed = 0;
        int alone = 0; // cases with this damage only
        int aloneFailed = 0;
    };
    std::map<QString, Count> byKind;
    std::map<QString, Count> byVariant;
    std::map<QString, Count> byStart;
    std::map<QString, Count> byMemoSort;
    std::map<QString, int> byCheck;
    int cases = 0;
    int failed = 0;

    void add(const std::vector<Damage>& damages, const QString& start, bool fail) {
        ++cases;
        failed += fail ? 1 : 0;
        std::set<QString> kinds, variants, starts{start}, sorts;
        for (const Damage& d : damages) {
            kinds.insert(QString::fromLatin1(kindName(d.kind)));
            variants.insert(QString::fromLatin1(kindName(d.kind)) + u" / "_s + d.variant);
            if (!d.memoSort.isEmpty())
                sorts.insert(d.memoSort);
        }
        for (const auto& [set, map] :
             {std::pair{&kinds, &byKind}, std::pair{&variants, &byVariant},
              std::pair{&starts, &byStart}, std::pair{&sorts, &byMemoSort}}) {
            for (const QString& name : *set) {
                Count& c = (*map)[name];
                ++c.cases;
                c.failed += fail ? 1 : 0;
                if (damages.size() == 1) {
                    ++c.alone;
                    c.aloneFailed += fail ? 1 : 0;
                }
            }
        }
    }

    void print(const char* title, std::uint64_t seed, qint64 ms) const {
        std::printf("\n%s, seed %llu: %d cases, %d failed (%lld s)\n", title,
                    static_cast<unsigned long long>(seed), cases, failed,
                    static_cast<long long>(ms / 1000));
        const auto table = [](const char* head, const std::map<QString, Count>& rows) {
            std::printf("%-72s %6s %6s %6s %6s\n", head, "cases", "failed", "alone", "failed");
            for (const auto& [name, c] : rows)
                std::printf("%-72s %6d %6d %6d %6d\n", name.toUtf8().constData(), c.cases, c.failed,
                            c.alone, c.aloneFailed);
        };
        table("kind", byKind);
        table("kind / variant", byVariant);
        table("start", byStart);
        table("memo line broken: what its field held", byMemoSort);
        std::printf("failed checks (cases):");
        for (const auto& [check, n] : byCheck)
            std::printf(" %s %d;", check.toUtf8().constData(), n);
        std::printf("\n");
        std::fflush(stdout);
    }
};

// What a case's start must show.
struct Expected {
    TableId id{};
    const CacheLayout* layout = nullptr; // of the file as written
    const DamagedFile* file = nullptr;
    const Planting* planted = nullptr; // the memos of the files as written
    bool ownFingerprint = false;       // the cache's own fingerprint, as written
    bool usableFingerprint = false;    // a fingerprint of this table (maybe of other memos)
    bool mustAsk = false;              // an older cache, or another folder's fingerprint
};

class RandomMemoCacheDamage : public Rebuild {
protected:
    void SetUp() override {
        Rebuild::SetUp();
        if (HasFatalFailure())
            return;
        // The writings' export as the sample has it: every unit is there in
        // the rebuilt data.
        const QString writings = u"御書本文.dat"_s;
        WriteBytes(data() + writings, ReadBytes(SampleFolder() + u"/"_s + writings));

        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        // The mix of memos.
        std::mt19937_64 mix(kPlantingSeed);
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            const QString file = QString::fromUtf16(def.name);
            const int rows = s.itemCount(def.table);
            for (int row = 1; row <= rows; ++row) {
                const QString key = QStringView(MemoKeyOf(def, t, row)).toString();
                const auto [text, sort] =
                    plantedText(def, t, row, rows, MemoFieldsOf(def.table), ListColMax(def.table),
                                memoText(file, key), mix);
                ASSERT_TRUE(planted
                                .insert({{file, key},
                                         {def.table, file, key, row, def.memoField, text, sort}})
                                .second)
                    << file.toStdString() << " " << key.toStdString();
            }
        }
        // An older state of every memo cache: in some rows whose memos are
        // all their own or none, a memo (now and then each) was another one,
        // or none, or the field was empty then. Its texts are found nowhere
        // in today's memos, nor today's changed texts in its.
        older = planted;
        std::mt19937_64 mixOlder(kPlantingSeed + 1);
        for (TableId id : kMemoCaches) {
            std::map<int, std::vector<std::pair<QString, QString>>> byRow;
            for (const auto& [fileKey, p] : planted) {
                if (p.table == id)
                    byRow[p.row].push_back(fileKey);
            }
            std::vector<int> rows;
            for (const auto& [row, keys] : byRow) {
                const bool plain = std::all_of(keys.begin(), keys.end(), [&](const auto& k) {
                    const QString& text = planted.at(k).text;
                    return text.isEmpty() || text == memoText(k.first, k.second);
                });
                if (plain && (mixOlder() % 5 == 0 || rows.size() < 2))
                    rows.push_back(row);
            }
            for (int row : rows) {
                const auto& keys = byRow.at(row);
                const size_t one = mixOlder() % keys.size();
                const bool each = mixOlder() % 4 == 0;
                for (size_t i = 0; i < keys.size(); ++i) {
                    if (i != one && !each)
                        continue;
                    Planted& p = older.at(keys[i]);
                    p.text = p.text.isEmpty() || mixOlder() % 2 ? olderMemoText(p.file, p.key)
                                                                : QString();
                    p.sort = p.text.isEmpty() ? u"an empty field"_s : u"an older memo"_s;
                }
            }
        }

        // Written with the program's writer: the older caches with their
        // fingerprints in a folder of their own, then today's.
        ScratchDir olderFolder;
        setMemos(older);
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            QString error;
            ASSERT_TRUE(WriteCacheFile(id, olderFolder.file(name), &error)) << error.toStdString();
            olderLayouts[id] = layoutOf(id, name, ReadBytes(olderFolder.file(name)));
            olderFingerprints[id] = ReadBytes(olderFolder.file(name + u".sum"_s));
        }
        setMemos(planted);
        for (TableId id : kMemoCaches) {
            QString error;
            ASSERT_TRUE(WriteCache(id, &error)) << error.toStdString();
        }
        ResetStore();
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            layouts[id] = layoutOf(id, name, ReadBytes(data() + name));
            for (const CacheLayout* l : {&layouts[id], &olderLayouts[id]}) {
                ASSERT_EQ(l->lines(), 1 + (l->lastRow - l->firstRow + 1) * l->perRow())
                    << name.toStdString();
                ASSERT_EQ(l->lineStarts.back(), l->bytes.size()) << name.toStdString();
            }
            ASSERT_NE(layouts[id].bytes, olderLayouts[id].bytes) << name.toStdString();
        }
        pristine = FolderBytes(data());
        sharingTexts();
        if (HasFatalFailure())
            return;
        olderExport();
    }

    // An older state of every memo cache whose changed memos take texts
    // that stand elsewhere: another row's memo of today, or a value of the
    // table (a number, a key, a date, a title).
    void sharingTexts() {
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        olderSharing = planted;
        std::mt19937_64 mix(kPlantingSeed + 2);
        const auto draw = [&](qsizetype n) {
            return static_cast<qsizetype>(mix() % static_cast<std::uint64_t>(n));
        };
        for (TableId id : kMemoCaches) {
            std::vector<std::pair<QString, QString>> keys;
            QStringList texts; // today's memos of the table
            for (const auto& [fileKey, p] : planted) {
                if (p.table != id)
                    continue;
                keys.push_back(fileKey);
                if (!p.text.isEmpty())
                    texts << p.text;
            }
            const Table& t = s.table(id);
            const std::vector<int> memoFields = MemoFieldsOf(id);
            for (qsizetype changes =
                     std::max<qsizetype>(2, static_cast<qsizetype>(keys.size()) / 4);
                 changes > 0; --changes) {
                Planted& p = olderSharing.at(
                    keys[static_cast<size_t>(draw(static_cast<qsizetype>(keys.size())))]);
                QString text;
                for (int attempt = 0; attempt < 50 && (text.isEmpty() || text == p.text);
                     ++attempt) {
                    if (draw(2) == 0 && !texts.isEmpty()) {
                        text = texts[draw(texts.size())];
                        p.sort = u"another memo's text"_s;
                    } else {
                        const int row = 1 + static_cast<int>(draw(s.itemCount(id)));
                        const int field = 1 + static_cast<int>(draw(ListColMax(id)));
                        if (std::find(memoFields.begin(), memoFields.end(), field) ==
                            memoFields.end())
                            text = QStringView(t(field, row)).toString();
                        p.sort = u"a value of the table"_s;
                    }
                }
                if (!text.isEmpty() && text != p.text)
                    p.text = text;
            }
        }
        ScratchDir folder;
        setMemos(olderSharing);
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            QString error;
            ASSERT_TRUE(WriteCacheFile(id, folder.file(name), &error)) << error.toStdString();
            sharingLayouts[id] = layoutOf(id, name, ReadBytes(folder.file(name)));
            sharingFingerprints[id] = ReadBytes(folder.file(name + u".sum"_s));
            ASSERT_NE(sharingLayouts[id].bytes, layouts[id].bytes) << name.toStdString();
        }
        ResetStore();
    }

    // The memo caches as an older version wrote them from an older export:
    // one writings unit's 定頁行 was another (its place in that edition's
    // order, and so the order of most rows, differs), one writings unit was
    // not there yet and one document unit was there still; the sutra's
    // 開結頁行 of a row was another. Their memos are the older ones, by key.
    void olderExport() {
        ScratchDir exports, caches;
        for (const auto& [name, bytes] : pristine) {
            if (name.endsWith(u".dat"_s) && !name.startsWith(u"memo"_s))
                WriteBytes(exports.file(name), bytes);
        }
        std::mt19937_64 mix(kPlantingSeed + 3);
        const auto record = [&](const ExportText& ex) {
            return 1 + static_cast<int>(mix() % static_cast<std::uint64_t>(ex.records()));
        };
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dat"_s;
            ExportText ex(ReadBytes(exports.file(name)));
            const int keyColumn = ex.column(ExportKeyColumn(id));
            const QString pageLine = id == TableId::Hok ? u"開結頁行"_s : u"定頁行"_s;
            if (const int column = ex.column(pageLine); column >= 0) {
                const int r = record(ex), other = record(ex);
                ex.setValue(r, column, ex.value(other, column) + u"1"_s, false);
            }
            if (id == TableId::Dat)
                ex.removeRecord(record(ex));
            if (id == TableId::SDat) {
                qint64 key = 0;
                for (int r = 1; r <= ex.records(); ++r)
                    key = std::max(key, ex.value(r, keyColumn).toLongLong());
                const int r = record(ex);
                ex.insertCopy(r, keyColumn, QString::number(key + 1), r + 1);
            }
            WriteBytes(exports.file(name), ex.bytes());
        }
        ResetStore();
        Store().DataPath = caches.path() + u"/"_s;
        CacheBuildOptions options;
        options.exportFolder = exports.path();
        options.cacheFolder = caches.path();
        QString error;
        ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
        CorpusStore& s = Store();
        olderExportPlanting.clear();
        for (const MemoFileDef& def : MemoFiles()) {
            Table& t = s.table(def.table);
            const QString file = QString::fromUtf16(def.name);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString key = QStringView(MemoKeyOf(def, t, row)).toString();
                const auto today = older.find({file, key});
                Planted p =
                    today != older.end()
                        ? today->second
                        : Planted{
                              def.table,        file, key, row, def.memoField, memoText(file, key),
                              u"its own memo"_s};
                p.row = row;
                ASSERT_TRUE(t.set(def.memoField, row, p.text));
                olderExportPlanting[{file, key}] = p;
            }
        }
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            ASSERT_TRUE(WriteCacheFile(id, caches.file(name), &error)) << error.toStdString();
            olderExportLayouts[id] = layoutOf(id, name, ReadBytes(caches.file(name)));
        }
        ResetStore();
    }

    void setMemos(const Planting& planting) {
        CorpusStore& s = Store();
        for (const auto& [fileKey, p] : planting)
            ASSERT_TRUE(s.table(p.table).set(p.field, p.row, p.text));
    }

    QString cachePath(TableId id) const { return data() + layouts.at(id).name; }

    void run(int defaultCases, bool withFingerprints, const char* title) {
        const RunSettings settings = runSettings(defaultCases);
        Tally tally;
        const int first = settings.only >= 0 ? settings.only : 0;
        const int last = settings.only >= 0 ? settings.only : settings.cases - 1;
        verbose = settings.verbose;
        QElapsedTimer clock;
        clock.start();
        for (int n = first; n <= last; ++n)
            runCase(settings.seed, n, withFingerprints, tally);
        tally.print(title, settings.seed, clock.elapsed());
    }

    // A change of the export files or of the build's corrections since the
    // caches were written: mostly of the damaged table's export; units are
    // added and removed only where memos go by key (the sutra's go by row).
    Damage changeBeside(Kind kind, TableId id, std::map<QString, QByteArray>& folder,
                        std::optional<CorrectionSteps>& corrections, std::mt19937_64& rng) {
        Damage d;
        d.kind = kind;
        const bool byKey = kind == Kind::ExportUnitAdded || kind == Kind::ExportUnitRemoved;
        TableId table = id;
        if (kind == Kind::CorrectionChanged) {
            table = TableId::Dat;
        } else if (chance(rng, 25) || (byKey && id == TableId::Hok)) {
            do
                table = kMemoCaches[pick(rng, 0, 2)];
            while (table == id || (byKey && table == TableId::Hok));
        }
        const QString name = QString::fromUtf16(Def(table).stem) + u".dat"_s;
        ExportText ex(folder.at(name));
        const int keyColumn = ex.column(ExportKeyColumn(table));
        d.target = name;
        // A value of another record: with a digit more, for a page and line
        // (the unit's place in an edition's order), or as it is.
        const auto othersValue = [&](int column, int record, bool digit) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const int other = static_cast<int>(pick(rng, 1, ex.records()));
                QString v = ex.value(other, column);
                if (digit && !v.isEmpty())
                    v += v.contains(u'.') ? u"1"_s : u".5"_s;
                if (!v.isEmpty() && v != ex.value(record, column))
                    return v;
            }
            return ex.value(record, column) + u"改"_s;
        };
        enum class How { PageLine, Text, Copy };
        struct Column {
            const char16_t* name;
            How how;
        };
        static const std::vector<Column> datColumns = {
            {u"定頁行", How::PageLine}, {u"新頁行", How::PageLine}, {u"縮頁行", How::PageLine},
            {u"書名", How::Text},       {u"現代語訳", How::Text},   {u"系年", How::Copy}};
        static const std::vector<Column> hokColumns = {{u"開結頁行", How::PageLine},
                                                       {u"対訳頁行", How::PageLine},
                                                       {u"品名", How::Text},
                                                       {u"現代語訳", How::Text}};
        static const std::vector<Column> sdatColumns = {{u"年月日", How::Copy},
                                                        {u"書名", How::Text},
                                                        {u"著者", How::Text},
                                                        {u"読下本文", How::Text}};
        const std::vector<Column>& columns = table == TableId::Dat   ? datColumns
                                             : table == TableId::Hok ? hokColumns
                                                                     : sdatColumns;
        switch (kind) {
        case Kind::ExportValueChanged: {
            const int changes = static_cast<int>(pick(rng, 1, 2));
            for (int i = 0; i < changes; ++i) {
                const Column& c = columns[static_cast<size_t>(pick(rng, 0, columns.size() - 1))];
                const int column = ex.column(QString::fromUtf16(c.name));
                const int record = static_cast<int>(pick(rng, 1, ex.records()));
                if (column < 0)
                    continue;
                const QString was = ex.value(record, column);
                const QString value = c.how == How::Text
                                          ? was + u"改"_s
                                          : othersValue(column, record, c.how == How::PageLine);
                ex.setValue(record, column, value, c.how != How::PageLine);
                if (d.variant.isEmpty())
                    d.variant = c.how == How::Text ? u"a text"_s : u"a value of the units' order"_s;
                d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(
                    ex.value(record, keyColumn), QString::fromUtf16(c.name), was, value);
            }
            break;
        }
        case Kind::ExportUnitRemoved: {
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            d.variant = record == ex.records() ? u"the last"_s : u"one"_s;
            d.edits << u"key %1 removed"_s.arg(ex.value(record, keyColumn));
            ex.removeRecord(record);
            break;
        }
        case Kind::ExportUnitAdded: {
            qint64 key = 0;
            for (int r = 1; r <= ex.records(); ++r)
                key = std::max(key, ex.value(r, keyColumn).toLongLong());
            ++key;
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            const bool atEnd = chance(rng, 50);
            d.variant = atEnd ? u"at the end"_s : u"among the others"_s;
            d.edits << u"key %1, a copy of key %2, added"_s.arg(key).arg(
                ex.value(record, keyColumn));
            ex.insertCopy(record, keyColumn, QString::number(key),
                          atEnd ? ex.records() + 1 : record + 1);
            break;
        }
        case Kind::CorrectionChanged: {
            // The writings' correction step sets one more value.
            const bool pageLine = chance(rng, 50);
            const QString columnName = pageLine ? u"定頁行"_s : u"書名"_s;
            const int column = ex.column(columnName);
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            const QString key = ex.value(record, keyColumn);
            const QString was = ex.value(record, column);
            const QString value = pageLine ? othersValue(column, record, true) : was + u"改"_s;
            const int field = FieldOf(TableId::Dat, columnName);
            d.target = u"the writings' corrections"_s;
            d.variant = pageLine ? u"a value of the units' order"_s : u"a text"_s;
            d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(key, columnName, was, value);
            CorrectionSteps steps;
            const CorrectionSteps::Step program = steps.FixVovaz;
            steps.FixVovaz = [program, key, field, value](const BuildFeedback& feedback) {
                if (program)
                    program(feedback);
                CorpusStore& s = Store();
                for (int row = 1; row <= s.DatItemCount; ++row) {
                    if (s.Dat(2, row) == key) {
                        s.Dat.set(field, row, value);
                        return;
                    }
                }
            };
            corrections = steps;
            return d;
        }
        default:
            break;
        }
        folder[name] = ex.bytes();
        return d;
    }

    // What became of the damaged cache's fingerprint; an older cache
    // restored beside it is the case's file itself.
    Damage changeFingerprint(Kind kind, TableId id, std::map<QString, QByteArray>& folder,
                             std::mt19937_64& rng) {
        Damage d;
        d.kind = kind;
        const QString name = layouts.at(id).name + u".sum"_s;
        switch (kind) {
        case Kind::FingerprintDeleted:
            folder.erase(name);
            break;
        case Kind::FingerprintDamaged: {
            const QByteArray was = folder.at(name);
            QByteArray bytes = was;
            while (bytes == was) {
                bytes = was;
                const qsizetype p = pick(rng, 0, bytes.size() - 1);
                switch (pick(rng, 0, 4)) {
                case 0:
                    d.variant = u"a bit flipped"_s;
                    bytes[p] = static_cast<char>(bytes[p] ^ (1 << pick(rng, 0, 7)));
                    break;
                case 1:
                    d.variant = u"bytes overwritten"_s;
                    for (qsizetype i = p; i < std::min(bytes.size(), p + pick(rng, 1, 8)); ++i)
                        bytes[i] = static_cast<char>(pick(rng, 0, 255));
                    break;
                case 2:
                    d.variant = u"cut"_s;
                    bytes.truncate(p);
                    break;
                case 3:
                    d.variant = u"a range zeroed"_s;
                    for (qsizetype i = p; i < std::min(bytes.size(), p + pick(rng, 1, 64)); ++i)
                        bytes[i] = '\0';
                    break;
                default:
                    d.variant = u"bytes inserted"_s;
                    for (qsizetype i = pick(rng, 1, 8); i > 0; --i)
                        bytes.insert(p, static_cast<char>(pick(rng, 0, 255)));
                    break;
                }
                d.edits = QStringList{u"at %1 of %2"_s.arg(p).arg(was.size())};
            }
            folder[name] = bytes;
            break;
        }
        case Kind::FingerprintOfAnotherFolder:
            d.variant = u"its table's, other memos"_s;
            folder[name] = olderFingerprints.at(id);
            break;
        case Kind::FingerprintOfAnotherFolderSharingTexts:
            d.variant = u"its table's, memos that are this file's texts at other places"_s;
            folder[name] = sharingFingerprints.at(id);
            break;
        case Kind::FingerprintOfAnotherTable: {
            TableId other = id;
            while (other == id)
                other = kMemoCaches[pick(rng, 0, 2)];
            d.variant = QString::fromUtf16(Def(other).code) + u"'s"_s;
            folder[name] = pristine.at(layouts.at(other).name + u".sum"_s);
            break;
        }
        default:
            d.variant = u"beside today's fingerprint"_s;
            break;
        }
        return d;
    }

    void runCase(std::uint64_t seed, int n, bool withFingerprints, Tally& tally) {
        // Each case from its own generator: it can be run alone. The two
        // tests draw apart.
        std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                          static_cast<std::uint32_t>(n), withFingerprints ? 0u : 1u};
        std::mt19937_64 rng(seq);
        const TableId id = kMemoCaches[n % 3];
        bool normal = (n / 3) % 2 == 1;

        // The kind of the first change in turn, so that every kind comes
        // often; the fingerprint's kinds only where there are fingerprints.
        std::vector<Kind> kinds;
        for (int k = 0; k < kKindCount; ++k) {
            if (withFingerprints || !isFingerprintKind(static_cast<Kind>(k)))
                kinds.push_back(static_cast<Kind>(k));
        }
        const Kind first = kinds[static_cast<size_t>(n / 6) % kinds.size()];
        std::optional<Kind> print, change;
        if (isFingerprintKind(first))
            print = first;
        else if (withFingerprints && chance(rng, 10))
            print = static_cast<Kind>(pick(rng, static_cast<int>(Kind::FingerprintDeleted),
                                           static_cast<int>(Kind::OlderCacheOfAnOlderExport)));
        if (isExportKind(first))
            change = first;
        else if (chance(rng, 10))
            change = static_cast<Kind>(pick(rng, static_cast<int>(Kind::ExportValueChanged),
                                            static_cast<int>(Kind::CorrectionChanged)));
        // A correction changes with a new version.
        if (change == Kind::CorrectionChanged)
            normal = false;
        // The file as written, and the memos planted in the files as they
        // were written: an older cache holds the older ones.
        const Planting* olderPlanting = print == Kind::OlderCacheRestored       ? &older
                                        : print == Kind::OlderCacheSharingTexts ? &olderSharing
                                        : print == Kind::OlderCacheOfAnOlderExport
                                            ? &olderExportPlanting
                                            : nullptr;
        const CacheLayout& layout = print == Kind::OlderCacheRestored       ? olderLayouts.at(id)
                                    : print == Kind::OlderCacheSharingTexts ? sharingLayouts.at(id)
                                    : print == Kind::OlderCacheOfAnOlderExport
                                        ? olderExportLayouts.at(id)
                                        : layouts.at(id);
        Planting casePlanted = planted;
        if (olderPlanting) {
            for (auto it = casePlanted.begin(); it != casePlanted.end();)
                it = it->second.table == id ? casePlanted.erase(it) : std::next(it);
            for (const auto& [fileKey, p] : *olderPlanting) {
                if (p.table == id)
                    casePlanted[fileKey] = p;
            }
        }
        std::map<std::pair<int, int>, QString> sorts; // by (row, field)
        for (const auto& [fileKey, p] : casePlanted) {
            if (p.table == id)
                sorts[{p.row, p.field}] = p.sort;
        }

        // The damages of the file: the first kind's, then others at random
        // (half the time none, when the first change is beside the file);
        // without the cache's own fingerprint, only those that keep every
        // memo line as it is but one memo line broken, which comes last.
        const bool clean = !withFingerprints || print.has_value();
        DamagedFile file(layout.bytes);
        DamageMaker maker(layout, file, rng, clean, [&](int row, int field) {
            return sorts[{row, field}];
        });
        std::vector<Kind> plan;
        const bool fileFirst = static_cast<int>(first) < kFileKindCount;
        const int count = fileFirst ? static_cast<int>(maker.pick(1, 3))
                                    : (maker.chance(50) ? 0 : static_cast<int>(maker.pick(1, 2)));
        if (fileFirst)
            plan.push_back(first);
        while (static_cast<int>(plan.size()) < count)
            plan.push_back(static_cast<Kind>(maker.pick(0, kFileKindCount - 1)));
        const auto broken = std::stable_partition(plan.begin(), plan.end(),
                                                  [](Kind k) { return k != Kind::MemoLineBroken; });
        if (broken != plan.end())
            plan.erase(broken + 1, plan.end());
        std::vector<Damage> damages;
        for (Kind kind : plan) {
            std::optional<Damage> d;
            for (int attempt = 0; !d && attempt < 400; ++attempt) {
                if (attempt > 0 && attempt % 100 == 0)
                    kind = static_cast<Kind>(maker.pick(0, kFileKindCount - 2));
                d = maker.make(kind);
            }
            if (d)
                damages.push_back(*d);
        }
        const bool fileAsWritten = file.bytes == layout.bytes;

        // The folder as written, and what changed beside the cache.
        std::map<QString, QByteArray> folder;
        for (const auto& [name, bytes] : pristine) {
            if (withFingerprints || !name.endsWith(u".dax.sum"_s))
                folder[name] = bytes;
        }
        std::optional<CorrectionSteps> corrections;
        const QString cacheState = fileAsWritten ? u"cache as written"_s : u"cache damaged too"_s;
        for (const std::optional<Kind>& k : {change, print}) {
            if (!k)
                continue;
            Damage d = isExportKind(*k) ? changeBeside(*k, id, folder, corrections, rng)
                                        : changeFingerprint(*k, id, folder, rng);
            d.variant += (d.variant.isEmpty() ? QString() : u", "_s) + cacheState;
            damages.push_back(d);
        }
        if (damages.empty()) {
            ADD_FAILURE() << "case " << n << ": no damage could be made";
            return;
        }

        std::string trace = "seed " + std::to_string(seed) + ", case " + std::to_string(n) +
                            " (TAVELOR_DAMAGE_CASE=" + std::to_string(n) +
                            "): " + cachePath(id).toStdString() +
                            (normal ? ", normal start" : ", new version's rebuild");
        for (size_t i = 0; i < damages.size(); ++i)
            trace += "\n  damage " + std::to_string(i + 1) + ": " + damages[i].text().toStdString();
        SCOPED_TRACE(trace);

        // The case's folder, its damaged cache, and the start.
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : folder)
            WriteBytes(data() + name, bytes);
        setVersion(normal ? VersionText().toUtf8() + "\r\n" : QByteArray("0.9.0\r\n"));
        WriteBytes(cachePath(id), file.bytes);
        StartupServices s = services();
        if (corrections)
            s.corrections = *corrections;
        ResetStore();
        display = RecordingDisplay();
        display.answers = QList<bool>(12, true);
        mainWindow.clear();
        QElapsedTimer clock;
        clock.start();
        const StartResult r = RunStartup(display, s);
        const qint64 startMs = clock.elapsed();

        Expected e;
        e.id = id;
        e.layout = &layout;
        e.file = &file;
        e.planted = &casePlanted;
        e.ownFingerprint = withFingerprints && !print;
        e.mustAsk =
            print == Kind::OlderCacheRestored || print == Kind::FingerprintOfAnotherFolder ||
            print == Kind::FingerprintOfAnotherFolderSharingTexts ||
            print == Kind::OlderCacheSharingTexts || print == Kind::OlderCacheOfAnOlderExport;
        e.usableFingerprint = withFingerprints && (!print || e.mustAsk);

        QStringList problems;
        std::set<QString> checks;
        const auto problem = [&](const char* check, const QString& text) {
            checks.insert(QString::fromLatin1(check));
            problems << text;
        };
        if (!r.started) {
            problem("started", u"the start stopped: "_s + display.messages.join(u" | "_s));
        } else {
            checkMemos(e, fileAsWritten, problem);
        }
        if (!problems.isEmpty()) {
            const qsizetype shown = std::min<qsizetype>(problems.size(), 10);
            ADD_FAILURE() << problems.mid(0, shown).join(u"\n"_s).toStdString()
                          << (problems.size() > shown
                                  ? "\n(" + std::to_string(problems.size() - shown) + " more)"
                                  : std::string())
                          << "\nquestions: " << display.questions.join(u"\n  "_s).toStdString()
                          << "\nmessages: " << display.messages.join(u"\n  "_s).toStdString();
        }
        if (verbose)
            std::printf("%s\n  %s (start: %lld ms); questions: %s\n", trace.c_str(),
                        problems.isEmpty() ? "passed" : "FAILED", static_cast<long long>(startMs),
                        display.questions.join(u" | "_s).toUtf8().constData());
        for (const QString& c : checks)
            ++tally.byCheck[c];
        tally.add(damages, normal ? u"normal start"_s : u"new version's rebuild"_s,
                  !problems.isEmpty());
    }

    // The rows of the damaged file that the damage did not touch: all their
    // bytes there, unchanged and in one piece, right after a line end. Where
    // only the file's structure proves rows and the memo is the row's last
    // field, also followed by a row's first line as written, or by the end
    // of the file.
    std::set<int> untouchedRows(const CacheLayout& l, const DamagedFile& file,
                                bool byStructure) const {
        std::set<int> rows;
        const auto at = file.positions();
        const bool memoLast = byStructure && l.isMemoField(l.lastField);
        std::map<qsizetype, int> rowAt;
        for (int row = l.firstRow; row <= l.lastRow; ++row)
            rowAt[l.rowStart(row)] = row;
        for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
            const qsizetype p = file.find(at, l.rowStart(row), l.rowEnd(row));
            if (p < 4 || file.bytes.mid(p - 4, 4) != kLineEnd)
                continue;
            const qsizetype after = p + (l.rowEnd(row) - l.rowStart(row));
            if (memoLast && after < file.size()) {
                const auto next = rowAt.find(file.origin[static_cast<size_t>(after)]);
                if (next == rowAt.end() ||
                    file.find(at, next->first, l.end(l.line(next->second, l.firstField))) != after)
                    continue;
            }
            rows.insert(row);
        }
        return rows;
    }

    template <typename Problem>
    void checkMemos(const Expected& e, bool fileAsWritten, Problem problem) {
        const TableId damaged = e.id;
        const Planting& planting = *e.planted;
        // What the start said of a memo cache: its questions, and with them
        // its notices.
        const auto said = [&](TableId id, bool notices) {
            QStringList texts;
            for (const QString& q : std::as_const(display.questions)) {
                if (q.startsWith(cachePath(id)))
                    texts << q;
            }
            if (notices) {
                for (const QString& m : std::as_const(display.messages)) {
                    if (m.startsWith(cachePath(id)))
                        texts << m;
                }
            }
            return texts;
        };
        const QStringList asked = said(damaged, false);
        const QStringList told = said(damaged, true);

        // Memos edited by hand in the file (or memo lines exchanged) may be
        // taken as they stand where a fingerprint of the table is there, once
        // the user is asked.
        std::map<std::pair<QString, QString>, QString> edited;
        if (e.usableFingerprint && !asked.isEmpty()) {
            const auto at = e.file->positions();
            for (const auto& [fileKey, p] : planting) {
                if (p.table != damaged)
                    continue;
                const std::map<int, QString> texts = editedMemos(*e.layout, *e.file, at, p.row);
                if (const auto hit = texts.find(p.field); hit != texts.end())
                    edited[fileKey] = hit->second;
            }
        }
        const auto own = [&](const QString& name, const QString& key, const QString& memo) {
            const auto p = planting.find({name, key});
            if (p == planting.end())
                return false;
            const auto hand = edited.find({name, key});
            return memo == p->second.text || (hand != edited.end() && memo == hand->second);
        };

        // a. Every memo there is its own, at its own unit and field.
        std::set<std::pair<QString, QString>> back;
        const CorpusStore& s = Store();
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            const QString name = QString::fromUtf16(def.name);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString& memo = t(def.memoField, row);
                if (memo.isEmpty())
                    continue;
                const QString key = MemoKeyOf(def, t, row);
                if (own(name, key, memo))
                    back.insert({name, key});
                else
                    problem("own",
                            u"%1 of key %2 (row %3) holds \"%4\""_s.arg(name, key).arg(row).arg(
                                memo.left(60)));
            }
        }
        const QString orphans = data() + MemoOrphansFileName();
        if (QFileInfo::exists(orphans)) {
            for (const QString& line : DecodeMemoFile(ReadBytes(orphans))) {
                const qsizetype comma = line.indexOf(u',');
                QString key, memo;
                const QString name = line.left(comma);
                if (comma > 0 && ParseMemoLine(QStringView(line).mid(comma + 1), key, memo) &&
                    !memo.isEmpty() && own(name, key, memo))
                    back.insert({name, key});
                else
                    problem("own", u"an orphan that is not its own: "_s + line.left(80));
            }
        }

        // b. The memos of untouched rows are back, and every memo of the
        // other files; c. the count stated is the count kept.
        const std::set<int> untouched = untouchedRows(*e.layout, *e.file, !e.ownFingerprint);
        // A sutra cache without a fingerprint of its table that ends where
        // one of its rows ends, every later row gone, is a whole file of
        // fewer rows, as one written before the export grew: nothing tells
        // that those rows are gone, nor asks for their memos (d). The
        // writings and the documents name their rows in their stored orders,
        // the sutra does not.
        const CacheLayout& l = *e.layout;
        int lastWholeRow = l.lastRow;
        if (damaged == TableId::Hok && !e.usableFingerprint && e.file->size() > 0) {
            const qsizetype end = e.file->origin.back();
            const auto at = e.file->positions();
            for (int row = l.firstRow; row < l.lastRow; ++row) {
                if (end == l.rowEnd(row) - 1 &&
                    DamagedFile::gone(at, l.rowEnd(row), e.file->pristineSize))
                    lastWholeRow = row;
            }
        }
        int kept = 0;
        int memos = 0;
        bool lostOrChanged = false;
        for (const auto& [fileKey, p] : planting) {
            const bool isBack = back.count(fileKey) > 0;
            if (p.table != damaged) {
                if (!p.text.isEmpty() && !isBack)
                    problem("other files",
                            u"%1 %2 of a file that was not damaged is lost"_s.arg(p.file, p.key));
                continue;
            }
            kept += isBack ? 1 : 0;
            if (p.text.isEmpty())
                continue;
            ++memos;
            lostOrChanged = lostOrChanged || (!isBack && p.row <= lastWholeRow);
            if (!isBack && untouched.count(p.row))
                problem("untouched",
                        u"%1 %2 of untouched row %3 is lost"_s.arg(p.file, p.key).arg(p.row));
        }
        // A memo at its own place that is not its own text is changed.
        for (const auto& [fileKey, p] : planting) {
            if (p.table != damaged)
                continue;
            const MemoFileDef* def = MemoFileOf(p.table, p.field);
            const Table& t = s.table(p.table);
            const qint32 row = MemoRowOfKey(*def, p.key, t, s.itemCount(p.table));
            if (row > 0 && !t(p.field, row).isEmpty() && !own(p.file, p.key, t(p.field, row)))
                lostOrChanged = true;
        }
        static const QRegularExpression counts[] = {
            QRegularExpression(u"読み取れた (\\d+) 件"_s),
            QRegularExpression(u"メモ (\\d+) 件をそのまま使って"_s),
            QRegularExpression(u"メモ (\\d+) 件はすべて読み取れた"_s),
        };
        for (const QString& q : told) {
            for (const QRegularExpression& count : counts) {
                const QRegularExpressionMatch m = count.match(q);
                if (m.hasMatch() && m.captured(1).toInt() != kept)
                    problem(
                        "count",
                        u"the start stated %1 memos, %2 came back"_s.arg(m.captured(1)).arg(kept));
            }
        }
        // d. A memo lost or changed was asked about.
        if (lostOrChanged && asked.isEmpty())
            problem(
                "asked",
                u"%1 of %2 memos of the file came back, and nothing asked about it"_s.arg(kept).arg(
                    memos));
        // e. A file that is not the one its fingerprint describes is asked
        // about; one as written, beside its own fingerprint or none that
        // could be used, and the other files are not spoken of.
        if (e.mustAsk && fileAsWritten && asked.isEmpty())
            problem("asked", u"a file its fingerprint does not describe, and nothing asked"_s);
        if (e.mustAsk && told.isEmpty())
            problem("told", u"a file its fingerprint does not describe, and nothing said"_s);
        if (!e.mustAsk && fileAsWritten && !told.isEmpty())
            problem("silent", u"the file as written was spoken of: "_s + told.first().left(120));
        for (TableId other : kMemoCaches) {
            const QStringList texts = said(other, true);
            if (other != damaged && !texts.isEmpty())
                problem("silent", u"a file as written was spoken of: "_s + texts.first().left(120));
        }
        // f. A file is said to be cut short only when it lost its end.
        if (!lostItsEnd(*e.file)) {
            for (const QString& q : told) {
                if (q.contains(u"ファイルが途中で切れています"_s))
                    problem("cause", u"named cut short: "_s + q.left(120));
            }
        }
    }

    Planting planted; // today's memos
    Planting older;   // the memos of the older caches
    std::map<TableId, CacheLayout> layouts;
    std::map<TableId, CacheLayout> olderLayouts;
    std::map<TableId, QByteArray> olderFingerprints;
    Planting olderSharing; // an older state whose memos are texts found elsewhere
    std::map<TableId, CacheLayout> sharingLayouts;
    std::map<TableId, QByteArray> sharingFingerprints;
    Planting olderExportPlanting; // the memos of the caches of an older export
    std::map<TableId, CacheLayout> olderExportLayouts;
    std::map<QString, QByteArray> pristine;
    bool verbose = false;
};

} // namespace

// Caches with their fingerprints (the writer's own): any damage at all;
// and caches whose fingerprint was lost, damaged or replaced, or restored
// from an older state beside today's fingerprint: the damages of caches
// without fingerprints.
TEST_F(RandomMemoCacheDamage, EveryMemoBackIsItsOwnEveryUntouchedRowsMemoIsBackAndLossesAreAsked) {
    run(kDefaultCases, true, "memo caches with fingerprints");
}

// Caches without fingerprints (as written before there were any): damages
// that leave every memo line as it stands and move none, or that break one
// memo line so that its row's count of lines changes; each row's other values
// and the rows around it prove it or not, at a new version's rebuild and at a
// normal start.
TEST_F(RandomMemoCacheDamage, WithoutFingerprintsTheRowsTheirOtherValuesProveKeepTheirMemos) {
    run(kDefaultCasesWithoutFingerprints, false, "memo caches without fingerprints");
}
