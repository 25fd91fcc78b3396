// Refresh benchmark: the refresh of the open windows after a selection change
// on the full-size synthetic corpus, with the real main window (Form9) and a
// real writings viewer (Form2) open, from the call of ConvGos (through the
// selection's confirmation, as the selection dialog confirms) until the
// screen shows the result: the windows' own paint events handled, every pane
// the viewer wrote has run its HTML (a script round trip) and drawn the frame
// that holds it (a probe of two animation frames sent right behind the
// write). A refresh that writes no pane ends with the paint events.
//
// Cases, each with a horizontal and a vertical viewer:
//   - the viewer's page stays: the edition 0 -> 31 and 31 -> 0 on a unit
//     that both list, one category off, the same category on again;
//   - the viewer's page changes: the edition 0 -> 31 on a unit of a writing
//     that edition 31 does not list, and the shown unit's own category off
//     (either moves the viewer to the first entry of the new contents). Each
//     round of these starts, untimed, from the start's selection with the
//     viewer back on its unit.
// Each case is timed over the rounds (21 unless told), the engine idle
// between rounds; the medians are printed with the goal line (each under
// 50 ms), with the medians of the steps on the way (the call returned, the
// windows painted, the panes' writes run), the panes written per refresh,
// and, for comparison, the time to the frames of probes sent only after the
// writes had answered (which may miss the frame that holds the writes).
//
//   refresh_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated in memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise; the goal is for a display (QT_QPA_PLATFORM
// =xcb on Xvfb).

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

#include "PlantedSlowdown.h"

#include <QApplication>
#include <QGuiApplication>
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

// The position in the writings' text order of the unit with system number
// sys (Dat field 2); 0 when the views do not list it.
int ListedAt(const QString& sys) {
    const CorpusStore& s = Store();
    for (int i = 1; i <= s.DatOrderCount; ++i) {
        if (s.Dat(2, s.DatOrder(i)) == sys)
            return i;
    }
    return 0;
}

// Puts the viewer on a unit, as a jump to it does, and lets it keep the
// unit's numbers for the next refresh.
void ShowUnit(Form2* viewer, const QString& sys) {
    viewer->Lpos = ListedAt(sys);
    viewer->Mpos = GetGosNo(viewer->Lpos);
    viewer->Hyouji();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(viewer, &deactivate);
    Settle(viewer);
}

struct Case {
    const char* what;
    std::function<void(SelectionChoice&)> apply;
    // The unit the viewer is put on, from the start's selection, before
    // each round (empty: the case goes on from where the last one left).
    QString startAt;
};

struct Timing {
    std::vector<double> whole, calls, painted, run, late;
    int writes = 0;
};

