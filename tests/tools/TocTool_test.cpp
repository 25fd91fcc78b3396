// tavelor-tool toc over the caches of the small hand-made corpus
// (tests/support/SmallCorpus.h): the lines a reviewer compares with the main
// window's list.

#include "support/SmallCorpusCaches.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The caches read at start, written from the small corpus.
class SmallCorpusCaches : public SmallCorpusCacheFolder {
protected:
    static QStringList toc(const QStringList& options) {
        const ToolRun r = RunTool(QStringList{QStringLiteral("toc"), folder()} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(SmallCorpusCaches, EditionWithCrossReferences) {
    const QStringList expected = {
        QStringLiteral("1\t1001\t立正安国論\t209.01"),
        QStringLiteral("2\t3001\t聖愚問答抄\t350.01"),
        QStringLiteral("3\t3003\t聖愚問答抄下\t380.01"),
        QStringLiteral("4\t2001\t開目抄\t535.01"),
        QStringLiteral("5\t5001\t観心本尊抄\t702.01"),
        QStringLiteral("6\t4001\t報恩抄\t1192.01"),
        QStringLiteral("7\t7001\t三大秘法稟承事\t続1.01"),
        QStringLiteral("8\t8001\t断簡\t続2.01"),
        QStringLiteral("8 entries"),
    };
    EXPECT_EQ(toc({"--edition", "22", "--order", "0"}), expected);
}

TEST_F(SmallCorpusCaches, SystemOrderByDateHasNoPages) {
    const QStringList expected = {
        QStringLiteral("1\t1001\t立正安国論\t"), QStringLiteral("2\t3001\t聖愚問答抄\t"),
        QStringLiteral("3\t2001\t開目抄\t"),     QStringLiteral("4\t14611\t観心本尊抄送状\t"),
        QStringLiteral("5\t5001\t観心本尊抄\t"), QStringLiteral("6\t6001\t撰時抄\t"),
        QStringLiteral("7\t4001\t報恩抄\t"),     QStringLiteral("7 entries"),
    };
    EXPECT_EQ(toc({"--order", "1", "--edition", "0"}), expected);
}

TEST_F(SmallCorpusCaches, CategoriesSwitchedOff) {
    // Category 1 off: 開目抄 and its copy row, 観心本尊抄 go.
    const QStringList expected = {
        QStringLiteral("1\t1001\t立正安国論\t5.01"),
        QStringLiteral("2\t3001\t聖愚問答抄\t20.01"),
        QStringLiteral("3\t4001\t報恩抄\t60.01"),
        QStringLiteral("4\t6001\t撰時抄\t70.01"),
        QStringLiteral("5\t7001\t三大秘法稟承事\t80.01"),
        QStringLiteral("5 entries"),
    };
    EXPECT_EQ(toc({"--edition", "35", "--order", "0", "--categories", "10111111110"}), expected);
    EXPECT_EQ(toc({"--edition", "35", "--order", "0"}).size(), 9);
    EXPECT_EQ(toc({"--edition", "31", "--order", "1"}), QStringList{QStringLiteral("0 entries")});
}

TEST_F(SmallCorpusCaches, WrongArgumentsAreNamed) {
    struct Case {
        QStringList args;
        QString named;
    };
    const QString d = folder();
    const Case cases[] = {
        {{"toc", d, "--order", "0"}, "--edition"},
        {{"toc", d, "--edition", "22"}, "--order"},
        {{"toc", d, "--edition", "30", "--order", "0"}, "30"},
        {{"toc", d, "--edition", "x", "--order", "0"}, "x"},
        {{"toc", d, "--edition", "22", "--order", "2"}, "2"},
        {{"toc", d, "--edition", "22", "--order", "0", "--categories", "1111"}, "1111"},
        {{"toc", d, "--edition", "22", "--order", "0", "--categories", "1111111111a"},
         "1111111111a"},
        {{"toc", d, "--edition", "22", "--order", "0", "--pages"}, "--pages"},
        {{"toc", "--edition", "22", "--order", "0"}, "folder"},
        {{"toc", d + "/none", "--edition", "22", "--order", "0"}, "none"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A folder without the caches names the first one missing.
    ScratchDir empty;
    const ToolRun r = RunTool({"toc", empty.path(), "--edition", "0", "--order", "0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("御書本文.dax"))) << r.err.toStdString();
}
