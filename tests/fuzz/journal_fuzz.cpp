// Fuzz target of the memo journal: the input is "memo-journal.dat", replayed
// into a small store as the start replays it.
//
// Promises checked:
//  - the replay never fails on what the file holds (damage is told, not
//    fatal) and always takes the journal away (removed, or kept under
//    another name when damaged);
//  - the good records it reports are records that encode back to exactly
//    the lines they were read from;
//  - the changed tables can be written as caches (no memo holds a line
//    break);
//  - a sound journal written from the records read gives the same memos.

#include "FuzzSupport.h"

#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

QString folder() {
    return ScratchFolder() + QStringLiteral("/data/");
}

// The lines of the input before its first damage, as the journal holds them.
QStringList soundLines(const QByteArray& bytes, int count) {
    QStringList lines;
    if (!bytes.startsWith("\xFF\xFE"))
        return lines;
    QString text(static_cast<qsizetype>((bytes.size() - 2) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData() + 2, static_cast<size_t>(text.size()) * 2);
    qsizetype start = 0;
    while (lines.size() < count) {
        const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0)
            break;
        lines.append(text.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QDir(folder()).removeRecursively();
    ScratchPath(QStringLiteral("data/x"));
    const QByteArray bytes = InputBytes(data, size);
    const QString journal = MemoJournalPath(folder());
    WriteFile(journal, bytes);
    FillMemoStore();

    const MemoJournalReplay replay = ApplyMemoJournal(folder());
    FUZZ_CHECK(replay.present, QStringLiteral("the journal was not found"));
    // The records read are whole lines of the file that encode back alike.
    const QStringList lines = soundLines(bytes, replay.records);
    FUZZ_CHECK(lines.size() == replay.records,
               QStringLiteral("%1 records from %2 lines").arg(replay.records).arg(lines.size()));
    QList<MemoJournalRecord> records;
    for (const QString& line : lines) {
        MemoJournalRecord record;
        FUZZ_CHECK(ParseJournalRecord(line, record), line);
        FUZZ_CHECK(EncodeJournalRecord(record) == line, line);
        records.append(record);
    }
    for (TableId id : replay.changedTables) {
        QString error;
        FUZZ_CHECK(WriteCacheFile(id, folder() + QStringLiteral("cache.dax"), &error), error);
    }
    MemoJournalReplay retired = replay;
    QString error;
    FUZZ_CHECK(RetireMemoJournal(folder(), retired, &error), error);
    FUZZ_CHECK(!QFile::exists(journal), QStringLiteral("the journal stayed"));
    FUZZ_CHECK(!replay.damaged || QFile::exists(retired.damagedPath), retired.damagedPath);

    // Written again from what was read, it gives the same memos.
    const QStringList memos = MemoCells();
    FillMemoStore();
    if (!records.isEmpty())
        FUZZ_CHECK(AppendMemoJournal(folder(), records, &error), error);
    const MemoJournalReplay again = ApplyMemoJournal(folder());
    FUZZ_CHECK(!again.damaged, QStringLiteral("a journal written from sound records is damaged"));
    FUZZ_CHECK(MemoCells() == memos, QStringLiteral("the memos differ"));
    return 0;
}
