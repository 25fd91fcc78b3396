// A damaged memo cache: the table of the rows proven, whether every memo is
// kept, and what is wrong with the file, by where its rows were found.

#include "store/proof/ProofSteps.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/StoreMessages.h"
#include "store/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace tavelor::proof {

namespace {

// The rows of the table the salvage gives, in order: the fingerprint's,
// else the built table's; then rows proven that neither knows.
std::vector<QString> referenceRows(const ProofInputs& in, const RowProver* rows,
                                   const Proof& proof) {
    std::vector<QString> ids;
    std::unordered_set<QString> listed; // not Qt's: see MemoCacheProof.cpp
    const auto add = [&](const QString& id) {
        if (!id.isEmpty() && listed.count(id) == 0) {
            listed.insert(id);
            ids.push_back(id);
        }
    };
    const CacheFingerprint* print = rows ? rows->print() : nullptr;
    if (in.byRow) {
        int count = 0;
        if (print)
            count = std::max(count, static_cast<int>(print->rows.size()));
        if (in.built)
            count = std::max(count, in.built->rows());
        for (const QString& id : proof.order)
            count = std::max(count, static_cast<int>(id.toLongLong()));
        count = std::min(count, in.def.lastRecordRow);
        for (int r = std::max(1, in.def.firstCachedRow); r <= count; ++r)
            add(RowText(r));
        return ids;
    }
    if (print) {
        for (size_t i = 0; i < print->keys.size(); ++i) {
            if (in.def.firstCachedRow + static_cast<int>(i) >= 1)
                add(print->keys[i]);
        }
    } else if (in.built) {
        for (int r = 1; r <= in.built->rows(); ++r)
            add(in.built->value(in.keyField, r).toString());
    }
    for (const QString& id : proof.order)
        add(id);
    return ids;
}

// A file cut short: its first line whole (or the file ends inside it), the
// rows from the first on each proven at its place, nothing else, and after
// them less than a row that begins as a row of the table begins (or
// nothing, where the fingerprint knew more rows, the file ends inside a
// code unit, the sutra's outline caches name rows past its end, or the
// stored orders of the writings or the documents do).
bool cutShort(const ProofInputs& in, const RowProver* rows, const Proof& proof) {
    if (!StartsWithUtf16Mark(in.bytes))
        return false;
    const CacheReading& r = in.reading(0);
    if (r.lf() || LineBreakIn(r.torn()) || !NoLineBreakInLines(r))
        return false;
    const CacheFingerprint* print = rows ? rows->print() : nullptr;
    // Cut short: fewer bytes than the file the fingerprint knows.
    if (print && in.bytes.size() >= print->fileSize)
        return false;
    if (r.count() == 0)
        return IsDigits(r.torn()) && in.home == 0;
    const qint32 header = in.headerColMax();
    if (!in.tableWidth(header) || !rows || header != rows->colMax())
        return false;
    const qsizetype perRow = rows->perRow();
    const qsizetype body = r.count() - 1;
    const qsizetype whole = body / perRow;
    // The slots proven at their places, from the first on.
    std::unordered_set<qsizetype> provenSlots;
    for (const auto& [id, p] : proof.places) {
        if (p.reading != 0 || !IsOwnPlace(in, *rows, id, p))
            return false;
        provenSlots.insert((p.at - 1) / perRow);
    }
    qsizetype prefix = 0;
    for (; prefix < whole; ++prefix) {
        const bool counts = prefix == 0 && in.def.firstCachedRow == 0;
        const bool proven = counts ? rows->countsRow(const_cast<CacheReading&>(r), 1)
                                   : provenSlots.count(prefix) > 0;
        if (!proven)
            break;
    }
    if (prefix != whole || static_cast<qsizetype>(provenSlots.size()) +
                                   (in.def.firstCachedRow == 0 && whole > 0 ? 1 : 0) !=
                               whole)
        return false;
    const int row = in.def.firstCachedRow + static_cast<int>(whole);
    // After the export's last row, and none the fingerprint knew: lines or
    // bytes too many rather than a row cut short.
    const bool printKnewMore = print && static_cast<qsizetype>(print->rows.size()) > whole;
    if (in.built && row > in.built->rows() && !printKnewMore)
        return false;
    const qsizetype rest = body - whole * perRow;
    // The rows the file holds are the export's first ones (no row taken
    // out between them: that is no file cut short).
    const auto theExportsFirstRows = [&] {
        for (const auto& [id, p] : proof.places) {
            const qsizetype slot = (p.at - 1) / perRow;
            if (rows->identify(id).builtRow != in.def.firstCachedRow + slot)
                return false;
        }
        return true;
    };
    if (rest == 0 && r.torn().isEmpty())
        return printKnewMore || in.oddBytes() || (in.byRow && OutlinesPastTheEnd(in, *rows)) ||
               (!rows->ordersWithinFile(r, whole) && theExportsFirstRows());
    // What follows the whole rows is no row's beginning when it holds zeros
    // (a range of the file overwritten), or when the text goes on from one
    // byte further (a byte lost or added inside it: line ends stand there a
    // byte off).
    const qsizetype from = rest > 0 ? r.lineStart(1 + whole * perRow) : r.lineStart(r.count());
    if (r.text().sliced(from).contains(QChar(0)))
        return false;
    if (LineEndOffAlignment(in.bytes, r.byteFrom() + 2 * from, r.byteFrom()))
        return false;
    // What stands of the next row begins as a row begins.
    const qsizetype s = 1 + whole * perRow;
    if (row == 0) {
        for (qsizetype k = 0; k < rest; ++k) {
            const QStringView v = r.line(s + k);
            if (rows->kind(k) == Field::Order ? !OrderShaped(v) : !v.isEmpty())
                return false;
        }
        return true;
    }
    // A whole row but for one line, the file's last line whole: a row that
    // lost a line end rather than a file cut short, unless its lines are the
    // row's first values each at its field. After rows proven at their
    // places, anything shorter is the row cut short; with none, it has to
    // begin as a row begins.
    const bool oneLineShort = rest == perRow - 1 && r.torn().isEmpty();
    if (rest == 0)
        return true; // the file ends inside the next row's first line
    if (!in.built)
        return !oneLineShort || print; // (the fingerprint: fewer bytes)
    if (!provenSlots.empty() && !oneLineShort)
        return true;
    int builtRow = 0;
    if (in.byRow)
        builtRow = row <= in.built->rows() ? row : 0;
    else if (rest > rows->keyAt())
        builtRow = rows->identify(r.line(s + rows->keyAt())).builtRow;
    else
        return true; // the file ends before the row's key
    return builtRow > 0 && rows->alignedWithBuilt(r, s, builtRow, true, rest);
}

// What the damage was, by where the rows were found.
QString causeOf(const ProofInputs& in, const RowProver* rows, const Proof& proof) {
    bool offPlace = false, utf16 = false;
    for (const auto& [id, p] : proof.places) {
        utf16 = utf16 || in.reading(p.reading).kind() != CacheReading::OtherEncoding;
        offPlace = offPlace || !IsOwnPlace(in, *rows, id, p);
    }
    if (!StartsWithUtf16Mark(in.bytes) && !utf16)
        return msg::notUtf16(in.path);
    // A later version's cache, with more fields than this version's table:
    // named as the loader names it, whatever rows were found.
    if (in.headerColMax() > ListColMax(in.id))
        return msg::tooManyFields(in.path, ListColMax(in.id));
    if (offPlace)
        return msg::rowsOutOfStep(in.path);
    if (cutShort(in, rows, proof))
        return msg::fileTruncated(in.path);
    if (proof.places.empty() && !in.built && in.prints.empty()) {
        // Nothing to prove a row by: what the form tells, as the loader
        // names it.
        const CacheReading& r = in.reading(0);
        const qint32 header = in.headerColMax();
        const bool breaks = LineBreakIn(r.torn()) || !NoLineBreakInLines(r);
        if (r.lf() || breaks || header < std::max(in.def.firstCachedField, in.lastMemo))
            return msg::fileMalformed(in.path);
        const qsizetype perRow = header - in.def.firstCachedField + 1;
        if (!r.torn().isEmpty() || (r.count() - 1) % perRow != 0 || in.oddBytes())
            return msg::fileTruncated(in.path);
    }
    return msg::fileMalformed(in.path);
}

} // namespace

