// The sutra viewer on a three-chapter sutra put into the sample corpus,
// opened through OpenHoke: the keys, the layouts and their pictures
// (build/screenshots/sutra_viewer_*.png), the placement sections, the pin
// and the context menu at closing, a bookmark whose chapter name disagrees
// with its line, and every way the program opens it.

#include "sutra/widgets/Form7.h"

#include "button/widgets/nqButtons_H.h"
#include "main/Bookmarks.h"
#include "main/widgets/Form9.h"
#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/SutraFixture.h"
#include "text/Openers.h"
#include "text/widgets/Menu1.h"
#include "viewer/widgets/BrowserColumnMeasure.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

SutraLine Line(const QString& kundoku, const QString& gendaigo, const QString& page) {
    return {{15, kundoku},
            {17, gendaigo},
            {13, QStringLiteral("如是我聞一時")},
            {36, QStringLiteral("メモ／二行目")},
            {10, QStringLiteral("9.1a")},
            {11, page},
            {12, page}};
}

class SutraViewer : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        const QString k = QStringLiteral("是の如きを我聞きき。一時、仏は王舎城の耆闍崛山の中に住したまい、");
        const QString g = QStringLiteral("このように私は聞いた。／ある時、仏は山におられた。");
        FillSutra({{QStringLiteral("序章"),
                    {Line(k, g, QStringLiteral("1.5")), Line(k, g, QStringLiteral("2")),
                     Line(k, g, QStringLiteral("3"))}},
                   {QStringLiteral("中章"),
                    {Line(k, g, QStringLiteral("4")), Line(k, QString(), QStringLiteral("5"))}},
                   {QStringLiteral("終章"),
                    {Line(k, g, QStringLiteral("6")), Line(k, g, QStringLiteral("7")),
                     Line(k, g, QStringLiteral("8")), Line(k, g, QStringLiteral("9"))}}});
    }

    static Form7* newest() { return NewestWindow<Form7>(); }
    Form7* open(int row) {
        OpenHoke(QString(), row, family::GosyoRoot);
        return NewestViewer<Form7>();
    }
    static void paneKey(Form7* f, int pane, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(PaneInput(f->Web(pane)), key, mods);
        f->panes()->waitWritten();
    }
    static QString html(Form7* f, int pane) {
        f->panes()->waitWritten();
        return f->Web(pane)->runScriptAndWait(QStringLiteral("document.body.innerHTML")).toString();
    }
};

} // namespace

TEST_F(SutraViewer, KeysStepAndTheLayoutSwitches) {
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("経文「妙典 序章」"));
    EXPECT_EQ(f->Text5->text(), QStringLiteral("序章"));
    EXPECT_EQ(f->Page[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Page[11]->text(), QStringLiteral("1.50"));
    EXPECT_EQ(f->Command2->text(), QStringLiteral("目次"));
    EXPECT_TRUE(html(f, 2).contains(QStringLiteral("聞いた。<br>ある時")));
    EXPECT_TRUE(html(f, 4).contains(QStringLiteral("メモ<br>二行目")));
    EXPECT_FALSE(f->Check1->isVisible());
    SaveScreenshot(f, QStringLiteral("sutra_viewer_horizontal"));

    // One line, the next chapter, back to the first.
    paneKey(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 2);
    paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Lpos, 4);
    EXPECT_EQ(f->Mpos, QStringLiteral("中章"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("経文「妙典 中章」"));
    paneKey(f, 1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->Lpos, 1);
    paneKey(f, 1, Qt::Key_Up);
    EXPECT_EQ(f->Lpos, 1);

    // Space: vertical pages of a chapter in panes 1 and 2.
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Muki1, 1);
    EXPECT_TRUE(f->Check1->isVisible());
    EXPECT_FALSE(f->Command13->isVisible());
    EXPECT_EQ(f->TateStep, 3);
    EXPECT_TRUE(html(f, 1).startsWith(QStringLiteral("<div style=\"height:256px;")));
    SaveScreenshot(f, QStringLiteral("sutra_viewer_N0"));
    // A page on: the next chapter, whose page has a line without 現代語訳.
    paneKey(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 4);
    EXPECT_EQ(f->TateStep, 2);
    f->parkFocus();
    // S: 真訓 pairs 開結真読 with it.
    QTest::keyClick(f->Pic1, Qt::Key_S);
    f->panes()->waitWritten();
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(html(f, 3).contains(QStringLiteral("如是我聞一時")));
    QTest::keyClick(f->Pic1, Qt::Key_S);
    f->panes()->waitWritten();
    EXPECT_EQ(f->ShinKun, 0);

    // The compact display: one pane at a time, 切替 (A) shows the other.
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    f->panes()->waitWritten();
    EXPECT_TRUE(f->Command13->isVisible());
    QTest::keyClick(f->Pic1, Qt::Key_A);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Kirikae1, 1);
    QTest::keyClick(f->Pic1, Qt::Key_A);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Kirikae1, 0);
    SaveScreenshot(f, QStringLiteral("sutra_viewer_C0"));

    // Space again: horizontal; S does nothing there.
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_FALSE(f->Check1->isVisible());
    QTest::keyClick(f->Pic1, Qt::Key_S);
    EXPECT_FALSE(f->Check1->isChecked());
    Store().Gcm1 = QStringLiteral("0");
}

