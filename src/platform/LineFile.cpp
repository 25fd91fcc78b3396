/*
 * Reads and writes files of UTF-16LE lines that begin with a byte-order mark and end in CR LF.
 * Reading goes through openLineFile, which refuses an unsuitable file before memory is taken for
 * its content; the bytes then land in one block or string, and the strict readers check the mark
 * and the last line end. Results are built in a local and moved out last, so a failed read hands
 * out no half-filled text. For writing, the mark and lines are gathered in memory first, and only
 * a complete encoding goes on to the append or the atomic replacement.
 */
#include "platform/LineFile.h"

#include "platform/BigMemory.h"
#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavelor {

namespace {

// Opens a line file and checks its size: not above the largest line file
// and, when whole, at least the byte-order mark and whole code units.
enum class Checks { Whole, FileOnly };
// On success the file is open at its first byte and size is its length in bytes. Whole also
// promises an even size of at least 2, which ReadLineFile and checkUnits rely on; FileOnly lets an
// empty file or another encoding pass.
bool openLineFile(const QString& path, QFile& file, qint64& size, QString* error,
                  Checks checks = Checks::Whole) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // A name that is no regular file (a FIFO would block the read, a device
    // never end) is refused before it is opened; a link to one counts as one.
    const QFileInfo info(path);
    if (!info.exists())
        return fail(msg::fileMissing(path));
    if (!info.isFile())
        return fail(msg::notRegularFile(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(msg::fileUnreadable(path));
    size = file.size();
    if (size > kLargestLineFile) {
        // Rounded up for the message: one byte more than 5 MB is reported as 6.
        constexpr qint64 mb = 1024 * 1024;
        return fail(msg::fileTooLarge(path, (size + mb - 1) / mb));
    }
    if (checks == Checks::FileOnly)
        return true;
    if (size == 0)
        return fail(msg::fileTruncated(path));
    // The mark first: a file of another encoding is not a cut-off one.
    char mark[2] = {};
    // peek leaves the position at 0, so the caller's read still gets the mark as its first unit. A
    // file of one byte fails here, while FF FE and a single further byte passes and is refused
    // below for its odd size.
    if (size < 2 || file.peek(mark, 2) != 2 || static_cast<unsigned char>(mark[0]) != 0xFF ||
        static_cast<unsigned char>(mark[1]) != 0xFE)
        return fail(msg::notUtf16(path));
    if (size % 2 != 0)
        return fail(msg::fileTruncated(path));
    return true;
}

// Checks the code units of a whole file: the byte-order mark first, and the
// last line (if any) ended by CR LF.
bool checkUnits(const char16_t* data, qsizetype n, const QString& path, QString* error) {
    QString message;
    // Needs n of at least 1. The mark alone is a file without lines and passes; with n = 2 there
    // is no room for CR LF after the mark, so the file counts as cut off.
    if (data[0] != 0xFEFF)
        message = msg::notUtf16(path);
    else if (n > 1 && (n < 3 || data[n - 2] != u'\r' || data[n - 1] != u'\n'))
        message = msg::fileTruncated(path);
    if (message.isEmpty())
        return true;
    if (error)
        *error = message;
    return false;
}

// The bytes of UTF-16LE are the code units on this machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the line file reader assumes little endian");

} // namespace

// Returns the CR of the next CR LF, or end when there is none. A CR or LF standing alone does not
// end a line.
const char16_t* FindLineEnd(const char16_t* p, const char16_t* end) {
    for (;;) {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi16(u'\r');
        while (end - p >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The mask has two bits per unit, so the bit index is halved: a CR in unit 3 sets bits
            // 6 and 7, the lowest set bit is 6, and p moves on by 3.
            const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, cr));
            if (mask) {
                p += __builtin_ctz(static_cast<unsigned>(mask)) / 2;
                break;
            }
            p += 8;
        }
#endif
        // Handles the last units, fewer than 8, one by one; after a hit above it stops at once, as
        // p is already on the CR.
        while (p < end && *p != u'\r')
            ++p;
        if (p == end)
            return end;
        // The bound comes first because a CR may be the very last unit; it is then stepped over
        // and the next round returns end.
        if (p + 1 < end && p[1] == u'\n')
            return p;
        ++p; // a lone CR stays part of the value
    }
}

// Counts by the same walk that splits the lines, so the number agrees with what ForEachLine hands
// out.
qsizetype CountLines(QStringView text) {
    return ForEachLine(text, [](QStringView) {});
}

