/*
 * Builds the balloon texts of the windows once and hands them out by window kind. Small helpers
 * join lines and drop those whose names are still empty; BuildTables uses them to make the texts,
 * sorts them into rows per window and lets AddViewerRows add the rest. The position of a kind in
 * HelpKinds is its position in the table array, so writing and lookup both go through Index.
 * Nothing is built until the first lookup, and afterwards the tables stay unchanged, so callers
 * may keep the references they get.
 */
#include "help/HelpTextLines.h"

#include <initializer_list>

namespace tavelor {

namespace {

// The names in the help lines that hold one. The names of the disciple, the
// patriarchs and the monk stay empty until they are filled in from the
// corpus's own material (its records and dictionary), never from a guess; a
// line that needs a name still empty is left out of its text (it would show a
// fragment), and a name filled in here brings its line back unchanged. The settings dialog's
// example of variant characters only needs a common surname and given name whose first characters
// the search folds together.
const HelpPersonNames kPersonNames = {
    /* disciple */ QString(),
    /* surname */ QStringLiteral("斎藤"),
    /* surnameVariant */ QStringLiteral("齋藤"),
    /* givenName */ QStringLiteral("広子"),
    /* givenNameVariant */ QStringLiteral("廣子"),
    /* patriarchTitle1 */ QString(),
    /* patriarchTitle2 */ QString(),
    /* monk */ QString(),
};

} // namespace

namespace helptexts {

// A text from its lines; a null line (see Naming) is left out.
QString Lines(std::initializer_list<QStringView> lines) {
    // The views may point into temporaries made in the call's own argument list, such as the
    // result of Cat. Those live until the full call ends, which is long enough because the text is
    // copied here.
    QString text;
    bool first = true;
    for (QStringView line : lines) {
        // The test is for null, not empty: u"" is an empty but non-null view and must stay, as it
        // makes the blank lines between paragraphs.
        if (line.isNull())
            continue;
        // A flag is used instead of asking whether text is empty, so a leading blank line still
        // counts: the lines "" and "a" give "\na", not "a".
        if (!first)
            text.append(QLatin1Char('\n'));
        first = false;
        text.append(line);
    }
    return text;
}

// Pieces joined into one line.
QString Cat(std::initializer_list<QStringView> pieces) {
    // Adds no separator, and an empty piece leaves no trace; a line that would look broken without
    // its name therefore has to be wrapped in Naming.
    QString line;
    for (QStringView piece : pieces)
        line.append(piece);
    return line;
}

// A line that holds names: the line, or a null text while one of the names
// is still empty.
QString Naming(std::initializer_list<QStringView> names, const QString& line) {
    // One empty name is enough to drop the line. The caller has already built the line by then, so
    // it may hold a gap, but it is discarded. The result must be a null QString, since Lines would
    // keep a merely empty one as a blank line.
    for (QStringView name : names) {
        if (name.isEmpty())
            return QString();
    }
    return line;
}

// "<first character>全…<title>全集": a collected works with its abbreviation.
QString CollectedWorks(const QString& title) {
    // For the title "AB" this gives "A全…AB全集".
    return Cat({title.left(1), u"全…", title, u"全集"});
}

HelpRow Row(QStringView control, ControlSort sort, const QString& text) {
    // -1 in both places marks a control without an index; ControlObjectName then uses the name as
    // it is.
    return HelpRow{control.toString(), -1, -1, sort, text};
}

HelpRow Row(QStringView control, int index, ControlSort sort, const QString& text) {
    return HelpRow{control.toString(), index, index, sort, text};
}

HelpRow Row(QStringView control, int first, int last, ControlSort sort, const QString& text) {
    // Both ends are included: 2 and 7 stand for six controls that share one text.
    return HelpRow{control.toString(), first, last, sort, text};
}

int Index(WindowKind kind) {
    // A linear search is enough for ten entries. Callers that use the result as an array position
    // must rule out -1 first or pass a kind known to be listed.
    const auto& kinds = HelpKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == kind)
            return int(i);
    }
    return -1;
}

} // namespace helptexts

