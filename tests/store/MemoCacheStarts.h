#pragma once
// The fixture of the tests of memo caches that users and other programs
// changed: the planted data folder (PlantedMemoCaches.h) with the export as
// its caches were built from, starts answered as a test asks, the tools run
// on the folder, and the texts of the questions and notices about a memo
// cache, as the user reads them.

#include "PlantedMemoCaches.h"

#include "store/CacheFingerprint.h"
#include "store/Version.h"
#include "tools/ToolRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace tavelor::test {

using namespace Qt::StringLiterals;

// A child of the memory test below (this binary) starts the data folder
// this names, under a limit of its address space.
inline constexpr char kChildData[] = "TAVELOR_PROOF_START_DATA";

// The memory a tool or a start is given in the memory test: well under what
// a table sized by a fingerprint's claim of two million rows takes, well
// over what the sample needs. A limit of the address space, but under
// AddressSanitizer (which reserves far more address space than that for
// itself) limits that it checks: of each allocation, and of the resident
// memory.
inline constexpr int kMemoryMiB = 1024;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Runs a program with its arguments in a process whose address space is
// limited to kibibytes (sh sets the limit, then runs the program).
inline ToolRun RunWithAddressSpace(const QString& program, const QStringList& args,
                                   const QProcessEnvironment& env, qint64 kibibytes) {
    return RunProgram(u"/bin/sh"_s,
                      QStringList{u"-c"_s, u"ulimit -v %1 && exec \"$0\" \"$@\""_s.arg(kibibytes),
                                  program} +
                          args,
                      env);
}

// Runs a program with its arguments in a process whose memory is limited
// to mebibytes (kMemoryMiB unless given): its address space, or under
// AddressSanitizer each allocation and the resident memory, limited to
// sanitizerMebibytes (the sanitizer's own memory counts there).
inline ToolRun
RunWithLimitedMemory(const QString& program, const QStringList& args,
                     QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                     int mebibytes = kMemoryMiB, int sanitizerMebibytes = kMemoryMiB) {
    if (kAddressSanitizer) {
        const QString options = env.value(u"ASAN_OPTIONS"_s);
        env.insert(u"ASAN_OPTIONS"_s,
                   (options.isEmpty() ? QString() : options + u":"_s) +
                       u"max_allocation_size_mb=%1:hard_rss_limit_mb=%1"_s.arg(sanitizerMebibytes));
        return RunProgram(program, args, env);
    }
    return RunWithAddressSpace(program, args, env, qint64(mebibytes) * 1024);
}

// A child of a memory test, in this binary: it starts the data folder its
// environment names (no question answered), as the program starts, and
// prints whether it started and every question and message, a line each
// ("started 1", "question: <text>", "message: <text>"), then ends. What the
// child needs itself around the start (its display's lists, its output) is
// made before the start, and its output after the store is freed, so that
// the start alone meets the limit's edge; a child that cannot even set up
// ends with kChildWithoutMemory.
inline constexpr int kChildWithoutMemory = 3;
[[noreturn]] inline void StartInChild(const QString& folder) {
    RecordingDisplay display;
    StartupServices services;
    try {
        qputenv("TAVELOR_DATA_DIR", folder.toUtf8());
        display.messages.reserve(64);
        display.kinds.reserve(64);
        display.questions.reserve(16);
        services.processNames = [] { return QStringList(); };
        services.loadLoader = [&display] {
            LoaderServices l;
            l.message = [&display](const QString& text, MessageKind kind) {
                display.message(text, kind);
            };
            l.showMainWindow = [](int) { return true; };
            return LoadStore(l);
        };
    } catch (const std::bad_alloc&) {
        std::_Exit(kChildWithoutMemory);
    }
    const StartResult r = RunStartup(display, services);
    ReleaseStore();
    std::printf("started %d\n", r.started ? 1 : 0);
    for (const QString& q : std::as_const(display.questions))
        std::printf("question: %s\n", q.toUtf8().constData());
    for (const QString& m : std::as_const(display.messages))
        std::printf("message: %s\n", m.toUtf8().constData());
    std::fflush(stdout);
    std::_Exit(0);
}

