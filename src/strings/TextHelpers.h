#pragma once
// Small helpers over the corpus text.

#include <QString>
#include <QStringView>

namespace tavelor {

// Brings brackets and punctuation to one width: full-width parentheses become
// ASCII ones, the katakana middle dot the half-width one, and the half-width
// corner brackets, full stop and comma their full-width forms. Replaces text
// itself and returns it.
QString ConvKakko(QString& text);

// ConvKakko without the middle-dot step (the katakana middle dot stays).
QString ConvKakko2(QString& text);

// A text folded as the dictionary's reading order compares texts: katakana
// as hiragana, half-width katakana (with a following voiced or semi-voiced
// mark composed) and full-width ASCII as their other width, the ideographic
// space as a blank, and Latin capitals as small letters. Two texts compare in
// that order by the code units of their folded forms.
QString ReadingOrderKey(QStringView text);

// <0, 0 or >0 as a sorts before, with or after b in the reading order.
int CompareReadings(QStringView a, QStringView b);

// The text on one line: every line break (CR LF, CR, LF, the line and the
// paragraph separators U+2028 and U+2029) taken out.
QString WithoutLineBreaks(const QString& text);

} // namespace tavelor
