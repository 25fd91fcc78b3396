/*
 * Checks the program's options from the store to the dialog, the settings writer and the open
 * windows, and their removal at uninstall. StoredSettingsChoice turns the store's fields into a
 * choice, SettingsWrites turns a choice into key and value pairs, and SaveSettingsChoice hands
 * such pairs to a writer and updates the store. ApplySettingsToWindows takes the compact mode from
 * the store, so the new value must be there before the call. The option tests share the global
 * store and begin by setting it to a known state.
 */
#include "main/ProgramSettings.h"

#include "help/Help.h"
#include "platform/Settings.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include "viewer/WritingsSearch.h"

#include <QSettings>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {


using Writes = QList<QPair<QString, QString>>;

// Later checks address the writes by their place in this order: 3 is BTFont, 5 is GmL1, 7 is HmL1
// and 10 is SmL2.
const QStringList kKeyOrder = {
    QStringLiteral("AutoDiv"), QStringLiteral("Itaiji"), QStringLiteral("Helper"),
    QStringLiteral("BTFont"),  QStringLiteral("Gcm1"),   QStringLiteral("GmL1"),
    QStringLiteral("GmL2"),    QStringLiteral("HmL1"),   QStringLiteral("HmL2"),
    QStringLiteral("SmL1"),    QStringLiteral("SmL2")};

// Order and repeats are kept, so a key written twice or in the wrong place makes the comparison
// fail.
QStringList KeysOf(const Writes& writes) {
    QStringList keys;
    for (const auto& w : writes)
        keys.append(w.first);
    return keys;
}

TEST(SettingsChoice, TheDefaultsAndTheBoxes) {
    StoreDefaultOptions();
    const SettingsChoice c = StoredSettingsChoice();
    EXPECT_EQ(c, SettingsChoice{});
    // The three flags are 0 or 1, so a sum of 3 means that all of them are on by default.
    EXPECT_EQ(c.autoDiv + c.itaiji + c.helper, 3);
    EXPECT_EQ(c.gcm1, 0);
    EXPECT_EQ(BalloonFontItems().at(c.btFont), QStringLiteral("標準"));
    EXPECT_EQ(BalloonFontItems().size(), 6);
    EXPECT_EQ(BalloonFontItems().last(), QStringLiteral("+5"));
    // The boxes come in the order of the six length keys. Box 0 (GmL1) offers 16 to 24 and box 5
    // (SmL2) 18 to 26.
    const auto& boxes = LineLengthBoxes();
    EXPECT_EQ(LineLengthItems(boxes[0]).front(), QStringLiteral("16"));
    EXPECT_EQ(LineLengthItems(boxes[0]).back(), QStringLiteral("24"));
    EXPECT_EQ(LineLengthItems(boxes[5]).front(), QStringLiteral("18"));
    EXPECT_EQ(LineLengthItems(boxes[5]).back(), QStringLiteral("26"));
    EXPECT_TRUE(VersionLabel().startsWith(QStringLiteral("TavelorViewer")));
    EXPECT_FALSE(VersionLabel().contains(QLatin1Char(' ')));
}

TEST(SettingsChoice, ConfirmWritesTheElevenKeysInOrderAndKeepsThemInMemory) {
    StoreDefaultOptions();
    SettingsChoice c;
    c.autoDiv = 0;
    c.helper = 0;
    c.btFont = 3;
    c.gcm1 = 1;
    // The values run from GmL1 to SmL2, so the fourth, 26, must arrive in HmL2. Here 24 and 26 are
    // the last items of their boxes and must still be accepted.
    c.lines = {24, 18, 17, 26, 16, 20};
    Writes writes;
    QStringList sections;
    // The writer collects the calls in place of a settings file, which lets the test see section,
    // key, value and order.
    SaveSettingsChoice(c, [&](const QString& section, const QString& key, const QString& value) {
        sections.append(section);
        writes.append({key, value});
    });
    EXPECT_EQ(KeysOf(writes), kKeyOrder);
    EXPECT_EQ(sections, QStringList(11, QStringLiteral("@設定")));
    const QStringList values = {QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("0"),
                                QStringLiteral("3"),  QStringLiteral("1"),  QStringLiteral("24"),
                                QStringLiteral("18"), QStringLiteral("17"), QStringLiteral("26"),
                                QStringLiteral("16"), QStringLiteral("20")};
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(writes[i].second, values[i]) << qPrintable(writes[i].first);
    const CorpusStore& s = Store();
    EXPECT_EQ(s.AutoDiv, QStringLiteral("0"));
    EXPECT_EQ(s.Gcm1, QStringLiteral("1"));
    EXPECT_EQ(s.BTFont, 3);
    EXPECT_EQ(s.GmL1, 24);
    EXPECT_EQ(s.HmL2, 26);
    // Reading the store again must give the same choice, although some options are kept there as
    // text and others as numbers.
    EXPECT_EQ(StoredSettingsChoice(), c);
}

