/*
 * Checks the numbered groups of interchangeable characters: which slots are filled, what chosen
 * slots hold, and which slot a character leads to. ItaiTable goes from a slot to its characters;
 * ItaiSlotOf goes back, giving the lowest slot within a limit, or 0 when there is none. The last
 * test joins the table to its use in searches: it puts each filled slot between brackets and
 * checks that the resulting class compiles and finds the members.
 */
#include "strings/ItaiTable.h"

#include "platform/Cp932.h"
#include "strings/SearchRegex.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tavelor;

namespace {

QString slotText(int slot) {
    return ItaiTable(slot).toString();
}

// Code points of a text, as "U+XXXX" words, for readable failures.
std::string codePoints(QStringView text) {
    // Goes by UTF-16 units, each padded to four digits, so two texts give the same words exactly
    // when they are equal. "[" followed by U+FF3B gives "U+005B U+FF3B " with a blank at the end.
    std::string out;
    for (QChar c : text)
        out += QStringLiteral("U+%1 ")
                   .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   .toUpper()
                   .toStdString();
    return out;
}

// Both ends are included, so the result can be at most last - first + 1.
int nonEmptyIn(int first, int last) {
    int n = 0;
    for (int slot = first; slot <= last; ++slot)
        n += ItaiTable(slot).isEmpty() ? 0 : 1;
    return n;
}

qsizetype charactersIn(int first, int last) {
    qsizetype n = 0;
    for (int slot = first; slot <= last; ++slot)
        n += ItaiTable(slot).size();
    return n;
}

} // namespace

TEST(ItaiTable, HasItsSlotsAndGroupsInEveryRange) {
    ItaiInit();
    // The sum of the four ranges below: 36 + 9 + 1270 + 26 = 1341.
    EXPECT_EQ(nonEmptyIn(0, kItaiLastSlot), 1341);
    // The gaps between the ranges, and slot 0, which has to stay empty because ItaiSlotOf uses 0
    // for "in no group".
    for (int slot : {0, 37, 47, 48, 49, 50})
        EXPECT_TRUE(ItaiTable(slot).isEmpty()) << slot;
    // A slot number just outside either end gives an empty text, so callers get no characters from
    // it.
    EXPECT_TRUE(ItaiTable(-1).isEmpty());
    EXPECT_TRUE(ItaiTable(kItaiSlotCount).isEmpty());

    struct Range {
        int first, last, groups;
        qsizetype characters;
    };
    // Each range is filled without a gap: 51 to 1320 is 1270 slots and 1270 groups. The last has
    // four characters a letter, 26 * 4 = 104.
    const Range ranges[] = {
        {1, 36, 36, 87}, {38, 46, 9, 21}, {51, 1320, 1270, 3187}, {1321, 1346, 26, 104}};
    for (const Range& r : ranges) {
        EXPECT_EQ(nonEmptyIn(r.first, r.last), r.groups) << r.first;
        EXPECT_EQ(charactersIn(r.first, r.last), r.characters) << r.first;
    }
}

TEST(ItaiTable, MarkSlotsHoldTheirCodePointsExactly) {
    struct Case {
        int slot;
        const char16_t* text;
    };
    // Order and repeats count, because a slot's text is put into a regex class as it stands. In
    // slot 7 the first backslash escapes the second, and in slot 9 the backslash keeps the "]"
    // after it from closing the class.
    const Case cases[] = {
        {1, u"\u2018\u2019\u201C\u201D\u0022"},
        {4, u"\u003C\uFF1C\u300A\u226A\u3008"},
        {6, u"\uFF0D\u002D"},
        {7, u"\u005C\u005C\uFFE5"},
        {8, u"\u005B\uFF3B\u3014"},
        {9, u"\u005C\u005D\uFF3D\u3015"},
        {12, u"\u005B\uFF3B"},
        {13, u"\u30FB\uFF65"},
        {25, u"\u300C\uFF62\u300E"},
        {27, u"1\uFF11"},
        {35, u"9\uFF19"},
        {36, u"0\uFF10"},
        {38, u"わは"},
        {46, u"やよ"},
        {1321, u"aA\uFF41\uFF21"},
        {1346, u"zZ\uFF5A\uFF3A"},
    };
    // Compared as code points, so a failure shows which of two look-alike characters is there.
    for (const Case& c : cases)
        EXPECT_EQ(codePoints(ItaiTable(c.slot)), codePoints(QStringView(c.text))) << c.slot;

    // The curly quotation marks are those of code page 932 codes 0x8165..0x8168.
    QString quotes;
    for (quint16 code = 0x8165; code <= 0x8168; ++code)
        quotes += cp932::fromCode(code);
    EXPECT_EQ(slotText(1), quotes + QLatin1Char('"'));

    // Every Latin slot: lower, upper, full-width lower, full-width upper.
    for (int n = 0; n < 26; ++n) {
        // For n = 1 this is slot 1322 with bBｂＢ; n = 25 reaches slot 1346, the last.
        const QString expected =
            QString(QChar(u'a' + n)) + QChar(u'A' + n) + QChar(0xFF41 + n) + QChar(0xFF21 + n);
        EXPECT_EQ(slotText(1321 + n), expected) << n;
    }
}

