#pragma once
// Numbers held as text. The corpus keeps every value as text; these are the
// one set of rules by which the program reads such a text as a number and
// writes a number back as text. Use them everywhere, so that "524.10" and
// "524.1" never compare differently in one place and alike in another.
//
//   Val(u"524.10")       -> 524.1    leading number of a text, 0 when none
//   NumText(524.1)       -> "524.1"  shortest decimal text
//   RoundHalfEven(2.5)   -> 2        integer conversion, halves to even
//   ValInt(u" 53")       -> 53       Val, then RoundHalfEven
//   ReadsAsNumber(u"007", &v) -> true, v = 7   the whole text is one number
//   FormatNumberText(u"524.1", 5, 2) -> "00524.10"   a fixed number format

#include <QString>
#include <QStringView>

namespace tavelor {

// The leading decimal number of a text. Leading blanks (space, tab, CR, LF)
// are skipped; then an optional sign "+" or "-", digits and an optional
// fraction ("." and digits; "5." and ".5" both read). Reading stops at the
// first other character, so "12abc" gives 12, "1e3" gives 1 and "1.2.3" 1.2.
// An empty text, or one without a digit where the number should start, gives
// 0. Only ASCII digits count.
double Val(QStringView text);

// A number rounded to the nearest integer, halves to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2), clamped to the 32-bit range;
// not-a-number gives 0.
qint32 RoundHalfEven(double value);

// RoundHalfEven(Val(text)).
qint32 ValInt(QStringView text);

// The shortest decimal text of a number: no leading zeros, no trailing zeros
// in the fraction, no point after a whole number, "-" for negative numbers
// and never "-0" ("1234", "524.1", "0.05", "-3"). At most 15 significant
// digits, so that 0.1 + 0.2 gives "0.3".
QString NumText(double value);
QString NumText(qint32 value);
QString NumText(qint64 value);

// Whether the whole text, blanks around it allowed, is one decimal number
// (optional sign, digits, optional fraction; at least one digit). Its value
// goes to value when given.
bool ReadsAsNumber(QStringView text, double* value = nullptr);

// Whether an option setting ("Itaiji", "AutoDiv", "Helper", "Gcm1") is on:
// its text, blanks around it allowed, is one number equal to 1 ("1", "1.0",
// " 1"); anything else ("0", "", "2", "abc", "1abc") is off.
bool OptionOn(QStringView text);

// A fixed number format with zeros for digits: at least intDigits digits
// before the point (zeros in front) and exactly decimals digits after it,
// rounded half away from zero on the decimal digits of the text:
//   "00000.00"  = (5, 2): "524.1" -> "00524.10", "31234.05" -> "31234.05"
//   "00000.000" = (5, 3), "00000" = (5, 0): "12" -> "00012"
//   "#.00"      = (0, 2): "0.5" -> ".50", "12" -> "12.00"
// A longer integer part is kept whole ("123456.7" -> "123456.70"); a negative
// number keeps its "-" unless it rounds to zero. A text that does not read as
// a number as a whole (ReadsAsNumber) comes back unchanged ("abc", "", "12a").
QString FormatNumberText(QStringView text, int intDigits, int decimals);

} // namespace tavelor
