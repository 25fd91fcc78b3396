#include "support/widgets/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>
#include <QWidget>

namespace tavelor::test {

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

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

} // namespace tavelor::test
