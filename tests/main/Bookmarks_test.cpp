/*
 * Saves bookmarks to the ini file, loads them back and checks both the stored lines and what the
 * viewer does afterwards. The three viewer kinds keep separate sections: BMark for the writings,
 * HMark for the sutra and SMark for the documents. A writings bookmark also carries the selection
 * of edition, order and categories, which must be restored before the position, because a position
 * only has meaning within the list that the selection builds. The fake viewers log their calls, so
 * the order can be checked, and damaged bookmarks are written straight into the file.
 */
#include "main/Bookmarks.h"

#include "main/EditionSelection.h"
#include "platform/Cp932.h"
#include "platform/Ini.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The small corpus at start, with "vovaz.ini" as the start creates it (every
// bookmark "---").
class BookmarkFile : public ::testing::Test {
protected:
    // The order counts: the corpus is filled before the views are started on it, and DataPath
    // points to the scratch directory before RegInit runs.
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        CorpusStore& s = Store();
        s.DataPath = dir.path() + QLatin1Char('/');
        RegInit();
        // Three sutra lines in two chapters.
        for (int row = 1; row <= 3; ++row) {
            s.Hok.set(8, row, QStringLiteral("妙法蓮華経"));
            // Rows 1 and 2 belong to the first chapter and row 3 to the second, so a chapter can
            // be told from the line number.
            s.Hok.set(9, row, row < 3 ? QStringLiteral("序品第一") : QStringLiteral("方便品第二"));
            s.Hok.set(15, row, QStringLiteral("如是我聞%1").arg(row));
        }
        s.HokItemCount = 3;
    }

    QString path() const { return Store().IniPath; }

    // The lines of a section of the file, as the file holds them.
    QStringList section(const QString& name) const {
        // Reads the raw bytes instead of asking the ini functions, so the tests see the order, the
        // encoding and the CRLF line ends as stored.
        const QStringList lines =
            cp932::decode(ReadBytes(path())).split(QStringLiteral("\r\n"));
        QStringList found;
        bool in = false;
        for (const QString& line : lines) {
            // Any header ends the section before it, and only an exact match of the name opens the
            // wanted one.
            if (line.startsWith(QLatin1Char('['))) {
                in = line == QLatin1Char('[') + name + QLatin1Char(']');
                continue;
            }
            if (in && !line.isEmpty())
                found.append(line);
        }
        return found;
    }

    FakePagedViewer* writingsViewer(int mpos, int lpos) {
        auto* v = world.add<FakePagedViewer>(WindowKind::Form2);
        v->Mpos = mpos;
        v->Lpos = lpos;
        return v;
    }

    // The entries of the log of one window.
    QStringList logOf(const QString& name) const { return world.log.of(name); }

    // Constructed first and destroyed last, so the isolated settings outlast the directory and the
    // fake windows.
    IsolatedSettings settings;
    ScratchDir dir;
    FakeWorld world;
};

