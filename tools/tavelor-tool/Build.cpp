// tavelor-tool build SRC --out DATA: builds the caches from the twelve export
// files in SRC into the data folder DATA (created when missing), puts a copy
// of the export files beside them, writes "ver.dax" last, and prints
// "<code> <ItemCount>" for every table and the time. It holds the data
// folder's lock meanwhile, as the program does ("tavelor.lock"; a folder
// that another program holds is refused). A data folder that holds memos is
// refused (exit 1, the count named), untouched: the new caches would drop
// them, where the program's rebuild keeps them. On failure DATA is left as it
// was and the file is named on stderr.

#include "DataFolderStart.h"
#include "ToolCommands.h"

#include "store/CacheBuild.h"
#include "platform/InstanceLock.h"
#include "store/DataFolder.h"
#include "store/StagedFiles.h"
#include "store/Store.h"
#include "store/Version.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <new>

namespace tavelor::tool {

namespace {

// The build's messages (a link that names a missing row) go to stderr.
class StderrNotifier : public Notifier {
public:
    void notify(const QString& text) override { Fail(text, 0); }
};

bool sameFolder(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

int RunBuild(const QStringList& args) {
    QString source, target;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--out")) {
            if (i + 1 >= args.size() || !target.isEmpty())
                return Fail(QStringLiteral("build: --out needs one folder"), 2);
            target = args[++i];
        } else if (arg.startsWith(QLatin1String("--")) || !source.isEmpty()) {
            return Fail(QStringLiteral("build: unexpected argument: %1").arg(arg), 2);
        } else {
            source = arg;
        }
    }
    if (source.isEmpty() || target.isEmpty())
        return Fail(QStringLiteral("usage: build SRC --out DATA"), 2);
    if (!QDir(source).exists())
        return Fail(QStringLiteral("build: no such folder: %1").arg(source));

    CorpusStore& s = Store();
    const QString data = QDir(target).absolutePath() + QLatin1Char('/');
    s.DataPath = data;
    const bool created = !QDir(data).exists();
    if (created && !QDir().mkpath(data))
        return Fail(QStringLiteral("build: cannot create the folder: %1").arg(data));
    if (const int code = ClaimDataFolderForTool(QStringLiteral("build"), data)) {
        if (created)
            QDir().rmdir(data);
        return code;
    }
    // The memos of the folder would not survive new caches.
    if (!created) {
        int memos = 0;
        QString error;
        if (!CountDataFolderMemos(data, &memos, &error)) {
            GiveBackFolderLock(data);
            return Fail(QStringLiteral("build: cannot tell whether the data folder holds memos, "
                                       "so it is left as it is: %1")
                            .arg(error));
        }
        if (memos > 0) {
            GiveBackFolderLock(data);
            const QString held = memos == 1 ? QStringLiteral("1 memo")
                                            : QStringLiteral("%1 memos").arg(memos);
            return Fail(QStringLiteral("build: the data folder holds %1, which new caches "
                                       "would drop; it is left as it is (to keep them, put the "
                                       "export files into it and start the program, which "
                                       "rebuilds its caches keeping the memos): %2")
                            .arg(held, data));
        }
    }
    const auto fail = [&](const QString& message) {
        if (created)
            RemoveCreatedDataFolder(data);
        return Fail(message);
    };
    StderrNotifier notifier;
    CacheBuildOptions options;
    options.exportFolder = QDir(source).absolutePath();
    options.cacheFolder = data;
    options.copyExports = !sameFolder(source, target);
    options.feedback.notifier = &notifier;

    // Memory running out stops the build: what it held goes, then a commit
    // stopped half way is undone (the old caches back) and a folder it made
    // removed, unless the new caches were committed already.
    bool committed = false;
    options.committed = [&committed] { committed = true; };
    QElapsedTimer timer;
    timer.start();
    s.ConvBusy = 1;
    QString error;
    bool built = false;
    bool outOfMemory = false;
    try {
        built = ReadDataFirst(options, &error);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        ReleaseStore();
        if (!committed) {
            const bool underWay = CommitUnderWay(data);
            if (FinishInterruptedCommit(data) || !underWay) {
                if (created)
                    RemoveCreatedDataFolder(data);
                NoteDataFolderAsBefore();
            }
        }
        throw std::bad_alloc();
    }
    if (!built)
        return fail(error);
    const qint64 ms = timer.elapsed();
    if (!WriteVersionFile(data, &error))
        return fail(error);

    for (const TableDef& def : TableDefs())
        Out(QStringLiteral("%1 %2").arg(QString::fromUtf16(def.code)).arg(s.itemCount(def.id)));
    Out(QStringLiteral("built in %1 ms").arg(ms));
    return 0;
}

Registration reg("build", "build SRC --out DATA", &RunBuild);

} // namespace

} // namespace tavelor::tool