TEST(ItaiTable, KeepsPrivateUseAndCompatibilityCodePointsUnchanged) {
    int privateUseGroups = 0;
    int compatibilityGroups = 0;
    for (int slot = 51; slot <= 1320; ++slot) {
        // Flags for the whole slot, so groups are counted and not characters: slot 131 holds two
        // private-use characters and adds one.
        bool privateUse = false;
        bool compatibility = false;
        for (QChar c : ItaiTable(slot)) {
            privateUse |= c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
            compatibility |= c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF;
        }
        privateUseGroups += privateUse;
        compatibilityGroups += compatibility;
    }
    EXPECT_EQ(privateUseGroups, 18);
    EXPECT_EQ(compatibilityGroups, 14);

    // U+FA19 turns into U+795E (神) under Unicode normalisation, so a table text that had been
    // normalised would fail here.
    EXPECT_EQ(slotText(64), QStringLiteral("魂神") + QChar(0xFA19));
    EXPECT_EQ(slotText(55), QStringLiteral("櫟櫪檪") + QChar(0xE336));
    EXPECT_EQ(slotText(131), QString(QChar(0xE257)) + QChar(0xE256));
    EXPECT_EQ(ItaiSlotOf(QChar(0xFA19), kItaiLastSlot), 64);
    EXPECT_EQ(ItaiSlotOf(QChar(0x795E), kItaiLastSlot), 64); // the unified 神 is a member too
}

TEST(ItaiTable, ACharacterInTwoGroupsFindsTheLowerSlot) {
    struct Case {
        char16_t c;
        int slot;
        int otherSlot;
    };
    const Case cases[] = {
        {u'[', 8, 12},     {u'\uFF3B', 8, 12}, {u'\\', 7, 9},     {u'や', 46, 135},
        {u'瞿', 61, 1136}, {u'恵', 138, 351},  {u'慧', 138, 352}, {u'隠', 169, 207},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItaiSlotOf(QChar(c.c), kItaiLastSlot), c.slot) << c.slot;
        // Shows that the overlap is real: the character does stand in the higher slot too, and the
        // search stopped before it.
        EXPECT_TRUE(ItaiTable(c.otherSlot).contains(QChar(c.c))) << c.otherSlot;
    }
    // 乎 shares slot 135 with や. It still leads there, though や itself is caught earlier by slot
    // 46.
    EXPECT_EQ(ItaiSlotOf(QChar(u'乎'), kItaiLastSlot), 135);
}

TEST(ItaiTable, OnlySlotsUpToTheLastInUseAreFound) {
    EXPECT_EQ(ItaiSlotOf(QChar(u'('), kItaiAlwaysLastSlot), 10);
    EXPECT_EQ(ItaiSlotOf(QChar(u'0'), kItaiAlwaysLastSlot), 36);
    // The letter's slot, 1321, lies above this limit, so the answer is 0, the same as for a
    // character in no group.
    EXPECT_EQ(ItaiSlotOf(QChar(u'a'), kItaiAlwaysLastSlot), 0);
    EXPECT_EQ(ItaiSlotOf(QChar(u'a'), kItaiLastSlot), 1321);
    EXPECT_EQ(ItaiSlotOf(QChar(u'は'), kItaiAlwaysLastSlot), 0);
    EXPECT_EQ(ItaiSlotOf(QChar(u'は'), kItaiLastSlot), 38);
    EXPECT_EQ(ItaiSlotOf(QChar(u'閑'), kItaiLastSlot), 1320);
    // The iteration marks belong to no group.
    for (char16_t mark : {u'\u309D', u'\u309E', u'\u3005', u'\u3003', u'\u30FD', u'\u30FE'})
        EXPECT_EQ(ItaiSlotOf(QChar(mark), kItaiLastSlot), 0);
    // With true the letters' slots are in use up to z in 1346; with false the last one is 36, the
    // digit 0.
    EXPECT_EQ(ItaiLastSlotInUse(true), 1346);
    EXPECT_EQ(ItaiLastSlotInUse(false), 36);
}

TEST(ItaiTable, EveryGroupMakesAClassThatMatchesItsMembers) {
    for (int slot = 1; slot <= kItaiLastSlot; ++slot) {
        const QStringView group = ItaiTable(slot);
        if (group.isEmpty())
            continue;
        const SearchRegex regex(QLatin1Char('[') + group.toString() + QLatin1Char(']'));
        // Stops the test at a class that does not compile, since the matches below would say
        // nothing about it.
        ASSERT_TRUE(regex.isValid()) << slot;
        for (qsizetype i = 0; i < group.size(); ++i) {
            const QChar c = group[i];
            // Members are taken one QChar at a time here and in ItaiSlotOf; a surrogate pair would
            // count as two members.
            EXPECT_FALSE(c.isSurrogate()) << slot;
            if (slot == 9 && c == u'\\')
                continue; // escapes the bracket after it
            EXPECT_TRUE(regex.test(QString(c))) << slot << " " << codePoints(QString(c));
        }
    }
    // The backslash of slot 7 and the three closing brackets of slot 9.
    const SearchRegex yen(QStringLiteral("[") + slotText(7) + QStringLiteral("]"));
    EXPECT_TRUE(yen.test(u"\\"));
    EXPECT_TRUE(yen.test(u"\uFFE5"));
    const SearchRegex closing(QStringLiteral("[") + slotText(9) + QStringLiteral("]"));
    EXPECT_TRUE(closing.test(u"]"));
    // The class reads [\]］〕], where the backslash is spent on escaping the bracket and is no
    // member itself.
    EXPECT_FALSE(closing.test(u"\\"));
}
