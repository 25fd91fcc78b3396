/*
 * Turns the bytes of a memo cache into lines under one of several readings, and writes a reading
 * back as text in the program's own form. Each factory sets the text, as a view of the bytes or a
 * decoded copy, and then calls split(), which records where the lines begin. Exchanges are laid
 * over those places and leave the text untouched; line() and the hashes follow them.
 * CanonicalCacheText picks a reading for raw bytes, applies the exchanges and hands it to
 * CanonicalText.
 */
#include "store/proof/CacheReadings.h"

#include "platform/LineFile.h"
#include "store/CacheFingerprint.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace tavelor {

bool StartsWithUtf16Mark(const QByteArray& bytes) {
    // The casts matter where char is signed: 0xFF would otherwise be read as -1 and never match.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool LineBreakIn(QStringView line) {
    return line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'));
}

bool LineEndOffAlignment(const QByteArray& bytes, qsizetype from, qsizetype aligned) {
    // The length is given because the pattern holds zero bytes, at which a plain C string would
    // end.
    const QByteArray lineEnd("\r\0\n\0", 4);
    for (qsizetype at = bytes.indexOf(lineEnd, from); at >= 0;
         at = bytes.indexOf(lineEnd, at + 1)) {
        // With aligned at 2, a line end at byte 12 is 10 bytes on and in step, while one at byte
        // 13 is 11 bytes on and gives true. The search moves on by one byte, so that it meets line
        // ends of either parity.
        if ((at - aligned) % 2 != 0)
            return true;
    }
    return false;
}

bool NoLineBreakInLines(const CacheReading& r) {
    for (qsizetype i = 0; i < r.count(); ++i) {
        if (LineBreakIn(r.line(i)))
            return false;
    }
    return true;
}

namespace {

// The UTF-16LE text of bytes from a byte on: a view of them where they
// stand at an even address, else a copy in owned.
QStringView utf16Text(const QByteArray& bytes, qsizetype from, QString& owned) {
    // An odd last byte is left out: 5 bytes read from byte 2 give one unit. Where from lies past
    // the end, the count becomes 0 and the pointer below is held at the end.
    const qsizetype units = std::max<qsizetype>(0, (bytes.size() - from) / 2);
    const char* at = bytes.constData() + std::min(from, bytes.size());
    if (reinterpret_cast<quintptr>(at) % alignof(char16_t) == 0)
        return QStringView(reinterpret_cast<const char16_t*>(at), units);
    owned.resize(units);
    if (units > 0)
        std::memcpy(owned.data(), at, static_cast<size_t>(units) * 2);
    return owned;
}

} // namespace

CacheReading CacheReading::utf16(const QByteArray& bytes, Kind kind, qsizetype from) {
    CacheReading r;
    r.m_kind = kind;
    r.m_byteFrom = from;
    // The view points into bytes or into m_owned's buffer. Moving a reading hands that buffer on,
    // so the view stays good; a copy would still point into the source's text, hence no copying.
    r.m_text = utf16Text(bytes, r.m_byteFrom, r.m_owned);
    r.split();
    return r;
}

CacheReading CacheReading::aligned(const QByteArray& bytes) {
    return utf16(bytes, Aligned, StartsWithUtf16Mark(bytes) ? 2 : 0);
}

CacheReading CacheReading::shifted(const QByteArray& bytes) {
    return utf16(bytes, Shifted, StartsWithUtf16Mark(bytes) ? 3 : 1);
}

std::optional<CacheReading> CacheReading::otherEncoding(const QByteArray& bytes) {
    const auto starts = [&](const char* mark, qsizetype n) {
        return bytes.size() >= n && memcmp(bytes.constData(), mark, static_cast<size_t>(n)) == 0;
    };
    CacheReading r;
    r.m_kind = OtherEncoding;
    if (starts("\xFE\xFF", 2)) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        r.m_owned = decoder(QByteArrayView(bytes).sliced(2));
    } else {
        // UTF-8, with or without its mark: bytes that hold no zero byte and
        // decode without error.
        if (bytes.indexOf('\0') >= 0)
            return std::nullopt;
        const qsizetype skip = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
        // Stateless makes a sequence cut off at the end of the bytes an error too, so such bytes
        // are refused.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        r.m_owned = decoder(QByteArrayView(bytes).sliced(skip));
        if (decoder.hasError())
            return std::nullopt;
    }
    r.m_text = r.m_owned;
    r.split();
    return r;
}

