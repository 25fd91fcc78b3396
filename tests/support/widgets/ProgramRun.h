#pragma once
// Helpers of the tests that run the program as a user does: the program
// started in this process on a data folder, the memo places of its three text
// viewers with the user's steps to edit a memo there, and this test binary
// run again as a child in one phase of a test (so that the parent can kill
// it at a chosen moment and start the program again).

#include "store/Tables.h"
#include "support/TestSupport.h"
#include "text/WindowProtocol.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace tavelor {
class MemoEditor;
class ViewerPanes;
} // namespace tavelor

namespace tavelor::test {

// The open window of a kind as a widget, or nullptr.
QWidget* WidgetOf(WindowKind kind);

// The program started in this process on a data folder, its messages
// recorded; end() lets it die as a killed process would: no quit, no
// write-back, every window gone, the store and the locks given up.
struct InProcessProgram {
    QString data;
    EnvVar dataDir{"TAVELOR_DATA_DIR", data.toUtf8()};
    QStringList messages;

    explicit InProcessProgram(const QString& folder);
    ~InProcessProgram() { end(); }
    // StartProgram; the exit code when the program does not go on, else -1.
    int start();
    void end();
};

// That program on a fresh copy of the sample corpus in a scratch folder of
// its own, which goes once the program has ended.
struct SampleProgram {
    ScratchDir scratch;
    InProcessProgram program;
    SampleProgram();
};

// A viewer whose memo a user edits: how it is opened, the pane a Ctrl
// double click opens its memo editor on, and the table field the memo of the
// unit shown goes into.
struct MemoPlace {
    const char* what;
    WindowKind kind;
    std::function<void()> open;
    int pane;
    TableId table;
    int field;
    ViewerPanes* (*panesOf)(AppWindow*);
};

// The writings viewer at its first unit (its memo "メモ２"), the sutra
// viewer at row 3 and the documents viewer at its second line.
const std::array<MemoPlace, 3>& MemoPlaces();

// The memo of a row in the place's field.
QString MemoAt(const MemoPlace& place, int row);

// Opens the place's viewer and waits until its panes are written; their
// pane set, nullptr when it does not come.
ViewerPanes* OpenMemoViewer(const MemoPlace& place);

// Opens the place's viewer and, as the user does with Ctrl and a double
// click on the memo pane, its memo editor; nullptr when either does not come.
// The editor's window is the viewer.
MemoEditor* OpenMemoEditor(const MemoPlace& place, int timeoutMs = 10000);

// Opens the memo editor of a viewer already open, as the user does;
// nullptr when it does not come.
MemoEditor* OpenMemoEditorOf(AppWindow* viewer, const MemoPlace& place, int timeoutMs = 10000);

// Types into the memo editor as a user does: the first line through the
// input method, each further one pasted with the line break before it. The
// editor stays open.
void TypeMemo(MemoEditor* box, const QString& text);

// In a child: a line for the parent, which reads the child's output.
void TellParent(const QString& line);

// In a child: the program's start as its main runs it, its messages told to
// the parent ("message <text>").
bool StartTheProgram();

// This binary, running the current test again in a child process on a data
// folder, with these more environment variables (name, value). Its settings
// and its temporary folder (TMPDIR, and TEMP unless given) live beside the
// data folder. The child is killed when the object goes.
struct TestChild {
    QProcess process;
    QString output;

    TestChild(const QString& data, const QList<QPair<QString, QString>>& environment);
    ~TestChild();
    void read();
    // Everything the child printed so far.
    std::string printed();
    // The lines the child told with the word (TellParent), without it.
    QStringList told(const QString& word);
    // Waits until the child told the word; false when it ended first or the
    // time is up.
    bool waitToBeTold(const QString& word, int timeoutMs);
    bool waitForEnd(int timeoutMs);
};

} // namespace tavelor::test
