#pragma once
// The dictionary categories: a list of entry numbers with a category code
// (0 to 8), in the form "辞基本No,分類" then one "number,code" line per
// record (code page 932, CR LF; trailing NUL bytes are ignored), and the name
// of each code. Values are read one after another, separated by commas or
// line ends, and taken two by two; a value that is not a number reads as 0,
// so the header maps entry 0 to code 0. A later record of a number replaces
// the earlier one. Records whose number lies outside 0..40000, or whose code
// lies outside 0..8, are skipped.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace tavelor {

constexpr int kCategoryEntryLimit = 40000;
constexpr int kCategoryCodeLimit = 8;
// The records of the complete list.
constexpr int kCompleteCategoryRecords = 36515;

struct CategoryList {
    // The code of each entry number; -1 where no record names it.
    std::array<qint8, kCategoryEntryLimit + 1> codes;
    int records = 0; // after the header, the skipped ones included
    CategoryList() { codes.fill(-1); }
    bool complete() const { return records == kCompleteCategoryRecords; }
};

CategoryList ParseCategoryList(const QByteArray& bytes);

// The names of codes 0..8 from a list "code<TAB>name" with a header line;
// empty when the list does not name each of them once, in order.
QStringList ParseCategoryNames(const QByteArray& utf8);

// Fields 11 (the code) and 12 (its name) of Dic rows 1..DicItemCount from the
// entry number in field 1. An entry that the list does not name gets "" in
// both when the list is complete, and keeps its exported fields while it is
// not.
void ApplyDictionaryCategories(const CategoryList& list, const QStringList& names);

// The built-in list and names.
QByteArray BuiltInCategoryListBytes();
QByteArray BuiltInCategoryNamesBytes();

} // namespace tavelor
