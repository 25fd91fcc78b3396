// The dictionary window on the sample corpus, opened through OpenDic: the
// ranked entry in its header and pane, its links, the related entries, the
// family buttons, the keys, the marks of an explanation search, closing, and
// the buttons of the other windows that lead here. Picture:
// build/screenshots/dictionary_entry.png (related entries and marked hits).

#include "dictionary/widgets/Form6.h"

#include "button/widgets/nqButtons_H.h"
#include "dictionary/EntryView.h"
#include "help/Help.h"
#include "help/HelpTexts.h"
#include "main/MainWindowModel.h"
#include "main/widgets/Form9.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "records/widgets/Form5.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/widgets/MainWindowHandOver.h"
#include "text/widgets/Menu1.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The sample's dictionary in table order: 法華経, 法華経(つづき), 妙法蓮華経,
// 無量義経, ... 題目 ... 花押 (史料番号0001) ... 山居消息 (資料の解題, 10101) ...
class Dictionary : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        Store().Helper = QStringLiteral("0");
    }
    // A dictionary window searching term, as another window opens it.
    static Form6* open(const QString& term, const QString& family = family::GosyoRoot) {
        OpenDic(term, family);
        Form6* f = newest();
        if (f) {
            f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            f->panes()->waitWritten();
            f->parkFocus();
        }
        return f;
    }
    // The dictionary window opened last.
    static Form6* newest() {
        Form6* found = nullptr;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (auto* f = dynamic_cast<Form6*>(w))
                found = f;
        }
        return found;
    }
    static int openCount(WindowKind kind) {
        int n = 0;
        for (AppWindow* w : WindowRegistry::instance().windows())
            n += w->kind() == kind;
        return n;
    }
    static QString pane(Form6* f, const char* what = "innerHTML") {
        f->panes()->waitWritten();
        return f->Web(1)
            ->runScriptAndWait(QStringLiteral("document.body.%1").arg(QLatin1String(what)))
            .toString();
    }
    // The DicList position of a headword.
    static int positionOf(const QString& headword) {
        const CorpusStore& s = Store();
        for (int p = 1; p <= s.DicListCount; ++p) {
            if (s.Dic(3, s.DicList(p)) == headword)
                return p;
        }
        return 0;
    }
    static void setExplanation(const QString& headword, const QString& text) {
        Store().Dic.set(7, Store().DicList(positionOf(headword)), text);
    }
    static QWidget* inner(HtmlPane* pane) {
        return pane->focusProxy() ? pane->focusProxy() : pane;
    }
};

} // namespace

