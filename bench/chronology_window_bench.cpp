// Chronology benchmark: the redisplay of the chronology window (Hyouji) on
// the full-size synthetic corpus, with the real window on screen: the time
// from the call of Hyouji to its return (drawing on again), and to the first
// paint of the grid after it, for
//   - the whole chronology, 7,200 rows, after another view (every cell
//     written anew);
//   - the same folded (one row per era and year), after another view;
//   - a redisplay over the view shown (after the categories changed), which
//     writes only the relations cells that differ;
//   - a refine ("絞込") by the first word of the first event, and its undo
//     ("解除"), each from the click to its return.
// Goals (medians): 150 ms, 150 ms and 30 ms, each to the return and to the
// first paint; 400 ms for a refine and its undo together. Shown besides: the whole chronology after an empty view, when
// every cell of the grid is made.
//
//   chronology_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated in memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "BenchWindows.h"
#include "chronology/ChronologyView.h"
#include "chronology/widgets/Form12.h"
#include "corpus/StartViews.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

// Counts the paints of a widget.
class PaintWatch : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

struct Timing {
    std::vector<double> toReturn;
    std::vector<double> toPaint;
};

// One redisplay timed to its return and to the grid's next paint.
void timeHyouji(Form12& w, PaintWatch& watch, Timing& t) {
    const int before = watch.paints;
    QElapsedTimer timer;
    timer.start();
    w.Hyouji();
    bench::PlantedSlowdown();
    t.toReturn.push_back(timer.nsecsElapsed() / 1e6);
    while (watch.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t.toPaint.push_back(timer.nsecsElapsed() / 1e6);
}

// The whole chronology in the view (the lifetime item counts only at 1, so
// 2 lets every kind through and keeps every year); or, between two timed
// redisplays, another view (kinds 1 and 4 left out), so that each timed one
// writes its cells anew.
void wholeView() {
    CorpusStore& s = Store();
    s.NenSel = {1, 1, 1, 1, 1, 1, 1, 2};
    SortChronologyView(s);
}
void otherView() {
    CorpusStore& s = Store();
    s.NenSel = {1, 0, 1, 1, 0, 1, 1, 2};
    SortChronologyView(s);
}

bool report(const char* what, const Timing& t, double goal) {
    const double ret = median(t.toReturn);
    const double paint = median(t.toPaint);
    std::printf("%-40s to return %6.1f ms, to first paint %6.1f ms (goal %3.0f ms)\n", what, ret,
                paint, goal);
    return ret < goal && paint < goal;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto app = bench::MakeBenchApplication(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(15);
    const int rounds = options.rounds;
    if (!tool::StartFromCorpus(options.dir, {3}))
        return 1;
    CorpusStore& s = Store();
    s.Helper = QStringLiteral("0");

    Form12 w;
    w.show();
    PaintWatch watch;
    w.Grid->viewport()->installEventFilter(&watch);
    QCoreApplication::processEvents();
    std::printf("chronology rows %d\n", s.NenItemCount);

    Timing first, whole, folded, unchanged;
    // From an empty view (a grid of one row) to the whole chronology.
    s.NenSel = {0, 0, 0, 0, 0, 0, 0, 0};
    SortChronologyView(s);
    w.Hyouji();
    wholeView();
    timeHyouji(w, watch, first);
    for (int k = 0; k < rounds; ++k) {
        otherView();
        w.Hyouji();
        wholeView();
        timeHyouji(w, watch, whole);
    }
    std::printf("rows shown %d\n", w.Grid->rowCount());

    // The unchanged view: each round another category switched off.
    for (int k = 0; k < rounds; ++k) {
        s.CSel[static_cast<size_t>(k % 10)] = 0;
        timeHyouji(w, watch, unchanged);
        s.CSel[static_cast<size_t>(k % 10)] = 1;
    }

    w.Command13_Click();
    for (int k = 0; k < rounds; ++k) {
        otherView();
        w.Hyouji();
        wholeView();
        timeHyouji(w, watch, folded);
    }
    std::printf("rows folded %d\n", w.Grid->rowCount());

    // Refine and undo over the whole chronology, unfolded.
    w.Command13_Click();
    s.NenSel = {1, 1, 1, 1, 1, 1, 1, 0};
    SortChronologyView(s);
    w.Hyouji();
    const QString word = s.Nen(14, s.NenList(1)).left(2);
    std::vector<double> refine, undo, both;
    int hits = 0;
    for (int k = 0; k < rounds; ++k) {
        w.Combo1->setText(word);
        w.Kensaku(0);
        hits = w.search().Srn();
        if (hits == 0)
            break;
        QElapsedTimer timer;
        timer.start();
        w.Command14->click();
        bench::PlantedSlowdown();
        const double refined = timer.nsecsElapsed() / 1e6;
        timer.restart();
        w.Command15->click();
        bench::PlantedSlowdown();
        const double undone = timer.nsecsElapsed() / 1e6;
        refine.push_back(refined);
        undo.push_back(undone);
        both.push_back(refined + undone);
    }

    std::printf("%-40s to return %6.1f ms, to first paint %6.1f ms (once)\n",
                "7,200 rows after an empty view:", first.toReturn[0], first.toPaint[0]);
    bool met = report("7,200 rows, built afresh:", whole, 150);
    met = report("folded, built afresh:", folded, 150) && met;
    met = report("unchanged view, relations only:", unchanged, 30) && met;
    if (both.empty()) {
        std::printf("refine and undo: no hit for \"%s\"\n", qPrintable(word));
        met = false;
    } else {
        std::printf("%-40s refine %6.1f ms, undo %6.1f ms, together %6.1f ms (goal 400 ms)\n",
                    qPrintable(QStringLiteral("refine by \"%1\", %2 hits:").arg(word).arg(hits)),
                    median(refine), median(undo), median(both));
        met = median(both) < 400 && met;
    }
    std::printf("goals (medians 150, 150, 30 and 400 ms): %s\n", met ? "met" : "NOT met");
    return 0;
}
