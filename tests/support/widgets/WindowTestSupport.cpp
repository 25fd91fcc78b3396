/*
 * Lets a test act on windows and web panes and then wait for the effect. Nearly everything rests
 * on WaitFor, which runs the event loop until a condition holds, so its callers must be on the GUI
 * thread. Pane helpers run a script to find a position or to listen in the page, then send mouse
 * events to the widget that takes the pane's input. Other helpers measure captions, record paint
 * events, compare the screen with a fresh drawing, or act on a modal dialog from a timer while the
 * dialog's own loop blocks the test.
 */
#include "support/widgets/WindowTestSupport.h"

#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "text/widgets/Menu1.h"
#include "text/WindowServices.h"
#include "text/widgets/ProportionalLayout.h"
#include "text/widgets/WindowHooks.h"
#include "viewer/PageHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace tavelor::test {

using tavelor::HtmlPane;

// Must run before the QApplication is constructed, because Qt chooses its platform plugin then. A
// platform or Chromium flags already set in the environment are kept.
void UseWindowTestEnvironment() {
    HtmlPane::setWaitScale(TimeScale());
    SetMoveEndScale(TimeScale());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start as root with its sandbox on, which is the usual case in a
    // container.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
}

void ClickItem(tavelor::Menu1* menu, int item) {
    const QPoint c = menu->itemBox(item).center();
    // The move comes first so that the menu has seen the pointer over the item before the button
    // goes down.
    QMouseEvent move(QEvent::MouseMove, c, menu->mapToGlobal(c), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &move);
    QTest::mouseClick(menu, Qt::LeftButton, {}, c);
}

// A picture saved earlier under the same name is replaced.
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

// Grabs without running the event loop first, so the picture shows the widget's state at the call,
// before anything still queued has changed it.
QString SaveScreenshotNow(QWidget* widget, const QString& name) {
    return SavePicture(widget->grab(), name);
}

namespace {

// A caption's size: its advance, and the height of its ink (of its lines,
// when it has more than one).
QSize CaptionSize(const QFontMetrics& fm, const QString& text) {
    // With the mnemonic flag the ampersand of "&Open" takes no width, as on the drawn control.
    const QSize lines = fm.size(Qt::TextShowMnemonic, text);
    if (text.contains(QLatin1Char('\n')))
        return lines;
    // The ink is lower than the font's line height, so a caption in a low control is not reported
    // just because the empty space above and below its letters does not fit.
    return QSize(lines.width(), fm.tightBoundingRect(text).height());
}

// The room the style gives a control's caption, and the caption's size.
struct CaptionRoom {
    QRect room;
    QSize text;
};

// Tries the control types in turn and asks the style for the contents rectangle, since frames and
// indicators take differing room. No value means there is nothing to measure: an empty caption or
// another type of widget.
std::optional<CaptionRoom> RoomOf(QWidget* w) {
    QStyle* style = w->style();
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        if (push->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        // The style may give a flat button another contents rectangle, so the option has to carry
        // the flag.
        opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        return CaptionRoom{room, CaptionSize(push->fontMetrics(), push->text())};
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        if (check->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = check->text();
        return CaptionRoom{style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check),
                           CaptionSize(check->fontMetrics(), check->text())};
    }
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        if (radio->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        return CaptionRoom{style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio),
                           CaptionSize(radio->fontMetrics(), radio->text())};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // Wrapped and rich text have no single size that plain font metrics could give.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            return std::nullopt;
        return CaptionRoom{label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin()),
                           CaptionSize(label->fontMetrics(), label->text())};
    }
    return std::nullopt;
}

} // namespace

QStringList ClippedCaptions(QWidget* window) {
    QStringList clipped;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so a window that is not yet shown
        // can be checked, and hidden controls are left out.
        if (!w->isVisibleTo(window))
            continue;
        const std::optional<CaptionRoom> r = RoomOf(w);
        if (!r)
            continue;
        // A caption exactly as large as its room still fits; one pixel more in either direction is
        // reported.
        if (r->text.width() > r->room.width() || r->text.height() > r->room.height()) {
            const auto* b = qobject_cast<QAbstractButton*>(w);
            const auto* l = qobject_cast<QLabel*>(w);
            // RoomOf gives a value just for buttons and labels, so l is set whenever b is null. An
            // entry reads like "ok: Save (60 x 12 in 50 x 20)", the text's size before the room's.
            clipped << QStringLiteral("%1: %2 (%3 x %4 in %5 x %6)")
                           .arg(w->objectName(), (b ? b->text() : l->text()).replace(QLatin1Char('\n'), QLatin1Char('/')))
                           .arg(r->text.width())
                           .arg(r->text.height())
                           .arg(r->room.width())
                           .arg(r->room.height());
        }
    }
    return clipped;
}

