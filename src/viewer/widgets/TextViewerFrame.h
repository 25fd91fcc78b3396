#pragma once
// The frame the three text viewers share (the writings viewer Form2, and the
// sutra and documents viewers after it): the HTML panes and what their
// documents report, the keyboard, the focus parking on Pic1, the pin and the
// close rules, the bookmark and settings buttons, the paging box UD with ▲,
// ▼ and the single-step box, the layout button 縦横 and the zoom of the panes
// when the window is resized.
//
// A viewer derives from it with its interface and its pane profile, creates
// its own controls, places the frame's controls in its design, registers all
// of them with its proportional layout and loads it:
//
//   class Form2 : public TextViewerFrame<WritingsViewerWindow> {
//       Form2() : TextViewerFrame(WritingsProfile(), WordFold::Wide) { ... }
//       bool KeyDownAll(int key, int shift) override;   // its key map
//       void TateYoko() override;                        // its layout switch
//       ...
//   };
//
// Pane events (the documents run no script of their own; the frame watches
// the panes' input and injects its word-selection script):
//   - a press clears the selection of every other pane (DocMouseDown) and
//     makes the pane the active one; in the horizontal layout a press in
//     pane 2 hides the paging box;
//   - the mouse moving over a pane gives it the focus, unless the window is
//     not active or a text box has the focus (DocMouseOver);
//   - keys: see PaneKeyAction (viewer/ViewerKeys.h); Esc presses CXL when the
//     opener made it the cancel button;
//   - the wheel with Ctrl does nothing; the context menu is the program's;
//   - a double click selects a whole word (viewer/WordSelection.h), except a
//     Ctrl double click on a memo pane, which opens the memo editor
//     (viewer/widgets/MemoEditor.h); a memo still open when the window
//     closes is stored first (commitPendingEdits).
// Keys pressed in the window's own controls reach the viewer's key map
// first (key preview), except in the controls that type text
// (previewsKeys()).

#include "platform/widgets/HtmlPane.h"
#include "text/widgets/WidgetWindow.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerProfile.h"
#include "viewer/ViewerWindows.h"
#include "viewer/WordSelection.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QPushButton;

namespace tavelor {

class MemoEditor;
class MemoEditing;
class nqButtons_H;

template <class Interface> class TextViewerFrame : public WidgetWindow<QWidget, Interface> {
public:
    // args: what the interface is made with (the documents viewer: its kind).
    template <class... Args>
    TextViewerFrame(const ViewerProfile& profile, WordFold fold, Args&&... args)
        : WidgetWindow<QWidget, Interface>(nullptr, std::forward<Args>(args)...) {
        setUpFrame(profile, fold);
    }
    ~TextViewerFrame() override;

    // --- The frame's controls (the viewer places them) ------------------------
    QFrame* Pic1 = nullptr; // takes the focus from a clicked control
    nqButtons_H* Pin = nullptr;
    nqButtons_H* BMark = nullptr;
    QPushButton* CXL = nullptr;      // hidden; Esc presses it once the opener said so
    QPushButton* Command3 = nullptr; // 縦横
    QFrame* UD = nullptr;            // the paging box
    QPushButton* BTup = nullptr;
    QPushButton* BTdown = nullptr;
    QCheckBox* Okuri = nullptr; // single steps

    ViewerPanes* panes() const { return m_panes; }
    HtmlPane* Web(int i) const { return m_panes->Web(i); }
    HtmlPane* Web9() const { return m_panes->Web9(); }

    // The pane last pressed (1..n), 0 after the focus went to a text box.
    int ActivePane = 0;
    // The Shift mask of the last press on a paging button.
    int BtShift = 0;

    // --- The window protocol --------------------------------------------------
    bool isPinned() const override;
    // Stores a memo still open in the memo editor.
    void commitPendingEdits() override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }

    // --- Procedures -----------------------------------------------------------
    // Moves the focus to Pic1.
    void parkFocus();
    // Clears the selection of every pane but n (all of them for 0) and makes
    // n the active pane.
    void DocMouseDown(int n);
    void DocMouseOver(int n);
    // Clears the selection of pane i.
    void clearSelection(int i);
    // The text selected in the panes (each pane's selection, in pane order,
    // trimmed of blanks); the panes' selections are cleared.
    QString GetSelection();
    // The settings dialog, centred over the window.
    void OpenSettings();
    // Where the bookmark dialog opens (screen twips): just below BMark.
    QPointF bookmarkDialogPosition() const;
    // The key map: true when the key did something (it then goes no further).
    virtual bool KeyDownAll(int key, int shift) = 0;
    // The switch between the vertical and the horizontal layout.
    virtual void TateYoko() = 0;

    // --- Handlers ---------------------------------------------------------------
    void Command3_Click();
    void BTdown_Click();
    void BTup_Click();
    void Okuri_Click();
    void Pin_Click();
    void BMark_Click();

    // The layout button's guard (tests give it their clock).
    ClickGuard& switchGuard() { return m_switchGuard; }

protected:
    // The window's key event: the key map.
    virtual bool Form_KeyDown(int key, int shift) { return KeyDownAll(key, shift); }
    // Whether keys typed while this control has the focus reach the key map
    // first: not in a control that types text (the search box, the page
    // boxes, the memo editor); read-only boxes do pass their keys on.
    virtual bool previewsKeys(const QWidget* focus) const;
    // The search box gets the focus with its whole text selected.
    virtual void focusSearchBox() = 0;
    // A link in a pane was clicked; target is its href.
    virtual void linkActivated(const QString& target) = 0;
    // A pane got the focus.
    virtual void docFocusIn(int) {}
    // The viewer's memo editor (EditBox), over the panes of its memo fields,
    // for the unit in currentRow() (the row of the table that the fields
    // belong to); a page redisplay follows each stored memo. Made once, at
    // load; the viewer places it.
    MemoEditor* makeMemoEditor(MemoEditing memos, std::function<int()> currentRow);
    // The panes a Ctrl double click opens the memo editor on.
    virtual bool isMemoPane(int n) const;
    // Opens the memo editor over the pane.
    virtual void MemoEdit(int pane);
    // The window closes: its own windows go with it (quitting: the program
    // ends).
    virtual void closeOwnedWindows(bool) {}
    // After the window became inactive.
    virtual void deactivated() {}

    // The controls whose surface shows the paging box and gives back the
    // balloon help when the mouse moves over them. Mouse movement over the
    // window itself shows the paging box.
    void watchSurface(QWidget* frame, bool showsPaging, bool tips, bool tipsOnClick = false);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setUpFrame(const ViewerProfile& profile, WordFold fold);
    bool paneInput(int n, QEvent* event);
    bool paneKey(int n, QKeyEvent* event);
    bool previewKey(QObject* watched, QKeyEvent* event);
    void activated();
    void copySelection(int n);

    ViewerPanes* m_panes = nullptr;
    ClickGuard m_switchGuard;
    bool m_escapeCloses = false;
    bool m_activatedOnce = false;
    QPoint m_memoClickAt; // where the double click that opens the memo editor was
    MemoEditor* m_memoEditor = nullptr;
    QList<QWidget*> m_pagingSurfaces;
    QList<QWidget*> m_tipSurfaces;
    QList<QWidget*> m_tipClickSurfaces;
};

extern template class TextViewerFrame<WritingsViewerWindow>;
extern template class TextViewerFrame<PagedViewerWindow>;
extern template class TextViewerFrame<SutraViewerWindow>;

} // namespace tavelor
