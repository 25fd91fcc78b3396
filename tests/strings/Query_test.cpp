/*
 * Follows a search query from the typed text to the finished regular expression, first stage by
 * stage and then as a whole. Blanks and line breaks are tidied, the text is cut into words, longer
 * words go first, each word's characters are widened to classes of variants, and the words are
 * joined into one And, Or or Not expression. NormQuery, SortByLen and ItaiExpand change the object
 * they are given, so the tests that look at this pass a named variable. Exact pattern texts are
 * compared where the form matters, and SearchRegex runs the patterns where it matters what they
 * find.
 */
#include "strings/Query.h"

#include "strings/ItaiTable.h"
#include "strings/SearchRegex.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tavelor;

namespace {

// Reads up to the terminating null, so a text with U+0000 has to be built another way, as the test
// over all characters does.
QString q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The form ItaiExpand gives a folded character: the slot's text as it stands, between brackets.
// Expected values built with it follow the table when a group changes.
QString classOfSlot(int slot) {
    return QLatin1Char('[') + ItaiTable(slot).toString() + QLatin1Char(']');
}

} // namespace

TEST(NormQuery, UnifiesBlanksAndDropsLineBreaks) {
    struct Case {
        const char16_t* query;
        const char16_t* normalised;
    };
    // In the case with U+3000 between ASCII blanks, the outer blanks are trimmed first and the
    // ideographic one left over then becomes a plain blank. The other order would leave nothing at
    // all.
    const Case cases[] = {
        {u"a\r\nb", u"ab"},
        {u"\ra\nb\r", u"ab"},
        {u"  南無　　妙法  ", u"南無 妙法"},
        {u"南無 　 妙法", u"南無 妙法"},
        // Only ASCII blanks are trimmed: an ideographic blank at an end stays as one blank.
        {u"　南無", u" 南無"},
        {u"南無　", u"南無 "},
        {u"  \u3000  ", u" "},
        {u"", u""},
        {u"   ", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormQuery(q(c.query)), q(c.normalised))
            << QString::fromUtf16(c.query).toStdString();
}

TEST(NormQuery, RemovesLineBreaksFromTheCallersText) {
    // A named variable, because the call edits the caller's text as well as returning a result.
    QString query = q(u"a\r\nb ");
    EXPECT_EQ(NormQuery(query), QStringLiteral("ab"));
    EXPECT_EQ(query,
              QStringLiteral("ab ")); // line breaks gone; the blanks are the result's business
}

TEST(SplitQuery, GivesTheWordsAndNeverAnEmptyOne) {
    struct Case {
        const char16_t* query;
        QStringList words;
    };
    const Case cases[] = {
        {u"南無　妙法", {q(u"南無"), q(u"妙法")}},
        {u"　南無", {q(u"南無")}},
        {u"南無　", {q(u"南無")}},
        {u"　", {}},
        {u"", {}},
        {u"a", {QStringLiteral("a")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitQuery(NormQuery(q(c.query))), c.words);
        // Takes the query as typed, not normalised, and has to agree with the split: no words
        // means blank.
        EXPECT_EQ(BlankQuery(q(c.query)), c.words.isEmpty()); // a search of it clears
    }
}

TEST(SortByLen, PutsLongerWordsFirstWithTheExchangeOrder) {
    struct Case {
        QStringList words;
        QStringList sorted;
    };
    // The sort is not stable, and the order of equal words is fixed here too. For x, y, zz the
    // last changes places with the first and y stays in the middle; a stable sort would give zz,
    // x, y.
    const Case cases[] = {
        {{"ab", "c", "def"}, {"def", "ab", "c"}},
        {{"x", "y", "zz"}, {"zz", "y", "x"}}, // equal lengths change places
        {{"one"}, {"one"}},
        {{}, {}},
        {{"aa", "b", "cc"}, {"aa", "cc", "b"}},
    };
    for (const Case& c : cases) {
        // Sorted in place, so the case's own list is kept for the failure message.
        QStringList words = c.words;
        SortByLen(words);
        EXPECT_EQ(words, c.sorted) << c.words.join(',').toStdString();
    }
}

TEST(ItaiExpand, FoldsCharactersOfTheGroupsInUse) {
    struct Case {
        const char16_t* word;
        bool itaiji;
        QString pattern;
    };
    const QString person = classOfSlot(63);
    // With the setting off, 人人 is written 人々, and in 人人人 only the second is replaced, giving 人々人.
    // With it on, each 人 becomes the class of slot 63. ゝ repeats the character before it and ゞ
    // gives its voiced form, as す (U+3059) gives ず (U+305A); a mark with nothing before it stays.
    // A character in two groups takes the lower slot, so や uses 46 and not 135.
    const Case cases[] = {
        // Slots 1-36 are folded with either setting.
        {u"(1)", false, q(u"[(（][1１][)）]")},
        {u"(1)", true, q(u"[(（][1１][)）]")},
        {u"人人", false, q(u"人々")},
        {u"人人人", false, q(u"人々人")},
        {u"法華", false, q(u"法華")},
        {u"a", false, q(u"a")},
        {u"う", false, q(u"う")},
        // Every slot in use.
        {u"う", true, q(u"[うふ]")},
        {u"A", true, q(u"[aAａＡ]")},
        {u"人人", true, person + person},
        {u"や", true, classOfSlot(46)},
        {u"乎", true, classOfSlot(135)},
        {u"[", true, classOfSlot(8)},
        {u"［", false, classOfSlot(8)},
        {u"\\", false, q(u"[\\\\￥]")},
        {u"]", false, q(u"[\\]］〕]")},
        {u"神", true, q(u"[魂神\uFA19]")},
        {u"", true, q(u"")},
        // Iteration marks.
        {u"すゞ", true, q(u"すず")},
        {u"たゞ", false, q(u"ただ")},
        {u"かゞみ", true, q(u"かがみ")},
        {u"こゝろ", true, q(u"こころ")},
        {u"こゝゝ", true, q(u"こここ")},
        {u"ずゞ", false, q(u"ずず")},
        {u"ばゞ", false, q(u"ばば")}, // voiced already: not the next code (ぱ)
        {u"ゝこ", true, q(u"ゝこ")},
        {u"ゞこ", true, q(u"ゞこ")},
        {u"人ゝ", false, q(u"人人")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItaiExpand(q(c.word), c.itaiji), c.pattern)
            << q(c.word).toStdString() << (c.itaiji ? " on" : " off");
    }
}

TEST(ItaiExpand, StoresThePatternInTheCallersWord) {
    // The argument is overwritten with the pattern; a caller that still needs the typed word has
    // to copy it first.
    QString word = QStringLiteral("A");
    EXPECT_EQ(ItaiExpand(word, true), q(u"[aAａＡ]"));
    EXPECT_EQ(word, q(u"[aAａＡ]"));
}

// After a folded character an iteration mark still means the character: ゝ
// repeats its class, ゞ becomes the character voiced, and a character that has
// a meaning of its own in a pattern always stands inside a class.
TEST(ItaiExpand, IterationMarksAfterAClassOrASpecialCharacterGiveValidPatterns) {
    struct Case {
        const char16_t* word;
        bool itaiji;
        QString pattern;
        const char16_t* matches; // a text the pattern must find
    };
    // ゞ goes by the character itself, not by its class: ' (0x27) leads to ( (0x28), and Z (0x5A)
    // to [ (0x5B). The new character is then folded in its turn, to [(（] and [[［〔]. Put in bare,
    // either bracket would open a group or a class and break the pattern. ゝ repeats the whole
    // class, so はゝ becomes [わは][わは].
    const Case cases[] = {
        {u"ほゞ", true, q(u"[おほを]ぼ"), u"ほぼ"},
        {u"はゝ", true, q(u"[わは][わは]"), u"はは"},
        {u"1ゝ", true, q(u"[1１][1１]"), u"11"},
        {u"1ゝ", false, q(u"[1１][1１]"), u"11"},
        {u"じゞ", true, q(u"[ぢじ]じ"), u"じじ"},
        {u"'ゞ", true, q(u"'[(（]"), u"'("},
        {u"Zゞ", false, q(u"Z[[［〔]"), u"Z["},
        {u"Zゞ", true, q(u"[zZｚＺ][[［〔]"), u"Z["},
        {u"#ゞ", true, q(u"#[＄$]"), u"#$"},
        {u"[ゞ", true, q(u"[[［〔][\\\\￥]"), u"[\\"},
        // No next code, or no code at all: the mark stays as it is.
        {u"んゞ", false, q(u"んゞ"), u"んゞ"},
        {u"\u00E9ゞ", true, q(u"\u00E9ゞ"), u"\u00E9ゞ"},
    };
    for (const Case& c : cases) {
        const QString pattern = ItaiExpand(q(c.word), c.itaiji);
        EXPECT_EQ(pattern, c.pattern) << q(c.word).toStdString();
        // The expected text could itself be a bad pattern, so each one is also compiled and run.
        const SearchRegex regex(pattern);
        EXPECT_TRUE(regex.isValid()) << q(c.word).toStdString();
        EXPECT_TRUE(regex.test(q(c.matches))) << q(c.word).toStdString();
    }
}

TEST(ItaiExpand, KeepsSurrogatePairsTogether) {
    const QString astral = QString::fromUtf16(u"𠮷"); // outside the BMP
    // 𠮷 is two UTF-16 units, D842 and DFB7. ゝ has to repeat both, as the last unit alone would
    // leave half a pair in the pattern.
    EXPECT_EQ(ItaiExpand(astral + q(u"ゝ"), true), astral + astral);
    // There is no voiced form to put in, so the mark stays as typed.
    EXPECT_EQ(ItaiExpand(astral + q(u"ゞ"), true), astral + q(u"ゞ"));
    const SearchRegex regex(ItaiExpand(astral + q(u"ゝ"), true));
    EXPECT_TRUE(regex.isValid());
    EXPECT_TRUE(regex.test(astral + astral));
    // A lone surrogate is never put into a pattern.
    const QString lone = ItaiExpand(QString(QChar(0xD842)) + QStringLiteral("a"), false);
    // The half pair is replaced by U+FFFD and the text after it is kept.
    EXPECT_EQ(lone, QString(QChar(0xFFFD)) + QStringLiteral("a"));
    EXPECT_TRUE(SearchRegex(lone).isValid());
}

// Every character, alone and followed by ゝ or ゞ, with either setting, gives
// a pattern that compiles and finds the character (and the repeated one).
TEST(ItaiExpand, EveryCharacterWithIterationMarksCompiles) {
    const QString repeat = q(u"ゝ");
    const QString voiced = q(u"ゞ");
    for (bool itaiji : {false, true}) {
        // The counter is wider than 16 bits so that the loop can end: a char16_t would go from
        // 0xFFFF back to 0 and stay below the limit.
        for (char32_t u = 0; u < 0x10000; ++u) {
            // Surrogates stand for no character alone; ItaiExpand replaces them, so the pattern
            // could not find them.
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const QString c(QChar(static_cast<char16_t>(u)));
            const SearchRegex alone(ItaiExpand(c, itaiji));
            const SearchRegex twice(ItaiExpand(c + repeat, itaiji));
            const SearchRegex withVoiced(ItaiExpand(c + voiced, itaiji));
            // The pattern with ゞ is only compiled here, since what it finds depends on the
            // character. ASSERT ends the test at the first failure, which spares a flood of
            // messages from the loop.
            ASSERT_TRUE(alone.isValid() && twice.isValid() && withVoiced.isValid())
                << "U+" << std::hex << static_cast<unsigned>(u) << (itaiji ? " on" : " off");
            if (u == u'\n' || u == u'\r')
                continue; // a line break is no character of a line
            ASSERT_TRUE(alone.test(c)) << std::hex << static_cast<unsigned>(u);
            ASSERT_TRUE(twice.test(c + c)) << std::hex << static_cast<unsigned>(u);
        }
    }
}

TEST(ItaiExpand, VoicedIterationMarkVoicesTheUnvoicedKana) {
    const QString unvoiced = q(u"かきくけこさしすせそたちつてとはひふへほ");
    // Paired with the unvoiced kana by position, so both strings need the same length and order.
    const QString voicedKana = q(u"がぎぐげござじずぜぞだぢづでどばびぶべぼ");
    for (bool itaiji : {false, true}) {
        for (qsizetype i = 0; i < unvoiced.size(); ++i) {
            const SearchRegex regex(ItaiExpand(unvoiced.mid(i, 1) + q(u"ゞ"), itaiji));
            EXPECT_TRUE(regex.test(unvoiced.mid(i, 1) + voicedKana.mid(i, 1)))
                << unvoiced.mid(i, 1).toStdString() << (itaiji ? " on" : " off");
            // The mark must not also accept a plain repeat: かゞ finds かが but not かか, with either
            // setting.
            EXPECT_FALSE(regex.test(unvoiced.mid(i, 1) + unvoiced.mid(i, 1)));
        }
    }
}

TEST(JoinPattern, WritesTheAndOrAndNotForms) {
    const QStringList words = {"a", "b"};
    // Each lookahead starts again from the beginning of the line, so the words may stand in any
    // order.
    EXPECT_EQ(JoinPattern(words, SearchOp::And), QStringLiteral("^(?=.*a)(?=.*b)"));
    EXPECT_EQ(JoinPattern(words, SearchOp::Or), QStringLiteral("^((?=.*a)|(?=.*b))"));
    // One negative lookahead over all the words: a line that holds any of them is refused.
    EXPECT_EQ(JoinPattern(words, SearchOp::Not), QStringLiteral("^(?!.*(?:a|b))"));
    EXPECT_EQ(JoinPattern({"a"}, SearchOp::And), QStringLiteral("^(?=.*a)"));
    // Without words there is no pattern at all, not even "^", which would match any text.
    for (SearchOp op : {SearchOp::And, SearchOp::Or, SearchOp::Not})
        EXPECT_TRUE(JoinPattern({}, op).isEmpty());
}

TEST(QueryPattern, MatchesSmallTextsAsTheSearchesDo) {
    struct Case {
        const char16_t* text;
        bool andHit;
        bool orHit;
        // Can be true together with the other two: in "南無妙法\n蓮華経" the first line holds both words
        // and the second holds neither.
        bool notHit;
    };
    // Words 南無 and 妙法; NOT means some line holds neither word.
    const Case cases[] = {
        {u"南無妙法蓮華経", true, true, false}, {u"妙法を南無す", true, true, false},
        {u"南無阿弥陀仏", false, true, false},  {u"蓮華経", false, false, true},
        {u"南無\n妙法", false, true, false},    {u"南無妙法\n蓮華経", true, true, true},
        {u"南無\r\n妙法", false, true, false},  {u"", false, false, true},
    };
    // The words must share a line for And, because "." stops at a line break: "南無\n妙法" is an Or
    // hit but no And hit. An empty text counts as one line without the words, so Not finds it.
    const SearchRegex andRegex(QueryPattern(q(u"南無　妙法"), SearchOp::And, true));
    const SearchRegex orRegex(QueryPattern(q(u"南無　妙法"), SearchOp::Or, true));
    const SearchRegex notRegex(QueryPattern(q(u"南無　妙法"), SearchOp::Not, true));
    for (const Case& c : cases) {
        const QString text = q(c.text);
        EXPECT_EQ(andRegex.test(text), c.andHit) << text.toStdString();
        EXPECT_EQ(orRegex.test(text), c.orHit) << text.toStdString();
        EXPECT_EQ(notRegex.test(text), c.notHit) << text.toStdString();
    }
}

TEST(QueryPattern, FoldsVariantsOnlyWithTheSetting) {
    const SearchRegex on(QueryPattern(q(u"佛"), SearchOp::And, true));
    const SearchRegex off(QueryPattern(q(u"佛"), SearchOp::And, false));
    EXPECT_TRUE(on.test(q(u"仏法")));
    // 佛 and 仏 are variants of one group beyond slot 36, so without the setting 佛 finds only
    // itself.
    EXPECT_FALSE(off.test(q(u"仏法")));
    EXPECT_TRUE(off.test(q(u"佛法")));
    // Digits fold in both settings.
    EXPECT_TRUE(off.isValid());
    // The digits' slots, 27 to 36, are in use with either setting, so full-width １２ finds 12.
    EXPECT_TRUE(SearchRegex(QueryPattern(q(u"１２"), SearchOp::And, false)).test(q(u"第12")));
}

TEST(QueryPattern, AQueryWithoutWordsMakesNoPattern) {
    for (const char16_t* query : {u"", u"   ", u"　", u"\r\n", u" 　 "})
        EXPECT_TRUE(QueryPattern(q(query), SearchOp::Or, true).isEmpty());
    // A leading ideographic blank adds no empty word.
    EXPECT_EQ(QueryWords(q(u"　南無"), true), QStringList{q(u"南無")});
    // A single word still gets the outer group of the Or form; an empty word beside it would have
    // made the pattern match every line.
    EXPECT_EQ(QueryPattern(q(u"　南無"), SearchOp::Or, true), q(u"^((?=.*南無))"));
}

TEST(QueryWords, SortsLongestFirstBeforeExpanding) {
    // 妙法 moves ahead of the shorter 法. In the next case x1 and ab are equally long and keep their
    // places, and only the digit is folded, as letters need the setting.
    EXPECT_EQ(QueryWords(q(u"法 妙法"), false), (QStringList{q(u"妙法"), q(u"法")}));
    EXPECT_EQ(QueryWords(q(u"x1 ab"), false), (QStringList{q(u"x[1１]"), q(u"ab")}));
}

// The NOT expression tests each line once; it must agree with the form that
// looks ahead from every position of the line.
TEST(JoinPattern, NotAgreesWithTheLookaheadAtEveryPosition) {
    const QStringList words = QueryWords(q(u"南無妙法 ほゞ (1)"), true);
    const SearchRegex ours(JoinPattern(words, SearchOp::Not));
    // Here ".*" moves along the line and each lookahead scans the rest of it again from there, so
    // the work grows with the square of the line's length.
    const SearchRegex everyPosition(QStringLiteral("^(?!.*((?=.*") +
                                    words.join(QStringLiteral(")|(?=.*")) + QStringLiteral(")))"));
    // Needed first, because the loop only compares the two with each other, and two patterns that
    // failed to compile could agree as well.
    ASSERT_TRUE(ours.isValid() && everyPosition.isValid());
    // Chosen to separate the two forms if they differ: hits through a class (おぼ, （１)), a near miss
    // without its closing bracket, texts where each line holds a word, and an empty line between
    // two hits, which is a line without any word.
    const char16_t* texts[] = {
        u"",
        u"南無妙法",
        u"ほぼ",
        u"おぼ",
        u"（１)",
        u"(1",
        u"南無\n妙法",
        u"蓮華経\nほぼ",
        u"ほぼ\n(1)\n南無妙法",
        u"ほぼ\n\n(1)",
        u"x\r\nほぼ",
        u"\n",
        u"南無妙法x\nほ",
    };
    for (const char16_t* t : texts) {
        const QString text = q(t);
        EXPECT_EQ(ours.test(text), everyPosition.test(text)) << text.toStdString();
    }
}