int LargestSutraNumberIn(const QString& path) {
    LineFileText file;
    if (!QFileInfo(path).isFile() || !ReadLineFileTextAsIs(path, file, nullptr) || !file.hasMark())
        return 0;
    const QStringView text = file.text();
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    qint32 colMax = 0;
    int largest = 0;
    for (qsizetype line = 0; p < end; ++line) {
        const char16_t* lineEnd = FindLineEnd(p, end);
        const QStringView value(p, lineEnd - p);
        if (line == 0)
            colMax = IsDigits(value) && value.size() <= 4 ? ValInt(value) : 0;
        else if (colMax >= 5 && (line - 1) % colMax == 4 && IsDigits(value) && value.size() <= 6)
            largest = std::max(largest, ValInt(value));
        if (colMax < 5 || lineEnd == end)
            break;
        p = lineEnd + 2;
    }
    return largest;
}

bool OutlinesPastTheEnd(const ProofInputs& in, const RowProver& rows) {
    if (in.id != TableId::Hok || in.home < 0)
        return false;
    // The largest 法華No. of the file's rows (field 1 of each).
    const CacheReading& r = in.reading(in.home);
    int largest = 0;
    for (qsizetype s = 1; s + rows.perRow() <= r.count(); s += rows.perRow()) {
        const QStringView value = rows.lineAt(r, s, rows.keyAt());
        if (IsDigits(value) && value.size() <= 6)
            largest = std::max(largest, ValInt(value));
    }
    const QDir folder = QFileInfo(in.path).dir();
    for (TableId outline : {TableId::Sok, TableId::Kam}) {
        const QString path =
            folder.filePath(QString::fromUtf16(Def(outline).stem) + QStringLiteral(".dax"));
        if (LargestSutraNumberIn(path) > largest)
            return true;
    }
    return false;
}

