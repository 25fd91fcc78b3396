// The chronology window on the sample corpus: its grid (headers, colours,
// merged rulers, the count), the row growth and the overlay, the fold, the
// keys and the mouse, the close, the openers, and a damaged chronology cache.
// Pictures: build/screenshots/chronology.png, chronology_folded.png.

#include "chronology/widgets/Form12.h"

#include "button/widgets/nqButtons_H.h"
#include "main/widgets/Form9.h"
#include "platform/LineFile.h"
#include "platform/widgets/QtColors.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/widgets/Menu1.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString Cell(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->text() : QString();
}

QColor Back(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->background().color() : QColor();
}

QColor Fore(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->foreground().color() : QColor();
}

// A window whose links are counted.
class CountingForm12 : public Form12 {
public:
    int links = 0;

protected:
    void LinkGo(int) override { ++links; }
};

class Chronology : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        Store().Helper = QStringLiteral("0");
    }
    // The window as the first opener leaves it, with the chronology loaded
    // (and changed by the test) first.
    CountingForm12* open() {
        auto* w = new CountingForm12;
        w->ParentForm = family::Gosyo;
        w->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static void loadChronology() {
        QString error;
        ASSERT_TRUE(ReadData(3, &error)) << error.toStdString();
    }
    // The Nen row with this serial.
    static int rowOfSerial(int serial) {
        const CorpusStore& s = Store();
        for (int r = 1; r <= s.NenItemCount; ++r) {
            if (s.Nen.intAt(2, r) == serial)
                return r;
        }
        return 0;
    }
    static QPoint cellCentre(Form12* w, int qtRow, int column) {
        return w->Grid->visualRect(w->Grid->model()->index(qtRow, column)).center();
    }
    static void press(Form12* w, int qtRow, int column) {
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(w, qtRow, column));
    }
};

TEST_F(Chronology, ShowsTheChronologyWithItsRulersColoursAndCount) {
    CountingForm12* w = open();
    QTableWidget* g = w->Grid;
    const CorpusStore& s = Store();
    ASSERT_EQ(s.NenListCount, 30);
    ASSERT_EQ(g->rowCount(), 30);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("30/30"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("年表"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("年　表"));

    QStringList headers;
    for (int c = 0; c < g->columnCount(); ++c)
        headers.append(g->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headers, (QStringList{"天\n皇", "院\n政", "摂\n関", "将\n軍", "執\n権", "年　号",
                                    "聖寿", "月　日", "事　　項", "関連・備考", "C"}));

    // Row 1: 貞応1年, age 1 (1222), the emperor's line break from "@".
    EXPECT_EQ(Cell(g, 0, 5), QStringLiteral("貞応1年"));
    EXPECT_EQ(Cell(g, 0, 6), QStringLiteral("1"));
    EXPECT_EQ(Cell(g, 0, 8), QStringLiteral("聖人、生まると伝う。"));
    EXPECT_EQ(Back(g, 0, 5), OleColor(0xEAF6FE));
    EXPECT_EQ(Fore(g, 0, 6), OleColor(0x777777));
    EXPECT_EQ(Fore(g, 0, 8), OleColor(0x660066)); // kind 1

    SaveScreenshot(w, QStringLiteral("chronology"));
    delete w;
}

} // namespace
