#pragma once
// How the windows of the program see each other.
//
// Every window is an AppWindow: it has a kind, a tag (`Parent`, also the
// section of its placement in the settings), a family (`ParentForm`), and the
// public members other parts set and call. Windows are found by walking the
// registry of open windows in load order and testing the kind first; the
// members a kind offers sit in the interfaces below (a caller casts to the
// interface of the kind it found).
//
// This part holds no widget: the windows implement the window-system
// operations (show, hide, restore, focus...) on their QWidget, and tests use
// fake windows that record what they are asked.

#include "store/Tables.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>

namespace tavelor {

// The window classes of the program.
enum class WindowKind {
    Form0,  // start-up window
    Form1,  // loader window, never shown
    Form9,  // main window: table of contents of the writings
    Form15, // documents index
    Form2,  // writings viewer
    Form16, // documents viewer
    Form7,  // sutra viewer
    Form5,  // records window
    Form6,  // dictionary window
    Form12, // chronology
    Form4,  // result list of a writings viewer
    Form8,  // outline of a sutra viewer
    Form3,  // edition and category selection dialog
    Form13, // settings dialog
    Form14, // chronology display-item dialog
    Form17, // bookmark dialog
    Form10, // yes/no dialog
    Form11, // "not found" notice
    Menu1,  // context menu
};

// The class name of a kind ("Form2").
QString KindName(WindowKind kind);

// Tags: each names the window's section in the settings store.
namespace tag {
inline const QString Honbun = QStringLiteral("@本文");        // writings viewer
inline const QString SiryoHonbun = QStringLiteral("@史料本文"); // documents viewer
inline const QString Kyoubun = QStringLiteral("@経文");        // sutra viewer
inline const QString MokujiKyoubun = QStringLiteral("目次@経文"); // sutra viewer from the chronology
inline const QString Siryou = QStringLiteral("@資料");         // records window
inline const QString Jisho = QStringLiteral("@辞書");          // dictionary window
inline const QString Nenpyo = QStringLiteral("@年表");         // chronology
inline const QString SiryoMokuji = QStringLiteral("@史料目次"); // documents index
inline const QString Mokuji = QStringLiteral("@目次");         // main window
inline const QString Kekka = QStringLiteral("@結果");          // result list
inline const QString Sentaku = QStringLiteral("@選択");        // selection dialog
inline const QString Settei = QStringLiteral("@設定");         // settings dialog and the options
inline const QString Nensetsu = QStringLiteral("@年設");       // chronology display-item dialog
inline const QString Shiori = QStringLiteral("@しおり");       // bookmark dialog
inline const QString Souka = QStringLiteral("@総科");          // outline
} // namespace tag

// Families: which side a window belongs to.
namespace family {
inline const QString Gosyo = QStringLiteral("御書");       // the writings side
inline const QString Siryo = QStringLiteral("史料");       // the documents side
inline const QString GosyoRoot = QStringLiteral("御書元"); // the main window
inline const QString SiryoRoot = QStringLiteral("史料元"); // the documents index
inline const QString Loader = QStringLiteral("初期");      // the loader window
} // namespace family

// Colours of the family buttons (0x00BBGGRR).
inline constexpr std::uint32_t kGosyoFamilyColor = 0x00C0FFFF; // light yellow
inline constexpr std::uint32_t kSiryoFamilyColor = 0x00C0E0FF; // light orange

// The family an opener gives the window it opens: the first two characters of
// the caller's family ("御書元" gives "御書").
QString OpenedFamily(const QString& callerFamily);

// The family button colour of a family: "御書" light yellow, any other light
// orange.
std::uint32_t FamilyColor(const QString& family);

// Text comparison of the openers when they look for a window: without regard
// to case and to width (full-width ASCII and the ideographic blank fold to
// ASCII, half-width katakana to full width).
bool TextEqualsLoose(const QString& a, const QString& b);

// The two ways a window's item is matched against a table field:
// by number, where links and positions name rows ("18286", " 18286" and
// "18286.0" all hold 18286; leading-number rule), and by the field's text,
// where a window kept the field itself (OldMsys, OldLsys).
bool NumberMatches(QStringView field, double key);
bool SameFieldText(QStringView field, QStringView kept);

// Whether windows of the kind carry a family (`ParentForm`): the loader, main,
// list and viewer windows, the result list and the outline.
bool DeclaresFamily(WindowKind kind);

// A window of the program, as other windows see it.
class AppWindow {
public:
    explicit AppWindow(WindowKind kind);
    virtual ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    WindowKind kind() const { return m_kind; }
    // A number no other window of the process had (the window handle).
    quint64 serial() const { return m_serial; }

    QString Parent;     // the tag
    QString ParentForm; // the family

    // The section of the settings store that keeps this window's placement.
    QString PlacementSection() const;

    // Window-system operations.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void restoreNormal() = 0; // from minimised or maximised to normal
    virtual void giveFocus() = 0;
    virtual bool isShown() const = 0;
    virtual bool isNormalState() const = 0;
    // Unloads the window: it leaves the registry at once and is destroyed.
    virtual void unloadWindow() = 0;

    // `Pin.Value`: true while the pin button is down.
    virtual bool isPinned() const { return false; }
    // `CXL.Cancel`: when set, Esc presses the window's hidden close button.
    virtual void setEscapeCloses(bool) {}
    // `Combo1.Text`: the search box.
    virtual QString searchText() const { return QString(); }
    virtual void setSearchText(const QString&) {}
    // The family buttons (`Command2`, `Command4`): colour and caption. An empty
    // caption leaves the caption alone.
    virtual void paintFamilyButton(std::uint32_t, const QString&) {}

