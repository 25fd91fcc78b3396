// The loader's load on a normal start: what it loads and sets, the order of
// its steps (the settings after the views they need), and the hand-over to
// the main window.

#include "store/Loader.h"

#include "platform/Ini.h"
#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "platform/LineFile.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSampleData(data());
        Store().DataPath = data();
    }
    void TearDown() override { ResetStore(); }
    QString data() const { return scratch.path() + u"/Data/"_s; }

    LoaderServices services() {
        LoaderServices l;
        l.message = [this](const QString& text, MessageKind) { messages << text; };
        l.showMainWindow = [this](int mpos) {
            mainWindow << QString::number(mpos);
            return true;
        };
        return l;
    }

    ScratchDir scratch;
    IsolatedSettings settings;
    QStringList messages;
    QStringList mainWindow;
};

} // namespace

TEST_F(Loader, ANormalStartLoadsTheTablesSetsTheSelectionAndOpensTheMainWindow) {
    // Memo files left by an earlier rebuild are not read without MemoRestore.
    WriteBytes(data() + u"memo2.dat"_s, EncodeMemoFile({u"10101,\"古い\""_s}));
    struct AtYield {
        int contents = -1;
        bool bookmarks = true;
    } atYield;
    LoaderServices l = services();
    l.yield = [&] {
        atYield.contents = Store().MokListCount;
        atYield.bookmarks = QFile::exists(data() + u"vovaz.ini"_s);
    };
    ASSERT_TRUE(LoadStore(l));

    const CorpusStore& s = Store();
    EXPECT_EQ(mainWindow, QStringList{u"1"_s});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(s.CSel, (std::array<int, 11>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(s.Gk, 0);
    EXPECT_EQ(s.Kn, 0);
    EXPECT_EQ(s.SKn, 0);
    EXPECT_EQ(s.GkChanged, 0); // the table of contents was built
    EXPECT_EQ(s.DatMemoDirty, 0);
    EXPECT_EQ(s.HokMemoDirty, 0);
    EXPECT_EQ(s.SDatMemoDirty, 0);
    EXPECT_EQ(s.Dat(48, 1), QString());
    for (int group : {0, 1, 2, 6})
        EXPECT_EQ(s.DataLoaded[static_cast<size_t>(group)], 1) << group;
    EXPECT_EQ(s.DataLoaded[3], 0); // the chronology waits for its window
    EXPECT_EQ(s.DatItemCount, 35);
    EXPECT_GT(s.MokListCount, 0);
    EXPECT_GT(s.SMokListCount, 0);
    EXPECT_GT(s.DicListCount, 0);

    // The views were there before the settings were read.
    EXPECT_EQ(atYield.contents, s.MokListCount);
    EXPECT_FALSE(atYield.bookmarks);
    EXPECT_EQ(s.IniPath, data() + u"vovaz.ini"_s);
    const QString firstStart = s.Mok(1, s.MokList(1));
    EXPECT_FALSE(firstStart.isEmpty());
    EXPECT_EQ(GetIni(s.IniPath, u"BMark07"_s, u"Lpos"_s, u"none"_s), firstStart);
    EXPECT_EQ(GetIni(s.IniPath, u"SMark10"_s, u"Lpos"_s, u"none"_s), s.SMok(1, s.SMokList(1)));
    EXPECT_EQ(GetIni(s.IniPath, u"HMark01"_s, u"Mpos"_s, u"none"_s), s.Hok(9, 1));
    EXPECT_FALSE(s.Hok(9, 1).isEmpty());
}

// Without its main window the program could never write the memos back:
// the start stops, and says so.
TEST_F(Loader, NoMainWindowStopsTheStart) {
    LoaderServices l = services();
    l.showMainWindow = [](int) { return false; };
    EXPECT_FALSE(LoadStore(l));
    EXPECT_EQ(messages, QStringList{u"目次のウィンドウを開けないため、起動を中止しました。"_s});
}

TEST_F(Loader, ACacheThatCannotBeLoadedStopsTheStart) {
    QFile::remove(data() + u"辞書事典.dax"_s);
    EXPECT_FALSE(LoadStore(services()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(data() + u"辞書事典.dax"_s));
    EXPECT_TRUE(mainWindow.isEmpty());
    EXPECT_FALSE(QFile::exists(data() + u"vovaz.ini"_s));
}

TEST_F(Loader, MemosTheLastRunDidNotWriteBackComeBackFromTheJournal) {
    // The last run committed two memos of a unit and died before the end.
    ASSERT_TRUE(ReadData(0));
    const QString key = MemoKeyOf(MemoFiles()[1], Store().Dat, 3);
    const QString lines[] = {EncodeJournalRecord({u"memo3.dat"_s, key, u"先"_s}),
                             EncodeJournalRecord({u"memo3.dat"_s, key, u"記録のメモ"_s})};
    QByteArray journal;
    ASSERT_TRUE(EncodeLines({lines[0], lines[1]}, journal));
    WriteBytes(data() + u"memo-journal.dat"_s, journal);
    ResetStore();
    Store().DataPath = data();

    ASSERT_TRUE(LoadStore(services()));
    EXPECT_EQ(messages,
              QStringList{u"前回の終了時に保存されていなかったメモ 1 件を記録から戻しました。"_s});
    EXPECT_EQ(Store().Dat(49, 3), u"記録のメモ"_s);
    EXPECT_EQ(Store().DatMemoDirty, 0); // in the cache already
    EXPECT_FALSE(QFile::exists(data() + u"memo-journal.dat"_s));
    ResetStore();
    Store().DataPath = data();
    ASSERT_TRUE(ReadData(0));
    EXPECT_EQ(Store().Dat(49, 3), u"記録のメモ"_s);
}

// An unclosed section, and a value Qt would decode as a binary object.
struct DamagedSettingsFile {
    const char* name;
    const char* bytes;
};

class LoaderDamagedSettings : public Loader, public testing::WithParamInterface<DamagedSettingsFile> {};

TEST_P(LoaderDamagedSettings, IsToldAndKeptAndTheStartGoesOn) {
    const QByteArray damaged = GetParam().bytes;
    WriteBytes(SettingsFilePath(), damaged);
    UseSettingsFolder(settings.folder()); // as a new process finds it
    EXPECT_TRUE(LoadStore(services()));
    const QString copy = SettingsFilePath() + u".damaged"_s;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(copy));
    EXPECT_EQ(ReadBytes(copy), damaged);
    EXPECT_EQ(mainWindow.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoaderDamagedSettings,
    testing::Values(DamagedSettingsFile{"UnclosedSection", "[opts]\nHelper=0\n[unclosed\nw=6000\n"},
                    DamagedSettingsFile{"BinaryValue", "[opts]\nHelper=0\nGmL1=@Variant(\\0\\0\\0\\valid()\n"}),
    [](const testing::TestParamInfo<DamagedSettingsFile>& info) { return std::string(info.param.name); });
