// The reading rules: the table of word rules, the verdict for a hit of each
// rule shape and of each general rule, the walk over the hit list, and G1
// looking at the list as it stands.

#include "dictionary/ReadingRules.h"

#include "dictionary/DictionaryFixture.h"
#include "store/CacheBuild.h"
#include "strings/Query.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

QString headPattern(const QString& headword) {
    return HeadwordPattern(headword, QString(),
                           [](const QString& word) { return ItaiExpand(word, true); });
}

// The rule that removes a hit found by query, judged alone or in a list of
// headwords (the hit's own included).
QString judge(const QString& query, const QString& headword, const QString& reading,
              const QString& explanation = s(u"解説"), QStringList list = {}) {
    if (list.isEmpty())
        list = {headword};
    const SearchRegex full(QueryPattern(query, SearchOp::And, true));
    const ListHeadwords heads{static_cast<int>(list.size()), [&](int k) { return list[k]; }};
    return RemovingRule(RuleEntry{headword, reading, headPattern(headword), explanation}, heads,
                        query, full);
}

} // namespace

TEST(WordRules, TheTableAsWritten) {
    const auto& rules = WordRules();
    int drop = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].number, static_cast<int>(i) + 1);
        drop += rules[i].verdict == RuleVerdict::Drop ? 1 : 0;
        // Every pattern compiles.
        if (rules[i].pattern) {
            ASSERT_NE(WordRulePattern(rules[i].number), nullptr);
            EXPECT_TRUE(WordRulePattern(rules[i].number)->isValid()) << rules[i].number;
        } else {
            EXPECT_EQ(WordRulePattern(rules[i].number), nullptr);
        }
    }
    EXPECT_EQ(drop, 61);
    EXPECT_EQ(static_cast<int>(rules.size()) - drop, 46);
    // The keep rules: 10, 16 and 64 onwards.
    for (const WordRule& r : rules)
        EXPECT_EQ(r.verdict == RuleVerdict::Keep,
                  r.number == 10 || r.number == 16 || r.number >= 64)
            << r.number;
}

TEST(WordRules, CharactersThatLookAlike) {
    // The code points a transcription could lose: each must stand in the
    // rule's texts, and its look-alike must not.
    auto texts = [](int number) {
        const WordRule& r = WordRules()[static_cast<size_t>(number) - 1];
        return QString::fromUtf16(r.pattern ? r.pattern : u"");
    };
    EXPECT_EQ(texts(82), s(u"\uFF65そつ|そつ等"));
    EXPECT_EQ(texts(84), s(u"\uFF65たか|たかに|たかと"));
    EXPECT_EQ(texts(101), s(u"るめこ|、めこ|めこ\uFF65"));
    // Rules 20, 31 and 63 test literals; their verdicts show them.
    EXPECT_EQ(judge(s(u"兄弟)は"), s(u"をと"), s(u"をと")), s(u"G3"));  // rule 20 quiet
    EXPECT_EQ(judge(s(u"兄弟）は"), s(u"をと"), s(u"をと")), s(u"20")); // full-width: it fires
    EXPECT_EQ(judge(s(u"\uE256那梨の"), s(u"隣家"), s(u"となり")), QString());
    EXPECT_EQ(judge(s(u"となりの"), s(u"隣家"), s(u"となり")), s(u"31"));
    EXPECT_EQ(judge(s(u"阿\uE298あう"), s(u"あう"), s(u"あう")), QString());
    EXPECT_EQ(judge(s(u"あうの"), s(u"あう"), s(u"あう")), s(u"63"));
}

TEST(WordRules, RuleFourteenNeverFires) {
    const WordRule& r = WordRules()[13];
    EXPECT_EQ(r.number, 14);
    EXPECT_EQ(r.verdict, RuleVerdict::Drop);
    // Not even for an empty headword.
    EXPECT_EQ(judge(s(u"何か"), QString(), QString()), QString());
}

