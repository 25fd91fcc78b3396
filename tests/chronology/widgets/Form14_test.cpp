// The chronology's display-item dialog on the sample corpus: its boxes and
// the rule of the reported items, "確定" with and without a change as the
// chronology applies it, each kind of item and the lifetime on the sample's
// rows, "ｷｬﾝｾﾙ", Esc and the close box, the stored width, the place under
// the button and the pointer.
// Pictures: build/screenshots/display_items_dialog.png, and the chronology
// with each kind of item off, chronology_without_item_0.png .. _5.png, and
// with the lifetime only, chronology_lifetime.png.

#include "chronology/widgets/Form14.h"
#include "chronology/widgets/Form12.h"

#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A chronology whose re-sorts are counted.
class SortCountingForm12 : public Form12 {
public:
    int sorts = 0;
    void NenSort() override {
        ++sorts;
        Form12::NenSort();
    }
};

std::vector<int> ShownSerials() {
    const CorpusStore& s = Store();
    std::vector<int> serials;
    for (int i = 1; i <= s.NenListCount; ++i)
        serials.push_back(s.Nen.intAt(2, s.NenList(i)));
    return serials;
}

QString StoredWidth() {
    return GetSetting(QStringLiteral("@年設"), QStringLiteral("w"), QString());
}

class DisplayItems : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        Store().Helper = QStringLiteral("0");
    }
    SortCountingForm12* open() {
        auto* w = new SortCountingForm12;
        w->ParentForm = family::Gosyo;
        w->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Clicks "表示事項" and acts on the dialog.
    std::shared_ptr<ModalSeen> items(Form12* w, const std::function<void(Form14*)>& act) {
        auto seen = ActOnNextModal([act](QWidget* d) { act(static_cast<Form14*>(d)); });
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        EXPECT_TRUE(seen->seen);
        return seen;
    }
};

