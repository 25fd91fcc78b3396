/*
 * Drives the program through a user's steps, in this process or in a child. In process,
 * InProcessProgram points the program at a data folder and start() runs its startup; the memo
 * helpers then look windows up in the registry by kind, wait for their panes and open or fill the
 * editor. Across processes, TestChild runs the current test again with a changed environment. The
 * child prints prefixed lines with TellParent, and the parent gathers the output in one string
 * that told() searches.
 */
#include "support/widgets/ProgramRun.h"

#include "app/widgets/RegisterWindows.h"
#include "documents/widgets/Form16.h"
#include "main/widgets/QuitSequence.h"
#include "platform/InstanceLock.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/widgets/Form7.h"
#include "text/Openers.h"
#include "text/widgets/Startup.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tavelor::test {

namespace {

// The cast gives nullptr for a missing window as well as for one of another class, so callers have
// one result to check.
template <class Viewer> ViewerPanes* PanesOf(AppWindow* w) {
    auto* f = dynamic_cast<Viewer*>(w);
    return f ? f->panes() : nullptr;
}

// The prefix of the lines a child tells its parent.
const QString kToldPrefix = u"child: "_s;

} // namespace

QWidget* WidgetOf(WindowKind kind) {
    return dynamic_cast<QWidget*>(WindowRegistry::instance().find(kind));
}

InProcessProgram::InProcessProgram(const QString& folder)
    : data(folder) {
    RegisterWindows();
}

// scratch is declared before program, so its path is ready for the initializer and the folder
// outlasts the program's end() on destruction.
SampleProgram::SampleProgram()
    : program(scratch.path() + u"/Data/"_s) {
    BuildSampleData(program.data);
}

int InProcessProgram::start() {
    ProgramStartOptions options;
    options.messages = [this](const QString& text, MessageKind) { messages << text; };
    int exitCode = -1;
    if (StartProgram(exitCode, options))
        return -1;
    return exitCode;
}

// The windows go first, while the store still holds its data, and deferred deletions are carried
// out before the store is reset. The locks are given up last. The destructor runs this again after
// an explicit call.
void InProcessProgram::end() {
    for (AppWindow* w : WindowRegistry::instance().windows())
        delete dynamic_cast<QWidget*>(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetStore();
    ReleaseInstanceLock(data);
    ReleaseFolderLock(data);
}

// After each opening function come the pane, the table and the field: the writings' memo is edited
// on pane 5 and kept in field 48 of Dat.
const std::array<MemoPlace, 3>& MemoPlaces() {
    static const std::array<MemoPlace, 3> places{{
        {"writings", WindowKind::Form2,
         [] { OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot); }, 5, TableId::Dat, 48,
         &PanesOf<Form2>},
        {"sutra", WindowKind::Form7, [] { OpenHoke(QString(), 3, family::GosyoRoot); }, 4,
         TableId::Hok, 36, &PanesOf<Form7>},
        {"documents", WindowKind::Form16,
         [] { OpenSiryo(QString(), 0, 2, 0, 0, family::SiryoRoot); }, 4, TableId::SDat, 8,
         &PanesOf<Form16>},
    }};
    return places;
}

QString MemoAt(const MemoPlace& place, int row) {
    return Store().table(place.table)(place.field, row);
}

ViewerPanes* OpenMemoViewer(const MemoPlace& place) {
    place.open();
    QWidget* f = WidgetOf(place.kind);
    ViewerPanes* panes = place.panesOf(WindowRegistry::instance().find(place.kind));
    if (!f || !panes)
        return nullptr;
    f->activateWindow();
    if (!panes->waitWritten())
        return nullptr;
    return panes;
}