TEST_F(SutraViewer, PlacementsAreKeptPerTag) {
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    auto* other = static_cast<Form7*>(WindowFactory::instance().create(WindowKind::Form7));
    ASSERT_NE(other, nullptr);
    other->setTag(QStringLiteral("目次@経文"));
    const auto x = [](const QString& section) { return GetSetting(section, QStringLiteral("x")); };

    f->move(40, 50);
    f->ResizeEnd();
    const QString sutraX = x(QStringLiteral("@経文"));
    other->move(170, 80);
    other->ResizeEnd();
    const QString contentsX = x(QStringLiteral("目次@経文"));
    EXPECT_FALSE(sutraX.isEmpty());
    EXPECT_FALSE(contentsX.isEmpty());
    EXPECT_NE(contentsX, sutraX);
    EXPECT_EQ(x(QStringLiteral("@経文")), sutraX);
    // A new viewer with the chronology's tag opens down and to the right of
    // where that one was left; the sutra viewers' own placement stays.
    auto* again = static_cast<Form7*>(WindowFactory::instance().create(WindowKind::Form7));
    again->setTag(QStringLiteral("目次@経文"));
    ASSERT_GT(again->Xwaku(), 0);
    EXPECT_EQ(again->x(), other->x() + 3 * again->Xwaku());
    EXPECT_EQ(x(QStringLiteral("@経文")), sutraX);
    // It stores where it opened under its tag.
    const QString againX = x(QStringLiteral("目次@経文"));
    EXPECT_NE(againX, contentsX);
    delete again;

    // An empty tag, or one that starts with 1 to 9, saves nothing.
    const QString before = x(QStringLiteral("@経文"));
    for (const QString& t : {QString(), QStringLiteral("1@経文")}) {
        other->setTag(t);
        other->move(90, 95);
        other->ResizeEnd();
        EXPECT_TRUE(x(t).isEmpty()) << t.toStdString();
    }
    EXPECT_EQ(x(QStringLiteral("@経文")), before);
    EXPECT_EQ(x(QStringLiteral("目次@経文")), againX);
}

// The chronology's viewer: made and then given its tag, it reads and stores
// its placement under that tag only, shifted from the last one.
TEST_F(SutraViewer, AViewerOfTheChronologyLeavesTheSutraViewersPlacementAlone) {
    const auto x = [](const QString& section) { return GetSetting(section, QStringLiteral("x")); };
    // A viewer shown first: the window system has framed a window.
    ASSERT_NE(open(1), nullptr);
    SaveSetting(QStringLiteral("@経文"), QStringLiteral("x"), QStringLiteral("600"));
    SaveSetting(QStringLiteral("@経文"), QStringLiteral("y"), QStringLiteral("900"));
    SaveSetting(QStringLiteral("@経文"), QStringLiteral("w"), QStringLiteral("12000"));
    SaveSetting(QStringLiteral("目次@経文"), QStringLiteral("x"), QStringLiteral("3000"));
    SaveSetting(QStringLiteral("目次@経文"), QStringLiteral("y"), QStringLiteral("1500"));
    SaveSetting(QStringLiteral("目次@経文"), QStringLiteral("w"), QStringLiteral("12000"));
    for (int i = 0; i < 2; ++i) {
        auto* f = static_cast<Form7*>(WindowFactory::instance().create(WindowKind::Form7));
        ASSERT_NE(f, nullptr);
        const QString before = x(QStringLiteral("目次@経文"));
        f->setTag(QStringLiteral("目次@経文"));
        EXPECT_EQ(x(QStringLiteral("@経文")), QStringLiteral("600"));
        // 3000 twips and three frame widths on: stored so under its own tag.
        ASSERT_GT(f->Xwaku(), 0);
        EXPECT_EQ(f->x(), before.toInt() / 15 + 3 * f->Xwaku());
        EXPECT_EQ(x(QStringLiteral("目次@経文")), QString::number((f->x()) * 15));
        f->showWindow();
        EXPECT_EQ(x(QStringLiteral("@経文")), QStringLiteral("600"));
        delete f;
    }
}