TEST_F(Dictionary, ShowsTheRankedEntryWithItsHeaderAndLinks) {
    Form6* f = open(S(u"法華経"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), S(u"辞書「法華経」"));
    EXPECT_EQ(f->Parent, S(u"@辞書"));
    EXPECT_EQ(f->ParentForm, S(u"御書"));
    EXPECT_TRUE(f->escapeCloses());
    EXPECT_EQ(f->Dpos, positionOf(S(u"法華経")));
    EXPECT_EQ(f->Text4->text(), S(u"法華経"));
    EXPECT_EQ(f->Label1->text(), S(u"ほけきょう"));
    EXPECT_EQ(f->Text3->text(), S(u"法華"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("1/1"));
    EXPECT_GE(f->SrnPos(), 1);
    EXPECT_EQ(f->Command2->text(), S(u"御書"));
    EXPECT_EQ(f->Command4->palette().color(QPalette::Button), OleColor(0x00C0FFFF));
    EXPECT_FALSE(f->Command3->isEnabled());
    EXPECT_FALSE(f->Command6->isEnabled());
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(f->Kanren[static_cast<size_t>(i)]->isEnabled()) << i;
    // The entry with its continuation, the unit's number linked.
    const QString html = pane(f);
    EXPECT_TRUE(html.startsWith(S(u"妙法蓮華経の略。二十八品から成り、諸経の王と称される。山居消息("
                                  u"<a href=\"3\">10103</a>)にも見える。<br>")))
        << html.toStdString();
    EXPECT_TRUE(html.endsWith(S(u"<br>開経の無量義経と結経の観普賢菩薩行法経とを合わせて法華三部経という。")))
        << html.toStdString();
    // The pane with equal margins left and right.
    EXPECT_NEAR(f->width() - f->Web(1)->geometry().right() - 1, f->Web(1)->x(), 1);
    // Every control the balloon help names is there.
    for (const HelpRow& row : HelpRows(WindowKind::Form6)) {
        for (int i = row.firstIndex; i <= row.lastIndex; ++i)
            EXPECT_NE(FindWindowControl(f, ControlObjectName(row.control, i)), nullptr)
                << row.control.toStdString() << " " << i;
    }
    // The same term again: the window is found, not made anew.
    OpenDic(S(u"法華経"), family::GosyoRoot);
    EXPECT_EQ(openCount(WindowKind::Form6), 1);
}

// The rows of an image that hold ink (a pixel darker than mid-grey): the
// first and the last, -1 when there is none.
std::pair<int, int> InkRows(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// At the default size the header shows its reading whole, under nothing,
// and the option on the band whole, clear of the headword.
TEST_F(Dictionary, TheHeaderShowsTheReadingWholeAndTheOptionBesideTheHeadword) {
    Form6* f = open(S(u"山居消息"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Label1->text(), S(u"さんきょしょうそく"));
    SaveScreenshot(f, QStringLiteral("dictionary_header"));
    // No box of the header lies over the reading.
    const QObjectList stack = f->Label1->parentWidget()->children();
    for (qsizetype i = stack.indexOf(f->Label1) + 1; i < stack.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(stack[i]);
        if (above && above->isVisibleTo(f)) {
            EXPECT_FALSE(above->geometry().intersects(f->Label1->geometry()))
                << above->objectName().toStdString();
        }
    }
    // The reading's ink from its top to its foot: as tall as the text drawn
    // without a box around it.
    const QImage box = f->Label1->grab().toImage();
    QImage free(box.width(), 3 * box.height(), QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter p(&free);
        p.setFont(f->Label1->font());
        p.setPen(Qt::black);
        p.drawText(QPoint(2, 2 * box.height()), f->Label1->text());
    }
    const auto [top, foot] = InkRows(box);
    const auto [freeTop, freeFoot] = InkRows(free);
    ASSERT_GE(top, 0);
    EXPECT_GE(foot - top, freeFoot - freeTop);
    // The option as large as it is drawn, on the band, left of the headword
    // and the reading.
    QRadioButton* option = f->Sel[0];
    EXPECT_GE(option->height(), option->sizeHint().height());
    EXPECT_GE(option->width(), option->sizeHint().width());
    const QRect band = f->Picture3->geometry();
    EXPECT_TRUE(band.contains(option->geometry())) << option->y() << " " << option->height();
    EXPECT_LT(option->geometry().right(), f->Text4->x());
    EXPECT_LT(option->geometry().right(), f->Label1->x());
}

TEST_F(Dictionary, UpAndDownWalkTheTableLeftAndRightTheHits) {
    Form6* f = open(S(u"経"));
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->Srn(), 3);
    const int hit = f->SrnPos();
    const int start = f->Dpos;
    ASSERT_LT(start, Store().DicListCount);
    // Down: the next entry of the table, hit or not; the counter stays.
    QTest::keyClick(f->Picture1, Qt::Key_Down);
    EXPECT_EQ(f->Dpos, start + 1);
    EXPECT_EQ(f->SrnPos(), hit);
    EXPECT_EQ(f->Text4->text(), HeadwordAt(Store(), start + 1));
    QTest::keyClick(f->Picture1, Qt::Key_Up);
    EXPECT_EQ(f->Dpos, start);
    // Right and Left: the hits in reading order.
    const int next = hit < f->Srn() ? hit + 1 : hit - 1;
    QTest::keyClick(f->Picture1, next > hit ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(f->SrnPos(), next);
    EXPECT_EQ(f->Dpos, f->search().Sr(next));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("%1/%2").arg(next).arg(f->Srn()));
    // The ends of the table.
    f->Dpos = 1;
    f->Hyouji();
    QTest::keyClick(f->Picture1, Qt::Key_Up);
    EXPECT_EQ(f->Dpos, 1);
    f->Dpos = Store().DicListCount;
    f->Hyouji();
    QTest::keyClick(f->Picture1, Qt::Key_Down);
    EXPECT_EQ(f->Dpos, Store().DicListCount);
    // A position outside the list is brought back into it.
    f->Dpos = Store().DicListCount + 5;
    f->Hyouji();
    EXPECT_EQ(f->Dpos, Store().DicListCount);
    // Keys in the pane reach the window's key map; Ctrl+F the search box.
    f->Dpos = start;
    f->Hyouji();
    QTest::keyClick(inner(f->Web(1)), Qt::Key_Down);
    EXPECT_EQ(f->Dpos, start + 1);
    QTest::keyClick(inner(f->Web(1)), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1);
    EXPECT_EQ(f->Combo1->selectedText(), S(u"経"));
    // Keys typed in the box are the box's.
    QTest::keyClick(f->Combo1, Qt::Key_Down);
    EXPECT_EQ(f->Dpos, start + 1);
    // F1: the settings dialog, centred over the window.
    auto settings = ActOnNextModal();
    f->parkFocus();
    QTest::keyClick(f->Picture1, Qt::Key_F1);
    EXPECT_EQ(settings->name, QStringLiteral("Form13"));
    EXPECT_EQ(f->Dpos, start + 1);
}

TEST_F(Dictionary, MarksHitsOnlyAfterAnExplanationSearch) {
    setExplanation(S(u"法華経"),
                   S(u"妙法蓮華経の略。諸経の王と称される。〔h4〕／⇒妙法蓮華経。無量義経。"
                     u"観普賢菩薩行法経。《次参考》。<BR>諸経の王は法華経をいう。"));
    Form6* f = open(S(u"法華経"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(pane(f).contains(QStringLiteral("<span>")));
    EXPECT_TRUE(f->Sel[0]->isChecked());
    // 解　説: the explanation search runs again on the box text.
    f->Combo1->setText(S(u"諸経の王"));
    QTest::mouseClick(f->Label2, Qt::LeftButton);
    EXPECT_TRUE(f->Sel[1]->isChecked());
    EXPECT_EQ(f->Text4->text(), S(u"法華経"));
    EXPECT_EQ(pane(f), S(u"妙法蓮華経の略。<span>諸経の王</span>と称される。<a href=\"h4\">〔h4〕</a>"
                         u"<br>⇒妙法蓮華経。無量義経。観普賢菩薩行法経。《次参考》。<br>"
                         u"<span>諸経の王</span>は法華経をいう。"));
    const char16_t* related[] = {u"妙法蓮華経", u"無量義経", u"観普賢菩薩行法経", u"《次参考》"};
    for (int i = 1; i <= 8; ++i) {
        QLineEdit* box = f->Kanren[static_cast<size_t>(i)];
        EXPECT_EQ(box->text(), i <= 4 ? S(related[i - 1]) : QString()) << i;
        EXPECT_EQ(box->isEnabled(), i <= 4) << i;
    }
    SaveScreenshot(f, QStringLiteral("dictionary_entry"));
    // The headword chosen: searched again, no marks.
    f->Combo1->setText(S(u"法華経"));
    QTest::mouseClick(f->Text4, Qt::LeftButton);
    EXPECT_TRUE(f->Sel[0]->isChecked());
    EXPECT_EQ(f->Text4->text(), S(u"法華経"));
    EXPECT_FALSE(pane(f).contains(QStringLiteral("<span>")));
    // The counter clears the search.
    QTest::mouseClick(f->Label3, Qt::LeftButton);
    EXPECT_EQ(f->Label3->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(f->Combo1->text().isEmpty());
}

TEST_F(Dictionary, AnEntryWithoutExplanationLeavesThePaneEmpty) {
    setExplanation(S(u"妙法蓮華経"), QString());
    Form6* f = open(S(u"法華経(つづき)"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Dpos + 1, positionOf(S(u"妙法蓮華経")));
    ASSERT_FALSE(pane(f, "textContent").isEmpty());
    QTest::keyClick(f->Picture1, Qt::Key_Down);
    EXPECT_EQ(f->Text4->text(), S(u"妙法蓮華経"));
    EXPECT_EQ(f->windowTitle(), S(u"辞書「妙法蓮華経」"));
    EXPECT_EQ(pane(f), QString());
    // Data that is no markup shows as it is and links nothing; the unit
    // number after it, a link of the program's own, opens its writing after
    // that click.
    setExplanation(S(u"無量義経"), S(u"1 < 2 & [h3] <a href='javascript:alert(1)'>x</a> 10101"));
    QTest::keyClick(f->Picture1, Qt::Key_Down);
    EXPECT_EQ(pane(f, "textContent"), S(u"1 < 2 & [h3] x 10101"));
    ASSERT_TRUE(ClickLink(f->Web(1), QStringLiteral("x")));
    ASSERT_TRUE(ClickLink(f->Web(1), QStringLiteral("10101")));
    ASSERT_TRUE(WaitFor([] { return openCount(WindowKind::Form2) == 1; }));
    QStringList open; // the viewer comes with its result list, hidden
    for (AppWindow* w : WindowRegistry::instance().windows())
        open << KindName(w->kind());
    EXPECT_EQ(open, (QStringList{QStringLiteral("Form6"), QStringLiteral("Form2"), QStringLiteral("Form4")}));
}

TEST_F(Dictionary, TheFamilyButtonsLeadToTheFamilysWindows) {
    // 史料: the documents viewer and the documents index.
    Form6* f = open(S(u"花押"), family::Siryo);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ParentForm, S(u"史料"));
    EXPECT_EQ(f->Command2->text(), S(u"史料"));
    EXPECT_EQ(f->Command4->palette().color(QPalette::Button), OleColor(0x00C0E0FF));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    auto* documents = dynamic_cast<PagedViewerWindow*>(WindowRegistry::instance().find(WindowKind::Form16));
    ASSERT_NE(documents, nullptr);
    EXPECT_EQ(documents->searchText(), S(u"花押"));
    EXPECT_EQ(documents->ParentForm, S(u"史料"));
    f->activateWindow();
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    auto* index = WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form15);
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->isShown());
    // A selection in the pane goes instead of the headword.
    SelectInPane(f->Web(1), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    EXPECT_EQ(sutra->searchText(), S(u"署名"));
    ASSERT_TRUE(WaitFor([&] { return f->Web(1)->selectedText().isEmpty(); }));
    // 資料 only for an entry that names a record's introduction.
    EXPECT_FALSE(f->Command3->isEnabled());

    // 御書: the writings viewer, the main window, the records window; the
    // headword before its note.
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    Form6* g = open(S(u"山居消息"), family::GosyoRoot);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Command2->text(), S(u"御書"));
    ASSERT_TRUE(g->Command3->isEnabled());
    QTest::mouseClick(g->Command4, Qt::LeftButton);
    const QStringList log = m_world->log.of(main->name());
    EXPECT_TRUE(log.contains(QStringLiteral("show Mpos=0"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Hyouji Mpos=0"))) << log.join(u'|').toStdString();
    QTest::mouseClick(g->Command3, Qt::LeftButton);
    auto* records = dynamic_cast<Form5*>(WindowRegistry::instance().find(WindowKind::Form5));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->searchText(), S(u"山居消息"));
    g->activateWindow();
    Store().Dic.set(3, Store().DicList(g->Dpos), S(u"山居消息(さんきょ)"));
    g->Hyouji();
    QTest::mouseClick(g->Command2, Qt::LeftButton);
    auto* writings = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
    ASSERT_NE(writings, nullptr);
    EXPECT_EQ(writings->searchText(), S(u"山居消息"));
    // An empty table of contents: 資料 does nothing.
    records->unloadWindow();
    Store().MokListCount = 0;
    QTest::mouseClick(g->Command3, Qt::LeftButton);
    EXPECT_EQ(openCount(WindowKind::Form5), 0);
    Store().MokListCount = 6;
}

TEST_F(Dictionary, TheRecordLinkOpensTheRecordsWindowSearchingTheHeadword) {
    Form6* f = open(S(u"山居消息"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text4->text(), S(u"山居消息"));
    EXPECT_TRUE(pane(f).contains(QStringLiteral("(<a href=\"-10101\">10101</a>)")))
        << pane(f).toStdString();
    ASSERT_TRUE(ClickLink(f->Web(1), QStringLiteral("10101")));
    ASSERT_TRUE(WaitFor([] { return WindowRegistry::instance().find(WindowKind::Form5) != nullptr; }));
    auto* records = dynamic_cast<Form5*>(WindowRegistry::instance().find(WindowKind::Form5));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(Store().Mok.num(3, Store().MokList(records->Mpos)), 10101);
    EXPECT_EQ(records->searchText(), S(u"山居消息"));
    EXPECT_EQ(records->ParentForm, S(u"御書"));

    // A sutra reference: the sutra viewer at the row, searching the headword.
    Form6* g = open(S(u"諸法実相"));
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(ClickLink(g->Web(1), S(u"〔h12〕")));
    ASSERT_TRUE(WaitFor([&] {
        return WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7) != nullptr;
    }));
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    EXPECT_EQ(sutra->Lpos, 12);
    EXPECT_EQ(sutra->searchText(), S(u"諸法実相"));
}

// The sutra reference clicked as the mouse clicks it, through the window:
// a sutra viewer at row 12 searching the headword comes forward, whether no
// sutra viewer is open or one shows another row.
TEST_F(Dictionary, TheSutraLinkClickedWithTheMouseOpensTheSutraAtItsRow) {
    auto viewerAt12 = [] {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            auto* v = dynamic_cast<SutraViewerWindow*>(w);
            if (v && v->Lpos == 12)
                return v;
        }
        return static_cast<SutraViewerWindow*>(nullptr);
    };
    for (const bool viewerOpen : {false, true}) {
        SCOPED_TRACE(viewerOpen ? "a sutra viewer at row 1 open" : "no sutra viewer open");
        if (viewerOpen)
            OpenHoke(QString(), 1, family::GosyoRoot);
        Form6* g = open(S(u"諸法実相"));
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(pane(g).contains(S(u"<a href=\"h12\">〔h12〕</a>"))) << pane(g).toStdString();
        ASSERT_TRUE(ClickLinkAsTheMouse(g->Web(1), S(u"〔h12〕")));
        ASSERT_TRUE(WaitFor([&] { return viewerAt12() != nullptr; }, 10000));
        SutraViewerWindow* sutra = viewerAt12();
        EXPECT_EQ(sutra->searchText(), S(u"諸法実相"));
        auto* widget = dynamic_cast<QWidget*>(sutra);
        EXPECT_TRUE(WaitFor([widget] { return widget->isActiveWindow(); }, 5000));
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (w->kind() == WindowKind::Form7 || w->kind() == WindowKind::Form6)
                w->unloadWindow();
        }
        Pump(50);
    }
}

// An anchor the explanation carries is followed only when it has one of the
// window's own forms; an address of somewhere else opens nothing, whatever
// it ends in.
TEST_F(Dictionary, OnlyTheWindowsOwnLinkFormsAreFollowed) {
    enum Shows { Nothing, Mpos, Lpos };
    struct Case {
        const char16_t* text;
        const char* href;
        WindowKind kind; // the window it opens
        Shows shows;     // what tells that window's place
        int position;
    } cases[] = {
        {u"外二", "https://example.invalid/a/2", WindowKind::Form2, Nothing, 0},
        {u"外経", "https://example.invalid/h3", WindowKind::Form7, Nothing, 0},
        {u"外史", "http://example.invalid/r1", WindowKind::Form16, Nothing, 0},
        {u"外行", "http://example.invalid/s2", WindowKind::Form16, Nothing, 0},
        {u"外録", "http://example.invalid/-10101", WindowKind::Form5, Nothing, 0},
        {u"相二", "a/2", WindowKind::Form2, Nothing, 0},
        {u"単位", "2", WindowKind::Form2, Lpos, 2},
        {u"経", "h3", WindowKind::Form7, Lpos, 3},
        {u"史", "r1", WindowKind::Form16, Mpos, 1},
        {u"行", "s2", WindowKind::Form16, Lpos, 2},
        {u"録", "-10101", WindowKind::Form5, Mpos, 1},
    };
    // Whether some window of the kind shows the position.
    auto shown = [](WindowKind kind, Shows shows, int position) {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (w->kind() != kind)
                continue;
            int at = 0;
            if (auto* r = dynamic_cast<RecordsWindow*>(w))
                at = r->Mpos;
            else if (auto* p = dynamic_cast<PagedViewerWindow*>(w); p && shows == Mpos)
                at = p->Mpos;
            else if (auto* v = dynamic_cast<TextViewerWindow*>(w))
                at = v->Lpos;
            if (at == position)
                return true;
        }
        return false;
    };
    QString anchors;
    for (const Case& c : cases)
        anchors += QStringLiteral("<a href='%1'>%2</a>　").arg(QLatin1String(c.href), S(c.text));
    setExplanation(S(u"題目"), anchors);
    Form6* f = open(S(u"題目"));
    ASSERT_NE(f, nullptr);
    QSignalSpy clicks(f->Web(1), &HtmlPane::linkClicked);
    for (const Case& c : cases) {
        const std::string name = S(c.text).toStdString();
        const qsizetype windows = WindowRegistry::instance().windows().size();
        clicks.clear();
        ASSERT_TRUE(ClickLink(f->Web(1), S(c.text))) << name;
        // Handed over, and the window's handler has run.
        ASSERT_TRUE(WaitFor([&] { return clicks.count() == 1; })) << name;
        QCoreApplication::sendPostedEvents();
        if (c.shows == Nothing)
            EXPECT_EQ(WindowRegistry::instance().windows().size(), windows) << name;
        else
            EXPECT_TRUE(WaitFor([&] { return shown(c.kind, c.shows, c.position); })) << name;
        f->activateWindow();
    }
    EXPECT_EQ(openCount(WindowKind::Form2), 1);
    EXPECT_EQ(openCount(WindowKind::Form7), 1);
    EXPECT_EQ(openCount(WindowKind::Form5), 1);
}

// 法華 searches the selection (or the headword) in the sutra and stays on
// the first line found: 舎利弗 first stands in line 8 of the sample.
TEST_F(Dictionary, TheSutraButtonEndsOnTheFirstLineFound) {
    setExplanation(S(u"題目"), S(u"舎利弗に告ぐ"));
    Form6* f = open(S(u"題目"));
    ASSERT_NE(f, nullptr);
    SelectInPane(f->Web(1), 0, 3);
    ASSERT_TRUE(WaitFor([&] { return f->Web(1)->selectedText() == S(u"舎利弗"); }));
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    EXPECT_EQ(sutra->searchText(), S(u"舎利弗"));
    EXPECT_EQ(sutra->Lpos, 8);
    EXPECT_TRUE(m_notices.notFound.isEmpty());
}

TEST_F(Dictionary, RelatedEntriesOpenTheirOwnDictionaryWindows) {
    setExplanation(S(u"題目"), S(u"経の題号。⇒霊山浄土。《次参考》。"));
    Form6* f = open(S(u"題目"));
    ASSERT_NE(f, nullptr);
    const int dpos = f->Dpos;
    EXPECT_EQ(f->Kanren[1]->text(), S(u"霊山浄土"));
    EXPECT_EQ(f->Kanren[2]->text(), S(u"《次参考》"));
    EXPECT_EQ(f->Kanren[1]->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(f->Label1->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(f->Kanren[1], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return openCount(WindowKind::Form6) == 2; }));
    Form6* g = newest();
    EXPECT_EQ(g->searchText(), S(u"霊山浄土"));
    EXPECT_EQ(g->Text4->text(), S(u"霊山浄土"));
    EXPECT_EQ(g->ParentForm, S(u"御書"));
    // 《次参考》: the next entry of the table.
    QTest::mouseClick(f->Kanren[2], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return openCount(WindowKind::Form6) == 3; }));
    EXPECT_EQ(newest()->searchText(), HeadwordAt(Store(), dpos + 1));
    EXPECT_EQ(f->Dpos, dpos);
    // Clicking the same related entry again brings its window back.
    QTest::mouseClick(f->Kanren[1], Qt::LeftButton);
    Pump(50);
    EXPECT_EQ(openCount(WindowKind::Form6), 3);
    // On the last entry 《次参考》 does nothing.
    const int last = Store().DicListCount;
    Store().Dic.set(7, Store().DicList(last), S(u"⇒《次参考》。"));
    f->Dpos = last;
    f->Hyouji();
    ASSERT_TRUE(f->Kanren[1]->isEnabled());
    QTest::mouseClick(f->Kanren[1], Qt::LeftButton);
    Pump(50);
    EXPECT_EQ(openCount(WindowKind::Form6), 3);
}

