/*
 * Runs the second half of the start from a window that stays hidden. LoadLoaderWindow finds or
 * creates the window and calls Form_Load, which passes LoadStore a set of callbacks for events,
 * messages and the main window, and keeps its result for later calls.
 */
#include "text/widgets/Form1.h"

#include "store/Store.h"
#include "text/widgets/Form0.h"
#include "text/widgets/MainWindowHandOver.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace tavelor {

Form1::Form1(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form1) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("TavelorViewer"));
}

bool Form1::Form_Load() {
    if (m_loaded)
        return m_result;
    // Set before the work begins: the yield callback processes events, and a call arriving through
    // them must not start a second load. It gets false, as the result is not there yet.
    m_loaded = true;
    setEnabled(false);
    ParentForm = family::Loader;

    LoaderServices services;
    services.yield = [] { QCoreApplication::processEvents(); };
    services.message = [this](const QString& text, MessageKind kind) {
        if (m_sink)
            m_sink(text, kind);
        else
            ShowStartupMessage(nullptr, text, kind);
    };
    services.showMainWindow = [](int mpos) {
        return OpenMainWindow(mpos, tag::Mokuji) != nullptr;
    };
    services.checkpoint = m_checkpoint;
    m_result = LoadStore(services);
    return m_result;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (Store().QuitFlag) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

bool LoadLoaderWindow(const Form1::MessageSink& sink,
                      const std::function<bool(StartupPoint)>& checkpoint) {
    auto* form = WindowRegistry::instance().findAs<Form1>(WindowKind::Form1);
    // The sink and the checkpoint count only for a new window; one that exists keeps its own.
    if (!form) {
        form = new Form1;
        form->setMessageSink(sink);
        form->setCheckpoint(checkpoint);
    }
    return form->Form_Load();
}

} // namespace tavelor