void AssembleDamaged(ProofInputs& in, const RowProver* rows, const Proof& proof,
                     MemoCacheProof& out) {
    const size_t fields = static_cast<size_t>(in.def.fields);
    std::vector<QString> ids = referenceRows(in, rows, proof);
    const int firstRow = std::max(1, in.def.firstCachedRow);
    if (static_cast<int>(ids.size()) > in.def.lastRecordRow - firstRow + 1)
        ids.resize(static_cast<size_t>(in.def.lastRecordRow - firstRow + 1));
    out.colMax = rows ? proof.colMax : std::max(in.headerColMax(), 0);
    out.lastRow = ids.empty() ? 0 : firstRow + static_cast<int>(ids.size()) - 1;
    out.cells.clear();
    out.cells.resize(static_cast<size_t>(out.lastRow + 1) * fields);
    out.rowsDiffering = 0;
    bool edited = false;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        QString* cell = out.cells.data() + static_cast<size_t>(row) * fields;
        cell[0] = RowText(row);
        if (!in.byRow)
            cell[in.keyField] = ids[i];
        const auto hit = proof.places.find(ids[i]);
        if (hit == proof.places.end() || proof.ambiguous.count(ids[i]))
            continue;
        // A memo edited in the file is kept, once the user agrees.
        edited = edited || hit->second.how == How::Edited;
        const CacheReading& r = in.reading(hit->second.reading);
        // So is a row taken on its structure that the fingerprint beside
        // the file does not prove, or (without one) that is not what the
        // build makes of today's export: nothing but a fingerprint tells a
        // memo line exchanged with one of its values (or its orders) from a
        // backup's row or an export's change.
        if (hit->second.how == How::Between || (hit->second.how == How::Structure && rows->print()))
            ++out.rowsDiffering;
        else if (hit->second.how == How::Structure && in.built) {
            const int built =
                in.byRow ? rows->atRow(row).builtRow : rows->identify(ids[i]).builtRow;
            out.rowsDiffering += rows->differsFromBuilt(r, hit->second.at, built, true) ? 1 : 0;
        }
        for (qsizetype k = 0; k < proof.perRow; ++k)
            cell[in.def.firstCachedField + static_cast<int>(k)] =
                r.line(hit->second.at + k).toString();
        AddMovedMemos(*rows, r, hit->second.at, ids[i], out.moved);
    }
    for (const CacheReading& r : in.readings)
        out.moved.putBack = out.moved.putBack || !r.exchanges().empty();
    out.edited = edited;
    out.byExport = !rows || !rows->print();
    out.damage = rows ? causeOf(in, rows, proof) : causeOf(in, nullptr, proof);
    // (A file cut short lost whatever stood after the cut, memos and all:
    // nothing of that is there to count.)
    out.allKept = rows && out.damage != msg::fileTruncated(in.path) &&
                  EveryMemoKept(in, *rows, proof, ids);
}

} // namespace tavelor::proof