// Counts units, not line breaks: "ab\r\n" gives 2, and a lone CR or LF gives 1.
qsizetype CountLineBreakUnits(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    qsizetype count = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, lf));
        // Two mask bits per matching unit.
        count += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(hits))) / 2;
        p += 8;
    }
#endif
    for (; p < end; ++p)
        count += (*p == u'\r' || *p == u'\n') ? 1 : 0;
    return count;
}

LineFileText::~LineFileText() {
    release();
}

// The source is left with no block and zero units, so the block keeps a single owner.
LineFileText::LineFileText(LineFileText&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr))
    , m_units(std::exchange(other.m_units, 0)) {}

LineFileText& LineFileText::operator=(LineFileText&& other) noexcept {
    // Without this test a self-move would free the block it is about to take.
    if (this != &other) {
        release();
        m_block = std::exchange(other.m_block, nullptr);
        m_units = std::exchange(other.m_units, 0);
    }
    return *this;
}

void LineFileText::release() {
    // The byte count is worked out from m_units, so m_units has to match the allocated size
    // whenever a block is held.
    FreeBig(m_block, static_cast<size_t>(m_units) * sizeof(char16_t));
    m_block = nullptr;
    m_units = 0;
}

// size must be even, or m_units would not give back the allocated byte count.
bool LineFileText::readFrom(QFile& file, qint64 size, const QString& path, QString* error) {
    release();
    try {
        m_block = static_cast<char16_t*>(AllocateBig(static_cast<size_t>(size)));
    } catch (const std::bad_alloc&) {
        if (error)
            *error = msg::outOfMemory(path);
        return false;
    }
    // Set before the read, so that release passes the right size even when the read fails.
    m_units = size / 2;
    if (file.read(reinterpret_cast<char*>(m_block), size) != size) {
        if (error)
            *error = msg::fileUnreadable(path);
        return false;
    }
    return true;
}

// When memory runs out the result is empty rather than an exception; wholeText notices this by
// comparing the sizes and throws.
LineFileText LineFileText::fromText(QStringView text) {
    LineFileText out;
    const size_t bytes = (static_cast<size_t>(text.size()) + 1) * sizeof(char16_t);
    try {
        out.m_block = static_cast<char16_t*>(AllocateBig(bytes));
    } catch (const std::bad_alloc&) {
        return out;
    }
    out.m_units = text.size() + 1;
    out.m_block[0] = 0xFEFF;
    if (!text.isEmpty())
        memcpy(out.m_block + 1, text.utf16(), bytes - sizeof(char16_t));
    return out;
}

LineFileText LineFileText::wholeText(QStringView text) {
    LineFileText out = fromText(text);
    if (out.text().size() != text.size())
        throw std::bad_alloc();
    return out;
}

// The readers report failure as a message only, so the cause is recognised by its text; path must
// be the one given to the reader, since the message is made from it.
void ThrowWhenOutOfMemory(const QString& message, const QString& path) {
    if (message == msg::outOfMemory(path))
        throw std::bad_alloc();
}

// The mark is left out of the view, which is valid only as long as this object keeps its block.
QStringView LineFileText::text() const {
    return m_units > 1 && hasMark() ? QStringView(m_block + 1, m_units - 1) : QStringView();
}

bool ReadLineFileText(const QString& path, LineFileText& out, QString* error) {
    out.release();
    QFile file(path);
    qint64 size = 0;
    if (!openLineFile(path, file, size, error))
        return false;
    LineFileText text;
    if (!text.readFrom(file, size, path, error))
        return false;
    if (!checkUnits(text.m_block, text.m_units, path, error))
        return false;
    out = std::move(text);
    return true;
}

bool ReadFileBytes(const QString& path, QByteArray& out, QString* error, qint64 maxBytes) {
    out.clear();
    QFile file(path);
    qint64 size = 0;
    if (!openLineFile(path, file, size, error, Checks::FileOnly))
        return false;
    // The cap applies after the size check: a file above the limit is refused even when a few
    // bytes are wanted. A negative maxBytes reads everything.
    if (maxBytes >= 0)
        size = std::min(size, maxBytes);
    try {
        QByteArray bytes(size, Qt::Uninitialized);
        if (file.read(bytes.data(), size) != size) {
            if (error)
                *error = msg::fileUnreadable(path);
            return false;
        }
        out = std::move(bytes);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = msg::outOfMemory(path);
        return false;
    }
    return true;
}

bool CheckReadableFile(const QString& path, QString* error) {
    QFile file(path);
    qint64 size = 0;
    return openLineFile(path, file, size, error, Checks::FileOnly);
}

