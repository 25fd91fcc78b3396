#include "store/Startup.h"

#include "platform/DurableFiles.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "store/CacheFiles.h"
#include "store/CacheFingerprint.h"
#include "store/DataFolder.h"
#include "store/ExportFiles.h"
#include "store/FirstRun.h"
#include "store/Loader.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/StagedFiles.h"
#include "store/StartupMessages.h"
#include "store/Store.h"
#include "store/Version.h"
#include "strings/ItaiTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <optional>

namespace tavelor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStar = QStringLiteral("*");

// The build's messages, as message boxes of the start-up window.
class DisplayNotifier : public Notifier {
public:
    explicit DisplayNotifier(StartupDisplay& display)
        : m_display(display) {}
    void notify(const QString& text) override { m_display.message(text, MessageKind::Warning); }

private:
    StartupDisplay& m_display;
};

StartResult ended(StartKind kind, int exitCode = 1) {
    StartResult r;
    r.kind = kind;
    r.exitCode = exitCode;
    return r;
}

// Whether any of the twelve caches is in the data folder.
bool anyCacheThere() {
    for (const TableDef& def : TableDefs()) {
        if (QFile::exists(CachePath(def.id)))
            return true;
    }
    return false;
}

// The caches that hold memos, read on their own by the memo save.
constexpr TableId kMemoCaches[] = {TableId::Dat, TableId::Hok, TableId::SDat};

// The memos a table of the store holds now.
int memosIn(TableId id) {
    return MemosInTable(Store(), id);
}

// The cause in a reader's message "<cause>: <file>".
QString causeOf(const QString& message, const QString& path) {
    const QString tail = QStringLiteral(": ") + path;
    return message.endsWith(tail) ? message.left(message.size() - tail.size()) : message;
}

// The memo caches whose memos the user agreed to give up, all or some.
struct AgreedMemoLosses {
    // Those that cannot be read at all (no regular file, too large): they are
    // kept aside, under a name of their own, right before the new caches
    // replace the old ones.
    QList<TableId> unreadable;
    // Damaged ones whose count of memos kept the user accepted already.
    QList<TableId> damaged;
};

// Before the commit: every cache that stands in the data folder as no
// regular file (a folder, a FIFO, a device: the new cache could not replace
// it) and every agreed unreadable memo cache goes aside as
// "<file>.damaged", and so does a memo cache's fingerprint that is no
// regular file. False with the message when one cannot be moved.
bool keepUnusableCachesAside(const AgreedMemoLosses& agreed, QString* error) {
    const auto noFile = [](const QFileInfo& info) {
        return info.exists() && !info.isSymLink() && !info.isFile();
    };
    for (const TableDef& def : TableDefs()) {
        const QString path = CachePath(def.id);
        const QFileInfo info(path);
        const bool given = info.exists() && agreed.unreadable.contains(def.id);
        if ((noFile(info) || given) && !RenameDurably(path, FreeDamagedName(path), error))
            return false;
        // A fingerprint's name taken by a folder: the new one could not
        // replace it either.
        const QString print = FingerprintPath(path);
        if (HasFingerprint(def.id) && noFile(QFileInfo(print)) &&
            !RenameDurably(print, FreeDamagedName(print), error))
            return false;
    }
    return true;
}

// How a memo cache is read before a rebuild from the export files in
// exportFolder: one that its fingerprint does not describe is proven against
// what the build (with its corrections) makes of them.
SalvageOptions beforeRebuild(const QString& exportFolder, const CorrectionSteps& corrections) {
    SalvageOptions options;
    options.exportFolder = exportFolder;
    options.corrections = &corrections;
    return options;
}

// The memo caches whose memos would not all be kept: those the user agreed
// to give up at this start and those named.
QStringList givenUp(const AgreedMemoLosses& agreed, const QList<TableId>& named) {
    QStringList paths;
    for (TableId id : kMemoCaches) {
        if (named.contains(id) || agreed.unreadable.contains(id) || agreed.damaged.contains(id))
            paths << CachePath(id);
    }
    return paths;
}

