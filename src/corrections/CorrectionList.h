#pragma once
// The correction lists: fixed lists of operations on table rows found by a
// key number, applied in list order while the caches are built. Each list is
// a UTF-8 text file (a byte-order mark is passed over) of tab-separated
// columns compiled into the program (corrections.qrc): one header line
// naming the columns, then one row per operation. In a value, "\t", "\n" and
// "\\" stand for a tab, a line break and a backslash.
//
//   seq  key    field  op       old         new          status
//   26   36601  50     replace  18490･18491  18489･18490  ok
//
// Columns a list does not need are left out of its header. status is "ok" or
// "pending": a pending row stands for a value of the corpus that is not yet
// known; its look-up still runs where a look-up is reported, but it changes
// nothing.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavelor {

enum class CorrectionOp {
    None,       // not known (a pending row)
    Set,        // the field becomes new
    Prefix,     // new is put before the field
    LeftTrim,   // leading half-width spaces are removed
    Clear,      // the field becomes empty
    Replace,    // every old in the field becomes new
    SetIfEqual, // the field becomes new when it is exactly old
    Renumber,   // the key field becomes new; a run of these looks every row up first
    Copy,       // the field becomes field from_field of the row from_key of another table
};

struct Correction {
    int seq = 0;   // the operation's place in the list (rows of one look-up share it)
    int phase = 1; // lists that run in two parts: 1 or 2
    QString key;   // the key number as written
    int field = 0; // 0 when not known
    CorrectionOp op = CorrectionOp::None;
    QString oldText;
    QString newText;
    QString fromKey;
    int fromField = 0;
    bool pending = false;
};

struct CorrectionList {
    QList<Correction> rows;
    int pendingRows() const;
};

// Reads a list. Returns false with a message naming the line for a list that
// is not well formed: a row with another number of columns than the header, a
// missing "seq", "key" or "status" column, a sequence number or key that is
// not a whole number, an unknown operation or status.
bool ParseCorrectionList(const QByteArray& utf8, CorrectionList* list, QString* error = nullptr);

// The lists built into the program, by file name ("writings_fixes.tsv").
QByteArray BuiltInListBytes(const QString& fileName);
bool LoadBuiltInList(const QString& fileName, CorrectionList* list, QString* error = nullptr);

// The operation's name in a list ("replace"); "" for None.
QString OpName(CorrectionOp op);

} // namespace tavelor
