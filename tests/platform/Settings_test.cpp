#include "platform/Colors.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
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

// Values that Qt's INI reader would decode as binary objects, however they
// are spelt with escapes and quotes, and values it reads as plain text.
TEST(Settings, ForeignValuesAreFoundThroughEscapesAndQuotes) {
    struct Case {
        const char* line;
        bool foreign;
    };
    const Case cases[] = {
        {"GmL1=@Variant(\\0\\0\\0\\valid()", true},
        {"k=@DateTime(\\0\\0)", true},
        {"k=\\x40Variant(\\0)", true},
        {"k=\\100Variant(\\0)", true},
        {"k=\\x10040Variant(\\0)", true}, // the code is kept to 16 bits
        {"k=@Vari\\qant(\\0)", true},     // an unknown escape gives nothing
        {"k=\"@\"  \"Variant(x)\"", true},
        {"k=  \"@Variant(x)\"", true},
        {"k=a, @Variant(x)", true},
        {"k=@@Variant(x)", false}, // how Qt writes our text "@Variant(x)"
        {"k=@Rect(1 2 3 4)", false},
        {"k=@ByteArray(abc)", false},
        {"k=\\x40Varian", false},
        {"Gcm1=20", false},
        {"k=\xE6\x97\xA5\xE6\x9C\xAC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsForeignSettingsValue(QByteArrayView(c.line)), c.foreign) << c.line;
}

TEST(Settings, OnlyTheLinesWithForeignValuesAreDropped) {
    // The file found by fuzzing: Qt's reader asked for 40 GB on it.
    const QByteArray found("[%40%U8A2D%U5B9A]\r\nGmL1=@Variant(\\0\\0\\0\\valid()\r\n"
                           "[General]\r\nx\\y=1\r\n");
    EXPECT_EQ(WithoutForeignSettingsValues(found),
              QByteArray("[%40%U8A2D%U5B9A]\r\n[General]\r\nx\\y=1\r\n"));
    // A value spread over two lines by an escaped line end: nothing is kept.
    EXPECT_EQ(WithoutForeignSettingsValues("[opts]\nHelper=0\nk=@\\\nVariant(\\0)\n"), QByteArray());
    const QByteArray sound("[opts]\nHelper=0\nk=\"a, b\"\n");
    EXPECT_EQ(WithoutForeignSettingsValues(sound), sound);
}

// A file with a foreign value is kept as ".damaged" and read without it,
// before Qt ever reads it: at the start and when it changes during the run.
TEST(Settings, AFileWithAForeignValueIsKeptAndReadWithoutIt) {
    using tavelor::test::ReadBytes;
    using tavelor::test::WriteBytes;
    const QByteArray foreign("[opts]\nHelper=0\nGmL1=@Variant(\\0\\0\\0\\valid()\nw=6000\n");
    tavelor::test::IsolatedSettings isolated;
    WriteBytes(SettingsFilePath(), foreign);
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("Helper")), QStringLiteral("0"));
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("w")), QStringLiteral("6000"));
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("GmL1"), QStringLiteral("none")),
              QStringLiteral("none"));
    const QString copy = SettingsFilePath() + QStringLiteral(".damaged");
    EXPECT_EQ(ReadBytes(copy), foreign);
    EXPECT_EQ(ReadBytes(SettingsFilePath()), QByteArray("[opts]\nHelper=0\nw=6000\n"));
    EXPECT_EQ(KeepDamagedSettingsFile(), copy);
    SaveSetting(QStringLiteral("opts"), QStringLiteral("Helper"), QStringLiteral("1"));
    EXPECT_EQ(ReadBytes(copy), foreign);

    // Changed by hand while the program runs.
    WriteBytes(SettingsFilePath(), "[opts]\nHelper=2\nx=@DateTime(\\0\\0\\0\\xff\\xff\\xff\\xff)\n");
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("Helper")), QStringLiteral("2"));
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("x"), QStringLiteral("none")),
              QStringLiteral("none"));
}

// When the copy cannot be made (a full disk), the file stays as it was and
// the run reads a cleaned copy of it.
TEST(Settings, AForeignFileThatCannotBeCopiedIsLeftAsItWas) {
    using tavelor::test::ReadBytes;
    using tavelor::test::WriteBytes;
    const QByteArray foreign("[opts]\nHelper=0\nGmL1=@Variant(" + QByteArray(200, 'x') + ")\n");
    tavelor::test::IsolatedSettings isolated;
    WriteBytes(SettingsFilePath(), foreign);
    {
        tavelor::test::FileSizeLimit limit(100);
        EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("Helper")), QStringLiteral("0"));
    }
    EXPECT_EQ(ReadBytes(SettingsFilePath()), foreign);
    EXPECT_FALSE(QFile::exists(SettingsFilePath() + QStringLiteral(".damaged")));
    EXPECT_EQ(GetSetting(QStringLiteral("opts"), QStringLiteral("GmL1"), QStringLiteral("none")),
              QStringLiteral("none"));
}

// A settings file that cannot be written is reported: the first time through
// the notice, naming the file, then on the error output only.
TEST(Settings, AWriteThatFailsIsToldOnceNamingTheFile) {
    tavelor::test::IsolatedSettings isolated;
    EXPECT_TRUE(SaveSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("0")));
    QFile::remove(SettingsFilePath());
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath())); // a folder in the file's place
    QStringList told;
    SetSettingsFailureNotice([&](const QString& message) { told << message; });
    EXPECT_FALSE(SaveSetting(QStringLiteral("@設定"), QStringLiteral("Helper"), QStringLiteral("1")));
    EXPECT_FALSE(SaveSetting(QStringLiteral("@本文"), QStringLiteral("x"), QStringLiteral("120")));
    SetSettingsFailureNotice({});
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("設定ファイルに書き込めません。変えた設定はこの起動の間だけ有効です: ") +
                           SettingsFilePath());
    EXPECT_TRUE(SettingsFilePath().endsWith(QStringLiteral("/TavelorViewer.ini")));
}
