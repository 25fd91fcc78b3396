#pragma once
// What the selection dialog (Form3) chooses, as data: the edition whose page
// and line order the writings follow (Gk), the chronological order of the
// table of contents (Kn) and the eleven category flags (CSel), and what
// confirming a choice does to the store.
//
//   SelectionChoice c = CurrentSelection();   // the dialog opens with it
//   c.gk = EditionOptions()[5].gk;            // "平成新修"
//   ConfirmSelection(c, oldGk);               // Gk, Kn, CSel stored; ConvGos

#include "store/Orders.h"

#include <QString>
#include <array>

namespace tavelor {

// The dialog's texts.
namespace selection_text {
inline const QString Caption = QStringLiteral("選択");
inline const QString Frame1 = QStringLiteral("遺文集選択"); // the editions
inline const QString Frame2 = QStringLiteral("部類選択");   // the categories
inline const QString Check1 = QStringLiteral("系年順");
inline const QString Autograph = QStringLiteral("真蹟検索"); // Check2(10)
inline const QString Confirm = QStringLiteral("確定");
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");
// "C0" .. "C9": Check2(0..9).
QString CategoryCaption(int index);
} // namespace selection_text

// One edition option of the dialog: its caption and the Gk it stands for.
struct EditionOption {
    const char16_t* caption;
    int gk;
};

// The eleven options in the dialog's order (Option1(0..10)); the order is not
// that of the codes.
const std::array<EditionOption, 11>& EditionOptions();

// The option of an edition code; "システム" (0) for a code that is none of
// the eleven.
int EditionOptionIndex(int gk);

// A selection: the edition, the order and the category flags (0 or 1 each).
struct SelectionChoice {
    int gk = 0;
    int kn = 0;
    std::array<int, 11> csel{};
    bool operator==(const SelectionChoice&) const = default;
};

// The selection the store holds now.
SelectionChoice CurrentSelection();

// Confirms a selection: Gk, Kn and CSel take it; GkChanged becomes 1 when the
// edition differs from oldGk (the edition when the dialog opened); then
// ConvGos rebuilds the views and refreshes the open windows. Returns what the
// rebuild of the table of contents left out.
ContentsBuildReport ConfirmSelection(const SelectionChoice& choice, int oldGk);

} // namespace tavelor
