// Fuzz target of the memo journal: the input is "memo-journal.dat", replayed
// into a small store as the start replays it.
//
// Promises checked:
//  - the replay never fails on what the file holds (damage is told, not
//    fatal) and always takes the journal away (removed, or kept under
//    another name when damaged);
//  - the good records it reports are exactly the whole lines of the file
//    that read as records, before and after any damage, in order, and they
//    encode back to exactly those lines; it is damaged exactly when some
//    piece of the file was no record, and counts at least one such piece;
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

// The whole lines of the input (those that end with CR LF; the first one
// only after the byte-order mark) that read as records, in order.
QStringList goodLines(const QByteArray& bytes) {
    QStringList lines;
    if (bytes.size() < 2)
        return lines;
    QString text(static_cast<qsizetype>((bytes.size() - 2) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData() + 2, static_cast<size_t>(text.size()) * 2);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0)
            break;
        const QString line = text.mid(start, end - start);
        MemoJournalRecord record;
        if ((start > 0 || bytes.startsWith("\xFF\xFE")) && ParseJournalRecord(line, record))
            lines.append(line);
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
    // The records read are the whole lines of the file that read as
    // records, and they encode back alike.
    const QStringList lines = goodLines(bytes);
    FUZZ_CHECK(lines.size() == replay.records,
               QStringLiteral("%1 records from %2 lines").arg(replay.records).arg(lines.size()));
    FUZZ_CHECK(replay.damaged == (replay.unreadable > 0),
               QStringLiteral("damaged %1 with %2 pieces unread")
                   .arg(replay.damaged)
                   .arg(replay.unreadable));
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