void CacheReading::split() {
    const QStringView text = m_text;
    // A single CR LF makes the whole text a CR LF one; a lone LF then stays inside its line, where
    // LineBreakIn finds it.
    m_lf = !text.contains(u"\r\n") && text.contains(QLatin1Char('\n'));
    m_ending = m_lf ? 1 : 2;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    // Counted first: the starts take four bytes a line and no more.
    qsizetype lines = 0;
    if (m_lf) {
        lines = std::count(begin, end, u'\n');
    } else {
        for (const char16_t* p = begin; (p = FindLineEnd(p, end)) != end; p += 2)
            ++lines;
    }
    m_starts.clear();
    m_starts.reserve(static_cast<size_t>(lines) + 1);
    m_starts.push_back(0);
    // "a\r\nb\r\nc" gives the starts 0, 3 and 6: two lines, and "c" as the torn rest. A text
    // without a line end keeps the one start 0 and has no lines.
    for (const char16_t* p = begin; p != end;) {
        const char16_t* lineEnd = m_lf ? std::find(p, end, u'\n') : FindLineEnd(p, end);
        if (lineEnd == end)
            break;
        p = lineEnd + m_ending;
        m_starts.push_back(static_cast<quint32>(p - begin));
    }
}

void CacheReading::exchange(qsizetype i, qsizetype j) {
    if (i == j || i < 0 || j < 0 || i >= count() || j >= count())
        return;
    const qsizetype atI = placed(i), atJ = placed(j);
    m_placed[i] = atJ;
    m_placed[j] = atI;
    // Hashes not made yet need no swap: lineHashes() makes them from line(), which already follows
    // the exchange.
    if (!m_hashes.empty())
        std::swap(m_hashes[static_cast<size_t>(i)], m_hashes[static_cast<size_t>(j)]);
    m_exchanges.emplace_back(i, j);
}

void CacheReading::undoExchanges() {
    if (!m_hashes.empty()) {
        // Swapped back from the last to the first, since exchanges that share a line do not undo
        // in any other order. This saves hashing the lines again.
        for (auto it = m_exchanges.rbegin(); it != m_exchanges.rend(); ++it)
            std::swap(m_hashes[static_cast<size_t>(it->first)],
                      m_hashes[static_cast<size_t>(it->second)]);
    }
    m_placed.clear();
    m_exchanges.clear();
}

const std::vector<quint64>& CacheReading::lineHashes() {
    if (m_hashes.empty() && count() > 0) {
        m_hashes.resize(static_cast<size_t>(count()));
        for (qsizetype i = 0; i < count(); ++i)
            m_hashes[static_cast<size_t>(i)] = CacheLineHash(line(i));
    }
    return m_hashes;
}

LineFileText CanonicalText(const CacheReading& home, bool ownForm) {
    // Here the text is passed on whole, its torn rest included; the text rebuilt below holds the
    // complete lines only.
    if (ownForm && home.exchanges().empty())
        return LineFileText::wholeText(home.text());
    qsizetype chars = 0;
    for (qsizetype i = 0; i < home.count(); ++i)
        chars += home.line(i).size() + 2;
    QString text;
    text.reserve(chars);
    for (qsizetype i = 0; i < home.count(); ++i) {
        text += home.line(i);
        text += QStringLiteral("\r\n");
    }
    return LineFileText::wholeText(text);
}

LineFileText CanonicalCacheText(const QByteArray& bytes,
                                const std::vector<std::pair<qsizetype, qsizetype>>& exchanges) {
    // Without the mark, the other encodings are tried first. UTF-16LE text with line ends holds
    // zero bytes and so is not taken for UTF-8; it falls through to the aligned reading.
    if (!StartsWithUtf16Mark(bytes)) {
        if (std::optional<CacheReading> other = CacheReading::otherEncoding(bytes)) {
            for (const auto& [i, j] : exchanges)
                other->exchange(i, j);
            return CanonicalText(*other, false);
        }
    }
    CacheReading aligned = CacheReading::aligned(bytes);
    for (const auto& [i, j] : exchanges)
        aligned.exchange(i, j);
    return CanonicalText(aligned, StartsWithUtf16Mark(bytes) && !aligned.lf());
}

} // namespace tavelor
