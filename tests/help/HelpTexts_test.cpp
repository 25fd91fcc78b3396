/*
 * Holds the table of balloon help texts to fixed expectations: how many rows and tools a window
 * has, whether its texts survive code page 932, and the exact wording of chosen rows. The tests
 * look a text up with TextOf, which picks a row by control and index, or with LinesOf, which cuts
 * that text into lines. They only read the tables, so no test depends on another. Lines built
 * around a person's name take their expected form from HelpNames, because they change or vanish
 * while a name is empty.
 */
#include "help/HelpTexts.h"
#include "platform/Cp932.h"
#include "strings/Query.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tavelor;

namespace {

// The text of a row, by control and index ("" when the table has none).
QString TextOf(WindowKind kind, const QString& control, int index = -1) {
    // A negative index asks for a control outside an array and matches a row whose firstIndex is
    // negative too. Any other index must lie between firstIndex and lastIndex, both included: a
    // row from 2 to 7 answers for 4 but not for 8.
    for (const HelpRow& row : HelpRows(kind)) {
        if (row.control == control &&
            (index < 0 ? row.firstIndex < 0
                       : row.firstIndex >= 0 && index >= row.firstIndex && index <= row.lastIndex))
            return row.text;
    }
    // EveryTextIsCleanAndFitsTheCodePage demands a text in every row, so an empty result here
    // means that no row matched.
    return QString();
}

QStringList LinesOf(WindowKind kind, const QString& control, int index = -1) {
    // Splitting keeps empty parts, so a blank line in a text counts as a line. A control without a
    // row gives one empty line, not an empty list, and indexing further than that is out of range.
    return TextOf(kind, control, index).split(QLatin1Char('\n'));
}

// A row for a control array is one row but one tool per element. That is how Form5 comes to 19
// tools from 14 rows, while the other windows have as many tools as rows.
TEST(HelpTexts, RowsAndToolsPerWindow) {
    const struct {
        WindowKind kind;
        int rows;
        int tools;
    } cases[] = {
        {WindowKind::Form13, 8, 8},   {WindowKind::Form15, 12, 12}, {WindowKind::Form6, 6, 6},
        {WindowKind::Form12, 13, 13}, {WindowKind::Form5, 14, 19},  {WindowKind::Form9, 16, 16},
        {WindowKind::Form16, 24, 24}, {WindowKind::Form7, 16, 16},  {WindowKind::Form2, 46, 46},
        {WindowKind::Form3, 4, 4},
    };
    int rows = 0;
    int tools = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(HelpRows(c.kind).size(), c.rows) << qPrintable(KindName(c.kind));
        EXPECT_EQ(HelpToolCount(c.kind), c.tools) << qPrintable(KindName(c.kind));
        rows += int(HelpRows(c.kind).size());
        tools += HelpToolCount(c.kind);
    }
    // The totals repeat the columns above: 8 + 12 + 6 + 13 + 14 + 16 + 24 + 16 + 46 + 4 = 159, and
    // 5 more for the tools. A new row therefore changes its window's case and both totals.
    EXPECT_EQ(rows, 159);
    EXPECT_EQ(tools, 164);
    // The sizes must agree before the loop indexes HelpKinds by position. The loop then also fixes
    // the order of the kinds, not just which ones are there.
    ASSERT_EQ(HelpKinds().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(HelpKinds()[i], cases[i].kind);
    // Kinds outside HelpKinds can still be asked for and answer with an empty table.
    for (WindowKind kind : {WindowKind::Form4, WindowKind::Form8, WindowKind::Form17,
                            WindowKind::Form14, WindowKind::Form0, WindowKind::Menu1}) {
        EXPECT_TRUE(HelpRows(kind).isEmpty()) << qPrintable(KindName(kind));
        EXPECT_EQ(HelpToolCount(kind), 0);
    }
}

TEST(HelpTexts, EveryTextIsCleanAndFitsTheCodePage) {
    for (WindowKind kind : HelpKinds()) {
        // The set starts afresh for each window, since two windows may use the same control name,
        // as Command1 shows.
        QSet<QString> names;
        for (const HelpRow& row : HelpRows(kind)) {
            const QString where = KindName(kind) + QLatin1Char(' ') + row.control;
            EXPECT_FALSE(row.text.isEmpty()) << qPrintable(where);
            EXPECT_FALSE(row.text.contains(QLatin1Char('\r'))) << qPrintable(where);
            // A line break at either end would give LinesOf an empty first or last line and shift
            // the line numbers used below.
            EXPECT_FALSE(row.text.startsWith(QLatin1Char('\n'))) << qPrintable(where);
            EXPECT_FALSE(row.text.endsWith(QLatin1Char('\n'))) << qPrintable(where);
            EXPECT_FALSE(row.text.contains(QChar(u'\0'))) << qPrintable(where);
            // Starting at -1 proves that encode sets the count itself: the check for 0 cannot pass
            // on a value left untouched.
            int unmappable = -1;
            const QByteArray bytes = cp932::encode(row.text, &unmappable);
            EXPECT_EQ(unmappable, 0) << qPrintable(where);
            // Encoding without loss is not enough. Decoding has to return the same code points,
            // which catches a character that comes back as its look-alike.
            EXPECT_EQ(cp932::decode(bytes), row.text) << qPrintable(where);
            // Each control of a window gets one tool: a second row for it
            // would be refused.
            EXPECT_GE(row.lastIndex, row.firstIndex) << qPrintable(where);
            // A row outside an array runs once, with i = -1. A row from 2 to 7 runs six times and
            // claims six object names.
            for (int i = row.firstIndex; i <= (row.firstIndex < 0 ? -1 : row.lastIndex); ++i) {
                const QString name = ControlObjectName(row.control, i);
                EXPECT_FALSE(names.contains(name)) << qPrintable(where) << " " << qPrintable(name);
                names.insert(name);
            }
        }
    }
}

TEST(HelpTexts, ControlNamesOfArrayElements) {
    // Without an index the name stays as it is. Index 0 is a real array element and gets its
    // suffix, so 0 must not be treated as "no index".
    EXPECT_EQ(ControlObjectName(QStringLiteral("Command1")), QStringLiteral("Command1"));
    EXPECT_EQ(ControlObjectName(QStringLiteral("Page"), 22), QStringLiteral("Page_22"));
    EXPECT_EQ(ControlObjectName(QStringLiteral("Sel"), 0), QStringLiteral("Sel_0"));
}

// Full wordings for a sample of rows, compared character for character, including half-width
// katakana, full-width spaces and blank lines. An edit to one of these texts has to be made here
// as well.
TEST(HelpTexts, ExactTexts) {
    const struct {
        WindowKind kind;
        const char* control;
        int index;
        const char16_t* text;
    } cases[] = {
        {WindowKind::Form13, "Check3", -1, u"このように操作説明等がバルーン表示されます"},
        {WindowKind::Form15, "Label1", -1, u"クリック：ｼｽﾃﾑNo順と経年順の切り替え"},
        {WindowKind::Form9, "Command2", -1,
         u"TavelorViewerを終了します\n\n※このウィンドウの閉じるボタンは使用できません。\n"
         u"　この「終了」ボタンを使用してください。"},
        {WindowKind::Form16, "PageTitle", 0, u"【ｼｽﾃﾑNo】\n水色：システムNo順\nピンク：経年順"},
        {WindowKind::Form2, "Page", 0, u"整数値を入力して[Enter]キー\nでシステムNo.を検索できます"},
        {WindowKind::Form2, "Command10", -1,
         u"真蹟・写本⇔メモ・引用\n表示切り替え\n\n[A]キーでも可"},
        {WindowKind::Form3, "Check2", 10,
         u"【真蹟検索】\n　検索対象を真蹟の存在する行に限定します。\n"
         u"　また、真蹟の存在しない行は文字色がグレーになります。"},
        {WindowKind::Form7, "Check1", -1,
         u"【表示の切替え】\n訓読 - 現代語訳\n真読 - 訓読\n\n[S]キーでも切り替え可"},
        {WindowKind::Form12, "Command13", -1,
         u"年表を折りたたみ、年号の選択が容易になります\n[Space]キーでも可\n\n"
         u"年号をダブルクリック、または年号を選択して\n[Enter]キーで元の状態に戻ります"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(c.kind, QString::fromLatin1(c.control), c.index),
                  QString::fromUtf16(c.text))
            << qPrintable(KindName(c.kind)) << " " << c.control;
    }
    // Look-alike characters: "･" (U+FF65) in the quotation index, "～"
    // (U+FF5E) in the categories.
    EXPECT_TRUE(LinesOf(WindowKind::Form2, QStringLiteral("TagT"), 10)[1].contains(QChar(0xFF65)));
    // The escape pins the code point U+FF5E. The wave dash U+301C looks much the same in an editor
    // but would not match.
    EXPECT_TRUE(CategoryHelpText().contains(QStringLiteral("C0\uFF5EC5")));
}

TEST(HelpTexts, TheTextsThatDifferOnlyInDetail) {
    // The Limit boxes end their second line with a full-width space.
    for (WindowKind kind : {WindowKind::Form2, WindowKind::Form7, WindowKind::Form16}) {
        const QStringList lines = LinesOf(kind, QStringLiteral("Limit"));
        // The size is asserted first because the next check reads the second line by index.
        ASSERT_EQ(lines.size(), 4) << qPrintable(KindName(kind));
        EXPECT_TRUE(lines[1].endsWith(QChar(0x3000))) << qPrintable(KindName(kind));
    }
    // The main window's Check1 ends its third line with "、".
    EXPECT_TRUE(LinesOf(WindowKind::Form9, QStringLiteral("Check1"))[2].endsWith(u'、'));
    // Only the dictionary's Command1 ends with "。".
    const QString dictionary = TextOf(WindowKind::Form6, QStringLiteral("Command1"));
    // This has to hold before the comparison below: chopped(1) removes the last character whatever
    // it is, and only "。" may go.
    ASSERT_TRUE(dictionary.endsWith(u'。'));
    for (WindowKind kind :
         {WindowKind::Form15, WindowKind::Form12, WindowKind::Form5, WindowKind::Form9}) {
        EXPECT_EQ(TextOf(kind, QStringLiteral("Command1")), dictionary.chopped(1))
            << qPrintable(KindName(kind));
    }
    // Two controls with one wording: a change to either text has to be made to both.
    EXPECT_EQ(TextOf(WindowKind::Form13, QStringLiteral("Text1")),
              TextOf(WindowKind::Form13, QStringLiteral("Combo1")));
    EXPECT_EQ(TextOf(WindowKind::Form12, QStringLiteral("Label1")),
              TextOf(WindowKind::Form12, QStringLiteral("Picture3")));
    // The writings viewer's page boxes: three texts.
    const QString available = TextOf(WindowKind::Form2, QStringLiteral("Page"), 22);
    // Pages 22 and 24 stand for the two wordings, and the loops compare further pages with them.
    const QString unavailable = TextOf(WindowKind::Form2, QStringLiteral("Page"), 24);
    for (int i : {23, 25, 28, 29})
        EXPECT_EQ(TextOf(WindowKind::Form2, QStringLiteral("Page"), i), available) << i;
    for (int i : {26, 27, 32, 36})
        EXPECT_EQ(TextOf(WindowKind::Form2, QStringLiteral("Page"), i), unavailable) << i;
    // This also shows that the two lookups found rows, since two missing rows would both give an
    // empty text and be equal.
    EXPECT_NE(available, unavailable);
    EXPECT_NE(TextOf(WindowKind::Form2, QStringLiteral("Page"), 0), available);
    EXPECT_EQ(TextOf(WindowKind::Form2, QStringLiteral("TagT"), 9),
              TextOf(WindowKind::Form2, QStringLiteral("TagT"), 8));
    // The records window: one line on Label1(1), four on each of 2 to 7.
    EXPECT_EQ(LinesOf(WindowKind::Form5, QStringLiteral("Label1"), 1).size(), 1);
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(LinesOf(WindowKind::Form5, QStringLiteral("Label1"), i).size(), 4) << i;
}

TEST(HelpTexts, CategoryTextIsSharedByThreeControls) {
    const QStringList lines = CategoryHelpText().split(QLatin1Char('\n'));
    // The lines of C=4 and C=5 hold the disciple's name: left out while it
    // is not filled in.
    const bool named = !HelpNames().disciple.isEmpty();
    QList<int> categories;
    // Collects the categories that should be listed. Without the name these are 0 to 3 and 6 to 9,
    // eight in all, so with the heading the text has nine lines; with the name it has eleven.
    for (int c = 0; c <= 9; ++c) {
        if (named || (c != 4 && c != 5))
            categories.append(c);
    }
    ASSERT_EQ(lines.size(), categories.size() + 1);
    EXPECT_EQ(lines[0], QStringLiteral("【部類】"));
    EXPECT_EQ(lines.last(),
              QStringLiteral("　C=9　偽書と云われるもの。(昭和定本第三巻の第二輯続篇分)"));
    for (int i = 0; i < categories.size(); ++i) {
        // The full-width space after the digit belongs to the layout, so it is part of the
        // comparison.
        EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("　C=") + QString::number(categories[i]) +
                                            QChar(0x3000)))
            << i;
    }
    if (!named) {
        // Index 0 is the heading, which puts C=3 at index 4. With C=4 and C=5 left out, C=6
        // follows directly at index 5.
        EXPECT_EQ(lines[4], QStringLiteral("　C=3　真蹟が明治８年の火災まで身延山に存在していたもの。"));
        EXPECT_EQ(lines[5], QStringLiteral("　C=6　上記のC0～C5と下記のC7～C9以外の全てのもの。"));
        EXPECT_FALSE(CategoryHelpText().contains(QStringLiteral("C=4")));
    }
    // The three controls must show exactly what CategoryHelpText builds, including the lines that
    // depend on the name.
    EXPECT_EQ(TextOf(WindowKind::Form5, QStringLiteral("Text5")), CategoryHelpText());
    EXPECT_EQ(TextOf(WindowKind::Form2, QStringLiteral("Text5")), CategoryHelpText());
    EXPECT_EQ(TextOf(WindowKind::Form3, QStringLiteral("Frame2")), CategoryHelpText());
}

