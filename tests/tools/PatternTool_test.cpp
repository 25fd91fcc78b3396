// The tool's pattern and match subcommands, as a reviewer runs them.

#include "tools/ToolRun.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using tavelor::test::RunTool;
using ToolResult = tavelor::test::ToolRun;

QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

TEST(PatternTool, PrintsOneLineWithThePattern) {
    struct Case {
        QStringList args;
        QString line;
    };
    const Case cases[] = {
        {{"--no-itaiji", "(1)"}, u(u"^(?=.*[(（][1１][)）])")},
        {{"--no-itaiji", u(u"人人")}, u(u"^(?=.*人々)")},
        {{"--no-itaiji", u(u"法華")}, u(u"^(?=.*法華)")},
        {{u(u"う")}, u(u"^(?=.*[うふ])")},
        {{"A"}, u(u"^(?=.*[aAａＡ])")},
        {{u(u"すゞ")}, u(u"^(?=.*すず)")},
        {{"--and", "a b"}, u(u"^(?=.*[aAａＡ])(?=.*[bBｂＢ])")},
        {{"--or", "--no-itaiji", "a b"}, u(u"^((?=.*a)|(?=.*b))")},
        {{"--not", "--no-itaiji", u(u"ab　c")}, u(u"^(?!.*(?:ab|c))")},
        {{u(u"　")}, QString()},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(QStringList{"pattern"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.line + QLatin1Char('\n')) << c.args.join(' ').toStdString();
    }
}

TEST(PatternTool, MatchPrintsOneOrZero) {
    struct Case {
        QString pattern;
        QString text;
        const char* out;
    };
    const Case cases[] = {
        {"^(?=.*a)(?=.*b)", "ab", "1\n"},
        {"^(?=.*a)(?=.*b)", "a\\nb", "0\n"},
        {"^(?!.*((?=.*a)|(?=.*b)))", "a\\nc", "1\n"},
        {"^(?!.*((?=.*a)|(?=.*b)))", "", "1\n"},
        {"[", "[", "0\n"},
        {"A", "a", "0\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool({"match", c.pattern, c.text});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, QString::fromLatin1(c.out)) << c.pattern.toStdString();
    }
}

TEST(PatternTool, NamesAWrongArgument) {
    const ToolResult r = RunTool({"pattern", "--xor", "a"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("--xor"));
    EXPECT_NE(RunTool({"pattern"}).exitCode, 0);
    EXPECT_NE(RunTool({"match", "a"}).exitCode, 0);
}
