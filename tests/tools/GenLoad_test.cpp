// tavelor-tool gen and load: the output formats, and a generated corpus that
// is coherent as far as the store knows it.

#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "store/Version.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace tavelor;
using tavelor::test::ScratchDir;

namespace {

using tavelor::test::RunTool;
using ToolResult = tavelor::test::ToolRun;

// The corpus of scale 0.05, generated once for the tests of this file.
class GeneratedCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        gen = new ToolResult(RunTool({QStringLiteral("gen"), dir->path(), QStringLiteral("--scale"),
                                      QStringLiteral("0.05")}));
    }
    static void TearDownTestSuite() {
        delete gen;
        delete dir;
    }
    void loadAll() {
        ResetStore();
        Store().DataPath = dir->path() + QLatin1Char('/');
        for (int group : {0, 1, 2, 3, 6}) {
            QString error;
            ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
        }
    }
    static ScratchDir* dir;
    static ToolResult* gen;
};

ScratchDir* GeneratedCorpus::dir = nullptr;
ToolResult* GeneratedCorpus::gen = nullptr;

} // namespace

TEST_F(GeneratedCorpus, GenAndLoadPrintTheirCounts) {
    ASSERT_EQ(gen->exitCode, 0) << gen->err.toStdString();
    const QStringList expected = {
        QStringLiteral("Dat 1750"), QStringLiteral("Mok 50"),    QStringLiteral("Dic 2000"),
        QStringLiteral("Hok 150"),  QStringLiteral("Sok 4"),     QStringLiteral("Kam 68"),
        QStringLiteral("Nen 360"),  QStringLiteral("Nek 35"),    QStringLiteral("Tyu 155"),
        QStringLiteral("Hon 10"),   QStringLiteral("SDat 1900"), QStringLiteral("SMok 48")};
    EXPECT_EQ(gen->lines(), expected);

    const ToolResult load = RunTool({QStringLiteral("load"), dir->path()});
    ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
    const QStringList lines = load.lines();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 6), expected.mid(0, 6));
    EXPECT_EQ(lines[6], expected[10]);
    EXPECT_EQ(lines[7], expected[11]);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^loaded in \\d+ ms$")).match(lines[8]).hasMatch())
        << lines[8].toStdString();
}

// A generated folder is a whole set of caches of this version: the program
// starts on it normally.
TEST_F(GeneratedCorpus, AGeneratedFolderStartsNormally) {
    ASSERT_EQ(gen->exitCode, 0) << gen->err.toStdString();
    EXPECT_EQ(ReadVersionFile(dir->path() + QLatin1Char('/')), VersionText());
    EXPECT_EQ(DecideStart(dir->path() + QLatin1Char('/')).kind, StartKind::Normal);
}

TEST_F(GeneratedCorpus, WritingsRecordsAndOrdersAgree) {
    loadAll();
    const CorpusStore& s = Store();
    // Unique system numbers; every record names a heading unit of its writing.
    std::set<QString> sysNos;
    for (int r = 1; r <= s.DatItemCount; ++r)
        EXPECT_TRUE(sysNos.insert(s.Dat(2, r)).second) << r;
    EXPECT_TRUE(s.Dat(9, 1).startsWith(QStringLiteral("◆")));
    // Every heading starts a record's writing, or a section without a record.
    std::set<QString> recordSysNos;
    for (int m = 1; m <= s.MokItemCount; ++m)
        recordSysNos.insert(s.Mok(3, m));
    int sections = 0;
    for (int r = 1; r <= s.DatItemCount; ++r) {
        if (!s.Dat(9, r).startsWith(QStringLiteral("◆")) || recordSysNos.count(s.Dat(2, r)))
            continue;
        ++sections;
        EXPECT_TRUE(s.Dat(9, r).endsWith(QStringLiteral("下"))) << r;
    }
    EXPECT_GT(sections, 0);
    for (int m = 1; m <= s.MokItemCount; ++m) {
        const int unit = ValInt(s.Mok(3, m)) - 10000;
        ASSERT_EQ(s.Dat(2, unit), s.Mok(3, m)) << m;
        EXPECT_TRUE(s.Dat(9, unit).startsWith(QStringLiteral("◆"))) << m;
        EXPECT_EQ(s.Dat(4, unit), s.Mok(4, m)) << m;
        for (const Edition& e : Editions()) {
            if (e.mokCol > 0) {
                EXPECT_EQ(s.Mok(e.mokCol, m), s.Dat(e.gk, unit)) << m;
            }
        }
    }
    // Each stored order lists every unit of the edition once, by ascending
    // page.line; the printed editions leave some writings out.
    int leftOut = 0;
    for (const Edition& e : Editions()) {
        int inEdition = 0;
        for (int r = 1; r <= s.DatItemCount; ++r)
            inEdition += e.gk == 0 || !s.Dat(e.gk, r).isEmpty() ? 1 : 0;
        const int count = s.Dat.intAt(e.orderField, 0);
        ASSERT_EQ(count, inEdition) << e.gk;
        leftOut += s.DatItemCount - count;
        std::set<int> seen;
        double previous = -1;
        for (int i = 1; i <= count; ++i) {
            const int row = s.Dat.intAt(e.orderField, i);
            ASSERT_TRUE(row >= 1 && row <= s.DatItemCount);
            EXPECT_TRUE(seen.insert(row).second);
            const double key = e.gk == 0 ? row : s.Dat.num(e.gk, row);
            EXPECT_GT(key, previous) << e.gk << " " << i;
            EXPECT_EQ(NumText(key), e.gk == 0 ? s.Dat(0, row) : s.Dat(e.gk, row));
            previous = key;
        }
    }
    EXPECT_GT(leftOut, 0);
}

