// The search box of both frames, under the text viewers' options and the
// list windows': its colours, the first release after the focus came, the
// double click, Enter and Ctrl+Enter, Ctrl+A, Ctrl+V, the history and Esc.

#include "text/widgets/SearchBox.h"

#include "platform/widgets/QtColors.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Menu1.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tavelor;
using namespace tavelor::test;

namespace {

struct Flavour {
    const char* name;
    SearchBox::Options options;
    bool dragKeepsPart; // a first release after a dragged selection keeps it
    bool ctrlEnterSearches;
};

SearchBox::Options Viewers() {
    SearchBox::Options o;
    o.selectAllAfterFocus = true;
    o.dropCtrlEnter = true;
    return o;
}

SearchBox::Options Lists() {
    SearchBox::Options o;
    o.pasteOverWholeSelection = true;
    return o;
}

const Flavour kFlavours[] = {
    {"viewers", Viewers(), false, false},
    {"lists", Lists(), true, true},
};

// A window with the box, its history list and a button to take the focus.
struct Window {
    explicit Window(const SearchBox::Options& options) {
        window.resize(400, 80);
        history = new QComboBox(&window);
        history->setGeometry(10, 10, 200, 24);
        box = new SearchBox(options, &window);
        box->setGeometry(10, 10, 200, 24);
        box->setHistoryBox(history);
        other = new QPushButton(QStringLiteral("他"), &window);
        other->setGeometry(250, 10, 60, 24);
        window.show();
        window.activateWindow();
        WaitFor([&] { return window.isActiveWindow(); });
        other->setFocus();
    }
    QPoint at(int x) const { return QPoint(x, box->height() / 2); }
    QWidget window;
    QComboBox* history = nullptr;
    SearchBox* box = nullptr;
    QPushButton* other = nullptr;
};

} // namespace

TEST(SearchBox, TheFocusColoursAndTheFirstRelease) {
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        Window w(f.options);
        w.box->setText(QStringLiteral("妙法蓮華経"));
        EXPECT_EQ(w.box->palette().color(QPalette::Text), OleColor(0x00A0A0A0));

        // A first click selects the whole text, a second one places the caret.
        QTest::mouseClick(w.box, Qt::LeftButton, {}, w.at(5));
        ASSERT_TRUE(w.box->hasFocus());
        EXPECT_EQ(w.box->palette().color(QPalette::Text), OleColor(0x80000008));
        EXPECT_EQ(w.box->selectedText(), QStringLiteral("妙法蓮華経"));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, w.at(5));
        EXPECT_FALSE(w.box->hasSelectedText());
        w.other->setFocus();
        EXPECT_EQ(w.box->palette().color(QPalette::Text), OleColor(0x00A0A0A0));

        // A first drag over part of the text: the viewers select it all, the
        // lists keep the part.
        QTest::mousePress(w.box, Qt::LeftButton, {}, w.at(3));
        QMouseEvent move(QEvent::MouseMove, QPointF(w.at(40)),
                         w.box->mapToGlobal(QPointF(w.at(40))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.box, &move);
        QTest::mouseRelease(w.box, Qt::LeftButton, {}, w.at(40));
        ASSERT_TRUE(w.box->hasSelectedText());
        EXPECT_EQ(w.box->selectedText() != w.box->text(), f.dragKeepsPart);

        // A double click selects the whole text; so does Ctrl+A.
        w.box->setCursorPosition(2);
        DoubleClick(w.box, w.at(30));
        EXPECT_EQ(w.box->selectedText(), QStringLiteral("妙法蓮華経"));
        w.box->setCursorPosition(2);
        QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.box->selectedText(), QStringLiteral("妙法蓮華経"));
    }
}

TEST(SearchBox, EnterPasteHistoryAndEsc) {
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        Window w(f.options);
        QSignalSpy entered(w.box, &SearchBox::enterPressed);
        w.box->setFocus();
        QTest::keyClick(w.box, Qt::Key_Return);
        QTest::keyClick(w.box, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(entered.count(), 2);
        QTest::keyClick(w.box, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(entered.count(), f.ctrlEnterSearches ? 3 : 2);

        // Ctrl+V: the clipboard's text on one line, whatever its breaks; over
        // a whole selection it replaces the text and the caret ends at its end.
        QApplication::clipboard()->setText(QStringLiteral("妙法\r\n蓮華\n経\u2028"));
        w.box->setText(QStringLiteral("題目"));
        w.box->selectAll();
        QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.box->text(), QStringLiteral("妙法蓮華経"));
        EXPECT_EQ(w.box->cursorPosition(), 5);
        w.box->setCursorPosition(2);
        QApplication::clipboard()->setText(QStringLiteral("一\r二"));
        QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.box->text(), QStringLiteral("妙法一二蓮華経"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("一\r二"));

        // The history: newest first, no entry current; an entry taken
        // becomes the text with the caret at 500 at the most.
        const QString longQuery(600, QChar(u'法'));
        w.box->setHistory({QStringLiteral("撰時抄"), longQuery});
        ASSERT_EQ(w.history->count(), 2);
        EXPECT_EQ(w.history->currentIndex(), -1);
        w.other->setFocus();
        w.box->takeHistoryEntry(0);
        EXPECT_EQ(w.box->text(), QStringLiteral("撰時抄"));
        EXPECT_EQ(w.box->cursorPosition(), 3);
        EXPECT_TRUE(w.box->hasFocus());
        EXPECT_EQ(w.history->currentIndex(), -1);
        w.box->takeHistoryEntry(1);
        EXPECT_EQ(w.box->cursorPosition(), 500);
        w.box->takeHistoryEntry(7); // no such entry
        EXPECT_EQ(w.box->text(), longQuery);

        // Esc closes the program's context menu.
        PopMenu(w.box);
        ASSERT_TRUE(MenuIsOpen());
        QTest::keyClick(w.box, Qt::Key_Escape);
        EXPECT_FALSE(MenuIsOpen());
    }
}
