#pragma once
// The balloon help texts of the windows: for each window class, the controls
// that explain themselves in a balloon, with their texts, in the order the
// tools are added. A text's lines are separated by one line feed each, with
// none before the first line or after the last.
//
// A control is named as its window designs it ("Command1"); an element of a
// control array also by its index, and its Qt objectName is then "Page_22"
// (ControlObjectName).

#include "text/WindowProtocol.h"

#include <QList>
#include <QString>
#include <array>

namespace tavelor {

// The sort of a control, as the window designs it.
enum class ControlSort {
    Button,
    TextBox,
    CheckBox,
    ComboBox,
    OptionButton,
    PictureBox,
    Frame,
    CustomButton, // nqButtons_H
};

// One row of a window's help table.
struct HelpRow {
    QString control;     // "Command1", "Page"
    int firstIndex = -1; // the element of a control array; -1 for a single control
    int lastIndex = -1;  // the last element the row covers (one tool each), as firstIndex
    ControlSort sort = ControlSort::TextBox;
    QString text;

    // The number of tools the row adds.
    int toolCount() const { return firstIndex < 0 ? 1 : lastIndex - firstIndex + 1; }
};

// The window classes that have help texts, in the order their names are
// tested when help is attached.
const std::array<WindowKind, 10>& HelpKinds();

// The rows of a window class in the order the tools are added; empty for a
// class without texts.
const QList<HelpRow>& HelpRows(WindowKind kind);

// The tools the rows of a class add.
int HelpToolCount(WindowKind kind);

// The objectName of a control: the name alone, or "name_index" for an element
// of a control array (index >= 0).
QString ControlObjectName(const QString& control, int index = -1);

// The text of the categories of the writings, shown by three controls.
const QString& CategoryHelpText();

// The names of people in a few help lines. The help data holds them in one
// table (HelpTexts.cpp); the lines around them are fixed.
struct HelpPersonNames {
    QString disciple;         // a historical disciple (categories C=4 and C=5), two characters
    QString surname;          // the settings dialog's example: a surname of two characters...
    QString surnameVariant;   // ...with its first character replaced by an interchangeable one
    QString givenName;        // a given name of two characters...
    QString givenNameVariant; // ...with its first character in its variant form
    QString patriarchTitle1;  // honorific titles of two patriarchs, whose collected works are
    QString patriarchTitle2;  // "<title>全集", abbreviated "<first character>全"
    QString monk;             // a monk: "昭和新修<name>上人全集", abbreviated "<first>全"
};
const HelpPersonNames& HelpNames();

} // namespace tavelor
