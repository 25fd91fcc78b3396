// The settings dialog with an isolated settings store: what it shows, 確定
// with the balloon help of an open window, the size boxes after "いいえ", and
// the uninstall.
// Picture: build/screenshots/settings_dialog.png.

#include "main/widgets/Form13.h"

#include "help/Help.h"
#include "main/widgets/Form3.h"
#include "main/widgets/MainDialogs.h"
#include "platform/Settings.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        StoreDefaultOptions();
        Store().QuitFlag = 0;
    }
    static QString stored(const QString& key) {
        return GetSetting(QStringLiteral("@設定"), key, QStringLiteral("none"));
    }

    IsolatedSettings settings;
    FakeNotices notices;
    FakeWorld world;
};

TEST_F(SettingsDialog, ShowsTheStoredSettingsAndConfirmStoresAndAppliesThem) {
    // Another window with balloon help on.
    Form3 other;
    SetTips(&other);
    ASSERT_TRUE(HasTips(&other));

    auto* main = world.add<FakeList>(WindowKind::Form9);
    auto seen = ActOnNextModal([&](QWidget* w) {
        auto* d = static_cast<Form13*>(w);
        SaveScreenshot(d, QStringLiteral("settings_dialog"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("設定"));
        EXPECT_TRUE(d->Check1->isChecked());
        EXPECT_TRUE(d->Check2->isChecked());
        EXPECT_TRUE(d->Check3->isChecked());
        EXPECT_FALSE(d->Check4->isChecked());
        EXPECT_EQ(d->Combo1->currentText(), QStringLiteral("標準"));
        QStringList sizes;
        for (QComboBox* c : d->sizeBoxes())
            sizes.append(c->currentText());
        EXPECT_EQ(sizes, (QStringList{QStringLiteral("16"), QStringLiteral("18"),
                                      QStringLiteral("16"), QStringLiteral("18"),
                                      QStringLiteral("16"), QStringLiteral("18")}));
        EXPECT_TRUE(d->Label1->text().startsWith(QStringLiteral("TavelorViewer")));
        EXPECT_EQ(QCursor::pos(), d->Command2->mapToGlobal(d->Command2->rect().center()));

        QTest::mouseClick(d->Check3, Qt::LeftButton); // balloons off
        QTest::mouseClick(d->Check4, Qt::LeftButton); // compact on
        d->Combo1->setCurrentIndex(2);
        d->Combo5->setCurrentIndex(8);
        QTest::mouseClick(d->Command3, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    ShowSettingsDialog(main);
    ASSERT_EQ(seen->name, QStringLiteral("Form13"));
    EXPECT_EQ(stored(QStringLiteral("Helper")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Gcm1")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("BTFont")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("HmL2")), QStringLiteral("26"));
    EXPECT_EQ(stored(QStringLiteral("AutoDiv")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("SmL2")), QStringLiteral("18"));
    EXPECT_EQ(Store().HmL2, 26);
    EXPECT_EQ(Store().Helper, QStringLiteral("0"));
    // The balloons went from every open window.
    EXPECT_FALSE(HasTips(&other));

    // Balloons on again: every open window gets them.
    ActOnNextModal([&](QWidget* w) {
        auto* d = static_cast<Form13*>(w);
        EXPECT_FALSE(d->Check3->isChecked());
        EXPECT_EQ(d->Combo1->currentIndex(), 2);
        QTest::mouseClick(d->Check3, Qt::LeftButton);
        QTest::mouseClick(d->Command3, Qt::LeftButton);
    });
    ShowSettingsDialog(main);
    EXPECT_TRUE(HasTips(&other));
    EXPECT_EQ(Store().QuitFlag, 0);
}

// Values out of their boxes open as the defaults and are never written as
// -1 or "".
TEST_F(SettingsDialog, StoredValuesOutOfRangeOpenAsTheDefaults) {
    Store().BTFont = 9;
    Store().GmL1 = 30;
    Form13 d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.Combo1->currentIndex(), 0);
    EXPECT_EQ(d.Combo2->currentText(), QStringLiteral("16"));
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("BTFont")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("GmL1")), QStringLiteral("16"));
}

// A settings file that cannot be written: "確定" says so once, naming the
// file, and the choice holds for the rest of the run.
TEST_F(SettingsDialog, ConfirmOnASettingsFileThatCannotBeWrittenTellsOnce) {
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath())); // a folder in the file's place
    for (int round = 0; round < 2; ++round) {
        Form13 d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.Check4, Qt::LeftButton); // compact on, then off
        QTest::mouseClick(d.Command3, Qt::LeftButton);
        if (round == 0) {
            EXPECT_EQ(Store().Gcm1, QStringLiteral("1")) << "in use for this run";
        }
    }
    EXPECT_EQ(notices.messages,
              QStringList{QStringLiteral("設定ファイルに書き込めません。"
                                         "変えた設定はこの起動の間だけ有効です: ") +
                          SettingsFilePath()});
    EXPECT_TRUE(notices.messages.value(0).endsWith(QStringLiteral("/TavelorViewer.ini")));
}

