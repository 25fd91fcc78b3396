#include "support/widgets/WindowTestSupport.h"

#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "viewer/PageHtml.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace tavelor::test {

using tavelor::HtmlPane;

QString SavePicture(const QPixmap& picture, const QString& name) {
    const QString dir = QStringLiteral(TAVELOR_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    picture.save(path);
    return path;
}

QString SaveScreenshot(QWidget* widget, const QString& name) {
    // HTML panes paint a little after their document has loaded.
    Pump(600);
    return SavePicture(widget->grab(), name);
}

QString SaveScreenshotNow(QWidget* widget, const QString& name) {
    return SavePicture(widget->grab(), name);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool ClickElement(HtmlPane* pane, const QString& element) {
    const QVariant r = pane->runScriptAndWait(
        QStringLiteral("(function(a){if(!a)return null;a.scrollIntoView();"
                       "var r=a.getBoundingClientRect();"
                       "return [r.left+r.width/2,r.top+r.height/2];})(%1)")
            .arg(element));
    const QVariantList xy = r.toList();
    if (xy.size() != 2)
        return false;
    const double zoom = pane->zoomFactor();
    const QPoint at(static_cast<int>(xy[0].toDouble() * zoom),
                    static_cast<int>(xy[1].toDouble() * zoom));
    QWidget* inner = pane->focusProxy() ? pane->focusProxy() : pane;
    QTest::mouseClick(inner, Qt::LeftButton, {}, at);
    return true;
}

bool ClickLink(HtmlPane* pane, const QString& linkText) {
    return ClickElement(pane, QStringLiteral("Array.prototype.find.call(document.getElementsByTagName('a'),"
                                             "function(a){return a.textContent===%1;})")
                                  .arg(JsString(linkText)));
}

void SelectInPane(HtmlPane* pane, int from, int to) {
    pane->runScriptAndWait(
        QStringLiteral("(function(){var t=document.body;while(t.firstChild)t=t.firstChild;"
                       "var r=document.createRange();r.setStart(t,%1);r.setEnd(t,%2);"
                       "var s=getSelection();s.removeAllRanges();s.addRange(r);})()")
            .arg(from)
            .arg(to));
}

int PositionOfUnit(int systemNumber) {
    const CorpusStore& s = Store();
    for (int i = 1; i <= s.DatOrderCount; ++i) {
        if (s.Dat.num(2, s.DatOrder(i)) == systemNumber)
            return i;
    }
    return 0;
}

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

std::shared_ptr<ModalSeen> ActOnNextModal(const std::function<void(QWidget*)>& act, int timeoutMs) {
    auto seen = std::make_shared<ModalSeen>();
    auto* timer = new QTimer(qApp);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool ready = modal && modal->isVisible() &&
                           (modal->isActiveWindow() || elapsed->elapsed() > timeoutMs / 2);
        if (!ready) {
            if (elapsed->elapsed() > timeoutMs)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        // Once the activation has been handled (the dialog has placed itself).
        QCoreApplication::processEvents();
        seen->seen = true;
        seen->name = modal->objectName();
        seen->topLeft = modal->frameGeometry().topLeft();
        QPointer<QWidget> guard(modal);
        if (act)
            act(modal);
        if (guard && guard->isVisible())
            guard->close();
    });
    timer->start(20);
    return seen;
}

void DoubleClick(QWidget* w, QPoint at, Qt::KeyboardModifiers mods) {
    static quint64 clock = 1'000'000;
    clock += 5000;
    const QPointF global = w->mapToGlobal(QPointF(at));
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } steps[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::NoButton},
                 {QEvent::MouseButtonDblClick, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::NoButton}};
    for (const auto& step : steps) {
        QMouseEvent e(step.type, QPointF(at), global, Qt::LeftButton, step.buttons, mods);
        e.setTimestamp(clock += 20);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace tavelor::test
