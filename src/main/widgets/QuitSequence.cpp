#include "main/widgets/QuitSequence.h"

#include "main/widgets/Form9.h"
#include "platform/TerminationSignals.h"
#include "store/Store.h"
#include "text/Refresh.h"
#include "text/WindowProtocol.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <cstdio>

namespace tavelor {

namespace {

bool g_unattendedUnwritten = false;

// The windows open now, safe to walk while they close.
QList<WindowRef> OpenWindows() {
    QList<WindowRef> refs;
    for (AppWindow* w : WindowRegistry::instance().windows())
        refs.append(WindowRef(w));
    return refs;
}

Form9* MainWindow() {
    return static_cast<Form9*>(WindowRegistry::instance().find(
        WindowKind::Form9, [](AppWindow* w) { return dynamic_cast<Form9*>(w) != nullptr; }));
}

void ReportUnwritten(const WriteBackOutcome& outcome) {
    for (const QString& error : outcome.errors)
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
}

} // namespace

// The desktop session is about to end: the memos are written now, and the
// program goes on as before (the session may yet not end).
void SessionEnds(const SessionEndRequest& request) {
    if (!MainWindow() || Store().QuitFlag == 1)
        return;
    CommitPendingEdits();
    bool asked = false;
    const WriteBackRun run = RunWriteBack([&request, &asked](const WriteBackOutcome& outcome) {
        if (!request.allowsInteraction) {
            ReportUnwritten(outcome);
            return WriteBackChoice::QuitAnyway;
        }
        asked = true;
        const WriteBackChoice choice = AskAboutFailedWriteBack(MainWindow(), outcome);
        if (request.release)
            request.release();
        return choice;
    });
    NoteWriteBackEnd(run, asked);
    if (run.cancelled && request.cancel)
        request.cancel();
    if (run.normalised) {
        RestoreEditionAfterWriteBack(run);
        ConvGos();
    }
}

namespace {

void SessionManagerEnds(QSessionManager& manager) {
    SessionEnds({manager.allowsInteraction(), [&manager] { manager.release(); },
                 [&manager] { manager.cancel(); }});
}

// The application ends by a way other than the quit: the memos are written.
void ApplicationEnds() {
    if (!MainWindow() || MainWindow()->quitting())
        return;
    CommitPendingEdits();
    const WriteBackRun run = RunWriteBack([](const WriteBackOutcome& outcome) {
        ReportUnwritten(outcome);
        return WriteBackChoice::QuitAnyway;
    });
    NoteWriteBackEnd(run, false);
}

void SignalToEnd(int signal) {
    Form9* main = MainWindow();
    if (!main)
        EndAsSignalWould(signal);
    if (!main->quitting())
        main->QuitWithoutQuestions();
}

} // namespace

void NoteWriteBackEnd(const WriteBackRun& run, bool asked) {
    g_unattendedUnwritten = !asked && !run.failed.isEmpty();
}

int ProgramExitStatus(int loopStatus) {
    return g_unattendedUnwritten ? 1 : loopStatus;
}

void CommitPendingEdits() {
    for (const WindowRef& ref : OpenWindows()) {
        if (AppWindow* w = ref.get())
            w->commitPendingEdits();
    }
}

void CloseOtherWindows(AppWindow* except) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const WindowRef& ref : OpenWindows()) {
            AppWindow* w = ref.get();
            if (!w || w == except)
                continue;
            if (auto* widget = dynamic_cast<QWidget*>(w))
                widget->close();
            if (AppWindow* still = ref.get())
                still->unloadWindow();
        }
    }
}

WriteBackChoice AskAboutFailedWriteBack(QWidget* over, const WriteBackOutcome& outcome) {
    namespace text = write_back_text;
    QMessageBox box(QMessageBox::Warning, text::Title, WriteBackFailureMessage(outcome),
                    QMessageBox::NoButton, over);
    QPushButton* retry = box.addButton(text::Retry, QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(text::QuitAnyway, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(text::Cancel, QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == retry)
        return WriteBackChoice::Retry;
    if (box.clickedButton() == quit)
        return WriteBackChoice::QuitAnyway;
    return WriteBackChoice::CancelQuit;
}

void InstallSessionEndHandling() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, &SessionManagerEnds,
                     Qt::DirectConnection);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &ApplicationEnds);
    CatchTerminationSignals(&SignalToEnd);
}

} // namespace tavelor
