#pragma once
// Line files: UTF-16LE with a byte-order mark, one value a line, every line
// ended by CR LF. The caches are kept in this form.
//
// Reading is one read of the whole file, no decoding step (the bytes are the
// text) and one split; writing builds the whole file in memory and replaces
// the old one through WriteFileAtomically, so that a crash leaves the old
// file or the new one.

#include "platform/DurableFiles.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>
#include <vector>

class QFile;

namespace tavelor {

// The largest line file the readers take (ten times the largest cache): a
// larger one is refused with its size, before anything is allocated.
constexpr qint64 kLargestLineFile = qint64(512) * 1024 * 1024;

// Reads a whole file of another form (the export files) with the same
// refusals as the line-file readers: missing, no regular file, larger than
// kLargestLineFile, unreadable, more than the memory holds. With maxBytes
// not negative, only the first maxBytes bytes (all of a shorter file) are
// read, after the same checks.
bool ReadFileBytes(const QString& path, QByteArray& out, QString* error, qint64 maxBytes = -1);

// Throws std::bad_alloc when a reader's message says that the memory for
// the file at path was not there: where a file so refused would be taken
// for an unreadable one (its memos given up, a rebuild offered), the work
// stops instead.
void ThrowWhenOutOfMemory(const QString& message, const QString& path);

// The checks of ReadFileBytes without the read: false with the message when
// the file is missing, no regular file, larger than kLargestLineFile or
// cannot be opened.
bool CheckReadableFile(const QString& path, QString* error);

// The text of a line file and its lines as views into that text. The views
// stay valid while the LineFile lives and its text is not modified.
struct LineFile {
    QString text;
    std::vector<QStringView> lines;
};

// Reads a line file. On failure returns false and puts a message naming the
// file into error: missing, unreadable, without byte-order mark, truncated
// (an odd number of bytes, or a last line without CR LF).
bool ReadLineFile(const QString& path, LineFile& out, QString* error);

// The text of a line file, without its byte-order mark, in one block that
// never moves while the object lives (large files get huge pages, see
// platform/BigMemory.h). For readers that keep the text and point into it.
class LineFileText {
public:
    LineFileText() = default;
    ~LineFileText();
    LineFileText(LineFileText&& other) noexcept;
    LineFileText& operator=(LineFileText&& other) noexcept;
    LineFileText(const LineFileText&) = delete;
    LineFileText& operator=(const LineFileText&) = delete;

    QStringView text() const;
    // The file's bytes as read, byte-order mark first (an odd last byte left
    // out).
    QByteArrayView bytes() const {
        return QByteArrayView(reinterpret_cast<const char*>(m_block),
                              m_units * static_cast<qsizetype>(sizeof(char16_t)));
    }
    // Whether the file began with the byte-order mark (a text read as it is
    // may lack it; its text() is then empty).
    bool hasMark() const { return m_units > 0 && m_block[0] == 0xFEFF; }

    // A text as if read from a line file with its mark (a file of another
    // encoding, decoded). Empty when the memory is not there (wholeText:
    // std::bad_alloc then).
    static LineFileText fromText(QStringView text);
    static LineFileText wholeText(QStringView text);

private:
    friend bool ReadLineFileText(const QString&, LineFileText&, QString*);
    friend bool ReadLineFileTextAsIs(const QString&, LineFileText&, QString*);
    void release();
    // Reads the first size bytes of the open file into a fresh block; false
    // with the message when memory or the read fails.
    bool readFrom(QFile& file, qint64 size, const QString& path, QString* error);
    char16_t* m_block = nullptr; // the whole file, byte-order mark first
    qsizetype m_units = 0;
};

// Reads a line file's text with the checks and messages of ReadLineFile,
// without splitting it. The text is empty or ends with CR LF.
bool ReadLineFileText(const QString& path, LineFileText& out, QString* error);

// Reads whatever a line file holds, for readers that keep what comes before
// damage: refuses only a file that is missing, no regular file, too large,
// unreadable or too large for the memory, with the messages above. The text
// may lack the byte-order mark (hasMark()), end inside a line or hold lone CR
// and LF units; an odd last byte is left out.
bool ReadLineFileTextAsIs(const QString& path, LineFileText& out, QString* error);

// The CR of the first CR LF at or after p, or end when there is none. A lone
// CR or LF is part of a line.
const char16_t* FindLineEnd(const char16_t* p, const char16_t* end);

// Calls onLine(QStringView) for each line of a text whose lines all end with
// CR LF (as ReadLineFileText gives it). Returns the number of lines.
template <class OnLine> qsizetype ForEachLine(QStringView text, OnLine&& onLine) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    qsizetype count = 0;
    while (p < end) {
        const char16_t* lineEnd = FindLineEnd(p, end);
        onLine(QStringView(p, lineEnd - p));
        ++count;
        if (lineEnd == end)
            break; // a last line without CR LF (not in a checked text)
        p = lineEnd + 2;
    }
    return count;
}

// The number of lines of such a text.
qsizetype CountLines(QStringView text);

// The number of CR and LF code units in a text. A text whose lines all end
// with CR LF holds two per line exactly when no line holds a lone CR or LF.
qsizetype CountLineBreakUnits(QStringView text);

// The same, copied into a list of strings.
bool ReadLines(const QString& path, QStringList& out, QString* error);

// Writes the lines. Refuses (and writes nothing) when a value holds CR or LF.
bool WriteLines(const QString& path, const QStringList& lines, QString* error);

// Builds the bytes of a line file (byte-order mark, UTF-16LE, CR LF after every
// line). Returns false when a value holds CR or LF; badLine then receives its
// index from 0.
bool EncodeLines(const QStringList& lines, QByteArray& out, qsizetype* badLine = nullptr);

// Builds a line file line by line, for writers that do not hold their lines
// in a list. add() refuses a value holding CR or LF.
class LineFileBuilder {
public:
    explicit LineFileBuilder(qsizetype expectedChars = 0);
    bool add(QStringView line);
    qsizetype lineCount() const { return m_lines; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qsizetype m_lines = 0;
};

// Appends lines to a line file and returns once they are on the disk (see
// AppendDurably): a new or empty file gets the byte-order mark first; a file
// whose last line is not whole is refused. Refuses a value holding CR or LF.
bool AppendLinesDurably(const QString& path, const QStringList& lines, QString* error);

} // namespace tavelor
