#pragma once
// What the help tables are written with, shared by HelpTexts.cpp (the list
// windows and dialogs) and HelpViewerTexts.cpp (the three viewers and the
// edition selection): texts from lines, rows, a window class's place in the
// tables.

#include "help/HelpTexts.h"

#include <initializer_list>

namespace tavelor::helptexts {

// A text from its lines; a null line (see Naming) is left out.
QString Lines(std::initializer_list<QStringView> lines);

// Pieces joined into one line.
QString Cat(std::initializer_list<QStringView> pieces);

// A line that holds names: the line, or a null text while one of the names
// is still empty.
QString Naming(std::initializer_list<QStringView> names, const QString& line);

// "<first character>全…<title>全集": a collected works with its abbreviation.
QString CollectedWorks(const QString& title);

HelpRow Row(QStringView control, ControlSort sort, const QString& text);
HelpRow Row(QStringView control, int index, ControlSort sort, const QString& text);
HelpRow Row(QStringView control, int first, int last, ControlSort sort, const QString& text);

// A window class's place in HelpKinds(), -1 for a class without texts.
int Index(WindowKind kind);

using HelpTables = std::array<QList<HelpRow>, 10>;

// The texts of the list windows that the viewers' rows use as well.
struct SharedHelpTexts {
    const QString& category;
    const QString& command12; // the list windows' Command12
    const QString& refineLevel;
    const QString& command15;
    const QString& pin;        // the dictionary's pin
    const QString& picture3;   // the records window's Picture3
    const QString& pageTitle0; // the records window's first page title
};

// The rows of the documents, sutra and writings viewers and of the edition
// and category selection dialog.
void AddViewerRows(const HelpPersonNames& names, const SharedHelpTexts& shared, HelpTables& rows);

} // namespace tavelor::helptexts
