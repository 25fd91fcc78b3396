// Memo journal benchmark on the full-size synthetic corpus:
//  - a commit: a memo editor's store step of a changed memo, which returns
//    only once the change is synced into "memo-journal.dat" (the time a user
//    waits when the editor closes); median and max of 200;
//  - a replay: the start putting back a journal of 10,000 records, applied
//    to the tables, and the whole of it with the three changed caches
//    written and the journal removed.
//
//   memo_journal_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR" (its memo caches and
// journal are changed); without it the corpus is generated into a temporary
// folder first. N: commits timed (default 200).

#include "corpus/StartViews.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "viewer/MemoEditing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

constexpr int kReplayRecords = 10000;

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::exit(1);
}

void load(const QString& dir) {
    QString error;
    if (!tool::LoadStartGroups(dir, &error))
        fail(error);
}

// Commits rounds changes of the writings' first memo, row after row, each
// timed from the store step to its return.
std::vector<double> commits(int rounds) {
    CorpusStore& s = Store();
    std::vector<double> ms;
    MemoEditing editing(TableId::Dat, {{5, 48}}, [] { Store().DatMemoDirty = 1; });
    for (int i = 0; i < rounds; ++i) {
        const int row = 1 + i % s.DatItemCount;
        editing.open(s, 5, row);
        const QString text = QStringLiteral("測定のメモ %1 行目／二行目").arg(i);
        QElapsedTimer timer;
        timer.start();
        editing.save(s, text);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (!editing.journalError().isEmpty())
            fail(editing.journalError());
    }
    return ms;
}

// A journal of records on distinct memos of the four memo files, with texts
// no earlier run left in the caches.
void writeJournal(const QString& dir) {
    const CorpusStore& s = Store();
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    QList<MemoJournalRecord> records;
    for (int i = 0; records.size() < kReplayRecords; ++i) {
        const MemoFileDef& def = MemoFiles()[static_cast<size_t>(i % 4)];
        const qint32 row = 1 + (i / 4) % s.itemCount(def.table);
        records.append({QString::fromUtf16(def.name), MemoKeyOf(def, s.table(def.table), row),
                        QStringLiteral("記録 %1 のメモ %2").arg(i).arg(run)});
    }
    QString error;
    if (!AppendMemoJournal(dir, records, &error))
        fail(error);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(200);
    QTemporaryDir temp;
    QString dir = options.dir;
    if (dir.isEmpty()) {
        dir = temp.path();
        std::printf("generating the full-size corpus into %s\n", dir.toUtf8().constData());
        QString error;
        if (!tool::WriteSyntheticCaches(dir, 1.0, &error))
            fail(error);
    }
    dir = QDir(dir).absolutePath() + QLatin1Char('/');
    QFile::remove(MemoJournalPath(dir));

    load(dir);
    const std::vector<double> commit = commits(options.rounds);
    std::printf("commit with its sync (%d): median %.2f ms, max %.2f ms\n", options.rounds,
                tool::Median(commit), *std::max_element(commit.begin(), commit.end()));
    QFile::remove(MemoJournalPath(dir));

    // The replay: applied to the tables alone, then the start's whole step.
    writeJournal(dir);
    load(dir);
    QElapsedTimer timer;
    timer.start();
    const MemoJournalReplay applied = ApplyMemoJournal(dir);
    const double applyMs = timer.nsecsElapsed() / 1e6;
    load(dir);
    timer.restart();
    MemoJournalReplay replay;
    QString error;
    if (!ReplayMemoJournal(dir, replay, &error))
        fail(error);
    const double replayMs = timer.nsecsElapsed() / 1e6;
    std::printf("replay of %d records (%d memos changed): applied %.1f ms; "
                "with the %lld caches written and the journal removed %.1f ms\n",
                applied.records, applied.changed, applyMs,
                static_cast<long long>(replay.changedTables.size()), replayMs);
    return 0;
}
