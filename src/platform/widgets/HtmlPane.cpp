#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <deque>

#include "platform/Paths.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/KeyPreview.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace tavelor {

namespace {

// Lets only the program's own documents through: a pane's document itself
// (made by the program, or a file of its own when it is large). Whatever a
// document asks to load besides (an image, a style sheet, a font, a frame,
// a script), from the network or from a file, is refused: documents hold
// data, and data reaches nothing outside the program.
class BlockNetwork : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            info.block(true);
            return;
        }
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("data") && scheme != QLatin1String("file") &&
            scheme != QLatin1String("about") && scheme != QLatin1String("qrc") &&
            scheme != QLatin1String("blob"))
            info.block(true);
    }
};

// What the link script puts before the address of a clicked link.
const QLatin1String kLinkPrefix("tavelor-link:");

// Where setDocument puts documents too large for a data URL.
constexpr qsizetype kDataUrlLimit = 1500 * 1000;

// The folder of those documents, which hold the user's memos: readable by
// this user only, and removed with the program. One that went meanwhile (a
// cleaner of the temporary folder, say) is made anew.
QString privatePageFolder() {
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid() || !QFileInfo(folder->path()).isDir())
        folder = std::make_unique<QTemporaryDir>(
            QDir(TempFolder()).filePath(QStringLiteral("tavelor-pane-XXXXXX")));
    return folder->isValid() ? folder->path() : QString();
}

} // namespace

class HtmlPage : public QWebEnginePage {
public:
    HtmlPage(QWebEngineProfile* profile, HtmlPane* pane) : QWebEnginePage(profile, pane), m_pane(pane) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_pane->allowNavigation(url, static_cast<int>(type), isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override {
        if (level == ErrorMessageLevel)
            HtmlPane::reportScriptError(message, source + u':' + QString::number(line));
        else if (message.startsWith(kLinkPrefix))
            m_pane->emitLinkClicked(QUrl(message.mid(kLinkPrefix.size())));
        else if (message.startsWith(HtmlPane::messagePrefix()))
            m_pane->emitScriptMessage(message.mid(HtmlPane::messagePrefix().size()));
    }

private:
    HtmlPane* m_pane;
};

namespace {
double g_waitScale = 1;
} // namespace

void HtmlPane::setWaitScale(double factor) {
    g_waitScale = std::max(1.0, factor);
}

int HtmlPane::stretched(int ms) {
    const double scaled = ms * g_waitScale;
    return scaled >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(scaled);
}

namespace {
HtmlPane::ScriptErrorHandler& scriptErrorHandler() {
    static HtmlPane::ScriptErrorHandler handler;
    return handler;
}
} // namespace

void HtmlPane::setScriptErrorHandler(ScriptErrorHandler handler) {
    scriptErrorHandler() = std::move(handler);
}

void HtmlPane::reportScriptError(const QString& message, const QString& where) {
    if (scriptErrorHandler())
        scriptErrorHandler()(message, where);
}

QWebEngineProfile* HtmlPane::sharedProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance()); // off the record
        profile->setUrlRequestInterceptor(new BlockNetwork(profile));
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setSpellCheckEnabled(false);
        QWebEngineSettings* s = profile->settings();
        // Documents hold data, never script: only our own scripts, which run in
        // an isolated world, are allowed.
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Noto Serif CJK JP"));
        s->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Noto Serif CJK JP"));
        s->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Noto Sans CJK JP"));
        s->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Noto Sans Mono CJK JP"));
        s->setDefaultTextEncoding(QStringLiteral("utf-8"));
    }
    return profile;
}

HtmlPane::HtmlPane(QWidget* parent) : QWebEngineView(parent) {
    m_page = new HtmlPage(sharedProfile(), this);
    setPage(m_page);
    // The engine commits a script's navigation to about:blank without asking
    // acceptNavigationRequest: the pane's document is put back.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (url.scheme() != QLatin1String("about") || m_expectLoad || m_document.isNull())
            return;
        emitLater([this, url] { emit navigationRefused(url); });
        setDocument(m_document);
    });
    // Link clicks, same-document ones included (the engine asks no navigation
    // question for those), are taken in the document and handed to the window
    // with the target as the document wrote it, not resolved against the
    // document's address.
    QWebEngineScript links;
    links.setName(QStringLiteral("tavelor-links"));
    links.setSourceCode(QStringLiteral(
        "document.addEventListener('click', function (e) {"
        "  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;"
        "  if (!a) return;"
        "  e.preventDefault();"
        "  console.log('%1' + a.getAttribute('href'));"
        "}, true);").arg(kLinkPrefix));
    links.setWorldId(QWebEngineScript::ApplicationWorld);
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setRunsOnSubFrames(true);
    m_page->scripts().insert(links);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(false);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) { confirmLoad(m_generation, 0); });
    for (QObject* child : children())
        watchChild(child);
}

HtmlPane* HtmlPane::around(QWidget* w) {
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (auto* pane = qobject_cast<HtmlPane*>(p))
            return pane;
    }
    return nullptr;
}