bool ReadLineFileTextAsIs(const QString& path, LineFileText& out, QString* error) {
    out.release();
    QFile file(path);
    qint64 size = 0;
    if (!openLineFile(path, file, size, error, Checks::FileOnly))
        return false;
    // Drops a trailing half unit: 7 bytes are read as 6, three units. A file of 0 or 1 bytes
    // succeeds with out empty.
    size -= size % 2;
    if (size == 0)
        return true;
    LineFileText text;
    if (!text.readFrom(file, size, path, error))
        return false;
    out = std::move(text);
    return true;
}

bool ReadLineFile(const QString& path, LineFile& out, QString* error) {
    out.text.clear();
    out.lines.clear();
    QFile file(path);
    qint64 size = 0;
    if (!openLineFile(path, file, size, error))
        return false;
    // Read straight into the string's buffer.
    QString text;
    try {
        text = QString(size / 2, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = msg::outOfMemory(path);
        return false;
    }
    if (file.read(reinterpret_cast<char*>(text.data()), size) != size) {
        if (error)
            *error = msg::fileUnreadable(path);
        return false;
    }
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    if (!checkUnits(data, text.size(), path, error))
        return false;

    std::vector<QStringView> lines;
    // A rough guess of the line count saves most reallocations.
    lines.reserve(static_cast<size_t>(text.size() / 8 + 1));
    ForEachLine(QStringView(data + 1, text.size() - 1),
                [&](QStringView line) { lines.push_back(line); });
    // The views point into the string's heap buffer. Moving the QString hands that buffer over
    // unchanged, so they stay valid as long as out.text is neither changed nor destroyed.
    out.text = std::move(text);
    out.lines = std::move(lines);
    return true;
}

bool ReadLines(const QString& path, QStringList& out, QString* error) {
    LineFile file;
    if (!ReadLineFile(path, file, error))
        return false;
    out.clear();
    out.reserve(static_cast<qsizetype>(file.lines.size()));
    // Each line is copied, because the views die with the local file.
    for (QStringView line : file.lines)
        out.append(line.toString());
    return true;
}

LineFileBuilder::LineFileBuilder(qsizetype expectedChars) {
    // expectedChars includes the CR LF of each line; the one added is the mark. For "ab" and an
    // empty line EncodeLines passes 4 + 2 = 6, which reserves 14 bytes, the exact size.
    m_bytes.reserve((expectedChars + 1) * 2);
    const char16_t bom = 0xFEFF;
    m_bytes.append(reinterpret_cast<const char*>(&bom), 2);
}

bool LineFileBuilder::add(QStringView line) {
    const char16_t* src = reinterpret_cast<const char16_t*>(line.data());
    // Checked before anything is appended, so a refused line leaves the builder as it was. Even a
    // lone CR or LF is refused here, though the reader accepts one inside a value.
    for (qsizetype j = 0; j < line.size(); ++j) {
        if (src[j] == u'\r' || src[j] == u'\n')
            return false;
    }
    static const char16_t crlf[2] = {u'\r', u'\n'};
    // One resize (within the reserve, as a rule) and two copies.
    const qsizetype at = m_bytes.size();
    const size_t bytes = static_cast<size_t>(line.size()) * 2;
    m_bytes.resize(at + static_cast<qsizetype>(bytes) + 4);
    char* out = m_bytes.data() + at;
    if (bytes) // an empty line may have no data at all
        memcpy(out, src, bytes);
    memcpy(out + bytes, crlf, 4);
    ++m_lines;
    return true;
}

bool EncodeLines(const QStringList& lines, QByteArray& out, qsizetype* badLine) {
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    LineFileBuilder builder(total);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // badLine is the index from 0; the callers add 1 for their message.
        if (!builder.add(lines[k])) {
            if (badLine)
                *badLine = k;
            out.clear();
            return false;
        }
    }
    out = builder.bytes();
    return true;
}

bool AppendLinesDurably(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype bad = -1;
    if (!EncodeLines(lines, bytes, &bad)) {
        if (error)
            *error = msg::lineBreakInValue(path, bad + 1);
        return false;
    }
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    static const QByteArray kCrLf("\r\0\n\0", 4);
    const QByteArray bom = bytes.left(2);
    return AppendDurably(path, bom, bytes.mid(2), kCrLf, error);
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype bad = -1;
    // Encoding comes first, so a line break in a value is reported before the file is touched.
    if (!EncodeLines(lines, bytes, &bad)) {
        if (error)
            *error = msg::lineBreakInValue(path, bad + 1);
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

} // namespace tavelor
