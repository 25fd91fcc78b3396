// The search button's driver: the order of its steps, the clear, the notice,
// the refine button, SplitMode, and no second search while one runs.

#include "strings/Query.h"
#include "text/SearchDriver.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavelor;

namespace {

// Records every call; its search finds `hits` hits.
class LoggingHost : public SearchDriverHost {
public:
    QString box;
    int hits = 0;
    QStringList log;
    // Runs inside searchStarts, so a test can call back into the driver while its search is still
    // under way. Left empty it is skipped, since calling an empty std::function throws.
    std::function<void()> whileStarting;

    QString boxText() const override { return box; }
    // Stores the text as well as logging it, so a boxText() after the clear returns the emptied
    // box.
    void setBoxText(const QString& text) override {
        box = text;
        log << QStringLiteral("box=") + text;
    }
    int search(const QString& text) override {
        log << QStringLiteral("search ") + text;
        return hits;
    }
    void Hyouji() override { log << QStringLiteral("Hyouji"); }
    void notFound() override { log << QStringLiteral("notFound"); }
    void searchStarts() override {
        log << QStringLiteral("starts");
        if (whileStarting)
            whileStarting();
    }
    void searchEnds() override { log << QStringLiteral("ends"); }
    void boxLostFocus() override { log << QStringLiteral("lostFocus"); }
    void historyChanged(const QStringList& h) override { log << QStringLiteral("history ") + h.join(u'|'); }
    void counterLit(bool on) override { log << QStringLiteral("lit %1").arg(on); }
    void refineShown(bool on) override { log << QStringLiteral("refine %1").arg(on); }
};

} // namespace

TEST(SearchDriver, RunsItsStepsInOrder) {
    struct Case {
        const char* name;
        QString box;
        int clr;
        int hits;
        // What Kensaku returns: 0 for a search with text, 1 for a clear. The "blanks" case passes
        // clr 0 and still gets 1, because a box of only half- and full-width blanks is treated as
        // a clear.
        int ranWith;
        QStringList log;
    } cases[] = {
        {"hits", QStringLiteral("法華"), 0, 2, 0,
         {"lit 0", "starts", "lostFocus", "history 法華", "search 法華", "lit 1", "Hyouji",
          "refine 1", "ends"}},
        {"no hit", QStringLiteral("法華"), 0, 0, 0,
         {"lit 0", "starts", "lostFocus", "history 法華", "search 法華", "lit 0", "Hyouji",
          "refine 0", "notFound", "ends"}},
        {"clear", QStringLiteral("法華"), 1, 0, 1,
         {"box=", "lit 0", "starts", "lostFocus", "search ", "lit 0", "Hyouji", "ends"}},
        {"blanks", QStringLiteral(" 　 "), 0, 0, 1,
         {"box=", "lit 0", "starts", "lostFocus", "search ", "lit 0", "Hyouji", "ends"}},
    };
    for (const Case& c : cases) {
        // A new host and driver for each case, so the history line holds only that case's text.
        LoggingHost host;
        host.box = c.box;
        host.hits = c.hits;
        SearchDriver driver(host);
        // Starts from a nonzero value so that the 0 checked below must come from Kensaku.
        SplitMode = 2;
        EXPECT_EQ(driver.Kensaku(c.clr), c.ranWith) << c.name;
        EXPECT_EQ(host.log, c.log) << c.name << ": " << host.log.join(u',').toStdString();
        EXPECT_EQ(SplitMode, 0) << c.name;
        EXPECT_FALSE(driver.busy());
    }
}

TEST(SearchDriver, KeepsOneHistoryAndStartsNoSecondSearch) {
    LoggingHost host;
    SearchDriver driver(host);
    for (const char* text : {"甲", "乙", "甲", "丙"}) {
        host.box = QString::fromUtf8(text);
        driver.Kensaku(0);
    }
    // Newest first, and a repeat keeps its old place: 甲, then 乙 甲, the second 甲 changes nothing,
    // then 丙 乙 甲. Texts without hits are kept too, as hits is 0 throughout.
    EXPECT_EQ(driver.history(), (QStringList{QStringLiteral("丙"), QStringLiteral("乙"),
                                             QStringLiteral("甲")}));

    // A search asked for while one starts (from the events it lets run)
    // does nothing.
    int inner = 0;
    // Set only after the four searches above. If the inner call were not refused, it would reach
    // searchStarts again and recurse without end.
    host.whileStarting = [&] {
        EXPECT_TRUE(driver.busy());
        inner = driver.Kensaku(0);
    };
    host.log.clear();
    host.box = QStringLiteral("丁");
    EXPECT_EQ(driver.Kensaku(0), 0);
    // -1 marks the refused call; inner began as 0, which a completed search also returns.
    EXPECT_EQ(inner, -1);
    EXPECT_EQ(host.log.count(QStringLiteral("search 丁")), 1);
    // One notice, from the outer search; the refused call adds none.
    EXPECT_EQ(host.log.count(QStringLiteral("notFound")), 1);
    EXPECT_FALSE(driver.busy());
}