TEST_F(SettingsDialog, UninstallAnsweredNoKeepsTheDialogWithTheStoredSizes) {
    Store().GmL2 = 20;
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("GmL2"), QStringLiteral("20"));
    Form13 d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("20"));
    d.Combo3->setCurrentIndex(0);
    QTest::mouseClick(d.Check1, Qt::LeftButton);
    notices.answer = false;
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(notices.questions,
              QStringList{QStringLiteral("設定をすべて削除してプログラムを終了します\r\n"
                                         "よろしいですか?")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.uninstallConfirmed());
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("20"));
    EXPECT_FALSE(d.Check1->isChecked()) << "the check boxes keep what the user set";
    EXPECT_EQ(stored(QStringLiteral("GmL2")), QStringLiteral("20"));
    EXPECT_FALSE(SettingsFrozen());
}

// "はい": the dialog closes, the store is emptied and stays empty (the
// dialog's width is not written back), and the quit comes after the call
// that opened the dialog has returned.
TEST_F(SettingsDialog, UninstallAnsweredYesEmptiesTheStoreAfterTheDialogAndQuits) {
    SaveSetting(QStringLiteral("@目次"), QStringLiteral("x"), QStringLiteral("1200"));
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1"), QStringLiteral("1"));
    auto* main = world.add<FakeList>(WindowKind::Form9);
    notices.answer = true;
    bool openWhenAsked = false;
    ActOnNextModal([&](QWidget* w) {
        auto* d = static_cast<Form13*>(w);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        openWhenAsked = true;
        EXPECT_FALSE(d->isVisible());
        // Not yet: the dialog has only just closed.
        EXPECT_FALSE(stored(QStringLiteral("Gcm1")) == QStringLiteral("none"));
    });
    ShowSettingsDialog(main);
    EXPECT_TRUE(openWhenAsked);
    EXPECT_EQ(notices.questions.size(), 1);
    EXPECT_TRUE(QSettings(SettingsFilePath(), QSettings::IniFormat).allKeys().isEmpty());
    EXPECT_TRUE(world.log.of(main->name()).isEmpty()) << "the quit waits for the caller";
    EXPECT_TRUE(WaitFor([&] { return !world.log.of(main->name()).isEmpty(); }));
    EXPECT_EQ(Store().QuitFlag, 1);
    EXPECT_EQ(world.log.of(main->name()), QStringList{QStringLiteral("unload Mpos=0")});
    // What the ending windows would still store goes nowhere.
    SaveSetting(QStringLiteral("@目次"), QStringLiteral("x"), QStringLiteral("1300"));
    EXPECT_TRUE(QSettings(SettingsFilePath(), QSettings::IniFormat).allKeys().isEmpty());
}

} // namespace
