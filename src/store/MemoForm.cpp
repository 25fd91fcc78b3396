/*
 * Swaps line breaks for the one-unit mark and back. Which kind of break it was is lost: a CR LF or
 * U+2028 comes back as "\n".
 */
#include "store/MemoForm.h"

namespace tavelor {

namespace {

bool isLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029;
}

} // namespace

QString MemoForStorage(const QString& memo) {
    qsizetype i = 0;
    while (i < memo.size() && !isLineBreak(memo[i].unicode()))
        ++i;
    if (i == memo.size())
        return memo;
    QString stored = memo.left(i);
    stored.reserve(memo.size());
    // Starts at the first break: "a\r\n\nb" enters with i = 1 and gives "a／／b", the CR LF one
    // mark, the lone LF another.
    for (; i < memo.size(); ++i) {
        const char16_t c = memo[i].unicode();
        if (!isLineBreak(c)) {
            stored += memo[i];
            continue;
        }
        // CR LF is one line break.
        if (c == u'\r' && i + 1 < memo.size() && memo[i + 1] == QLatin1Char('\n'))
            ++i;
        stored += MemoLineBreakMark;
    }
    return stored;
}

QString MemoForEditing(const QString& stored) {
    QString edited = stored;
    edited.replace(MemoLineBreakMark, QStringLiteral("\n"));
    return edited;
}

} // namespace tavelor
