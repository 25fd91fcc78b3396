// Where a chronology row leads: the opener calls of its writing and its
// document, and the chronology's sutra viewer, over fake windows.

#include "chronology/LinkGo.h"

#include "store/Store.h"
#include "support/FakeWindows.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

using Calls = std::vector<LinkCall>;

// The writings' table of contents lists the writings 100, 101, 102 (field
// 3) at positions 1..3; the text order lists the units 5000..5003 (field 2)
// at 1..4; the documents index the documents 7000, 7001 (field 2) at 1, 2.
void FillLists() {
    // The store is shared by the tests, so whatever an earlier one left, even one that an ASSERT
    // ended early, goes before the lists are filled.
    ResetStore();
    CorpusStore& s = Store();
    for (int k = 1; k <= 3; ++k) {
        // Rows are shifted against list positions, here by 10 and below by 20 and 30, so a row
        // number returned in place of a position shows up. Writing 101 (k = 2) is in row 12 but at
        // position 2.
        s.Mok.set(3, k + 10, QString::number(99 + k));
        s.MokList.set(k, k + 10);
    }
    s.MokListCount = 3;
    for (int k = 1; k <= 4; ++k) {
        s.Dat.set(2, k + 20, QString::number(4999 + k));
        s.DatOrder.set(k, k + 20);
    }
    s.DatOrderCount = 4;
    for (int k = 1; k <= 2; ++k) {
        s.SMok.set(2, k + 30, QString::number(6999 + k));
        s.SMokList.set(k, k + 30);
    }
    s.SMokListCount = 2;
    // Indexes 0 to 10, with only 2 off. The cases below use category 2 for the switched-off entry,
    // and 12 and -1 for values outside the array.
    s.CSel = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
}

// All fields are text, so a case can hold an empty link, a category that is no number, or a number
// with leading zeros.
struct NenLinks {
    const char16_t* kind;     // field 15
    const char16_t* category; // field 17
    const char16_t* note;     // field 19
    const char16_t* writing;  // field 20
    const char16_t* document; // field 23
};

// Rewrites row 1 with all five fields, so no case inherits a link from the one before. The count
// of 1 puts rows 0 and 2 out of range.
void SetRow(const NenLinks& r) {
    CorpusStore& s = Store();
    s.Nen.set(15, 1, QString::fromUtf16(r.kind));
    s.Nen.set(17, 1, QString::fromUtf16(r.category));
    s.Nen.set(19, 1, QString::fromUtf16(r.note));
    s.Nen.set(20, 1, QString::fromUtf16(r.writing));
    s.Nen.set(23, 1, QString::fromUtf16(r.document));
    s.NenItemCount = 1;
    s.NenColMax = 27;
}

