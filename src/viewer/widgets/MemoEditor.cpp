#include "viewer/widgets/MemoEditor.h"

#include "platform/widgets/QtColors.h"
#include "store/Store.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

namespace tavelor {

namespace {

// The box: white, in the designs' face.
constexpr std::uint32_t kBack = 0x00FFFFFF;
const char16_t* const kFace = u"ＭＳ ゴシック";

} // namespace

MemoEditor::MemoEditor(MemoEditing memos, Host host, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_memos(std::move(memos))
    , m_host(std::move(host)) {
    setObjectName(QStringLiteral("EditBox"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette p = palette();
    p.setColor(QPalette::Base, OleColor(kBack));
    setPalette(p);
    QFont f = font();
    f.setFamily(QString::fromUtf16(kFace));
    setFont(f);
    hide();
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                     [this](QWindow* focus) { windowFocused(focus); });
}

// Another window of the program taking the focus ends the editing, as a
// click on another control of the window does: one memo is edited in one
// editor at a time. Another program taking it, or a menu over the box,
// leaves the box open.
void MemoEditor::windowFocused(QWindow* focus) {
    if (!m_memos.isOpen() || !focus || focus == window()->windowHandle())
        return;
    if (focus->type() == Qt::Popup || focus->type() == Qt::ToolTip)
        return;
    MemoSave();
    // The window comes back with the focus where Enter leaves it.
    if (m_host.parkFocus)
        m_host.parkFocus();
}

void MemoEditor::MemoEdit(int pane, const QPoint& globalPos) {
    QWidget* target = m_host.pane ? m_host.pane(pane) : nullptr;
    const int row = m_host.currentRow ? m_host.currentRow() : 0;
    if (!target)
        return;
    const QString text = m_memos.open(Store(), pane, row);
    if (!m_memos.isOpen())
        return;

    // Over the pane, in the pane's container.
    if (parentWidget() != target->parentWidget())
        setParent(target->parentWidget());
    setGeometry(target->geometry());
    setPlainText(text);
    show();
    raise();
    if (m_host.retakeSnapshot)
        m_host.retakeSnapshot();

    // The caret where the user double-clicked.
    setFocus(Qt::MouseFocusReason);
    setTextCursor(cursorForPosition(viewport()->mapFromGlobal(globalPos)));
}

void MemoEditor::MemoSave() {
    store(true);
}

void MemoEditor::commit() {
    store(false);
}

void MemoEditor::detach() {
    QObject::disconnect(qGuiApp, nullptr, this, nullptr);
    m_host = Host();
}

void MemoEditor::store(bool redisplay) {
    if (!m_memos.isOpen())
        return;
    // The raw text keeps what the plain text would change (no-break spaces)
    // and gives each line break as a paragraph separator.
    const bool changed = m_memos.save(Store(), document()->toRawText());
    hide();
    if (redisplay && m_host.redisplay)
        m_host.redisplay();
    if (changed && m_host.changed)
        m_host.changed(m_memos.row());
}

void MemoEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ctrl+Enter breaks the line at the caret; Enter (Shift+Enter too)
        // ends the editing.
        if (event->modifiers() & Qt::ControlModifier) {
            insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        if (m_host.parkFocus)
            m_host.parkFocus();
        event->accept();
        return;
    }
    if (m_host.selectAllLimit > 0 && key == Qt::Key_A && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        QTextCursor c(document());
        c.setPosition(0);
        const int end = std::min(m_host.selectAllLimit, document()->characterCount() - 1);
        c.setPosition(std::max(0, end), QTextCursor::KeepAnchor);
        setTextCursor(c);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // The window losing the activation, or a menu over it, leaves the box
    // open here: the focus comes back to it, unless another window of the
    // program took it (windowFocused).
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    MemoSave();
}

} // namespace tavelor
