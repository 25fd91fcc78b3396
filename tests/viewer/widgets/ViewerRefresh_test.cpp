// The writings viewer refreshed after a selection change (edition, order,
// categories) on the sample corpus, in both layouts: it shows exactly what a
// viewer opened afresh at the same unit with the same search shows; the panes
// whose page did not change are not written again, nor are its blocks
// measured again; a memo changed meanwhile is shown; the window is not
// painted before the refresh ends, and then the controls that changed are,
// as the screen then shows, but neither the other controls nor the panes
// whose page did not change. Pictures of the viewer after the edition
// change: build/screenshots/writings_viewer_refreshed_*.png.

#include "main/EditionSelection.h"
#include "platform/NumberText.h"
#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "viewer/widgets/BrowserColumnMeasure.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Unit 10203 (the writing 題目功徳抄) shows hits of the query below.
constexpr int kUnit = 10203;
const QString kQuery = QStringLiteral("法華経");

// What a viewer shows: its panes' HTML, its boxes and its position.
struct Shown {
    QStringList panes;
    QStringList boxes;
    int Mpos = 0;
    int Lpos = 0;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << "Mpos " << s.Mpos << " Lpos " << s.Lpos << "\n";
    for (const QString& b : s.boxes)
        os << "  box " << b.toStdString() << "\n";
    for (qsizetype i = 0; i < s.panes.size(); ++i)
        os << "  pane " << i + 1 << " " << s.panes[i].left(300).toStdString() << "\n";
    return os;
}

QString Html(Form2* f, int pane) {
    return f->Web(pane)->runScriptAndWait(QStringLiteral("document.body.innerHTML")).toString();
}

Shown ShownBy(Form2* f) {
    f->panes()->waitWritten();
    Shown s;
    for (int i = 1; i <= 7; ++i)
        s.panes << Html(f, i);
    s.boxes << f->windowTitle() << f->Bangou->text() << f->Text4->text() << f->Text5->text()
            << f->Text1->text() << f->Text6->text() << f->Label3->text()
            << f->SinSyaButton->text();
    for (QLineEdit* box : f->Page) {
        if (box)
            s.boxes << box->objectName() + QLatin1Char('=') + box->text();
    }
    for (QLabel* title : f->PageTitle) {
        if (title)
            s.boxes << title->objectName() + QLatin1Char('=') +
                           title->palette().color(QPalette::Window).name();
    }
    s.Mpos = f->Mpos;
    s.Lpos = f->Lpos;
    return s;
}

// Each pane's first node gets a mark that a write of the pane's body takes
// away.
void MarkPanes(Form2* f) {
    f->panes()->waitWritten();
    for (int i = 1; i <= 7; ++i)
        f->Web(i)->runScriptAndWait(QStringLiteral("window.keptNode=document.body.firstChild;1"));
}

bool MarkKept(Form2* f, int pane) {
    return f->Web(pane)
        ->runScriptAndWait(
            QStringLiteral("!!window.keptNode&&document.body.contains(window.keptNode)"))
        .toBool();
}

class NoCaretBlink {
public:
    NoCaretBlink() : m_flash(QGuiApplication::styleHints()->cursorFlashTime()) {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    ~NoCaretBlink() { QGuiApplication::styleHints()->setCursorFlashTime(m_flash); }
    NoCaretBlink(const NoCaretBlink&) = delete;
    NoCaretBlink& operator=(const NoCaretBlink&) = delete;

private:
    int m_flash;
};

int CategoryOfWriting(int mpos) {
    const CorpusStore& s = Store();
    return ValInt(s.Mok(9, s.MokList(mpos)));
}

void RestoreStartSelection() {
    SelectionChoice start;
    start.csel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    ConfirmSelection(start, Store().Gk);
}

class ViewerRefresh : public SampleWindowsTest {
protected:
    void TearDown() override {
        // The next test starts from the start's selection.
        RestoreStartSelection();
        SampleWindowsTest::TearDown();
    }
};

Form2* Newest() {
    Form2* last = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* f = dynamic_cast<Form2*>(w))
            last = f;
    }
    return last;
}

