#include "platform/LineFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// The bytes of a line file holding the given UTF-16 text after the BOM.
QByteArray utf16(const char16_t* text, bool bom = true) {
    QByteArray out;
    if (bom)
        out.append("\xFF\xFE", 2);
    for (const char16_t* p = text; *p; ++p) {
        out.append(static_cast<char>(*p & 0xFF));
        out.append(static_cast<char>(*p >> 8));
    }
    return out;
}

} // namespace

TEST(LineFile, WritesTheExactLayoutAndReadsItBack) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    const QStringList lines{QStringLiteral("53"), QString(), QStringLiteral("御書　本文"),
                            QStringLiteral("524.1")};
    QString error;
    ASSERT_TRUE(WriteLines(path, lines, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), utf16(u"53\r\n\r\n御書　本文\r\n524.1\r\n"));

    QStringList back;
    ASSERT_TRUE(ReadLines(path, back, &error)) << error.toStdString();
    EXPECT_EQ(back, lines);
}

TEST(LineFile, AnEmptyListIsJustTheMark) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("e.dax"));
    ASSERT_TRUE(WriteLines(path, {}, nullptr));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xFF\xFE", 2));
    LineFile file;
    ASSERT_TRUE(ReadLineFile(path, file, nullptr));
    EXPECT_TRUE(file.lines.empty());
}

TEST(LineFile, RefusesAValueWithALineBreakAndKeepsTheOldFile) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    ASSERT_TRUE(WriteLines(path, {QStringLiteral("old")}, nullptr));
    for (const QString& bad : {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("\r\n")}) {
        QString error;
        EXPECT_FALSE(WriteLines(path, {QStringLiteral("x"), bad}, &error));
        EXPECT_TRUE(error.contains(path));
        EXPECT_TRUE(error.contains(QStringLiteral("2 行目")));
    }
    EXPECT_EQ(ReadBytes(path), utf16(u"old\r\n"));
}

TEST(LineFile, BadFilesAreReportedWithTheirName) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected; // a word of the message
    };
    QByteArray odd = utf16(u"12\r\nab\r\n");
    odd.chop(1);
    const Case cases[] = {
        {"empty", QByteArray(), "途中で切れて"},
        {"odd byte count", odd, "途中で切れて"},
        {"last line without CR LF", utf16(u"12\r\nab"), "途中で切れて"},
        {"no byte-order mark", utf16(u"12\r\n", false), "形式が正しくありません"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromUtf8(c.name) + QStringLiteral(".dax"));
        WriteBytes(path, c.bytes);
        LineFile file;
        QString error;
        EXPECT_FALSE(ReadLineFile(path, file, &error)) << c.name;
        EXPECT_TRUE(error.contains(path)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.name << " " << error.toStdString();
        EXPECT_TRUE(file.lines.empty());
    }
    QString error;
    LineFile file;
    EXPECT_FALSE(ReadLineFile(dir.file(QStringLiteral("missing.dax")), file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("見つかりません")));
}

TEST(LineFile, ALoneCarriageReturnOrLineFeedStaysInItsValue) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("t.dax"));
    WriteBytes(path, utf16(u"a\rb\r\nc\nd\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadLines(path, lines, nullptr));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a\rb"), QStringLiteral("c\nd")}));
}