TEST_F(BookmarkFile, AWritingsBookmarkRestoresItsSelectionBeforeItsPlace) {
    // Eleven flags, one per category. They are stored as a string of digits in the same order:
    // 11010011110.
    const Categories someCategories = {1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0};
    Select(29, 1, someCategories);
    CorpusStore& s = Store();
    // The bookmark uses Mpos 3. With fewer entries in the contents, loading would pull it back and
    // the checks below would fail for the wrong reason.
    ASSERT_GE(s.MokListCount, 3);
    FakePagedViewer* v = writingsViewer(3, 5);
    QString error;
    ASSERT_TRUE(SaveBookmark(*v, 2, &error)) << qPrintable(error);
    // Lpos counts lines in the current order, so DatOrder has to translate it into a row of the
    // table before the title and excerpt can be read.
    const qint32 row = s.DatOrder(5);
    EXPECT_EQ(section(QStringLiteral("BMark02")),
              (QStringList{QStringLiteral("Gk=29"), QStringLiteral("Kn=1"),
                           QStringLiteral("CSel=11010011110"), QStringLiteral("Mpos=3"),
                           QStringLiteral("Lpos=5"), QStringLiteral("T1=") + s.Dat(6, row),
                           QStringLiteral("T2=") + s.Dat(8, row)}));
    // The other bookmarks are as the start wrote them.
    EXPECT_EQ(section(QStringLiteral("BMark01")).filter(QStringLiteral("T1=")),
              QStringList{QStringLiteral("T1=---")});

    // Loaded under another edition and order: the selection comes back, the
    // views are rebuilt (the viewer is refreshed in them) and only then the
    // viewer moves and shows its place.
    Select(0, 0);
    v->Mpos = 1;
    v->Lpos = 1;
    // Drops the calls made so far; the first entry after this belongs to LoadBookmark.
    world.log.clear();
    LoadBookmark(v, 2);
    EXPECT_EQ(s.Gk, 29);
    EXPECT_EQ(s.Kn, 1);
    EXPECT_EQ(s.CSel, someCategories);
    EXPECT_EQ(v->Mpos, 3);
    EXPECT_EQ(v->Lpos, 5);
    const QStringList calls = logOf(v->name());
    ASSERT_GE(calls.size(), 2);
    // GetBack has to come before the final Hyouji, since a refresh after the move could show a
    // place from the old list.
    EXPECT_TRUE(calls.front().startsWith(QStringLiteral("GetBack"))) << qPrintable(calls.join('|'));
    EXPECT_EQ(calls.back(), QStringLiteral("Hyouji Mpos=3 Lpos=5"));
}

TEST_F(BookmarkFile, ASutraBookmarkKeepsItsChapterAsText) {
    auto* v = world.add<FakeSutra>();
    v->Lpos = 3;
    v->Mpos = QStringLiteral("方便品第二");
    // The error text is optional: null is accepted.
    ASSERT_TRUE(SaveBookmark(*v, 1, nullptr));
    QStringList keys = section(QStringLiteral("HMark01"));
    // Sorted because the order of the keys is not part of this test.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Lpos=3"), QStringLiteral("Mpos=方便品第二"),
                                 QStringLiteral("T1=妙法蓮華経 方便品第二"),
                                 QStringLiteral("T2=如是我聞3")}));

    // A second viewer without a position of its own shows that the place comes from the file.
    auto* other = world.add<FakeSutra>();
    LoadBookmark(other, 1);
    EXPECT_EQ(other->Mpos, QStringLiteral("方便品第二"));
    EXPECT_EQ(other->Lpos, 3);
    EXPECT_EQ(logOf(other->name()).back(), QStringLiteral("Hyouji Lpos=3 Mpos=方便品第二"));

    // A line beyond the sutra: the last line, in its own chapter.
    PutIni(path(), QStringLiteral("HMark01"), QStringLiteral("Lpos"), QStringLiteral("40"));
    // The stored chapter contradicts the line on purpose. After the line is limited to 3, the
    // chapter is taken from that line and the stored text gives way.
    PutIni(path(), QStringLiteral("HMark01"), QStringLiteral("Mpos"), QStringLiteral("序品第一"));
    LoadBookmark(other, 1);
    EXPECT_EQ(other->Lpos, 3);
    EXPECT_EQ(other->Mpos, QStringLiteral("方便品第二"));
}