namespace {

using namespace helptexts;

// The category text is kept beside the rows because CategoryHelpText hands it out on its own,
// without searching a window's rows for it.
struct Tables {
    QString category;
    std::array<QList<HelpRow>, 10> rows;
};

// First makes all texts as locals, then the rows, because several windows share a text. Changing a
// text therefore changes each window whose rows name it, whatever window its own name suggests.
Tables BuildTables() {
    const HelpPersonNames& names = kPersonNames;
    Tables t;

    // The categories of the writings.
    const QString Category = Lines({
        u"【部類】",
        u"　C=0　真蹟が完全若しくはほぼ完全な形で現存し活字御書と対応するもの。",
        u"　C=1　真蹟が断簡で現存し、活字御書の断簡と対応するもの。",
        u"　C=2　真蹟の断片が現存し、活字御書の一部分と対応するもの。",
        u"　C=3　真蹟が明治８年の火災まで身延山に存在していたもの。",
        Naming({names.disciple},
               Cat({u"　C=4　真蹟は現存しないが", names.disciple, u"書写本の現存するもの。"})),
        Naming({names.disciple},
               Cat({u"　C=5　", names.disciple, u"上人以外の上代諸師の古写本の現存するもの。"})),
        u"　C=6　上記のC0～C5と下記のC7～C9以外の全てのもの。",
        u"　C=7　御義口伝と御講聞書。",
        u"　C=8　富士門流の相伝書類。",
        u"　C=9　偽書と云われるもの。(昭和定本第三巻の第二輯続篇分)",
    });
    const QString Form13_Check1 = Lines({
        u"通常検索で何も見つからなかった場合、自動的に",
        u"検索ワードを単字または単漢字に分割し再度検索",
        u"を実行します。",
        u"",
        u"検索の柔軟性が増しますが、ワードが短い場合は",
        u"誤検出をする可能性もあります。",
    });
    // The example lines take their names from kPersonNames and come out as 「斎藤」⇔「齋藤」 and
    // 「広子」⇔「廣子」. They are not wrapped in Naming, so these four names must stay filled in.
    const QString Form13_Check2 = Lines({
        u"検索の柔軟性を高めるのに有効です。",
        u"",
        Cat({u"例)「", names.surname, u"」⇔「", names.surnameVariant, u"」"}),
        Cat({u"　 「", names.givenName, u"」⇔「", names.givenNameVariant, u"」"}),
        u"　 「い」「ひ」「ゐ」",
        u"",
        u"このような表記の違いをある程度気に",
        u"することなく検索が可能になります。",
    });
    const QString Form13_Check3 = Lines({
        u"このように操作説明等がバルーン表示されます",
    });
    // Serves both Text1 and Combo1 of the settings dialog.
    const QString Form13_Text1 = Lines({
        u"バルーン表示のフォントサイズを大きくする",
    });
    const QString Form13_Check4 = Lines({
        u"御書・法華経・史料の本文等、ウィンドウが縦方向に",
        u"長くなりすぎないように表示構成をコンパクトにする",
        u"モードです。",
    });
    const QString Form13_Frame1 = Lines({
        u"通常モードの縦書き表示の縦方向の",
        u"文字数を設定できます。",
    });
    const QString Form13_Command1 = Lines({
        u"PCに保存されている設定を削除し終了します。",
        u"",
        u"※しおりはDataフォルダに保存されているため",
        u"　削除されません。",
    });
    const QString Form15_Combo1 = Lines({
        u"【検索ボックス】",
        u"クリックして書名(または著者)を入力して[Enter]キー",
        u"または[検索]ボタンをクリックで検索を実行します。",
        u"",
        u"書名はひらがなでも検索可能",
        u"ワードをスペースで区切るとAND検索になります。",
        u"",
        u"[Ctrl]+[F]キーでこのボックスにフォーカス移動可",
    });
    // Shared by the Command12 rows of all the list windows below and passed on to the viewers.
    const QString Form15_Command12 = Lines({
        u"検索履歴の表示・再入力",
    });
    const QString Form15_Label1 = Lines({
        u"クリック：ｼｽﾃﾑNo順と経年順の切り替え",
    });
    const QString Form15_Command1 = Lines({
        u"クリック：検索開始",
        u"",
        u"検索結果は[←][→]キーで移動できます",
    });
    // Also used for Label3 of the dictionary, chronology, records and main windows, so the wording
    // has to suit each of them.
    const QString Form15_Label3 = Lines({
        u"【検索結果】",
        u"表示中の位置／検索結果件数",
        u"",
        u"クリック：検索結果をクリア",
    });
    const QString Form15_Command14 = Lines({
        u"検索結果がある状態でクリックすると",
        u"史料の目次と本文を絞り込みます。",
    });
    const QString Form15_Label5 = Lines({
        u"表示中の件数／史料目次の総数",
    });
    const QString Form15_RefineLevel = Lines({
        u"絞り込みの深さ",
    });
    const QString Form15_Command15 = Lines({
        u"絞り込みを1段解除",
    });
    const QString Form15_Sel_0 = Lines({
        u"クリック：検索対象を【書名】に設定",
    });
    const QString Form15_Sel_1 = Lines({
        u"クリック：検索対象を【著者】に設定",
    });
    // Mentions automatic closing as well as the [Esc] key and is used by the documents index and
    // the main window. The other windows here take Form6_Pin, which speaks of [Esc] alone.
    const QString Form15_Pin = Lines({
        u"ウィンドウを自動で、または[Esc]キーで",
        u"閉じないようにロックします。",
    });
    const QString Form6_Combo1 = Lines({
        u"【検索ボックス】",
        u"クリックして検索したいワードを入力して[Enter]キー",
        u"または[検索]ボタンをクリックで検索を実行します。",
        u"",
        u"読みのひらがなでも検索可能",
        u"ワードをスペースで区切るとAND検索になります。",
        u"",
        u"[Ctrl]+[F]キーでこのボックスにフォーカス移動可",
    });
    const QString Form6_Command1 = Lines({
        u"クリック：検索開始",
        u"",
        u"検索結果は[←][→]キーで移動できます。",
    });
    // Goes to the dictionary, chronology and records windows, and to the viewers through the
    // shared texts.
    const QString Form6_Pin = Lines({
        u"ウィンドウを[Esc]キーで閉じない",
        u"ようにロックします。",
    });
    const QString Form6_Text3 = Lines({
        u"【分類】",
    });
    const QString Form12_Combo1 = Lines({
        u"【検索ボックス】",
        u"クリックして検索したいワードを入力して[Enter]キー",
        u"または[検索]ボタンをクリックで検索を実行します。",
        u"",
        u"ワードをスペースで区切るとAND検索になります。",
        u"",
        u"[Ctrl]+[F]キーでこのボックスにフォーカス移動可",
    });
    const QString Form12_Picture3 = Lines({
        u"クリック：遺文集の選択・設定",
    });
    const QString Form12_Command14 = Lines({
        u"検索結果がある状態でクリックすると",
        u"年表の表示を絞り込みます。",
    });
    const QString Form12_Command7 = Lines({
        u"表示する事項の設定",
    });
    const QString Form12_Label5 = Lines({
        u"表示中の件数／年表データの総数",
    });
    const QString Form12_Command13 = Lines({
        u"年表を折りたたみ、年号の選択が容易になります",
        u"[Space]キーでも可",
        u"",
        u"年号をダブルクリック、または年号を選択して",
        u"[Enter]キーで元の状態に戻ります",
    });
    const QString Form5_Picture3 = Lines({
        u"遺文集の選択・設定",
    });
    // The main window shows this text too, as its search also covers titles and addressees.
    const QString Form5_Combo1 = Lines({
        u"【検索ボックス】",
        u"クリックして御書名(または対告者)を入力して[Enter]キー",
        u"または[検索]ボタンをクリックで検索を実行します。",
        u"",
        u"御書名はひらがなでも検索可能",
        u"ワードをスペースで区切るとAND検索になります。",
        u"",
        u"[Ctrl]+[F]キーでこのボックスにフォーカス移動可",
    });
    const QString Form5_Label1_1 = Lines({
        u"クリック：検索対象に設定",
    });
    // One text for Label1_2 to Label1_7; Label1_1 has its own, without the double-click lines.
    const QString Form5_Label1_2_7 = Lines({
        u"クリック：検索対象に設定",
        u"",
        u"右枠ダブルクリック：内容を左枠に表示",
        u"右枠クリックで表示を戻す",
    });
    const QString Form5_PageTitle_1 = Lines({
        u"【定本番号】",
    });
    const QString Form5_PageTitle_2 = Lines({
        u"【新定番号】",
    });
    const QString Form5_Text3 = Lines({
        u"【対告者】",
    });
    const QString Form5_Text2 = Lines({
        u"【聖寿】",
    });
    const QString Form5_PageTitle_0 = Lines({
        u"【選択中の遺文集の色】",
        u"水色：システムNoまたはページ順",
        u"ピンク：経年順",
    });
    const QString Form9_Command11 = Lines({
        u"【TavelorViewerの各種設定】",
        u"",
        u"[F1]キーでも可",
        u"　他のウィンドウからでも直接",
        u"　開くことができます",
    });
    const QString Form9_Command2 = Lines({
        u"TavelorViewerを終了します",
        u"",
        u"※このウィンドウの閉じるボタンは使用できません。",
        u"　この「終了」ボタンを使用してください。",
    });
    const QString Form9_Command14 = Lines({
        u"検索結果がある状態でクリックすると",
        u"御書の目次と本文を絞り込みます。",
    });
    // Label5 has a text per window, since the total it is compared with differs: documents index,
    // chronology data or the contents of the selected collection.
    const QString Form9_Label5 = Lines({
        u"表示中の件数／選択中の遺文集の目次総数",
    });
    const QString Form9_SelT_0 = Lines({
        u"クリック：検索対象を【御書名】に設定",
    });
    const QString Form9_SelT_1 = Lines({
        u"クリック：検索対象を【対告者】に設定",
        u"",
        u"検索ボックスに「女」「女性」「女人」と入力",
        u"すると、女性宛の御書が検索対象となります。",
    });
    const QString Form9_Check1 = Lines({
        u"【対告者名の表示切り替え】",
        u"ある程度統一された表記と、御書上の",
        u"表記とを切り替えます、",
        u"",
        u"※どちらに切り替えても検索には影響",
        u"　しません。",
    });

    // The settings dialog.
    t.rows[Index(WindowKind::Form13)] = {
        Row(u"Check1", ControlSort::CheckBox, Form13_Check1),
        Row(u"Check2", ControlSort::CheckBox, Form13_Check2),
        Row(u"Check3", ControlSort::CheckBox, Form13_Check3),
        Row(u"Text1", ControlSort::TextBox, Form13_Text1),
        Row(u"Combo1", ControlSort::ComboBox, Form13_Text1),
        Row(u"Check4", ControlSort::CheckBox, Form13_Check4),
        Row(u"Frame1", ControlSort::Frame, Form13_Frame1),
        Row(u"Command1", ControlSort::Button, Form13_Command1),
    };
    // The documents index.
    t.rows[Index(WindowKind::Form15)] = {
        Row(u"Combo1", ControlSort::TextBox, Form15_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Label1", ControlSort::TextBox, Form15_Label1),
        Row(u"Command1", ControlSort::Button, Form15_Command1),
        Row(u"Label3", ControlSort::Button, Form15_Label3),
        Row(u"Command14", ControlSort::Button, Form15_Command14),
        Row(u"Label5", ControlSort::TextBox, Form15_Label5),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"Sel", 0, ControlSort::OptionButton, Form15_Sel_0),
        Row(u"Sel", 1, ControlSort::OptionButton, Form15_Sel_1),
        Row(u"Pin", ControlSort::CustomButton, Form15_Pin),
    };
    // The dictionary window.
    t.rows[Index(WindowKind::Form6)] = {
        Row(u"Combo1", ControlSort::TextBox, Form6_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Command1", ControlSort::Button, Form6_Command1),
        Row(u"Label3", ControlSort::Button, Form15_Label3),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
        Row(u"Text3", ControlSort::TextBox, Form6_Text3),
    };
    // The chronology.
    t.rows[Index(WindowKind::Form12)] = {
        Row(u"Combo1", ControlSort::TextBox, Form12_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Picture3", ControlSort::PictureBox, Form12_Picture3),
        Row(u"Label1", ControlSort::TextBox, Form12_Picture3),
        Row(u"Command1", ControlSort::Button, Form15_Command1),
        Row(u"Command14", ControlSort::Button, Form12_Command14),
        Row(u"Command7", ControlSort::Button, Form12_Command7),
        Row(u"Label3", ControlSort::Button, Form15_Label3),
        Row(u"Label5", ControlSort::TextBox, Form12_Label5),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"Command13", ControlSort::Button, Form12_Command13),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
    };
    // The records window.
    t.rows[Index(WindowKind::Form5)] = {
        Row(u"Picture3", ControlSort::PictureBox, Form5_Picture3),
        Row(u"Combo1", ControlSort::TextBox, Form5_Combo1),
        Row(u"Command1", ControlSort::Button, Form15_Command1),
        Row(u"Label3", ControlSort::Button, Form15_Label3),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Label1", 1, ControlSort::TextBox, Form5_Label1_1),
        Row(u"Label1", 2, 7, ControlSort::TextBox, Form5_Label1_2_7),
        Row(u"Text5", ControlSort::TextBox, Category),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
        Row(u"PageTitle", 1, ControlSort::TextBox, Form5_PageTitle_1),
        Row(u"PageTitle", 2, ControlSort::TextBox, Form5_PageTitle_2),
        Row(u"Text3", ControlSort::TextBox, Form5_Text3),
        Row(u"Text2", ControlSort::TextBox, Form5_Text2),
        Row(u"PageTitle", 0, ControlSort::TextBox, Form5_PageTitle_0),
    };
    // The main window.
    t.rows[Index(WindowKind::Form9)] = {
        Row(u"Picture3", ControlSort::PictureBox, Form5_Picture3),
        Row(u"Label1", ControlSort::TextBox, Form5_Picture3),
        Row(u"Command11", ControlSort::Button, Form9_Command11),
        Row(u"Command2", ControlSort::Button, Form9_Command2),
        Row(u"Combo1", ControlSort::TextBox, Form5_Combo1),
        Row(u"Command1", ControlSort::Button, Form15_Command1),
        Row(u"Label3", ControlSort::Button, Form15_Label3),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Command14", ControlSort::Button, Form9_Command14),
        Row(u"Label5", ControlSort::TextBox, Form9_Label5),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"SelT", 0, ControlSort::TextBox, Form9_SelT_0),
        Row(u"SelT", 1, ControlSort::TextBox, Form9_SelT_1),
        Row(u"Pin", ControlSort::CustomButton, Form15_Pin),
        Row(u"Check1", ControlSort::CheckBox, Form9_Check1),
    };
    // The braces fill SharedHelpTexts by position. Its seven members are all QString references,
    // so a swapped pair would compile and put texts on the wrong controls. They refer to locals of
    // this function, so the rows must hold their own copies once it returns.
    AddViewerRows(names,
                  {Category, Form15_Command12, Form15_RefineLevel, Form15_Command15, Form6_Pin,
                   Form5_Picture3, Form5_PageTitle_0},
                  t.rows);

    t.category = Category;
    return t;
}

// A function-local static is built on the first call and only once, even when several threads
// arrive together.
const Tables& TheTables() {
    static const Tables tables = BuildTables();
    return tables;
}

} // namespace

