/*
 * Turns a table of the store into the text of an export file and writes it in one go.
 * WriteExportFile builds the header and the records in memory, passing each cell through
 * ExportValue for its spelling and, for code page 932, through a check that its characters survive
 * the encoding. Writing starts only after the last row, so a cell that cannot be carried ends the
 * call with false before the target is touched.
 */
#include "corpus/ExportWriter.h"

#include "platform/Cp932.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/ExportFiles.h"
#include "store/Store.h"

#include <QStringEncoder>
#include <vector>

namespace tavelor::tool {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The first character of text that code page 932 cannot carry, or -1.
qsizetype firstWithoutCode(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        // Having a code is not enough: the code must also decode to the same character, or the
        // reader would get another one.
        if (!cp932::hasCode(c) || cp932::fromCode(cp932::code(c)) != c)
            return i;
    }
    return -1;
}

} // namespace

bool ExportValue(const QString& cell, QString& out) {
    out.clear();
    // An empty cell is written as nothing at all, not as a pair of quotes.
    if (cell.isEmpty())
        return true;
    if (cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n')))
        return false;
    double number = 0;
    const bool readsAsNumber = ReadsAsNumber(cell, &number);
    // Bare only when NumText gives back the same spelling: "12" stays bare, while "0012" would
    // come back as 12 and so goes on to be quoted.
    if (readsAsNumber && NumText(number) == cell) {
        out = cell;
        return true;
    }
    if (!cell.contains(QLatin1Char('"'))) {
        out = QLatin1Char('"') + cell + QLatin1Char('"');
        return true;
    }
    // A double quote cannot stand inside quotes: bare, when nothing else
    // would change the value read back.
    if (cell.startsWith(QLatin1Char('"')) || cell.contains(QLatin1Char(',')) ||
        isBlank(cell.front()) || isBlank(cell.back()) || readsAsNumber)
        return false;
    // For example ab"c goes out as it stands, while ab"c,d was refused above.
    out = cell;
    return true;
}

ExportEncoding Cp932ExportEncoding(TableId id) {
    return id == TableId::Hok || id == TableId::Tyu ? ExportEncoding::Utf16
                                                    : ExportEncoding::Cp932;
}

bool WriteExportFile(TableId id, const QString& folder, QString* error, ExportEncoding encoding) {
    const CorpusStore& s = Store();
    const Table& t = s.table(id);
    const QString path = ExportPath(id, folder);

    // Each name once, for the first field that bears it.
    const QStringList names = ColumnNames(id);
    std::vector<int> fields;
    QString text;
    for (int f = 0; f < names.size(); ++f) {
        if (FieldOf(id, names[f]) != f)
            continue;
        text += (fields.empty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + names[f] +
                QLatin1Char('"');
        // Records follow this list, not the header's positions: names A, B, A, C give fields 0, 1,
        // 3.
        fields.push_back(f);
    }
    text += QStringLiteral("\r\n");

    QString value;
    const int last = s.itemCount(id);
    for (int r = 1; r <= last; ++r) {
        for (size_t k = 0; k < fields.size(); ++k) {
            if (k > 0)
                text += QLatin1Char(',');
            const int f = fields[k];
            if (!ExportValue(f == 0 ? NumText(r) : t(f, r), value)) {
                if (error)
                    *error = QStringLiteral("%1 (row %2, field %3)")
                                 .arg(msg::fileMalformed(path))
                                 .arg(r)
                                 .arg(f);
                return false;
            }
            // Checked cell by cell before encoding, while the row and field are still known for
            // the message.
            if (encoding == ExportEncoding::Cp932) {
                if (const qsizetype at = firstWithoutCode(value); at >= 0) {
                    if (error)
                        *error = QStringLiteral("%1: %2 row %3, field %4: \"%5\" (U+%6) has no "
                                                "code in code page 932")
                                     .arg(path, QString::fromUtf16(Def(id).code))
                                     .arg(r)
                                     .arg(f)
                                     .arg(value[at])
                                     .arg(value[at].unicode(), 4, 16, QLatin1Char('0'));
                    return false;
                }
            }
            text += value;
        }
        text += QStringLiteral("\r\n");
    }

    if (encoding == ExportEncoding::Cp932)
        return WriteFileAtomically(path, cp932::encode(text), error);
    // The encoder puts the mark before its first output, so the whole text goes through one call.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray bytes = encoder(text);
    return WriteFileAtomically(path, bytes, error);
}

} // namespace tavelor::tool
