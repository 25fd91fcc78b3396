#include "store/MemoJournal.h"

#include "platform/Crc32.h"
#include "platform/DurableFiles.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "store/CacheFiles.h"
#include "store/Lookups.h"
#include "store/MemoForm.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace tavelor {

namespace {

constexpr int kCrcDigits = 8;

QString inFolder(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::uint32_t crcOf(QStringView text) {
    return Crc32(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

QString crcText(std::uint32_t crc) {
    return QString::number(crc, 16).toUpper().rightJustified(kCrcDigits, QLatin1Char('0'));
}

// The byte offsets of every carriage return and line feed of the bytes read
// as UTF-16LE at either alignment: [0] those at even offsets, [1] those at
// odd ones, each in order.
std::array<std::vector<qsizetype>, 2> lineBreaks(QByteArrayView bytes) {
    std::array<std::vector<qsizetype>, 2> breaks;
    const char* data = bytes.data();
    for (qsizetype at = 0; at + 1 < bytes.size(); ++at)
        if ((data[at] == '\r' || data[at] == '\n') && data[at + 1] == '\0')
            breaks[static_cast<size_t>(at % 2)].push_back(at);
    return breaks;
}

// The byte offsets where a record may begin: a memo file's name and its
// comma in UTF-16LE, at either alignment, in order.
std::vector<qsizetype> recordStarts(QByteArrayView bytes) {
    static const char kMemo[] = {'m', '\0', 'e', '\0', 'm', '\0', 'o', '\0'};
    QList<QByteArray> heads;
    for (const MemoFileDef& def : MemoFiles()) {
        const QString head = QString::fromUtf16(def.name) + QLatin1Char(',');
        heads.append(QByteArray(reinterpret_cast<const char*>(head.utf16()), head.size() * 2));
    }
    std::vector<qsizetype> starts;
    for (qsizetype at = bytes.indexOf(QByteArrayView(kMemo, 8)); at >= 0;
         at = bytes.indexOf(QByteArrayView(kMemo, 8), at + 1)) {
        const QByteArrayView rest = bytes.sliced(at);
        if (std::any_of(heads.cbegin(), heads.cend(),
                        [&](const QByteArray& head) { return rest.startsWith(head); }))
            starts.push_back(at);
    }
    return starts;
}

} // namespace

// Every record of the bytes whose line is whole (its "\r\n" there) and whose
// check holds, in order. The reader does not trust the file's layout: the
// mark may be damaged or gone, and bytes inserted or lost put the lines
// after them out of step by one byte. So it looks for each record where one
// may begin, a memo file's name at either alignment, and takes it when the
// line from there reads as a record. The bytes between the records taken
// (a damaged mark, garbage, a damaged or torn record) count as one
// unreadable piece for each stretch.
QList<MemoJournalRecord> ReadMemoJournalBytes(const QByteArray& bytes, int& unreadable,
                                              qsizetype* unitsParsed) {
    QList<MemoJournalRecord> records;
    unreadable = 0;
    if (unitsParsed)
        *unitsParsed = 0;
    const QByteArrayView all(bytes);
    const auto breaks = lineBreaks(all);
    const std::vector<qsizetype> starts = recordStarts(all);
    const auto unitAt = [&](qsizetype at, char c) {
        return at + 1 < bytes.size() && bytes[at] == c && bytes[at + 1] == '\0';
    };
    // The record of the line that begins at start, if it reads as one. A
    // record holds no carriage return or line feed of its own, so only a
    // line that runs from start to a "\r\n" without one is read: each
    // place is then looked at once, not once for every place before it on
    // a long line (a journal whose line ends were converted to "\n").
    const auto recordAt = [&](qsizetype start, MemoJournalRecord& record) -> qsizetype {
        const std::vector<qsizetype>& aligned = breaks[static_cast<size_t>(start % 2)];
        const auto end = std::lower_bound(aligned.begin(), aligned.end(), start);
        if (end == aligned.end())
            return -1; // no line end: torn
        if (!unitAt(*end, '\r') || !unitAt(*end + 2, '\n'))
            return -1; // a stray line break first: no record
        QString line((*end - start) / 2, Qt::Uninitialized);
        std::memcpy(line.data(), bytes.constData() + start, static_cast<size_t>(*end - start));
        if (unitsParsed)
            *unitsParsed += line.size();
        return ParseJournalRecord(line, record) ? *end + 4 : -1;
    };
    qsizetype pos = bytes.startsWith("\xFF\xFE") ? 2 : 0;
    auto next = starts.begin();
    while (pos < bytes.size()) {
        MemoJournalRecord record;
        qsizetype after = -1;
        qsizetype start = pos;
        for (; next != starts.end(); ++next) {
            if (*next < pos)
                continue;
            start = *next;
            after = recordAt(start, record);
            if (after >= 0)
                break;
        }
        if (after < 0) {
            ++unreadable; // nothing more to read from pos on
            break;
        }
        if (start > pos)
            ++unreadable;
        records.append(record);
        pos = after;
    }
    return records;
}

namespace {

// Whether anything stands under the name (a dangling link too).
bool nameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The damaged journals kept beside the journal, by number: the name
// "<journal>.damaged" is 1, "<journal>.damaged-n" is n.
std::map<int, QString> damagedCopies(const QString& journal) {
    const QString base = QFileInfo(journal).fileName() + QStringLiteral(".damaged");
    std::map<int, QString> copies;
    const QDir folder = QFileInfo(journal).dir();
    for (const QString& name : folder.entryList({base + QLatin1Char('*')},
                                                QDir::AllEntries | QDir::Hidden | QDir::System)) {
        int n = 0;
        if (name == base) {
            n = 1;
        } else if (name.startsWith(base + QLatin1Char('-'))) {
            bool ok = false;
            n = name.mid(base.size() + 1).toInt(&ok);
            if (!ok || n < 2)
                continue;
        } else {
            continue;
        }
        copies.emplace(n, folder.filePath(name));
    }
    return copies;
}

// A name beside the journal after every damaged journal kept so far.
QString damagedName(const QString& journal) {
    const QString base = journal + QStringLiteral(".damaged");
    const std::map<int, QString> copies = damagedCopies(journal);
    int n = copies.empty() ? 1 : copies.rbegin()->first + 1;
    QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
    while (nameTaken(name))
        name = base + QLatin1Char('-') + QString::number(++n);
    return name;
}

// Keeps the newest kDamagedJournalsKept damaged journals and removes the
// others (a folder that stands in for one too).
void pruneDamagedJournals(const QString& journal) {
    std::map<int, QString> copies = damagedCopies(journal);
    while (copies.size() > static_cast<size_t>(kDamagedJournalsKept)) {
        const QString oldest = copies.begin()->second;
        if (QFileInfo(oldest).isDir() && !QFileInfo(oldest).isSymLink())
            QDir(oldest).removeRecursively();
        else
            QFile::remove(oldest);
        copies.erase(copies.begin());
    }
    SyncFolder(QFileInfo(journal).path());
}

// Syncs the journal's folder, so that what was renamed into it before (the
// caches) is on the disk before the journal goes.
bool syncJournalFolder(const QString& folder, QString* error) {
    if (SyncFolder(FolderOfPath(MemoJournalPath(folder))))
        return true;
    if (error)
        *error = msg::fileUnwritable(folder);
    return false;
}

int CorpusStore::*dirtyFlagOf(TableId id) {
    switch (id) {
    case TableId::Dat:
        return &CorpusStore::DatMemoDirty;
    case TableId::Hok:
        return &CorpusStore::HokMemoDirty;
    case TableId::SDat:
        return &CorpusStore::SDatMemoDirty;
    default:
        return nullptr;
    }
}

} // namespace

QString MemoJournalName() {
    return QStringLiteral("memo-journal.dat");
}

QString MemoJournalPath(const QString& folder) {
    return inFolder(folder, MemoJournalName());
}

QString EncodeJournalRecord(const MemoJournalRecord& record) {
    const QString head = record.file + QLatin1Char(',') + MemoLine(record.key, record.memo);
    return head + QLatin1Char(',') + crcText(crcOf(head));
}

bool ParseJournalRecord(QStringView line, MemoJournalRecord& record) {
    const qsizetype lastComma = line.lastIndexOf(QLatin1Char(','));
    if (lastComma < 0 || line.size() - lastComma - 1 != kCrcDigits)
        return false;
    // The check is written as exactly eight upper-case hex digits; anything else
    // (lower case, a sign, a 0x, blanks) is not a line this program wrote.
    const QStringView crcDigits = line.mid(lastComma + 1);
    for (QChar c : crcDigits)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    bool ok = false;
    const std::uint32_t crc = crcDigits.toUInt(&ok, 16);
    const QStringView head = line.left(lastComma);
    if (!ok || crc != crcOf(head))
        return false;
    const qsizetype firstComma = head.indexOf(QLatin1Char(','));
    if (firstComma <= 0 || !MemoFileNamed(head.left(firstComma)))
        return false;
    const QStringView rest = head.mid(firstComma + 1);
    QString key, memo;
    if (!ParseMemoLine(rest, key, memo) || key.isEmpty() || MemoLine(key, memo) != rest ||
        memo.contains(QLatin1Char('\r')) || memo.contains(QLatin1Char('\n')))
        return false;
    record = {head.left(firstComma).toString(), key, memo};
    return true;
}

bool AppendMemoJournal(const QString& folder, const QList<MemoJournalRecord>& records,
                       QString* error) {
    QStringList lines;
    lines.reserve(records.size());
    for (const MemoJournalRecord& r : records)
        lines.append(EncodeJournalRecord({r.file, r.key, MemoForStorage(r.memo)}));
    return AppendLinesDurably(MemoJournalPath(folder), lines, error);
}

bool JournalMemoChange(CorpusStore& s, TableId table, int field, int row, QString* error) {
    const MemoFileDef* def = MemoFileOf(table, field);
    if (s.DataPath.isEmpty() || !def || row < 1 || row > s.itemCount(table))
        return true;
    const Table& t = s.table(table);
    const bool journaled = AppendMemoJournal(
        s.DataPath, {{QString::fromUtf16(def->name), MemoKeyOf(*def, t, row), t(field, row)}},
        error);
    const CorpusStore::MemoCell cell{table, field, row};
    auto& waiting = s.UnjournaledMemos;
    const auto at = std::find(waiting.begin(), waiting.end(), cell);
    if (journaled && at != waiting.end())
        waiting.erase(at);
    else if (!journaled && at == waiting.end())
        waiting.push_back(cell);
    return journaled;
}

void ForgetUnjournaledMemos(CorpusStore& s, TableId table) {
    auto& waiting = s.UnjournaledMemos;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [table](const CorpusStore::MemoCell& c) { return c.table == table; }),
                  waiting.end());
}

MemoJournalReplay ApplyMemoJournal(const QString& folder) {
    MemoJournalReplay replay;
    if (folder.isEmpty())
        return replay;
    const QString path = MemoJournalPath(folder);
    if (!nameTaken(path))
        return replay;
    replay.present = true;

    QList<MemoJournalRecord> records;
    QByteArray bytes;
    // No link, no FIFO, folder or device, nothing larger than a line file:
    // such a journal, not read at all, is kept aside as a damaged one.
    if (QFileInfo(path).isSymLink() || !ReadFileBytes(path, bytes, nullptr))
        replay.unreadable = 1;
    else
        records = ReadMemoJournalBytes(bytes, replay.unreadable);
    replay.damaged = replay.unreadable > 0;
    replay.records = static_cast<int>(records.size());

    CorpusStore& s = Store();
    // Per table: its system-number index (one key field a table); per
    // cell touched: its text of before.
    std::map<TableId, std::unique_ptr<RowIndex>> indexes;
    QHash<QPair<const MemoFileDef*, qint32>, QString> before;
    QList<QPair<const MemoFileDef*, qint32>> touched;
    for (const MemoJournalRecord& r : std::as_const(records)) {
        const MemoFileDef* def = MemoFileNamed(r.file);
        Table& t = s.table(def->table);
        const qint32 last = s.itemCount(def->table);
        auto& index = indexes[def->table];
        if (!index && def->key == MemoKey::SystemNumber)
            index = std::make_unique<RowIndex>(t, def->keyField, last);
        const qint32 row = MemoRowOfKey(*def, r.key, t, last, index.get());
        if (row == 0) {
            const OrphanMemo orphan{r.file, r.key, r.memo};
            qsizetype i = 0;
            while (i < replay.orphans.size() &&
                   (replay.orphans[i].file != r.file || replay.orphans[i].key != r.key))
                ++i;
            if (i < replay.orphans.size())
                replay.orphans[i] = orphan;
            else
                replay.orphans.append(orphan);
            continue;
        }
        const QPair<const MemoFileDef*, qint32> cell{def, row};
        if (!before.contains(cell)) {
            before.insert(cell, t(def->memoField, row));
            touched.append(cell);
        }
        t.set(def->memoField, row, MemoForStorage(r.memo));
    }
    for (const auto& cell : std::as_const(touched)) {
        const MemoFileDef* def = cell.first;
        if (s.table(def->table)(def->memoField, cell.second) == before.value(cell))
            continue;
        ++replay.changed;
        if (!replay.changedTables.contains(def->table))
            replay.changedTables.append(def->table);
    }
    return replay;
}

bool RetireMemoJournal(const QString& folder, MemoJournalReplay& replay, QString* error) {
    if (!replay.present)
        return true;
    if (!replay.orphans.isEmpty() &&
        !KeepOrphanMemos(folder, replay.orphans, &replay.orphansPath, error))
        return false;
    const QString path = MemoJournalPath(folder);
    if (!syncJournalFolder(folder, error))
        return false;
    if (!replay.damaged)
        return RemoveDurably(path, error);
    const QString kept = damagedName(path);
    if (!RenameDurably(path, kept, error))
        return false;
    replay.damagedPath = kept;
    return true;
}

bool ReplayMemoJournal(const QString& folder, MemoJournalReplay& replay, QString* error) {
    replay = ApplyMemoJournal(folder);
    if (!replay.present)
        return true;
    CorpusStore& s = Store();
    for (TableId id : std::as_const(replay.changedTables)) {
        if (!WriteCache(id, error)) {
            // The memos are in memory: the end of the program writes them.
            for (TableId changed : std::as_const(replay.changedTables))
                s.*dirtyFlagOf(changed) = 1;
            return false;
        }
    }
    if (!RetireMemoJournal(folder, replay, error))
        return false;
    if (replay.damaged)
        pruneDamagedJournals(MemoJournalPath(folder));
    return true;
}

bool EndMemoJournal(const QString& folder, QString* error) {
    if (folder.isEmpty())
        return true;
    const QString path = MemoJournalPath(folder);
    if (!nameTaken(path))
        return true;
    return syncJournalFolder(folder, error) && RemoveDurably(path, error);
}

} // namespace tavelor