// Rebuild: the memos of the old caches, with the memo journal applied to
// them, into the memo files (unless a set is still pending from a rebuild
// that did not finish: then the journal waits for the loader, which replays
// it after the restore). Only the three memo caches are read, each whenever
// it is there:
//  - one whose every row is proven but that is not the file the program
//    last wrote (without a fingerprint: not what the build makes of the
//    export) gives all its memos once the user agrees, and is kept as found
//    as "<file>.damaged";
//  - a damaged one gives the memos of the rows that are proven, once the
//    user agrees (unless agreed already: asked where a memo is not kept,
//    memos edited by hand are taken, rows differ from the build's or lines
//    put back move memos), and is kept as found as "<file>.damaged" (where
//    every memo stays where the file holds it, the user is told);
//  - one that cannot be read at all (no regular file, too large) gives none
//    once the user agrees (unless agreed already), and goes aside before the
//    commit.
// Once the files and their marker are on the disk the journal goes, and the
// user is told how many of its memos came back. False with a message when
// the files cannot be written or the user declined (nothing written then).
bool saveMemos(StartupDisplay& display, const QString& exportFolder,
               const CorrectionSteps& corrections, AgreedMemoLosses& agreed, QString* error) {
    CorpusStore& s = Store();
    if (MemoRestorePending(s.DataPath))
        return true;
    const SalvageOptions options = beforeRebuild(exportFolder, corrections);
    struct Found {
        TableId id;
        CacheSalvage salvage;
        QString copy; // where the file as found is kept
    };
    // damaged: not whole; whole: whole, but not what the program last wrote
    // (or in another form): each kept as found.
    std::vector<Found> damaged, whole;
    for (TableId id : kMemoCaches) {
        CacheSalvage salvage;
        QString reason;
        if (!SalvageCache(id, salvage, &reason, options)) {
            // Nothing of it can be read: no memo (nor stale row) of it saved.
            s.table(id).clear();
            s.itemCount(id) = 0;
            if (!agreed.unreadable.contains(id)) {
                const QString path = CachePath(id);
                if (!display.ask(msg::memoCacheUnreadable(path, causeOf(reason, path)))) {
                    *error = msg::memoSaveDeclined(givenUp(agreed, {id}));
                    return false;
                }
                agreed.unreadable.append(id);
            }
            continue;
        }
        if (!salvage.damage.isEmpty())
            damaged.push_back({id, salvage, DamagedCopyName(CachePath(id))});
        else if (salvage.differs)
            whole.push_back({id, salvage, DamagedCopyName(CachePath(id))});
    }
    // A stop names every memo cache found at this start that does not give
    // all its memos, so that a user who puts them back is not asked again.
    QList<TableId> lossy;
    for (const Found& f : damaged) {
        if (f.salvage.damaged)
            lossy.append(f.id);
    }
    for (const Found& f : whole) {
        if (f.salvage.differing.rows > 0 &&
            !display.ask(msg::memoCacheDiffers(f.salvage.differing, f.copy))) {
            *error = msg::memoCacheDiffersDeclined(CachePath(f.id), givenUp(agreed, lossy));
            return false;
        }
    }
    // A damaged file is asked about where a memo is not kept, memos edited by
    // hand are taken, rows differ from the build's or lines put back move
    // memos; told after the fact only where every memo stays where it was.
    const auto told = [&](const Found& f) {
        return !f.salvage.damaged && !f.salvage.edited && f.salvage.differing.rows == 0 &&
               !f.salvage.differing.moves.putBack;
    };
    for (const Found& f : damaged) {
        if (told(f) || agreed.damaged.contains(f.id))
            continue;
        const QString path = CachePath(f.id);
        const QString cause = causeOf(f.salvage.damage, path);
        const int memos = memosIn(f.id);
        const msg::MemoMoves& moves = f.salvage.differing.moves;
        const QString question =
            f.salvage.damaged ? msg::memoCacheDamaged(path, cause, memos, f.copy, moves)
            : moves.putBack ? msg::memoCacheDamagedAllKeptMoved(path, cause, memos, f.copy, moves)
            : f.salvage.edited
                ? msg::memoCacheDamagedEditedAllKept(path, cause, memos, f.copy)
                : msg::memoCacheDamagedDiffersAllKept(cause, memos, f.salvage.differing, f.copy);
        if (!display.ask(question)) {
            *error = msg::memoSaveDeclined(givenUp(agreed, lossy));
            return false;
        }
        agreed.damaged.append(f.id);
    }
    for (const std::vector<Found>* list : {&damaged, &whole}) {
        for (const Found& f : *list) {
            QString reason;
            if (!KeepDamagedCopy(CachePath(f.id), nullptr, &reason)) {
                *error = msg::conversionStopped(reason);
                return false;
            }
        }
    }
    for (const Found& f : damaged) {
        if (told(f) && !agreed.damaged.contains(f.id)) {
            const QString path = CachePath(f.id);
            display.message(msg::memoCacheDamagedAllKept(path, causeOf(f.salvage.damage, path),
                                                         memosIn(f.id), f.copy),
                            MessageKind::Information);
        }
    }
    for (const Found& f : whole) {
        if (f.salvage.differing.rows == 0)
            display.message(msg::memoCacheInAnotherForm(CachePath(f.id), memosIn(f.id), f.copy),
                            MessageKind::Information);
    }
    MemoJournalReplay journal = ApplyMemoJournal(s.DataPath);
    QString reason;
    if (!WriteMemoFiles(s.DataPath, &reason)) {
        *error = msg::conversionStopped(reason);
        return false;
    }
    // The memo files hold the journal's memos now; a journal that cannot go
    // is replayed again after the restore, to the same effect.
    if (RetireMemoJournal(s.DataPath, journal, &reason)) {
        if (journal.damaged)
            display.message(
                msg::memoJournalDamaged(journal.records, journal.unreadable, journal.damagedPath),
                MessageKind::Warning);
        else if (journal.changed > 0)
            display.message(msg::memoJournalReplayed(journal.changed), MessageKind::Information);
        if (!journal.orphans.isEmpty())
            display.message(
                msg::memosKept(static_cast<int>(journal.orphans.size()), journal.orphansPath),
                MessageKind::Warning);
    }
    return true;
}