    // Procedures every window with a display offers (no-ops where a kind has
    // none; callers test the kind first).
    virtual void Hyouji() {}
    virtual void Hyouji2() {}
    virtual void Kensaku(int) {}
    virtual void ClevWrite() {}
    virtual void ResizeEnd() {}
    // Stores what an editor of the window still holds (a memo being typed)
    // into the store: the quit calls it on every window before it closes them
    // and writes the caches.
    virtual void commitPendingEdits() {}

private:
    WindowKind m_kind;
    quint64 m_serial;
};

// The main window and the documents index.
class ListWindow : public AppWindow {
public:
    using AppWindow::AppWindow;
    int Mpos = 0;
    QString OldMsys;
    int Resize = 0; // non-zero while a layout pass runs
    // Replays the window's refine history.
    virtual void GetBack() {}
};

// The records window.
class RecordsWindow : public AppWindow {
public:
    RecordsWindow() : AppWindow(WindowKind::Form5) {}
    int Mpos = 0;
    QString OldMsys;
    int Resize = 0;
    int Gcm1ModFlag = 0;
    virtual void Text4_Click() {}
    virtual void Gcm1Change() {}
};

// The dictionary window.
class DictionaryWindow : public AppWindow {
public:
    DictionaryWindow() : AppWindow(WindowKind::Form6) {}
    int Dpos = 0;
};

// What the three text viewers share.
class TextViewerWindow : public AppWindow {
public:
    using AppWindow::AppWindow;
    int Lpos = 0;
    int Muki1 = 0; // 1 = vertical layout
    int Gcm1ModFlag = 0;
    int TateModFlag = 0;
    virtual void GetBack(int) {}
    virtual void Gcm1Change() {}
    virtual void TateInit() {}
    // Hit i of the hit list: j = 0 its Mpos, j = 1 its Lpos.
    virtual int getSr(int, int) const { return 0; }
    // The text with the current hits wrapped in highlight spans.
    virtual QString HiLight(const QString& text, int) { return text; }
    // The refresh after a selection change runs between these two: the
    // window paints once, at the end, and writes only the panes whose page
    // changed.
    virtual void beginRefresh() {}
    virtual void endRefresh() {}
    // A memo of the table was stored into the row (by another viewer's
    // editor): a viewer that shows that row's memos shows the stored text.
    virtual void memoStored(TableId, int) {}
};

// The writings viewer and the documents viewer: positions in the views.
class PagedViewerWindow : public TextViewerWindow {
public:
    using TextViewerWindow::TextViewerWindow;
    int Mpos = 0;
    QString OldMsys;
    QString OldLsys;
};

// The sutra viewer: its Mpos is the chapter name of the line shown.
class SutraViewerWindow : public TextViewerWindow {
public:
    SutraViewerWindow() : TextViewerWindow(WindowKind::Form7) {}
    QString Mpos;
    // The tag of a new viewer, before its first display: the viewer reads its
    // placement under it.
    virtual void setTag(const QString& t) { Parent = t; }
};

// The chronology.
class ChronologyWindow : public AppWindow {
public:
    ChronologyWindow() : AppWindow(WindowKind::Form12) {}
    int Npos = 0;
    int Nno = 0;
    int Resize = 0;
    virtual void NenSort() {}
    virtual void ShowEdit() {}
    virtual void DisableEdit() {}
    virtual void RestoreCellHeight() {}
    // `Edit.Visible`: shows or hides the cell editor (without restoring the
    // row height).
    virtual void setEditVisible(bool) {}
};

// A window owned by a viewer: the result list and the outline.
class OwnedWindow : public AppWindow {
public:
    using AppWindow::AppWindow;
    int CloseFlag = 0;
    AppWindow* ParentWnd = nullptr; // the owning viewer
};

// The open windows in load order.
class WindowRegistry {
public:
    static WindowRegistry& instance();

    // A copy of the list, safe to walk while windows open and close.
    QList<AppWindow*> windows() const { return m_windows; }
    bool contains(const AppWindow* w) const { return m_windows.contains(const_cast<AppWindow*>(w)); }

    // The first open window of the kind passing the test, in load order.
    AppWindow* find(WindowKind kind, const std::function<bool(AppWindow*)>& test = {}) const;
    template <class T>
    T* findAs(WindowKind kind, const std::function<bool(T*)>& test = {}) const {
        return static_cast<T*>(find(kind, [&](AppWindow* w) { return !test || test(static_cast<T*>(w)); }));
    }

    // Called by AppWindow.
    void add(AppWindow* w);
    void remove(AppWindow* w);

private:
    QList<AppWindow*> m_windows;
};

// A window that may close while the caller yields to the message loop (or
// runs a nested modal loop): get() gives the window while it is still open
// and nullptr once it has left the registry, also when another window has
// since been created at the same address.
class WindowRef {
public:
    WindowRef() = default;
    explicit WindowRef(AppWindow* w) : m_window(w), m_serial(w ? w->serial() : 0) {}
    AppWindow* get() const;
    template <class T> T* as() const { return static_cast<T*>(get()); }
    explicit operator bool() const { return get() != nullptr; }

private:
    AppWindow* m_window = nullptr;
    quint64 m_serial = 0;
};

// Creates windows by kind. The window side registers a creator per kind at
// start; tests register fakes.
class WindowFactory {
public:
    using Creator = std::function<AppWindow*()>;
    static WindowFactory& instance();
    void setCreator(WindowKind kind, Creator creator);
    bool canCreate(WindowKind kind) const;
    // A new window of the kind, or nullptr when no creator is registered.
    AppWindow* create(WindowKind kind) const;
    void clear();

private:
    QList<QPair<WindowKind, Creator>> m_creators;
};

// Closes the start-up window when it is open (the main window's and the
// chronology's loads call it; nothing happens when it is closed already).
void CloseStartupWindow();

} // namespace tavelor
