/*
 * Checks the rules that decide which variant of a writing is on show and how the controls around
 * it look. Two 0/1 flags select the variant; TagSet and VariantOf take the same pair and must
 * agree on its tabs and background. SwitchVariant flips one such flag, ClevWrite turns the scope
 * selection and an edition number into colours, and SinSyaButtonLook decides whether the other
 * variant is offered. The tests work on values built in place, so they need no store and no order
 * among themselves.
 */
#include "viewer/PageHtml.h"
#include "viewer/TextVariants.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(TextVariants, TagSetShowsTheTabsOfTheChosenVariant) {
    struct Case {
        int sinsya, tyokat;
        int textTab, noteTab;
        const char16_t* sinsyaCaption;
        const char16_t* tyokatCaption;
        std::uint32_t background;
    } cases[] = {
        {0, 0, 2, 6, u"写", u"活", kBgReading},
        {0, 1, 3, 6, u"写", u"直", kBgReading},
        {1, 0, 4, 7, u"真", u"活", kBgCopies},
        {1, 1, 5, 7, u"真", u"直", kBgCopies},
    };
    for (const Case& c : cases) {
        const TabArrangement a = TagSet(c.sinsya, c.tyokat);
        // Exactly one text tab (2 to 5) and one note tab (6 or 7) may be shown: the pair 1, 0
        // shows 4 and 7 and hides the other four.
        for (int tab = 2; tab <= 7; ++tab)
            EXPECT_EQ(a.shown[static_cast<size_t>(tab)], tab == c.textTab || tab == c.noteTab)
                << c.sinsya << c.tyokat << " tab " << tab;
        EXPECT_EQ(a.SinSyaCaption, QString::fromUtf16(c.sinsyaCaption));
        EXPECT_EQ(a.TyoKatCaption, QString::fromUtf16(c.tyokatCaption));
        EXPECT_EQ(a.pane3Background, c.background);
        const TextVariant& v = VariantOf(c.sinsya, c.tyokat);
        EXPECT_EQ(v.textScope, c.textTab);
        EXPECT_EQ(v.noteScope, c.noteTab);
        EXPECT_EQ(v.background, c.background);
        EXPECT_EQ(ScopeTabs()[static_cast<size_t>(c.textTab)].pane, 3);
        EXPECT_EQ(ScopeTabs()[static_cast<size_t>(c.noteTab)].pane, 4);
    }
    EXPECT_EQ(QString::fromUtf16(ScopeTabs()[0].text), QStringLiteral("　システム版"));
    EXPECT_EQ(QString::fromUtf16(ScopeTabs()[10].text), QStringLiteral("　引用索引"));
}

TEST(TextVariants, TheSwitchesActOnlyInTheHorizontalLayout) {
    int flag = 0;
    // A refused switch returns false and must leave the flag untouched.
    EXPECT_FALSE(SwitchVariant(flag, 1));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(SwitchVariant(flag, 0));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(SwitchVariant(flag, 0));
    EXPECT_EQ(flag, 0);
}

TEST(TextVariants, ClevWritePaintsIndicatorsAndTheEditionTitle) {
    std::array<int, 11> csel{};
    csel.fill(1);
    csel[3] = 0;
    csel[10] = 0;
    ClevColors c = ClevWrite(csel, 0, 0);
    EXPECT_EQ(c.Clev[0], kClevOn);
    EXPECT_EQ(c.Clev[3], kClevOff);
    EXPECT_EQ(c.Clev[10], kClevOff);
    // Gk 0: only "ｼｽﾃﾑ" is coloured.
    for (const EditionTitle& t : EditionTitles())
        EXPECT_EQ(c.PageTitle[static_cast<size_t>(t.gk)], t.gk == 0 ? kEditionSystemOrder : kButtonFace)
            << t.gk;
    // Choosing another edition must also take the colour off the earlier one, so title 0 is
    // checked along with title 24.
    c = ClevWrite(csel, 24, 1);
    EXPECT_EQ(c.PageTitle[24], kEditionByDate);
    EXPECT_EQ(c.PageTitle[0], kButtonFace);
    EXPECT_EQ(QString::fromUtf16(EditionTitles()[9].caption), QStringLiteral("対"));
    EXPECT_EQ(EditionTitles()[9].box, 32);
}

TEST(TextVariants, TheVariantSwitchOffersTheOtherVariantOnlyWhenThereIsOne) {
    const QString some = QStringLiteral("文");
    EXPECT_EQ(SinSyaButtonLook(0, some, some), (ButtonLook{kOfferCopies, QStringLiteral("写")}));
    // Flag 0 looks at the second text and flag 1 at the first; if that one is empty, the button
    // keeps its default look.
    EXPECT_EQ(SinSyaButtonLook(0, some, QString()), ButtonLook{});
    EXPECT_EQ(SinSyaButtonLook(1, some, some), (ButtonLook{kOfferAutograph, QStringLiteral("真")}));
    EXPECT_EQ(SinSyaButtonLook(1, QString(), some), ButtonLook{});
}