// The caches that the loader reads at the start, read now: false with the
// file that could not be loaded and the reader's message.
bool loadStartCaches(QString* failedPath, QString* reason) {
    for (int group : kStartGroups) {
        if (ReadData(group, reason))
            continue;
        // The table the load stopped at is the group's first incomplete one.
        for (const TableDef& def : TableDefs()) {
            if (def.group == group && Store().table(def.id).loadIncomplete) {
                *failedPath = CachePath(def.id);
                break;
            }
        }
        // Memory that is not there is no reason to rebuild.
        ThrowWhenOutOfMemory(*reason, *failedPath);
        return false;
    }
    return true;
}

// The files that saving the memos may write, as they were before: a rebuild
// the user declines puts them back, so that the data folder is as it was
// (the old caches still hold every memo, the journal what they lack).
class MemoSaveSnapshot {
public:
    explicit MemoSaveSnapshot(const QString& folder)
        : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) {
        // In the order they are put back: the journal first, so that a
        // death half way still finds every memo (the journal, or the pending
        // memo files with it).
        QStringList names = {MemoJournalName(), MemoOrphansFileName(), MemoPendingMarkerName()};
        for (const MemoFileDef& def : MemoFiles())
            names << QString::fromUtf16(def.name);
        for (const QString& name : names) {
            const QString path = m_folder + name;
            std::optional<QByteArray> bytes;
            if (QFileInfo::exists(path)) {
                QByteArray read;
                // Something that cannot be read (a FIFO, a folder) is left
                // alone, not taken for a missing file.
                if (!ReadFileBytes(path, read, nullptr))
                    continue;
                bytes = read;
            }
            m_files.push_back({name, bytes});
        }
        m_damaged = damagedCopies();
    }

    // False with a message when a file cannot be put back; false without
    // one when the services' checkpoint stopped it (tests).
    bool restore(const StartupServices& services, QString* error) const {
        for (const auto& [name, bytes] : m_files) {
            const QString path = m_folder + name;
            QByteArray now;
            const bool there = QFileInfo::exists(path);
            if (!bytes) {
                if (!there)
                    continue;
                if (!RemoveDurably(path, error))
                    return false;
            } else {
                if (there && ReadFileBytes(path, now, nullptr) && now == *bytes)
                    continue;
                if (!WriteFileAtomically(path, *bytes, error))
                    return false;
            }
            if (!services.reached(StartupPoint::MemoFileUndone))
                return false;
        }
        // The copies of a damaged journal or memo cache made since (the
        // journal's records are in the files put back, the caches are still
        // there as they were).
        for (const QString& name : damagedCopies()) {
            if (!m_damaged.contains(name) && !RemoveDurably(m_folder + name, error))
                return false;
        }
        return true;
    }