// The condition is asked before the clock, so it is tried at least once even with a timeout of 0.
// It runs between rounds of events, not inside them, and can be asked many times, so it should be
// cheap and repeatable.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const qint64 deadline = Scaled(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from using a whole core when no events arrive.
        QThread::msleep(5);
    }
    return true;
}

// element is a JavaScript expression. When it yields nothing the script returns null, the list is
// empty and the result is false without a click; true says that the click was sent, not that the
// page reacted.
bool ClickElement(HtmlPane* pane, const QString& element) {
    const QVariant r = pane->runScriptAndWait(
        QStringLiteral("(function(a){if(!a)return null;a.scrollIntoView();"
                       "var r=a.getBoundingClientRect();"
                       "return [r.left+r.width/2,r.top+r.height/2];})(%1)")
            .arg(element));
    const QVariantList xy = r.toList();
    if (xy.size() != 2)
        return false;
    // The script measures in CSS pixels and the widget in its own: a centre at 100, 40 with zoom
    // 1.5 is clicked at 150, 60.
    const double zoom = pane->zoomFactor();
    const QPoint at(static_cast<int>(xy[0].toDouble() * zoom),
                    static_cast<int>(xy[1].toDouble() * zoom));
    QWidget* inner = pane->focusProxy() ? pane->focusProxy() : pane;
    QTest::mouseClick(inner, Qt::LeftButton, {}, at);
    return true;
}

QWidget* PaneInput(HtmlPane* pane) {
    return pane->focusProxy() ? pane->focusProxy() : pane;
}

// The script runs inside a function whose parameter say logs a text to the console under a tag of
// this object. The tag's number keeps several listeners on one pane apart, and its trailing space
// keeps "says1 " from matching what "says12 " sent.
PaneSays::PaneSays(HtmlPane* pane, const QString& script) {
    static int made = 0;
    m_tag = QStringLiteral("says%1 ").arg(++made);
    // Connected before the script runs, so a text said at once is not missed.
    QObject::connect(pane, &HtmlPane::scriptMessage, this, [this](const QString& message) {
        if (message.startsWith(m_tag))
            m_said << message.mid(m_tag.size());
    });
    // The line break after the script keeps a closing line comment in it from swallowing the
    // brace. Both arguments are filled in one pass, so a percent sign in the script is left alone.
    // The final 0 gives the evaluation a plain value.
    pane->runScriptAndWait(
        QStringLiteral("(function (say) { %1\n})(function (text) { console.log(%2 + text); }); 0")
            .arg(script, JsString(HtmlPane::messagePrefix() + m_tag)));
}

// Returns at once when something has already been said, since earlier texts are not cleared.
bool PaneSays::wait(int timeoutMs) {
    return WaitFor([this] { return !m_said.isEmpty(); }, timeoutMs);
}