TEST_F(BookmarkFile, EachViewerKindSeesOnlyItsOwnBookmarks) {
    PutIni(path(), QStringLiteral("BMark01"), QStringLiteral("T1"), QStringLiteral("御書"));
    PutIni(path(), QStringLiteral("HMark01"), QStringLiteral("T1"), QStringLiteral("経"));
    PutIni(path(), QStringLiteral("SMark01"), QStringLiteral("T1"), QStringLiteral("史料"));
    // Bookmark numbers start at 1 but the previews at 0, so BMark01 is found at index 0.
    EXPECT_EQ(ReadBookmarkPreviews(WindowKind::Form2)[0].title, QStringLiteral("御書"));
    EXPECT_EQ(ReadBookmarkPreviews(WindowKind::Form7)[0].title, QStringLiteral("経"));
    const auto documents = ReadBookmarkPreviews(WindowKind::Form16);
    EXPECT_EQ(documents[0].title, QStringLiteral("史料"));
    // Never saved: what the start wrote.
    EXPECT_EQ(documents[1].title, kEmptyBookmarkText);
    EXPECT_EQ(documents[2].excerpt, kEmptyBookmarkText);
    // Another kind has none.
    EXPECT_EQ(ReadBookmarkPreviews(WindowKind::Form9)[0].title, QString());

    // A documents bookmark: the document's and the line's positions.
    auto* d = world.add<FakePagedViewer>(WindowKind::Form16);
    d->Mpos = 2;
    d->Lpos = 3;
    ASSERT_TRUE(SaveBookmark(*d, 3, nullptr));
    const CorpusStore& s = Store();
    // Just position and texts: the documents have no edition or categories, so Gk, Kn and CSel are
    // absent. The texts come from SDat through SDatOrder, not from Dat.
    EXPECT_EQ(section(QStringLiteral("SMark03")),
              (QStringList{QStringLiteral("Mpos=2"), QStringLiteral("Lpos=3"),
                           QStringLiteral("T1=") + s.SDat(6, s.SDatOrder(3)),
                           QStringLiteral("T2=") + s.SDat(9, s.SDatOrder(3))}));
    // Nothing is written for a window that keeps no bookmarks.
    const QByteArray before = ReadBytes(path());
    Fake<TextViewerWindow> stranger(nullptr, WindowKind::Form5);
    EXPECT_TRUE(BookmarkValues(stranger, 1).isEmpty());
    // Nothing to write counts as success, so a caller gets true although the file is unchanged.
    EXPECT_TRUE(SaveBookmark(stranger, 1, nullptr));
    EXPECT_EQ(ReadBytes(path()), before);
}

TEST_F(BookmarkFile, LongAndUnencodableTextsAreStoredWholeAndPreviewedOnACharacterBoundary) {
    CorpusStore& s = Store();
    FakePagedViewer* v = writingsViewer(1, 2);
    const qint32 row = s.DatOrder(2);
    // One single-byte character first: a cut at 254 bytes would split a
    // double-byte character.
    const QString excerpt = QStringLiteral("x") + QString(200, QChar(0x3042)); // 401 bytes
    s.Dat.set(8, row, excerpt);
    // The character U+20BB7 lies outside code page 932. It takes two UTF-16 units but must become
    // a single "?" in the file.
    s.Dat.set(6, row, QStringLiteral("立正") + QString::fromUcs4(U"\U00020BB7") +
                          QStringLiteral("論"));
    QString error;
    ASSERT_TRUE(SaveBookmark(*v, 1, &error)) << qPrintable(error);

    // The file holds all 401 bytes; the limit applies to reading the preview only.
    EXPECT_TRUE(section(QStringLiteral("BMark01")).contains(QStringLiteral("T2=") + excerpt));
    const auto previews = ReadBookmarkPreviews(WindowKind::Form2);
    // 254 bytes would hold "x", 126 double-byte characters and half of the next one. The cut
    // therefore falls back to 253 bytes, which are 127 characters.
    EXPECT_EQ(previews[0].excerpt, excerpt.left(127)); // "x" and 126 × "あ" = 253 bytes
    EXPECT_EQ(previews[0].title, QStringLiteral("立正?論"));
}

