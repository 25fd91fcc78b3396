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

// The writing that contains a unit: p is a position in DatOrder; the result
// is the position in MokList of the entry whose start (Mok field 1) is the
// unit's heading, the nearest unit at or before p whose field 9 begins with
// "◆". When several entries start there, the last of them. 0 when there is
// none, when no heading comes at or before p, and for p outside
// 0..DatOrderCount.
qint32 GetGosNo(qint32 p);

// The same for the historical documents: p in SDatOrder, SDat field 9, the
// result in SMokList (SMok field 1). 0 for p outside 0..SDatOrderCount.
qint32 GetSirNo(qint32 p);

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
