#pragma once
// The memo editor of the text viewers (EditBox): a box laid over a memo pane,
// filled with the memo of the unit shown, which goes back into the table when
// the box loses the focus.
//
// A text viewer makes it through its frame (TextViewerFrame::makeMemoEditor)
// with its memo fields, the flag of their table and the row of the unit
// shown, and places it; the frame opens it on a Ctrl + double click on a
// memo pane and stores what it holds before the window closes:
//
//   EditBox = makeMemoEditor(MemoEditing(TableId::Hok, {{4, 36}},
//                                        [] { Store().HokMemoDirty = 1; }),
//                            [this] { return Lpos; });
//
// The editor stores the memo when it loses the focus to another control of
// the window (Enter parks the focus) or to another window of the program:
// into the row it was opened for, even when the viewer shows another unit by
// then. So no two editors hold one memo, and the last one closed wins. The
// focus going to another program, or to a menu over the box, leaves it open.
// commit() stores an open memo without the redisplay (the window closes, the
// program quits).
//
// Keys in the box: Ctrl+Enter breaks the line at the caret; Enter and
// Shift+Enter end the editing (no line break is typed); each line break is
// stored as "／". Ctrl+A selects the whole memo, or only its first
// characters where the viewer sets a limit (the writings: 5000). The right
// button opens the program's context menu (the window's hooks do that for
// every text box).

#include "viewer/MemoEditing.h"

#include <QPlainTextEdit>
#include <functional>

class QWindow;

namespace tavelor {

class MemoEditor : public QPlainTextEdit {
public:
    struct Host {
        std::function<QWidget*(int pane)> pane;
        std::function<int()> currentRow;
        std::function<void()> parkFocus;
        std::function<void()> retakeSnapshot;
        std::function<void()> redisplay;
        // After a stored change (redisplayed or not): the row it went into.
        std::function<void(int row)> changed;
        // The characters Ctrl+A selects at most; 0: the whole memo.
        int selectAllLimit = 0;
    };

    MemoEditor(MemoEditing memos, Host host, QWidget* parent);

    // Whether Ctrl + double click on the pane opens the editor.
    bool editsPane(int pane) const { return m_memos.editsPane(pane); }
    bool isEditing() const { return m_memos.isOpen(); }
    const MemoEditing& memos() const { return m_memos; }
    // The row of the unit the viewer shows, whose memos its panes show.
    int shownRow() const { return m_host.currentRow ? m_host.currentRow() : 0; }

    // Opens the editor over the pane with the memo of the unit shown; the
    // caret goes where the double click was (global screen position).
    void MemoEdit(int pane, const QPoint& globalPos);
    // Stores the memo, closes the box and redisplays the page.
    void MemoSave();
    // Stores an open memo and closes the box, without the redisplay.
    void commit();
    // The window goes: nothing of it is called any more.
    void detach();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void store(bool redisplay);
    void windowFocused(QWindow* focus);

    MemoEditing m_memos;
    Host m_host;
};

} // namespace tavelor
