// The keys of the memo editor in the three text viewers, as their help
// says: Ctrl+Enter breaks the line at the caret and the editing goes on;
// Enter (and Shift+Enter, the same key) ends it and stores the memo, each
// line break as "／". Nothing typed is lost on the way.

#include "platform/LineFile.h"
#include "store/MemoJournal.h"
#include "store/Store.h"
#include "support/TestSupport.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "viewer/widgets/MemoEditor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// Typed as a user types Japanese: the input method commits the text.
void Type(QWidget* box, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(box, &typed);
}

} // namespace

TEST(MemoEditorKeys, CtrlEnterBreaksTheLineAndEnterEndsTheEditing) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The line breaks typed, and the key that ends the editing, per viewer.
    const struct {
        Key breaks[2];
        Key ends;
    } keys[] = {
        {{{Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}},
         {Qt::Key_Return, Qt::NoModifier}},
        {{{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier}, {Qt::Key_Return, Qt::ControlModifier}},
         {Qt::Key_Return, Qt::ShiftModifier}},
        {{{Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier}},
         {Qt::Key_Enter, Qt::KeypadModifier}},
    };
    for (size_t i = 0; i < MemoPlaces().size(); ++i) {
        const MemoPlace& place = MemoPlaces()[i];
        SCOPED_TRACE(place.what);
        SampleProgram sample;
        InProcessProgram& program = sample.program;
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        MemoEditor* box = OpenMemoEditor(place);
        ASSERT_NE(box, nullptr);
        const int row = box->memos().row();
        const QString before = MemoAt(place, row);
        // The caret at the end of the memo there.
        box->moveCursor(QTextCursor::End);

        Type(box, u"一行目"_s);
        QTest::keyClick(box, keys[i].breaks[0].key, keys[i].breaks[0].modifiers);
        EXPECT_TRUE(box->isVisible() && box->hasFocus());
        Type(box, u"二行目"_s);
        QTest::keyClick(box, keys[i].breaks[1].key, keys[i].breaks[1].modifiers);
        EXPECT_TRUE(box->isVisible() && box->hasFocus());
        Type(box, u"三行目"_s);
        EXPECT_TRUE(box->toPlainText().endsWith(u"一行目\n二行目\n三行目"_s))
            << box->toPlainText().toStdString();
        SaveScreenshot(box->window(), u"memo_editor_keys_"_s + QString::fromLatin1(place.what));

        QTest::keyClick(box, keys[i].ends.key, keys[i].ends.modifiers);
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(box->hasFocus());
        const QString stored = before + u"一行目／二行目／三行目"_s;
        EXPECT_EQ(MemoAt(place, row), stored);
        // And in the journal, as the last change.
        QStringList lines;
        ASSERT_TRUE(ReadLines(MemoJournalPath(program.data), lines, nullptr));
        ASSERT_FALSE(lines.isEmpty());
        MemoJournalRecord last;
        ASSERT_TRUE(ParseJournalRecord(lines.last(), last));
        EXPECT_EQ(last.memo, stored);
        program.end();
    }
}