// A start of a data folder in a child of this binary (StartInChild, which
// the running test's SetUp calls when the variable childVariable names the
// folder), its address space limited to kibibytes: the child's exit code
// and what it said.
struct ChildStart {
    int exitCode = -1; // -1: ended by a signal
    QStringList said;  // "started …", "question: …", "message: …"
    QString err;
};
inline ChildStart StartInLimitedChild(const char* childVariable, const QString& folder,
                                      qint64 kibibytes) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childVariable), folder);
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const ToolRun run = RunWithAddressSpace(
        self,
        {u"--gtest_filter=%1.%2"_s.arg(QString::fromUtf8(test->test_suite_name()),
                                       QString::fromUtf8(test->name()))},
        env, kibibytes);
    ChildStart start;
    start.exitCode = run.exitCode;
    start.err = run.err;
    for (const QString& line : run.lines()) {
        if (line.startsWith(u"started "_s) || line.startsWith(u"question: "_s) ||
            line.startsWith(u"message: "_s))
            start.said << line;
    }
    return start;
}

// The files of a folder (the tools' lock file left out) by name, each its
// size and a hash of its bytes, or "folder": to tell which changed.
inline std::map<QString, QString> folderFiles(const QString& folder) {
    std::map<QString, QString> files;
    for (const auto& [name, bytes] : FolderBytes(folder)) {
        if (name != u"tavelor.lock"_s)
            files[name] = QString::number(bytes.size()) + u" "_s +
                          QString::fromLatin1(
                              QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        files[info.fileName()] = u"folder"_s;
    return files;
}

// The memos by (file, key).
using Memos = std::map<std::pair<QString, QString>, QString>;

// The memos of the store's memo tables (copies: a cell may point into the
// text of a file that the table keeps only as long as it lives).
inline Memos storeMemos() {
    Memos memos;
    const CorpusStore& s = Store();
    for (const MemoFileDef& def : MemoFiles()) {
        const Table& t = s.table(def.table);
        for (int row = 1; row <= s.itemCount(def.table); ++row) {
            const QString& memo = t(def.memoField, row);
            if (!memo.isEmpty())
                memos[{QString::fromUtf16(def.name), MemoKeyOf(def, t, row)}] =
                    QString(memo.unicode(), memo.size());
        }
    }
    return memos;
}

// The memos that `tavelor-tool memos` lists.
inline Memos toolMemos(const ToolRun& run) {
    Memos memos;
    for (const QString& line : run.lines()) {
        const QStringList cells = line.split(u'\t');
        if (cells.size() == 3)
            memos[{cells[0], cells[1]}] = cells[2];
    }
    return memos;
}

// The memos of one memo file of a set, and those of every file but one
// table's.
inline Memos only(const Memos& memos, const QString& file) {
    Memos out;
    for (const auto& [at, text] : memos) {
        if (at.first == file)
            out[at] = text;
    }
    return out;
}
inline Memos without(const Memos& memos, TableId id) {
    Memos out = memos;
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table != id)
            continue;
        for (auto it = out.begin(); it != out.end();)
            it = it->first.first == QString::fromUtf16(def.name) ? out.erase(it) : std::next(it);
    }
    return out;
}

// The memo texts kept in memo-orphans.txt of a folder.
inline QStringList orphanTexts(const QString& folder) {
    QStringList texts;
    const QString path = folder + u"memo-orphans.txt"_s;
    if (!QFileInfo::exists(path))
        return texts;
    for (const QString& line : DecodeMemoFile(ReadBytes(path))) {
        QString key, memo;
        if (ParseMemoLine(line.mid(line.indexOf(u',') + 1), key, memo))
            texts << memo;
    }
    return texts;
}

