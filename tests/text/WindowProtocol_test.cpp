/*
 * Checks that loaded windows are kept in load order and found by kind and predicate, that text is
 * compared loosely, and that families and placement sections follow from tags. The fakes enter the
 * one shared registry as they are constructed, so no test makes a registering call. Each test that
 * creates windows must leave the registry empty for the next: the first lets its windows go, the
 * last clears the list.
 */
#include "support/FakeWindows.h"
#include "text/WindowProtocol.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class WritingsFake : public Fake<PagedViewerWindow> {
public:
    explicit WritingsFake(CallLog* log) : Fake<PagedViewerWindow>(log, WindowKind::Form2) {}
};

class SutraFake : public Fake<SutraViewerWindow> {
public:
    explicit SutraFake(CallLog* log) : Fake<SutraViewerWindow>(log) {}
};

} // namespace

TEST(WindowProtocol, TheRegistryKeepsLoadOrderAndFindsTheFirstMatch) {
    CallLog log;
    {
        auto a = std::make_unique<WritingsFake>(&log);
        auto b = std::make_unique<WritingsFake>(&log);
        auto c = std::make_unique<SutraFake>(&log);
        a->box = QStringLiteral("法華");
        b->box = QStringLiteral("ＡＢＣ");
        b->Mpos = 4;
        c->box = QStringLiteral("abc");
        const QList<AppWindow*> order{a.get(), b.get(), c.get()};
        EXPECT_EQ(WindowRegistry::instance().windows(), order);

        auto boxIs = [](const QString& text) {
            return [text](AppWindow* w) { return TextEqualsLoose(w->searchText(), text); };
        };
        // Both b and c hold a loose match for abc, so it is the kind that picks b; a is passed
        // over for its text.
        EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form2, boxIs(QStringLiteral("abc"))), b.get());
        EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form7, boxIs(QStringLiteral("ABC"))), c.get());
        EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form2), a.get());
        EXPECT_EQ(WindowRegistry::instance().findAs<PagedViewerWindow>(
                      WindowKind::Form2, [](PagedViewerWindow* w) { return w->Mpos == 4; }),
                  b.get());
        EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form6), nullptr);

        // Unloading takes a off the list at once, though its unique_ptr still owns the object, and
        // the others keep their order.
        a->unloadWindow();
        EXPECT_EQ(WindowRegistry::instance().windows(), (QList<AppWindow*>{b.get(), c.get()}));
    }
    // b and c were never unloaded, only destroyed, so destruction must take a window off the list
    // too.
    EXPECT_TRUE(WindowRegistry::instance().windows().isEmpty());
}

TEST(WindowProtocol, LooseTextComparisonFoldsCaseAndWidth) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    // Width folding can change the length: half-width ｶﾞｯｺｳ has five code units and ガッコウ four, so
    // a comparison unit by unit would fail. A trailing space still counts.
    const Case cases[] = {
        {u"ＡＢＣ", u"abc", true},
        {u"Abc", u"aBC", true},
        {u"南無　妙法", u"南無 妙法", true},
        {u"ｶﾞｯｺｳ", u"ガッコウ", true},
        {u"ﾊﾟ", u"パ", true},
        {u"ｱ", u"あ", false}, // katakana and hiragana stay apart
        {u"御書", u"御書 ", false},
        {u"", u"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextEqualsLoose(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.equal)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
}

TEST(WindowProtocol, FamiliesAndPlacementSections) {
    EXPECT_EQ(OpenedFamily(family::GosyoRoot), family::Gosyo);
    EXPECT_EQ(OpenedFamily(family::SiryoRoot), family::Siryo);
    EXPECT_EQ(OpenedFamily(family::Siryo), family::Siryo);
    EXPECT_EQ(FamilyColor(family::Gosyo), 0x00C0FFFFu);
    EXPECT_EQ(FamilyColor(family::Siryo), 0x00C0E0FFu);

    CallLog log;
    WritingsFake writings(&log);
    writings.Parent = QStringLiteral("anything");
    EXPECT_EQ(writings.PlacementSection(), tag::Honbun); // fixed whatever the tag

    SutraFake sutra(&log);
    const struct {
        QString tag;
        QString section;
    } sutraCases[] = {
        {tag::Kyoubun, tag::Kyoubun},
        {tag::MokujiKyoubun, tag::MokujiKyoubun},
        {QStringLiteral("1@経文"), tag::Kyoubun}, // a tag starting with 1-9 is no section
        {QStringLiteral("0@経文"), QStringLiteral("0@経文")},
    };
    for (const auto& c : sutraCases) {
        sutra.Parent = c.tag;
        EXPECT_EQ(sutra.PlacementSection(), c.section) << c.tag.toStdString();
    }
    // Both fakes are still alive here; their destructors run after the registry is cleared.
    ClearRegistry();
}
