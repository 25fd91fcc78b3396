// The rebuild when what it reads is not what it expects: memo caches that
// cannot be read at all or were saved in another encoding, exports that
// carry nothing, and memos that find no unit (asked about however few, and
// back once a later rebuild has their units again).

#include "RebuildFixture.h"

#include "platform/Cp932.h"
#include "store/ExportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

// A memo cache that cannot be read at all (a folder, a FIFO, a file larger
// than any cache) has no memo to keep: the user is asked whether to rebuild
// without them, and はい keeps every other memo and the file aside.
TEST_F(Rebuild, AMemoCacheThatCannotBeReadIsAskedAboutAndKeptAside) {
    const QString sutra = data() + u"法華経.dax"_s;
    const auto original = FolderBytes(data());
    struct Kind {
        const char* what;
        std::function<void()> make;
        QString cause;
    };
    const Kind kinds[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(sutra)); },
         u"通常のファイルではないため読み込めません"_s},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(sutra).constData(), 0600), 0); },
         u"通常のファイルではないため読み込めません"_s},
        {"600 MB", [&] {
             QFile file(sutra);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("\xFF\xFE", 2);
             ASSERT_TRUE(file.resize(qint64(600) * 1024 * 1024)); // a hole
         },
         u"ファイルが大きすぎるため読み込めません（600 MB）"_s},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const auto reset = [&] {
            QDir(data()).removeRecursively();
            for (const auto& [name, bytes] : original)
                WriteBytes(data() + name, bytes);
            QFile::remove(sutra);
            k.make();
        };
        reset();
        const QString question = sutra + u" を読み込めないため（"_s + k.cause +
                                 u"）、このファイルのメモは引き継げません。"
                                 u"ほかのメモを引き継いでデータを作り直しますか？"
                                 u"（このファイルは名前の後に .damaged を付けて残します）"_s;
        // いいえ: nothing touched, and the user is told so.
        const auto before = folderState(data());
        StartResult r = start(services());
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.questions, QStringList{question});
        EXPECT_EQ(display.messages,
                  QStringList{u"データの作り直しを中止しました。データフォルダーは何も変更していません。"
                              u"もう一度起動すると、もう一度尋ねます。"_s +
                              sutra + u" のメモをすべて引き継ぐには、"
                                      u"このファイルを元のファイルに戻してから起動し直してください。"_s});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(folderState(data()), before);

        // はい: rebuilt; the sutra's memo is gone, every other memo is back,
        // and what stood under the name is kept aside.
        r = startAnswering({true});
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList{question});
        const CorpusStore& s = Store();
        EXPECT_EQ(s.Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
        EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
        EXPECT_EQ(s.Hok(36, kSutraRow), QString());
        EXPECT_EQ(before.at(u"法華経.dax"_s), folderState(data()).at(u"法華経.dax.damaged"_s));
        EXPECT_TRUE(QFileInfo(sutra).isFile());
        EXPECT_FALSE(MemoRestorePending(data()));

        // The normal start that cannot load it asks once, saying so.
        reset();
        setVersion("0.8.0\r\n");
        r = startAnswering({true});
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions,
                  QStringList{sutra + u" を読み込めません（"_s + k.cause +
                              u"）。書き出しファイル（.dat）からデータを作り直しますか？"
                              u"このファイルのメモは読み取れないため引き継げません。"
                              u"ほかのメモは引き継ぎ、このファイルは名前の後に .damaged を付けて残します。"_s});
        EXPECT_EQ(Store().Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_TRUE(QFileInfo::exists(sutra + u".damaged"_s));
        setVersion("0.9.0\r\n");
    }
}

// A memo cache saved again in another encoding is still its text: the
// rebuild reads every memo of it without a question.
TEST_F(Rebuild, AMemoCacheInAnotherEncodingGivesAllItsMemos) {
    const QString writings = data() + u"御書本文.dax"_s;
    const QByteArray utf16le = ReadBytes(writings);
    ASSERT_TRUE(utf16le.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16le.constData() + 2),
                                            (utf16le.size() - 2) / 2);
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : text)
        be.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16BE with its mark", be},
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    const auto original = FolderBytes(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : original)
            WriteBytes(data() + name, bytes);
        WriteBytes(writings, c.bytes);
        const StartResult r = start(services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        expectMemosBack();
        EXPECT_TRUE(ReadBytes(writings).startsWith("\xFF\xFE"));
    }
}

