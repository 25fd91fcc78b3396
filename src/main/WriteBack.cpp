#include "main/WriteBack.h"

#include "store/CacheFiles.h"
#include "store/MemoForm.h"
#include "store/MemoJournal.h"
#include "store/Orders.h"

namespace tavelor {

const std::array<MemoCache, 3>& MemoCaches() {
    static const std::array<MemoCache, 3> caches{{
        {TableId::Dat, &CorpusStore::DatMemoDirty, {48, 49}}, // "メモ２", "メモ３"
        {TableId::Hok, &CorpusStore::HokMemoDirty, {36}},
        {TableId::SDat, &CorpusStore::SDatMemoDirty, {8}},
    }};
    return caches;
}

QList<TableId> ChangedMemoTables() {
    const CorpusStore& s = Store();
    QList<TableId> tables;
    for (const MemoCache& c : MemoCaches()) {
        if (s.*c.dirty == 1)
            tables.append(c.table);
    }
    return tables;
}

int FoldMemoLineBreaks(TableId id) {
    CorpusStore& s = Store();
    QList<int> fields;
    for (const MemoCache& c : MemoCaches()) {
        if (c.table == id)
            fields = c.memoFields;
    }
    Table& table = s.table(id);
    const qint32 last = s.itemCount(id);
    int changed = 0;
    for (qint32 r = 0; r <= last; ++r) {
        for (int f : std::as_const(fields)) {
            const QString stored = MemoForStorage(table(f, r));
            if (stored != table(f, r) && table.set(f, r, stored))
                ++changed;
        }
    }
    return changed;
}

void NormaliseHeadingMarks() {
    CorpusStore& s = Store();
    s.Gk = kCacheEdition;
    s.GkChanged = 1;
    ConvDat2();
    ConvMok();
}

WriteBackOutcome WriteMemoCaches(const QList<TableId>& tables, const CacheWriter& writer) {
    WriteBackOutcome outcome;
    for (TableId id : tables) {
        FoldMemoLineBreaks(id);
        QString error;
        const bool ok = writer ? writer(id, &error) : WriteCache(id, &error);
        if (ok) {
            outcome.written.append(id);
        } else {
            outcome.failed.append(id);
            outcome.errors.append(error.isEmpty() ? CachePath(id) : error);
        }
    }
    return outcome;
}

WriteBackRun RunWriteBack(const WriteBackAsk& ask, const CacheWriter& writer) {
    WriteBackRun run;
    QList<TableId> tables = ChangedMemoTables();
    if (tables.isEmpty())
        return run;
    if (tables.contains(TableId::Dat)) {
        run.previousGk = Store().Gk;
        run.normalised = true;
        NormaliseHeadingMarks();
    }
    for (;;) {
        const WriteBackOutcome outcome = WriteMemoCaches(tables, writer);
        run.written.append(outcome.written);
        run.failed = outcome.failed;
        if (outcome.ok()) {
            // A journal that cannot go is replayed by the next start, to no
            // effect: the caches hold its memos.
            run.journalEnded = EndMemoJournal(Store().DataPath, nullptr);
            return run;
        }
        const WriteBackChoice choice = ask ? ask(outcome) : WriteBackChoice::QuitAnyway;
        if (choice == WriteBackChoice::Retry) {
            tables = outcome.failed;
            continue;
        }
        run.cancelled = choice == WriteBackChoice::CancelQuit;
        return run;
    }
}

void RestoreEditionAfterWriteBack(const WriteBackRun& run) {
    if (!run.normalised)
        return;
    CorpusStore& s = Store();
    s.Gk = run.previousGk;
    s.GkChanged = 1;
}

QString WriteBackFailureMessage(const WriteBackOutcome& outcome) {
    namespace text = write_back_text;
    return text::Failed + QStringLiteral("\n\n") + outcome.errors.join(QLatin1Char('\n')) +
           QStringLiteral("\n\n") + text::Choices;
}

} // namespace tavelor