private:
    QStringList damagedCopies() const {
        QStringList patterns{MemoJournalName() + QStringLiteral(".damaged*")};
        for (TableId id : kMemoCaches)
            patterns << QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax.damaged*");
        return QDir(m_folder).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System);
    }

    QString m_folder;
    std::vector<std::pair<QString, std::optional<QByteArray>>> m_files;
    QStringList m_damaged;
};

// Before the new caches replace the old ones: when over half of a table's
// memos would find no row of the new tables (however few they are), the
// user is asked. False when a table's question is answered いいえ.
bool memosFindTheirRows(StartupDisplay& display, const QString& folder, QString* error) {
    QList<MemoHomes> homes;
    if (!CountMemoHomes(folder, homes, error))
        return false;
    for (const MemoHomes& h : std::as_const(homes)) {
        if (h.homeless * 2 <= h.memos)
            continue;
        QString orphans = folder;
        if (!orphans.endsWith(QLatin1Char('/')))
            orphans += QLatin1Char('/');
        orphans += MemoOrphansFileName();
        if (!display.ask(msg::memosWithoutHome(orphans, h.memos, h.homeless)))
            return false;
    }
    return true;
}

// After a normal start's load: the memo caches that no fingerprint
// described but whose every row was proven get their fingerprint now, so
// that the next start checks them by it. One whose rows are not all what
// the program last wrote (its fingerprint there and not describing them;
// without one, not all what the build makes of the export) is used only
// when the user agrees, and kept as found; いいえ stops the start with the
// folder as it was. One in another form is written again in the program's form, the
// file as found kept, and the user told. False when the start stops.
bool adoptProvenMemoCaches(StartupDisplay& display) {
    CorpusStore& s = Store();
    QList<TableId> adopted;
    for (TableId id : kMemoCaches) {
        const CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
        if (found.kind != CorpusStore::MemoCacheFinding::Proven)
            continue;
        const QString path = CachePath(id);
        if (found.differs()) {
            if (!display.ask(msg::memoCacheDiffers(DifferingCacheOf(id), DamagedCopyName(path)))) {
                display.message(msg::memoCacheDiffersDeclined(path), MessageKind::Stop);
                return false;
            }
        }
        adopted.append(id);
    }
    for (TableId id : std::as_const(adopted)) {
        const CorpusStore::MemoCacheFinding found = s.MemoCacheFindings[static_cast<size_t>(id)];
        QString reason, copy;
        if (!AdoptProvenMemoCache(id, &copy, &reason))
            display.message(msg::memoCacheNotRecorded(reason), MessageKind::Warning);
        else if (!found.ownForm && found.rowsDiffering == 0)
            display.message(msg::memoCacheInAnotherForm(CachePath(id), found.memos, copy),
                            MessageKind::Information);
    }
    return true;
}

} // namespace

