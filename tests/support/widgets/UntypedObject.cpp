// Built without type information (tests/CMakeLists.txt): only the code of
// this file may touch the object.
#include "support/widgets/UntypedObject.h"

#include "support/widgets/WindowTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace tavelor::test {

namespace {

// Counts four kinds of event and passes each event on to QObject, so the default handling still
// takes place.
class Untyped : public QObject {
public:
    UntypedEvents seen;

protected:
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::Timer:
            ++seen.timers;
            break;
        case QEvent::ChildAdded:
            ++seen.children;
            break;
        case QEvent::DynamicPropertyChange:
            ++seen.properties;
            break;
        case QEvent::User:
            ++seen.posted;
            break;
        default:
            break;
        }
        return QObject::event(e);
    }
};

} // namespace

UntypedEvents SendEventsToAnObjectWithoutTypeInformation() {
    Untyped object;
    // Declared after object, so it is destroyed first and leaves its parent; the other way round
    // the parent would delete an object on the stack.
    QObject child;
    child.setParent(&object);
    object.setProperty("seen", true);
    // The queue owns this event and delivers it once WaitFor runs the event loop, while the child
    // and property events above arrive during their calls.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    const int timer = object.startTimer(0);
    WaitFor([&object] { return object.seen.timers >= 3 && object.seen.posted == 1; });
    object.killTimer(timer);
    return object.seen;
}

} // namespace tavelor::test
