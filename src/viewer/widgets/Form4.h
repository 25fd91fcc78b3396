#pragma once
// Form4: the result list of a writings viewer: the hits of the viewer's last
// search in pages of 5, 10, 20 or 50, each with its number, its writing's
// title as a link, a grey label, its place in the chosen edition and an
// excerpt with the hit words marked; a click on a title moves the viewer to
// that hit.
//
// Every writings viewer makes its own list through the window factory when it
// loads (the list's ParentWnd is the viewer) and drives it through
// ResultListWindow: Page := 1 and Hyouji() after each search, showWindow()
// from its "一覧" button. The list reads the viewer's hits through
// WritingsViewerWindow. A close request only hides the list, also when its
// viewer closes; it is unloaded when CloseFlag is 1 or the program quits.
// The page's HTML is made by viewer/ResultList.h.

#include "platform/widgets/HtmlPane.h"
#include "text/widgets/OwnedWidgetWindow.h"
#include "viewer/ViewerWindows.h"

#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavelor {

class PaneEvents;
class nqButtons_H;

class Form4 : public OwnedWidgetWindow<ResultListWindow> {
public:
    Form4();
    ~Form4() override;

    // --- Controls (designed names) --------------------------------------------
    std::array<HtmlPane*, 2> Web{}; // Web[1], the list
    QLabel* Label1 = nullptr;       // "検索結果" n "件"
    QLabel* Label2 = nullptr;       // Page "/" PageMax "ページ"
    std::array<QRadioButton*, 4> Opt{};
    QPushButton* Command2 = nullptr; // |<
    QPushButton* Command3 = nullptr; // <
    QPushButton* Command4 = nullptr; // >
    QPushButton* Command5 = nullptr; // >|
    QPushButton* CXL = nullptr;      // hidden; Esc presses it once the viewer said so
    QFrame* Picture1 = nullptr;      // takes the focus from a clicked control
    nqButtons_H* Pin = nullptr;

    // --- The window protocol --------------------------------------------------
    void Hyouji() override;
    bool isPinned() const override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    // Shows the list; the first list, with no place stored, opens beside
    // its viewer.
    void showWindow() override;

    // --- Procedures -------------------------------------------------------------
    // Right turns to the next page, Left to the previous one; true when the
    // key was one of them.
    bool KeyDownAll(int key, int shift);
    // The viewer the list belongs to, while it is open.
    WritingsViewerWindow* OwnerView();
    // The pane the last press was in (1), 0 before any.
    int currentPane() const { return m_currentPane; }

    // --- Handlers ---------------------------------------------------------------
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Opt_Click(int index);
    // A link of the list: the viewer moves to the hit it names.
    void Web_Navigate(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void parkFocus();
    void turnTo(int page);
    bool previewKey(QObject* watched, QKeyEvent* event);

    QButtonGroup* m_opts = nullptr;
    int m_currentPane = 0;
    std::unique_ptr<PaneEvents> m_events;
    bool m_escapeCloses = false;
    bool m_besideOwner = false;
};

} // namespace tavelor
