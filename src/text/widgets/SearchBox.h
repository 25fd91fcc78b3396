#pragma once
// The search box (`Combo1`) of the list windows and the text viewers, with
// its history list (`Combo`, a combo box under the box of which only the
// drop-down list is used).
//
// What every search box does:
//   - its text is the system's window text while it has the focus, grey
//     (0x00A0A0A0) otherwise;
//   - the first mouse release after it got the focus selects the whole text
//     when the release is of the right button or nothing is selected (with
//     selectAllAfterFocus: whatever the press selected);
//   - a double click selects the whole text; Ctrl+A too;
//   - Enter asks for a search (enterPressed); the window runs it;
//   - Ctrl+V puts the clipboard's text in on one line (every line break
//     taken out); the clipboard keeps its text;
//   - Esc closes the program's context menu and goes on to the window;
//   - a history entry chosen becomes the text, the caret at position 500
//     (the end of any shorter text), the box taking the focus.
// The window places the box, fills the history (setHistory) and says what a
// search changes (settle).

#include <QLineEdit>
#include <QStringList>
#include <cstdint>

class QComboBox;

namespace tavelor {

class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    // What differs between the windows' boxes.
    struct Options {
        // The first release after the focus came selects the whole text (the
        // viewers).
        bool selectAllAfterFocus = false;
        // Ctrl+Enter does nothing (the viewers); else it searches as Enter.
        bool dropCtrlEnter = false;
        // Ctrl+V into a box that is wholly selected (or empty) scrolls to the
        // beginning of the new text and leaves the caret at its end (the
        // lists).
        bool pasteOverWholeSelection = false;
    };

    explicit SearchBox(const Options& options, QWidget* parent = nullptr);

    // The history list; the box takes its entries when they are chosen.
    void setHistoryBox(QComboBox* history);
    // The history, newest first; the list shows no current entry.
    void setHistory(const QStringList& entries);
    // Drops the history list down.
    void showHistory();
    // History entry index chosen (Combo_Click).
    void takeHistoryEntry(int index);
    // Ctrl+V.
    void pasteOneLine();
    // The look without the focus; the next first release selects again.
    void settle();

signals:
    void enterPressed();
    void focusGained();
    void focusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFocusedLook(bool focused);

    Options m_options;
    QComboBox* m_history = nullptr;
    bool m_fresh = false;         // the focus came and no release followed yet
    bool m_releasedSince = false; // a release since the focus came (ComboFocus)
};

// The colours of a search box's text (0x00BBGGRR; 0x800000nn system colours).
namespace search_box_color {
inline constexpr std::uint32_t Focused = 0x80000008; // the window text
inline constexpr std::uint32_t Grey = 0x00A0A0A0;
} // namespace search_box_color

} // namespace tavelor
