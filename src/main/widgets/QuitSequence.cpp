#include "main/widgets/QuitSequence.h"

#include "main/widgets/Form9.h"
#include "platform/DurableFiles.h"
#include "platform/TerminationSignals.h"
#include "store/Store.h"
#include "text/Refresh.h"
#include "text/WindowProtocol.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <cstdio>

namespace tavelor {

namespace {

bool g_unattendedUnwritten = false;

// The question open now, and its button that ends without the memos when
// the journal holds every one of them (null when some only memory holds).
QPointer<QMessageBox> g_question;
QPointer<QPushButton> g_questionQuits;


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
    if (!main->quitting()) {
        main->QuitWithoutQuestions();
        return;
    }
    // The quit asks what to do about caches it could not write: a signal
    // answers "保存せずに終了" (the journal keeps those memos) when that is
    // one of the answers; with memos that only memory holds it leaves the
    // question to the user.
    if (g_questionQuits)
        g_questionQuits->click();
    else if (g_question)
        std::fprintf(stderr, "%s\n",
                     write_back_text::SignalWaitsForTheQuestion.toUtf8().constData());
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

namespace {

// The memos that only memory holds, written into a file the user picks.
// False when the user chose none (or gave up after a failure).
bool SaveMemosToChosenFile(QWidget* over, const QList<MemoOnlyInMemory>& memos) {
    namespace text = write_back_text;
    const QByteArray bytes = MemosOnlyInMemoryFile(memos);
    for (;;) {
        QFileDialog dialog(over, text::SaveToFileTitle,
                           QDir::home().filePath(text::SaveToFileName));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        QString error;
        if (WriteFileAtomically(dialog.selectedFiles().constFirst(), bytes, &error))
            return true;
        QMessageBox::warning(over, text::Title, text::SaveToFileFailed(error));
    }
}

} // namespace

WriteBackChoice AskAboutFailedWriteBack(QWidget* over, const WriteBackOutcome& outcome) {
    namespace text = write_back_text;
    // Memos that neither a cache nor the journal holds: no end without them
    // is offered, only one that keeps them in a file.
    const bool onlyInMemory = !outcome.onlyInMemory.isEmpty();
    for (;;) {
        QMessageBox box(QMessageBox::Warning, text::Title, WriteBackFailureMessage(outcome),
                        QMessageBox::NoButton, over);
        QPushButton* retry = box.addButton(text::Retry, QMessageBox::AcceptRole);
        QPushButton* quit = box.addButton(onlyInMemory ? text::SaveToFile : text::QuitAnyway,
                                          QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(text::Cancel, QMessageBox::RejectRole);
        box.setDefaultButton(retry);
        box.setEscapeButton(cancel);
        g_question = &box;
        g_questionQuits = onlyInMemory ? nullptr : quit;
        box.exec();
        g_question = nullptr;
        g_questionQuits = nullptr;
        if (box.clickedButton() == retry)
            return WriteBackChoice::Retry;
        if (box.clickedButton() != quit)
            return WriteBackChoice::CancelQuit;
        if (!onlyInMemory || SaveMemosToChosenFile(over, outcome.onlyInMemory))
            return WriteBackChoice::QuitAnyway;
        // No file: the question again.
    }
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