bool HtmlPane::takeFocusFromMouse() {
    if (!isActiveWindow())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (TakesTypedText(focus) || isAncestorOf(focus)))
        return false;
    setFocus(Qt::MouseFocusReason);
    return true;
}

HtmlPane::~HtmlPane() {
    dropPageFile();
}

void HtmlPane::dropPageFile() {
    if (!m_tempFile.isEmpty())
        QFile::remove(m_tempFile);
}

void HtmlPane::watchChild(QObject* child) {
    if (child && child->isWidgetType())
        child->installEventFilter(this);
}

bool HtmlPane::event(QEvent* e) {
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished)
        watchChild(static_cast<QChildEvent*>(e)->child());
    return QWebEngineView::event(e);
}

bool HtmlPane::eventFilter(QObject* watched, QEvent* e) {
    if (m_inputHandler) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (m_inputHandler(this, e))
                return true;
            break;
        default:
            break;
        }
    }
    return QWebEngineView::eventFilter(watched, e);
}

bool HtmlPane::allowNavigation(const QUrl& url, int type, bool isMainFrame) {
    if (type == QWebEnginePage::NavigationTypeLinkClicked) {
        emitLinkClicked(asWritten(url));
        return false;
    }
    if (isMainFrame && m_expectLoad) {
        m_expectLoad = false;
        return true;
    }
    // Frames of our own documents may show about:blank; nothing else loads.
    if (!isMainFrame && url.scheme() == QLatin1String("about"))
        return true;
    if (isMainFrame)
        emitLater([this, url] { emit navigationRefused(url); });
    return false;
}

// The engine asks its questions (navigation, console messages) from inside
// its own callbacks, where no pane can answer a script until the callback
// returns: a window that builds a page on a click and measures it in another
// pane would wait for nothing. So clicks and messages reach the window from
// the event loop, after the callback has returned, and never while a pane
// waits in a local event loop (where the window would start a second page
// build inside the first, and where the engine does not answer either).
namespace {

struct HeldSignal {
    QPointer<HtmlPane> pane;
    std::function<void()> emitIt;
};

int g_waitDepth = 0;             // pane waits in progress
std::deque<HeldSignal> g_held;   // signals that came during one

void ReleaseHeld() {
    while (g_waitDepth == 0 && !g_held.empty()) {
        HeldSignal held = std::move(g_held.front());
        g_held.pop_front();
        if (held.pane)
            held.emitIt();
    }
}

// Lets the held signals go at the next event handling outside every pane
// wait, whatever the caller does next: a zero timer is due at once, so the
// first pass of any event loop fires it. It fires from the timer, not as a
// queued call: a window that measures its page on a click waits for the
// engine in a local loop, and that loop, started while Qt delivered its
// posted calls, now and then got no answer from the engine until it gave up
// (on a busy machine, about one click in fifteen); started from a timer, it
// always did. It is armed only outside a wait (a wait's end arms it again),
// so it never spins inside one.
void QueueRelease() {
    if (g_waitDepth > 0 || g_held.empty())
        return;
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(0);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &ReleaseHeld);
    }
    if (!timer->isActive())
        timer->start();
}

// Counts a local wait of a pane; the signals held meanwhile go after the
// outermost one.
class PaneWait {
public:
    PaneWait() { ++g_waitDepth; }
    ~PaneWait() {
        if (--g_waitDepth == 0)
            QueueRelease();
    }
    PaneWait(const PaneWait&) = delete;
    PaneWait& operator=(const PaneWait&) = delete;
};

} // namespace

// A click by the mouse also gives the pane the focus, which the engine
// settles after the click has been reported; until it has, no pane answers
// a script. A round trip through the pane's own page comes back once the
// engine is done with the input; should it not come back, the signal goes
// after a while all the same.
void HtmlPane::emitLater(std::function<void()> emitIt) {
    constexpr int kSettleLimitMs = 3000;
    auto pending = std::make_shared<std::function<void()>>(std::move(emitIt));
    QPointer<HtmlPane> self(this);
    auto hold = [self, pending] {
        if (!self || !*pending)
            return;
        g_held.push_back({self, std::move(*pending)});
        *pending = nullptr;
        QueueRelease();
    };
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [hold](const QVariant&) { hold(); });
    QTimer::singleShot(kSettleLimitMs, this, hold);
}

// A short target beside the document comes back as the document wrote it
// (the engine resolved it against the document's address); any other
// address stays as it is.
QUrl HtmlPane::asWritten(const QUrl& url) const {
    const QString folder = m_base.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery |
                                           QUrl::RemoveFragment)
                               .toString();
    const QString address = url.toString();
    if (!folder.isEmpty() && address.size() > folder.size() && address.startsWith(folder))
        return QUrl(address.mid(folder.size()));
    return url;
}

void HtmlPane::emitLinkClicked(const QUrl& url) {
    emitLater([this, url] { emit linkClicked(url); });
}

void HtmlPane::emitScriptMessage(const QString& message) {
    emitLater([this, message] { emit scriptMessage(message); });
}

