#pragma once
// The start-up window.

#include "store/Startup.h"
#include "text/widgets/WidgetWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

namespace tavelor {

// Form0: the start-up window: the program's picture on a normal start, and
// the progress text of a first run or a rebuild under a narrower picture. Its
// load runs the start (RunStartup); the main window's load closes it.
class Form0 : public WidgetWindow<QWidget, AppWindow>, public StartupDisplay {
    Q_OBJECT
public:
    using MessageSink = std::function<void(const QString& text, MessageKind kind)>;

    explicit Form0(QWidget* parent = nullptr);

    // Message boxes go to sink instead (tests); an empty sink shows them.
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    // Questions go to sink instead (tests); with a message sink but no
    // question sink they are answered いいえ.
    void setQuestionSink(std::function<bool(const QString&)> sink) { m_questions = std::move(sink); }

    // The load: runs the start and gives its result.
    StartResult Form_Load(const StartupServices& services);

    // The text of `Text` as the start wrote it (lines end with CR LF).
    const QString& progressText() const { return m_text; }
    bool busy() const { return m_busy; }

    // StartupDisplay
    void setText(const QString& text) override;
    void showPicture() override;
    void showProgress() override;
    void yield() override;
    void message(const QString& text, MessageKind kind) override;
    bool ask(const QString& text) override;
    QSize screenPixels() const override;

    // Closing the window (the main window's load does it) hides it at once;
    // while its load runs, it is destroyed only after the load has ended.
    void unloadWindow() override;

    QPlainTextEdit* Text; // the banner and the progress of a conversion
    QLabel* Picture2;     // the picture of a normal start
    QLabel* Picture3;     // the picture above the progress text

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnScreen();
    void showPainted();

    MessageSink m_sink;
    std::function<bool(const QString&)> m_questions;
    QString m_text;
    bool m_busy = false;
    bool m_unloaded = false;
};

// Shows a message box of the start over the window (a CR in the text breaks
// the line).
void ShowStartupMessage(QWidget* over, const QString& text, MessageKind kind);
// Asks a question of the start (はい / いいえ, いいえ the default); true for はい.
bool AskStartupQuestion(QWidget* over, const QString& text);

} // namespace tavelor
