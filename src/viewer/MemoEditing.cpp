/*
 * Carries one memo from its stored line into an edit box and back. open remembers the field, the
 * row and the text it handed out; save compares the edited text with that, writes the table and
 * then the journal. save also closes the memo, so a second save without a new open does nothing.
 */
#include "viewer/MemoEditing.h"

#include "store/MemoJournal.h"
#include "store/StartupMessages.h"
#include "store/Store.h"
#include "text/Notices.h"

#include <cstdio>

namespace tavelor {

MemoEditing::MemoEditing(TableId table, std::vector<MemoField> fields,
                         std::function<void()> setDirty)
    : m_table(table)
    , m_fields(std::move(fields))
    , m_setDirty(std::move(setDirty)) {}

bool MemoEditing::editsPane(int pane) const {
    for (const MemoField& f : m_fields) {
        if (f.pane == pane)
            return true;
    }
    return false;
}

QString MemoEditing::open(const CorpusStore& store, int pane, int row) {
    m_open = false;
    // Field 0 means that no entry names the pane; of several entries for one pane the last counts.
    int field = 0;
    for (const MemoField& f : m_fields) {
        if (f.pane == pane)
            field = f.field;
    }
    if (field == 0 || row < 1 || row > store.itemCount(m_table))
        return QString();
    m_open = true;
    m_pane = pane;
    m_field = field;
    m_row = row;
    m_original = MemoForEditing(store.table(m_table)(field, row));
    return m_original;
}

bool MemoEditing::save(CorpusStore& store, const QString& edited) {
    if (!m_open)
        return false;
    m_open = false;
    m_journalError.clear();
    // Both texts are compared in stored form, so swapping a line break for ／ is no change.
    const bool changed = MemoForStorage(edited) != MemoForStorage(m_original);
    if (!changed)
        return false;
    if (m_setDirty)
        m_setDirty();
    store.table(m_table).set(m_field, m_row, MemoForStorage(edited));
    if (!JournalMemoChange(store, m_table, m_field, m_row, &m_journalError)) {
        const QString message = msg::memoJournalUnwritable(MemoJournalPath(store.DataPath));
        // The flag lives in the store, so editors that share a store show the notice once between
        // them.
        if (store.MemoJournalFailureTold) {
            std::fprintf(stderr, "%s\n%s\n", message.toUtf8().constData(),
                         m_journalError.toUtf8().constData());
        } else {
            store.MemoJournalFailureTold = 1;
            Inform(nullptr, message);
        }
    }
    return true;
}

} // namespace tavelor