// The compact display: 切替 (the A key) brings the other pane of the pair in
// the vertical layout; in the horizontal layout A does nothing.
TEST_F(SutraViewer, TheCompactDisplaySwitchesItsPanesOnlyWhenVertical) {
    Store().Gcm1 = QStringLiteral("1");
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Muki1, 0);
    paneKey(f, 1, Qt::Key_A);
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_EQ(f->Kirikae1, 0);
    SaveScreenshot(f, QStringLiteral("sutra_viewer_compact_horizontal_after_A"));
    f->Command13_Click();
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_EQ(f->Kirikae1, 0);
    paneKey(f, 1, Qt::Key_Space);
    ASSERT_EQ(f->Muki1, 1);
    paneKey(f, 1, Qt::Key_A);
    EXPECT_EQ(f->Kirikae1, 1);
    EXPECT_EQ(f->Muki1, 1);
    Store().Gcm1 = QStringLiteral("0");
}

// The page boxes' titles, as the window shows them.
TEST_F(SutraViewer, ThePageBoxesHaveTheirTitles) {
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->PageTitle[1]->text(), QStringLiteral("法華No."));
    EXPECT_EQ(f->PageTitle[10]->text(), QStringLiteral("蔵経"));
    EXPECT_EQ(f->PageTitle[11]->text(), QStringLiteral("開結"));
    EXPECT_EQ(f->PageTitle[12]->text(), QStringLiteral("対訳"));
}

// A double click selects the kanji word with the katakana, Latin letters
// and digits joined to it (each narrowed first), not the hiragana around.
TEST_F(SutraViewer, ADoubleClickSelectsTheWordWithItsKatakanaAndLatinLetters) {
    Store().Hok.set(15, 1, QStringLiteral("のアミダ仏の"));
    Store().Hok.set(15, 2, QStringLiteral("かのABC法華の"));
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    struct Case {
        int row;
        int at; // the character double-clicked
        QString word;
    } cases[] = {
        {1, 4, QStringLiteral("アミダ仏")},
        {2, 5, QStringLiteral("ABC法華")},
    };
    for (const Case& c : cases) {
        if (f->Lpos != c.row)
            paneKey(f, 1, Qt::Key_Down);
        ASSERT_EQ(f->Lpos, c.row);
        EXPECT_EQ(DoubleClickedWord(f->Web(1), c.at, c.word), c.word);
    }
    SaveScreenshot(f, QStringLiteral("sutra_viewer_word_selection"));
}

TEST_F(SutraViewer, ThePinAndTheContextMenuKeepItOpen) {
    Form7* f = open(2);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);
    f->Pin->setValue(true);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(ref);
    f->Pin->setValue(false);
    PopMenu(f->Web(1));
    ASSERT_TRUE(MenuIsOpen());
    EXPECT_FALSE(f->close());
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_TRUE(ref);
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(ref);
    Pump(50);
}

// Without sutra lines the window shows nothing and its keys do nothing.
TEST_F(SutraViewer, AnEmptySutraShowsNothing) {
    FillSutra({});
    Form7* f = open(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("経文「」"));
    EXPECT_TRUE(f->Text5->text().isEmpty());
    EXPECT_TRUE(f->Page[1]->text().isEmpty());
    EXPECT_EQ(f->Lpos, 0);
    paneKey(f, 1, Qt::Key_Down);
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    EXPECT_EQ(f->Lpos, 0);
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_TRUE(html(f, 1).isEmpty());
}

