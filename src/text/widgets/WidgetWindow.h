#pragma once
// The window-system operations of an AppWindow on its QWidget. A window class
// derives from WidgetWindow<QWidget or QDialog, its interface>:
//
//   class Form2 : public WidgetWindow<QWidget, PagedViewerWindow> { Q_OBJECT ... };

#include "text/WindowProtocol.h"

#include <QWidget>

namespace tavelor {

template <class QtBase, class Interface>
class WidgetWindow : public QtBase, public Interface {
public:
    template <class... Args>
    explicit WidgetWindow(QWidget* parent, Args&&... args)
        : QtBase(parent), Interface(std::forward<Args>(args)...) {}

    void showWindow() override { QtBase::show(); }
    void hideWindow() override { QtBase::hide(); }
    void restoreNormal() override {
        QtBase::setWindowState(QtBase::windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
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
};

} // namespace tavelor
