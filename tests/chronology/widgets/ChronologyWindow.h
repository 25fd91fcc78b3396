#pragma once
// The chronology window's tests on the sample corpus: cell texts and
// colours, the serials shown, a window that counts its links and the rows
// it leaves and enters, and the fixture that opens it.

#include "chronology/widgets/Form12.h"

#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "text/WindowProtocol.h"

#include <QColor>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace tavelor::test {

inline QString Cell(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->text() : QString();
}

inline QColor Back(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->background().color() : QColor();
}

inline QColor Fore(QTableWidget* grid, int qtRow, int column) {
    const QTableWidgetItem* item = grid->item(qtRow, column);
    return item ? item->foreground().color() : QColor();
}

// The serials of the rows the chronology shows, in order.
inline std::vector<int> ShownSerials() {
    const CorpusStore& s = Store();
    std::vector<int> serials;
    for (int i = 1; i <= s.NenListCount; ++i)
        serials.push_back(s.Nen.intAt(2, s.NenList(i)));
    return serials;
}

// A window whose links, rows left and rows entered are counted.
class CountingForm12 : public Form12 {
public:
    int links = 0;
    int left = 0;
    int entered = 0;

protected:
    void LinkGo(int) override { ++links; }
    void leaveRow(int qtRow) override {
        ++left;
        Form12::leaveRow(qtRow);
    }
    void enterRow(int qtRow) override {
        ++entered;
        Form12::enterRow(qtRow);
    }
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
    // The centre of one cell, also inside a merged band.
    static QPoint cellCentre(Form12* w, int qtRow, int column) {
        const QTableWidget* g = w->Grid;
        return QPoint(g->columnViewportPosition(column) + g->columnWidth(column) / 2,
                      g->rowViewportPosition(qtRow) + g->rowHeight(qtRow) / 2);
    }
    static void press(Form12* w, int qtRow, int column) {
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(w, qtRow, column));
    }
};

} // namespace tavelor::test