// Every word rule on a hit that it alone decides: each row gives the entry
// and queries with the verdict each gets. A drop rule fires on the first
// query and stays quiet on the others (which hold its context, or are the
// word itself), where no general rule fires either; a keep rule rescues the
// entry from a general rule on the first query and lets that rule remove it
// on the others. So every literal and every condition of a rule shows in a
// verdict. (Rule 14 has no literals and never fires: see above.)
TEST(WordRules, EachRuleDecidesAHitOfItsOwn) {
    struct Probe {
        const char16_t* query;
        const char16_t* verdict;
    };
    struct Row {
        int rule;
        const char16_t* headword;
        const char16_t* reading;
        const char16_t* explanation;
        Probe probes[6];
    };
    // clang-format off
    const Row rows[] = {
        {1, u"かひ", u"かひ", u"解説", {{u"かひなし", u"1"}, {u"かひ", u""}}},
        {2, u"もや", u"もや", u"解説", {{u"もやの", u"2"}, {u"もや", u""}}},
        {3, u"あら", u"あら", u"解説", {{u"あらの", u"3"}, {u"あらうれしや", u""}, {u"あら", u""}}},
        {4, u"ばし", u"ばし", u"解説", {{u"ばしの", u"4"}, {u"経ばしの", u""}}},
        {5, u"ひら", u"ひら", u"解説", {{u"ひらの", u"5"}, {u"ひらなる", u""}}},
        {6, u"をこ", u"をこ", u"解説", {{u"をこの", u"6"}, {u"烏滸をこ", u""}}},
        {7, u"がう", u"ごう", u"解説", {{u"がうの", u"7"}, {u"強がう", u""}, {u"ごう", u""}}},
        {8, u"しゐ", u"しい", u"解説", {{u"しゐの", u"8"}, {u"目しゐ", u""}, {u"しい", u""}}},
        {9, u"かう", u"かう", u"解説", {{u"向かう", u"9"}, {u"かうて", u""}}},
        {10, u"をや", u"おや", u"解説", {{u"親の恩", u""}, {u"恩の", u"G3"}}},
        {11, u"屋敷", u"やしき", u"解説", {{u"よしき", u"11"}, {u"屋敷の", u""}}},
        {12, u"汁", u"しる", u"解説", {{u"汁のしるし", u"12"}, {u"汁の", u""}}},
        {13, u"をとど", u"おとど", u"解説", {{u"をとどの", u"13"}, {u"大臣", u""}, {u"おとど", u""}}},
        {15, u"さる", u"さる", u"解説", {{u"まさるさる事", u"15"}, {u"さる事", u""}, {u"さるの", u"15"}}},
        {16, u"とが", u"とが", u"⇒咎。", {{u"とがに", u""}, {u"とがで", u"G6"}}},
        {17, u"はわ", u"はは", u"解説", {{u"はわの", u"17"}, {u"母のはわ", u""}, {u"はは", u""}}},
        {18, u"わせ", u"わせ", u"解説", {{u"わせの", u"18"}, {u"早稲わせ", u""}}},
        {19, u"はぬ", u"はぬ", u"解説", {{u"はぬの", u"19"}, {u"頸はぬ", u""}}},
        {20, u"をと", u"おと", u"解説", {{u"をとの", u"20"}, {u"をと(弟)", u""}, {u"おと", u""}}},
        {21, u"ひつ", u"ひつ", u"解説", {{u"ひつの", u"21"}, {u"櫃ひつ", u""}}},
        {22, u"おひて", u"おひて", u"解説", {{u"おひての", u"22"}, {u"追風", u""}}},
        {23, u"はし", u"はし", u"解説", {{u"はしの", u"23"}, {u"梯はし", u""}}},
        {24, u"ふな", u"ふな", u"解説", {{u"ふなの", u"24"}, {u"鮒ふな", u""}}},
        {25, u"はぢ", u"はじ", u"解説", {{u"はぢの", u"25"}, {u"恥はぢ", u""}, {u"はじ", u""}}},
        {26, u"うて", u"うて", u"解説", {{u"うての", u"26"}, {u"討手うて", u""}}},
        {27, u"ほた", u"ほた", u"解説", {{u"ほたの", u"27"}, {u"保田ほた", u""}}},
        {28, u"かい", u"かい", u"解説", {{u"かいの", u"28"}, {u"粥かい", u""}}},
        {29, u"五徳", u"ごとく", u"解説", {{u"如くの", u"29"}, {u"五徳の", u""}}},
        {30, u"四面", u"しめん", u"解説", {{u"四方の", u"30"}, {u"四面の", u""}}},
        {31, u"隣家", u"となり", u"解説", {{u"隣の", u"31"}, {u"\uE256那梨の", u""}}},
        {32, u"無官", u"むかん", u"解説", {{u"無位の", u"32"}, {u"無官の", u""}, {u"無鹹の", u""}}},
        {33, u"ひる", u"ひる", u"解説", {{u"ひるの", u"33"}, {u"にらひる", u""}, {u"蛭ひる", u""}}},
        {34, u"とわり", u"とわり", u"解説", {{u"ことわり", u"34"}, {u"とわりの", u""}, {u"ことはり", u"34"}}},
        {35, u"試験", u"しけん", u"解説", {{u"しけんの", u"35"}, {u"試験の", u""}}},
        {36, u"勘返", u"かんが", u"解説", {{u"かんがへ", u"36"}, {u"勘返の", u""}}},
        {37, u"いと", u"いと", u"解説", {{u"糸の", u"37"}, {u"いとの", u""}}},
        {38, u"いを", u"うを", u"解説", {{u"いをを", u"38"}, {u"いをの", u""}, {u"魚いを", u""}, {u"うを", u""}}},
        {39, u"しめ", u"しめ", u"解説", {{u"しめの", u"39"}, {u"のしめ", u""}, {u"しめを", u""}}},
        {40, u"しゐ", u"しい", u"解説", {{u"目のたましゐ", u"40"}, {u"目のしゐ", u""}, {u"しゐぢ目", u"40"}}},
        {41, u"しう", u"しう", u"解説", {{u"しうの", u"41"}, {u"のしう", u""}, {u"にしう", u""}, {u"しうしの", u""}, {u"のしうにがし", u"41"}, {u"のしうとめ", u"41"}}},
        {42, u"すべ", u"すべ", u"解説", {{u"すべて", u"42"}, {u"にすべて", u""}, {u"にすべし", u"42"}}},
        {43, u"つと", u"つと", u"解説", {{u"つとの", u"43"}, {u"つとに", u""}, {u"一つと", u""}}},
        {44, u"野上", u"のうえ", u"解説", {{u"身のうへ", u"44"}, {u"野上の", u""}}},
        {45, u"ゑい", u"えい", u"解説", {{u"酔の", u"45"}, {u"ゑいの", u""}, {u"えい", u""}}},
        {46, u"さえ", u"さえ", u"解説", {{u"さえの", u"46"}, {u"障さえ", u""}}},
        {47, u"比肩", u"ひけん", u"解説", {{u"比肩の", u"47"}, {u"ひけん", u""}}},
        {48, u"意見", u"いけん", u"解説", {{u"意見の", u"48"}, {u"いけん", u""}}},
        {49, u"たて", u"たて", u"解説", {{u"たての", u"49"}, {u"館たて", u""}}},
        {50, u"ゑん", u"えん", u"解説", {{u"ゑんの", u"50"}, {u"縁ゑん", u""}, {u"えん", u""}}},
        {51, u"南都", u"なんと", u"解説", {{u"南都の", u"51"}, {u"なんと", u""}}},
        {52, u"いよ", u"いよ", u"解説", {{u"いよいよ", u"52"}, {u"伊予のいよ", u""}}},
        {53, u"はと", u"はと", u"解説", {{u"はとの", u"53"}, {u"はとわらひ", u""}}},
        {54, u"むこ", u"むこ", u"解説", {{u"むこの", u"54"}, {u"蒙古むこ", u""}}},
        {55, u"ばく", u"ばく", u"解説", {{u"ばくの", u"55"}, {u"獏ばく", u""}}},
        {56, u"すす", u"すす", u"解説", {{u"すすの", u"56"}, {u"すすれ", u""}}},
        {57, u"ほれ", u"ほれ", u"解説", {{u"ほれの", u"57"}, {u"とほれ", u""}}},
        {58, u"外色", u"げしき", u"解説", {{u"景色の", u"58"}, {u"外色の", u""}}},
        {59, u"他力", u"たりき", u"解説", {{u"自力の", u"59"}, {u"他力の", u""}}},
        {60, u"きう", u"きう", u"解説", {{u"きうの", u"60"}, {u"きうに", u""}, {u"急きう", u""}}},
        {61, u"とき", u"とき", u"解説", {{u"ときの", u"61"}, {u"斎とき", u""}}},
        {62, u"あか", u"あか", u"解説", {{u"あかの", u"62"}, {u"あか入", u""}}},
        {63, u"あう", u"あう", u"解説", {{u"あうの", u"63"}, {u"阿\uE298あう", u""}}},
        {64, u"藍", u"あい", u"解説", {{u"あいの花", u""}, {u"あいが", u"G3"}, {u"あいは", u""}}},
        {65, u"桶", u"をけ", u"解説", {{u"一をけ", u""}, {u"をけの", u"G3"}, {u"ひとつ", u""}, {u"おけの", u""}}},
        {66, u"風", u"かぜ", u"解説", {{u"かぜの", u""}, {u"かせの", u"G3"}}},
        {67, u"雁", u"かり", u"解説", {{u"かりの声", u""}, {u"かりが", u"G3"}, {u"かりと", u""}, {u"しかりの", u"G3"}, {u"かりのばかり", u"G3"}}},
        {68, u"雉", u"きじ", u"解説", {{u"きじの", u""}, {u"きぎす", u"G3"}}},
        {69, u"君", u"きみ", u"解説", {{u"きみの", u""}, {u"きみが", u"G3"}, {u"きみを", u""}, {u"きみに", u""}}},
        {70, u"ぐし", u"ぐし", u"⇒具し。", {{u"ぐして", u""}, {u"くして", u"G6"}}},
        {71, u"袈裟", u"けさ", u"解説", {{u"御けさ", u""}, {u"けさの", u"G3"}}},
        {72, u"現", u"げん", u"解説", {{u"げんに", u""}, {u"げんの", u"G3"}, {u"げんじ", u""}, {u"げんは", u""}, {u"ざんげんに", u"G3"}}},
        {73, u"功", u"こう", u"解説", {{u"こうを", u""}, {u"こうの", u"G3"}}},
        {74, u"佐渡", u"さど", u"解説", {{u"さどの", u""}, {u"さどへ", u"G3"}}},
        {75, u"さば", u"さば", u"⇒鯖。", {{u"さばの", u""}, {u"さばを", u"G6"}}},
        {76, u"しほ", u"しほ", u"⇒塩。", {{u"しほを", u""}, {u"しほで", u"G6"}, {u"のしほ", u""}, {u"しほみ", u""}}},
        {77, u"すえ", u"すえ", u"⇒末。", {{u"のすえ", u""}, {u"すえに", u"G6"}, {u"ゆくすへ", u""}, {u"すゑの", u""}}},
        {78, u"酸", u"す", u"解説", {{u"すき味", u""}, {u"すきな", u"G5"}}},
        {79, u"すず", u"すず", u"⇒鈴。", {{u"すずの", u""}, {u"すずを", u"G6"}}},
        {80, u"すみ", u"すみ", u"⇒墨。", {{u"すみを", u""}, {u"すみか", u"G6"}, {u"かすみ", u"G6"}}},
        {81, u"せき", u"せき", u"⇒関。", {{u"にせき", u""}, {u"せきの", u"G6"}, {u"せきあへ", u""}}},
        {82, u"そつ", u"そつ", u"⇒卒。", {{u"そつ等", u""}, {u"そつの", u"G6"}, {u"\uFF65そつ", u""}}},
        {83, u"側", u"そば", u"解説", {{u"そばの", u""}, {u"あそばす", u"G3"}, {u"そばだつ", u"G3"}}},
        {84, u"鷹", u"たか", u"解説", {{u"たかに", u""}, {u"たかの", u"G3"}, {u"\uFF65たか", u""}}},
        {85, u"筒", u"つつ", u"解説", {{u"一つつ", u""}, {u"つつの", u"G3"}}},
        {86, u"露", u"つゆ", u"解説", {{u"つゆの", u""}, {u"つゆへ", u"G3"}}},
        {87, u"でう", u"でう", u"⇒条。", {{u"あるでう", u""}, {u"でうの", u"G6"}, {u"でう、", u""}}},
        {88, u"との", u"との", u"⇒殿。", {{u"とのを見", u""}, {u"とのへ", u"G6"}, {u"とのをり", u"G6"}, {u"とのは", u""}}},
        {89, u"鴟", u"とび", u"解説", {{u"とびの", u""}, {u"とびが", u"G3"}}},
        {90, u"どの", u"どの", u"⇒殿。", {{u"どのへ", u""}, {u"ほどの", u"G6"}, {u"さどの", u"G6"}}},
        {91, u"針", u"はり", u"解説", {{u"はりの", u""}, {u"はりを", u"G3"}}},
        {92, u"稗", u"ひえ", u"解説", {{u"ひえの", u""}, {u"ひえを", u"G3"}, {u"ひゑの", u""}, {u"ひへの", u""}}},
        {93, u"富士", u"ふじ", u"解説", {{u"ふじの", u""}, {u"ふじへ", u"G3"}}},
        {94, u"ふみ", u"ふみ", u"⇒文。", {{u"ふみの", u""}, {u"をふみ", u"G6"}, {u"ふみわく", u"G6"}}},
        {95, u"ふみ", u"ふみ", u"⇒文。", {{u"にふみを", u""}, {u"にふみの", u"G6"}}},
        {96, u"へい", u"へい", u"⇒兵。", {{u"一へい", u""}, {u"へいの", u"G6"}}},
        {97, u"べち", u"べち", u"⇒別。", {{u"べちの", u""}, {u"べちに", u"G6"}}},
        {98, u"まろ", u"まろ", u"⇒丸。", {{u"まろに", u""}, {u"まろの", u"G6"}, {u"まろき", u""}}},
        {99, u"むぎ", u"むぎ", u"⇒麦。", {{u"むぎの", u""}, {u"むきの", u"G6"}}},
        {100, u"むま", u"むま", u"⇒馬。", {{u"むまの", u""}, {u"むまれ", u"G6"}, {u"てむま", u"G6"}}},
        {101, u"めこ", u"めこ", u"⇒妻子。", {{u"るめこ", u""}, {u"めこの", u"G6"}, {u"めこ\uFF65", u""}}},
        {102, u"もの", u"もの", u"⇒物。", {{u"ものの", u""}, {u"もぬの", u"G6"}}},
        {103, u"やみ", u"やみ", u"⇒闇。", {{u"のやみ", u""}, {u"やみの", u"G6"}, {u"やみには", u""}}},
        {104, u"夢", u"ゆめ", u"解説", {{u"ゆめの", u""}, {u"ゆるめ", u"G3"}}},
        {105, u"よし", u"よし", u"⇒由。", {{u"よしの", u""}, {u"よその", u"G6"}}},
        {106, u"りう", u"りう", u"⇒竜。", {{u"りうの", u""}, {u"りうが", u"G6"}, {u"りうを", u""}}},
        {107, u"障へ", u"さへ", u"解説", {{u"にさへら", u""}, {u"さへの", u"G3"}}},
    };
    // clang-format on
    QSet<int> covered;
    for (const Row& row : rows) {
        covered.insert(row.rule);
        for (const Probe& p : row.probes) {
            if (!p.query)
                break;
            EXPECT_EQ(judge(s(p.query), s(row.headword), s(row.reading), s(row.explanation)),
                      s(p.verdict))
                << "rule " << row.rule << ": " << s(p.query).toStdString();
        }
    }
    for (int n = 1; n <= 107; ++n)
        EXPECT_EQ(covered.contains(n), n != 14) << n;
}