// A bookmark keeps a chapter name as text: one that disagrees with its line
// is shown and walked as the line's chapter.
TEST_F(SutraViewer, ABookmarkShowsTheChapterOfItsLine) {
    Form7* f = open(2);
    ASSERT_NE(f, nullptr);
    f->Mpos = QStringLiteral("中章");
    QString error;
    ASSERT_TRUE(SaveBookmark(*f, 1, &error)) << error.toStdString();
    f->Lpos = 7;
    f->Hyouji();
    LoadBookmark(f, 1);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_EQ(f->Mpos, QStringLiteral("序章"));
    EXPECT_EQ(f->Text5->text(), QStringLiteral("序章"));
    paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Lpos, 4);
}

// Every way in gives a real sutra viewer.
TEST_F(SutraViewer, IsReachedFromTheMainWindowTheWritingsAndTheContextMenu) {
    const auto count = [] {
        int n = 0;
        for (AppWindow* w : WindowRegistry::instance().windows())
            n += dynamic_cast<Form7*>(w) != nullptr;
        return n;
    };
    const auto closeAll = [] {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (auto* f = dynamic_cast<Form7*>(w))
                delete f;
        }
    };

    auto* main = new Form9;
    main->Mpos = 1;
    main->ParentForm = family::Gosyo;
    main->show();
    QTest::mouseClick(main->Command6, Qt::LeftButton); // 法華
    ASSERT_TRUE(WaitFor([&] { return count() == 1; }));
    EXPECT_EQ(newest()->Lpos, 1);
    closeAll();

    OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot);
    Form2* writings = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* v = dynamic_cast<Form2*>(w))
            writings = v;
    }
    ASSERT_NE(writings, nullptr);
    writings->panes()->waitWritten();
    QTest::mouseClick(writings->Command6, Qt::LeftButton); // 法華
    ASSERT_TRUE(WaitFor([&] { return count() == 1; }));
    closeAll();

    PopMenu(writings->Web(1));
    ASSERT_TRUE(MenuIsOpen());
    Menu1::current()->MenuHokke(); // 法華経
    ASSERT_TRUE(WaitFor([&] { return count() == 1; }));
    EXPECT_EQ(newest()->ParentForm, family::Gosyo);
}

namespace {

// The sample corpus's own sutra.
class SutraOnSample : public SampleWindowsTest {};

QStringList* g_warnings = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(message);
}

} // namespace