TEST(LinkGo, TheCallsOfARow) {
    FillLists();
    // The numbers are list positions: writing 101 is at 2, unit 5002 at 3 and document 7001 at 2.
    // A unit goes in the third value, with the second left at 0.
    constexpr LinkCall gosyo2{LinkOpener::Gosyo, 2, 0, 1};
    constexpr LinkCall record2{LinkOpener::GosyoSiryo, 2, 0, 0};
    constexpr LinkCall unit3{LinkOpener::Gosyo, 0, 3, 0};
    constexpr LinkCall document2{LinkOpener::Siryo, 2, 0, 1};
    // Kind 5 leads to a writing when its note is 番号3 and to a unit when the note is empty; kind 1
    // leads to a unit even with the note 番号. A category that is off or out of range drops the
    // writing call and keeps the document call.
    const struct {
        const char* what;
        NenLinks row;
        Calls text;   // kind 0
        // Differs from kind 0 just in the writing's opener and its last value; unit and document
        // calls are the same.
        Calls record; // kind 1
    } cases[] = {
        {"kind 3 listed", {u"3", u"1", u"", u"101", u""}, {gosyo2}, {record2}},
        {"kind 5 numbered", {u"5", u"1", u"番号3", u"101", u""}, {gosyo2}, {record2}},
        {"kind 5, a unit", {u"5", u"1", u"", u"5002", u""}, {unit3}, {unit3}},
        {"kind 1, a unit", {u"1", u"0", u"番号", u"5002", u""}, {unit3}, {unit3}},
        {"writing and document", {u"3", u"1", u"", u"101", u"7001"}, {gosyo2, document2},
         {record2, document2}},
        {"category off", {u"3", u"2", u"", u"101", u"7001"}, {document2}, {document2}},
        {"category 12", {u"3", u"12", u"", u"101", u"7001"}, {document2}, {document2}},
        {"category -1", {u"3", u"-1", u"", u"101", u"7001"}, {document2}, {document2}},
        {"category not a number", {u"3", u"x", u"", u"101", u""}, {gosyo2}, {record2}},
        {"writing unlisted", {u"3", u"1", u"", u"103", u""}, {}, {}},
        {"unit unlisted", {u"1", u"1", u"", u"6000", u""}, {}, {}},
        {"compared as text", {u"3", u"1", u"", u"0101", u"07001"}, {}, {}},
        {"writing 0", {u"3", u"1", u"", u"0", u"7001"}, {document2}, {document2}},
        {"no links", {u"3", u"1", u"", u"", u""}, {}, {}},
        {"document unlisted", {u"3", u"1", u"", u"", u"7005"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetRow(c.row);
        EXPECT_EQ(LinkGoCalls(Store(), 1, 0), c.text);
        EXPECT_EQ(LinkGoCalls(Store(), 1, 1), c.record);
    }
    EXPECT_TRUE(LinkGoCalls(Store(), 2, 0).empty()); // no such row
    EXPECT_TRUE(LinkGoCalls(Store(), 0, 0).empty());
    ResetStore();
}

TEST(LinkGo, TheCallsReachTheOpeners) {
    FillLists();
    FakeWorld world;
    RunLinkCall({LinkOpener::Gosyo, 2, 0, 1}, QStringLiteral("史料"));
    RunLinkCall({LinkOpener::Siryo, 1, 0, 1}, QStringLiteral("史料"));
    // Must stop the test on a wrong count, since both entries are indexed below.
    ASSERT_EQ(world.created.size(), 2u);
    auto* writings = static_cast<PagedViewerWindow*>(world.created[0]);
    EXPECT_EQ(writings->kind(), WindowKind::Form2);
    EXPECT_EQ(writings->Mpos, 2);
    // The call's last value arrives here, as its second does in Mpos.
    EXPECT_EQ(writings->Muki1, 1);
    EXPECT_EQ(writings->ParentForm, QStringLiteral("史料"));
    auto* documents = static_cast<PagedViewerWindow*>(world.created[1]);
    EXPECT_EQ(documents->kind(), WindowKind::Form16);
    EXPECT_EQ(documents->Mpos, 1);
    ResetStore();
}

TEST(ChronologySutra, OneViewerAtTheFirstLineFoundAgain) {
    ResetStore();
    Store().HokItemCount = 5;
    FakeWorld world;
    // A viewer of the sutra opened otherwise is not the chronology's.
    auto* other = world.add<FakeSutra>();
    // The lookup has to tell viewers apart by Parent, or this one would be reused and nothing
    // created.
    other->Parent = tag::Kyoubun;

    AppWindow* first = ShowChronologySutra();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(world.created.size(), 1u);
    auto* viewer = static_cast<FakeSutra*>(first);
    EXPECT_EQ(viewer->Parent, QStringLiteral("目次@経文"));
    EXPECT_EQ(world.log.of(viewer->name()),
              (QStringList{QStringLiteral("show Lpos=1 Mpos=徳行品第一"),
                           QStringLiteral("restore Lpos=1 Mpos=徳行品第一"),
                           QStringLiteral("Hyouji Lpos=1 Mpos=徳行品第一")}));

    // Again: the same viewer, at the line it shows now.
    viewer->Lpos = 4;
    // Makes the second call restore the window as well as find it.
    viewer->normal = false;
    EXPECT_EQ(ShowChronologySutra(), first);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_TRUE(viewer->normal);
    EXPECT_EQ(viewer->Lpos, 4);
    EXPECT_EQ(world.log.count(other->name(), QStringLiteral("show")), 0);

    // Without one and without a way to make one: nothing.
    viewer->unloadWindow();
    // Refusing creation matters only once the old viewer is unloaded; otherwise that one would be
    // found again.
    world.forbid(WindowKind::Form7);
    EXPECT_EQ(ShowChronologySutra(), nullptr);
    ResetStore();
}

} // namespace