// The tables of contents of the generated corpus: cross-reference rows in the
// printed editions, copy rows in the collections, all within the capacity.
TEST_F(GeneratedCorpus, TablesOfContentsHaveRoomForTheirRows) {
    loadAll();
    const CorpusStore& s = Store();
    test::StartViews();
    EXPECT_EQ(s.MokListTotal, s.MokItemCount0 - 1); // all but the last loaded row
    EXPECT_EQ(s.MokMarkOffCount, 2);                // 聖愚問答抄 and 御義口伝 sections
    for (const Edition& e : Editions()) {
        const ContentsBuildReport report = test::Select(e.gk, 0);
        EXPECT_EQ(report.rowsNotAdded, 0) << e.gk;
        EXPECT_EQ(report.unmatchedGroups, 0) << e.gk;
        if (e.gk > 0) {
            EXPECT_GT(s.MokItemCount, s.MokItemCount0) << e.gk;
        }
        EXPECT_GT(s.MokListCount, 0) << e.gk;
    }
}

TEST_F(GeneratedCorpus, DictionaryDocumentsAndChronologyAreCoherent) {
    loadAll();
    const CorpusStore& s = Store();
    // Stored dictionary views: the count in (3, 1), a permutation in field 5.
    ASSERT_EQ(s.Dic.intAt(3, 1), s.DicItemCount);
    std::set<int> positions;
    for (int k = 1; k <= s.DicItemCount; ++k) {
        EXPECT_EQ(s.Dic.intAt(4, k), k);
        positions.insert(s.Dic.intAt(5, k));
    }
    EXPECT_EQ(static_cast<int>(positions.size()), s.DicItemCount);
    EXPECT_EQ(*positions.begin(), 1);

    // Document lines in row order; each index entry names its first line.
    EXPECT_EQ(s.SDat.intAt(1, 0), s.SDatItemCount);
    for (int d = 1; d <= s.SMokItemCount; ++d) {
        const int first = ValInt(s.SMok(3, d)) - 50000;
        EXPECT_EQ(s.SDat(2, first), s.SMok(3, d));
        EXPECT_TRUE(s.SDat(9, first).startsWith(QStringLiteral("◆")));
        EXPECT_TRUE(s.SMok(1, d).isEmpty());
    }

    // Chronology links name real rows; rulers hold line breaks in memory.
    int links = 0;
    for (int r = 1; r <= s.NenItemCount; ++r) {
        EXPECT_TRUE(s.Nen(9, r).contains(QLatin1Char('\n')));
        const int mok = s.Nen.intAt(27, r);
        if (mok > 0) {
            ++links;
            EXPECT_EQ(s.Dat(2, s.Nen.intAt(24, r)), s.Nen(20, r));
            EXPECT_EQ(s.Mok(3, mok), s.Nen(20, r));
        } else if (!s.Nen(23, r).isEmpty()) {
            EXPECT_EQ(s.SMok(2, s.Nen.intAt(24, r)), s.Nen(23, r));
        } else {
            EXPECT_EQ(s.Nen(24, r), QStringLiteral("0"));
        }
    }
    EXPECT_GT(links, 0);
}

TEST(ToolErrors, BadArgumentsAndBadCachesAreNamed) {
    ScratchDir dir;
    struct Case {
        QStringList args;
        QString named;
    };
    const Case cases[] = {
        {{QStringLiteral("gen"), dir.path(), QStringLiteral("--scale"), QStringLiteral("2")},
         QStringLiteral("--scale")},
        {{QStringLiteral("gen"), dir.path(), QStringLiteral("--scale"), QStringLiteral("x")},
         QStringLiteral("x")},
        {{QStringLiteral("gen")}, QStringLiteral("folder")},
        {{QStringLiteral("gen"), dir.path(), QStringLiteral("--cp932")}, QStringLiteral("--exports")},
        {{QStringLiteral("load"), dir.file(QStringLiteral("none"))}, QStringLiteral("none")},
        // An empty folder: the first cache of group 0 is missing.
        {{QStringLiteral("load"), dir.path()}, QStringLiteral("御書本文.dax")},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