MemoEditor* OpenMemoEditorOf(AppWindow* viewer, const MemoPlace& place, int timeoutMs) {
    auto* f = dynamic_cast<QWidget*>(viewer);
    ViewerPanes* panes = place.panesOf(viewer);
    if (!f || !panes || !panes->waitWritten())
        return nullptr;
    HtmlPane* pane = panes->Web(place.pane);
    // Input goes to the focus proxy when the pane has one, as the web view handles mouse events in
    // that inner widget.
    DoubleClick(pane->focusProxy() ? pane->focusProxy() : pane, QPoint(30, 12),
                Qt::ControlModifier);
    auto* box = f->findChild<MemoEditor*>();
    if (!box || !WaitFor([box] { return box->isVisible() && box->hasFocus(); }, timeoutMs))
        return nullptr;
    return box;
}

MemoEditor* OpenMemoEditor(const MemoPlace& place, int timeoutMs) {
    if (!OpenMemoViewer(place))
        return nullptr;
    return OpenMemoEditorOf(WindowRegistry::instance().find(place.kind), place, timeoutMs);
}

// For the lines "a" and "b" this commits "a", then pastes a line break followed by "b". The
// clipboard is overwritten on the way and keeps the last piece pasted.
void TypeMemo(MemoEditor* box, const QString& text) {
    const QStringList lines = text.split(u'\n');
    QInputMethodEvent typed;
    typed.setCommitString(lines.first());
    QApplication::sendEvent(box, &typed);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QApplication::clipboard()->setText(u"\n"_s + lines[i]);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
}

void TellParent(const QString& line) {
    std::printf("%s%s\n", kToldPrefix.toUtf8().constData(), line.toUtf8().constData());
    // Output to a pipe is buffered; without the flush a killed child would take its last lines
    // with it.
    std::fflush(stdout);
}

bool StartTheProgram() {
    RegisterWindows();
    InstallSessionEndHandling();
    ProgramStartOptions options;
    options.messages = [](const QString& text, MessageKind) { TellParent(u"message "_s + text); };
    int exitCode = -1;
    return StartProgram(exitCode, options);
}

TestChild::TestChild(const QString& data, const QList<QPair<QString, QString>>& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The caller's variables go in first, so the data folder, config folder and TMPDIR set below
    // replace the same names given here; TEMP is the exception.
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    env.insert(u"TAVELOR_DATA_DIR"_s, data);
    // data must end in a slash: /x/Data/ gives /x/Data/../config, which is /x/config.
    env.insert(u"XDG_CONFIG_HOME"_s, data + u"../config"_s);
    // Its temporary files too: a child that is killed, or ends without its
    // destructors, leaves its scratch folders there, where the test's own
    // scratch folder takes them away.
    // TEMP comes first for the program, so it goes there too unless the
    // test names its own.
    const QString temp = data + u"../tmp"_s;
    QDir().mkpath(temp);
    env.insert(u"TMPDIR"_s, temp);
    if (std::none_of(environment.cbegin(), environment.cend(),
                     [](const auto& variable) { return variable.first == u"TEMP"_s; }))
        env.insert(u"TEMP"_s, temp);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Needs a running test, as there is no current test info outside one. The child enters the
    // same test body, which has to tell parent from child itself, for instance by a variable
    // passed in environment.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString test = QString::fromUtf8(info->test_suite_name()) + u'.' +
                         QString::fromUtf8(info->name());
    process.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter="_s + test});
}

TestChild::~TestChild() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

void TestChild::read() {
    output += QString::fromUtf8(process.readAll());
}

std::string TestChild::printed() {
    read();
    return output.toStdString();
}

QStringList TestChild::told(const QString& word) {
    read();
    QStringList found;
    // The space is part of the match: told("message") turns "child: message Hi" into "Hi" and
    // passes over a longer word that merely starts the same.
    const QString prefix = kToldPrefix + word + u' ';
    for (const QString& line : output.split(u'\n')) {
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    }
    return found;
}

bool TestChild::waitToBeTold(const QString& word, int timeoutMs) {
    // The child's end stops the wait early, but the second told() decides the result, so a word
    // printed just before the end still counts.
    return WaitFor([&] { return !told(word).isEmpty() || process.state() == QProcess::NotRunning; },
                   timeoutMs) &&
           !told(word).isEmpty();
}

bool TestChild::waitForEnd(int timeoutMs) {
    const bool ended = WaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    read();
    return ended;
}

} // namespace tavelor::test