// The order fixes the table positions, and the size must match HelpTables. Every kind that
// BuildTables writes to has to be listed, as Index would otherwise return -1 and the write would
// fall outside the array.
const std::array<WindowKind, 10>& HelpKinds() {
    static const std::array<WindowKind, 10> kinds = {
        WindowKind::Form13, WindowKind::Form15, WindowKind::Form6,  WindowKind::Form12,
        WindowKind::Form5,  WindowKind::Form9,  WindowKind::Form16, WindowKind::Form7,
        WindowKind::Form2,  WindowKind::Form3,
    };
    return kinds;
}

// A kind without texts gets one shared empty list, so a loop over the rows just does nothing and
// callers need no special case. Both lists are static, which keeps the returned reference valid.
const QList<HelpRow>& HelpRows(WindowKind kind) {
    static const QList<HelpRow> none;
    const int i = Index(kind);
    return i < 0 ? none : TheTables().rows[std::size_t(i)];
}

// Counts from the tables alone and never looks at a window, so a control that SetTips skips as
// lacking is still included.
int HelpToolCount(WindowKind kind) {
    int n = 0;
    for (const HelpRow& row : HelpRows(kind))
        n += row.toolCount();
    return n;
}

// Index 0 is a real index: "Sel" with 0 gives "Sel_0", "Label1" with 2 gives "Label1_2", and "Pin"
// with -1 stays "Pin". The result must equal the control's objectName, or the lookup in SetTips
// fails with a warning.
QString ControlObjectName(const QString& control, int index) {
    return index < 0 ? control : control + QLatin1Char('_') + QString::number(index);
}

// Reading this text first builds all the tables if no one has asked for them yet.
const QString& CategoryHelpText() {
    return TheTables().category;
}

// Some of these names are empty, so a caller that puts one into a line has to check it, as Naming
// does.
const HelpPersonNames& HelpNames() {
    return kPersonNames;
}

} // namespace tavelor
