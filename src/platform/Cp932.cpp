/*
 * Converts between UTF-16 and code page 932 through lookup tables filled from iconv. The first
 * call that needs them builds them, and later calls only read, so threads can share them. A 16-bit
 * code up to 0xFF stands for a single byte; a larger one has the lead byte in its high half.
 * encode and decode substitute and count what has no counterpart, and truncateToBytes measures
 * text by the widths encode would write.
 */
#include "platform/Cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace tavelor::cp932 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct Tables {
    // Unicode code unit -> code page code (0 = none; U+0000 is handled apart).
    std::array<quint16, 65536> toCode{};
    // Code page code -> Unicode code unit (0 = unassigned).
    std::array<char16_t, 65536> fromCode{};
    // Bytes that begin a two-byte code; alone they have no character.
    std::array<bool, 256> lead{};
};

// Converts one sequence with iconv; returns the number of output bytes or -1.
int convertOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outLen) {
    // Puts the converter back into its initial state, so a failed sequence cannot affect the next
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = inLen;
    size_t outLeft = outLen;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return -1;
    if (inLeft != 0)
        return -1;
    return static_cast<int>(outLen - outLeft);
}

std::unique_ptr<Tables> buildTables() {
    // About 256 KB, hence on the heap and not on the stack.
    auto t = std::make_unique<Tables>();
    // Naming the byte order keeps a byte order mark out of the output and lets the code below join
    // the bytes low first on any machine.
    iconv_t toUni = iconv_open("UTF-16LE", "CP932");
    iconv_t fromUni = iconv_open("CP932", "UTF-16LE");
    if (toUni == reinterpret_cast<iconv_t>(-1) || fromUni == reinterpret_cast<iconv_t>(-1))
        qFatal("iconv has no converter for CP932");

    char out[8];
    // Single bytes and lead bytes.
    for (int b = 0; b < 256; ++b) {
        const char in[1] = {static_cast<char>(b)};
        iconv(toUni, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        size_t r = iconv(toUni, &inPtr, &inLeft, &outPtr, &outLeft);
        // Any error but EINVAL leaves the byte unassigned, with no character and no lead mark, and
        // decode then reports it as invalid.
        if (r == static_cast<size_t>(-1)) {
            if (errno == EINVAL)
                t->lead[b] = true; // incomplete: a lead byte
            continue;
        }
        if (sizeof out - outLeft == 2) {
            char16_t u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                               (static_cast<unsigned char>(out[1]) << 8));
            t->fromCode[b] = u;
        }
    }
    // Two-byte codes.
    for (int hi = 0; hi < 256; ++hi) {
        if (!t->lead[hi])
            continue;
        // Second bytes outside this range keep the entry 0, which decode takes as an invalid pair.
        for (int lo = 0x40; lo <= 0xFC; ++lo) {
            const char in[2] = {static_cast<char>(hi), static_cast<char>(lo)};
            if (convertOne(toUni, in, 2, out, sizeof out) != 2)
                continue;
            // For the code 0x82A0 iconv gives the bytes 0x42 0x30, which join to U+3042 (あ).
            char16_t u = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                               (static_cast<unsigned char>(out[1]) << 8));
            t->fromCode[(hi << 8) | lo] = u;
        }
    }
    // Unicode to code page, as the converter chooses among duplicates.
    for (int u = 1; u < 0x10000; ++u) {
        // Half of a surrogate pair is no character by itself; its entry stays 0.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        // One code is kept per character, so bytes that use a duplicate code can come back
        // different after decode and encode.
        int n = convertOne(fromUni, in, 2, out, sizeof out);
        if (n == 1)
            t->toCode[u] = static_cast<unsigned char>(out[0]);
        else if (n == 2)
            t->toCode[u] = static_cast<quint16>((static_cast<unsigned char>(out[0]) << 8) |
                                                static_cast<unsigned char>(out[1]));
    }
    iconv_close(toUni);
    iconv_close(fromUni);
    return t;
}

const Tables& tables() {
    static std::once_flag once;
    static std::unique_ptr<Tables> instance;
    // Threads that arrive during the build wait here until it is complete.
    std::call_once(once, [] { instance = buildTables(); });
    return *instance;
}

} // namespace

bool hasCode(QChar c) {
    return c.unicode() == 0 || tables().toCode[c.unicode()] != 0;
}

quint16 code(QChar c) {
    if (c.unicode() == 0)
        return 0;
    quint16 v = tables().toCode[c.unicode()];
    // A missing character and a real "?" give the same result; hasCode tells them apart.
    return v ? v : quint16('?');
}

QChar fromCode(quint16 value) {
    if (value == 0)
        return QChar(0);
    char16_t u = tables().fromCode[value];
    // An unassigned value gives the null QChar, the same as value 0.
    return u ? QChar(u) : QChar();
}

bool isLeadByte(unsigned char b) {
    return tables().lead[b];
}

QByteArray encode(QStringView text, int* unmappable) {
    const Tables& t = tables();
    QByteArray out;
    // No code unit needs more than two bytes.
    out.reserve(text.size() * 2);
    int missing = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t u = text[i].unicode();
        // A pair yields one "?" and counts once. A lone surrogate falls through to its empty table
        // entry and also becomes one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a character outside the BMP: no code
            out.append('?');
            ++missing;
            continue;
        }
        quint16 v = u == 0 ? 0 : t.toCode[u];
        if (u != 0 && v == 0) {
            out.append('?');
            ++missing;
        } else if (v > 0xFF) {
            out.append(static_cast<char>(v >> 8));
            out.append(static_cast<char>(v & 0xFF));
        } else {
            out.append(static_cast<char>(v));
        }
    }
    if (unmappable)
        *unmappable = missing;
    return out;
}

QString decode(QByteArrayView bytes, int* invalid) {
    const Tables& t = tables();
    // Each input byte yields at most one code unit, so this size suffices until the truncate
    // below.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype len = 0;
    int bad = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            dst[len++] = b;
            continue;
        }
        // When the pair is unassigned or the input ends, only the lead byte is consumed and the
        // next byte is decoded afresh: 0x82 0x20 gives U+FFFD and a space, with one invalid.
        if (t.lead[b]) {
            if (i + 1 < n) {
                unsigned char lo = static_cast<unsigned char>(bytes[i + 1]);
                char16_t u = t.fromCode[(b << 8) | lo];
                if (u) {
                    dst[len++] = u;
                    ++i;
                    continue;
                }
            }
            dst[len++] = kReplacement;
            ++bad;
            continue;
        }
        // Single bytes from 0x80 up, such as 0xB1 for the half-width ｱ (U+FF71).
        char16_t u = t.fromCode[b];
        if (u) {
            dst[len++] = u;
        } else {
            dst[len++] = kReplacement;
            ++bad;
        }
    }
    out.truncate(len);
    if (invalid)
        *invalid = bad;
    return out;
}

// Returns the longest start of the text that encodes to at most maxBytes without splitting a
// character: "aあい" with 4 gives "aあ" (1 + 2 bytes), as い would make 5. A limit of 0 or less gives
// an empty string.
QString truncateToBytes(QStringView text, int maxBytes) {
    int used = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        int width;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (used + 1 > maxBytes)
                break;
            used += 1; // becomes one "?"
            // Skipped only once the "?" fits, so the cut cannot fall inside the pair.
            ++i;
            continue;
        }
        // A character without a code counts as 1, since code returns "?" for it.
        width = code(c) > 0xFF ? 2 : 1;
        if (used + width > maxBytes)
            break;
        used += width;
    }
    return text.first(i).toString();
}

} // namespace tavelor::cp932
