#pragma once
// Editing the user's memos of a text viewer, without a window.
//
// A memo is stored as one line (store/MemoForm.h): every line break of the
// edited text becomes "／" (the full-width solidus), and every "／" opens as
// a line break again, so a "／" the user typed comes back as a line break:
// the stored form cannot tell the two apart. Each viewer names the memo
// fields it edits and the flag that marks its table's memos as changed:
//
//   MemoEditing memos(TableId::Dat, {{5, 48}, {6, 49}}, [] { Store().DatMemoDirty = 1; });
//   QString edited = memos.open(Store(), 5, Store().DatOrder(Lpos));   // into the box
//   ...
//   memos.save(Store(), box->text());   // into the same row, whatever the viewer shows now
//
// The row is the one the memo was opened for: another window may move the
// viewer to another unit while the memo is being edited. A changed memo is
// on the disk, in the memo journal, once save returns.

#include "store/MemoForm.h"
#include "store/Tables.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavelor {

class CorpusStore;

// A memo field of a viewer: the pane that shows it and its table field.
struct MemoField {
    int pane = 0;
    int field = 0;
};

class MemoEditing {
public:
    MemoEditing(TableId table, std::vector<MemoField> fields, std::function<void()> setDirty);

    // Whether Ctrl + double click on the pane edits a memo.
    bool editsPane(int pane) const;

    // Opens the memo of the pane's field in the row; returns its edited form
    // (empty for a pane without memo or a row outside the table, and then
    // nothing is open).
    QString open(const CorpusStore& store, int pane, int row);
    bool isOpen() const { return m_open; }
    int pane() const { return m_pane; }
    int row() const { return m_row; }
    int field() const { return m_field; }
    TableId table() const { return m_table; }

    // Stores the edited text into the row the memo was opened for, in its
    // stored form, when it differs from what was opened: the changed flag is
    // set and the change is added to the memo journal (store/MemoJournal.h)
    // before save returns. An unchanged text stores nothing, so that what
    // another editor stored in the row meanwhile stays.
    // When the journal cannot take it, the memo stays in memory (the end of
    // the program writes it) and the user is told, once a run; later
    // failures go to the error output. Nothing when no memo is open. Returns
    // whether the text changed.
    bool save(CorpusStore& store, const QString& edited);
    // Why the last save's change is not in the journal (empty when it is).
    const QString& journalError() const { return m_journalError; }
    // Closes without storing.
    void cancel() { m_open = false; }

private:
    TableId m_table;
    std::vector<MemoField> m_fields;
    std::function<void()> m_setDirty;
    bool m_open = false;
    int m_pane = 0; // MemoPane
    int m_field = 0;
    int m_row = 0;
    QString m_original; // MemoOrg
    QString m_journalError;
};

} // namespace tavelor
