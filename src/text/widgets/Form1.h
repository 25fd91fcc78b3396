#pragma once
// The loader window.

#include "store/Loader.h"
#include "text/widgets/WidgetWindow.h"

#include <QWidget>
#include <functional>

namespace tavelor {

// Form1: the loader window, never shown: its load runs the second half of the
// start (LoadStore: the caches, the memos after a rebuild, the views, the
// settings) and opens the main window. It stays loaded, hidden and disabled,
// until the program quits; a close request before that only hides it.
class Form1 : public WidgetWindow<QWidget, AppWindow> {
    Q_OBJECT
public:
    using MessageSink = std::function<void(const QString& text, MessageKind kind)>;

    explicit Form1(QWidget* parent = nullptr);

    // Message boxes go to sink instead (tests); an empty sink shows them.
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    // Tests: stops the load at a point (see StartupPoint).
    void setCheckpoint(std::function<bool(StartupPoint)> checkpoint) {
        m_checkpoint = std::move(checkpoint);
    }

    // The load, once (later calls give its result): false when the program is
    // to end.
    bool Form_Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MessageSink m_sink;
    std::function<bool(StartupPoint)> m_checkpoint;
    bool m_loaded = false;
    bool m_result = false;
};

// The loader window of the process, created and loaded on the first call;
// later calls load nothing. False when its load failed.
bool LoadLoaderWindow(const Form1::MessageSink& sink = {},
                      const std::function<bool(StartupPoint)>& checkpoint = {});

} // namespace tavelor
