#pragma once
// Makes the damages of the random memo cache test on a copy of a cache
// (RandomDamages.h).

#include "RandomDamages.h"

#include <functional>
#include <random>

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

// Makes damages on a file; `clean` keeps every memo line as it is (see
// memoLinesKept) and never moves one, but for the kinds that move or break
// memo lines (the case's last damage then).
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
        // The kinds that move memo lines are made clean too; those made new
        // change the file or are not made.
        const bool made =
            apply(d) && (!clean || isMemoMovingKind(kind) || memoLinesKept()) &&
            (!isMemoMovingKind(kind) || kind == Kind::MemoLineBroken || f.bytes != before.bytes);
        if (!made) {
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

    // Lines a and b exchanged, with their line ends, or their texts alone,
    // each line end left where it was.
    bool swapLines(Damage& d, int a, int b, bool keepLineEnds = false) {
        if (a > b)
            std::swap(a, b);
        const auto at = f.positions();
        const qsizetype pa = lineNow(at, a), pb = lineNow(at, b);
        if (pa < 0 || pb < 0 || pa > pb)
            return false;
        const qsizetype ends = keepLineEnds ? 4 : 0;
        f.remove(pb, l.end(b) - ends - l.start(b));
        f.insertCopy(pb, l.start(a), l.end(a) - ends);
        f.remove(pa, l.end(a) - ends - l.start(a));
        f.insertCopy(pa, l.start(b), l.end(b) - ends);
        d.relocated.emplace_back(a, b);
        d.relocated.emplace_back(b, a);
        return true;
    }
    // Line n moved before line `before` of its own row: where each line of
    // the run between goes.
    static void relocateWithinRow(Damage& d, int n, int before) {
        if (before > n) {
            for (int m = n + 1; m < before; ++m)
                d.relocated.emplace_back(m, m - 1);
            d.relocated.emplace_back(n, before - 1);
        } else {
            for (int m = before; m < n; ++m)
                d.relocated.emplace_back(m, m + 1);
            d.relocated.emplace_back(n, before);
        }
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
        const qsizetype size = l.end(n) - l.start(n);
        f.remove(p, size);
        if (target > p)
            target -= size;
        f.insertCopy(target, l.start(n), l.end(n));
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
            f.insertCopy(p + lineBytes(n).size(), l.start(n), l.end(n));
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
            f.insertCopy(q, l.start(n), l.end(n));
            return true;
        }
        }
    }

    // The text of line n as written, without its line end.
    QByteArray textOf(int n) const { return l.bytes.mid(l.start(n), l.end(n) - 4 - l.start(n)); }
    bool emptyLine(int n) const { return l.end(n) - 4 == l.start(n); }
    int memoLine(int row) {
        return l.line(row, l.memoFields[static_cast<size_t>(pick(0, l.memoFields.size() - 1))]);
    }
    // A line of the row that holds a value: no memo line, not its key line.
    int valueLine(int row) {
        for (;;) {
            const int field = static_cast<int>(pick(l.firstField, l.lastField));
            if (!l.isMemoField(field) && field != l.keyField)
                return l.line(row, field);
        }
    }
    // The next row (way 0), the previous (1) or one three rows off or more
    // (2); -1 where there is none.
    int rowBeside(int row, qsizetype way) {
        const int first = std::max(1, l.firstRow);
        if (way == 0)
            return row < l.lastRow ? row + 1 : -1;
        if (way == 1)
            return row > first ? row - 1 : -1;
        if (l.lastRow - first < 3)
            return -1;
        for (;;) {
            const int other = memoRow();
            if (std::abs(other - row) >= 3)
                return other;
        }
    }
    // One of the lines whose text as written is empty (or is not), at
    // random; -1 where there is none.
    int lineWhoseText(const std::vector<int>& lines, bool empty) {
        std::vector<int> fit;
        for (int n : lines) {
            if (emptyLine(n) == empty)
                fit.push_back(n);
        }
        return fit.empty() ? -1 : fit[static_cast<size_t>(pick(0, fit.size() - 1))];
    }
    // The lines of the rows row - d .. row + d whose fields are memo fields
    // (or are not), but line n.
    std::vector<int> linesAround(int row, int d, bool memo, int n) const {
        std::vector<int> lines;
        for (int r = std::max(std::max(1, l.firstRow), row - d); r <= std::min(l.lastRow, row + d);
             ++r) {
            for (int field = l.firstField; field <= l.lastField; ++field) {
                if (l.isMemoField(field) == memo && l.line(r, field) != n)
                    lines.push_back(l.line(r, field));
            }
        }
        return lines;
    }

    // A memo line and a value line exchanged, whole lines; their texts
    // differ.
    bool exchangeMemoWithValue(Damage& d) {
        int row = memoRow();
        int memo = memoLine(row);
        int value = -1;
        const qsizetype way = pick(0, 7);
        switch (way) {
        case 0:
            d.variant = u"a value of its row"_s;
            value = valueLine(row);
            break;
        case 1:
        case 2:
        case 3: {
            d.variant = way == 1   ? u"a value of the next row"_s
                        : way == 2 ? u"a value of the previous row"_s
                                   : u"a value of a row far off"_s;
            const int other = rowBeside(row, way - 1);
            if (other < 0)
                return false;
            value = valueLine(other);
            break;
        }
        case 4:
            d.variant = u"its row's key line"_s;
            value = l.line(row, l.keyField);
            break;
        case 5: {
            d.variant = u"another row's key line"_s;
            const int other = rowBeside(row, pick(0, 2));
            if (other < 0)
                return false;
            value = l.line(other, l.keyField);
            break;
        }
        default: {
            // Of its row or a neighbour.
            const bool memoEmpty = way == 7;
            d.variant = memoEmpty ? u"an empty memo line with a value"_s
                                  : u"a memo with an empty value line"_s;
            std::vector<int> memos;
            for (int r = std::max(1, l.firstRow); r <= l.lastRow; ++r) {
                for (int field : l.memoFields)
                    memos.push_back(l.line(r, field));
            }
            memo = lineWhoseText(memos, memoEmpty);
            if (memo < 0)
                return false;
            row = l.rowOfLine(memo);
            value = lineWhoseText(linesAround(row, 1, false, memo), !memoEmpty);
            if (value < 0)
                return false;
            break;
        }
        }
        if (textOf(memo) == textOf(value))
            return false;
        d.target = l.where(memo) + u" and "_s + l.where(value);
        return swapLines(d, memo, value);
    }

    // Two memo lines exchanged, whole lines; their texts differ.
    bool exchangeMemoLines(Damage& d) {
        const int row = memoRow();
        const int a = memoLine(row);
        int b = -1;
        // A row's two memo lines, where it has two, often.
        const qsizetype way = l.memoFields.size() == 2 && chance(40) ? 0 : pick(1, 4);
        if (way == 0) {
            d.variant = u"the row's two memo lines"_s;
            const int first = l.line(row, l.memoFields[0]);
            b = a == first ? l.line(row, l.memoFields[1]) : first;
        } else if (way <= 3) {
            d.variant = way == 1   ? u"a memo line of the next row"_s
                        : way == 2 ? u"a memo line of the previous row"_s
                                   : u"a memo line of a row far off"_s;
            const int other = rowBeside(row, way - 1);
            if (other < 0)
                return false;
            b = memoLine(other);
        } else {
            d.variant = u"a memo with an empty memo line"_s;
            if (emptyLine(a))
                return false;
            b = lineWhoseText(linesAround(row, 2, true, a), true);
            if (b < 0)
                return false;
        }
        if (textOf(a) == textOf(b))
            return false;
        d.target = l.where(a) + u" and "_s + l.where(b);
        return swapLines(d, a, b);
    }

    // A line of a row taken out and put back elsewhere in its row, so that
    // the lines between, a memo line among them (or the memo line itself),
    // stand a line off their fields.
    bool runOneLineOff(Damage& d) {
        const int row = memoRow();
        const int memo = l.memoFields[static_cast<size_t>(pick(0, l.memoFields.size() - 1))];
        const int length = static_cast<int>(pick(1, std::min(12, l.perRow() - 1)));
        const int lo = std::max(l.firstField, memo - length);
        const int hi = std::min(memo, l.lastField - length);
        if (lo > hi)
            return false;
        const int a = static_cast<int>(pick(lo, hi));
        const int b = a + length;
        const bool later = chance(50);
        const int n = l.line(row, later ? b : a);
        const int before = later ? l.line(row, a) : l.line(row, b) + 1;
        d.variant = later ? u"a later line put before an earlier one"_s
                          : u"an earlier line put after a later one"_s;
        d.target = later ? l.where(n) + u" before "_s + l.where(before)
                         : l.where(n) + u" after "_s + l.where(before - 1);
        if (!moveLine(n, before))
            return false;
        relocateWithinRow(d, n, before);
        return true;
    }

    bool apply(Damage& d) {
        switch (d.kind) {
        case Kind::MemoLineBroken:
            return breakMemoLine(d);
        case Kind::MemoExchangedWithValue:
            return exchangeMemoWithValue(d);
        case Kind::MemoLinesExchanged:
            return exchangeMemoLines(d);
        case Kind::LineRunOneOff:
            return runOneLineOff(d);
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
                f.insertCopy(p + lineBytes(n).size(), l.start(n), l.end(n));
            } else {
                d.variant = u"elsewhere"_s;
                const int before = anyLine();
                d.target += u", before "_s + l.where(before);
                const qsizetype q = at[static_cast<size_t>(l.start(before))];
                if (q < 0)
                    return false;
                f.insertCopy(q, l.start(n), l.end(n));
            }
            return true;
        }
        case Kind::LinesSwapped:
        case Kind::LinesSwappedLineEndsKept: {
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
            return swapLines(d, a, b, d.kind == Kind::LinesSwappedLineEndsKept);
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
            if (!moveLine(n, before))
                return false;
            // (Put after a line of its row: before its row's next line, or
            // before the next row's first.)
            if (l.rowOfLine(before > n ? before - 1 : before) == l.rowOfLine(n))
                relocateWithinRow(d, n, before);
            return true;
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
            f.insertCopy(p, l.start(from), l.end(from) - 4);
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

} // namespace tavelor::test::random_damage
