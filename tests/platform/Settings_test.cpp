#include "platform/Colors.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tavelor;

TEST(Settings, JapaneseSectionsRoundTripInTheIsolatedFolder) {
    tavelor::test::IsolatedSettings isolated;
    EXPECT_TRUE(SettingsFilePath().startsWith(isolated.folder()));
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1"), QStringLiteral("20")),
              QStringLiteral("20"));
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1"), QStringLiteral("24"));
    SaveSetting(QStringLiteral("@本文"), QStringLiteral("x"), QStringLiteral("120"));
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1")), QStringLiteral("24"));
    EXPECT_TRUE(QFile::exists(SettingsFilePath()));

    DeleteSetting(QStringLiteral("@本文"));
    EXPECT_EQ(GetSetting(QStringLiteral("@本文"), QStringLiteral("x"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1")), QStringLiteral("24"));
    DeleteSetting();
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("Gcm1")), QString());
}

TEST(Colors, OleAndSystemColours) {
    EXPECT_EQ(OleToRgb(0x00C0FFFF), 0xFFFFC0u);
    EXPECT_EQ(OleToRgb(0x00C0E0FF), 0xFFE0C0u);
    EXPECT_EQ(OleToRgb(0x00FFC0C0), 0xC0C0FFu);
    EXPECT_EQ(OleToRgb(0x8000000F), 0xF0F0F0u); // button face
    EXPECT_EQ(OleToRgb(0x80000005), 0xFFFFFFu); // window
    EXPECT_EQ(OleToRgb(0x8000000D), 0x0078D7u); // highlight
    EXPECT_EQ(HtmlColor(0x000000FF), QStringLiteral("#ff0000"));
    EXPECT_EQ(HtmlColor(0x00C0FFFF), QStringLiteral("#ffffc0"));
}

TEST(Settings, AFrozenStoreTakesNoMoreWrites) {
    tavelor::test::IsolatedSettings isolated;
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("0"));
    DeleteSetting();
    FreezeSettings();
    EXPECT_TRUE(SettingsFrozen());
    SaveSetting(QStringLiteral("@選択"), QStringLiteral("w"), QStringLiteral("6000"));
    SaveSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(QStringLiteral("@選択"), QStringLiteral("w"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_TRUE(QSettings(SettingsFilePath(), QSettings::IniFormat).allKeys().isEmpty());
}

// A settings file that cannot be read as a whole is copied aside once, before
// the first write replaces it; a sound file is never copied.
TEST(Settings, ADamagedFileIsKeptBeforeTheFirstWrite) {
    using tavelor::test::ReadBytes;
    using tavelor::test::WriteBytes;
    {
        tavelor::test::IsolatedSettings isolated;
        WriteBytes(SettingsFilePath(), "[opts]\nHelper=1\n");
        SaveSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("1"));
        EXPECT_TRUE(KeepDamagedSettingsFile().isEmpty());
        EXPECT_FALSE(QFile::exists(SettingsFilePath() + QStringLiteral(".damaged")));
    }
    tavelor::test::IsolatedSettings isolated;
    const QByteArray damaged = "[opts]\nHelper=0\n[unclosed\nw=6000\n";
    WriteBytes(SettingsFilePath(), damaged);
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("Helper")), QStringLiteral("0"));
    SaveSetting(QStringLiteral("@本文"), QStringLiteral("x"), QStringLiteral("120"));
    const QString copy = SettingsFilePath() + QStringLiteral(".damaged");
    EXPECT_EQ(ReadBytes(copy), damaged);
    EXPECT_EQ(KeepDamagedSettingsFile(), copy);
    // The program goes on with what it could read and what it wrote.
    EXPECT_EQ(GetSetting(QStringLiteral("@本文"), QStringLiteral("x")), QStringLiteral("120"));
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("Helper")), QStringLiteral("0"));
    // Later writes leave the copy as it was.
    SaveSetting(QStringLiteral("@本文"), QStringLiteral("x"), QStringLiteral("240"));
    EXPECT_EQ(ReadBytes(copy), damaged);
}
