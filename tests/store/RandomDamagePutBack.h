#pragma once
// What a fingerprint's own evidence does to a memo cache whose lines stand
// where the lines of the file it describes stood, each a text (the random
// memo cache test, RandomMemoCacheDamage_test.cpp): the lines it puts back,
// and whether it proves every row with them.
//
// Two lines go back to each other's places where each holds a text, not
// empty, that the fingerprint's file has at the other's place, one of them
// a memo line (or both key lines), in rows whose other lines are all as the
// fingerprint's file has them; a line that two lines could go back to goes
// nowhere. A row whose lines are then all as the fingerprint's file has them
// but for memo lines is that row, its memos as they stand.

#include "RandomDamages.h"

#include <optional>
#include <set>

namespace tavelor::test::random_damage {

using Place = std::pair<int, int>; // row, field

// The texts of the lines of a cache in the program's form (its mark, each
// line ended by CR LF, no other line break, no NUL), the first line (the
// ColMax) line 0; nothing for a file in another form.
inline std::optional<std::vector<QString>> cacheLines(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xFE") || bytes.size() % 2 != 0 || !bytes.endsWith(kLineEnd))
        return std::nullopt;
    const std::vector<qsizetype> starts = lineStartsOf(bytes);
    std::vector<QString> lines;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const QString text(reinterpret_cast<const QChar*>(bytes.constData() + starts[i]),
                           (starts[i + 1] - 4 - starts[i]) / 2);
        if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0)))
            return std::nullopt;
        lines.push_back(text);
    }
    return lines;
}

