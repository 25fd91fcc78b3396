#pragma once
// The window-system operations of an AppWindow on its QWidget, and what every
// program window shares. A window class derives from
// WidgetWindow<QWidget or QDialog, its interface>:
//
//   class Form2 : public WidgetWindow<QWidget, PagedViewerWindow> { Q_OBJECT ... };
//
// The base gives each window its hooks (WindowHooks.h): for the main, list
// and viewer windows, the result list and the outline, the size limit, the
// end of a move or resize calling ResizeEnd, ActForm, and the program's own
// context menu, key, wheel and header handling on their controls. It also
// gives each window the member `tt` of its balloon help (help/Help.h) and its
// proportional layout (text/widgets/ProportionalLayout.h), whose ResizeEnd
// stores the window's placement.

#include "help/Help.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Balloon.h"
#include "text/widgets/ProportionalLayout.h"
#include "text/widgets/WindowHooks.h"

#include <QWidget>

namespace tavelor {

template <class QtBase, class Interface>
class WidgetWindow : public QtBase, public Interface, public HelpHost {
public:
    template <class... Args>
    explicit WidgetWindow(QWidget* parent, Args&&... args)
        : QtBase(parent)
        , Interface(std::forward<Args>(args)...)
        , m_hooks(new WindowHooks(static_cast<QWidget*>(this), static_cast<AppWindow*>(this)))
        , m_layout(
              new ProportionalLayout(static_cast<QWidget*>(this), static_cast<AppWindow*>(this))) {}

    ~WidgetWindow() override {
        // Before the window's widget part goes: the hooks and the layout call
        // into the window.
        delete m_layout;
        delete m_hooks;
    }

    WindowHooks* hooks() const { return m_hooks; }
    ProportionalLayout* proportionalLayout() const { return m_layout; }

    // Stores the window's placement; a window that does more overrides it.
    void ResizeEnd() override { m_layout->ResizeEnd(); }

    // The balloon help: the window owns its balloons, and its controls are
    // its own widgets by objectName.
    QObject* helpWindow() override { return static_cast<QWidget*>(this); }
    QObject* helpControl(const QString& objectName) override {
        return FindWindowControl(this, objectName);
    }
    TipWindowMaker balloonMaker() const override { return &MakeBalloonWindow; }

    // Showing a window brings it forward: one that is open already comes up
    // above the others and takes the focus, as a new one does.
    void showWindow() override {
        m_layout->placeBesideOriginAtFirstShow();
        QtBase::show();
        QtBase::raise();
        QtBase::activateWindow();
    }
    void hideWindow() override { QtBase::hide(); }
    void restoreNormal() override {
        QtBase::setWindowState(QtBase::windowState() &
                               ~(Qt::WindowMinimized | Qt::WindowMaximized));
    }
    void giveFocus() override {
        QtBase::raise();
        QtBase::activateWindow();
    }
    bool isShown() const override { return QtBase::isVisible(); }
    bool isNormalState() const override {
        return !(QtBase::windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    }
    void unloadWindow() override {
        WindowRegistry::instance().remove(this);
        QtBase::hide();
        QtBase::deleteLater();
    }

private:
    WindowHooks* m_hooks;
    ProportionalLayout* m_layout;
};

} // namespace tavelor
