#pragma once
// What the settings dialog (Form13) shows and stores, as data: the options of
// the settings section "@設定", the items of its boxes, the order in which
// its "確定" writes the keys, what the open windows do after it, and the
// uninstall.
//
//   SettingsChoice c = StoredSettingsChoice();  // what the dialog shows
//   c.gcm1 = 1;
//   SaveSettingsChoice(c);                      // the eleven keys, in order
//   ApplySettingsToWindows(oldGcm1, oldBTFont); // balloons, compact mode, columns

#include "store/Store.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tavelor {

// The dialog's texts.
namespace settings_text {
inline const QString Caption = QStringLiteral("設定");
inline const QString Check1 = QStringLiteral("自動で単字分割検索する");
inline const QString Check2 = QStringLiteral("異体字等の表記ゆらぎに対応させる");
inline const QString Check3 = QStringLiteral("操作説明等をバルーン表示する");
inline const QString FontSize = QStringLiteral("└フォントサイズ"); // Text1 beside Combo1
inline const QString Check4 = QStringLiteral("コンパクト表示モードを使用する");
inline const QString Frame1 = QStringLiteral("縦書き文字数増加");
inline const QString Label3 = QStringLiteral("本文");
inline const QString Label4 = QStringLiteral("法華");
inline const QString Label5 = QStringLiteral("史料");
inline const QString Confirm = QStringLiteral("確定");     // Command3
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");     // Command2
inline const QString Uninstall = QStringLiteral("ｱﾝｲﾝｽﾄｰﾙ"); // Command1
inline const QString ProgramName = QStringLiteral("TavelorViewer");
// The uninstall question, two lines.
inline const QString UninstallQuestion =
    QStringLiteral("設定をすべて削除してプログラムを終了します\r\nよろしいですか?");
} // namespace settings_text

// Label1: the program's name and version, "TavelorViewer0.8.0".
QString VersionLabel();

// Combo1: "標準", "+1" .. "+5"; the index is the setting BTFont.
const QStringList& BalloonFontItems();

// One of the six boxes of the vertical line lengths (Combo2 .. Combo7).
struct LineLengthBox {
    const char16_t* key;           // "GmL1"
    qint32 CorpusStore::*value;    // the setting in the store
    int first;                     // the first item: 16 or 18 (nine items)
    int defaultValue;              // 16 or 18
};
// The six, in the order of the boxes and of their keys.
const std::array<LineLengthBox, 6>& LineLengthBoxes();
// A box's items: "16" .. "24" or "18" .. "26".
QStringList LineLengthItems(const LineLengthBox& box);

// What the dialog shows and "確定" stores: the check boxes (0 or 1), the
// balloon font index and the six line lengths.
struct SettingsChoice {
    int autoDiv = 1;
    int itaiji = 1;
    int helper = 1;
    int btFont = 0;
    int gcm1 = 0;
    std::array<int, 6> lines{16, 18, 16, 18, 16, 18};
    bool operator==(const SettingsChoice&) const = default;
};

// The settings of the store as the dialog shows them: a check box is ticked
// when its setting reads as 1; a balloon font size or a line length that is
// not among its box's items gives the box's default.
SettingsChoice StoredSettingsChoice();

// The item a box shows for a value: the index of the value among the box's
// items, or the index of the box's default when it is none of them.
int BalloonFontIndex(qint32 btFont);
int LineLengthIndex(const LineLengthBox& box, qint32 value);

// The keys "確定" writes to the settings section, in this order, with their
// values as decimal text: AutoDiv, Itaiji, Helper, BTFont, Gcm1, GmL1, GmL2,
// HmL1, HmL2, SmL1, SmL2. A value outside its box's items is written as the
// box's default.
QList<QPair<QString, QString>> SettingsWrites(const SettingsChoice& choice);

// Stores a choice: the settings in memory take it and each key is written
// through the writer, in the order above (the settings store when empty).
using SettingWriter =
    std::function<void(const QString& section, const QString& key, const QString& value)>;
void SaveSettingsChoice(const SettingsChoice& choice, const SettingWriter& writer = {});

// After the settings were stored: the balloon help of every open window on
// or off (and renewed when its font size differs from oldBTFont); when the
// compact mode differs from oldGcm1, each open text viewer and records
// window rebuilds its pages now, or at its next activation when it is
// minimised or maximised; and every open text viewer in vertical layout
// rebuilds its columns and shows its page again (likewise deferred).
void ApplySettingsToWindows(int oldGcm1, qint32 oldBTFont);

// The uninstall: every setting of the program is deleted, and the settings
// store takes no more writes until the program ends.
void UninstallSettings();

} // namespace tavelor
