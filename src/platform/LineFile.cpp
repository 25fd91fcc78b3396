#include "platform/LineFile.h"

#include "platform/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavelor {

bool ReadLineFile(const QString& path, LineFile& out, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        out.text.clear();
        out.lines.clear();
        return false;
    };
    QFile file(path);
    if (!file.exists())
        return fail(msg::fileMissing(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(msg::fileUnreadable(path));
    const qint64 size = file.size();
    if (size < 2)
        return fail(size == 0 ? msg::fileTruncated(path) : msg::fileMalformed(path));
    if (size % 2 != 0)
        return fail(msg::fileTruncated(path));

    // Read straight into the string's buffer: on a little-endian machine the
    // bytes of UTF-16LE are the code units.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the line file reader assumes little endian");
    QString text(size / 2, Qt::Uninitialized);
    if (file.read(reinterpret_cast<char*>(text.data()), size) != size)
        return fail(msg::fileUnreadable(path));
    if (text.at(0).unicode() != 0xFEFF)
        return fail(msg::fileMalformed(path));

    std::vector<QStringView> lines;
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // A rough guess of the line count saves most reallocations.
    lines.reserve(static_cast<size_t>(n / 8 + 1));
    qsizetype start = 1;
    qsizetype i = 1;
    while (i < n) {
        const char16_t* cr = static_cast<const char16_t*>(
            std::char_traits<char16_t>::find(data + i, static_cast<size_t>(n - i), u'\r'));
        if (!cr)
            break;
        qsizetype pos = cr - data;
        if (pos + 1 < n && data[pos + 1] == u'\n') {
            lines.emplace_back(data + start, pos - start);
            start = pos + 2;
            i = start;
        } else {
            i = pos + 1; // a lone CR stays part of the value
        }
    }
    if (start != n)
        return fail(msg::fileTruncated(path));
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
    for (QStringView line : file.lines)
        out.append(line.toString());
    return true;
}

LineFileBuilder::LineFileBuilder(qsizetype expectedChars) {
    m_bytes.reserve((expectedChars + 1) * 2);
    const char16_t bom = 0xFEFF;
    m_bytes.append(reinterpret_cast<const char*>(&bom), 2);
}

bool LineFileBuilder::add(QStringView line) {
    const char16_t* src = reinterpret_cast<const char16_t*>(line.data());
    for (qsizetype j = 0; j < line.size(); ++j) {
        if (src[j] == u'\r' || src[j] == u'\n')
            return false;
    }
    static const char16_t crlf[2] = {u'\r', u'\n'};
    m_bytes.append(reinterpret_cast<const char*>(src), line.size() * 2);
    m_bytes.append(reinterpret_cast<const char*>(crlf), 4);
    ++m_lines;
    return true;
}

bool EncodeLines(const QStringList& lines, QByteArray& out, qsizetype* badLine) {
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    LineFileBuilder builder(total);
    for (qsizetype k = 0; k < lines.size(); ++k) {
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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = msg::fileUnwritable(path);
        return false;
    }
    return true;
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype bad = -1;
    if (!EncodeLines(lines, bytes, &bad)) {
        if (error)
            *error = msg::lineBreakInValue(path, bad + 1);
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

} // namespace tavelor