StartDecision DecideStart(const QString& dataFolder) {
    StartDecision d;
    const std::optional<QString> old = ReadVersionFile(dataFolder, &d.unreadable);
    if (!old) {
        d.kind = StartKind::FirstRun;
        return d;
    }
    d.oldVersion = *old;
    d.kind = *old == VersionText() ? StartKind::Normal : StartKind::Rebuild;
    return d;
}

QStringList MissingExportFiles(const QString& dataFolder) {
    QStringList missing;
    for (const TableDef& def : TableDefs()) {
        const QString path = ExportPath(def.id, dataFolder);
        if (!QFile::exists(path))
            missing.append(path);
    }
    return missing;
}

namespace {

// What a start that runs out of memory undoes or says: the export it
// converted, the data folder it created, a commit stopped half way and the
// memo files it saved (until the build replaced the caches: from then on
// the memo files hold the memos that the next start restores).
struct StartUndo {
    StartDecision decision;
    FirstRunResult firstRun;
    std::optional<MemoSaveSnapshot> memoSave;
    QString folder;             // the data folder, once known
    quint64 changesBefore = 0;  // DurableChangesMade() when the start began
    bool movedAside = false;    // a cache went aside before the commit
    bool rebuilt = false;       // the new caches are committed
};

StartResult runStartup(StartupDisplay& display, const StartupServices& services, StartUndo& undo) {
    CorpusStore& s = Store();

    s.TestMode = TestModeFromEnvironment() ? 1 : 0;
    s.DataPath = DataFolder();
    undo.folder = s.DataPath;
    ItaiInit();
    const QSize screen = display.screenPixels();
    s.MaxTrackW = RoundHalfEven(2.0 * screen.width());
    s.MaxTrackH = RoundHalfEven(2.0 * screen.height());

    QString text = msg::startupBanner(VersionText());
    display.setText(text);
    const auto append = [&](const QString& more) {
        text += more;
        display.setText(text);
    };
    // A memo cache that no fingerprint describes is proven row by row (by
    // the load, or before a rebuild): the window says so and repaints.
    bool progressShown = false;
    MemoProofSettings proofSettings;
    proofSettings.corrections = &services.corrections;
    proofSettings.begin = [&](const QString& path) {
        if (!progressShown) {
            display.showProgress();
            progressShown = true;
        }
        append((text.endsWith(kCrLf) ? QString() : kCrLf) + msg::memoCacheBeingProven(path) +
               kCrLf + kStar);
        display.yield();
    };
    proofSettings.progress = [&] {
        append(kStar);
        display.yield();
    };
    const MemoProofScope proofScope(proofSettings);

    // A file (or anything else) where the data folder should be: nothing
    // could be read or written there.
    {
        const QFileInfo folder(QDir::cleanPath(s.DataPath));
        if ((folder.exists() || folder.isSymLink()) && !folder.isDir()) {
            display.message(msg::dataFolderIsAFile(s.DataPath), MessageKind::Stop);
            return ended(StartKind::FirstRun);
        }
    }

    StartDecision& decision = undo.decision;
    decision = DecideStart(s.DataPath);
    if (!decision.unreadable.isEmpty()) {
        display.message(msg::versionFileUnreadable(decision.unreadable), MessageKind::Stop);
        return ended(decision.kind);
    }
    // Memos of a rebuild that did not finish are restored by the next load.
    if (MemoRestorePending(s.DataPath))
        s.MemoRestore = 1;
    // "ver.dax" gone from beside caches: their memos are kept as a rebuild
    // keeps them, then the caches are built from the export files when all
    // are there, else from a first run's export.
    bool memosBeforeFirstRun = false;
    // The memo caches whose memos the user agreed to give up.
    AgreedMemoLosses agreed;
    if (decision.kind == StartKind::FirstRun && anyCacheThere()) {
        if (MissingExportFiles(s.DataPath).isEmpty()) {
            decision.kind = StartKind::Rebuild;
        } else if (KiriCanExport()) {
            memosBeforeFirstRun = true;
        } else {
            display.message(msg::versionFileMissing(s.DataPath), MessageKind::Stop);
            return ended(decision.kind);
        }
    }

    if (decision.kind == StartKind::Normal) {
        display.showPicture();
        display.yield();
        // A cache that cannot be loaded: with the export files there the
        // user may have the data rebuilt, keeping the memos.
        QString failedPath, reason;
        if (!loadStartCaches(&failedPath, &reason)) {
            // The question promises only the memos the rebuild can keep: a
            // memo cache that is missing or cannot be read at all keeps none
            // of them, a damaged one those whose rows the export files prove
            // (and the cause is the one that salvage found, which tells a
            // file cut short from one whose lines went out of step).
            QString question = msg::cacheUnloadableRebuild(failedPath, causeOf(reason, failedPath));
            const bool exportsThere = MissingExportFiles(s.DataPath).isEmpty();
            std::optional<TableId> damagedMemoCache;
            // A damaged memo cache: the question names the memos the rebuild
            // keeps (all of them, or only those) and the copy left as found.
            const auto askAboutDamaged = [&](TableId id, const QString& damage, bool allKept,
                                             int memos, const msg::MemoMoves& moves) {
                reason = damage;
                const QString copy = DamagedCopyName(failedPath);
                const QString cause = causeOf(reason, failedPath);
                question = allKept ? msg::cacheUnloadableRebuildAllMemos(failedPath, cause, memos,
                                                                         copy, moves)
                                   : msg::cacheUnloadableRebuildSomeMemos(failedPath, cause,
                                                                          memos, copy, moves);
                damagedMemoCache = id;
            };
            for (TableId id : kMemoCaches) {
                if (!exportsThere || failedPath != CachePath(id))
                    continue;
                const QString cause = causeOf(reason, failedPath);
                // What the load found is what the rebuild keeps: the file is
                // not proven again.
                const CorpusStore::MemoCacheFinding& found =
                    s.MemoCacheFindings[static_cast<size_t>(id)];
                CacheSalvage salvage;
                const SalvageOptions options = beforeRebuild(s.DataPath, services.corrections);
                if (!QFileInfo::exists(failedPath)) {
                    question = msg::cacheUnloadableRebuildMemosMissing(failedPath, cause);
                } else if (found.kind == CorpusStore::MemoCacheFinding::Damaged) {
                    askAboutDamaged(id, found.damage, found.allKept, found.memos,
                                    {found.linesPutBack, found.movedMemos, found.movedUnits});
                } else if (!CheckReadableFile(failedPath, nullptr) ||
                           !SalvageCache(id, salvage, nullptr, options)) {
                    question = msg::cacheUnloadableRebuildMemosLost(failedPath, cause);
                    agreed.unreadable.append(id);
                } else if (!salvage.damage.isEmpty()) {
                    askAboutDamaged(id, salvage.damage, !salvage.damaged, memosIn(id),
                                    salvage.differing.moves);
                }
            }
            if (!exportsThere) {
                display.message(msg::loadStopped(reason) + QLatin1Char('\n') +
                                    msg::kPlaceExportsAndRestart,
                                MessageKind::Stop);
                return ended(decision.kind);
            }
            if (!display.ask(question)) {
                display.message(msg::loadStopped(reason) + QLatin1Char('\n') +
                                    msg::rebuildDeclined(failedPath),
                                MessageKind::Stop);
                return ended(decision.kind);
            }
            // The count of its memos is agreed: the rebuild does not ask again.
            if (damagedMemoCache)
                agreed.damaged.append(*damagedMemoCache);
            decision.kind = StartKind::Rebuild;
        } else if (!adoptProvenMemoCaches(display)) {
            return ended(decision.kind);
        }
    }

    if (decision.kind == StartKind::Normal) {
        StartResult r;
        r.kind = decision.kind;
        r.started = !services.loadLoader || services.loadLoader();
        r.exitCode = r.started ? 0 : 1;
        return r;
    }

    if (!progressShown)
        display.showProgress();
    progressShown = true;
    display.yield();

    const auto stop = [&](const QString& message) {
        display.message(message, MessageKind::Stop);
        return ended(decision.kind);
    };

    CacheBuildOptions options;
    options.cacheFolder = s.DataPath;
    FirstRunResult& firstRun = undo.firstRun;
    // The memo files as they were before this start saved the memos.
    std::optional<MemoSaveSnapshot>& memoSave = undo.memoSave;
    bool declined = false;
    if (decision.kind == StartKind::FirstRun) {
        if (memosBeforeFirstRun)
            s.MemoRestore = 1;
        if (!RunFirstRun(display, services, text, firstRun))
            return ended(decision.kind);
        options.exportFolder = firstRun.converted->path();
        options.copyExports = true;
        // The memos of the caches there, after the export: a damaged cache's
        // rows are proven against the export files that the build reads.
        if (memosBeforeFirstRun) {
            if (!MemoRestorePending(s.DataPath))
                memoSave.emplace(s.DataPath);
            QString error;
            if (!saveMemos(display, options.exportFolder, services.corrections, agreed, &error))
                return stop(error);
            if (!services.reached(StartupPoint::MemoFilesWritten))
                return ended(decision.kind);
        }
    } else {
        s.MemoRestore = 1;
        append(msg::kRebuildNotice);
        append(kCrLf + msg::kPleaseWait + kCrLf + kStar);
        display.yield();
        const QStringList missing = MissingExportFiles(s.DataPath);
        if (!missing.isEmpty())
            return stop(msg::rebuildExportsMissing(missing));
        QString error;
        if (!CheckExportHeaders(s.DataPath, &error))
            return stop(error);
        if (!MemoRestorePending(s.DataPath))
            memoSave.emplace(s.DataPath);
        if (!saveMemos(display, s.DataPath, services.corrections, agreed, &error))
            return stop(error);
        if (!services.reached(StartupPoint::MemoFilesWritten))
            return ended(decision.kind);
        options.exportFolder = s.DataPath;
    }

    // The build, committed whole.
    DisplayNotifier notifier(display);
    options.feedback.notifier = &notifier;
    options.feedback.progress = [&] {
        append(kStar);
        display.yield();
    };
    options.corrections = services.corrections;
    if (s.MemoRestore) {
        options.beforeCommit = [&](QString* why) {
            if (!memosFindTheirRows(display, s.DataPath, why)) {
                declined = !why || why->isEmpty();
                return false;
            }
            const quint64 changes = DurableChangesMade();
            const bool aside = keepUnusableCachesAside(agreed, why);
            undo.movedAside = DurableChangesMade() != changes;
            return aside;
        };
    }
    // From the commit on, the memo files are the memos' home.
    options.committed = [&undo] { undo.rebuilt = true; };
    options.step = services.buildStep;
    s.ConvBusy = 1;
    QString error;
    if (!CheckExportHeaders(options.exportFolder, &error)) {
        firstRun.converted.reset();
        if (firstRun.createdDataFolder)
            RemoveCreatedDataFolder(s.DataPath);
        s.ConvBusy = 0;
        return stop(error);
    }
    const bool built = ReadDataFirst(options, &error);
    s.ConvBusy = 0;
    firstRun.converted.reset();
    if (!built) {
        if (firstRun.createdDataFolder)
            RemoveCreatedDataFolder(s.DataPath);
        if (declined) {
            // The user keeps the old data: the folder goes back to what it was.
            if (memoSave && !memoSave->restore(services, &error))
                return error.isEmpty() ? ended(decision.kind) : stop(msg::conversionStopped(error));
            return stop(
                msg::memosWithoutHomeDeclined(QDir(s.DataPath).filePath(MemoOrphansFileName())));
        }
        return stop(msg::conversionStopped(error));
    }
    undo.rebuilt = true;
    // The loader reads every table again, from the new caches.
    ForgetLoadedGroups();
    if (!services.reached(StartupPoint::CachesBuilt))
        return ended(decision.kind);

    // With memos to restore, the loader writes "ver.dax" after them.
    if (!s.MemoRestore && !WriteVersionFile(s.DataPath, &error))
        return stop(msg::conversionStopped(error));

    display.message(msg::kConversionDone, MessageKind::Information);
    StartResult r;
    r.kind = decision.kind;
    r.started = !services.loadLoader || services.loadLoader();
    r.exitCode = r.started ? 0 : 1;
    return r;
}

// What a start that ran out of memory leaves, once the store is freed (a
// commit stopped half way, the created data folder, the memo save undone),
// and the stop's message (none when a test's checkpoint stopped the undo).
std::optional<QString> undoForWantOfMemory(const StartupServices& services, StartUndo& undo) {
    undo.firstRun.converted.reset();
    // Once the new caches are committed they stay: the memo files hold the
    // memos, which the next start restores.
    if (undo.rebuilt)
        return msg::kOutOfMemoryAfterRebuild;
    if (undo.folder.isEmpty())
        return msg::kOutOfMemoryStop;
    if (undo.decision.kind == StartKind::Normal) {
        // A normal start writes only what it had finished (memos restored or
        // replayed into their caches, fingerprints): each file whole.
        return DurableChangesMade() != undo.changesBefore ? msg::kOutOfMemoryPartlyWritten
                                                           : msg::kOutOfMemoryStop;
    }
    const bool underWay = CommitUnderWay(undo.folder);
    if (!FinishInterruptedCommit(undo.folder) && underWay)
        return msg::kOutOfMemoryRebuildUnfinished; // the next start undoes it
    if (undo.firstRun.createdDataFolder)
        RemoveCreatedDataFolder(undo.folder);
    // A cache moved aside stays so: the memo files wait for the next start,
    // which finishes the rebuild.
    if (undo.movedAside && undo.memoSave)
        return msg::kOutOfMemoryRebuildUnfinished;
    QString error;
    if (undo.memoSave && !undo.memoSave->restore(services, &error)) {
        if (error.isEmpty())
            return std::nullopt;
        return msg::conversionStopped(error);
    }
    return msg::kOutOfMemoryStop;
}

} // namespace

StartResult RunStartup(StartupDisplay& display, const StartupServices& given) {
    // Made before the start runs: the stop allocates nothing until the store
    // is freed.
    StartUndo undo;
    undo.changesBefore = DurableChangesMade();
    try {
        const StartupServices services = given.withDefaults();
        return runStartup(display, services, undo);
    } catch (const std::bad_alloc&) {
        // Below, once the handler is left: the start stops.
    }
    // What the start read goes first, so that the undo and the message have
    // the memory they need.
    ReleaseStore();
    std::optional<QString> message;
    try {
        message = undoForWantOfMemory(given, undo);
    } catch (const std::bad_alloc&) {
        // Not even that: the memo files stay with their marker (or the old
        // caches), and the next start finishes the work.
        message = undo.decision.kind == StartKind::Normal ? msg::kOutOfMemoryPartlyWritten
                                                          : msg::kOutOfMemoryRebuildUnfinished;
    }
    if (message)
        TellStopForWantOfMemory(display, *message);
    return ended(undo.decision.kind);
}

} // namespace tavelor
