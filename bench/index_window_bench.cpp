// Documents index benchmark: one "絞込" (two refreshes of the documents'
// list and of every window over it) on the full-size synthetic corpus, with
// the real index and one real documents viewer on screen, holding a query of
// its own. Timed from the call of Command14_Click until the viewer's panes
// have run every write the refresh sent them (a script round trip), then the
// undo ("解除") likewise; the call alone is printed beside it. Medians over
// the rounds. No goal is set; the figures are printed.
//
//   index_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated in memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "BenchWindows.h"
#include "app/widgets/RegisterWindows.h"
#include "corpus/StartViews.h"
#include "documents/widgets/Form15.h"
#include "documents/widgets/Form16.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const auto app = bench::MakeBenchApplication(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(9);
    if (!tool::StartFromCorpus(options.dir))
        return 1;
    CorpusStore& s = Store();
    s.Helper = QStringLiteral("0");
    RegisterWindows();
    if (s.SMokListCount == 0) {
        std::fprintf(stderr, "the corpus has no documents\n");
        return 1;
    }

    ShowSirMokuji(QString(), 1);
    auto* index = bench::OpenedWindow<Form15>("documents index");
    OpenSiryo(QString(), 1, 0, 0, 0, family::SiryoRoot);
    auto* viewer = bench::OpenedWindow<Form16>("documents viewer");
    if (!index || !viewer) {
        std::fprintf(stderr, "the index or the documents viewer did not open\n");
        return 1;
    }
    viewer->panes()->waitWritten();
    // The viewer holds a query: every refresh searches it again.
    viewer->setSearchText(s.SDat(9, s.SDatOrder(2)).left(2));
    viewer->Kensaku(0);
    viewer->panes()->waitWritten();
    index->showNormal();

    // The first character of the first title: many hits.
    const QString term = s.SMok(4, s.SMokList(1)).left(1);
    std::vector<double> refine, undo, refineCall, undoCall;
    int hits = 0;
    int written = 0;
    for (int k = 0; k < options.rounds; ++k) {
        index->Combo1->setText(term);
        index->Command1_Click();
        hits = index->search().Srn();
        if (hits == 0)
            break;
        ViewerPanes& panes = *viewer->panes();
        std::vector<int> before = bench::WritesSent(panes);
        QElapsedTimer timer;
        timer.start();
        index->Command14_Click();
        refineCall.push_back(timer.nsecsElapsed() / 1e6);
        const int refineWrites = bench::WaitForWritesSince(panes, before);
        refine.push_back(timer.nsecsElapsed() / 1e6);
        before = bench::WritesSent(panes);
        timer.restart();
        index->Command15_Click();
        undoCall.push_back(timer.nsecsElapsed() / 1e6);
        const int undoWrites = bench::WaitForWritesSince(panes, before);
        undo.push_back(timer.nsecsElapsed() / 1e6);
        if (refineWrites < 0 || undoWrites < 0)
            return 1;
        written += refineWrites + undoWrites;
    }
    std::printf("documents %d, document lines %d\n", s.SMokItemCount, s.SDatOrderCount);
    if (refine.empty()) {
        std::printf("no hit for \"%s\"\n", qPrintable(term));
        return 1;
    }
    std::printf("絞込 by \"%s\" (%d hits), one documents viewer open, to the panes written: "
                "median %.1f ms (the call %.1f; from %.1f to %.1f, %zu rounds)\n",
                qPrintable(term), hits, median(refine), median(refineCall),
                *std::min_element(refine.begin(), refine.end()),
                *std::max_element(refine.begin(), refine.end()), refine.size());
    std::printf("解除 afterwards, to the panes written: median %.1f ms (the call %.1f)\n",
                median(undo), median(undoCall));
    std::printf("panes written over %zu rounds: %d\n", refine.size(), written);
    // The windows go before the application.
    for (AppWindow* w : WindowRegistry::instance().windows())
        delete dynamic_cast<QWidget*>(w);
    return 0;
}
