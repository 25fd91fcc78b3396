#include "corpus/ExportWriter.h"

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

} // namespace

bool ExportValue(const QString& cell, QString& out) {
    out.clear();
    if (cell.isEmpty())
        return true;
    if (cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n')))
        return false;
    double number = 0;
    const bool readsAsNumber = ReadsAsNumber(cell, &number);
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
    out = cell;
    return true;
}

bool WriteExportFile(TableId id, const QString& folder, QString* error) {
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
            text += value;
        }
        text += QStringLiteral("\r\n");
    }

    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray bytes = encoder(text);
    return WriteFileAtomically(path, bytes, error);
}

} // namespace tavelor::tool