TEST_F(Dictionary, EscClosesUnlessPinned) {
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    Form6* f = open(S(u"題目"));
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);
    f->Pin->setValue(true);
    QTest::keyClick(f->Picture1, Qt::Key_Escape);
    QTest::keyClick(inner(f->Web(1)), Qt::Key_Escape);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(ref);
    f->Pin->setValue(false);
    QTest::keyClick(inner(f->Web(1)), Qt::Key_Escape);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(m_world->log.of(main->name()).contains(QStringLiteral("focus Mpos=0")));
    Pump(50);
}

TEST_F(Dictionary, TheOtherWindowsDictionaryButtonsOpenIt) {
    // The main window: the writing's title.
    auto* main = dynamic_cast<Form9*>(OpenMainWindow(1, tag::Mokuji));
    ASSERT_NE(main, nullptr);
    main->Grid->setCurrentCell(2, 3);
    QTest::mouseClick(main->Command8, Qt::LeftButton);
    Form6* f = newest();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->searchText(), PartButtonTerm(main->Mpos));
    EXPECT_TRUE(f->isVisible());
    f->unloadWindow();

    // The records window: the record's title.
    OpenGosyoSiryo(QString(), 3, family::GosyoRoot);
    auto* records = dynamic_cast<Form5*>(WindowRegistry::instance().find(WindowKind::Form5));
    ASSERT_NE(records, nullptr);
    records->activateWindow();
    records->panes()->waitWritten();
    QTest::mouseClick(records->Command8, Qt::LeftButton);
    f = newest();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->searchText(), S(u"雪中御返事"));
    f->unloadWindow();

    // The context menu over a viewer's pane: the selection.
    OpenGosyo(QString(), 2, 0, 0, 0, family::GosyoRoot);
    auto* viewer = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    viewer->panes()->waitWritten();
    SelectInPane(viewer->Web(1), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !viewer->Web(1)->selectedText().isEmpty(); }));
    const QString selected = viewer->Web(1)->selectedText();
    PopMenu(viewer->Web(1));
    ASSERT_NE(Menu1::current(), nullptr);
    Menu1::current()->MenuGo(1);
    ASSERT_TRUE(WaitFor([] { return newest() != nullptr; }));
    EXPECT_EQ(newest()->searchText(), selected);
}
