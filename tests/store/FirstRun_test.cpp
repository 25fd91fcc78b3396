// The first run through the outside database program: the checks that stop
// it with nothing written, the quote rewriting and conversion of the exports,
// and whole first runs through the stand-in (version 10 and 9), each followed
// by a normal start on the result.

#include "store/FirstRun.h"

#include "platform/Cp932.h"
#include "store/CacheBuild.h"
#include "store/ExportFiles.h"
#include "store/Loader.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "store/Version.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

const QString kCrLf = u"\r\n"_s;

// Builds the bytes by hand, low byte first, so the expected output does not depend on the
// converter under test. 法 (U+6CD5) gives D5 6C. With bom false the two mark bytes are left out,
// which the conversion test needs for an export without a mark.
QByteArray utf16(const QString& text, bool bom = true) {
    QByteArray bytes = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    // The loop walks UTF-16 code units, not characters, so a character beyond the basic plane
    // passes through as its surrogate pair: 𠮷 becomes 42 D8 B7 DF.
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// The command file the tests' program gets (the build's own is a
// placeholder).
const QByteArray kCommandFile = "* export of the twelve tables, version ";

// A scratch "C:\" root, a data folder that TAVELOR_DATA_DIR names, and the
// settings kept apart.
class FirstRun : public ::testing::Test {
protected:
    // The store is one global object shared by the tests, so it is emptied here and again in
    // TearDown. Otherwise the record counts of one first run could be mistaken for the result of
    // the next.
    void SetUp() override {
        SampleBuildMarks(); // before the store is used
        ResetStore();
        kiri = std::make_unique<KiriSide>(scratch.path() + u"/drive_c"_s);
    }
    void TearDown() override { ResetStore(); }

    // Ends with a slash, so callers append a file name directly. exports() and log() have no
    // trailing slash, and paths below exports() must bring their own.
    QString data() const { return scratch.path() + u"/Data/"_s; }
    QString exports() const { return scratch.path() + u"/exports"_s; }
    QString log() const { return scratch.path() + u"/standin.log"_s; }

    // The services of a test: no program running, the real runner, and a
    // loader that records the hand-over to the main window.
    StartupServices services() {
        // runProgram is left unset, which selects the real runner. A test that must not launch
        // anything, or wants to look at the call, fills it in itself. The lambdas capture this, so
        // the returned services must not outlive the fixture.
        StartupServices s;
        // A fixed process list keeps the result independent of what runs on the machine. Neither
        // name matches the outside program.
        s.processNames = [] { return QStringList{u"bash"_s, u"sleep"_s}; };
        // The version number is appended to the bytes, so a test can tell from the written command
        // file which version was asked for.
        s.commandFile = [](int version) { return kCommandFile + QByteArray::number(version); };
        // The real loader runs, and only the last step, opening the main window, is replaced. An
        // entry in mainWindow therefore proves that loading got as far as the hand-over, and an
        // empty list that it did not.
        s.loadLoader = [this] {
            LoaderServices l;
            l.showMainWindow = [this](int mpos) {
                mainWindow << QString::number(mpos);
                return true;
            };
            return LoadStore(l);
        };
        return s;
    }

    StartResult start(const StartupServices& s) { return RunStartup(display, s); }

    // Must stay declared before dataDir: that member's initializer calls data(), which reads
    // scratch.path(), and members are initialized in the order of their declaration.
    ScratchDir scratch;
    IsolatedSettings settings;
    std::unique_ptr<KiriSide> kiri;
    EnvVar dataDir{"TAVELOR_DATA_DIR", data().toUtf8()};
    RecordingDisplay display;
    QStringList mainWindow;
};

} // namespace