// A vertical viewer that a link of the writings viewer re-uses builds its
// page from inside the link's hand-over: the measuring pane must answer
// there, not fall back to the computed measure.
TEST_F(SutraOnSample, ALinkRebuildsAVerticalSutraViewerWithTheBrowserMeasure) {
    CorpusStore& s = Store();
    const int from = PositionOfUnit(10202);
    s.Dat.set(50, s.DatOrder(from), QStringLiteral("開結123.45"));
    // Sutra rows on pages 101.01, 102.01, ...: 123.45 is on row 23.
    ASSERT_GE(s.HokItemCount, 24);
    for (int i = 1; i <= s.HokItemCount; ++i)
        s.Hok.set(11, i, QString::number(100 + i) + QStringLiteral(".01"));

    OpenHoke(QString(), 23, family::GosyoRoot);
    auto* sutra = WindowRegistry::instance().findAs<Form7>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    sutra->panes()->waitWritten();
    sutra->TateYoko();
    ASSERT_TRUE(sutra->panes()->waitWritten());
    ASSERT_EQ(sutra->Muki1, 1);
    ASSERT_EQ(sutra->Lpos, 23);
    auto* measure = dynamic_cast<BrowserColumnMeasure*>(&sutra->panes()->measure());
    ASSERT_NE(measure, nullptr);

    OpenGosyo(QString(), 0, from, 0, 0, family::GosyoRoot);
    auto* writings = WindowRegistry::instance().findAs<Form2>(WindowKind::Form2);
    ASSERT_NE(writings, nullptr);
    ASSERT_TRUE(writings->panes()->waitWritten());
    // Row 23 says something new: its blocks were never measured, so the
    // rebuild must ask the measuring pane.
    const QString kundoku = QStringLiteral("新たに書いた訓読の行");
    s.Hok.set(15, 23, kundoku);
    s.Hok.set(17, 23, QStringLiteral("新たに書いた現代語の行"));
    const qint64 blocksBefore = measure->blocksSent();
    const int writesBefore = sutra->panes()->writesSent(1);

    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    const bool clicked = ClickLink(writings->Web(4), QStringLiteral("123.45"));
    const bool rebuilt = WaitFor([&] { return sutra->panes()->writesSent(1) > writesBefore; }, 30000);
    qInstallMessageHandler(previous);
    g_warnings = nullptr;

    ASSERT_TRUE(clicked);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(WindowRegistry::instance().findAs<Form7>(WindowKind::Form7), sutra);
    EXPECT_EQ(sutra->Lpos, 23);
    EXPECT_EQ(sutra->Muki1, 1);
    EXPECT_GT(measure->blocksSent(), blocksBefore);
    EXPECT_FALSE(measure->fellBack());
    EXPECT_TRUE(warnings.filter(QStringLiteral("did not answer")).isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(WrittenPaneText(sutra->panes(), 1).contains(kundoku));
}

// The memo of pane 4: Ctrl + double click opens the editor over the pane with
// the line's memo, a pasted text of two lines is stored with "／" on Enter,
// Ctrl+A takes the whole of a long memo, and a memo unchanged leaves the flag.
TEST_F(SutraViewer, TheMemoIsEditedOverPaneFour) {
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->EditBox, nullptr);
    Store().HokMemoDirty = 0;
    DoubleClick(PaneInput(f->Web(4)), QPoint(30, 12), Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
    EXPECT_EQ(f->EditBox->toPlainText(), QStringLiteral("メモ\n二行目"));
    EXPECT_EQ(f->EditBox->geometry(), f->Web(4)->geometry());
    SaveScreenshot(f, QStringLiteral("sutra_viewer_memo"));

    QApplication::clipboard()->setText(QStringLiteral("一行目\n二行目です"));
    f->EditBox->selectAll();
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    const int memoWrites = f->panes()->writesSent(4);
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(Store().Hok(36, 1), QStringLiteral("一行目／二行目です"));
    EXPECT_EQ(Store().HokMemoDirty, 1);
    ASSERT_TRUE(WaitFor([&] { return f->panes()->writesSent(4) > memoWrites; }));
    EXPECT_TRUE(html(f, 4).contains(QStringLiteral("一行目<br>二行目です"))) << html(f, 4).toStdString();

    // A memo of 6000 characters: Ctrl+A selects all of it.
    Store().HokMemoDirty = 0;
    Store().Hok.set(36, 2, QString(6000, QChar(u'記')));
    paneKey(f, 1, Qt::Key_Down);
    ASSERT_EQ(f->Lpos, 2);
    DoubleClick(PaneInput(f->Web(4)), QPoint(30, 12), Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
    QTest::keyClick(f->EditBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->EditBox->textCursor().selectedText().size(), 6000);
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    EXPECT_EQ(Store().Hok(36, 2).size(), 6000);
    EXPECT_EQ(Store().HokMemoDirty, 0);
}

// Another window moving the viewer stores an open memo into its own line
// first: the bookmark dialog's load, and OpenHoke re-using the viewer.
TEST_F(SutraViewer, AnOpenMemoIsStoredInItsLineBeforeTheViewerMoves) {
    Form7* f = open(2);
    ASSERT_NE(f, nullptr);
    QString error;
    ASSERT_TRUE(SaveBookmark(*f, 1, &error)) << error.toStdString();
    f->Lpos = 6;
    f->Hyouji();
    f->panes()->waitWritten();
    DoubleClick(PaneInput(f->Web(4)), QPoint(30, 12), Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
    f->EditBox->setPlainText(QStringLiteral("六行目のメモ"));
    LoadBookmark(f, 1);
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(Store().Hok(36, 6), QStringLiteral("六行目のメモ"));
    EXPECT_EQ(Store().Hok(36, 2), QStringLiteral("メモ／二行目"));

    f->panes()->waitWritten();
    DoubleClick(PaneInput(f->Web(4)), QPoint(30, 12), Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
    f->EditBox->setPlainText(QStringLiteral("二行目のメモ"));
    OpenHoke(QString(), 2, family::GosyoRoot);
    EXPECT_EQ(newest(), f);
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(Store().Hok(36, 2), QStringLiteral("二行目のメモ"));
}

// The panes: the selection a command takes is the panes' text as selected
// (blanks kept), read without the clipboard and cleared; a double click
// between kana selects the kanji run with 々; Ctrl+wheel never zooms; an
// arrow steps the line and does not scroll the pane.
TEST_F(SutraViewer, SelectionsDoubleClicksWheelAndArrows) {
    Store().Hok.set(13, 1, QStringLiteral("　如是　我聞"));
    Store().Hok.set(15, 1, QStringLiteral("かの人々は聞く"));
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);

    QApplication::clipboard()->setText(QStringLiteral("前から"));
    SelectInPane(f->Web(3), 0, 4);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(3)->selectedText().isEmpty(); }));
    EXPECT_EQ(f->GetSelection(), QStringLiteral("　如是　"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("前から"));
    EXPECT_TRUE(WaitFor([&] { return f->Web(3)->selectedText().isEmpty(); }));

    const QPoint at = CharactersAt(f->Web(1), 2, 3); // 人
    DoubleClick(PaneInput(f->Web(1)), at);
    EXPECT_TRUE(WaitFor([&] { return f->Web(1)->selectedText() == QStringLiteral("人々"); }))
        << f->Web(1)->selectedText().toStdString();

    QWidget* target = PaneInput(f->Web(1));
    QWheelEvent ctrlWheel(QPointF(50, 30), target->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
    QCoreApplication::sendEvent(target, &ctrlWheel);
    f->Web(1)->runScriptAndWait(QStringLiteral("1")); // the engine has had its turn
    EXPECT_DOUBLE_EQ(f->Web(1)->zoomFactor(), 1.0);

    // A long 現代語訳 that scrolls: Down steps the line; the pane stays at
    // its top.
    Store().Hok.set(17, 2, QString(400, QChar(u'長')));
    paneKey(f, 2, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 2);
    paneKey(f, 2, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 3);
    paneKey(f, 2, Qt::Key_Up);
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_EQ(f->Web(2)->runScriptAndWait(QStringLiteral("document.scrollingElement.scrollTop")).toInt(), 0);
}

// The search bar of the sutra: a reading on the 真読 tab falls back to the
// kanji mode (light cyan counter) and marks the characters; a page box's
// number search empties the search box, finds its lines in every chapter
// also with Limit ticked, and leaves 絞込 disabled until a word search finds
// something.
TEST_F(SutraViewer, TheSearchBarAndThePageBoxes) {
    Store().Hok.set(13, 5, QStringLiteral("如是我聞不可"));
    Store().AutoDiv = QStringLiteral("1");
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    f->TagB_Click(2);
    f->setSearchText(QStringLiteral("聞かざる"));
    f->Kensaku(0);
    f->panes()->waitWritten();
    // 聞 and 不: only line 5 holds both.
    EXPECT_EQ(f->search().Srn(), 1);
    EXPECT_EQ(f->Lpos, 5);
    EXPECT_EQ(f->Label3->palette().color(QPalette::Button), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_TRUE(html(f, 3).contains(QStringLiteral("<span>聞</span><span>不</span>")));
    EXPECT_TRUE(f->Command14->isEnabled());
    SaveScreenshot(f, QStringLiteral("sutra_viewer_search"));

    f->Limit->click();
    f->setSearchText(QStringLiteral("何か"));
    QLineEdit* kaiketsu = f->Page[11];
    kaiketsu->setFocus();
    kaiketsu->setText(QStringLiteral("1"));
    QTest::keyClick(kaiketsu, Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->search().Srn(), 1);
    EXPECT_EQ(f->Lpos, 1); // in the first chapter, from the second
    EXPECT_TRUE(f->search().Limit());
    EXPECT_EQ(f->Combo1->text(), QString());
    EXPECT_FALSE(f->Command14->isEnabled());
    f->Kensaku(0); // nothing in the box: the search is cleared
    f->setSearchText(QStringLiteral("我聞"));
    f->Kensaku(0);
    EXPECT_EQ(f->search().Srn(), 3); // Limit: the three lines of 序章
    EXPECT_TRUE(f->Command14->isEnabled());
}
