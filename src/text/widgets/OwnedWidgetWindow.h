#pragma once
// What the windows a viewer owns share (the result list and the outline): a
// close request only hides them, unless CloseFlag is 1 or the program
// quits; their first activation brings them inside the work area; they reach
// their viewer through ParentWnd while it is open.
//
//   class Form4 : public OwnedWidgetWindow<ResultListWindow> { ... };
//   auto* viewer = owner<WritingsViewerWindow>(WindowKind::Form2);

#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Menu1.h"
#include "text/widgets/WidgetWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

namespace tavelor {

template <class Interface>
class OwnedWidgetWindow : public WidgetWindow<QWidget, Interface> {
    using Base = WidgetWindow<QWidget, Interface>;

public:
    OwnedWidgetWindow()
        : Base(nullptr) {}

    // Hides the window, unless CloseFlag is 1 or the program quits.
    void unloadWindow() override {
        if (closesForGood())
            Base::unloadWindow();
        else
            QWidget::hide();
    }

protected:
    // The viewer of the kind that owns the window, while it is open.
    template <class T> T* owner(WindowKind kind) {
        if (this->ParentWnd != m_ownerFrom) {
            // The viewer sets ParentWnd right after it made the window; a
            // window that has left the registry is no owner.
            m_ownerFrom = this->ParentWnd;
            m_owner = WindowRef(m_ownerFrom && WindowRegistry::instance().contains(m_ownerFrom)
                                    ? m_ownerFrom
                                    : nullptr);
        }
        AppWindow* w = m_owner.get();
        return w && w->kind() == kind ? dynamic_cast<T*>(w) : nullptr;
    }

    bool closesForGood() const { return this->CloseFlag == 1 || Store().QuitFlag == 1; }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
            m_activatedOnce = true;
            FitScreen(this, this->proportionalLayout()->DpiRatio(), [this] { this->ResizeEnd(); });
        }
        return Base::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (MenuIsOpen()) {
            CloseMenu();
            event->ignore();
            return;
        }
        if (!closesForGood()) {
            // The window stays loaded, hidden, until the program quits.
            event->ignore();
            QWidget::hide();
            return;
        }
        event->accept();
        Base::unloadWindow();
    }

private:
    WindowRef m_owner;
    AppWindow* m_ownerFrom = nullptr; // the ParentWnd m_owner was taken from
    bool m_activatedOnce = false;
};

} // namespace tavelor