TEST(FirstRunSteps, ProcessNamesMatchTheProgramWithoutRegardToCase) {
    struct Case {
        QString name;
        bool matches;
    };
    // The match covers the whole name. Text before KIRI or after .EXE rules it out, digits between
    // the two are optional, and a name without .EXE does not count.
    const Case cases[] = {
        {u"KIRI10.EXE"_s, true},    {u"kiri10.exe"_s, true}, {u"KIRI.EXE"_s, true},
        {u"Kiri9.Exe"_s, true},     {u"KIRI10"_s, false},    {u"XKIRI.EXE"_s, false},
        {u"KIRI.EXE.bak"_s, false}, {u"bash"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsKiriProcessName(c.name), c.matches) << c.name.toStdString();
}

TEST(FirstRunSteps, QuotesBecomeAcuteAccentsInTheirOrder) {
    struct Case {
        QString line;
        QString rewritten;
    };
    // Pairs have to be taken before single marks. “““ gives ´´, one accent for the pair and one
    // for the mark left over; replacing single marks first would give three. A lone ASCII quote
    // stays, since it delimits a value, but two in a row become ´, even where they were an empty
    // value.
    const Case cases[] = {
        {u"1,\"““引用””\""_s, u"1,\"´引用´\""_s}, // a doubled mark gives one
        {u"1,\"“引用”と\""_s, u"1,\"´引用´と\""_s},
        {u"1,\"\"\"\",2"_s, u"1,´´,2"_s},       // two pairs of ASCII quotes
        {u"1,\"\"\",2"_s, u"1,´\",2"_s},        // three: "´" then one quote
        {u"1,\"\",2"_s, u"1,´,2"_s},            // an empty quoted value
        {u"1,“““,2"_s, u"1,´´,2"_s},            // three marks: a pair, then one
        {u"1,\"本文\",2"_s, u"1,\"本文\",2"_s}, // nothing to rewrite
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewriteQuotes(c.line), c.rewritten) << c.line.toStdString();
}

TEST(FirstRunSteps, ConvK3WritesUnicodeWithCrLfFromEitherExportForm) {
    ScratchDir dir;
    // The second line ends in a bare LF while the others end in CR LF, and the last value is an
    // empty quoted one. One text thus covers the line ends, the quote rewriting and a surrogate
    // pair.
    const QString text = u"\"見出\",\"本文\"\r\n1,\"“𠮷”と鷗\"\n2,\"\"\r\n"_s;
    const QString expected = u"\"見出\",\"本文\"\r\n1,\"´𠮷´と鷗\"\r\n2,´\r\n"_s;
    struct Case {
        QByteArray bytes;
        bool unicode;
        QString expected;
    };
    // The flag tells ConvK3 how to decode the input: UTF-16 with or without a mark when true, code
    // page 932 when false. The output is UTF-16 with a mark in each case.
    const Case cases[] = {
        {utf16(text, true), true, expected},
        {utf16(text, false), true, expected},
        // Code page 932 has no "𠮷" and no "鷗": the export holds "?" there.
        {cp932::encode(text), false,
         QString(expected).replace(u"𠮷"_s, u"?"_s).replace(u"鷗"_s, u"?"_s)},
    };
    // The cases share the same two file names, so each conversion has to replace the out.dat of
    // the one before. The third case would show a leftover, because its expected text differs.
    for (const Case& c : cases) {
        WriteBytes(dir.file(u"in.k3x"_s), c.bytes);
        QString error;
        ASSERT_TRUE(ConvK3(dir.file(u"in.k3x"_s), c.unicode, dir.file(u"out.dat"_s), &error))
            << error.toStdString();
        // Compared as raw bytes first, because the decoder used in the next check would hide a
        // wrong mark or byte order.
        EXPECT_EQ(ReadBytes(dir.file(u"out.dat"_s)), utf16(c.expected));
        // The cache build reads it back as it was.
        EXPECT_EQ(DecodeExportText(ReadBytes(dir.file(u"out.dat"_s))), c.expected);
    }
    QString error;
    EXPECT_FALSE(ConvK3(dir.file(u"none.k3x"_s), true, dir.file(u"x.dat"_s), &error));
    EXPECT_TRUE(error.contains(u"none.k3x"_s));
}

TEST_F(FirstRun, EachFailedCheckStopsWithItsMessageAndWritesNothing) {
    // Index 0 installs a version 10 program and index 2 a version 9 one. The database extension
    // must fit the version: .TBX for 10, .TBL for 9.
    struct Case {
        const char* name;
        QStringList processes;
        int program; // -1: none installed
        QString database;
        QString message;
    };
    // Each row breaks one condition. The two "running" rows have a program and a fitting database,
    // so only the process name can stop them. A database of the other version counts as none. The
    // empty message marks the row whose text is put together below.
    const Case cases[] = {
        {"running in lower case", {u"bash"_s, u"kiri10.exe"_s}, 0, u".TBX"_s, u"『桐』が起動中です。終了させてから再度実行してください。"_s},
        {"running, any version", {u"KIRI.EXE"_s}, 0, u".TBX"_s, u"『桐』が起動中です。終了させてから再度実行してください。"_s},
        {"no program, no data folder", {}, -1, u".TBX"_s, QString()},
        {"version 10 with a version 9 database", {}, 0, u".TBL"_s, u"Tavelorがインストールされていません"_s},
        {"version 9 with a version 10 database", {}, 2, u".TBX"_s, u"Tavelorがインストールされていません"_s},
        {"no database", {}, 1, QString(), u"Tavelorがインストールされていません"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so that a program or database set up for one row cannot
        // satisfy the checks of the next.
        ScratchDir root;
        KiriSide side(root.path());
        if (c.program >= 0)
            side.installProgram(c.program);
        if (!c.database.isEmpty())
            side.createDatabase(c.database);
        // Taken after the program and database are in place and just before the start, so any
        // difference found later was made by the start itself.
        const auto before = FolderBytes(root.path());
        ResetStore();
        display = RecordingDisplay();
        StartupServices s = services();
        s.processNames = [&] { return c.processes; };
        int runs = 0;
        // Counts calls instead of launching anything. The count has to stay 0, since the checks
        // come before the program is run.
        s.runProgram = [&](const QString&, const QStringList&, const std::function<void()>&) {
            ++runs;
            return RunResult{};
        };
        const StartResult r = start(s);
        EXPECT_FALSE(r.started);
        // The kind tells which path the start took, not whether it succeeded, so it is FirstRun
        // for a refused start as well.
        EXPECT_EQ(r.kind, StartKind::FirstRun);
        EXPECT_EQ(display.messages,
                  QStringList{c.message.isEmpty()
                                  ? u"『桐』がインストールされていません\nデータフォルダー "_s + data() +
                                        u" にデータがありません。書き出しファイル（.dat）をここに置いてから起動してください。"_s
                                  : c.message});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(FolderBytes(root.path()), before);
        // The snapshot covers only the root of this case. The data folder lies under the fixture's
        // own scratch folder and needs a check of its own.
        EXPECT_FALSE(QDir(data()).exists());
        EXPECT_TRUE(mainWindow.isEmpty());
    }
}

TEST_F(FirstRun, TheFirstOfTwoInstalledProgramsIsRun) {
    const QString first = kiri->installProgram(0);
    kiri->installProgram(1);
    kiri->createDatabase(u".tbx"_s); // names of that side match without regard to case
    StartupServices s = services();
    QStringList calls;
    QByteArray commandBytes;
    // The command file is read inside the call because it exists only while the program runs; it
    // is removed afterwards, as checked below. value(1) gives an empty string instead of failing
    // if the arguments are too few.
    s.runProgram = [&](const QString& program, const QStringList& args,
                       const std::function<void()>&) {
        calls << program << args;
        commandBytes = ReadBytes(args.value(1));
        RunResult r;
        // Reports a successful run although no export was written, so the failure must come from
        // looking for the export files and not from the exit code.
        r.started = true;
        r.exitCode = 0;
        return r;
    };
    const StartResult r = start(s);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(calls, (QStringList{first, u"-R"_s, kiri->corpus() + u"/K3.cmx"_s}));
    EXPECT_EQ(commandBytes, kCommandFile + "10");
    // The version is already set in the store before the run, so it stays there even though this
    // first run fails.
    EXPECT_EQ(Store().KiriVer, 10);
    // It wrote no export, which is told; nothing reached the data folder.
    ASSERT_EQ(display.messages.size(), 1);
    EXPECT_TRUE(display.messages[0].contains(u"御書資料.k3x"_s));
    EXPECT_TRUE(display.messages[0].contains(u"Quendry/史料目次.k3x"_s));
    // The command file is cleaned up after a failed first run too, not just after a complete one.
    EXPECT_FALSE(QFile::exists(kiri->corpus() + u"/K3.cmx"_s));
    EXPECT_FALSE(QDir(data()).exists());
}

TEST_F(FirstRun, AProgramThatCannotBeStartedIsTold) {
    const QString program = kiri->installProgram(0);
    kiri->createDatabase(u".TBX"_s);
    StartupServices s = services();
    // Only the error text is filled in and started keeps its default, which is how a runner
    // reports that the launch itself failed.
    s.runProgram = [](const QString&, const QStringList&, const std::function<void()>&) {
        RunResult r;
        r.error = u"execvp: No such file or directory"_s;
        return r;
    };
    const StartResult r = start(s);
    EXPECT_FALSE(r.started);
    // The system's own text is not shown.
    EXPECT_EQ(display.messages, QStringList{u"『桐』を起動できませんでした: "_s + program});
    EXPECT_FALSE(QFile::exists(kiri->corpus() + u"/K3.cmx"_s));
    EXPECT_FALSE(QDir(data()).exists());
}

TEST_F(FirstRun, WithoutWineOrWithThePlaceholderCommandFileNothingIsWritten) {
    // An empty folder used as the whole PATH, so a search for wine finds nothing even on a machine
    // that has it.
    ScratchDir emptyPath;
    struct Case {
        const char* what;
        bool windowsProgram; // a program that is no native executable
        bool placeholder;    // the build's own command file
        QString message;
    };
    const Case cases[] = {
        {"no wine on PATH", true, false,
         u"『桐』を動かすための wine が見つかりません。wine を入れてから起動してください"_s},
        {"the placeholder command file", false, true,
         u"書き出し用のコマンドファイルが組み込まれていないため、『桐』からデータを書き出せません。"
         u"書き出しファイル（.dat）をデータフォルダーに置いてください"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir root;
        KiriSide side(root.path());
        const QString program = side.installProgram(0);
        // Overwrites the installed program with bytes that are no native executable, so running it
        // would need wine. The other case keeps the native program and gets past that check in
        // spite of the same empty PATH.
        if (c.windowsProgram)
            WriteBytes(program, "MZ\x90\0 a Windows program");
        side.createDatabase(u".TBX"_s);
        EnvVar path("PATH", emptyPath.path().toUtf8());
        const auto before = FolderBytes(root.path());
        ResetStore();
        display = RecordingDisplay();
        StartupServices s = services();
        // Replaces the fixture's command bytes with the build's own resource, which is recognised
        // as a placeholder and stops the start before anything is written.
        if (c.placeholder)
            s.commandFile = &CommandFileResource;
        int runs = 0;
        s.runProgram = [&](const QString&, const QStringList&, const std::function<void()>&) {
            ++runs;
            return RunResult{};
        };
        const StartResult r = start(s);
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.messages, QStringList{c.message});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(FolderBytes(root.path()), before);
        EXPECT_FALSE(QDir(data()).exists());
    }
    // Both resources are placeholders in this build; real bytes are not.
    EXPECT_TRUE(IsPlaceholderCommandFile(CommandFileResource(9)));
    EXPECT_TRUE(IsPlaceholderCommandFile(CommandFileResource(10)));
    EXPECT_TRUE(IsPlaceholderCommandFile(QByteArray()));
    // The fixture's bytes must not count as a placeholder, or the tests here that run a program
    // would stop at this check.
    EXPECT_FALSE(IsPlaceholderCommandFile(kCommandFile));
}

TEST_F(FirstRun, Version10EndToEndThenANormalStart) {
    kiri->installProgram(0);
    kiri->createDatabase(u".TBX"_s);
    // Puts doubled marks around 御文 and single ones around 拝見. Both must end up as one accent on
    // each side, which is checked in the converted file and again in the loaded store.
    WriteFixtureExports(exports(), 10, true, [](const QString& table, QString& text) {
        if (table == u"御書本文"_s)
            text.replace(u"御文委しく拝見"_s, u"““御文””委しく“拝見”"_s);
    });
    // Its extension begins like that of an export, so a deletion by a loose pattern such as *.k3*
    // would take it along. It has to survive.
    WriteBytes(exports() + u"/keep.k3backup"_s, "not an export");
    WriteBytes(exports() + u"/挿絵bmp/a.bmp"_s, "new a");
    WriteBytes(exports() + u"/挿絵bmp/sub/b.bmp"_s, "new b");
    // The data folder thus exists before the start and holds a picture of the same name. The start
    // must still be a first run, and the copy must replace the old file.
    WriteBytes(data() + u"挿絵bmp/a.bmp"_s, "old a");
    EnvVar from("KIRI_STANDIN_EXPORTS", exports().toUtf8());
    EnvVar standinLog("KIRI_STANDIN_LOG", log().toUtf8());

    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::FirstRun);
    EXPECT_EQ(display.shown, QStringList{u"progress"_s});

    // The progress text: the banner, the notice, one mark, twelve conversions
    // and the deletion, then the build's marks.
    const QString expected =
        u"■■■ TavelorViewer0.8.0 ■■■\r\n\r\n"_s +
        u"『Tavelor』データの変換作業を行います\r\nしばらくお待ちください\r\n"_s +
        QString(14 + SampleBuildMarks(), u'*');
    // 14 is 1 + 12 + 1: the mark after the notice, the twelve conversions and the deletion. The
    // marks of the build follow. The comparison is exact, so a step that writes one mark more or
    // less fails here.
    EXPECT_EQ(display.text, expected);
    EXPECT_EQ(display.messages,
              QStringList{u"変換作業が完了しました\r『TavelorViewer』を起動します"_s});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Information});

    // The stand-in got the command file, which is gone again.
    const QString logText = QString::fromUtf8(ReadBytes(log()));
    EXPECT_TRUE(logText.contains(u"argv: KIRI10.EXE -R "_s + kiri->corpus() + u"/K3.cmx"_s));
    // The tests' program logs a hash of the command file it was given. Comparing hashes shows that
    // it saw the complete content, although the file is deleted by the time the test looks.
    const QByteArray hash =
        QCryptographicHash::hash(kCommandFile + "10", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(logText.contains(u"sha256: "_s + QString::fromLatin1(hash)));
    EXPECT_FALSE(QFile::exists(kiri->corpus() + u"/K3.cmx"_s));

    // Twelve ".dat" files in the data folder itself, Unicode with CR LF.
    for (const TableDef& def : TableDefs()) {
        const QByteArray bytes = ReadBytes(ExportPath(def.id, data()));
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << QString::fromUtf16(def.stem).toStdString();
        // CR LF in UTF-16LE is 0D 00 0A 00. The length is passed because the literal contains zero
        // bytes, at the first of which a plain C string would end.
        EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)))
            << QString::fromUtf16(def.stem).toStdString();
    }
    // Exports from the Quendry subfolder land next to the others, so the data folder must not get
    // a subfolder of that name.
    EXPECT_FALSE(QDir(data() + u"Quendry"_s).exists());
    const QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    EXPECT_TRUE(dat.contains(u"\"´御文´委しく´拝見´仕り候ひぬ。"_s));

    // Exactly the twelve exports are gone; the pictures are copied over.
    for (const QString& table : KiriExportTables()) {
        // A copy that can be changed, because replace works in place. Table names separate their
        // subfolder with a backslash, which must become a slash for the path to be found here.
        QString path = kiri->corpus() + u"/"_s + table + u".k3x"_s;
        EXPECT_FALSE(QFile::exists(path.replace(u'\\', u'/'))) << path.toStdString();
    }
    EXPECT_EQ(ReadBytes(kiri->corpus() + u"/keep.k3backup"_s), "not an export");
    EXPECT_EQ(ReadBytes(data() + u"挿絵bmp/a.bmp"_s), "new a");
    EXPECT_EQ(ReadBytes(data() + u"挿絵bmp/sub/b.bmp"_s), "new b");

    // "ver.dax", the loaded store and the main window.
    EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
    EXPECT_EQ(mainWindow, QStringList{u"1"_s});
    EXPECT_EQ(Store().DatItemCount, 35);
    EXPECT_TRUE(Store().Dat(8, 2).startsWith(u"´御文´委しく´拝見´仕り候ひぬ。"_s));
    EXPECT_TRUE(QFile::exists(data() + u"vovaz.ini"_s));
    // The Hidden filter is needed because these working names begin with a dot; without it the
    // listing would leave them out and the check would pass whatever was there.
    const QStringList leftovers =
        QDir(data()).entryList({u".convert-*"_s, u".staging"_s}, QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();

    // The next start is a normal one on the caches just built.
    ResetStore();
    display = RecordingDisplay();
    mainWindow.clear();
    // Taken after the first run is complete, so the comparison at the end proves that a normal
    // start changes no file in the data folder and does not rebuild the caches.
    const auto before = FolderBytes(data());
    const StartResult again = start(services());
    EXPECT_TRUE(again.started);
    EXPECT_EQ(again.kind, StartKind::Normal);
    // A normal start shows the picture instead of the progress window, and its text is the banner
    // alone, with no marks after it.
    EXPECT_EQ(display.shown, QStringList{u"picture"_s});
    EXPECT_EQ(display.text, u"■■■ TavelorViewer0.8.0 ■■■\r\n\r\n"_s);
    EXPECT_TRUE(display.messages.isEmpty());
    EXPECT_EQ(mainWindow, QStringList{u"1"_s});
    EXPECT_EQ(Store().DatItemCount, 35);
    EXPECT_EQ(Store().SMokItemCount, 5);
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(FirstRun, Version9EndToEndWaitsForTheProgramWhileTheWindowRepaints) {
    // Version 9 differs in its names: the database is .TBL, the command file K3.cmd instead of
    // K3.cmx, and the exports end in .k3 instead of .k3x.
    kiri->installProgram(2);
    kiri->createDatabase(u".TBL"_s);
    WriteFixtureExports(exports(), 9);
    EnvVar from("KIRI_STANDIN_EXPORTS", exports().toUtf8());
    EnvVar standinLog("KIRI_STANDIN_LOG", log().toUtf8());
    // Keeps the program running for one second. Steps of 50 ms would give about 20 repaints; the
    // check asks for 10, which leaves room for a slow machine.
    EnvVar sleep("KIRI_STANDIN_SLEEP", "1");

    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(Store().KiriVer, 9);
    const QString logText = QString::fromUtf8(ReadBytes(log()));
    EXPECT_TRUE(logText.contains(u"argv: KIRI9.EXE -R "_s + kiri->corpus() + u"/K3.cmd"_s));
    const QByteArray hash =
        QCryptographicHash::hash(kCommandFile + "9", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(logText.contains(u"sha256: "_s + QString::fromLatin1(hash)));
    // A second of waiting in steps of 50 ms, each letting the window repaint.
    EXPECT_GE(display.yields, 10);
    EXPECT_EQ(ReadBytes(data() + u"ver.dax"_s), "0.8.0\r\n");
    EXPECT_EQ(Store().DatItemCount, 35);
    EXPECT_EQ(Store().Mok(10, 1), u"山居消息"_s);
    for (const QString& table : KiriExportTables()) {
        QString path = kiri->corpus() + u"/"_s + table + u".k3"_s;
        EXPECT_FALSE(QFile::exists(path.replace(u'\\', u'/')));
    }
}

TEST_F(FirstRun, AMissingExportStopsWithNothingWritten) {
    kiri->installProgram(0);
    kiri->createDatabase(u".TBX"_s);
    WriteFixtureExports(exports(), 10);
    EnvVar from("KIRI_STANDIN_EXPORTS", exports().toUtf8());
    // Eleven of the twelve exports are written. The message must name the absent one and none that
    // is there.
    EnvVar omit("KIRI_STANDIN_OMIT", "Quendry/史料目次.k3x");

    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.messages.size(), 1);
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_TRUE(display.messages[0].contains(kiri->corpus() + u"/Quendry/史料目次.k3x"_s));
    EXPECT_FALSE(display.messages[0].contains(u"史料本文"_s));
    // The exports are checked as a complete set before the first conversion, so a single gap
    // leaves the data folder uncreated.
    EXPECT_FALSE(QDir(data()).exists());
    // The exports that are there stay for another try.
    EXPECT_TRUE(QFile::exists(kiri->corpus() + u"/御書本文.k3x"_s));
    EXPECT_TRUE(mainWindow.isEmpty());
}

TEST_F(FirstRun, AProgramThatFailsWithoutExportsStopsWithNothingWritten) {
    kiri->installProgram(0);
    kiri->createDatabase(u".TBX"_s);
    // A data folder with only settings in it still leads to a first run, and after the failure its
    // content must be the same byte for byte.
    WriteBytes(data() + u"vovaz.ini"_s, "[BMark01]\r\nGk=22\r\n");
    const auto before = FolderBytes(data());
    // No export folder is handed over here, so besides exiting with 3 the program leaves no export
    // behind and the message has to list all twelve tables.
    EnvVar fails("KIRI_STANDIN_EXIT", "3");

    const StartResult r = start(services());
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.messages.size(), 1);
    for (const QString& table : KiriExportTables())
        EXPECT_TRUE(display.messages[0].contains(QString(table).replace(u'\\', u'/')));
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(FirstRun, AProgramThatRunsStopsTheFirstRun) {
    // A program named like the outside database's, really running.
    kiri->installProgram(0);
    kiri->createDatabase(u".TBX"_s);
    const QString fake = scratch.path() + u"/KIRI10.EXE"_s;
    // A copy of sleep under the other name makes the system's process list show KIRI10.EXE for a
    // harmless process.
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, fake));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::ExeOwner);
    QProcess running;
    running.start(fake, {u"30"_s});
    // The start below reads the process list once it gets there, so the process must exist by
    // then; without this wait the test would depend on timing.
    ASSERT_TRUE(running.waitForStarted());

    StartupServices s = services();
    // An empty function selects the real process list, in contrast to the fixed one the fixture
    // supplies.
    s.processNames = nullptr; // the real process list
    const StartResult r = start(s);
    // Ended before the results are checked, so the process does not linger for its 30 seconds or
    // keep running from a scratch folder that is being removed.
    running.kill();
    running.waitForFinished();
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages, QStringList{u"『桐』が起動中です。終了させてから再度実行してください。"_s});
    EXPECT_FALSE(QDir(data()).exists());
}

TEST_F(FirstRun, WithoutTheProgramTheDataFolderIsNamedAndAFileInItsPlaceIsTold) {
    // No program: a data folder with something in it gets the plain message.
    WriteBytes(data() + u"挿絵bmp/a.bmp"_s, "a");
    // With content in the data folder the message leaves out the hint about placing export files
    // there, which is given when the folder does not exist.
    StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages, QStringList{u"『桐』がインストールされていません"_s});

    // A file where the data folder should be: told, nothing written.
    QDir(data()).removeRecursively();
    // cleanPath drops the trailing slash of data(), since a path ending in a slash cannot name a
    // plain file.
    const QString file = QDir::cleanPath(data());
    WriteBytes(file, "not a folder");
    ResetStore();
    display = RecordingDisplay();
    r = start(services());
    EXPECT_FALSE(r.started);
    // No program is installed here either, yet this message appears, so the place of the data
    // folder is checked before the program is looked for.
    EXPECT_EQ(display.messages,
              QStringList{u"データフォルダーの場所にファイルがあります: "_s + data()});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_EQ(ReadBytes(file), "not a folder");
}
