#pragma once
// Helpers of the window tests.

#include <QString>
#include <functional>

class QPixmap;
class QWidget;

namespace tavelor::test {

// Saves a picture of the widget as <build>/screenshots/<name>.png and returns
// the path. Lets the panes paint first.
QString SaveScreenshot(QWidget* widget, const QString& name);
// The same at once, without letting events run first (for windows that are
// about to change, such as a blinking notice).
QString SaveScreenshotNow(QWidget* widget, const QString& name);
// Saves a picture under the same folder.
QString SavePicture(const QPixmap& picture, const QString& name);

// Processes events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// Processes events for the given time.
void Pump(int ms);

} // namespace tavelor::test