// A viewer as one opened afresh shows the unit at lpos: opened there, the
// query searched, and back at the unit.
Form2* OpenAt(int lpos, int muki, const QString& query) {
    OpenGosyo(QString(), 0, lpos, 0, muki, family::GosyoRoot);
    Form2* f = Newest();
    if (!f)
        return nullptr;
    f->activateWindow();
    f->panes()->waitWritten();
    if (!query.isEmpty()) {
        const int mpos = f->Mpos;
        f->setSearchText(query);
        f->Kensaku(0);
        f->Mpos = mpos;
        f->Lpos = lpos;
        f->Hyouji();
        f->Hyouji2();
    }
    f->panes()->waitWritten();
    // The viewer keeps the unit it shows, as when another window comes to
    // the front.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(f, &deactivate);
    return f;
}

struct Change {
    const char* what;
    std::function<void(SelectionChoice&, int shownMpos)> apply;
};


// In one layout, after each change: the viewer shows what a fresh one shows
// (with the same search held), it wrote only the panes whose page changed,
// and nothing of it was painted before the refresh ended.
const std::vector<Change>& EditionChanges() {
    static const std::vector<Change> changes = {
        {"edition 22", [](SelectionChoice& c, int) { c.gk = 22; }},
        {"edition 31", [](SelectionChoice& c, int) { c.gk = 31; }},
    };
    return changes;
}

const std::vector<Change>& OrderAndCategoryChanges() {
    static const std::vector<Change> changes = {
        {"the other order", [](SelectionChoice& c, int) { c.kn = c.kn == 0 ? 1 : 0; }},
        {"the writing's category off",
         [](SelectionChoice& c, int mpos) { c.csel[static_cast<size_t>(CategoryOfWriting(mpos))] = 0; }},
        {"another category off",
         [](SelectionChoice& c, int mpos) {
             const int own = CategoryOfWriting(mpos);
             for (int k = 0; k <= 9; ++k) {
                 if (k != own && c.csel[static_cast<size_t>(k)] == 1) {
                     c.csel[static_cast<size_t>(k)] = 0;
                     return;
                 }
             }
         }},
    };
    return changes;
}

void CheckRefreshes(int muki, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        SCOPED_TRACE(std::string(change.what) + (muki ? ", vertical" : ", horizontal"));
        const int lpos = PositionOfUnit(kUnit);
        const int mpos = GetGosNo(lpos);
        Form2* f = OpenAt(lpos, muki, kQuery);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Lpos, lpos);
        const Shown before = ShownBy(f);
        MarkPanes(f);

        auto* measure = dynamic_cast<BrowserColumnMeasure*>(&f->panes()->measure());
        ASSERT_NE(measure, nullptr);
        const qint64 blocksBefore = measure->blocksSent();

        SelectionChoice c = CurrentSelection();
        change.apply(c, mpos);
        {
            // Only what the refresh causes is counted: what was pending is
            // drawn first, and no caret blinks while the refresh waits for
            // the measuring pane (under load that wait is long).
            const NoCaretBlink still;
            f->repaint();
            WindowPaints counter(f);
            ConfirmSelection(c, Store().Gk);
            EXPECT_EQ(counter.paints().size(), 0) << "painted:" << counter.describe();
        }
        const Shown refreshed = ShownBy(f);
        // A pane is written when its page changed, and only then.
        for (int i = 1; i <= 7; ++i) {
            if (before.panes[i - 1].isEmpty())
                continue;
            EXPECT_EQ(MarkKept(f, i), refreshed.panes[i - 1] == before.panes[i - 1]) << "pane " << i;
        }
        if (&change == &changes.front())
            SaveScreenshot(f, muki ? QStringLiteral("writings_viewer_refreshed_vertical")
                                   : QStringLiteral("writings_viewer_refreshed_horizontal"));
        // The blocks of a page built again were measured before.
        if (refreshed.panes == before.panes) {
            EXPECT_EQ(measure->blocksSent(), blocksBefore);
        }
        f->close();
        ASSERT_EQ(Newest(), nullptr);

        Form2* fresh = OpenAt(refreshed.Lpos, muki, kQuery);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(refreshed, ShownBy(fresh));
        fresh->close();
        RestoreStartSelection();
    }
}

} // namespace

TEST_F(ViewerRefresh, HorizontalAfterAnEditionChangeAsAFreshViewer) {
    CheckRefreshes(0, EditionChanges());
}

TEST_F(ViewerRefresh, VerticalAfterAnEditionChangeAsAFreshViewer) {
    CheckRefreshes(1, EditionChanges());
}

TEST_F(ViewerRefresh, HorizontalAfterAnOrderOrCategoryChangeAsAFreshViewer) {
    CheckRefreshes(0, OrderAndCategoryChanges());
}