// The lines of a cache's text (without the empty piece after the last
// line end), and a cache of lines.
inline QStringList cacheLines(const QByteArray& bytes) {
    QStringList lines = cacheText(bytes).split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
inline QByteArray fromLines(const QStringList& lines) {
    return cacheBytes(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

// A cache made of a sound one, its first line naming colMax; for a colMax
// above the table's, each row widened with empty values to as many lines
// as colMax names (a later version's cache, with more columns).
inline QByteArray withColMax(TableId id, const QByteArray& sound, int colMax) {
    const TableDef& def = Def(id);
    const QStringList lines = cacheLines(sound);
    const int perRow = def.fields - def.firstCachedField;
    const int width = std::max(perRow, colMax - def.firstCachedField + 1);
    QStringList out{QString::number(colMax)};
    for (qsizetype at = 1; at + perRow <= lines.size(); at += perRow) {
        QStringList row = lines.mid(at, perRow);
        while (row.size() < width)
            row << QString();
        out << row;
    }
    return fromLines(out);
}

// An entry claiming colMax, with the hash of `describes` and the hashes of
// the runs of as many lines as such a row holds that `rowsOf` has from its
// second line on (so that a reader that trusted the width finds them there).
inline CacheFingerprint claiming(TableId id, const QByteArray& describes, const QByteArray& rowsOf,
                                 int colMax) {
    CacheFingerprint entry = DescribeBytes(describes);
    entry.colMax = colMax;
    const int width = colMax - Def(id).firstCachedField + 1;
    if (width <= 0)
        return entry;
    const QStringList lines = cacheLines(rowsOf);
    for (qsizetype at = 1; at + width <= lines.size(); at += width) {
        RowHasher row;
        for (qsizetype k = 0; k < width; ++k)
            row.add(CacheLineHash(lines[at + k]));
        entry.rows.push_back(row.value());
    }
    return entry;
}

// A fingerprint file of table id with these entries.
inline QByteArray fingerprintFile(TableId id, const std::vector<CacheFingerprint>& entries) {
    return EncodeFingerprints(id, entries);
}

// A cache's text with a change made to it.
inline QByteArray changed(const QByteArray& bytes, const std::function<void(QString&)>& change) {
    QString text = cacheText(bytes);
    change(text);
    return cacheBytes(text);
}

class MemoCacheStarts : public PlantedMemoCaches {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(kChildData))
            return; // the child starts the folder it is given
        PlantedMemoCaches::SetUp();
        // The export as the caches were built from it (the rebuild's
        // fixture renumbered a unit).
        QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
        dat.replace(u"\n5,5,19105,"_s, u"\n5,5,10105,"_s);
        WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
        normalStart();
    }

    void normalStart() { setVersion(VersionText().toUtf8() + "\r\n"); }
    void newVersion() { setVersion("0.9.0\r\n"); }
    QString printPath(TableId id) const { return cachePath(id) + u".sum"_s; }

    // The planted memos of a table.
    int memosOf(TableId id) const {
        int memos = 0;
        for (const Planted& p : planted)
            memos += p.table == id ? 1 : 0;
        return memos;
    }
    // The key of a row of a memo table (a memo is planted on every row).
    QString keyOf(TableId id, int row) const {
        for (const Planted& p : planted) {
            if (p.table == id && p.row == row)
                return p.key;
        }
        ADD_FAILURE() << "no memo planted on row " << row;
        return QString();
    }
    // The planted memos, by (file, key).
    Memos plantedMemos() const {
        Memos memos;
        for (const Planted& p : planted)
            memos[{p.file, p.key}] = p.text;
        return memos;
    }

    // The memos of the caches on the disk, as a later start loads them.
    Memos memosOnDisk() {
        ResetStore();
        Store().DataPath = data();
        for (int group : {0, 2, 6}) {
            QString error;
            EXPECT_TRUE(ReadData(group, &error)) << error.toStdString();
        }
        Memos memos = storeMemos();
        ResetStore();
        return memos;
    }

    // The folder put back as it was (its files).
    void restore(const std::map<QString, QByteArray>& files) {
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : files)
            WriteBytes(data() + name, bytes);
    }

    // `load` and `memos` end, without a crash, with the message alone on
    // stderr, and change nothing.
    void expectToolsRefuse(const QString& message) {
        const auto before = folderFiles(data());
        for (const QString& command : {u"load"_s, u"memos"_s}) {
            const ToolRun run = RunTool({command, data()});
            EXPECT_NE(run.exitCode, -1)
                << command.toStdString() << " crashed: " << run.err.toStdString();
            EXPECT_NE(run.exitCode, 0) << command.toStdString();
            EXPECT_EQ(run.err.trimmed().toStdString(), message.toStdString())
                << command.toStdString();
        }
        EXPECT_EQ(folderFiles(data()), before) << "the tools changed the folder";
    }
    // `load` and `memos` refuse a damaged file, naming it, and crash not.
    void expectToolsRefuseNaming(const QString& path) {
        for (const QString& command : {u"load"_s, u"memos"_s}) {
            const ToolRun run = RunTool({command, data()});
            EXPECT_NE(run.exitCode, -1) << command.toStdString() << " crashed";
            EXPECT_NE(run.exitCode, 0) << command.toStdString() << ": " << run.out.toStdString();
            EXPECT_TRUE(run.err.trimmed().endsWith(u": "_s + path)) << run.err.toStdString();
        }
    }
    // A start answering はい that asks one question, about a damaged file: a
    // normal start whether to rebuild, a new version's rebuild about the
    // memos it keeps.
    void startAskingOnceAboutDamage(const QString& path, bool rebuild) {
        const StartResult r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        ASSERT_EQ(display.questions.size(), 1) << joined(display.questions).toStdString();
        EXPECT_TRUE(display.questions[0].startsWith(
            path + (rebuild ? u" が壊れているため（"_s : u" を読み込めません（"_s)))
            << display.questions[0].toStdString();
    }

    // `load` loads, `memos` lists these memos, and they change nothing.
    void expectToolsList(const Memos& memos) {
        const auto before = folderFiles(data());
        const ToolRun load = RunTool({u"load"_s, data()});
        EXPECT_EQ(load.exitCode, 0) << "load: " << load.err.toStdString();
        EXPECT_TRUE(load.out.startsWith(u"Dat "_s + QString::number(rows[TableId::Dat]) + u"\n"_s))
            << load.out.toStdString();
        const ToolRun listed = RunTool({u"memos"_s, data()});
        EXPECT_EQ(listed.exitCode, 0) << "memos: " << listed.err.toStdString();
        EXPECT_EQ(toolMemos(listed), memos);
        EXPECT_EQ(folderFiles(data()), before) << "the tools changed the folder";
    }

    QString joined(const QStringList& texts) const { return texts.join(u" | "_s); }

    // A cache the tools refuse and a normal start cannot load, for `reason`:
    // declined, the start stops and changes nothing; agreed, the rebuild
    // starts and every memo of the other tables than `damaged` is back.
    void expectRefusedThenRebuilt(const QString& path, const QString& reason, TableId damaged) {
        expectToolsRefuse(reason + u": "_s + path);
        const auto prepared = folderFiles(data());
        StartResult r = startAnswering({false});
        EXPECT_FALSE(r.started);
        ASSERT_EQ(display.questions.size(), 1) << joined(display.questions).toStdString();
        EXPECT_TRUE(display.questions[0].startsWith(cannotLoad(path, reason)))
            << display.questions[0].toStdString();
        EXPECT_EQ(folderFiles(data()), prepared);
        r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        const Memos kept = storeMemos();
        for (const auto& [at, text] : without(plantedMemos(), damaged))
            EXPECT_EQ((kept.count(at) ? kept.at(at) : QString()).toStdString(), text.toStdString())
                << at.first.toStdString();
    }

    // The question of a normal start about a cache it cannot load, up to the
    // memos it keeps.
    QString cannotLoad(const QString& path, const QString& cause) const {
        return path + u" を読み込めません（"_s + cause +
               u"）。書き出しファイル（.dat）からデータを作り直しますか？"_s;
    }
    // The question about a whole cache that is not what the program last
    // wrote: its memos used as they stand, the file as found kept.
    QString differs(const QString& path, int rows, int memos) const {
        return path + u" は、このプログラムが最後に書き込んだ内容と "_s + QString::number(rows) +
               u" 行が違います（バックアップから戻したファイルや手で直したファイルなど）。"
               u"このファイルのメモ "_s +
               QString::number(memos) + u" 件をそのまま使って続けますか？元のファイルは "_s +
               path + u".damaged に残します。"_s;
    }
    // The same without a fingerprint: the rows that differ from what the
    // build makes of today's export.
    QString differsByExport(const QString& path, int rows, int memos) const {
        return path + u" は、いまの書き出しファイル（.dat）から作る内容と "_s +
               QString::number(rows) +
               u" 行が違います（前の書き出しから作ったファイルやバックアップから戻したファイル"
               u"など）。このファイルのメモ "_s +
               QString::number(memos) + u" 件をそのまま使って続けますか？元のファイルは "_s +
               path + u".damaged に残します。"_s;
    }
    // The same about a file whose exchanged lines are put back, moving
    // `moved` memos to these units.
    QString differsMoving(const QString& path, int rows, int memos, int moved,
                          const QString& units) const {
        return path + u" は、このプログラムが最後に書き込んだ内容と "_s + QString::number(rows) +
               u" 行が違います（バックアップから戻したファイルや手で直したファイルなど）。"
               u"入れ替わっていた行を指紋（.sum）のとおりに元へ戻すので、メモ "_s +
               QString::number(moved) + u" 件の場所が変わります（移る先: "_s + units +
               u"）。このファイルのメモ "_s + QString::number(memos) +
               u" 件を、行を戻したうえで使って続けますか？元のファイルは "_s + path +
               u".damaged に残します。"_s;
    }
    // The stop after such a question was declined.
    QString differsDeclined(const QString& path) const {
        return u"起動を中止しました。データフォルダーは何も変更していません。"
               u"もう一度起動すると、もう一度尋ねます。"_s +
               path +
               u" を使わない場合は、このプログラムが最後に書き込んだファイルに戻してから"
               u"起動し直してください。"_s;
    }
    // One memo on every row (PlantedMemoCaches), but for the writings' rows
    // and fields given, which hold the texts given (an empty text: none).
    void plantWritings(const std::map<std::pair<int, int>, QString>& writings) {
        plant([&](const MemoFileDef& def, const Table& t, int row) {
            if (def.table == TableId::Dat) {
                const auto hit = writings.find({row, def.memoField});
                if (hit != writings.end())
                    return hit->second;
            }
            return onePerRow(def, t, row);
        });
    }
    // The memo field of a writings row that onePerRow fills.
    static int ownField(int row) { return row % 2 == 0 ? 48 : 49; }

    // The writings cache written again with one change to its table.
    void writeWritings(const std::function<void(Table& dat)>& change) {
        ResetStore();
        Store().DataPath = data();
        ASSERT_TRUE(ReadData(0));
        change(Store().Dat);
        ASSERT_TRUE(WriteCache(TableId::Dat));
        ResetStore();
    }

    // What the tools say about a file that the start would ask about.
    QString toolsFinding(const QString& path, int rows, int memos) const {
        return path + u" は、このプログラムが最後に書き込んだ内容と "_s + QString::number(rows) +
               u" 行が違います（バックアップから戻したファイルや手で直したファイルなど）。"
               u"このファイルのメモ "_s +
               QString::number(memos) + u" 件をそのまま使うかどうかは、起動したときに尋ねます。"_s;
    }

    // The same without a fingerprint: the rows that differ from what the
    // build makes of today's export.
    QString toolsFindingByExport(const QString& path, int rows, int memos) const {
        return path + u" は、いまの書き出しファイル（.dat）から作る内容と "_s +
               QString::number(rows) +
               u" 行が違います（前の書き出しから作ったファイルやバックアップから戻したファイル"
               u"など）。このファイルのメモ "_s +
               QString::number(memos) + u" 件をそのまま使うかどうかは、起動したときに尋ねます。"_s;
    }

    // `load` and `memos` list the memos and say what the start would ask
    // (each finding a line); `writeback` refuses with the same words and
    // writes nothing.
    void expectToolsTell(const Memos& memos, const QStringList& findings) {
        const auto said = [&](const QString& command, const QString& more) {
            QStringList lines;
            for (const QString& finding : findings)
                lines << command + u": "_s + finding + more;
            return lines.join(u"\n"_s).toStdString();
        };
        const auto before = folderFiles(data());
        const ToolRun load = RunTool({u"load"_s, data()});
        EXPECT_EQ(load.exitCode, 0) << load.err.toStdString();
        EXPECT_EQ(load.err.trimmed().toStdString(), said(u"load"_s, QString()));
        const ToolRun listed = RunTool({u"memos"_s, data()});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        EXPECT_EQ(listed.err.trimmed().toStdString(), said(u"memos"_s, QString()));
        EXPECT_EQ(toolMemos(listed), memos);
        const ToolRun writeback = RunTool({u"writeback"_s, data()});
        EXPECT_EQ(writeback.exitCode, 1) << writeback.out.toStdString();
        EXPECT_EQ(writeback.err.trimmed().toStdString(),
                  said(u"writeback"_s, u"それまでメモのファイルには何も書き込みません。"_s));
        EXPECT_EQ(folderFiles(data()), before) << "the tools changed the folder";
    }
    void expectToolsTell(const Memos& memos, const QString& finding) {
        expectToolsTell(memos, QStringList{finding});
    }

    // A normal start and a new version's rebuild of the folder as it is:
    // declined, nothing changes; agreed, every memo of `memos` is back, in
    // the store and in the caches, and the next start asks nothing.
    void expectAskedThenKept(const QStringList& questions, const Memos& memos,
                             const QString& declinedPath) {
        const auto prepared = FolderBytes(data());
        const auto preparedFiles = folderFiles(data());
        StartResult r = startAnswering({false});
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.questions, questions.mid(0, 1));
        EXPECT_EQ(display.messages, QStringList{differsDeclined(declinedPath)});
        EXPECT_EQ(folderFiles(data()), preparedFiles);
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, questions);
            for (const QString& m : std::as_const(display.messages))
                EXPECT_FALSE(m.contains(u"形式"_s)) << m.toStdString();
            EXPECT_EQ(storeMemos(), memos);
            EXPECT_EQ(memosOnDisk(), memos);
            normalStart();
            r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
        }
    }

    // The rows of two caches of one table whose lines differ (the counts
    // row of the writings and the documents left out).
    static int rowsDiffering(TableId id, const QByteArray& a, const QByteArray& b) {
        const TableDef& def = Def(id);
        const int perRow = def.fields - def.firstCachedField;
        const QStringList x = cacheLines(a), y = cacheLines(b);
        const qsizetype rows = (std::max(x.size(), y.size()) - 1 + perRow - 1) / perRow;
        int differing = 0;
        for (qsizetype row = def.firstCachedRow == 0 ? 1 : 0; row < rows; ++row) {
            const qsizetype at = 1 + row * perRow;
            differing += x.mid(at, perRow) != y.mid(at, perRow) ? 1 : 0;
        }
        return differing;
    }

    // The notice about a cache in another form whose memos were all read.
    QString anotherForm(const QString& path, int memos) const {
        return path +
               u" は、このプログラムが書き込む形式（UTF-16、改行 CR LF）と違っていましたが、"
               u"メモ "_s +
               QString::number(memos) +
               u" 件はすべて読み取れたので引き継ぎます。元のファイルは "_s + path +
               u".damaged に残しました。"_s;
    }
};

inline const QString kConversionDone = u"変換作業が完了しました\r『TavelorViewer』を起動します"_s;

// The tests of MemoCacheProof_test.cpp and MemoCacheDamageFinds_test.cpp.
class MemoCacheProof : public MemoCacheStarts {};

} // namespace tavelor::test
