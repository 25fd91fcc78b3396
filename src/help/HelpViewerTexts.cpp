/*
 * Fills the help tables of the three viewer windows and the selection dialog. The balloon texts
 * come first as local strings, a few of them handed in by the caller, and the tables after them
 * pair each text with a control name and a control sort. One text can serve several controls and
 * several windows, so a change of its wording shows wherever a row uses it. The order of the rows
 * matters, because the tools are added in that order. Nothing is shown from here: the result is
 * plain data for the code that attaches the help.
 */
#include "help/HelpTextLines.h"

namespace tavelor::helptexts {

// Both arguments must be filled in before the call, because their texts are taken over here once;
// a later change to them does not reach the rows. A row keeps its text in a QString of its own, so
// the tables stay valid after the local strings and the arguments are gone.
void AddViewerRows(const HelpPersonNames& names, const SharedHelpTexts& shared, HelpTables& rows) {
    // These are references, not new texts. The form number in a local name says little about where
    // the text is used: Form15_Command12, for example, goes into the rows of Form16, Form7 and
    // Form2.
    const QString& Category = shared.category;
    const QString& Form15_Command12 = shared.command12;
    const QString& Form15_RefineLevel = shared.refineLevel;
    const QString& Form15_Command15 = shared.command15;
    const QString& Form6_Pin = shared.pin;
    const QString& Form5_Picture3 = shared.picture3;
    const QString& Form5_PageTitle_0 = shared.pageTitle0;

    // An entry of the list is one line of the balloon, and an empty entry gives a blank line. This
    // text is used by all three viewers, so it speaks of the search results without naming a kind
    // of text.
    const QString Form16_Command14 = Lines({
        u"現在の検索結果を保持(絞り込み)します。",
        u"本文の絞り込みは行われません。",
    });
    // The plain click, the click with Shift and the click with Ctrl each start a different search,
    // and the right click changes how the words are combined. The colours of the two split
    // searches are explained in the text of Label3, so the two texts have to be kept in step.
    const QString Form16_Command1 = Lines({
        u"左クリック：検索開始",
        u"[Shift]+左クリック：1字ずつ分割して検索",
        u"[Ctrl]+左クリック：漢字のみ分割して検索",
        u"",
        u"検索結果は[←][→]キーで移動できます",
        u"",
        u"右クリック：検索方法切り替え",
        u"　通常(AND)検索、OR検索、NOT検索",
    });
    const QString Form16_Label3 = Lines({
        u"【検索結果】",
        u"表示中の位置／検索結果件数",
        u"",
        u"クリック：検索結果をクリア(絞込は維持)",
        u"",
        u"(ボタンの色)",
        u"黄色：完全(ほぼ完全)一致",
        u"ピンク：１字ずつ分割検索の結果",
        u"水色：漢字のみ分割検索の結果",
    });
    const QString Form16_Combo1 = Lines({
        u"【検索ボックス】",
        u"クリックして検索したいワードを入力して[Enter]キー",
        u"または[検索]ボタンをクリックで検索を実行します。",
        u"",
        u"複数ワードをスペースで区切って検索も可能です。",
        u"",
        u"[Ctrl]+[F]キーでこのボックスにフォーカス移動可",
    });
    // The unit a search can be limited to differs by viewer: a 書 here, a 品 in Form7_Limit and a 御書
    // in Form2_Limit. That one word is why there are three texts; the other lines are equal and
    // should be changed together.
    const QString Form16_Limit = Lines({
        u"クリック：移動範囲・検索範囲を現在の",
        u"書に限定／解除の切り替え　",
        u"",
        u"[X]キーでも切り替え可",
    });
    const QString Form16_Command13 = Lines({
        u"クリック：上段の表示枠を拡大・縮小",
        u"",
        u"[V]キーでも切り替え可",
    });
    const QString Form16_Command3 = Lines({
        u"クリック：横書き・縦書き表示の切り替え",
        u"",
        u"[Space]キーでも切り替え可",
    });
    // Form7_Check1 has the same heading and the same key but another pair of displays, so the two
    // texts cannot be merged.
    const QString Form16_Check1 = Lines({
        u"【表示の切替え】",
        u"読下本文 - 原型活用",
        u"原型活用 - 漢文成形",
        u"",
        u"[S]キーでも切り替え可",
    });
    // The first, third and key lines are the same in the three BTdown texts; only the target of
    // the Ctrl click changes (書, 品 or 御書). The BTup texts follow the same pattern.
    const QString Form16_BTdown = Lines({
        u"クリック：次の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：次の書の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↓]キー、または[Ctrl]+[↓]",
        u"または[Shift]+[↓]キーでも可",
    });
    // Unlike the downward jump, the Ctrl click here has two possible targets, the start of the
    // current unit or of the one before it, and the text names both.
    const QString Form16_BTup = Lines({
        u"クリック：前の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：現在の書または前の書の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↑]キー、または[Ctrl]+[↑]",
        u"または[Shift]+[↑]キーでも可",
    });
    // This option stands in for holding Shift in vertical display, which the BTdown and BTup texts
    // describe as moving by single lines. The three viewers share it.
    const QString Form16_Okuri = Lines({
        u"【行送りオプション】",
        u"縦書き表示時に[Shift]キーを使わなくても",
        u"1行ずつ行送りできるようにする",
    });
    // Form7 uses this text for its Command13, while Command13 of Form16 and Form2 has the text
    // about enlarging the upper pane. The same control name therefore does not mean the same help
    // in each window.
    const QString Form16_Command16 = Lines({
        u"表示切り替え",
        u"",
        u"[A]キーでも可",
    });
    // The editing keys are the same as in Form2_TagT_8, where the memo column takes the place of
    // the remarks column. In both, Enter alone ends the editing and Ctrl+Enter breaks the line.
    const QString Form16_TagT_3 = Lines({
        u"【備考】",
        u"右の備考欄を[Ctrl]+ダブルクリック：編集モード",
        u"",
        u"(編集モード中)",
        u"[Ctrl]+[Enter]キー：改行",
        u"[Enter]キー：編集モード終了",
    });
    // The sutra viewer uses this text too. The writings viewer has its own, Form2_BMark, because
    // its bookmarks also hold the settings of the writings and not just the position.
    const QString Form16_BMark = Lines({
        u"【しおり】",
        u"表示位置の読込み・保存",
    });
    const QString Form16_PageTitle_0 = Lines({
        u"【ｼｽﾃﾑNo】",
        u"水色：システムNo順",
        u"ピンク：経年順",
    });
    // A text of one line goes through Lines as well; with a single entry there is nothing to
    // separate, so it holds no line feed.
    const QString Form16_Page_10 = Lines({
        u"【史料番号】",
    });
    const QString Form16_Text1 = Lines({
        u"【蔵所】",
    });
    const QString Form16_Text6 = Lines({
        u"【著者】",
    });
    const QString Form16_Text3 = Lines({
        u"【経年】",
    });
    const QString Form16_Text2 = Lines({
        u"【刊行本】",
    });
    const QString Form7_Limit = Lines({
        u"クリック：移動範囲・検索範囲を現在の",
        u"品に限定／解除の切り替え　",
        u"",
        u"[X]キーでも切り替え可",
    });
    const QString Form7_Check1 = Lines({
        u"【表示の切替え】",
        u"訓読 - 現代語訳",
        u"真読 - 訓読",
        u"",
        u"[S]キーでも切り替え可",
    });
    const QString Form7_BTdown = Lines({
        u"クリック：次の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：次の品の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↓]キー、または[Ctrl]+[↓]",
        u"または[Shift]+[↓]キーでも可",
    });
    const QString Form7_BTup = Lines({
        u"クリック：前の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：現在の品または前の品の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↑]キー、または[Ctrl]+[↑]",
        u"または[Shift]+[↑]キーでも可",
    });
    // This text and Form2_Command16 both name the [A] key but describe different pairs of
    // displays, so each control needs its own wording.
    const QString Form2_Command10 = Lines({
        u"真蹟・写本⇔メモ・引用",
        u"表示切り替え",
        u"",
        u"[A]キーでも可",
    });
    const QString Form2_Command16 = Lines({
        u"システム版御書⇔現代語訳",
        u"表示切り替え",
        u"",
        u"[A]キーでも可",
    });
    const QString Form2_Bangou = Lines({
        u"御書番号",
    });
    const QString Form2_Command2 = Lines({
        u"検索結果一覧を別ウィンドウで開く",
    });
    const QString Form2_BMark = Lines({
        u"【しおり】",
        u"御書の設定を含めた表示位置を",
        u"読込み・保存します",
    });
    const QString Form2_Page_0 = Lines({
        u"整数値を入力して[Enter]キー",
        u"でシステムNo.を検索できます",
    });
    // Used for the page boxes that can be searched: 22, 23, 25, 28 and 29. A page box belongs
    // either to this group or to the one of Form2_Page_24, and moving it from one to the other
    // means changing the text in its row.
    const QString Form2_Page_22 = Lines({
        u"整数値を入力して[Enter]キーでページ検索",
        u"",
        u"検索後[←][→]キーで行を選択できます",
    });
    // Used for the page boxes 24, 26, 27, 32 and 36, whose collections cannot be searched by page
    // at present.
    const QString Form2_Page_24 = Lines({
        u"この遺文集のページ検索は",
        u"現在利用できません",
    });
    const QString Form2_BTdown = Lines({
        u"クリック：次の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：次の御書の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↓]キー、または[Ctrl]+[↓]",
        u"または[Shift]+[↓]キーでも可",
    });
    const QString Form2_BTup = Lines({
        u"クリック：前の行または行ブロック(縦書き時)へ移動",
        u"[Ctrl]+クリック：現在の御書または前の御書の先頭へジャンプ",
        u"[Shift]+クリック：縦書き時でも行単位で移動",
        u"",
        u"[↑]キー、または[Ctrl]+[↑]",
        u"または[Shift]+[↑]キーでも可",
    });
    // The texts of TagT 0 to 7 share one form: a heading in brackets, a line on the content, a
    // blank line and the click that makes the column the search target. The memo and the quotation
    // index leave out the last line.
    const QString Form2_TagT_0 = Lines({
        u"【システム版御書】",
        u"すべてを読み下しにし、検索等もしやすい表記。",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_1 = Lines({
        u"【現代語訳】",
        u"システム版御書の現代語訳",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_2 = Lines({
        u"【真蹟直読】",
        u"真蹟(写真)を直に解読し、外字を用意して精確に表記。",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_3 = Lines({
        u"【真蹟活用】",
        u"検索等の利便を考慮して、【真蹟直読】を常用字体で表記。",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_4 = Lines({
        u"【門下写本】",
        u"上代門下の代表的写本を直に解読し、外字を用意して精確に表記。",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_5 = Lines({
        u"【原型活用】",
        u"検索等の利便を考慮して、【門下写本】を常用字体を用いるが、原文の形態で表記。",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_6 = Lines({
        u"【真蹟備考】",
        u"真蹟に関する備考欄",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_7 = Lines({
        u"【写本備考】",
        u"門下写本に関する備考欄",
        u"",
        u"クリック：検索対象に設定",
    });
    const QString Form2_TagT_8 = Lines({
        u"【メモ】",
        u"右のメモ欄を[Ctrl]+ダブルクリック：編集モード",
        u"",
        u"(編集モード中)",
        u"[Ctrl]+[Enter]キー：改行",
        u"[Enter]キー：編集モード終了",
    });
    // The lines with names are put together from the names table, so a name is changed there and
    // not here. Each abbreviation is made from the name itself: left(1) takes its first character,
    // and 全 follows it. Full-width spaces set two entries side by side; the gap between the two
    // patriarchs is fixed at four, so a title of another length shifts the second entry.
    const QString Form2_TagT_10 = Lines({
        u"【引用索引】",
        u"御書本文に引用されている経文･疏釈などの出典を表示しています。",
        u"",
        u"(略称を使用している書籍)",
        u"大…大正新修大蔵経続　　　続…大日本続蔵経",
        u"日蔵…日本大蔵経　　　　　仏…大日本仏教全書",
        Naming({names.patriarchTitle1, names.patriarchTitle2},
               Cat({CollectedWorks(names.patriarchTitle1), u"　　　　",
                    CollectedWorks(names.patriarchTitle2)})),
        Naming({names.monk}, Cat({names.monk.left(1), u"全…昭和新修", names.monk, u"上人全集"})),
        u"※品名と頁・行数のみの表示は、『妙法蓮華経並開結』(大石寺版)",
    });
    // In this viewer the [S] key belongs to this button, whereas in the other two viewers it
    // belongs to Check1.
    const QString Form2_SinSyaButton = Lines({
        u"クリック：「真蹟」と「門下写本」の表示を切り替え",
        u"　(データが存在する場合、「真」「写」のマークが点灯)",
        u"",
        u"[S]キーでも切り替え可",
    });
    const QString Form2_TyoKatButton = Lines({
        u"クリック：「直読」と「活用」形式の表示を切り替え",
    });
    const QString Form2_Limit = Lines({
        u"クリック：移動範囲・検索範囲を現在の",
        u"御書に限定／解除の切り替え　",
        u"",
        u"[X]キーでも切り替え可",
    });
    const QString Form3_Frame1 = Lines({
        u"遺文集の選択",
    });
    const QString Form3_Check2_10 = Lines({
        u"【真蹟検索】",
        u"　検索対象を真蹟の存在する行に限定します。",
        u"　また、真蹟の存在しない行は文字色がグレーになります。",
    });
    const QString Form3_Check1 = Lines({
        u"遺文集を経年順で並び替えます。",
    });

    // The documents viewer.
    rows[Index(WindowKind::Form16)] = {
        Row(u"Command14", ControlSort::Button, Form16_Command14),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"Command1", ControlSort::Button, Form16_Command1),
        Row(u"Label3", ControlSort::Button, Form16_Label3),
        Row(u"Combo1", ControlSort::TextBox, Form16_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Limit", ControlSort::CheckBox, Form16_Limit),
        Row(u"Command13", ControlSort::Button, Form16_Command13),
        Row(u"Command3", ControlSort::Button, Form16_Command3),
        Row(u"Check1", ControlSort::CheckBox, Form16_Check1),
        Row(u"BTdown", ControlSort::Button, Form16_BTdown),
        Row(u"BTup", ControlSort::Button, Form16_BTup),
        Row(u"Okuri", ControlSort::CheckBox, Form16_Okuri),
        Row(u"Command16", ControlSort::Button, Form16_Command16),
        Row(u"TagT", 3, ControlSort::TextBox, Form16_TagT_3),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
        Row(u"BMark", ControlSort::CustomButton, Form16_BMark),
        Row(u"PageTitle", 0, ControlSort::TextBox, Form16_PageTitle_0),
        Row(u"Page", 10, ControlSort::TextBox, Form16_Page_10),
        Row(u"Text1", ControlSort::TextBox, Form16_Text1),
        Row(u"Text6", ControlSort::TextBox, Form16_Text6),
        Row(u"Text3", ControlSort::TextBox, Form16_Text3),
        Row(u"Text2", ControlSort::TextBox, Form16_Text2),
    };
    // The sutra viewer.
    rows[Index(WindowKind::Form7)] = {
        Row(u"Command14", ControlSort::Button, Form16_Command14),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"Command1", ControlSort::Button, Form16_Command1),
        Row(u"Label3", ControlSort::Button, Form16_Label3),
        Row(u"Combo1", ControlSort::TextBox, Form16_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"BMark", ControlSort::CustomButton, Form16_BMark),
        Row(u"Limit", ControlSort::CheckBox, Form7_Limit),
        Row(u"Command3", ControlSort::Button, Form16_Command3),
        Row(u"Check1", ControlSort::CheckBox, Form7_Check1),
        Row(u"BTdown", ControlSort::Button, Form7_BTdown),
        Row(u"BTup", ControlSort::Button, Form7_BTup),
        Row(u"Okuri", ControlSort::CheckBox, Form16_Okuri),
        Row(u"Command13", ControlSort::Button, Form16_Command16),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
    };
    // The writings viewer.
    rows[Index(WindowKind::Form2)] = {
        Row(u"Command14", ControlSort::Button, Form16_Command14),
        Row(u"RefineLevel", ControlSort::TextBox, Form15_RefineLevel),
        Row(u"Command15", ControlSort::Button, Form15_Command15),
        Row(u"Command10", ControlSort::Button, Form2_Command10),
        Row(u"Command16", ControlSort::Button, Form2_Command16),
        Row(u"Picture3", ControlSort::PictureBox, Form5_Picture3),
        Row(u"Command1", ControlSort::Button, Form16_Command1),
        Row(u"Label3", ControlSort::Button, Form16_Label3),
        Row(u"Combo1", ControlSort::TextBox, Form16_Combo1),
        Row(u"Command12", ControlSort::Button, Form15_Command12),
        Row(u"Bangou", ControlSort::TextBox, Form2_Bangou),
        Row(u"Command2", ControlSort::Button, Form2_Command2),
        Row(u"BMark", ControlSort::CustomButton, Form2_BMark),
        Row(u"Text5", ControlSort::TextBox, Category),
        Row(u"PageTitle", 0, ControlSort::TextBox, Form5_PageTitle_0),
        Row(u"Page", 0, ControlSort::TextBox, Form2_Page_0),
        Row(u"Page", 22, ControlSort::TextBox, Form2_Page_22),
        Row(u"Page", 23, ControlSort::TextBox, Form2_Page_22),
        Row(u"Page", 25, ControlSort::TextBox, Form2_Page_22),
        Row(u"Page", 28, ControlSort::TextBox, Form2_Page_22),
        Row(u"Page", 29, ControlSort::TextBox, Form2_Page_22),
        Row(u"Page", 24, ControlSort::TextBox, Form2_Page_24),
        Row(u"Page", 26, ControlSort::TextBox, Form2_Page_24),
        Row(u"Page", 27, ControlSort::TextBox, Form2_Page_24),
        Row(u"Page", 32, ControlSort::TextBox, Form2_Page_24),
        Row(u"Page", 36, ControlSort::TextBox, Form2_Page_24),
        Row(u"BTdown", ControlSort::Button, Form2_BTdown),
        Row(u"BTup", ControlSort::Button, Form2_BTup),
        Row(u"Okuri", ControlSort::CheckBox, Form16_Okuri),
        Row(u"TagT", 0, ControlSort::TextBox, Form2_TagT_0),
        Row(u"TagT", 1, ControlSort::TextBox, Form2_TagT_1),
        Row(u"TagT", 2, ControlSort::TextBox, Form2_TagT_2),
        Row(u"TagT", 3, ControlSort::TextBox, Form2_TagT_3),
        Row(u"TagT", 4, ControlSort::TextBox, Form2_TagT_4),
        Row(u"TagT", 5, ControlSort::TextBox, Form2_TagT_5),
        Row(u"TagT", 6, ControlSort::TextBox, Form2_TagT_6),
        Row(u"TagT", 7, ControlSort::TextBox, Form2_TagT_7),
        Row(u"TagT", 8, ControlSort::TextBox, Form2_TagT_8),
        Row(u"TagT", 9, ControlSort::TextBox, Form2_TagT_8),
        Row(u"TagT", 10, ControlSort::TextBox, Form2_TagT_10),
        Row(u"SinSyaButton", ControlSort::Button, Form2_SinSyaButton),
        Row(u"TyoKatButton", ControlSort::Button, Form2_TyoKatButton),
        Row(u"Limit", ControlSort::CheckBox, Form2_Limit),
        Row(u"Command3", ControlSort::Button, Form16_Command3),
        Row(u"Command13", ControlSort::Button, Form16_Command13),
        Row(u"Pin", ControlSort::CustomButton, Form6_Pin),
    };
    // The edition and category selection dialog.
    rows[Index(WindowKind::Form3)] = {
        Row(u"Frame1", ControlSort::Frame, Form3_Frame1),
        Row(u"Frame2", ControlSort::Frame, Category),
        Row(u"Check2", 10, ControlSort::CheckBox, Form3_Check2_10),
        Row(u"Check1", ControlSort::CheckBox, Form3_Check1),
    };
}

} // namespace tavelor::helptexts