// When documents follow each other quickly, the engine reports the end of
// the first load only, possibly before the last document is there. So every
// document ends with a comment naming its number, and a reported end counts
// only once the last node of the document shown is the comment of the last
// document given; until then the pane looks again a little later.
QString HtmlPane::documentMark(int generation) {
    return QStringLiteral("tavelor-document %1").arg(generation);
}

void HtmlPane::confirmLoad(int generation, int attempt) {
    if (generation != m_generation || m_loaded)
        return;
    constexpr int kRetryMs = 25;
    const int attempts = stretched(15000) / kRetryMs;
    if (attempt >= attempts) {
        // The document never showed up: the load failed.
        m_loaded = true;
        dropPageFile();
        emit loadedChanged(false);
        return;
    }
    QPointer<HtmlPane> self(this);
    m_page->runJavaScript(
        QStringLiteral("(function () { var n = document; while (n.lastChild) n = n.lastChild;"
                       " return n.nodeType === 8 ? n.data : ''; })()"),
        QWebEngineScript::ApplicationWorld, [self, generation, attempt](const QVariant& last) {
            if (!self || generation != self->m_generation || self->m_loaded)
                return;
            if (last.toString() == documentMark(generation)) {
                self->m_loaded = true;
                self->dropPageFile(); // the page holds what it needs
                emit self->loadedChanged(true);
                return;
            }
            QTimer::singleShot(kRetryMs, self, [self, generation, attempt] {
                if (self)
                    self->confirmLoad(generation, attempt + 1);
            });
        });
}

void HtmlPane::setDocument(const QString& html) {
    m_document = html;
    m_loaded = false;
    m_expectLoad = true;
    ++m_generation;
    const QString mark = QStringLiteral("<!--") + documentMark(m_generation) + QStringLiteral("-->");
    const QString marked = html + mark;
    const QUrl base = QUrl::fromLocalFile(DataFolder());
    m_base = base;
    if (marked.size() < kDataUrlLimit) {
        setHtml(marked, base);
        return;
    }
    // Larger than a data URL may be: show it from a file of our own, which
    // only this user can read, until it has loaded.
    dropPageFile();
    const QString folder = privatePageFolder();
    if (!folder.isEmpty() && (m_tempFile.isEmpty() || QFileInfo(m_tempFile).path() != folder))
        m_tempFile = QDir(folder).filePath(
            QStringLiteral("tavelor-pane-%1.html").arg(QUuid::createUuid().toString(QUuid::Id128)));
    QFile f(m_tempFile);
    if (!m_tempFile.isEmpty() &&
        f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
               QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // A file says nothing of its encoding, and the engine guesses one
        // from its first part: a byte order mark tells it.
        f.write("\xEF\xBB\xBF");
        f.write(marked.toUtf8());
        f.close();
        m_base = QUrl::fromLocalFile(m_tempFile);
        load(m_base);
    } else {
        setHtml(html.left(kDataUrlLimit - mark.size()) + mark, base);
    }
}

bool HtmlPane::rewriteDocument(const QString& html, const QString& script) {
    if (!m_loaded)
        return false;
    m_document = html;
    runScript(script);
    return true;
}

bool HtmlPane::waitLoaded(int timeoutMs) {
    if (m_loaded)
        return true;
    const PaneWait wait;
    QEventLoop loop;
    bool result = false;
    auto c = connect(this, &HtmlPane::loadedChanged, &loop, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    QTimer::singleShot(stretched(timeoutMs), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(c);
    return m_loaded && result;
}

bool HtmlPane::setDocumentAndWait(const QString& html, int timeoutMs) {
    setDocument(html);
    return waitLoaded(timeoutMs);
}

void HtmlPane::runScript(const QString& script) {
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

QVariant HtmlPane::runScriptAndWait(const QString& script, int timeoutMs, bool* ok) {
    const PaneWait wait;
    QEventLoop loop;
    QVariant value;
    bool done = false;
    QPointer<QEventLoop> guard(&loop);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [&value, &done, guard](const QVariant& v) {
                              if (!guard)
                                  return;
                              value = v;
                              done = true;
                              guard->quit();
                          });
    if (!done) {
        QTimer::singleShot(stretched(timeoutMs), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (ok)
        *ok = done;
    return value;
}

void HtmlPane::addScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    m_page->scripts().insert(script);
}

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("Noto Serif CJK JP"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("Noto Serif CJK JP"));
    QFont::insertSubstitution(kUiGothicFace, QStringLiteral("Noto Sans CJK JP"));
}

QString LinkTarget(const QUrl& url) {
    const QString scheme = url.scheme();
    if (!url.authority().isEmpty() || (!scheme.isEmpty() && scheme != QLatin1String("about")))
        return QString();
    return url.toString();
}

QString CssFontFamily(const QString& face) {
    if (face.contains(QStringLiteral("明朝")))
        return QStringLiteral("'%1', 'Noto Serif CJK JP', serif").arg(face);
    if (face.contains(QStringLiteral("ゴシック")))
        return QStringLiteral("'%1', 'Noto Sans Mono CJK JP', 'Noto Sans CJK JP', monospace").arg(face);
    return QStringLiteral("'%1', 'Noto Serif CJK JP', serif").arg(face);
}

} // namespace tavelor
