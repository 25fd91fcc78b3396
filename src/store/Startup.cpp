#include "store/Startup.h"

#include "platform/DurableFiles.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "store/CacheFiles.h"
#include "store/DataFolder.h"
#include "store/ExportFiles.h"
#include "store/FirstRun.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/StartupMessages.h"
#include "store/Store.h"
#include "store/Version.h"
#include "text/ItaiTable.h"
#include "text/WindowProtocol.h"

#include <QDir>
#include <QFile>

namespace tavelor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStar = QStringLiteral("*");
// The documents caches are read for their memos from this version on.
const QString kFirstVersionWithDocuments = QStringLiteral("0.8");
constexpr int kDocumentsGroup = 6;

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

// Whether any cache of a load group is in the data folder.
bool groupHasCaches(int group) {
    for (const TableDef& def : TableDefs()) {
        if (def.group == group && QFile::exists(CachePath(def.id)))
            return true;
    }
    return false;
}

// Whether any of the twelve caches is in the data folder.
bool anyCacheThere() {
    for (const TableDef& def : TableDefs()) {
        if (QFile::exists(CachePath(def.id)))
            return true;
    }
    return false;
}

// Rebuild: the memos of the old caches, with the memo journal applied to
// them, into the memo files (unless a set is still pending from a rebuild
// that did not finish: then the journal waits for the loader, which replays
// it after the restore). Once the files and their marker are on the disk the
// journal goes. False with a message when the old caches cannot be read or
// the files cannot be written.
bool saveMemos(const StartDecision& decision, StartupDisplay& display, QString* error) {
    const CorpusStore& s = Store();
    if (MemoRestorePending(s.DataPath))
        return true;
    std::vector<int> groups = {0, 2};
    if (ReadsOldDocuments(decision.oldVersion, s.DataPath))
        groups.push_back(kDocumentsGroup);
    for (int group : groups) {
        // A group whose caches are all gone has no memos to keep.
        if (!groupHasCaches(group))
            continue;
        QString reason;
        if (!ReadData(group, &reason)) {
            *error = msg::rebuildOldCachesUnreadable(reason);
            return false;
        }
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
            display.message(msg::memoJournalDamaged(journal.records, journal.damagedPath),
                            MessageKind::Warning);
        if (!journal.orphans.isEmpty())
            display.message(
                msg::memosKept(static_cast<int>(journal.orphans.size()), journal.orphansPath),
                MessageKind::Warning);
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
            QFile file(m_folder + name);
            std::optional<QByteArray> bytes;
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
            m_files.push_back({name, bytes});
        }
        m_damaged = damagedJournals();
    }

    // False with a message when a file cannot be put back; false without
    // one when the services' checkpoint stopped it (tests).
    bool restore(const StartupServices& services, QString* error) const {
        for (const auto& [name, bytes] : m_files) {
            const QString path = m_folder + name;
            QFile file(path);
            const bool there = file.open(QIODevice::ReadOnly);
            if (!bytes) {
                if (!there)
                    continue;
                file.close();
                if (!RemoveDurably(path, error))
                    return false;
            } else {
                if (there && file.readAll() == *bytes)
                    continue;
                file.close();
                if (!WriteFileAtomically(path, *bytes, error))
                    return false;
            }
            if (!services.reached(StartupPoint::MemoFileUndone))
                return false;
        }
        for (const QString& name : damagedJournals()) {
            if (!m_damaged.contains(name) && !RemoveDurably(m_folder + name, error))
                return false;
        }
        return true;
    }

private:
    QStringList damagedJournals() const {
        return QDir(m_folder).entryList({MemoJournalName() + QStringLiteral(".damaged*")},
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    QString m_folder;
    std::vector<std::pair<QString, std::optional<QByteArray>>> m_files;
    QStringList m_damaged;
};

// Before the new caches replace the old ones: when over half of a table's
// memos (at least ten) would find no row of the new tables, the user is
// asked. False when a table's question is answered いいえ.
bool memosFindTheirRows(StartupDisplay& display, const QString& folder, QString* error) {
    constexpr int kFewestMemosAsked = 10;
    QList<MemoHomes> homes;
    if (!CountMemoHomes(folder, homes, error))
        return false;
    for (const MemoHomes& h : std::as_const(homes)) {
        if (h.memos < kFewestMemosAsked || h.homeless * 2 <= h.memos)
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

} // namespace

StartDecision DecideStart(const QString& dataFolder) {
    StartDecision d;
    const std::optional<QString> old = ReadVersionFile(dataFolder);
    if (!old) {
        d.kind = StartKind::FirstRun;
        return d;
    }
    d.oldVersion = *old;
    d.kind = *old == VersionText() ? StartKind::Normal : StartKind::Rebuild;
    return d;
}

bool ReadsOldDocuments(const QString& oldVersion, const QString& dataFolder) {
    const std::optional<int> order = CompareVersions(oldVersion, kFirstVersionWithDocuments);
    if (order)
        return *order >= 0;
    QString folder = dataFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QFile::exists(folder + QString::fromUtf16(Def(TableId::SDat).stem) +
                         QStringLiteral(".dax"));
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

StartResult RunStartup(StartupDisplay& display, const StartupServices& given) {
    const StartupServices services = given.withDefaults();
    CorpusStore& s = Store();

    s.TestMode = TestModeFromEnvironment() ? 1 : 0;
    s.DataPath = DataFolder();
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

    StartDecision decision = DecideStart(s.DataPath);
    // Memos of a rebuild that did not finish are restored by the next load.
    if (MemoRestorePending(s.DataPath))
        s.MemoRestore = 1;
    // "ver.dax" gone from beside caches: their memos are kept as a rebuild
    // keeps them, then the caches are built from the export files when all
    // are there, else from a first run's export.
    bool memosBeforeFirstRun = false;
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
        StartResult r;
        r.kind = decision.kind;
        r.started = !services.loadLoader || services.loadLoader();
        r.exitCode = r.started ? 0 : 1;
        return r;
    }

    display.showProgress();
    display.yield();

    const auto stop = [&](const QString& message) {
        display.message(message, MessageKind::Stop);
        return ended(decision.kind);
    };

    CacheBuildOptions options;
    options.cacheFolder = s.DataPath;
    FirstRunResult firstRun;
    // The memo files as they were before this start saved the memos.
    std::optional<MemoSaveSnapshot> memoSave;
    bool declined = false;
    if (decision.kind == StartKind::FirstRun) {
        if (memosBeforeFirstRun) {
            s.MemoRestore = 1;
            if (!MemoRestorePending(s.DataPath))
                memoSave.emplace(s.DataPath);
            QString error;
            if (!saveMemos(decision, display, &error))
                return stop(error);
            if (!services.reached(StartupPoint::MemoFilesWritten))
                return ended(decision.kind);
        }
        if (!RunFirstRun(display, services, text, firstRun))
            return ended(decision.kind);
        options.exportFolder = firstRun.converted->path();
        options.copyExports = true;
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
        if (!saveMemos(decision, display, &error))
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
            return true;
        };
    }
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
            return ended(decision.kind);
        }
        return stop(msg::conversionStopped(error));
    }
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

void CloseStartupWindow() {
    if (AppWindow* w = WindowRegistry::instance().find(WindowKind::Form0))
        w->unloadWindow();
}

} // namespace tavelor