// Waits for two signs together: the browser's paint record and two animation frames. The second
// frame callback runs after the frame of the first, so changes made before the call have had a
// frame to be drawn in.
bool WaitForFrame(HtmlPane* pane) {
    // A page without visible text or a background other than white may get no paint record, so for
    // it the frames alone decide. The buffered option also delivers a record made before the
    // observer existed; without it a page already painted would wait until the timeout.
    PaneSays drawn(pane, QStringLiteral(R"(
        var frames = false, painted = false, told = false;
        function tell() {
            if (frames && painted && !told) {
                told = true;
                say('drawn');
            }
        }
        function shows(e) {
            var c = e ? getComputedStyle(e).backgroundColor : '';
            return c !== '' && c !== 'rgba(0, 0, 0, 0)' && c !== 'rgb(255, 255, 255)';
        }
        var body = document.body;
        var paint = body && /\S/.test(body.innerText) ? 'first-contentful-paint'
                  : shows(document.documentElement) || shows(body) ? 'first-paint' : '';
        if (paint) {
            new PerformanceObserver(function (list, observer) {
                if (list.getEntriesByName(paint).length) {
                    observer.disconnect();
                    painted = true;
                    tell();
                }
            }).observe({type: 'paint', buffered: true});
        } else {
            painted = true;
        }
        requestAnimationFrame(function () {
            requestAnimationFrame(function () {
                frames = true;
                tell();
            });
        });)"));
    return drawn.wait();
}

// Listens in the capture phase, so a handler further down the page cannot stop the key before it
// is seen. Modifier keys alone are left out: Ctrl with C says just "c".
KeysReaching::KeysReaching(HtmlPane* pane)
    : PaneSays(pane, QStringLiteral(
                         "document.addEventListener('keydown', function (e) {"
                         " if (['Control', 'Shift', 'Alt', 'Meta'].indexOf(e.key) < 0) say(e.key);"
                         " }, true);")) {}

bool OpenMemoEditor(HtmlPane* memoPane, QWidget* editBox) {
    DoubleClick(PaneInput(memoPane), QPoint(30, 12), Qt::ControlModifier);
    return WaitFor([editBox] { return editBox->isVisible() && editBox->hasFocus(); }, 3000);
}

void CommitText(QWidget* box, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

// Waits for the panes to be written first, so that the text does not come from the document being
// replaced.
QString WrittenPaneText(ViewerPanes* panes, int pane) {
    panes->waitWritten();
    return panes->Web(pane)
        ->runScriptAndWait(QStringLiteral("document.body.textContent"))
        .toString();
}

// The text must match exactly, spaces included, and the first such link is taken. With no match
// find() gives undefined, which ClickElement turns into false.
bool ClickLink(HtmlPane* pane, const QString& linkText) {
    return ClickElement(pane, QStringLiteral("Array.prototype.find.call(document.getElementsByTagName('a'),"
                                             "function(a){return a.textContent===%1;})")
                                  .arg(JsString(linkText)));
}

// Unlike ClickLink, this sends the events to the top-level window, so Qt itself picks the widget
// under the point. A widget lying over the pane would get the click, as it would from a real
// mouse.
bool ClickLinkAsTheMouse(HtmlPane* pane, const QString& linkText) {
    const QVariant r = pane->runScriptAndWait(
        QStringLiteral("(function(a){if(!a)return null;a.scrollIntoView();"
                       "var r=a.getBoundingClientRect();"
                       "return [r.left+r.width/2,r.top+r.height/2];})("
                       "Array.prototype.find.call(document.getElementsByTagName('a'),"
                       "function(a){return a.textContent===%1;}))")
            .arg(JsString(linkText)));
    const QVariantList xy = r.toList();
    if (xy.size() != 2)
        return false;
    const double zoom = pane->zoomFactor();
    const QPoint inPane(static_cast<int>(xy[0].toDouble() * zoom),
                        static_cast<int>(xy[1].toDouble() * zoom));
    QWidget* top = pane->window();
    QWindow* window = top->windowHandle();
    // A widget has no window handle until its native window has been created, so the pane's window
    // must have been shown.
    if (!window)
        return false;
    const QPoint at = PaneInput(pane)->mapTo(top, inPane);
    // Comes in from 20 pixels to the left, so the page sees the pointer move onto the link before
    // the press.
    QTest::mouseMove(window, at - QPoint(20, 0));
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    return true;
}

// Goes down the first children to the first leaf, which has to be a text node. The offsets count
// UTF-16 units in that node alone, with the end excluded: 0 and 3 select its first three
// characters.
void SelectInPane(HtmlPane* pane, int from, int to) {
    pane->runScriptAndWait(
        QStringLiteral("(function(){var t=document.body;while(t.firstChild)t=t.firstChild;"
                       "var r=document.createRange();r.setStart(t,%1);r.setEnd(t,%2);"
                       "var s=getSelection();s.removeAllRanges();s.addRange(r);})()")
            .arg(from)
            .arg(to));
}

// Finds the text as SelectInPane does but leaves the selection alone. The centre is in CSS pixels
// with no zoom applied, so it equals a widget position at zoom 1; a failed script gives 0, 0.
QPoint CharactersAt(HtmlPane* pane, int from, int to) {
    const QVariantList xy =
        pane->runScriptAndWait(
                QStringLiteral("(function(){var t=document.body;while(t.firstChild)t=t.firstChild;"
                               "var r=document.createRange();r.setStart(t,%1);r.setEnd(t,%2);"
                               "var b=r.getBoundingClientRect();return [b.left+b.width/2,"
                               "b.top+b.height/2];})()")
                    .arg(from)
                    .arg(to))
            .toList();
    return xy.size() == 2
               ? QPoint(static_cast<int>(xy[0].toDouble()), static_cast<int>(xy[1].toDouble()))
               : QPoint();
}

// Returns what is selected once the wait ends, even when that is not the word, so a failing
// comparison in the test shows the actual selection.
QString DoubleClickedWord(HtmlPane* pane, int at, const QString& word) {
    DoubleClick(PaneInput(pane), CharactersAt(pane, at, at + 1));
    WaitFor([&] { return pane->selectedText() == word; });
    return pane->selectedText();
}

// Positions count from 1 in the display order, and DatOrder turns each into a row of Dat. That
// leaves 0 free to mean that no unit has the number.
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

bool WaitForMoveEnd(QWidget* window) {
    // A move made just before may still be queued. Without this step nothing would be pending yet
    // and the wait would end too early.
    AfterQueued();
    const auto hooks = window->findChildren<WindowHooks*>(QString(), Qt::FindDirectChildrenOnly);
    const auto layouts =
        window->findChildren<ProportionalLayout*>(QString(), Qt::FindDirectChildrenOnly);
    // A window with neither kind of child passes at the first look. The lists are taken once, so
    // those children must live until the wait is over.
    return WaitFor([&] {
        for (const WindowHooks* h : hooks) {
            if (h->moveEndPending())
                return false;
        }
        for (const ProportionalLayout* l : layouts) {
            if (l->dragPending())
                return false;
        }
        return true;
    });
}

// A zero timer fires after events that were already posted, so its callback marks the point where
// they have been handled.
void AfterQueued() {
    bool ran = false;
    QTimer::singleShot(0, qApp, [&ran] { ran = true; });
    WaitFor([&ran] { return ran; });
}

// Returns at once; the caller then opens the dialog, whose own loop drives this timer. The shared
// result stays readable after the call and keeps seen false when no dialog came in time.
std::shared_ptr<ModalSeen> ActOnNextModal(const std::function<void(QWidget*)>& act, int timeoutMs) {
    auto seen = std::make_shared<ModalSeen>();
    timeoutMs = Scaled(timeoutMs);
    auto* timer = new QTimer(qApp);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // A platform may never mark the dialog active, so being visible is enough after half the
        // time: with 10000 ms, from 5000 ms on.
        const bool ready = modal && modal->isVisible() &&
                           (modal->isActiveWindow() || elapsed->elapsed() > timeoutMs / 2);
        if (!ready) {
            if (elapsed->elapsed() > timeoutMs)
                timer->deleteLater();
            return;
        }
        // Stopped before events are processed, because the nested loops here and in act would
        // otherwise tick it again and handle the same dialog twice.
        timer->stop();
        timer->deleteLater();
        // Once the activation has been handled (the dialog has placed itself).
        QCoreApplication::processEvents();
        seen->seen = true;
        seen->name = modal->objectName();
        seen->topLeft = modal->frameGeometry().topLeft();
        seen->size = modal->frameGeometry().size();
        // act may close and delete the dialog, which the guarded pointer notices. One still
        // visible is closed, so that its loop ends and the test goes on.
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
    // The web engine tells single from repeated clicks by time. Steps lie 20 ms apart and calls
    // about 5 seconds, so two calls do not merge: the first is stamped 1005020 to 1005080, the
    // next starts at 1010100.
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

// The filter sits on the application, because one on the window would miss the events of its child
// widgets. It needs an existing QApplication both here and in the destructor.
WindowPaints::WindowPaints(QWidget* window) : m_window(window) {
    qApp->installEventFilter(this);
}

WindowPaints::~WindowPaints() {
    qApp->removeEventFilter(this);
}

QStringList WindowPaints::names() const {
    QStringList list;
    for (const Paint& p : m_paints)
        list << p.name;
    return list;
}

int WindowPaints::inPanes() const {
    return static_cast<int>(
        std::count_if(m_paints.begin(), m_paints.end(), [](const Paint& p) { return p.inPane; }));
}

int WindowPaints::outsidePanes() const {
    return static_cast<int>(m_paints.size()) - inPanes();
}

std::string WindowPaints::describe() const {
    std::string text;
    for (const Paint& p : m_paints)
        text += " " + p.className.toStdString() + " '" + p.name.toStdString() + "' in '" +
                p.parentName.toStdString() + "'";
    return text;
}

// Records the paint events of widgets in the watched window and returns false throughout, so the
// painting goes ahead as if nobody watched. Names are copied at that moment, so a widget deleted
// later stays in the list.
bool WindowPaints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != m_window)
        return false;
    m_paints.append({w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                     w->parent() ? w->parent()->objectName() : QString(), InHtmlPane(w)});
    return false;
}

// The walk starts at the widget itself, so a pane counts as being inside a pane.
bool InHtmlPane(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const HtmlPane*>(w))
            return true;
    }
    return false;
}

// Compares what the screen holds with what the widgets draw now; they differ when a repaint has
// not reached the screen. The part outside the window is cut off, and both pictures get one format
// without alpha, so the comparison rests on colours.
bool ScreenShows(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect r = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & window->rect();
    const QImage screen = window->screen()
                              ->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    return screen == drawn;
}

} // namespace tavelor::test