// A text the program can have written in a memo line: no half of a
// surrogate pair (nor a line break or NUL, which no line of cacheLines
// holds).
inline bool memoShaped(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

struct PrintEvidence {
    // The lines (of the fingerprint's file) that hold another text.
    std::set<int> differing;
    // The lines put back, each pair once.
    std::vector<std::pair<int, int>> pairs;
    // Every row proven by the fingerprint once they are: the file is whole.
    bool whole = false;
    // The rows that differ from the fingerprint's file (those put back too).
    int rows = 0;
    // The memos putting them back moves (to another unit or field), and
    // the units they move to, in the file's order.
    int moved = 0;
    QStringList units;
    // What each memo field of the rows holds once they are back.
    std::map<Place, QString> memos;
};

// What the fingerprint of the file `print` proves of lines `now` (as many
// as the fingerprint's file has).
inline PrintEvidence evidenceOf(const CacheLayout& print, std::vector<QString> now) {
    PrintEvidence e;
    const int lines = print.lines();
    if (static_cast<int>(now.size()) != lines)
        return e;
    const bool byRow = print.id == TableId::Hok;
    const auto rowOf = [&](int n) { return n == 0 ? -1 : print.rowOfLine(n); };
    for (int n = 0; n < lines; ++n) {
        if (now[static_cast<size_t>(n)] != print.text(n))
            e.differing.insert(n);
    }
    const auto text = [&](int n) -> const QString& { return now[static_cast<size_t>(n)]; };
    // Whether the row's lines that differ are among a and b.
    const auto otherwiseAsKnown = [&](int row, int a, int b) {
        for (int f = print.firstField; f <= print.lastField; ++f) {
            const int n = print.line(row, f);
            if (n != a && n != b && e.differing.count(n))
                return false;
        }
        return true;
    };
    std::set<int> used;
    // A memo line that holds a text, where the fingerprint's file has
    // another: the one line that holds that text, where the fingerprint's
    // file has the memo line's.
    for (int a : e.differing) {
        if (!print.isMemoLine(a) || rowOf(a) < 1 || used.count(a) || text(a).isEmpty() ||
            print.text(a).isEmpty())
            continue;
        int found = -1;
        bool twice = false;
        for (int c : e.differing) {
            if (c == a || used.count(c) || rowOf(c) < 1 || text(c) != print.text(a) ||
                print.text(c) != text(a) || !otherwiseAsKnown(rowOf(a), a, c) ||
                !otherwiseAsKnown(rowOf(c), a, c))
                continue;
            twice = found >= 0;
            found = found >= 0 ? found : c;
        }
        if (found >= 0 && !twice) {
            e.pairs.emplace_back(a, found);
            used.insert(a);
            used.insert(found);
        }
    }
    // Two rows' key lines, each holding the other's key.
    if (!byRow) {
        std::map<QString, int> keyLineOf; // by the key the fingerprint's file has there
        for (int a : e.differing) {
            if (rowOf(a) >= 1 && print.fieldOfLine(a) == print.keyField && !used.count(a) &&
                otherwiseAsKnown(rowOf(a), a, a))
                keyLineOf.emplace(print.text(a), a);
        }
        for (const auto& [key, a] : keyLineOf) {
            const auto other = keyLineOf.find(text(a));
            if (used.count(a) || other == keyLineOf.end() || other->second == a ||
                used.count(other->second) || text(other->second) != key)
                continue;
            e.pairs.emplace_back(a, other->second);
            used.insert(a);
            used.insert(other->second);
        }
    }
    const std::vector<QString> found = now;
    for (const auto& [a, b] : e.pairs)
        std::swap(now[static_cast<size_t>(a)], now[static_cast<size_t>(b)]);

    // Whole: the first line and the counts row as written, every other line
    // that differs a memo line, one the program can have written.
    e.whole = true;
    std::set<int> rows;
    for (int n : e.differing) {
        rows.insert(rowOf(n));
        if (rowOf(n) < 1 ||
            (!used.count(n) && (!print.isMemoLine(n) || !memoShaped(now[static_cast<size_t>(n)]))))
            e.whole = false;
    }
    rows.erase(-1);
    rows.erase(0);
    e.rows = static_cast<int>(rows.size());
    for (int row = std::max(1, print.firstRow); row <= print.lastRow; ++row) {
        const int keyLine = print.line(row, print.keyField);
        const bool keyBack = !byRow && used.count(keyLine);
        bool moves = false;
        for (int field : print.memoFields) {
            const int n = print.line(row, field);
            const QString& memo = now[static_cast<size_t>(n)];
            e.memos[{row, field}] = memo;
            if (!memo.isEmpty() && (keyBack || memo != found[static_cast<size_t>(n)])) {
                ++e.moved;
                moves = true;
            }
        }
        if (moves)
            e.units << (byRow ? QString::number(row) : now[static_cast<size_t>(keyLine)]);
    }
    return e;
}

// The question of a start about a whole memo cache whose rows differ from
// what its fingerprint knows: as the program's texts read.
inline QString differsQuestion(const QString& path, const PrintEvidence& e, int memos) {
    QString q = path + u" は、このプログラムが最後に書き込んだ内容と "_s + QString::number(e.rows) +
                u" 行が違います（バックアップから戻したファイルや手で直したファイルなど）。"_s;
    if (!e.pairs.empty() && e.moved == 0) {
        q +=
            u"入れ替わっていた行を指紋（.sum）のとおりに元へ戻します（メモの場所は変わりません）。"_s;
    } else if (!e.pairs.empty()) {
        QString units = e.units.mid(0, 5).join(u"、"_s);
        if (e.units.size() > 5)
            units += u" ほか %1 件"_s.arg(e.units.size() - 5);
        q += u"入れ替わっていた行を指紋（.sum）のとおりに元へ戻すので、メモ %1 件の場所が変わります"
             u"（移る先: %2）。"_s.arg(e.moved)
                 .arg(units);
    }
    q += (e.pairs.empty() ? u"このファイルのメモ %1 件をそのまま使って続けますか？"_s
                          : u"このファイルのメモ %1 件を、行を戻したうえで使って続けますか？"_s)
             .arg(memos);
    return q + u"元のファイルは %1.damaged に残します。"_s.arg(path);
}

} // namespace tavelor::test::random_damage
