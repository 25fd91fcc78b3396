/*
 * Writes the changed memo tables to their caches when the program ends and, where that fails,
 * works out what would be lost. RunWriteBack picks the tables by their flags, normalises the
 * edition if the writings are among them, and repeats WriteMemoCaches on the failed ones until all
 * are written or the answer ends the loop. It works on the shared store and leaves Gk changed, so
 * a caller that carries on afterwards needs RestoreEditionAfterWriteBack. The other functions turn
 * the failed memos into the question's text or a file.
 */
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
    // Stays empty for a table that is not in MemoCaches, and the function then returns 0.
    QList<int> fields;
    for (const MemoCache& c : MemoCaches()) {
        if (c.table == id)
            fields = c.memoFields;
    }
    Table& table = s.table(id);
    const qint32 last = s.itemCount(id);
    int changed = 0;
    // Rows count from 1, so the last one is included; row 0 is folded as well.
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
    // The two rebuilds take no arguments, so the edition has to be in the store before they run.
    s.Gk = kCacheEdition;
    s.GkChanged = 1;
    ConvDat2();
    ConvMok();
}

WriteBackOutcome WriteMemoCaches(const QList<TableId>& tables, const CacheWriter& writer) {
    WriteBackOutcome outcome;
    for (TableId id : tables) {
        // Folding must come before the write, or the cache would receive the line breaks.
        FoldMemoLineBreaks(id);
        QString error;
        const bool ok = writer ? writer(id, &error) : WriteCache(id, &error);
        if (ok) {
            outcome.written.append(id);
            // Only a written table may be forgotten: MemosOnlyInMemory reads this list below, and
            // would otherwise miss memos of a failed table.
            ForgetUnjournaledMemos(Store(), id);
        } else {
            outcome.failed.append(id);
            // The path stands in for an empty message, so that errors keeps one entry per failed
            // table.
            outcome.errors.append(error.isEmpty() ? CachePath(id) : error);
        }
    }
    outcome.onlyInMemory = MemosOnlyInMemory(outcome.failed);
    return outcome;
}

QList<MemoOnlyInMemory> MemosOnlyInMemory(const QList<TableId>& tables) {
    const CorpusStore& s = Store();
    QList<MemoOnlyInMemory> memos;
    for (const CorpusStore::MemoCell& cell : s.UnjournaledMemos) {
        // The row is checked against the table as it is now, because the cell is read right after.
        if (!tables.contains(cell.table) || cell.row < 1 || cell.row > s.itemCount(cell.table))
            continue;
        memos.append({cell.table, cell.field, cell.row, s.table(cell.table)(cell.field, cell.row)});
    }
    return memos;
}

QString DescribeMemoOnlyInMemory(const MemoOnlyInMemory& memo) {
    constexpr qsizetype kHead = 30;
    const CorpusStore& s = Store();
    const Table& t = s.table(memo.table);
    // The family, the writing, chapter or document when it has a title, and
    // the key as the memo files write it.
    const auto named = [&](const QString& family, int titleField, const QString& key) {
        const QString& title = t(titleField, memo.row);
        return family + (title.isEmpty() ? QString() : QStringLiteral("「%1」").arg(title)) +
               QLatin1Char(' ') + key;
    };
    QString where;
    switch (memo.table) {
    case TableId::Dat:
        where = named(QStringLiteral("御書"), 6, QStringLiteral("ｼｽﾃﾑNo. ") + t(2, memo.row));
        break;
    case TableId::Hok:
        where = named(QStringLiteral("法華経"), 9, QStringLiteral("%1 行目").arg(memo.row));
        break;
    case TableId::SDat:
        where = named(QStringLiteral("史料"), 6, QStringLiteral("ｼｽﾃﾑNo. ") + t(2, memo.row));
        break;
    default:
        where = QString::fromUtf16(Def(memo.table).stem);
        break;
    }
    QString text = memo.text;
    // An empty text is a removed memo and gets a phrase of its own. A text of 31 characters is cut
    // to 30 and an ellipsis, one of 30 stays whole.
    if (text.isEmpty())
        text = write_back_text::RemovedMemo;
    else if (text.size() > kHead)
        text = text.left(kHead) + QStringLiteral("…");
    return where + QStringLiteral(": ") + text;
}

QByteArray MemosOnlyInMemoryFile(const QList<MemoOnlyInMemory>& memos) {
    const CorpusStore& s = Store();
    QStringList lines;
    for (const MemoOnlyInMemory& m : memos) {
        const MemoFileDef* def = MemoFileOf(m.table, m.field);
        // A field without a memo file has no name to write under and is skipped, so there can be
        // fewer lines than memos.
        if (!def)
            continue;
        lines.append(QString::fromUtf16(def->name) + QLatin1Char(',') +
                     MemoLine(MemoKeyOf(*def, s.table(m.table), m.row), m.text));
    }
    return EncodeMemoFile(lines);
}

WriteBackRun RunWriteBack(const WriteBackAsk& ask, const CacheWriter& writer) {
    WriteBackRun run;
    QList<TableId> tables = ChangedMemoTables();
    if (tables.isEmpty())
        return run;
    if (tables.contains(TableId::Dat)) {
        // The edition has to be kept before NormaliseHeadingMarks overwrites Gk.
        run.previousGk = Store().Gk;
        run.normalised = true;
        NormaliseHeadingMarks();
    }
    for (;;) {
        const WriteBackOutcome outcome = WriteMemoCaches(tables, writer);
        // Written tables add up over the tries, while failed holds the last try only. If Hok alone
        // fails out of three, written is Dat, SDat; a successful retry appends Hok and leaves
        // failed empty.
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
            // Only the failed tables go round again; the normalisation stays outside the loop,
            // since a second one would not change the edition.
            tables = outcome.failed;
            continue;
        }
        run.cancelled = choice == WriteBackChoice::CancelQuit;
        return run;
    }
}

void RestoreEditionAfterWriteBack(const WriteBackRun& run) {
    // Without this test a run that never switched would put its default previousGk of 0 into Gk.
    if (!run.normalised)
        return;
    CorpusStore& s = Store();
    s.Gk = run.previousGk;
    s.GkChanged = 1;
}

QString WriteBackFailureMessage(const WriteBackOutcome& outcome) {
    namespace text = write_back_text;
    const QString failed =
        text::Failed + QStringLiteral("\n\n") + outcome.errors.join(QLatin1Char('\n'));
    // With nothing held by memory alone, the choices need no offer to save to a file.
    if (outcome.onlyInMemory.isEmpty())
        return failed + QStringLiteral("\n\n") + text::Choices;
    QStringList lost;
    for (const MemoOnlyInMemory& memo : outcome.onlyInMemory) {
        if (lost.size() == text::MemosListed)
            break;
        lost.append(DescribeMemoOnlyInMemory(memo));
    }
    // Twelve memos give ten lines and a last one that counts the other 2.
    if (outcome.onlyInMemory.size() > text::MemosListed)
        lost.append(text::MoreOnlyInMemory.arg(outcome.onlyInMemory.size() - text::MemosListed));
    return failed + QStringLiteral("\n\n") + text::OnlyInMemory + QLatin1Char('\n') +
           lost.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + text::OnlyInMemoryChoices;
}

} // namespace tavelor
