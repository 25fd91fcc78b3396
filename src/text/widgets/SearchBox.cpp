/*
 * A one-line edit that handles selection, pasting and text colour around the focus, and reports
 * Enter by signal instead of searching itself. Gaining the focus marks the box fresh; mouse
 * releases then use that mark and m_releasedSince to decide whether to select the whole text.
 * settle(), which losing the focus also runs, clears m_releasedSince so that the next release can
 * select again. The history calls do nothing until setHistoryBox() has supplied the combo box.
 */
#include "text/widgets/SearchBox.h"

#include "platform/widgets/QtColors.h"
#include "strings/TextHelpers.h"
#include "text/widgets/Menu1.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace tavelor {

namespace {

// The caret after a history entry was taken.
constexpr int kHistoryCaret = 500;

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keypad bit is masked out, so Ctrl with the keypad's Enter counts as Ctrl alone, while
// Ctrl+Shift does not.
bool CtrlOnly(Qt::KeyboardModifiers m) {
    return (m & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

SearchBox::SearchBox(const Options& options, QWidget* parent)
    : QLineEdit(parent)
    , m_options(options) {
    showFocusedLook(false);
}

void SearchBox::showFocusedLook(bool focused) {
    SetControlColor(this, QPalette::Text,
                    focused ? search_box_color::Focused : search_box_color::Grey);
}

void SearchBox::settle() {
    showFocusedLook(false);
    m_releasedSince = false;
}

// --- History ----------------------------------------------------------------------

void SearchBox::setHistoryBox(QComboBox* history) {
    m_history = history;
    connect(history, &QComboBox::activated, this, [this](int i) { takeHistoryEntry(i); });
}

void SearchBox::setHistory(const QStringList& entries) {
    if (!m_history)
        return;
    const QSignalBlocker block(m_history);
    QStringList shown;
    for (int i = 0; i < m_history->count(); ++i)
        shown.append(m_history->itemText(i));
    if (shown != entries) {
        m_history->clear();
        m_history->addItems(entries);
    }
    // Needed after a rebuild too: adding items to an emptied combo box makes the first one
    // current.
    m_history->setCurrentIndex(-1);
}

void SearchBox::showHistory() {
    if (m_history)
        m_history->showPopup();
}

void SearchBox::takeHistoryEntry(int index) {
    if (!m_history || index < 0 || index >= m_history->count())
        return;
    setText(m_history->itemText(index));
    // A 12-character entry puts the caret at 12, an 800-character one at 500.
    setCursorPosition(std::min<int>(kHistoryCaret, static_cast<int>(text().size())));
    setFocus(Qt::OtherFocusReason);
    const QSignalBlocker block(m_history);
    m_history->setCurrentIndex(-1);
}

// --- Events -----------------------------------------------------------------------

void SearchBox::focusInEvent(QFocusEvent* event) {
    m_fresh = true;
    emit focusGained();
    showFocusedLook(true);
    QLineEdit::focusInEvent(event);
}

void SearchBox::focusOutEvent(QFocusEvent* event) {
    settle();
    emit focusLost();
    QLineEdit::focusOutEvent(event);
}

void SearchBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool fresh = m_options.selectAllAfterFocus && m_fresh;
    // Unless fresh counts, a left release keeps a selection just dragged out, and a later release
    // selects nothing because m_releasedSince is set by then.
    if (fresh || ((event->button() == Qt::RightButton || !hasSelectedText()) && !m_releasedSince)) {
        selectAll();
        m_fresh = false;
    }
    m_releasedSince = true;
    QLineEdit::mouseReleaseEvent(event);
}

void SearchBox::mouseDoubleClickEvent(QMouseEvent* event) {
    selectAll();
    event->accept();
}

void SearchBox::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = CtrlOnly(event->modifiers());
    if (IsEnter(event->key())) {
        // Accepted even when Ctrl+Enter is dropped, so the key does not travel on to the parent
        // window.
        event->accept();
        if (!(ctrl && m_options.dropCtrlEnter))
            emit enterPressed();
        return;
    }
    if (ctrl && event->key() == Qt::Key_V) {
        event->accept();
        pasteOneLine();
        return;
    }
    if (ctrl && event->key() == Qt::Key_A) {
        event->accept();
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        CloseMenu();
    QLineEdit::keyPressEvent(event);
}

void SearchBox::pasteOneLine() {
    const QString clip = WithoutLineBreaks(QApplication::clipboard()->text());
    // Read before insert(), which replaces the selection. An empty box counts as whole, since 0
    // equals 0.
    const bool whole = selectedText().size() == text().size();
    insert(clip);
    if (m_options.pasteOverWholeSelection && whole) {
        home(false); // the beginning in sight, the caret at the end
        end(false);
    }
}

} // namespace tavelor