// Stored values out of their boxes' ranges are shown, and written back, as
// the boxes' defaults: never -1 or "".
TEST(SettingsChoice, ValuesOutOfRangeGiveTheDefaults) {
    StoreDefaultOptions();
    CorpusStore& s = Store();
    // The font list has six items, so 9 is past the last index, 5, and falls back to 0.
    s.BTFont = 9;
    s.GmL1 = 30;
    s.GmL2 = 17; // below "18"
    s.SmL2 = -1;
    s.Helper = QStringLiteral("abc");
    const SettingsChoice shown = StoredSettingsChoice();
    EXPECT_EQ(shown.btFont, 0);
    EXPECT_EQ(shown.lines, (std::array<int, 6>{16, 18, 16, 18, 16, 18}));
    // A flag that is not a number reads as off. It does not return to the default, which for
    // Helper is 1.
    EXPECT_EQ(shown.helper, 0);
    EXPECT_EQ(BalloonFontIndex(-1), 0);
    // The function gives an index, not a length: in a box that starts at 18, the length 26 is item
    // 26 - 18 = 8.
    EXPECT_EQ(LineLengthIndex(LineLengthBoxes()[1], 26), 8);

    SettingsChoice bad;
    bad.btFont = -1;
    // Entry i of lines becomes write 5 + i: -1 comes out as "16" in write 5 and 100 as "16" in
    // write 7, while 25 lies inside its box and is kept in write 10.
    bad.lines = {-1, 0, 100, 18, 16, 25};
    for (const auto& [key, value] : SettingsWrites(bad)) {
        EXPECT_FALSE(value.isEmpty()) << qPrintable(key);
        EXPECT_NE(value, QStringLiteral("-1")) << qPrintable(key);
    }
    const Writes writes = SettingsWrites(bad);
    EXPECT_EQ(writes[3].second, QStringLiteral("0"));
    EXPECT_EQ(writes[5].second, QStringLiteral("16"));
    EXPECT_EQ(writes[7].second, QStringLiteral("16"));
    EXPECT_EQ(writes[10].second, QStringLiteral("25"));
}

// Viewers and a records window that log what the settings do to them.
class SettingsViewer : public FakePagedViewer {
public:
    using FakePagedViewer::FakePagedViewer;
    void Gcm1Change() override { record(QStringLiteral("Gcm1Change")); }
    void TateInit() override { record(QStringLiteral("TateInit")); }
};
// The sutra fake has its own base class, so the two recorders are repeated here rather than
// inherited from SettingsViewer.
class SettingsSutra : public FakeSutra {
public:
    using FakeSutra::FakeSutra;
    void Gcm1Change() override { record(QStringLiteral("Gcm1Change")); }
    void TateInit() override { record(QStringLiteral("TateInit")); }
};
class SettingsRecords : public FakeRecords {
public:
    using FakeRecords::FakeRecords;
    void Gcm1Change() override { record(QStringLiteral("Gcm1Change")); }
};

// Sets up a horizontal and a vertical viewer, a minimised vertical sutra viewer, and one normal
// and one minimised records window. Together they cover both outcomes: a call made at once, or a
// flag left for later.
class Applying : public ::testing::Test {
protected:
    void SetUp() override {
        StoreDefaultOptions();
        Store().Helper = QStringLiteral("0");
        horizontal = world.add<SettingsViewer>(WindowKind::Form2);
        vertical = world.add<SettingsViewer>(WindowKind::Form16);
        vertical->Muki1 = 1;
        minimisedVertical = world.add<SettingsSutra>();
        minimisedVertical->Muki1 = 1;
        minimisedVertical->normal = false;
        records = world.add<SettingsRecords>();
        minimisedRecords = world.add<SettingsRecords>();
        minimisedRecords->normal = false;
    }
    // Keeps the first word of each log entry, so the checks compare names of calls and ignore
    // whatever follows the first blank.
    QStringList calls(const QString& name) const {
        QStringList out;
        for (const QString& e : world.log.of(name))
            out.append(e.section(QLatin1Char(' '), 0, 0));
        return out;
    }

    FakeWorld world;
    SettingsViewer* horizontal = nullptr;
    SettingsViewer* vertical = nullptr;
    SettingsSutra* minimisedVertical = nullptr;
    SettingsRecords* records = nullptr;
    SettingsRecords* minimisedRecords = nullptr;
};

