#include "store/proof/RowProof.h"

#include <algorithm>
#include <vector>

namespace tavelor::proof {

namespace {

// The letters a line end (CR LF) takes when it is written over a text, or
// that take its place when it is written over: two.
constexpr qsizetype kLettersAtALineEnd = 2;

} // namespace

// Whether the values of the window at s stand as in the built row: no
// value a line off its field, and most of them the row's own (a key line
// that holds another row's key holds that row's values no more).
//
// The lines are read as they stand (each line its field) and as damage
// that keeps or changes the row's count of lines by one would have left
// them: a line taken out at a and one put in at b, or the other way
// round (the lines between hold the next field's value, or the field
// before's), a line end lost after line a and one added inside the value
// of field b (that value split over two lines, two values run together
// in one line), or only one of them in the row. A line counts for a
// reading when it holds something and that reading says it holds it:
// empty lines, which any reading explains, count for none. When one of
// the shifted readings explains more lines than the reading as it
// stands, values stand off their fields. A value that the export changed
// since matches neither, and costs the reading as it stands nothing
// against the others.
// Of a window cut short by the file's end, the first `count` lines are
// compared.
bool RowProver::alignedWithBuilt(const CacheReading& r, qsizetype s, int builtRow, bool withKey,
                                 qsizetype count, int* agreement) const {
    const qsizetype P = m_perRow;
    const qsizetype there = count < 0 ? P : std::min(count, P);
    const int first = m_in.def.firstCachedField;
    // A field whose built value can be compared.
    const auto known = [&](qsizetype k) {
        return k >= 0 && k < there && kind(k) == Field::Compared && (withKey || k != m_keyAt);
    };
    const auto built = [&](qsizetype k) {
        return m_in.built->value(first + static_cast<int>(k), builtRow);
    };
    const auto w = [&](qsizetype k) { return lineAt(r, s, k); };
    // Prefix sums (from 1) of: the line holds its field's value, the
    // next field's, the field before's (a line that holds something).
    std::vector<int> eq(static_cast<size_t>(P) + 1, 0), up(static_cast<size_t>(P) + 1, 0),
        down(static_cast<size_t>(P) + 1, 0);
    int nonEmpty = 0, agree = 0;
    for (qsizetype k = 0; k < P; ++k) {
        const size_t i = static_cast<size_t>(k) + 1;
        eq[i] = eq[i - 1];
        up[i] = up[i - 1];
        down[i] = down[i - 1];
        if (k >= there)
            continue;
        const QStringView line = w(k);
        if (known(k)) {
            const bool same = line == built(k);
            if (!line.isEmpty() || !built(k).isEmpty()) {
                ++nonEmpty;
                agree += same ? 1 : 0;
            }
            eq[i] += same && !line.isEmpty() ? 1 : 0;
        }
        // (A memo line's text is the user's, whatever it says: a memo that
        // is a neighbouring field's value says nothing of where the lines
        // stand, as a backup's memo that the new export now gives its
        // neighbour could not be told from lines exchanged.)
        if (line.isEmpty() || kind(k) == Field::Memo)
            continue;
        if (known(k + 1) && line == built(k + 1))
            ++up[i];
        if (known(k - 1) && line == built(k - 1))
            ++down[i];
    }
    if (agreement)
        *agreement = agree;
    // Most values that say something are the row's own.
    if (agree * 2 < nonEmpty)
        return false;
    const int whole = eq[static_cast<size_t>(P)];
    const bool shiftsExplainSomething =
        up[static_cast<size_t>(P)] + down[static_cast<size_t>(P)] > 0;
    const auto sum = [](const std::vector<int>& v, qsizetype from, qsizetype to) {
        if (to < from)
            return 0;
        return v[static_cast<size_t>(to) + 1] - v[static_cast<size_t>(from)];
    };
    // Lines a and a + 1 holding the value of field `of` split in two
    // pieces that both hold something (the letters a line end was written
    // over left out between them).
    const auto split = [&](qsizetype a, qsizetype of) {
        if (a < 0 || a + 1 >= there || !known(of))
            return 0;
        const QStringView v = built(of), x = w(a), y = w(a + 1);
        const qsizetype lost = v.size() - x.size() - y.size();
        return !x.isEmpty() && !y.isEmpty() && lost >= 0 && lost <= kLettersAtALineEnd &&
                       v.startsWith(x) && v.endsWith(y)
                   ? 2
                   : 0;
    };
    // Line `at` holding the values of fields of and of + 1 (both
    // something) run together.
    const auto merged = [&](qsizetype at, qsizetype of) {
        if (at < 0 || at >= there || !known(of) || !known(of + 1))
            return 0;
        const QStringView a = built(of), b = built(of + 1), x = w(at);
        const qsizetype between = x.size() - a.size() - b.size();
        return !a.isEmpty() && !b.isEmpty() && between >= 0 && between <= kLettersAtALineEnd &&
                       x.startsWith(a) && x.endsWith(b)
                   ? 1
                   : 0;
    };
    // Lines a and a + 1 holding the values of fields a and a + 1 with
    // the line end between them elsewhere (each line something).
    const auto pair = [&](qsizetype a) {
        if (!known(a) || !known(a + 1))
            return 0;
        const QStringView x = w(a), y = w(a + 1), u = built(a), v = built(a + 1);
        if (x.isEmpty() || y.isEmpty() || x.size() + y.size() != u.size() + v.size() ||
            x.size() == u.size())
            return 0;
        // x + y == u + v, compared piece by piece
        const qsizetype cut = x.size();
        const bool same =
            cut <= u.size() ? u.left(cut) == x && u.mid(cut) == y.left(u.size() - cut) &&
                                  y.mid(u.size() - cut) == v
                            : x.left(u.size()) == u && x.mid(u.size()) == v.left(cut - u.size()) &&
                                  v.mid(cut - u.size()) == y;
        return same ? 2 : 0;
    };
    if (shiftsExplainSomething) {
        for (qsizetype a = 0; a < P; ++a) {
            for (qsizetype b = a; b < P; ++b) {
                // A line taken out at a and one put in at b (or the other
                // way round): the lines between hold the next field's
                // value (the field before's).
                const int outIn = sum(eq, 0, a - 1) + sum(up, a, b - 1) + sum(eq, b + 1, P - 1);
                const int inOut = sum(eq, 0, a - 1) + sum(down, a + 1, b) + sum(eq, b + 1, P - 1);
                if (std::max(outIn, inOut) > whole)
                    return false;
            }
        }
    }
    // A line moved within the row: the value of field a stands at line b
    // (no memo line), the lines between one line off (toward a), the rest as
    // they are. The moved line counts for it, whatever kind of field its new
    // place is.
    for (qsizetype b = 0; b < there; ++b) {
        // (A memo line's text is the user's.)
        const QStringView moved = w(b);
        if (moved.isEmpty() || kind(b) == Field::Memo)
            continue;
        for (qsizetype a = 0; a < P; ++a) {
            if (a == b || !known(a) || built(a).size() != moved.size() || built(a) != moved)
                continue;
            const int score =
                a < b ? sum(eq, 0, a - 1) + sum(up, a, b - 1) + 1 + sum(eq, b + 1, P - 1)
                      : sum(eq, 0, b - 1) + 1 + sum(down, b + 1, a) + sum(eq, a + 1, P - 1);
            if (score > whole)
                return false;
        }
    }
    // The pieces that depend on one line only, once each.
    std::vector<int> pairAt(static_cast<size_t>(P)), mergedHere(static_cast<size_t>(P)),
        mergedAfter(static_cast<size_t>(P)), splitBefore(static_cast<size_t>(P)),
        splitHere(static_cast<size_t>(P));
    bool anyPiece = shiftsExplainSomething;
    for (qsizetype a = 0; a < P; ++a) {
        const size_t i = static_cast<size_t>(a);
        pairAt[i] = pair(a);
        mergedHere[i] = merged(a, a);
        mergedAfter[i] = merged(a + 1, a);
        splitBefore[i] = split(a - 1, a);
        splitHere[i] = split(a, a);
        anyPiece = anyPiece || pairAt[i] || mergedHere[i] || mergedAfter[i] || splitBefore[i] ||
                   splitHere[i];
    }
    // Nothing but the lines as they stand explains anything.
    if (!anyPiece)
        return true;
    for (qsizetype a = 0; a < P; ++a) {
        const size_t i = static_cast<size_t>(a);
        for (qsizetype b = 0; b < P; ++b) {
            const size_t j = static_cast<size_t>(b);
            int score;
            if (b == a + 1 || a == b + 1) {
                const qsizetype lo = std::min(a, b);
                score =
                    sum(eq, 0, lo - 1) + pairAt[static_cast<size_t>(lo)] + sum(eq, lo + 2, P - 1);
            } else if (a < b) {
                score = sum(eq, 0, a - 1) + mergedHere[i] + sum(up, a + 1, b - 2) + splitBefore[j] +
                        sum(eq, b + 1, P - 1);
            } else if (b < a) {
                score = sum(eq, 0, b - 1) + splitHere[j] + sum(down, b + 2, a) + mergedAfter[i] +
                        sum(eq, a + 2, P - 1);
            } else {
                // One change only: lost after line a (the rest one line
                // up, the last line another row's), or added inside
                // line a's value (the rest one line down).
                const int lost = sum(eq, 0, a - 1) + mergedHere[i] + sum(up, a + 1, P - 2);
                const int added = sum(eq, 0, a - 1) + splitHere[i] + sum(down, a + 2, P - 1);
                score = std::max(lost, added);
            }
            if (score > whole)
                return false;
        }
    }
    return true;
}

} // namespace tavelor::proof