// A writings export whose units all lost their system numbers: each of the
// three writings memos would find no unit. Few as they are, the user is
// asked; はい keeps them in "memo-orphans.txt", and the rebuild from the good
// export puts them back into their units, also when that start is stopped
// as if killed after the memos came back or after the caches were written.
TEST_F(Rebuild, FewMemosWithoutTheirUnitsAreAskedAboutAndComeBackWithTheirUnits) {
    const QString writings = data() + u"御書本文.dat"_s;
    QString dat = DecodeExportText(ReadBytes(writings));
    dat.replace(QRegularExpression(u"\\n(\\d+),(\\d+),1(\\d{4}),"_s), u"\n\\1,\\2,9\\3,"_s);
    WriteBytes(writings, cp932::encode(dat));
    const QString orphans = data() + u"memo-orphans.txt"_s;
    const QString question =
        u"3 件のメモのうち 3 件の書き込み先が新しいデータに見つかりません。このまま続けますか？"
        u"（見つからないメモは "_s +
        orphans + u" に残し、のちの再構成で書き込み先が見つかれば戻します）"_s;

    // いいえ: the data folder as it was.
    const auto before = FolderBytes(data());
    StartResult r = start(services());
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions, QStringList{question});
    EXPECT_EQ(FolderBytes(data()), before);

    // はい: the three are kept in the file, the others back.
    r = startAnswering({true});
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(display.questions, QStringList{question});
    const QStringList kept = {u"memo2.dat,10102,\"引用\"\"あ\"\",い 𠮷\""_s,
                              u"memo2.dat,10105,\"消える単位の注記\""_s,
                              u"memo3.dat,10103,\"三の注記\""_s};
    QStringList inFile = DecodeMemoFile(ReadBytes(orphans));
    inFile.sort();
    EXPECT_EQ(inFile, kept);
    EXPECT_EQ(Store().Hok(36, kSutraRow), kSutraMemo);

    // The good export back (the sample's own, which has unit 10105 again),
    // and a later rebuild: every memo in its unit, the file gone.
    WriteBytes(writings, ReadBytes(SampleFolder() + u"/御書本文.dat"_s));
    setVersion("0.9.0\r\n");
    const auto withOrphans = FolderBytes(data());
    const auto expectBack = [&] {
        const CorpusStore& s = Store();
        EXPECT_EQ(s.Dat(48, SysNo(kQuotedUnit)), kQuotedMemo);
        EXPECT_EQ(s.Dat(49, SysNo(kSecondUnit)), kSecondMemo);
        EXPECT_EQ(s.Dat(48, SysNo(kOrphanUnit)), kOrphanMemo);
        EXPECT_EQ(s.Hok(36, kSutraRow), kSutraMemo);
        EXPECT_EQ(s.SDat(8, SysNoS(documentKey)), kDocumentMemo);
        EXPECT_FALSE(QFileInfo::exists(orphans));
        EXPECT_FALSE(MemoRestorePending(data()));
    };
    const std::optional<StartupPoint> stops[] = {std::nullopt, StartupPoint::MemosRestored,
                                                 StartupPoint::MemoCachesWritten};
    for (const std::optional<StartupPoint>& stop : stops) {
        SCOPED_TRACE(stop ? static_cast<int>(*stop) : -1);
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : withOrphans)
            WriteBytes(data() + name, bytes);
        if (stop) {
            EXPECT_FALSE(start(services([stop](StartupPoint p) { return p != *stop; })).started);
            EXPECT_TRUE(MemoRestorePending(data()));
        }
        r = start(services());
        ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        // (Stopped once the memo files held them, they came back from there.)
        if (!stop || *stop != StartupPoint::MemoCachesWritten) {
            EXPECT_TRUE(display.messages.contains(
                u"書き込み先が見つからずに保存してあったメモ 3 件を、見つかった本文に戻しました。"_s))
                << display.messages.join(u" | "_s).toStdString();
        }
        expectBack();
        // In the caches too.
        ResetStore();
        Store().DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        expectBack();
    }
}

// Exports that read as files but carry nothing of their table: one with its
// header and no record (which emptied the writings and sent every memo to
// "memo-orphans.txt"), one whose header names only the key column (which
// made each value a row), one with the key column and names of another
// table (a table of empty texts). Each is refused naming the file; nothing
// of the data folder changes.
TEST_F(Rebuild, AnExportThatCarriesNothingIsRefusedAndNothingChanges) {
    const QString writings = data() + u"御書本文.dat"_s;
    const QByteArray good = ReadBytes(writings);
    QString foreignHeader = u"\"ｼｽﾃﾑNo.\""_s;
    for (int i = 1; i <= 33; ++i)
        foreignHeader += u",\"項目%1\""_s.arg(i);
    QString foreignRows;
    for (int r = 1; r <= 3; ++r) {
        foreignRows += QString::number(10100 + r);
        for (int i = 1; i <= 33; ++i)
            foreignRows += u",\"値\""_s;
        foreignRows += u"\r\n"_s;
    }
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"header only",
         cp932::encode(DecodeExportText(good).section(u'\n', 0, 0) + u"\n\r\n"_s),
         u"書き出しファイルに見出し行のほかのレコードがないため、データの変換を中止しました。"
         u"データフォルダーは元のままです: "_s},
        {"only the key column", cp932::encode(u"\"ｼｽﾃﾑNo.\"\r\n10101\r\n10102\r\n"_s),
         u"書き出しファイルの見出し行に「ｼｽﾃﾑNo.」のほかにこのデータの列がないため、"
         u"データの変換を中止しました。見出し行の列名がこのデータのものか確かめてください。"
         u"データフォルダーは元のままです: "_s},
        {"the key column and 33 other names", cp932::encode(foreignHeader + u"\r\n"_s + foreignRows),
         u"書き出しファイルの見出し行に「ｼｽﾃﾑNo.」のほかにこのデータの列がないため、"
         u"データの変換を中止しました。見出し行の列名がこのデータのものか確かめてください。"
         u"データフォルダーは元のままです: "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(writings, c.bytes);
        const auto before = FolderBytes(data());
        const StartResult r = start(services());
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.messages, QStringList{c.message + writings});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_EQ(FolderBytes(data()), before);
    }
    // The tool's build refuses them as well (its check is the build's own).
    WriteBytes(writings, cases[0].bytes);
    QString error;
    EXPECT_FALSE(CheckExportHeaders(data(), &error));
    EXPECT_EQ(error, cases[0].message + writings);
    WriteBytes(writings, good);
    const StartResult r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    expectMemosBack();
}

