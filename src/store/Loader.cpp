#include "store/Loader.h"

#include "platform/Ini.h"
#include "platform/LineFile.h"
#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/MemoOrphans.h"
#include "store/MemoTransfer.h"
#include "store/Orders.h"
#include "store/RegInit.h"
#include "store/StartupMessages.h"
#include "store/Store.h"
#include "store/Version.h"

namespace tavelor {

namespace {

constexpr TableId kMemoTables[] = {TableId::Dat, TableId::Hok, TableId::SDat};

// The memos back, into the caches, and "ver.dax" last. False with the reason
// (empty when a checkpoint stopped it).
bool restoreMemos(const LoaderServices& services, QString& reason) {
    CorpusStore& s = Store();
    MemoRestoreReport report;
    if (!RestoreMemos(s.DataPath, report, &reason))
        return false;
    // Memos kept without a home by an earlier rebuild whose rows are back.
    OrphanReturn back;
    if (!ReturnOrphanMemos(s.DataPath, back, &reason))
        return false;
    s.DatMemoDirty = 1;
    s.HokMemoDirty = 1;
    s.SDatMemoDirty = 1;
    if (services.checkpoint && !services.checkpoint(StartupPoint::MemosRestored))
        return false;

    // The restored memos are kept at once, while the tables are as the caches
    // keep them (before the table of contents adds its heading marks).
    for (TableId id : kMemoTables) {
        if (!WriteCache(id, &reason))
            return false;
    }
    QString orphansPath;
    if (!report.orphans.isEmpty() &&
        !KeepOrphanMemos(s.DataPath, report.orphans, &orphansPath, &reason))
        return false;
    // The memos that came back leave "memo-orphans.txt" only once the memo
    // files hold them too: a start stopped from here on restores them from
    // there (the memos without a home are kept in the file already).
    if (!back.returnedLines.isEmpty() &&
        (!WriteMemoFiles(s.DataPath, &reason) || !ForgetReturnedOrphans(s.DataPath, back, &reason)))
        return false;
    if (services.checkpoint && !services.checkpoint(StartupPoint::MemoCachesWritten))
        return false;
    if (!ClearMemoRestorePending(s.DataPath, &reason) || !WriteVersionFile(s.DataPath, &reason))
        return false;
    if (back.returned > 0 && services.message)
        services.message(msg::orphanMemosReturned(back.returned), MessageKind::Information);
    if (!report.orphans.isEmpty() && services.message)
        services.message(msg::memosKept(static_cast<int>(report.orphans.size()), orphansPath),
                         MessageKind::Warning);
    return true;
}

// The memo journal replayed, and the user told what came back.
void replayJournal(const LoaderServices& services, MemoJournalReplay& replay) {
    const auto tell = [&](const QString& text, MessageKind kind) {
        if (services.message)
            services.message(text, kind);
    };
    const QString folder = Store().DataPath;
    QString reason;
    if (!ReplayMemoJournal(folder, replay, &reason)) {
        tell(msg::memoJournalNotWritten(reason), MessageKind::Warning);
        return;
    }
    if (replay.damaged)
        tell(msg::memoJournalDamaged(replay.records, replay.unreadable, replay.damagedPath), MessageKind::Warning);
    else if (replay.changed > 0)
        tell(msg::memoJournalReplayed(replay.changed), MessageKind::Information);
    if (!replay.orphans.isEmpty())
        tell(msg::memosKept(static_cast<int>(replay.orphans.size()), replay.orphansPath),
             MessageKind::Warning);
}

} // namespace

bool RunStartMemoSteps(const LoaderServices& services, StartMemoSteps& steps, QString& reason) {
    if (Store().MemoRestore) {
        if (!restoreMemos(services, reason))
            return false;
        steps.restored = true;
    }
    replayJournal(services, steps.journal);
    return true;
}

bool LoadStore(const LoaderServices& services) {
    CorpusStore& s = Store();
    const auto tell = [&](const QString& text, MessageKind kind) {
        if (services.message)
            services.message(text, kind);
    };

    // 1.
    for (int i = 0; i <= 9; ++i)
        s.CSel[static_cast<size_t>(i)] = 1;
    s.CSel[10] = 0;

    // 3.
    for (int group : kStartGroups) {
        QString reason;
        if (!ReadData(group, &reason)) {
            // Memory that is not there stops the start as memory running
            // out anywhere does (no file is unreadable for it).
            for (const TableDef& def : TableDefs()) {
                if (def.group == group)
                    ThrowWhenOutOfMemory(reason, CachePath(def.id));
            }
            tell(msg::loadStopped(reason), MessageKind::Stop);
            return false;
        }
    }

    // 4.
    {
        QString reason;
        StartMemoSteps steps;
        if (!RunStartMemoSteps(services, steps, reason)) {
            if (!reason.isEmpty())
                tell(msg::memoRestoreStopped(reason), MessageKind::Stop);
            return false;
        }
    }

    // 5.
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    const QString contents = ContentsBuildMessage(ConvMok());
    s.SKn = 0;
    ConvSDat2();
    ConvSMok();
    if (!contents.isEmpty())
        tell(contents, MessageKind::Warning);

    // 6.
    if (services.yield)
        services.yield();
    if (const QString copy = KeepDamagedSettingsFile(); !copy.isEmpty())
        tell(msg::settingsFileDamaged(copy), MessageKind::Warning);
    if (const QString why = SettingsFileRefusal(); !why.isEmpty())
        tell(msg::settingsFileUnusable(why), MessageKind::Warning);
    RegInit();
    if (const QString why = IniFileRefusal(s.IniPath); !why.isEmpty())
        tell(msg::bookmarkFileUnusable(why), MessageKind::Warning);

    // 7.
    if (services.showMainWindow && !services.showMainWindow(kMainWindowFirstPosition)) {
        tell(msg::kNoMainWindow, MessageKind::Stop);
        return false;
    }
    return true;
}

} // namespace tavelor
