#pragma once
// The HTML pane of every window: a QWebEngineView that shows whole documents
// made by the program, never navigates away, loads nothing a document asks
// for (no image, style sheet or frame, from the network or from a file), and
// hands link clicks and input events to its window.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;

namespace tavelor {

class HtmlPage;

class HtmlPane : public QWebEngineView {
    Q_OBJECT
public:
    explicit HtmlPane(QWidget* parent = nullptr);
    ~HtmlPane() override;

    // The deadline of a wait that is given none: only a hang reaches it. The
    // program gives each of its waits a deadline of its own; tests and
    // benchmarks leave it out.
    static constexpr int kDefaultWaitMs = 60000;
    // Every deadline of the panes' waits (those below, and how long a load
    // may take before it counts as failed) is stretched by this factor: 1 in
    // the program; the tests raise it on a busy machine.
    static void setWaitScale(double factor);
    // A deadline so stretched.
    static int stretched(int ms);

    // Replaces the whole document. loadedChanged(true) follows when it is shown.
    void setDocument(const QString& html);
    // The same, waiting (in a local event loop that takes no user input) until
    // the document has loaded. False on a load error or after the timeout.
    bool setDocumentAndWait(const QString& html, int timeoutMs = kDefaultWaitMs);
    // Takes html as the pane's document without loading it: script (the
    // caller's, run now) turns the document shown into html in place, so the
    // pane never shows an empty page between the two. Only on a loaded
    // document: while one loads, nothing is done and the result is false.
    bool rewriteDocument(const QString& html, const QString& script);
    // The document last given to setDocument or rewriteDocument.
    const QString& document() const { return m_document; }
    // Whether the last document has finished loading.
    bool isLoaded() const { return m_loaded; }
    // Waits until the current document has loaded (see setDocumentAndWait).
    bool waitLoaded(int timeoutMs = kDefaultWaitMs);

    void setZoom(double factor) { setZoomFactor(factor); }
    QString selection() const { return selectedText(); }

    // Runs a script in our own isolated world and returns at once.
    void runScript(const QString& script);
    // Runs a script and waits for its value. ok (when given) is false after a
    // timeout; a script error gives an invalid value.
    QVariant runScriptAndWait(const QString& script, int timeoutMs = kDefaultWaitMs, bool* ok = nullptr);

    // Adds a script that runs in every document once it is ready.
    void addScript(const QString& name, const QString& source);

    // The window's handler for key, wheel, mouse, focus and context-menu events
    // of the pane. Returning true consumes the event.
    using InputHandler = std::function<bool(HtmlPane*, QEvent*)>;
    void setInputHandler(InputHandler handler) { m_inputHandler = std::move(handler); }

    // The pane a widget lies in (the widget itself or one of its parents in
    // its window), or null.
    static HtmlPane* around(QWidget* w);
    // The focus follows the mouse into the pane (so that the wheel scrolls
    // it) while its window is active, unless a control the user types into
    // has the focus. Returns whether the pane took the focus now.
    bool takeFocusFromMouse();

    // The profile every pane shares: off the record, with no network access.
    static QWebEngineProfile* sharedProfile();

    // Sent by scripts: console.log("tavelor:" + text) arrives here as text.
    static QString messagePrefix() { return QStringLiteral("tavelor:"); }
    // Where the script errors of every pane go (the message and where it
    // happened, "source:line"); none: they are dropped. A test watches them.
    using ScriptErrorHandler = std::function<void(const QString& message, const QString& where)>;
    static void setScriptErrorHandler(ScriptErrorHandler handler);
    static void reportScriptError(const QString& message, const QString& where);

signals:
    void loadedChanged(bool ok);
    // Both come from the event loop, after the engine's callback has returned
    // and never while a pane waits (setDocumentAndWait, waitLoaded,
    // runScriptAndWait): a handler may wait for any pane. A clicked link
    // gives its href as the document wrote it (see LinkTarget).
    void linkClicked(const QUrl& url);
    void scriptMessage(const QString& message);
    // A navigation of the pane's document that was refused (a script's or
    // the engine's own; link clicks come as linkClicked): the document stays.
    void navigationRefused(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class HtmlPage;
    void watchChild(QObject* child);
    // Emit the signals from the event loop, outside the engine's callbacks
    // and outside every pane's local wait.
    void emitLater(std::function<void()> emitIt);
    void emitLinkClicked(const QUrl& url);
    void emitScriptMessage(const QString& message);
    bool allowNavigation(const QUrl& url, int type, bool isMainFrame);
    QUrl asWritten(const QUrl& url) const;
    static QString documentMark(int generation);
    void confirmLoad(int generation, int attempt);
    // Removes the file a large document was shown from.
    void dropPageFile();

    HtmlPage* m_page = nullptr;
    QString m_document;
    bool m_loaded = false;
    int m_generation = 0; // of the last document given
    bool m_expectLoad = false;
    InputHandler m_inputHandler;
    QString m_tempFile; // a large document's file, in a private folder
    QUrl m_base;        // the address the last document's links resolve against
};

// The target of a clicked link as the document wrote it, when it is of the
// program's own kind: a short href without a scheme or a host, such as "D12",
// "-7" or "h3", or one after "about:", comes back whole; any other address
// (one with a scheme or a host: somewhere else, whatever it ends in) gives
// "", which no window follows.
QString LinkTarget(const QUrl& url);

// Fonts: the faces the windows name map to the Noto CJK faces.
void InstallFontSubstitutions();

// The CSS font-family list for a face the designs name.
QString CssFontFamily(const QString& face);

} // namespace tavelor