// One refresh timed to the screen.
bool TimeRefresh(Form2* viewer, const SelectionChoice& c, Timing& t) {
    ViewerPanes& panes = *viewer->panes();
    const std::vector<int> before = bench::WritesSent(panes);
    QElapsedTimer timer;
    timer.start();
    ConfirmSelection(c, Store().Gk);
    bench::PlantedSlowdown();
    t.calls.push_back(timer.nsecsElapsed() / 1e6);
    // The probes of the frames that hold the writes, behind them.
    const std::vector<int> written = bench::WrittenSince(panes, before);
    const std::vector<int> probed = bench::StartFrameProbes(panes, written, "benchFrame");
    // The windows' own paint events (the grids, the boxes).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    t.painted.push_back(timer.nsecsElapsed() / 1e6);
    if (!written.empty() && !panes.waitWritten(15000, written))
        return false;
    t.run.push_back(timer.nsecsElapsed() / 1e6);
    if (written.empty()) {
        t.whole.push_back(t.painted.back());
        t.late.push_back(t.painted.back());
        return true;
    }
    // A pane that was loading a document when the call returned is probed
    // once its write has run.
    std::vector<int> unprobed;
    for (int i : written) {
        if (std::find(probed.begin(), probed.end(), i) == probed.end())
            unprobed.push_back(i);
    }
    bench::StartFrameProbes(panes, unprobed, "benchFrame");
    // For comparison: probes sent only now, after the answers, as this
    // benchmark first did. Their first frame may come after the one that
    // holds the writes.
    bench::StartFrameProbes(panes, written, "benchLate");
    if (!bench::WaitForFrameProbes(panes, written, "benchFrame"))
        return false;
    t.whole.push_back(timer.nsecsElapsed() / 1e6);
    if (!bench::WaitForFrameProbes(panes, written, "benchLate"))
        return false;
    t.late.push_back(timer.nsecsElapsed() / 1e6);
    t.writes += static_cast<int>(written.size());
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto app = bench::MakeBenchApplication(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(21);
    const int rounds = options.rounds;
    if (!tool::StartFromCorpus(options.dir))
        return 1;

    // Unit A: inside a writing that edition 31 lists too (else the switch
    // would move it to the first entry), in the middle of that edition's
    // contents. Unit B: in a writing that edition 31 does not list.
    CorpusStore& s = Store();
    s.Gk = 31;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    const QString unitA = s.Dat(2, s.DatOrder(std::max(1, s.DatOrderCount / 3)));
    tool::BuildStartViews();
    const SelectionChoice start = CurrentSelection();
    QString unitB;
    {
        s.Gk = 31;
        ConvDat2();
        std::vector<bool> inEdition(static_cast<size_t>(s.DatItemCount) + 1, false);
        for (int i = 1; i <= s.DatOrderCount; ++i)
            inEdition[static_cast<size_t>(s.DatOrder(i))] = true;
        tool::BuildStartViews();
        for (int i = s.DatOrderCount / 2; i <= s.DatOrderCount && unitB.isEmpty(); ++i) {
            const int row = s.DatOrder(i);
            if (!inEdition[static_cast<size_t>(row)])
                unitB = s.Dat(2, row);
        }
    }
    std::printf("units %d, writings %d\n", s.DatOrderCount, s.MokListCount);
    if (unitB.isEmpty()) {
        std::fprintf(stderr, "every unit is in edition 31\n");
        return 1;
    }

    // The cases with no window open: the views' rebuild alone.
    const std::vector<Case> keepCases = {
        {"edition 0 -> 31", [](SelectionChoice& c) { c.gk = 31; }, {}},
        {"edition 31 -> 0", [](SelectionChoice& c) { c.gk = 0; }, {}},
        {"one category off", [](SelectionChoice& c) { c.csel[2] = 0; }, {}},
        {"the category on again", [](SelectionChoice& c) { c.csel[2] = 1; }, {}},
    };
    {
        std::vector<std::vector<double>> ms(keepCases.size());
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < keepCases.size(); ++k) {
                SelectionChoice c = CurrentSelection();
                keepCases[k].apply(c);
                QElapsedTimer t;
                t.start();
                ConfirmSelection(c, s.Gk);
                ms[k].push_back(t.nsecsElapsed() / 1e6);
            }
        }
        for (size_t k = 0; k < keepCases.size(); ++k)
            std::printf("%-10s %-34s median %6.1f ms\n", "no window", keepCases[k].what,
                        tool::Median(ms[k]));
    }
    ConfirmSelection(start, s.Gk);

    RegisterWindows();
    auto* main = new Form9;
    main->Mpos = 1;
    main->show();
    main->Hyouji();

    const int lpos = ListedAt(unitA);
    const int mpos = GetGosNo(lpos);
    if (lpos == 0 || mpos == 0) {
        std::fprintf(stderr, "the unit %s is not listed\n", unitA.toUtf8().constData());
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
    std::printf("viewer at writing %d, unit %d (category %d); category %d switched; "
                "unit %s is not in edition 31\n",
                mpos, lpos, own, other, unitB.toUtf8().constData());

    std::vector<Case> cases = keepCases;
    cases.push_back({"page changes: edition 0 -> 31", [](SelectionChoice& c) { c.gk = 31; }, unitB});
    cases.push_back({"page changes: its category off",
                     [own](SelectionChoice& c) { c.csel[static_cast<size_t>(own)] = 0; }, unitA});

    bool allMet = true;
    for (int muki : {0, 1}) {
        if (viewer->Muki1 != muki) {
            viewer->TateYoko();
            Settle(viewer);
        }
        ShowUnit(viewer, unitA);
        std::vector<Timing> t(cases.size());
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < cases.size(); ++k) {
                if (!cases[k].startAt.isEmpty()) {
                    ConfirmSelection(start, s.Gk);
                    ShowUnit(viewer, cases[k].startAt);
                }
                SelectionChoice c = CurrentSelection();
                cases[k].apply(c);
                if (!TimeRefresh(viewer, c, t[k]))
                    return 1;
                Settle(viewer);
            }
            // The cases that keep the page start from unit A again.
            ConfirmSelection(start, s.Gk);
            ShowUnit(viewer, unitA);
        }
        for (size_t k = 0; k < cases.size(); ++k) {
            const std::vector<double>& ms = t[k].whole;
            const double median = tool::Median(ms);
            const bool met = median < kGoalMs;
            allMet = allMet && met;
            std::printf("%-10s %-34s median %6.1f ms (the call %5.1f, painted %5.1f, written %5.1f; "
                        "probed after the answers %5.1f), best %6.1f, worst %6.1f, "
                        "panes written %4.1f a refresh: %s\n",
                        muki ? "vertical" : "horizontal", cases[k].what, median,
                        tool::Median(t[k].calls), tool::Median(t[k].painted),
                        tool::Median(t[k].run), tool::Median(t[k].late),
                        *std::min_element(ms.begin(), ms.end()),
                        *std::max_element(ms.begin(), ms.end()),
                        static_cast<double>(t[k].writes) / rounds, met ? "met" : "NOT met");
        }
    }
    std::printf("goal (each case's median under %.0f ms to the screen, %d rounds, on %s): %s\n",
                kGoalMs, rounds, qPrintable(QGuiApplication::platformName()),
                allMet ? "met" : "NOT met");
    Store().QuitFlag = 1;
    viewer->close();
    delete main;
    return 0;
}
