// tavelor-tool dict over the bundled sample corpus: a headword, a passage
// and an explanation query, the hits the reading rules removed, and the
// errors.

#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavelor::test;

namespace {

class DictTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        const ToolRun build =
            RunTool({QStringLiteral("build"), QStringLiteral(TAVELOR_SOURCE_DIR "/sample"),
                     QStringLiteral("--out"), data()});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir; }
    static QString data() { return dir->path() + QStringLiteral("/Data"); }

    // The lines before the count and time, which must be last.
    static QStringList dict(const QStringList& args) {
        const ToolRun r = RunTool(QStringList{QStringLiteral("dict"), data()} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        int hits = 0;
        const QStringList lines = LinesBeforeHitCount(r, &hits);
        EXPECT_EQ(hits, lines.filter(QRegularExpression(QStringLiteral("^\\d+\t"))).size());
        return lines;
    }
    static ScratchDir* dir;
};

ScratchDir* DictTool::dir = nullptr;

} // namespace

TEST_F(DictTool, AHeadword) {
    EXPECT_EQ(
        dict({QStringLiteral("方便品")}),
        (QStringList{QStringLiteral("1\t6\t方便\tほうべん"),
                     QStringLiteral("2\t7\t方便品\tほうべんぼん"), QStringLiteral("shown 2")}));
}

TEST_F(DictTool, APassage) {
    // The longest headword standing in the passage is shown.
    EXPECT_EQ(dict({QStringLiteral("法華経の方便品に諸法実相と十如是を説く")}),
              (QStringList{QStringLiteral("1\t12\t諸法実相\tしょほうじっそう"),
                           QStringLiteral("2\t11\t十如是\tじゅうにょぜ"),
                           QStringLiteral("3\t6\t方便\tほうべん"),
                           QStringLiteral("4\t7\t方便品\tほうべんぼん"),
                           QStringLiteral("5\t1\t法華経\tほけきょう"), QStringLiteral("shown 1")}));
}

TEST_F(DictTool, AnExplanationQuery) {
    const QStringList lines = dict({QStringLiteral("--explanation"), QStringLiteral("法華経")});
    EXPECT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.first(),
              QStringLiteral("1\t4\t観普賢菩薩行法経\tかんふげんぼさつぎょうほうきょう"));
    EXPECT_EQ(lines.last(), QStringLiteral("shown 1"));
}

TEST_F(DictTool, TheHitsTheRulesRemoved) {
    const QStringList args{QStringLiteral("--removed"), QStringLiteral("いかにかおうべき")};
    EXPECT_EQ(dict(args),
              (QStringList{QStringLiteral("-\t30\t花押\tかおう\tG2"), QStringLiteral("shown 0")}));
    EXPECT_EQ(dict({QStringLiteral("いかにかおうべき")}), QStringList{QStringLiteral("shown 0")});
}

TEST_F(DictTool, Errors) {
    struct Case {
        QStringList args;
        int exitCode;
        QString named;
    };
    const Case cases[] = {
        {{}, 2, QStringLiteral("no data folder")},
        {{data()}, 2, QStringLiteral("no query")},
        {{data(), QStringLiteral("--exact"), QStringLiteral("経")}, 2, QStringLiteral("--exact")},
        {{data(), QStringLiteral("経"), QStringLiteral("論")}, 2, QStringLiteral("論")},
        {{dir->path() + QStringLiteral("/none"), QStringLiteral("経")},
         1,
         dir->path() + QStringLiteral("/none")},
        {{dir->path(), QStringLiteral("経")}, 1, QStringLiteral(".dax")},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool(QStringList{QStringLiteral("dict")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
    }
    // A blank query is no error: nothing is found.
    EXPECT_EQ(dict({QStringLiteral("　")}), QStringList{QStringLiteral("shown 0")});
}
