/*
 * Normalises Japanese text for display and for ordering. The bracket conversions run one
 * replacement table over the caller's string, with or without the middle dot. The reading
 * functions fold width, kana type and letter case into a key and compare the keys, so that
 * differently typed forms of one reading sort together.
 */
#include "strings/TextHelpers.h"

namespace tavelor {
namespace {

struct Replacement {
    char16_t from;
    char16_t to;
    bool middleDot; // the step ConvKakko2 leaves out
};

// In this order.
constexpr Replacement kKakko[] = {
    {u'\uFF08', u'(', false},      // （
    {u'\uFF09', u')', false},      // ）
    {u'\u30FB', u'\uFF65', true},  // ・ -> ･
    {u'\uFF62', u'\u300C', false}, // ｢ -> 「
    {u'\uFF63', u'\u300D', false}, // ｣ -> 」
    {u'\uFF61', u'\u3002', false}, // ｡ -> 。
    {u'\uFF64', u'\u3001', false}, // ､ -> 、
};

// Changes the caller's string and also returns it. No row's result is the source of a later row,
// so replacements do not chain; a new row should keep to that.
QString convert(QString& text, bool withMiddleDot) {
    for (const Replacement& r : kKakko) {
        if (r.middleDot && !withMiddleDot)
            continue;
        text.replace(QChar(r.from), QChar(r.to));
    }
    return text;
}

// Half-width katakana U+FF61..U+FF9F as their full-width forms.
constexpr char16_t kHalfWidthKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
// The table is indexed by code minus 0xFF61, so it needs exactly 63 entries.
static_assert(sizeof(kHalfWidthKana) / sizeof(kHalfWidthKana[0]) == 0xFF9F - 0xFF61 + 1);

// The kana with a combining voiced (U+3099) or semi-voiced (U+309A) mark
// composed, or 0 when there is no such character.
char16_t composed(char16_t kana, char16_t mark) {
    const QString pair = QString(QChar(kana)) + QChar(mark);
    // カ with U+3099 composes to the single unit ガ; ア has no voiced form, stays two units and gives
    // 0.
    const QString c = pair.normalized(QString::NormalizationForm_C);
    return c.size() == 1 ? c[0].unicode() : 0;
}

} // namespace

QString ConvKakko(QString& text) {
    return convert(text, true);
}

QString ConvKakko2(QString& text) {
    return convert(text, false);
}

QString ReadingOrderKey(QStringView text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (c >= 0xFF61 && c <= 0xFF9F) {
            c = kHalfWidthKana[c - 0xFF61];
            const char16_t next = i + 1 < n ? text[i + 1].unicode() : 0;
            // The mark is consumed only if it composes; otherwise the next pass converts it by
            // itself to ゛ or ゜.
            if (next == 0xFF9E || next == 0xFF9F) {
                if (const char16_t v = composed(c, next == 0xFF9E ? 0x3099 : 0x309A)) {
                    c = v;
                    ++i;
                }
            }
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFEE0);
        } else if (c == 0x3000) {
            c = u' ';
        }
        // Runs after the width folding, so ｶﾞ becomes ガ and then が, and Ａ becomes A and then a.
        // The long mark ー (U+30FC) lies outside these ranges and stays.
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            c = static_cast<char16_t>(c - 0x60);
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        out.append(QChar(c));
    }
    return out;
}

int CompareReadings(QStringView a, QStringView b) {
    // The order is that of UTF-16 code units, not of a locale; readings with equal keys compare as
    // 0.
    return QStringView(ReadingOrderKey(a)).compare(ReadingOrderKey(b), Qt::CaseSensitive);
}

QString WithoutLineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The Unicode line and paragraph separators go too, and nothing takes a break's place:
        // "a", LF, "b" gives "ab".
        if (c != u'\r' && c != u'\n' && c != QChar(0x2028) && c != QChar(0x2029))
            out.append(c);
    }
    return out;
}

} // namespace tavelor
