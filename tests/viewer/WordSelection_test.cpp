// Word selection by double click: the stop characters of both folds, the
// widening on plain text, and the class the pane script gets.

#include "viewer/WordSelection.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavelor;

TEST(WordSelection, StopCharactersOfBothFolds) {
    struct Case {
        char16_t c;
        bool wide;   // stop under the wide fold (the writings)
        bool narrow; // stop under the narrow fold (the sutra, the documents)
    } cases[] = {
        {u'法', false, false},     {u'々', false, false},
        {u'亜', false, false},     {u'あ', true, true},
        {u'ア', true, false},      {u'、', true, false},
        {u'。', true, false},      {u'「', true, false},
        {u'』', true, true},       {u'Ａ', true, false},
        {u'１', true, false},      {u'A', true, false},
        {u'5', true, false},       {u' ', true, false},
        {u'　', true, false},      {u'ｱ', true, false},
        {u'α', true, true},        {u'─', true, true},
        {u'\r', false, false},     {u'\n', false, false},
        {u'\x20AC', false, false}, // € has no code
        {u'\xAC00', false, false}, // nor has 가
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsStopCharacter(QChar(c.c), WordFold::Wide), c.wide)
            << "U+" << std::hex << int(c.c) << " wide";
        EXPECT_EQ(IsStopCharacter(QChar(c.c), WordFold::Narrow), c.narrow)
            << "U+" << std::hex << int(c.c) << " narrow";
    }
}

TEST(WordSelection, WidensToTheWholeRunOfWordCharacters) {
    struct Case {
        const char16_t* text;
        qsizetype start, end;         // the engine's selection
        qsizetype wantStart, wantEnd; // after the rule
    } cases[] = {
        // A kanji compound between kana, clicked on its first character.
        {u"これは妙法蓮華経である", 3, 4, 3, 8},
        // The engine took part of the compound: it becomes whole.
        {u"これは妙法蓮華経である", 5, 7, 3, 8},
        // A selection that starts on kana stays as it is.
        {u"これは妙法蓮華経である", 0, 3, 0, 3},
        // Trailing blanks go, then the word is widened.
        {u"南無妙法　です", 2, 5, 0, 4},
        {u"南無妙法 です", 0, 5, 0, 4},
        // The left side stops at a line start; the right side runs on over
        // line ends.
        {u"前の行\n一念三千\r\n法門", 5, 6, 4, 12},
        // 々 and characters without a code belong to the word.
        {u"の人々が", 1, 2, 1, 3},
        {u"は€法は", 2, 3, 1, 3},
        // Latin letters stop a word under the wide fold.
        {u"ABC法華DEF", 3, 4, 3, 5},
        // Nothing selected, or only blanks: nothing to widen.
        {u"法華", 1, 1, 1, 1},
        {u"法　", 1, 2, 1, 1},
        // Positions outside the text are clamped.
        {u"法華", -3, 9, 0, 2},
    };
    for (const Case& c : cases) {
        const TextSpan got =
            WidenWord(QString::fromUtf16(c.text), {c.start, c.end}, WordFold::Wide);
        EXPECT_EQ(got, (TextSpan{c.wantStart, c.wantEnd}))
            << QString::fromUtf16(c.text).toStdString() << " [" << c.start << "," << c.end
            << ") gave [" << got.start << "," << got.end << ")";
    }
    // Under the narrow fold Latin letters and katakana join the word.
    EXPECT_EQ(WidenWord(QStringLiteral("ABC法華DEF"), {3, 4}, WordFold::Narrow), (TextSpan{0, 8}));
    EXPECT_EQ(WidenWord(QStringLiteral("のアミダ仏の"), {4, 5}, WordFold::Narrow),
              (TextSpan{1, 5}));
}

TEST(WordSelection, ThePaneScriptGetsEveryStopCharacterAndNoOther) {
    for (WordFold fold : {WordFold::Wide, WordFold::Narrow}) {
        // The script's escapes \uXXXX as this engine writes them, \x{XXXX}.
        QString body = StopCharacterClass(fold);
        body.replace(QRegularExpression(QStringLiteral("\\\\u([0-9A-F]{4})")),
                     QStringLiteral("\\x{\\1}"));
        const QRegularExpression stop(QStringLiteral("[") + body + QStringLiteral("]"));
        ASSERT_TRUE(stop.isValid());
        for (int u = 0; u <= 0xFFFF; u += 7) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const QChar c{static_cast<char16_t>(u)};
            EXPECT_EQ(stop.match(QString(c)).hasMatch(), IsStopCharacter(c, fold))
                << "U+" << std::hex << u;
        }
    }
    EXPECT_TRUE(WordWidenScript(WordFold::Wide).contains(StopCharacterClass(WordFold::Wide)));
}
