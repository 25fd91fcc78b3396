// Refresh benchmark: the refresh of the open windows after a selection change
// on the full-size synthetic corpus, with the real main window (Form9) and a
// real writings viewer (Form2) open, from the call of ConvGos (through the
// selection's confirmation, as the selection dialog confirms) until every
// pane the viewer wrote has confirmed its HTML by a script round trip (a
// refresh that writes no pane ends with the call).
//
// Cases, each with a horizontal and a vertical viewer: the edition 0 -> 31,
// 31 -> 0, one category off, the same category on again. Each case is timed
// over the rounds (21 unless told), the engine idle between rounds; the
// medians are printed with the goal line.
//
//   refresh_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated in memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "BenchWindows.h"
#include "app/widgets/RegisterWindows.h"
#include "corpus/StartViews.h"
#include "main/EditionSelection.h"
#include "main/widgets/Form9.h"
#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavelor;

namespace {

constexpr double kGoalMs = 50;

// Lets the engine and the event loop settle: every pane has answered and no
// event waits.
void Settle(Form2* viewer) {
    viewer->panes()->waitWritten();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Case {
    const char* what;
    std::function<void(SelectionChoice&)> apply;
};

} // namespace

int main(int argc, char* argv[]) {
    const auto app = bench::MakeBenchApplication(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(21);
    const int rounds = options.rounds;
    if (!tool::StartFromCorpus(options.dir))
        return 1;

    // The viewer shows a unit inside a writing that edition 31 lists too
    // (else the switch would move it to the first entry), in the middle of
    // that edition's contents.
    CorpusStore& s = Store();
    s.Gk = 31;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    const QString unit = s.Dat(2, s.DatOrder(std::max(1, s.DatOrderCount / 3)));
    // Back to the start's views.
    tool::BuildStartViews();
    std::printf("units %d, writings %d\n", s.DatOrderCount, s.MokListCount);

    // The cases with no window open: the views' rebuild alone.
    const std::vector<Case> cases = {
        {"edition 0 -> 31", [](SelectionChoice& c) { c.gk = 31; }},
        {"edition 31 -> 0", [](SelectionChoice& c) { c.gk = 0; }},
        {"one category off", [](SelectionChoice& c) { c.csel[2] = 0; }},
        {"the category on again", [](SelectionChoice& c) { c.csel[2] = 1; }},
    };
    {
        std::vector<std::vector<double>> ms(cases.size());
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < cases.size(); ++k) {
                SelectionChoice c = CurrentSelection();
                cases[k].apply(c);
                QElapsedTimer t;
                t.start();
                ConfirmSelection(c, s.Gk);
                ms[k].push_back(t.nsecsElapsed() / 1e6);
            }
        }
        for (size_t k = 0; k < cases.size(); ++k)
            std::printf("%-10s %-24s median %6.1f ms\n", "no window", cases[k].what, tool::Median(ms[k]));
    }

    RegisterWindows();
    auto* main = new Form9;
    main->Mpos = 1;
    main->show();
    main->Hyouji();

    int lpos = 0;
    for (int i = 1; i <= s.DatOrderCount && lpos == 0; ++i) {
        if (s.Dat(2, s.DatOrder(i)) == unit)
            lpos = i;
    }
    const int mpos = GetGosNo(lpos);
    if (lpos == 0 || mpos == 0) {
        std::fprintf(stderr, "the unit %s is not listed\n", unit.toUtf8().constData());
        return 1;
    }
    const int own = ValInt(s.Mok(9, s.MokList(mpos)));
    const int other = 2;
    OpenGosyo(QString(), 0, lpos, 0, 0, family::GosyoRoot);
    Form2* viewer = bench::OpenedWindow<Form2>("writings viewer");
    if (!viewer)
        return 1;
    viewer->activateWindow();
    Settle(viewer);
    if (own == other) {
        std::fprintf(stderr, "the unit shown is in the category switched\n");
        return 1;
    }
    std::printf("viewer at writing %d, unit %d (category %d); category %d switched\n", mpos, lpos,
                own, other);

    bool allMet = true;
    for (int muki : {0, 1}) {
        if (viewer->Muki1 != muki) {
            viewer->TateYoko();
            Settle(viewer);
        }
        // The viewer keeps the unit it shows, as when the dialog comes to
        // the front.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(viewer, &deactivate);
        std::vector<std::vector<double>> ms(cases.size()), calls(cases.size());
        int writes = 0;
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < cases.size(); ++k) {
                SelectionChoice c = CurrentSelection();
                cases[k].apply(c);
                ViewerPanes* panes = viewer->panes();
                std::vector<int> sentBefore;
                for (int i = 1; i <= 7; ++i)
                    sentBefore.push_back(panes->writesSent(i));
                QElapsedTimer t;
                t.start();
                ConfirmSelection(c, s.Gk);
                calls[k].push_back(t.nsecsElapsed() / 1e6);
                // The panes written: each confirms its HTML.
                std::vector<int> written;
                for (int i = 1; i <= 7; ++i) {
                    if (panes->writesSent(i) != sentBefore[static_cast<size_t>(i - 1)])
                        written.push_back(i);
                }
                if (!written.empty() && !panes->waitWritten(15000, written)) {
                    std::fprintf(stderr, "a write did not complete\n");
                    return 1;
                }
                ms[k].push_back(t.nsecsElapsed() / 1e6);
                writes += static_cast<int>(written.size());
                Settle(viewer);
            }
        }
        if (viewer->Lpos != lpos)
            std::printf("  (the viewer moved to unit %d)\n", viewer->Lpos);
        for (size_t k = 0; k < cases.size(); ++k) {
            const double median = tool::Median(ms[k]);
            const bool met = median < kGoalMs;
            allMet = allMet && met;
            std::printf("%-10s %-24s median %6.1f ms (the call %5.1f), best %6.1f ms, worst %6.1f ms: %s\n",
                        muki ? "vertical" : "horizontal", cases[k].what, median, tool::Median(calls[k]),
                        *std::min_element(ms[k].begin(), ms[k].end()),
                        *std::max_element(ms[k].begin(), ms[k].end()), met ? "met" : "NOT met");
        }
        std::printf("  panes written over %d refreshes: %d\n", rounds * static_cast<int>(cases.size()),
                    writes);
    }
    std::printf("goal (each case's median under %.0f ms, %d rounds): %s\n", kGoalMs, rounds,
                allMet ? "met" : "NOT met");
    Store().QuitFlag = 1;
    viewer->close();
    delete main;
    return 0;
}
