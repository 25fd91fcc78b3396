/*
 * Swaps single characters in place through one table, so a text keeps its length; the two public
 * functions differ only in whether the middle-dot row is applied.
 */
#include "text/TextHelpers.h"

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

QString convert(QString& text, bool withMiddleDot) {
    for (const Replacement& r : kKakko) {
        // Without the middle dot, "（・）" becomes "(・)" rather than "(･)".
        if (r.middleDot && !withMiddleDot)
            continue;
        // No row's result is another row's source, so a character changes at most once.
        text.replace(QChar(r.from), QChar(r.to));
    }
    return text;
}

} // namespace

QString ConvKakko(QString& text) {
    return convert(text, true);
}

QString ConvKakko2(QString& text) {
    return convert(text, false);
}

} // namespace tavelor
