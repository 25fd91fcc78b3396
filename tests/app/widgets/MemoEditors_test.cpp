// One memo edited in two viewers of a kind (the writings, the sutra, the
// documents), as a user may do it: the memo editor of the first viewer
// stores its text and closes as soon as the second window takes the focus,
// so the second editor opens with that text, both edits reach the memo
// journal in order and the last one wins; Enter back in the first viewer
// changes nothing. The program is killed right after that Enter, and a new
// start shows the last text.
//
// The editing runs in a child process (this binary with
// TAVELOR_MEMO_EDITORS_PHASE=edit, one for each viewer, side by side), which
// tells its steps and is then killed by the test.

#include "platform/LineFile.h"
#include "store/MemoForm.h"
#include "store/MemoJournal.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"
#include "platform/widgets/HtmlPane.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

constexpr char kPhaseVariable[] = "TAVELOR_MEMO_EDITORS_PHASE";
constexpr char kPlaceVariable[] = "TAVELOR_MEMO_EDITORS_PLACE";

const QString kOriginal = u"元のメモ"_s;
const QString kTypedInA = u"Aの追記"_s;
const QString kTypedInB = u"Bの追記"_s;

// A second viewer of the first one's kind, on the unit the first one shows;
// shown, so it is the active window.
QWidget* SecondViewer(AppWindow* first) {
    AppWindow* made = WindowFactory::instance().create(first->kind());
    if (auto* paged = dynamic_cast<PagedViewerWindow*>(made)) {
        const auto* from = dynamic_cast<PagedViewerWindow*>(first);
        paged->Parent = from->Parent;
        paged->Mpos = from->Mpos;
        paged->Lpos = from->Lpos;
    } else if (auto* sutra = dynamic_cast<SutraViewerWindow*>(made)) {
        const auto* from = dynamic_cast<SutraViewerWindow*>(first);
        sutra->setTag(from->Parent);
        sutra->Mpos = from->Mpos;
        sutra->Lpos = from->Lpos;
    }
    if (!made)
        return nullptr;
    made->ParentForm = first->ParentForm;
    made->Hyouji();
    made->showWindow();
    return dynamic_cast<QWidget*>(made);
}

bool Activate(QWidget* w) {
    w->activateWindow();
    return WaitFor([w] { return w->isActiveWindow(); });
}

// The memos of the journal's records, in order.
QStringList JournalMemos(const QString& data) {
    QStringList lines, memos;
    ReadLines(MemoJournalPath(data), lines, nullptr);
    for (const QString& line : std::as_const(lines)) {
        MemoJournalRecord r;
        memos << (ParseJournalRecord(line, r) ? r.memo : u"?"_s + line);
    }
    return memos;
}

// Phase "edit", in the child: the user's steps in two viewers of the place's
// kind; then the row and the two stored texts are told, and the program
// runs on until it is killed.
void EditInTwoViewers(const MemoPlace& place) {
    ASSERT_TRUE(StartTheProgram());
    // Children run side by side on a busy machine: they wait longer.
    constexpr int kWait = 60000;
    ASSERT_NE(OpenMemoViewer(place), nullptr);
    AppWindow* first = WindowRegistry::instance().find(place.kind);
    auto* a = dynamic_cast<QWidget*>(first);
    // The unit's memo is kOriginal.
    MemoEditor* boxA = OpenMemoEditorOf(first, place, kWait);
    ASSERT_NE(boxA, nullptr);
    const int row = boxA->memos().row();
    QTest::keyClick(boxA, Qt::Key_Return);
    Store().table(place.table).set(place.field, row, kOriginal);
    first->Hyouji();
    QWidget* b = SecondViewer(first);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    AppWindow* second = dynamic_cast<AppWindow*>(b);

    // In A the user types; then B takes the focus: A's editor stores and
    // closes.
    ASSERT_TRUE(Activate(a));
    boxA = OpenMemoEditorOf(first, place, kWait);
    ASSERT_NE(boxA, nullptr);
    EXPECT_EQ(boxA->toPlainText(), kOriginal);
    TypeMemo(boxA, kTypedInA);
    const QString textA = MemoForStorage(boxA->toPlainText());
    EXPECT_TRUE(JournalMemos(Store().DataPath).isEmpty());
    ASSERT_TRUE(Activate(b));
    EXPECT_FALSE(boxA->isVisible());
    EXPECT_EQ(MemoAt(place, row), textA);
    EXPECT_EQ(JournalMemos(Store().DataPath), QStringList{textA});

    // In B the editor shows A's text; the user adds to it and ends with
    // Enter.
    MemoEditor* boxB = OpenMemoEditorOf(second, place, kWait);
    ASSERT_NE(boxB, nullptr);
    EXPECT_EQ(boxB->memos().row(), row);
    EXPECT_EQ(boxB->toPlainText(), MemoForEditing(textA));
    TypeMemo(boxB, kTypedInB);
    const QString textB = MemoForStorage(boxB->toPlainText());
    QTest::keyClick(boxB, Qt::Key_Return);
    EXPECT_FALSE(boxB->isVisible());
    EXPECT_EQ(MemoAt(place, row), textB);

    // Back in A, Enter: no editor is open there any more.
    ASSERT_TRUE(Activate(a));
    EXPECT_FALSE(boxA->isVisible());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), a);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(MemoAt(place, row), textB);
    EXPECT_EQ(JournalMemos(Store().DataPath), (QStringList{textA, textB}));
    SaveScreenshot(b, u"memo_editors_second_"_s + QString::fromLatin1(place.what));

    TellParent(u"entered "_s + (::testing::Test::HasFailure() ? u"failed"_s : u"ok"_s) +
               u'\t' + QString::number(row) + u'\t' + textA + u'\t' + textB);
    QApplication::exec();
}

} // namespace