// A bookmark whose selection is not sound leaves the selection alone (and the
// table of contents with it); positions come into their lists.
TEST_F(BookmarkFile, AMalformedWritingsBookmarkKeepsTheSelection) {
    struct Case {
        const char* what;
        const char16_t* gk;
        const char16_t* kn;
        const char16_t* csel; // nullptr: the key is missing
    };
    // Each case breaks one value and leaves the others valid, so a failure points to the check for
    // that value.
    const Case cases[] = {
        {"edition 7", u"7", u"0", u"11111111110"},
        {"edition not a number", u"abc", u"0", u"11111111110"},
        {"order 2", u"29", u"2", u"11111111110"},
        {"no categories", u"29", u"0", nullptr},
        {"empty categories", u"29", u"0", u""},
        {"ten categories", u"29", u"0", u"1111111111"},
        {"twelve categories", u"29", u"0", u"111111111101"},
        {"a category 2", u"29", u"0", u"11111111112"},
    };
    CorpusStore& s = Store();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection that must survive. It differs from the edition 29 that most cases store,
        // so a bookmark wrongly applied would show.
        Select(22, 0);
        const int contents = s.MokListCount;
        ASSERT_GT(contents, 0);
        const QString sec = QStringLiteral("BMark03");
        // The positions are out of range at both ends: 9999 must come down to the last entry of
        // the contents and -4 up to 1.
        QList<IniValue> values = {{sec, QStringLiteral("Gk"), QString::fromUtf16(c.gk)},
                                  {sec, QStringLiteral("Kn"), QString::fromUtf16(c.kn)},
                                  {sec, QStringLiteral("Mpos"), QStringLiteral("9999")},
                                  {sec, QStringLiteral("Lpos"), QStringLiteral("-4")}};
        if (c.csel)
            values.append({sec, QStringLiteral("CSel"), QString::fromUtf16(c.csel)});
        // Emptying the file is needed for the case without categories, as otherwise the CSel of
        // the case before would still be there.
        WriteBytes(path(), QByteArray());
        ASSERT_TRUE(PutIniValues(path(), values));
        FakePagedViewer* v = writingsViewer(1, 1);
        LoadBookmark(v, 3);
        EXPECT_EQ(s.Gk, 22);
        EXPECT_EQ(s.Kn, 0);
        EXPECT_EQ(s.CSel, kAllCategories);
        EXPECT_EQ(s.MokListCount, contents);
        // A refused selection does not stop the move: the position is still taken from the
        // bookmark and limited to the unchanged contents.
        EXPECT_EQ(v->Mpos, contents);
        EXPECT_EQ(v->Lpos, 1);
    }
}

TEST(BookmarkSelectionOf, AcceptsOnlyTheElevenEditionsAndElevenFlags) {
    for (const EditionOption& o : EditionOptions()) {
        const auto choice = BookmarkSelection(QString::number(o.gk), QStringLiteral("1"),
                                              QStringLiteral("00000000001"));
        // The choice is dereferenced below, so a refused edition has to end the test here.
        ASSERT_TRUE(choice.has_value()) << o.gk;
        EXPECT_EQ(choice->gk, o.gk);
        EXPECT_EQ(choice->kn, 1);
        EXPECT_EQ(choice->csel, (std::array<int, 11>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    }
    // "29x" begins with a valid edition but must be refused as a whole, so the number may not be
    // read up to the first letter.
    for (const char* gk : {"21", "30", "36", "-1", "", "29x"}) {
        EXPECT_FALSE(BookmarkSelection(QString::fromLatin1(gk), QStringLiteral("0"),
                                       QStringLiteral("11111111110")))
            << gk;
    }
}

// The questions take the bookmark number itself, so 1 gives ①. NumberCaption takes an index from
// 0, so 1 gives 2, with a blank in front.
TEST(BookmarkTexts, QuestionsCarryTheCircledDigit) {
    EXPECT_EQ(bookmark_text::SaveQuestion(1),
              QStringLiteral("≪しおり①≫に保存してもよろしいですか？"));
    EXPECT_EQ(bookmark_text::LoadQuestion(3),
              QStringLiteral("≪しおり③≫を読込み移動してもよろしいですか？"));
    EXPECT_EQ(bookmark_text::NumberCaption(1), QStringLiteral(" 2"));
    EXPECT_EQ(BookmarkStemOf(WindowKind::Form7), QStringLiteral("HMark"));
}

} // namespace
