// Page benchmark: a vertical page of the writings on the full-size synthetic
// corpus, from the call of the page build (Hyouji) to the moment every
// pane's new HTML has been set, with the real panes: the candidates measured
// in the hidden measuring pane in one batched call, the page assembled, and
// the bodies written into panes 1 to 4 (and the engine confirming each
// write). Also shown: the build alone with the computed measure, and the
// batched measure alone.
//
//   page_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated in memory. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "corpus/SyntheticCorpus.h"
#include "platform/widgets/AppSetup.h"
#include "platform/widgets/HtmlPane.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "viewer/WritingsPage.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace tavelor;

namespace {

// The orders as the program computes them at start: the system's own order,
// every category listed.
void setUpOrders() {
    CorpusStore& s = Store();
    s.CSel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %6.1f ms, 90%% %6.1f ms, best %6.1f ms, worst %6.1f ms\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.front(), ms.back());
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    PrepareApplication();
    QApplication app(argc, argv);
    SetUpApplication();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    int rounds = 40;
    QString dir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            dir = args[i];
    }
    if (dir.isEmpty()) {
        std::printf("generating the full-size corpus in memory\n");
        tool::GenerateCorpus(1.0);
    } else {
        Store().DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
        QString error;
        if (!ReadData(0, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
    }
    setUpOrders();
    const CorpusStore& store = Store();
    std::printf("units %d, writings %d\n", store.DatOrderCount, store.MokListCount);

    // The window's panes in the vertical layout.
    QWidget window;
    ViewerPanes panes(WritingsProfile(), &window);
    for (int i = 1; i <= 7; ++i)
        panes.Web(i)->setGeometry(8, 8, 697, 300);
    window.resize(737, 700);
    window.show();
    panes.writeSkeletons(VerticalSkeletons(WritingsProfile(), false));
    if (!panes.waitWritten()) {
        std::fprintf(stderr, "the panes did not load\n");
        return 1;
    }

    // Starting units spread over the corpus, each a writing's first unit or
    // one inside it.
    std::vector<UnitPos> starts;
    for (int k = 0; k < rounds; ++k) {
        const int mpos = 1 + static_cast<int>((static_cast<long long>(k) * 7919) % store.MokListCount);
        const int first = store.Mok.intAt(1, store.MokList(mpos));
        starts.push_back({mpos, first + (k % 3 == 0 ? 0 : 1)});
    }
    NoHighlight none;
    ComputedColumnMeasure computed;

    // One untimed page, so that the engine has laid out the face once.
    {
        WritingsViewState s;
        s.Muki1 = 1;
        s.Mpos = starts[0].Mpos;
        s.Lpos = starts[0].Lpos;
        panes.write(BuildWritingsDisplay(s, store, panes.measure(), none).panes);
        panes.waitWritten();
    }

    std::vector<double> whole, coreOnly, measureOnly;
    std::vector<int> units;
    for (const UnitPos& start : starts) {
        WritingsViewState s;
        s.Muki1 = 1;
        s.Mpos = start.Mpos;
        s.Lpos = start.Lpos;
        QElapsedTimer t;
        t.start();
        const WritingsDisplay d = BuildWritingsDisplay(s, store, panes.measure(), none);
        panes.write(d.panes);
        if (!panes.waitWritten()) {
            std::fprintf(stderr, "a write did not complete\n");
            return 1;
        }
        whole.push_back(t.nsecsElapsed() / 1e6);
        units.push_back(s.PageUnits);

        WritingsViewState c;
        c.Muki1 = 1;
        c.Mpos = start.Mpos;
        c.Lpos = start.Lpos;
        t.restart();
        BuildWritingsDisplay(c, store, computed, none);
        coreOnly.push_back(t.nsecsElapsed() / 1e6);

        // The batched measure of the same candidates alone.
        std::vector<MeasureItem> items;
        const WritingsWalker walker(store, false);
        UnitPos pos = start;
        for (int k = 0; k < 35; ++k) {
            const int row = store.DatOrder(pos.Lpos);
            items.push_back({256, store.Dat(8, row)});
            items.push_back({288, store.Dat(15, row)});
            const UnitPos before = pos;
            walker.Down(pos);
            if (pos.Lpos == before.Lpos || pos.Mpos != before.Mpos)
                break;
        }
        t.restart();
        panes.measure().columns(items);
        measureOnly.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(units.begin(), units.end());
    std::printf("pages: %d, units a page: median %d (from %d to %d)\n", rounds,
                units[units.size() / 2], units.front(), units.back());
    report("vertical page, Hyouji to every pane written:", whole);
    report("  the build alone, computed measure:", coreOnly);
    report("  the batched measure alone (up to 70 blocks):", measureOnly);
    return 0;
}
