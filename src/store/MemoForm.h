#pragma once
// The stored form of the user's memos. A memo is kept as one line: each line
// break is written as "／" (the full-width solidus), in the tables, the
// caches, the memo journal and the memo transfer files alike, and every "／"
// opens as a line break in the memo editor. The stored form cannot tell a
// "／" the user typed from a line break.
//
// Every way a memo reaches the store goes through MemoForStorage: the memo
// editor, the replay of the memo journal, the write-back of the caches and
// the transfer files of a rebuild, so that one memo has one stored form.

#include <QString>

namespace tavelor {

// The mark of a line break in a stored memo.
inline const QString MemoLineBreakMark = QStringLiteral("／");

// A memo in its stored form: every line break (CR LF, CR, LF, the line
// separator U+2028 and the paragraph separator U+2029) a "／". Nothing else
// changes; a memo in its stored form comes back as it is.
QString MemoForStorage(const QString& memo);

// A stored memo as the editor shows it: every "／" a line break ("\n").
QString MemoForEditing(const QString& stored);

} // namespace tavelor
