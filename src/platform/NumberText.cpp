#include "platform/NumberText.h"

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
    // Digits and one point into a plain ASCII buffer for from_chars.
    std::string digits;
    digits.reserve(24);
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c)) {
            digits.push_back(static_cast<char>(c));
            anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
            digits.push_back('.');
        } else {
            break;
        }
    }
    if (!anyDigit) {
        value = 0;
        return pos;
    }
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    if (digits.back() == '.')
        digits.pop_back();
    double v = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), v);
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

} // namespace tavelor