TEST_F(Applying, TheCompactModeReachesTheViewersOnlyWhenItChanged) {
    // Unchanged: no compact rebuild, but the vertical columns at every 確定.
    ApplySettingsToWindows(0, 0);
    EXPECT_EQ(calls(horizontal->name()), QStringList());
    EXPECT_EQ(calls(vertical->name()),
              (QStringList{QStringLiteral("TateInit"), QStringLiteral("Hyouji")}));
    EXPECT_EQ(calls(minimisedVertical->name()), QStringList());
    EXPECT_EQ(minimisedVertical->TateModFlag, 1);
    EXPECT_EQ(calls(records->name()), QStringList());
    EXPECT_EQ(horizontal->Gcm1ModFlag + minimisedRecords->Gcm1ModFlag, 0);

    // Changed: the normal windows rebuild now, the others at their next
    // activation.
    world.log.clear();
    // The first call already set this flag. Without clearing it, the check at the end would pass
    // even if the second call did nothing.
    minimisedVertical->TateModFlag = 0;
    // The arguments are the same zeros as before. The new value in the store is what makes this
    // call count as a change.
    Store().Gcm1 = QStringLiteral("1");
    ApplySettingsToWindows(0, 0);
    EXPECT_EQ(calls(horizontal->name()), QStringList{QStringLiteral("Gcm1Change")});
    // The order matters here: Gcm1Change comes first, then TateInit, and Hyouji last.
    EXPECT_EQ(calls(vertical->name()),
              (QStringList{QStringLiteral("Gcm1Change"), QStringLiteral("TateInit"),
                           QStringLiteral("Hyouji")}));
    EXPECT_EQ(calls(records->name()), QStringList{QStringLiteral("Gcm1Change")});
    EXPECT_EQ(calls(minimisedRecords->name()), QStringList());
    EXPECT_EQ(minimisedRecords->Gcm1ModFlag, 1);
    EXPECT_EQ(calls(minimisedVertical->name()), QStringList());
    EXPECT_EQ(minimisedVertical->Gcm1ModFlag, 1);
    EXPECT_EQ(minimisedVertical->TateModFlag, 1);
}

// One window's handler can unload another during the walk, so a window has to be checked again
// before each step. The walk must also go on: the records window still gets its call.
TEST_F(Applying, AViewerThatClosesOnTheWayIsLeftAlone) {
    Store().Gcm1 = QStringLiteral("1");
    // The first viewer's rebuild closes the vertical one.
    horizontal->onCall = [&](const QString& call) {
        if (call == QLatin1String("Gcm1Change"))
            vertical->unloadWindow();
    };
    ApplySettingsToWindows(0, 0);
    EXPECT_FALSE(calls(vertical->name()).contains(QStringLiteral("TateInit")));
    EXPECT_EQ(calls(records->name()), QStringList{QStringLiteral("Gcm1Change")});
}

TEST(Uninstall, EmptiesTheStoreAndNothingWritesItAfterwards) {
    IsolatedSettings isolated;
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1"), QStringLiteral("1"));
    SaveSetting(QStringLiteral("@目次"), QStringLiteral("x"), QStringLiteral("120"));
    UninstallSettings();
    EXPECT_TRUE(SettingsFrozen());
    // A save and a delete are both tried after the uninstall, since either could bring the file
    // back to life.
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("w"), QStringLiteral("6000"));
    DeleteSetting(QStringLiteral("@目次"));
    // Reads the file through a QSettings of its own, so the result does not depend on the
    // program's frozen functions.
    EXPECT_TRUE(QSettings(SettingsFilePath(), QSettings::IniFormat).allKeys().isEmpty());
}

} // namespace

// The four options read one way wherever they are read: the settings dialog,
// the balloon help, the viewers' search.
TEST(ProgramSettings, EveryReaderOfTheOptionsAgrees) {
    // An option is on when its whole text reads as the number 1. So "1.0" and " 1" are on, while
    // "2" is off although it is not zero, and "1abc" is off despite its first digit.
    const struct {
        const char16_t* text;
        bool on;
    } cases[] = {{u"1", true}, {u"1.0", true}, {u" 1", true}, {u"0", false},
                 {u"", false}, {u"2", false},   {u"abc", false}, {u"1abc", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        ResetStore();
        CorpusStore& s = Store();
        s.AutoDiv = s.Itaiji = s.Helper = s.Gcm1 = text;
        const SettingsChoice choice = StoredSettingsChoice();
        EXPECT_EQ(choice.autoDiv, c.on ? 1 : 0);
        EXPECT_EQ(choice.itaiji, c.on ? 1 : 0);
        EXPECT_EQ(choice.helper, c.on ? 1 : 0);
        EXPECT_EQ(choice.gcm1, c.on ? 1 : 0);
        EXPECT_EQ(HelperOn(), c.on);
        // The search corpus offers two of the options. Helper is also compared through HelperOn,
        // and Gcm1 through the dialog's choice alone.
        const WritingsSearchCorpus corpus(s);
        EXPECT_EQ(corpus.itaiji(), c.on);
        EXPECT_EQ(corpus.autoDiv(), c.on);
    }
    ResetStore();
}
