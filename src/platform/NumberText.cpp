#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tavelor {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads a number at text[pos]: sign, digits, fraction. Returns the index after
// it, or pos when no digit was found. The value goes to value.
qsizetype readNumber(QStringView text, qsizetype pos, double& value) {
    const qsizetype n = text.size();
    qsizetype i = pos;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The digits and at most one point.
    const qsizetype first = i;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c))
            anyDigit = true;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!anyDigit) {
        value = 0;
        return pos;
    }
    // Copied into a plain ASCII buffer for from_chars ("0" before a leading
    // point, a trailing point dropped); one on the stack for usual lengths.
    const size_t length = static_cast<size_t>(i - first);
    char local[64];
    std::string large;
    char* digits = local;
    if (length + 1 > sizeof local) {
        large.resize(length + 1);
        digits = large.data();
    }
    size_t k = 0;
    if (text[first] == u'.')
        digits[k++] = '0';
    for (qsizetype j = first; j < i; ++j)
        digits[k++] = static_cast<char>(text[j].unicode());
    if (digits[k - 1] == '.')
        --k;
    double v = 0;
    const auto result = std::from_chars(digits, digits + k, v);
    if (result.ec == std::errc::result_out_of_range)
        v = std::numeric_limits<double>::infinity();
    value = negative ? -v : v;
    if (value == 0)
        value = 0; // no negative zero
    return i;
}

} // namespace

double Val(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i].unicode()))
        ++i;
    double value = 0;
    readNumber(text, i, value);
    return value;
}

qint32 RoundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    const double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

qint32 ValInt(QStringView text) {
    return RoundHalfEven(Val(text));
}

QString NumText(qint32 value) {
    return QString::number(value);
}

QString NumText(qint64 value) {
    return QString::number(value);
}

QString NumText(double value) {
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

bool ReadsAsNumber(QStringView text, double* value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i].unicode()))
        ++i;
    double v = 0;
    const qsizetype end = readNumber(text, i, v);
    if (end == i)
        return false;
    qsizetype j = end;
    while (j < n && isBlank(text[j].unicode()))
        ++j;
    if (j != n)
        return false;
    if (value)
        *value = v;
    return true;
}

QString FormatNumberText(QStringView text, int intDigits, int decimals) {
    if (!ReadsAsNumber(text))
        return text.toString();
    intDigits = std::max(0, intDigits);
    decimals = std::max(0, decimals);

    // The digits of the number as written: sign, integer part, fraction.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i].unicode()))
        ++i;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    std::string whole, fraction;
    for (; i < n && isDigit(text[i].unicode()); ++i)
        whole.push_back(static_cast<char>(text[i].unicode()));
    if (i < n && text[i] == u'.') {
        for (++i; i < n && isDigit(text[i].unicode()); ++i)
            fraction.push_back(static_cast<char>(text[i].unicode()));
    }

    // Round to the decimals wanted, half away from zero: the digit after the
    // last one kept decides, and a carry runs into the integer part.
    const bool roundUp = fraction.size() > static_cast<size_t>(decimals) &&
                         fraction[static_cast<size_t>(decimals)] >= '5';
    fraction.resize(static_cast<size_t>(decimals), '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    const size_t wholeSize = digits.size() - static_cast<size_t>(decimals);
    whole = digits.substr(0, wholeSize);
    fraction = digits.substr(wholeSize);

    const size_t firstSignificant = whole.find_first_not_of('0');
    whole = firstSignificant == std::string::npos ? std::string() : whole.substr(firstSignificant);
    if (whole.size() < static_cast<size_t>(intDigits))
        whole.insert(whole.begin(), static_cast<size_t>(intDigits) - whole.size(), '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;

    std::string out;
    if (negative && !zero)
        out.push_back('-');
    out += whole;
    if (decimals > 0) {
        out.push_back('.');
        out += fraction;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool OptionOn(QStringView text) {
    double value = 0;
    return ReadsAsNumber(text, &value) && value == 1;
}

} // namespace tavelor