TEST_F(DisplayItems, TheBoxesAndTheRuleOfTheReportedItems) {
    CorpusStore& s = Store();
    s.NenSel = {1, 0, 0, 0, 0, 0, 1, 0};
    Form14 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
    EXPECT_EQ(dialog.Frame1->title(), QStringLiteral("表示項目"));
    const char16_t* captions[] = {u"国史一般の事項",    u"仏教一般の事項",
                                  u"本尊の書顕書写事項", u"聖人の消息著作事項",
                                  u"聖人門下の一般事項", u"聖人事跡の主要事項",
                                  u"｢…と伝う｣の事項",   u"聖人御在世のみ"};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(dialog.Check2[i]->text(), QString::fromUtf16(captions[i])) << i;
    EXPECT_EQ(dialog.Command1->text(), QStringLiteral("確定"));
    EXPECT_EQ(dialog.Command2->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(dialog.OpenState(), QStringLiteral("10000010"));
    EXPECT_EQ(dialog.Parent, QStringLiteral("@年設"));
    EXPECT_TRUE(dialog.Check2[6]->isEnabled());
    // The last kind off: box 6 can no longer change, and keeps its tick.
    dialog.Check2[0]->click();
    EXPECT_FALSE(dialog.Check2[6]->isEnabled());
    EXPECT_TRUE(dialog.Check2[6]->isChecked());
    dialog.Check2[7]->click();
    EXPECT_FALSE(dialog.Check2[6]->isEnabled());
    dialog.Check2[4]->click();
    EXPECT_TRUE(dialog.Check2[6]->isEnabled());

    // Opened with every kind off: box 6 disabled from the start.
    s.NenSel = {0, 0, 0, 0, 0, 0, 0, 1};
    Form14 off;
    EXPECT_FALSE(off.Check2[6]->isEnabled());
    EXPECT_FALSE(off.Check2[6]->isChecked());
}

TEST_F(DisplayItems, ConfirmWithoutAChangeRedoesNothing) {
    SortCountingForm12* w = open();
    w->SelRow(8);
    const int sorts = w->sorts;
    // Opened under the button, the pointer on ｷｬﾝｾﾙ.
    const QPoint corner = w->Command7->mapToGlobal(QPoint(0, w->Command7->height()));
    auto seen = items(w, [&](Form14* d) {
        SaveScreenshot(d, QStringLiteral("display_items_dialog"));
        EXPECT_EQ(QCursor::pos(), d->Command2->mapToGlobal(d->Command2->rect().center()));
        EXPECT_TRUE(d->Command2->hasFocus());
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_NEAR(seen->topLeft.x(), corner.x(), 1);
    EXPECT_NEAR(seen->topLeft.y(), corner.y(), 1);
    EXPECT_EQ(w->sorts, sorts);
    EXPECT_EQ(w->Npos, 8);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("182"));
    EXPECT_EQ(Store().NenChanged, 0);
    EXPECT_EQ(Store().DlgCancel, 0);
    EXPECT_TRUE(WaitFor([&] { return w->Grid->hasFocus(); }));
    EXPECT_FALSE(StoredWidth().isEmpty());
    delete w;
}

TEST_F(DisplayItems, AChangeFindsTheRowAgainAndSearchesTheNewView) {
    SortCountingForm12* w = open();
    // Serial 182 (row 8, 宝治合戦) is of kind 0 (the national history):
    // with that kind off, the shown row before it.
    w->SelRow(8);
    items(w, [](Form14* d) {
        QTest::mouseClick(d->Check2[0], Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(Store().NenSel, (std::array<int, 8>{0, 1, 1, 1, 1, 1, 1, 0}));
    // The dated rows, then those of unknown date, that are not of kind 0.
    const std::vector<int> shown = ShownSerials();
    ASSERT_EQ(shown.size(), 131u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 15),
              (std::vector<int>{175, 178, 179, 180, 184, 185, 189, 190, 191, 192, 193, 194, 195,
                                196, 199}));
    EXPECT_EQ(shown[15], 201);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("180"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("131/170"));
    EXPECT_EQ(Store().NenChanged, 0);
    EXPECT_TRUE(WaitFor([&] { return w->Grid->hasFocus(); }));

    // A query in the box: counted again over the new view.
    w->Combo1->setText(QStringLiteral("将軍"));
    items(w, [](Form14* d) {
        QTest::mouseClick(d->Check2[0], Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/3"));
    EXPECT_EQ(w->Label4->text(), QStringLiteral("177"));
    EXPECT_TRUE(m_notices.notFound.isEmpty());
    // Without hits in the new view: the notice, once.
    items(w, [](Form14* d) {
        QTest::mouseClick(d->Check2[0], Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_EQ(m_notices.notFound.size(), 1);
    delete w;
}

TEST_F(DisplayItems, TheLifetimeKeepsItsSerials) {
    // Serials spread over the centuries: row r gets r × 60.
    QString error;
    ASSERT_TRUE(ReadData(3, &error)) << error.toStdString();
    CorpusStore& s = Store();
    for (int r = 1; r <= s.NenItemCount; ++r)
        s.Nen.set(2, r, QString::number(r * 60));
    SortCountingForm12* w = open();
    items(w, [](Form14* d) {
        QTest::mouseClick(d->Check2[7], Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    std::vector<int> lifetime;
    for (int r = 3; r <= 26; ++r)
        lifetime.push_back(r * 60); // 180 .. 1560
    EXPECT_EQ(ShownSerials(), lifetime);
    delete w;
}

// The events the grid shows, as its event column holds them.
QStringList ShownEvents(Form12* w) {
    QStringList events;
    for (int row = 0; row < w->Grid->rowCount(); ++row) {
        const QTableWidgetItem* item = w->Grid->item(row, 8);
        events.append(item ? item->text() : QString());
    }
    return events;
}

TEST_F(DisplayItems, EachKindOfItemHidesExactlyTheRowsOfItsKind) {
    SortCountingForm12* w = open();
    const CorpusStore& s = Store();
    // One event of each kind, by its text.
    const char16_t* known[] = {
        u"蒙古の国書、到来す。",           // 0 国史一般
        u"某尼、畠を寺に寄進す。",         // 1 仏教一般
        u"聖人、本尊を図顕して某に授与す。", // 2 本尊の書顕書写
        u"『雪中御返事』を尼に送る。",     // 3 聖人の消息著作
        u"門下の僧、下総にて法門を弘む。", // 4 聖人門下の一般
        u"聖人、初めて法門を説く。",       // 5 聖人事跡の主要事項
    };
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        items(w, [kind](Form14* d) {
            QTest::mouseClick(d->Check2[static_cast<size_t>(kind)], Qt::LeftButton);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
        });
        std::array<int, 8> expectedItems{1, 1, 1, 1, 1, 1, 1, 0};
        expectedItems[static_cast<size_t>(kind)] = 0;
        EXPECT_EQ(s.NenSel, expectedItems);
        // Every row but those of the kind, in table order.
        std::vector<int> others;
        int ofKind = 0;
        for (int r = 1; r <= s.NenItemCount; ++r) {
            if (s.Nen.intAt(15, r) == kind)
                ++ofKind;
            else
                others.push_back(s.Nen.intAt(2, r));
        }
        EXPECT_GT(ofKind, 0);
        EXPECT_EQ(ShownSerials(), others);
        const QStringList events = ShownEvents(w);
        EXPECT_EQ(events.size(), static_cast<qsizetype>(others.size()));
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(events.contains(QString::fromUtf16(known[k])), k != kind)
                << QString::fromUtf16(known[k]).toStdString();
        }
        SaveScreenshot(w, QStringLiteral("chronology_without_item_%1").arg(kind));
        items(w, [kind](Form14* d) {
            QTest::mouseClick(d->Check2[static_cast<size_t>(kind)], Qt::LeftButton);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
        });
        EXPECT_EQ(ShownEvents(w).size(), s.NenItemCount);
    }
    delete w;
}

TEST_F(DisplayItems, TheLifetimeKeepsTheDatedRowsOfTheSample) {
    SortCountingForm12* w = open();
    const CorpusStore& s = Store();
    items(w, [](Form14* d) {
        QTest::mouseClick(d->Check2[7], Qt::LeftButton);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    // The rows with a year (the lifetime and the months after it); those of
    // unknown date go.
    std::vector<int> dated;
    for (int r = 1; r <= s.NenItemCount; ++r) {
        if (!s.Nen(13, r).isEmpty())
            dated.push_back(s.Nen.intAt(2, r));
    }
    EXPECT_GE(dated.size(), 30u);
    EXPECT_LT(static_cast<int>(dated.size()), s.NenItemCount);
    EXPECT_EQ(ShownSerials(), dated);
    const QStringList events = ShownEvents(w);
    EXPECT_TRUE(events.contains(QStringLiteral("聖人、生まると伝う。")));
    EXPECT_TRUE(events.contains(QStringLiteral("門下、聖人の遺骨を山中に納む。")));
    EXPECT_FALSE(events.contains(QStringLiteral("『春初御消息』を記す。")));
    // The picture shows the end: the months after the founder's death, and
    // no row of unknown date.
    w->Grid->scrollToBottom();
    SaveScreenshot(w, QStringLiteral("chronology_lifetime"));
    delete w;
}

TEST_F(DisplayItems, CancelEscAndTheCloseBoxKeepTheItemsAndStoreTheWidth) {
    SortCountingForm12* w = open();
    const auto before = Store().NenSel;
    const int sorts = w->sorts;
    const std::pair<const char*, std::function<void(Form14*)>> closes[] = {
        {"ｷｬﾝｾﾙ", [](Form14* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); }},
        {"Esc", [](Form14* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](Form14*) {}}, // closed by its close box
    };
    int width = 0;
    for (const auto& [what, close] : closes) {
        SCOPED_TRACE(what);
        DeleteSetting(QStringLiteral("@年設"));
        items(w, [&, close = close](Form14* d) {
            width = d->width();
            QTest::mouseClick(d->Check2[0], Qt::LeftButton);
            QTest::mouseClick(d->Check2[5], Qt::LeftButton);
            close(d);
        });
        EXPECT_EQ(Store().NenSel, before);
        EXPECT_EQ(Store().DlgCancel, 1);
        EXPECT_EQ(w->sorts, sorts);
        EXPECT_FALSE(StoredWidth().isEmpty());
        EXPECT_TRUE(WaitFor([&] { return w->Grid->hasFocus(); }));
    }
    EXPECT_GT(width, 0);
    delete w;
}

} // namespace
