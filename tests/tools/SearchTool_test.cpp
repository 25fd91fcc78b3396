// tavelor-tool search over the caches of the small hand-made corpus
// (tests/support/SmallCorpus.h): the format, the search kinds, and the same
// hits as the viewer's search over the same store; the sutra table over the
// sample corpus.

#include "store/CacheFiles.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "support/SmallCorpus.h"
#include "support/SmallCorpusCaches.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"
#include "sutra/SutraWalker.h"
#include "viewer/SplitSearch.h"
#include "viewer/WritingsSearch.h"
#include "corpus/StartViews.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class SearchToolCaches : public SmallCorpusCacheFolder {
protected:
    // The hit lines of the tool; the last line must be the count and time.
    static QStringList search(const QStringList& args) {
        const ToolRun r = RunTool(QStringList{QStringLiteral("search"), folder()} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        int hits = 0;
        const QStringList lines = LinesBeforeHitCount(r, &hits);
        EXPECT_EQ(hits, lines.size());
        return lines;
    }
    // The same search in this process, over the store at the start's views.
    static QStringList expected(const QString& query, SearchOp op, int splitMode) {
        FillSmallCorpus();
        StartViews();
        PlainSearchHost host;
        const CorpusStore& s = Store();
        WritingsSearchCorpus corpus(s);
        ViewerSearch v(WritingsSearchProfile(), corpus, host);
        while (v.SrOp() != op)
            v.Command1_MouseUp(true);
        host.box = query;
        SplitMode = splitMode;
        v.Kensaku(0);
        QStringList lines;
        for (int i = 1; i <= v.Srn(); ++i)
            lines.append(QStringLiteral("%1 %2 %3")
                             .arg(v.getSr(i, 0))
                             .arg(v.getSr(i, 1))
                             .arg(s.Dat(2, s.DatOrder(v.getSr(i, 1)))));
        return lines;
    }
};

QStringList systemNumbers(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out.append(line.section(QLatin1Char(' '), 2, 2));
    return out;
}

} // namespace