TEST(ReadingRules, VerdictsForEachShape) {
    struct Case {
        const char16_t* query;
        const char16_t* headword;
        const char16_t* reading;
        const char16_t* explanation;
        const char16_t* rule; // "" the hit stays
    };
    // clang-format off
    const Case cases[] = {
        // Dropped unless the query is the word.
        {u"かひ", u"かひ", u"かひ", u"解説", u""},
        {u"かひなし", u"かひ", u"かひ", u"解説", u"1"},
        {u"かひなし", u"かひ・", u"かひ", u"解説", u"1"}, // one trailing dot is no part of it
        {u"かひなし", u"かひ･", u"かひ", u"解説", u"1"},
        // Dropped when the query shows another word.
        {u"向かう事", u"かう", u"かう", u"解説", u"9"},
        {u"かう", u"かう", u"かう", u"解説", u""},
        {u"こう", u"かう", u"かう", u"解説", u"G3"}, // rule 9 quiet, G3 not
        // Rescued from a general rule.
        {u"あいの花", u"藍", u"あい", u"解説", u""},
        {u"あいが", u"藍", u"あい", u"解説", u"G3"},
        // Two rules on one headword: 8 quiet, 40 fires.
        {u"めしいたましゐ", u"しゐ", u"しい", u"解説", u"40"},
        {u"めしい", u"しゐ", u"しい", u"解説", u""},
        // 41: lacks all three, or has にがし, or has しうとめ.
        {u"しうの", u"しう", u"しう", u"解説", u"41"},
        {u"のしうの", u"しう", u"しう", u"解説", u""},
        {u"にしうにがし", u"しう", u"しう", u"解説", u"41"},
        {u"しうしのしうとめ", u"しう", u"しう", u"解説", u"41"},
        {u"しう", u"しう", u"しう", u"解説", u""},
        // 42: lacks にすべ, or すべ followed by か, き or し.
        {u"にすべて", u"すべ", u"すべ", u"解説", u""},
        {u"にすべからく", u"すべ", u"すべ", u"解説", u"42"},
        {u"すべて", u"すべ", u"すべ", u"解説", u"42"},
        // 67: かりの or かりと, without しかり and ばかり.
        {u"かりの声", u"雁", u"かり", u"解説", u""},
        {u"しかりの", u"雁", u"かり", u"解説", u"G3"},
        {u"かりとばかり", u"雁", u"かり", u"解説", u"G3"},
        // 88: one of four, and none of five.
        {u"とのを見", u"との", u"との", u"⇒殿。", u""},
        {u"ことのはとのを", u"との", u"との", u"⇒殿。", u"G6"},
        {u"とのの", u"との", u"との", u"⇒殿。", u""},
        // 100: むま without the five.
        {u"むまの", u"むま", u"むま", u"⇒馬。", u""},
        {u"むまれ", u"むま", u"むま", u"⇒馬。", u"G6"},
        // The half-width middle dot of 82, 84 and 101 is not the full-width one.
        {u"･そつ", u"そつ", u"そつ", u"⇒卒。", u""},
        {u"・そつ", u"そつ", u"そつ", u"⇒卒。", u"G6"},
        {u"･たか", u"鷹", u"たか", u"解説", u""},
        {u"・たか", u"鷹", u"たか", u"解説", u"G3"},
        {u"めこ･", u"めこ", u"めこ", u"⇒妻子。", u""},
        {u"めこ・", u"めこ", u"めこ", u"⇒妻子。", u"G6"},
        // Keep rules that fire when a pattern does not match.
        {u"ふみの", u"ふみ", u"ふみ", u"⇒文。", u""},
        {u"をふみ", u"ふみ", u"ふみ", u"⇒文。", u"G6"},
        {u"をふみを", u"ふみ", u"ふみ", u"⇒文。", u""}, // 95 after 94
        // General rules.
        {u"こうろの", u"香炉", u"こうろ", u"解説", u"G2"},
        {u"こうろ", u"香炉", u"こうろ", u"解説", u""},
        {u"こうろの", u"こうろ", u"こうろ", u"解説", u""}, // all hiragana
        {u"藍の", u"藍", u"あい", u"解説", u""},
        {u"をば", u"を", u"を", u"解説", u"G4"},
        {u"をば", u"尾", u"を", u"解説", u"G5"},
        {u"たまの", u"たま", u"たま", u"⇒玉。", u"G6"},
        {u"たまの", u"たま", u"たま", u" ⇒玉。", u"G6"},
        {u"たまの", u"たま", u"たま", u"　⇒玉。", u""}, // only ASCII blanks are trimmed
        {u"たま", u"たま", u"たま", u"⇒玉。", u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(judge(s(c.query), s(c.headword), s(c.reading), s(c.explanation)), s(c.rule))
            << s(c.query).toStdString() << " / " << s(c.headword).toStdString();
    }
    // A stored pattern that does not compile matches nothing: G3 holds.
    const SearchRegex full(QueryPattern(s(u"藍が"), SearchOp::And, true));
    const ListHeadwords self{1, [](int) { return s(u"藍"); }};
    EXPECT_EQ(RemovingRule(RuleEntry{s(u"藍"), s(u"あい"), s(u"[藍"), s(u"解説")}, self, s(u"藍が"),
                           full),
              s(u"G3"));
}

TEST(ReadingRules, OneCharacterHeadwordsAmongTheHits) {
    struct Case {
        const char16_t* query;
        QStringList list;
        const char16_t* rule;
    };
    const Case cases[] = {
        {u"仏法の", {s(u"仏"), s(u"仏法")}, u"G1"}, // part of a longer headword
        {u"仏法の", {s(u"仏")}, u""},
        {u"佛法の", {s(u"仏")}, u"G1"},             // only a variant in the query
        {u"ほとけ", {s(u"仏"), s(u"仏法")}, u""},   // the reading is the query
        {u"仏", {s(u"仏"), s(u"仏法")}, u""},       // the headword is the query
        {u"仏法の", {s(u"仏法"), s(u"仏")}, u"G1"}, // wherever it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge(s(c.query), s(u"仏"), s(u"ほとけ"), s(u"解説"), c.list), s(c.rule))
            << s(c.query).toStdString();
}

TEST(ReadingRules, TheWalkKeepsTheShownHit) {
    struct Case {
        int srnPos;
        QSet<qint32> dropped;
        std::vector<qint32> hits;
        int newPos;
    };
    const Case cases[] = {
        {3, {20}, {10, 30, 40}, 2},   // before: the same hit stays shown
        {3, {30}, {10, 20, 40}, 3},   // at: the next hit moves into place
        {2, {40}, {10, 20, 30}, 2},   // after
        {4, {40}, {10, 20, 30}, 4},   // the last, shown (the search then limits it)
        {2, {10, 20, 30, 40}, {}, 1}, // all
        {0, {10, 30}, {20, 40}, 0},   // nothing shown
        {1, {}, {10, 20, 30, 40}, 1},
    };
    for (const Case& c : cases) {
        std::vector<qint32> hits{10, 20, 30, 40};
        int pos = c.srnPos;
        std::vector<RemovedHit> removed;
        std::vector<int> judgedAt;
        RemoveHits(
            hits, pos,
            [&](const HitListView& list, int i) {
                judgedAt.push_back(i);
                return c.dropped.contains(list.at(i)) ? s(u"1") : QString();
            },
            &removed);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(pos, c.newPos);
        EXPECT_EQ(removed.size(), static_cast<size_t>(c.dropped.size()));
        EXPECT_EQ(judgedAt.size(), 4u); // every hit judged once
    }
}

TEST(ReadingRules, OneCharacterRuleSeesTheListAsItStands) {
    // かひ falls to rule 1; ひ (its pattern stored as ひ) is part of かひ as
    // long as かひ stands in the list.
    FillDictionary({{s(u"かひ"), s(u"かひ")}, {s(u"ひ"), s(u"ひい"), s(u"解説"), s(u"ひ")}});
    const qint32 kahi = PositionOf(s(u"かひ"));
    const qint32 hi = PositionOf(s(u"ひ"));
    const QString query = s(u"かひの");
    const SearchRegex full(QueryPattern(query, SearchOp::And, true));

    std::vector<qint32> hits{kahi, hi};
    int pos = 1;
    std::vector<RemovedHit> removed;
    ApplyReadingRules(hits, pos, query, full, &removed);
    EXPECT_EQ(hits, std::vector<qint32>{hi});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].rule, s(u"1"));

    hits = {hi, kahi};
    removed.clear();
    ApplyReadingRules(hits, pos, query, full, &removed);
    EXPECT_TRUE(hits.empty());
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].pos, hi);
    EXPECT_EQ(removed[0].rule, s(u"G1"));
    EXPECT_EQ(removed[1].rule, s(u"1"));
    ResetStore();
}
