/*
 * Puts the program's notices on screen through an implementation of Notices that is private here
 * and reachable only once InstallNotices has registered it.
 */
#include "text/widgets/NoticeWindows.h"

#include "text/Notices.h"
#include "text/widgets/Form10.h"
#include "text/widgets/Form11.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace tavelor {

namespace {

class WindowNotices : public Notices {
public:
    bool Confirm(AppWindow* over, const QString& message) override {
        // The cast crosses from AppWindow to its QWidget side; a null or non-widget window gives
        // nullptr.
        return Form10::Ask(dynamic_cast<QWidget*>(over), message);
    }
    void NotFound(AppWindow* pform) override { Form11::Show(dynamic_cast<QWidget*>(pform)); }
    void Inform(AppWindow* over, const QString& message) override {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, dynamic_cast<QWidget*>(over));
        // Blocks in a nested event loop until the box is dismissed.
        box.exec();
    }
};

} // namespace

void InstallNotices() {
    // Static because SetNotices gets its address: it outlives this call, and repeated calls pass
    // the same object.
    static WindowNotices notices;
    SetNotices(&notices);
}

} // namespace tavelor