TEST_F(SearchToolCaches, OneLinePerHitInWalkOrder) {
    const QStringList lines = search({QStringLiteral("夫れ")});
    EXPECT_EQ(systemNumbers(lines), (QStringList{QStringLiteral("2002"), QStringLiteral("4002"),
                                                 QStringLiteral("6002")}));
    static const QRegularExpression hit(QStringLiteral("^\\d+ \\d+ \\d+$"));
    for (const QString& line : lines)
        EXPECT_TRUE(hit.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(lines, expected(QStringLiteral("夫れ"), SearchOp::And, 0));
}

TEST_F(SearchToolCaches, EveryKindOfSearch) {
    const struct {
        QStringList args;
        QString query;
        SearchOp op;
        int mode;
    } cases[] = {
        {{QStringLiteral("--or"), QStringLiteral("老狐 仏法")},
         QStringLiteral("老狐 仏法"),
         SearchOp::Or,
         0},
        {{QStringLiteral("--not"), QStringLiteral("夫れ")},
         QStringLiteral("夫れ"),
         SearchOp::Not,
         0},
        {{QStringLiteral("--split"), QStringLiteral("問答")},
         QStringLiteral("問答"),
         SearchOp::And,
         1},
        {{QStringLiteral("--kanji"), QStringLiteral("の観心")},
         QStringLiteral("の観心"),
         SearchOp::And,
         2},
        // No word 観心抄: the split search takes over.
        {{QStringLiteral("観心抄")}, QStringLiteral("観心抄"), SearchOp::And, 0},
    };
    for (const auto& c : cases) {
        const QStringList lines = search(c.args);
        EXPECT_FALSE(lines.isEmpty()) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(lines, expected(c.query, c.op, c.mode))
            << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(SearchToolCaches, PageJumpAndNothingFound) {
    EXPECT_EQ(systemNumbers(search({QStringLiteral("新修P50")})),
              (QStringList{QStringLiteral("2001"), QStringLiteral("2002")}));
    EXPECT_TRUE(search({QStringLiteral("--or"), QStringLiteral("存在しない")}).isEmpty());
}

TEST_F(SearchToolCaches, BadArgumentsAreNamed) {
    ToolRun r = RunTool({QStringLiteral("search"), folder()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no query"))) << r.err.toStdString();
    r = RunTool({QStringLiteral("search"), folder(), QStringLiteral("--or"),
                 QStringLiteral("--split"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 2);
    r = RunTool(
        {QStringLiteral("search"), folder(), QStringLiteral("--and"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--and")));
    r = RunTool(
        {QStringLiteral("search"), folder() + QStringLiteral("/none"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("/none")));
}

TEST(SearchTool, OverTheSampleCorpus) {
    ScratchDir dir;
    const QString data = dir.path() + QStringLiteral("/Data");
    const ToolRun build =
        RunTool({QStringLiteral("build"), QStringLiteral(TAVELOR_SOURCE_DIR "/sample"),
                 QStringLiteral("--out"), data});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    auto hits = [&](const QStringList& args) {
        const ToolRun r = RunTool(QStringList{QStringLiteral("search"), data} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList lines = r.lines();
        if (!lines.isEmpty())
            lines.removeLast();
        return systemNumbers(lines);
    };
    EXPECT_EQ(hits({QStringLiteral("法華経")}),
              (QStringList{QStringLiteral("10103"), QStringLiteral("10303")}));
    EXPECT_EQ(hits({QStringLiteral("法華経 月")}), QStringList{QStringLiteral("10103")});
    EXPECT_EQ(
        hits({QStringLiteral("--or"), QStringLiteral("法華経 月")}),
        (QStringList{QStringLiteral("10103"), QStringLiteral("10106"), QStringLiteral("10303")}));
    // The words 月法華 stand nowhere; their characters together only in 10103.
    EXPECT_EQ(hits({QStringLiteral("月法華")}), QStringList{QStringLiteral("10103")});
    EXPECT_EQ(hits({QStringLiteral("定本P101")}).size(), 5);
}

// The sutra's search: a reading in the kanji mode over 開結真読 finds the
// rows that hold every character it stands for (or their variants), each
// line with the chapter, the row and the 法華No.; the table and the scopes
// the tool refuses.
TEST(SearchTool, TheSutraTable) {
    ScratchDir dir;
    const QString data = dir.path() + QStringLiteral("/Data");
    const ToolRun build =
        RunTool({QStringLiteral("build"), QStringLiteral(TAVELOR_SOURCE_DIR "/sample"),
                 QStringLiteral("--out"), data});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    QString error;
    ASSERT_TRUE(tool::LoadStartViews(data, &error)) << error.toStdString();
    const CorpusStore& s = Store();
    auto holds = [](const QString& text, const QString& c) {
        const QList<uint> points = text.toUcs4();
        const std::vector<char32_t> chars = PatternCharacters(ItaiExpand(c, true));
        return std::any_of(chars.begin(), chars.end(),
                           [&](char32_t x) { return points.contains(static_cast<uint>(x)); });
    };
    struct Case {
        const char16_t* reading;
        std::vector<const char16_t*> characters; // at most four: each is needed
    } cases[] = {
        {u"べからず", {u"不", u"可"}},
        {u"是の如きを我聞きき", {u"是", u"如", u"我", u"聞"}},
        {u"仏住す", {u"仏", u"住"}},
    };
    const SutraChapters chapters(s);
    int found = 0;
    for (const Case& c : cases) {
        const QString reading = QString::fromUtf16(c.reading);
        const ToolRun r = RunTool({QStringLiteral("search"), data, QStringLiteral("--table"),
                                   QStringLiteral("Hok"), QStringLiteral("--scope"),
                                   QStringLiteral("2"), QStringLiteral("--kanji"), reading});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        int count = 0;
        const QStringList lines = LinesBeforeHitCount(r, &count);
        QStringList expected;
        for (int row = 1; row <= s.HokItemCount; ++row) {
            const QString& text = s.Hok(13, row);
            if (std::all_of(c.characters.begin(), c.characters.end(),
                            [&](const char16_t* ch) { return holds(text, QString::fromUtf16(ch)); }))
                expected.append(QStringLiteral("%1 %2 %3")
                                    .arg(chapters.chapterOf(row))
                                    .arg(row)
                                    .arg(s.Hok(1, row)));
        }
        EXPECT_EQ(lines, expected) << reading.toStdString();
        found += static_cast<int>(lines.size());
    }
    EXPECT_GT(found, 0);
    ResetStore();

    struct Bad {
        QStringList args;
        const char* named;
    } bad[] = {
        {{QStringLiteral("--table"), QStringLiteral("Xyz"), QStringLiteral("x")}, "Xyz"},
        {{QStringLiteral("--table"), QStringLiteral("Hok"), QStringLiteral("--scope"),
          QStringLiteral("4"), QStringLiteral("x")},
         "4"},
        {{QStringLiteral("--table"), QStringLiteral("Hok"), QStringLiteral("--scope"),
          QStringLiteral("-1"), QStringLiteral("x")},
         "-1"},
        {{QStringLiteral("--table")}, "--table"},
    };
    for (const Bad& b : bad) {
        const ToolRun e = RunTool(QStringList{QStringLiteral("search"), data} + b.args);
        EXPECT_EQ(e.exitCode, 2) << b.named;
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(b.named))) << e.err.toStdString();
    }
}

TEST(SearchTool, TheDocumentsOfTheSampleCorpusByTab) {
    ScratchDir dir;
    const QString data = dir.path() + QStringLiteral("/Data");
    const ToolRun build =
        RunTool({QStringLiteral("build"), QStringLiteral(TAVELOR_SOURCE_DIR "/sample"),
                 QStringLiteral("--out"), data});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    auto run = [&](const QStringList& args) {
        return RunTool(QStringList{QStringLiteral("search"), data, QStringLiteral("--table"),
                                   QStringLiteral("SDat")} +
                       args);
    };
    const struct {
        QStringList args;
        QStringList lines;
    } cases[] = {
        // 原型活用 (the line as written) by default: <Mpos> <Lpos> <ｼｽﾃﾑNo.>;
        // the words of the reading are not in it.
        {{QStringLiteral("沙汰")}, {QStringLiteral("1 3 50103"), QStringLiteral("1 4 50104")}},
        {{QStringLiteral("--scope"), QStringLiteral("0"), QStringLiteral("--or"),
          QStringLiteral("寄進の地")},
         {}},
        // 漢文成形.
        {{QStringLiteral("--scope"), QStringLiteral("1"), QStringLiteral("可早")},
         {QStringLiteral("1 3 50103")}},
        // 読下本文, OR.
        {{QStringLiteral("--scope"), QStringLiteral("2"), QStringLiteral("--or"),
          QStringLiteral("修造 畠")},
         {QStringLiteral("2 7 50202"), QStringLiteral("3 11 50302")}},
    };
    static const QRegularExpression count(QStringLiteral("^(\\d+) hits in \\d+ ms$"));
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        const QString name = c.args.join(QLatin1Char(' '));
        ASSERT_EQ(r.exitCode, 0) << name.toStdString() << r.err.toStdString();
        QStringList lines = r.lines();
        ASSERT_FALSE(lines.isEmpty());
        const auto m = count.match(lines.takeLast());
        ASSERT_TRUE(m.hasMatch()) << name.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), c.lines.size()) << name.toStdString();
        EXPECT_EQ(lines, c.lines) << name.toStdString();
    }

    // An unknown table, a scope outside the tabs: named, status 2.
    const struct {
        QStringList args;
        QString named;
    } bad[] = {
        {{QStringLiteral("search"), data, QStringLiteral("--table"), QStringLiteral("SMok"),
          QStringLiteral("x")},
         QStringLiteral("unknown table: SMok")},
        {{QStringLiteral("search"), data, QStringLiteral("--table"), QStringLiteral("SDat"),
          QStringLiteral("--scope"), QStringLiteral("4"), QStringLiteral("x")},
         QStringLiteral("no scope 4 in SDat (0-3)")},
        {{QStringLiteral("search"), data, QStringLiteral("--table"), QStringLiteral("SDat"),
          QStringLiteral("--scope"), QStringLiteral("-1"), QStringLiteral("x")},
         QStringLiteral("no scope -1 in SDat (0-3)")},
        {{QStringLiteral("search"), data, QStringLiteral("--table")},
         QStringLiteral("--table needs a table name")},
    };
    for (const auto& b : bad) {
        const ToolRun r = RunTool(b.args);
        EXPECT_EQ(r.exitCode, 2) << b.named.toStdString();
        EXPECT_TRUE(r.err.contains(b.named)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}
