#pragma once
// The small text rules the page builders apply to a unit's texts before they
// go into a pane. They work on escaped HTML text as well as on plain text:
// none of them touches "&", "<" or ">".

#include <QString>

namespace tavelor {

// The notice that a unit was moved elsewhere.
inline const QString kMovedNotice = QStringLiteral("に移動");

// The text without leading and trailing half-width blanks (other blanks,
// the ideographic one among them, stay).
QString TrimBlanks(const QString& text);

// Horizontal system text: two leading half-width blanks become one "　".
QString TwoLeadingBlanksToWide(const QString& text);

// Horizontal translation: a text that begins with a half-width blank becomes
// "　" followed by the text without leading and trailing half-width blanks.
QString LeadingBlankToWide(const QString& text);

// Vertical texts: every half-width blank becomes "　"; then a text beginning
// with "　　" loses its first character.
QString VerticalBlanks(const QString& text);

// A final "／" is dropped.
QString DropFinalSlash(const QString& text);

// Removes up to two bracketed notes: each time the text from the first "＜"
// through the first "＞" after it. A "＜" with no "＞" after it, and a "＞"
// with no "＜" before it, leave the text as it is.
QString RemoveNotes(const QString& text);

// In an edition order a unit that was moved shows its text only up to its
// first "／": a text containing "に移動" loses everything from its first "／"
// on (when it has one). Other texts stay.
QString CutMovedNotice(const QString& text);

// Every "／" as a line break "<BR>".
QString SlashesToBreaks(const QString& text);

// Every line feed (and CR LF, CR) as "/".
QString LineFeedsToSlash(const QString& text);

// The narrow form of a text, as the number box shows it: full-width ASCII
// and the ideographic blank become ASCII, full-width katakana become
// half-width katakana (voiced ones with their separate mark). Other
// characters stay.
QString ToNarrow(const QString& text);

// A writing's number as its box shows it: narrow, every pair of blanks as
// one blank.
QString NarrowNumber(const QString& number);

} // namespace tavelor