// The lines that hold a person's name: the fixed parts around the names stay
// as they are whatever the names table holds.
TEST(HelpTexts, NameLinesAreBuiltAroundTheNamesTable) {
    const HelpPersonNames& n = HelpNames();
    const QStringList category = CategoryHelpText().split(QLatin1Char('\n'));
    if (!n.disciple.isEmpty()) {
        // With the name filled in no category is skipped, so C=4 stands at index 5 and C=5 at
        // index 6.
        EXPECT_EQ(category[5], QStringLiteral("　C=4　真蹟は現存しないが") + n.disciple +
                                   QStringLiteral("書写本の現存するもの。"));
        EXPECT_EQ(category[6], QStringLiteral("　C=5　") + n.disciple +
                                   QStringLiteral("上人以外の上代諸師の古写本の現存するもの。"));
    }

    const QStringList check2 = LinesOf(WindowKind::Form13, QStringLiteral("Check2"));
    ASSERT_EQ(check2.size(), 8);
    // Unlike the category lines, the example lines stay when the names are empty and then show
    // empty brackets. The line count of 8 is thus the same in both states.
    EXPECT_EQ(check2[2], QStringLiteral("例)「") + n.surname + QStringLiteral("」⇔「") +
                             n.surnameVariant + QStringLiteral("」"));
    EXPECT_EQ(check2[3], QStringLiteral("　 「") + n.givenName + QStringLiteral("」⇔「") +
                             n.givenNameVariant + QStringLiteral("」"));
    EXPECT_EQ(check2[4], QStringLiteral("　 「い」「ひ」「ゐ」"));

    // The abbreviations of the collected works: each line only once its
    // names are filled in, never a fragment such as "全…全集".
    const QStringList quotes = LinesOf(WindowKind::Form2, QStringLiteral("TagT"), 10);
    // Builds one abbreviation entry: the first character of the title with "全", then the full
    // title with "全集". An empty title would give exactly "全…全集", the fragment ruled out further
    // down.
    const auto works = [](const QString& title) {
        return title.left(1) + QStringLiteral("全…") + title + QStringLiteral("全集");
    };
    QStringList expected = {
        QStringLiteral("【引用索引】"),
        QStringLiteral("御書本文に引用されている経文･疏釈などの出典を表示しています。"),
        QString(),
        QStringLiteral("(略称を使用している書籍)"),
        QStringLiteral("大…大正新修大蔵経続　　　続…大日本続蔵経"),
        QStringLiteral("日蔵…日本大蔵経　　　　　仏…大日本仏教全書"),
    };
    // Both titles share one line, so it appears only when both are filled in; one alone adds
    // nothing.
    if (!n.patriarchTitle1.isEmpty() && !n.patriarchTitle2.isEmpty())
        expected << works(n.patriarchTitle1) + QStringLiteral("　　　　") + works(n.patriarchTitle2);
    if (!n.monk.isEmpty())
        expected << n.monk.left(1) + QStringLiteral("全…昭和新修") + n.monk + QStringLiteral("上人全集");
    // The closing note comes last in either case. The text thus has seven lines without names, and
    // up to nine with them.
    expected << QStringLiteral("※品名と頁・行数のみの表示は、『妙法蓮華経並開結』(大石寺版)");
    EXPECT_EQ(quotes, expected);
    for (WindowKind kind : HelpKinds()) {
        for (const HelpRow& row : HelpRows(kind)) {
            // Searches all rows of all windows, because a name missing from any text would leave
            // such a fragment behind.
            EXPECT_FALSE(row.text.contains(QStringLiteral("全…全集"))) << row.control.toStdString();
            EXPECT_FALSE(row.text.contains(QStringLiteral("　C=5　上人"))) << row.control.toStdString();
        }
    }

    // Once filled in, the example pair really is one the search folds
    // together, and every name has the length the lines are written for.
    if (!n.surname.isEmpty()) {
        EXPECT_EQ(n.surname.size(), 2);
        // The pair may differ in its first character only. An empty variant fails here as well,
        // since the two-character surname still has a second character to compare.
        EXPECT_EQ(n.surname.mid(1), n.surnameVariant.mid(1));
        // Both first characters must expand to the same result, otherwise the help would show an
        // example that the search does not treat as equal.
        EXPECT_EQ(ItaiExpand(n.surname.left(1), true), ItaiExpand(n.surnameVariant.left(1), true));
    }
    if (!n.givenName.isEmpty()) {
        EXPECT_EQ(n.givenName.mid(1), n.givenNameVariant.mid(1));
    }
    if (!n.disciple.isEmpty()) {
        EXPECT_EQ(n.disciple.size(), 2);
    }
}

} // namespace
