#pragma once
// From what a user typed into a search box to the pattern a search runs:
//   NormQuery -> SplitQuery -> SortByLen -> ItaiExpand on each word -> JoinPattern.
// QueryWords and QueryPattern do the whole chain.

#include <QString>
#include <QStringList>

namespace tavelor {

// The option of the next search of a text viewer: 0 a word search, 1 a split
// search over every character, 2 a split search over kanji only. A viewer's
// search button sets it, or an opener hands it over around the search it
// starts; every search reads it and puts it back to 0. Process-wide.
extern int SplitMode;

// How the words of a query combine.
enum class SearchOp {
    And = 0, // every word occurs on one line
    Or = 1,  // at least one word occurs on one line
    Not = 2, // some line holds none of the words (an empty text counts)
};

// Removes every CR and LF from query itself, and returns it without leading
// and trailing ASCII blanks and with every run of ASCII and ideographic blanks
// made one ASCII blank. An ideographic blank at either end therefore leaves
// one ASCII blank there.
QString NormQuery(QString& query);
QString NormQuery(const QString& query);

// The words of a normalised query: the parts between ASCII blanks. Empty parts
// are dropped, so an empty or blank query has no words.
QStringList SplitQuery(const QString& normalised);

// Whether a query holds no word once its blanks are unified (a search of it
// is a clear).
bool BlankQuery(const QString& query);

// Orders the words longest first (lengths in UTF-16 code units) by the
// exchange sort the searches have always used; words of equal length may
// change places.
void SortByLen(QStringList& words);

// The pattern of one word: every character that belongs to a group of the
// variant-character table in use becomes the bracket class of its group;
// "人人" becomes "人々", and the iteration marks ゞ and ゝ are written out.
// itaiji: the setting "Itaiji" (on: every slot of the table; off: slots 1-36).
// The result is always a valid pattern; the first form also stores it into word.
QString ItaiExpand(QString& word, bool itaiji);
QString ItaiExpand(const QString& word, bool itaiji);

// Joins expanded words into the search expression of op. No words give an
// empty text: no pattern, nothing to search for.
QString JoinPattern(const QStringList& patterns, SearchOp op);

// NormQuery, SplitQuery, SortByLen and ItaiExpand on each word: the words of a
// word search as patterns, longest first.
QStringList QueryWords(const QString& query, bool itaiji);

// The search expression for a query; empty when the query has no words.
QString QueryPattern(const QString& query, SearchOp op, bool itaiji);

} // namespace tavelor
