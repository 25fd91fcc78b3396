/*
 * Small rewrites of a text's blanks, slashes, notes and character widths. Each function returns a
 * new string and keeps no state, so callers can chain them; the order matters where one produces
 * what another looks for.
 */
#include "viewer/TextRules.h"

#include "viewer/PageHtml.h"

namespace tavelor {

namespace {

const QChar kWideBlank(0x3000);
const QChar kOpenNote(0xFF1C);  // ＜
const QChar kCloseNote(0xFF1E); // ＞

} // namespace

// Strips just U+0020, so tabs and wide blanks stay, unlike with QString::trimmed. The second loop
// stops at a, which makes a text of blanks alone come out empty.
QString TrimBlanks(const QString& text) {
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text[a] == QLatin1Char(' '))
        ++a;
    while (b > a && text[b - 1] == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

QString TwoLeadingBlanksToWide(const QString& text) {
    // Two blanks become one wide blank and a third one stays behind it.
    if (text.startsWith(QLatin1String("  ")))
        return kWideBlank + text.mid(2);
    return text;
}

QString LeadingBlankToWide(const QString& text) {
    // TrimBlanks also takes the blanks at the end, but just for a text that starts with one: " a "
    // loses both, "a " keeps its own.
    if (text.startsWith(QLatin1Char(' ')))
        return kWideBlank + TrimBlanks(text);
    return text;
}

QString VerticalBlanks(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(' '), kWideBlank);
    // Runs after the replacement, so leading half-width blanks count too. One wide blank is
    // removed: two become one, three become two.
    if (t.size() >= 2 && t[0] == kWideBlank && t[1] == kWideBlank)
        t.remove(0, 1);
    return t;
}

QString DropFinalSlash(const QString& text) {
    if (text.endsWith(html::SlashMark))
        return text.left(text.size() - html::SlashMark.size());
    return text;
}

QString RemoveNotes(const QString& text) {
    QString t = text;
    // At most two notes are removed and a third stays. Each round searches from the start again,
    // because the removal has shifted the text.
    for (int round = 0; round < 2; ++round) {
        const qsizetype open = t.indexOf(kOpenNote);
        if (open < 0)
            break;
        // The first closing mark after the opening one ends the note, so notes do not nest:
        // "＜a＜b＞c＞" leaves "c＞".
        const qsizetype close = t.indexOf(kCloseNote, open + 1);
        if (close < 0)
            break;
        t.remove(open, close - open + 1);
    }
    return t;
}

QString CutMovedNotice(const QString& text) {
    // The notice may stand anywhere in the text; the cut is made at the first slash mark, even if
    // that comes before the notice.
    if (!text.contains(kMovedNotice))
        return text;
    const qsizetype slash = text.indexOf(html::SlashMark);
    return slash < 0 ? text : text.left(slash);
}

QString SlashesToBreaks(const QString& text) {
    if (!text.contains(html::SlashMark))
        return text;
    QString t = text;
    t.replace(html::SlashMark, html::Br);
    return t;
}

QString LineFeedsToSlash(const QString& text) {
    QString t = text;
    // The pair has to go first, or one CR LF would turn into two slashes.
    t.replace(QLatin1String("\r\n"), QLatin1String("/"));
    t.replace(QLatin1Char('\r'), QLatin1Char('/'));
    t.replace(QLatin1Char('\n'), QLatin1Char('/'));
    return t;
}

// Looks katakana up by their distance from U+30A1, so the table must keep code point order without
// gaps: ガ, U+30AC, is entry 11. A null entry falls through to the last branch and keeps the
// character. The result can be longer than the input, since voiced kana become two characters.
QString ToNarrow(const QString& text) {
    // Half-width forms of the katakana ァ (U+30A1) .. ヶ (U+30F6) and of a few
    // marks; voiced and semi-voiced kana take a second character; ヮ ヰ ヱ ヵ ヶ
    // have no half-width form and stay.
    static const char16_t* const kana[] = {
        u"ｧ", u"ｱ", u"ｨ", u"ｲ", u"ｩ", u"ｳ", u"ｪ", u"ｴ", u"ｫ", u"ｵ",       // ァ..オ
        u"ｶ", u"ｶﾞ", u"ｷ", u"ｷﾞ", u"ｸ", u"ｸﾞ", u"ｹ", u"ｹﾞ", u"ｺ", u"ｺﾞ", // カ..ゴ
        u"ｻ", u"ｻﾞ", u"ｼ", u"ｼﾞ", u"ｽ", u"ｽﾞ", u"ｾ", u"ｾﾞ", u"ｿ", u"ｿﾞ", // サ..ゾ
        u"ﾀ", u"ﾀﾞ", u"ﾁ", u"ﾁﾞ", u"ｯ", u"ﾂ", u"ﾂﾞ", u"ﾃ", u"ﾃﾞ", u"ﾄ",  // タ..ト
        u"ﾄﾞ", u"ﾅ", u"ﾆ", u"ﾇ", u"ﾈ", u"ﾉ",                             // ド..ノ
        u"ﾊ", u"ﾊﾞ", u"ﾊﾟ", u"ﾋ", u"ﾋﾞ", u"ﾋﾟ", u"ﾌ", u"ﾌﾞ", u"ﾌﾟ",       // ハ..プ
        u"ﾍ", u"ﾍﾞ", u"ﾍﾟ", u"ﾎ", u"ﾎﾞ", u"ﾎﾟ",                           // ヘ..ポ
        u"ﾏ", u"ﾐ", u"ﾑ", u"ﾒ", u"ﾓ", u"ｬ", u"ﾔ", u"ｭ", u"ﾕ", u"ｮ", u"ﾖ", // マ..ヨ
        u"ﾗ", u"ﾘ", u"ﾙ", u"ﾚ", u"ﾛ", nullptr, u"ﾜ", nullptr, nullptr, u"ｦ", u"ﾝ", // ラ..ン
        u"ｳﾞ", nullptr, nullptr,                                                  // ヴ ヵ ヶ
    };
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The full-width forms lie at a fixed distance from ASCII: Ａ, U+FF21, becomes 0x41.
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            out += QLatin1Char(' ');
        else if (u >= 0x30A1 && u <= 0x30F6 && kana[u - 0x30A1])
            out += QString::fromUtf16(kana[u - 0x30A1]);
        else if (u == 0x30FB) // ・
            out += QChar(0xFF65);
        else if (u == 0x30FC) // ー
            out += QChar(0xFF70);
        else if (u == 0x3001) // 、
            out += QChar(0xFF64);
        else if (u == 0x3002) // 。
            out += QChar(0xFF61);
        else if (u == 0x300C) // 「
            out += QChar(0xFF62);
        else if (u == 0x300D) // 」
            out += QChar(0xFF63);
        else if (u == 0x309B) // ゛
            out += QChar(0xFF9E);
        else if (u == 0x309C) // ゜
            out += QChar(0xFF9F);
        else
            out += c;
    }
    return out;
}

QString NarrowNumber(const QString& number) {
    QString narrow = ToNarrow(number);
    // Wide blanks are narrow by now and count as well. This is a single pass, so four blanks in a
    // row leave two.
    narrow.replace(QLatin1String("  "), QLatin1String(" "));
    return narrow;
}

} // namespace tavelor