// One memo shown in two viewers of a kind on one unit: once the memo editor of
// one has stored it, the other's memo pane shows the stored text; that
// viewer stays where it was, its text pane is not written again and keeps
// the word the user selected there. Then the other way round.
TEST(MemoEditors, AMemoStoredInOneViewerIsShownInTheOtherOnItsUnit) {
    for (const MemoPlace& place : MemoPlaces()) {
        SCOPED_TRACE(place.what);
        SampleProgram sample;
        InProcessProgram& program = sample.program;
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        ASSERT_NE(OpenMemoViewer(place), nullptr);
        AppWindow* first = WindowRegistry::instance().find(place.kind);
        QWidget* b = SecondViewer(first);
        ASSERT_NE(b, nullptr);
        auto* a = dynamic_cast<QWidget*>(first);
        AppWindow* second = dynamic_cast<AppWindow*>(b);
        struct Side {
            AppWindow* window;
            QWidget* widget;
            ViewerPanes* panes;
        } sides[] = {{first, a, place.panesOf(first)}, {second, b, place.panesOf(second)}};
        ASSERT_TRUE(sides[0].panes->waitWritten() && sides[1].panes->waitWritten());

        const QString typed[] = {u"Aの追記"_s, u"Bの追記"_s};
        for (int editor = 0; editor < 2; ++editor) {
            const Side& in = sides[editor];
            const Side& other = sides[1 - editor];
            SCOPED_TRACE(editor == 0 ? "stored in A" : "stored in B");
            // A word selected in the other viewer's text.
            HtmlPane* text = other.panes->Web(1);
            SelectInPane(text, 0, 2);
            ASSERT_TRUE(WaitFor([&] { return !text->selectedText().isEmpty(); }));
            const QString selected = text->selectedText();
            const int textWrites = other.panes->writesSent(1);
            const int lpos = dynamic_cast<TextViewerWindow*>(other.window)->Lpos;

            ASSERT_TRUE(Activate(in.widget));
            MemoEditor* box = OpenMemoEditorOf(in.window, place);
            ASSERT_NE(box, nullptr);
            const int row = box->memos().row();
            TypeMemo(box, typed[editor]);
            const int memoWrites = other.panes->writesSent(place.pane);
            QTest::keyClick(box, Qt::Key_Return);
            ASSERT_FALSE(box->isVisible());
            ASSERT_TRUE(MemoAt(place, row).contains(typed[editor]));

            // The other viewer's memo pane is written again, then read once.
            ASSERT_TRUE(WaitFor([&] { return other.panes->writesSent(place.pane) > memoWrites; }, 10000));
            const QString shown = WrittenPaneText(other.panes, place.pane);
            EXPECT_TRUE(shown.contains(typed[editor])) << shown.toStdString();
            EXPECT_EQ(dynamic_cast<TextViewerWindow*>(other.window)->Lpos, lpos);
            EXPECT_EQ(other.panes->writesSent(1), textWrites);
            EXPECT_EQ(text->selectedText(), selected);
        }
        SaveScreenshot(b, u"memo_shown_in_both_"_s + QString::fromLatin1(place.what));
        program.end();
    }
}

TEST(MemoEditors, OneMemoInTwoViewersKeepsBothEditsInOrderAndTheLastAfterAKill) {
    if (qEnvironmentVariable(kPhaseVariable) == u"edit"_s)
        return EditInTwoViewers(MemoPlaces()[qEnvironmentVariableIntValue(kPlaceVariable)]);

    ScratchDir scratch;
    struct Run {
        QString data;
        std::unique_ptr<TestChild> child;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < MemoPlaces().size(); ++i) {
        const QString data = scratch.path() + u"/run%1/Data/"_s.arg(i);
        BuildSampleData(data);
        runs.push_back({data, std::make_unique<TestChild>(
                                  data, QList<QPair<QString, QString>>{
                                            {QString::fromLatin1(kPhaseVariable), u"edit"_s},
                                            {QString::fromLatin1(kPlaceVariable),
                                             QString::number(i)}})});
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MemoPlace& place = MemoPlaces()[i];
        SCOPED_TRACE(place.what);
        TestChild& child = *runs[i].child;
        ASSERT_TRUE(child.waitToBeTold(u"entered"_s, 180000)) << child.output.toStdString();
        // Killed right after the last Enter.
        child.process.kill();
        ASSERT_TRUE(child.waitForEnd(30000));
        const QStringList told = child.told(u"entered"_s).first().split(u'\t');
        ASSERT_EQ(told.size(), 4);
        EXPECT_EQ(told[0], u"ok"_s) << child.output.toStdString();
        const int row = told[1].toInt();
        const QString textA = told[2];
        const QString textB = told[3];
        // Neither edit was dropped: B's text holds A's.
        EXPECT_TRUE(textA.contains(kTypedInA)) << textA.toStdString();
        EXPECT_TRUE(textB.contains(kTypedInA) && textB.contains(kTypedInB)) << textB.toStdString();
        EXPECT_EQ(JournalMemos(runs[i].data), (QStringList{textA, textB}));

        InProcessProgram program(runs[i].data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(program.messages,
                  QStringList{u"前回の終了時に保存されていなかったメモ 1 件を記録から戻しました。"_s});
        EXPECT_EQ(MemoAt(place, row), textB);
        program.end();
    }
}