TEST_F(ViewerRefresh, VerticalAfterAnOrderOrCategoryChangeAsAFreshViewer) {
    CheckRefreshes(1, OrderAndCategoryChanges());
}

// A memo stored for the unit shown since the page was written (by another
// viewer's editor) is shown after a refresh that changes nothing else.
TEST_F(ViewerRefresh, AMemoStoredMeanwhileIsShownAfterTheRefresh) {
    const int lpos = PositionOfUnit(kUnit);
    const int mpos = GetGosNo(lpos);
    Form2* f = OpenAt(lpos, 0, QString());
    ASSERT_NE(f, nullptr);
    CorpusStore& s = Store();
    const int row = s.DatOrder(lpos);
    s.Dat.set(48, row, QStringLiteral("読み返すこと"));
    s.DatMemoDirty = 1;

    SelectionChoice c = CurrentSelection();
    const int own = CategoryOfWriting(mpos);
    c.csel[static_cast<size_t>(own == 1 ? 2 : 1)] = 0;
    ConfirmSelection(c, s.Gk);
    f->panes()->waitWritten();
    EXPECT_TRUE(Html(f, 5).contains(QStringLiteral("読み返すこと")));
    EXPECT_EQ(f->Lpos, lpos);
}

// A refresh that keeps the viewer's page repaints its changed controls (the
// category strip) and leaves its panes alone: a pane is repainted only when
// its engine draws a new page.
TEST_F(ViewerRefresh, TheControlsArePaintedAgainAndTheUnchangedPanesAreNot) {
    for (int muki : {0, 1}) {
        SCOPED_TRACE(muki ? "vertical" : "horizontal");
        const int lpos = PositionOfUnit(kUnit);
        const int mpos = GetGosNo(lpos);
        Form2* f = OpenAt(lpos, muki, QString());
        ASSERT_NE(f, nullptr);
        for (int i = 1; i <= 7; ++i)
            ASSERT_TRUE(WaitForFrame(f->Web(i))) << "pane " << i;
        QCoreApplication::processEvents();
        const int sent = f->panes()->writesSent();

        SelectionChoice c = CurrentSelection();
        const int own = CategoryOfWriting(mpos);
        c.csel[static_cast<size_t>(own == 1 ? 2 : 1)] = 0;
        WindowPaints counter(f);
        ConfirmSelection(c, Store().Gk);
        ASSERT_TRUE(WaitFor([&] { return counter.outsidePanes() > 0; }, 20000));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->panes()->writesSent(), sent);
        EXPECT_EQ(f->Lpos, lpos);
        EXPECT_EQ(counter.inPanes(), 0);
        f->close();
        RestoreStartSelection();
    }
}

// After a refresh that moves the viewer to another page, the screen shows each
// changed control as it now draws itself, and a control that did not change
// (the buttons) is not painted again.
TEST_F(ViewerRefresh, TheScreenShowsTheChangedControlsAndOnlyThoseArePainted) {
    const NoCaretBlink still;
    const int lpos = PositionOfUnit(kUnit);
    Form2* f = OpenAt(lpos, 0, QString());
    ASSERT_NE(f, nullptr);
    for (int i = 1; i <= 7; ++i)
        ASSERT_TRUE(WaitForFrame(f->Web(i))) << "pane " << i;
    QCoreApplication::processEvents();

    SelectionChoice c = CurrentSelection();
    c.gk = 22;
    WindowPaints paints(f);
    ConfirmSelection(c, Store().Gk);
    ASSERT_TRUE(WaitFor([&] { return paints.names().contains(QStringLiteral("Text4")); }, 20000))
        << paints.describe();
    // What the refresh painted (the grabs below paint too).
    const QStringList painted = paints.names();
    EXPECT_TRUE(painted.contains(QStringLiteral("Page_22")));
    QList<QWidget*> controls;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        if (InHtmlPane(w) || w->findChild<HtmlPane*>())
            continue;
        controls.append(w);
        if (qobject_cast<QPushButton*>(w)) {
            EXPECT_FALSE(painted.contains(w->objectName())) << w->objectName().toStdString();
        }
    }
    // Once the panes have run their writes, the screen shows every control.
    f->panes()->waitWritten();
    QStringList differing;
    EXPECT_TRUE(WaitFor(
        [&] {
            differing.clear();
            for (QWidget* w : controls) {
                if (!ScreenShows(w))
                    differing << w->objectName();
            }
            return differing.isEmpty();
        },
        10000))
        << differing.join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(controls.size(), 20);
    f->close();
}
