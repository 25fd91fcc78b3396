// Page benchmark: a vertical page of the writings on the full-size synthetic
// corpus, from the call of the page build (Hyouji) to the moment every
// pane's new HTML has been set, with the real panes: the candidates measured
// in the hidden measuring pane in one batched call, the page assembled, and
// the bodies written into panes 1 to 4 (and the engine confirming each
// write). Also shown: the build alone with the computed measure, and the
// batched measure alone.
//
// A vertical page of the sutra the same way: from Hyouji's page build to
// both panes written, the lines of a chapter measured in one batch.
//
// Then what a sutra viewer adds to its load beside its page: its outline
// window (Form8), made and loaded hidden, both grids filled.
//
// Then the jump: in a real writings viewer (Form2), a mouse click on a unit
// link in the translation pane, to the moment every pane of the page it leads
// to has been written; in the vertical layout and, with the same end points,
// in the horizontal one.
//
// Then a documents page: in a real documents viewer (Form16), with the index
// in date order, from the call of Hyouji to every pane written, the header
// row fitted and the layout's snapshot taken again; vertical and horizontal.
//
//   page_window_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated first. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include "BenchWindows.h"
#include "app/widgets/RegisterWindows.h"
#include "corpus/StartViews.h"
#include "documents/widgets/Form16.h"
#include "platform/widgets/HtmlPane.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "sutra/SutraPage.h"
#include "sutra/widgets/Form8.h"
#include "text/Openers.h"
#include "text/WindowProtocol.h"
#include "viewer/WritingsPage.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include "PlantedSlowdown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tavelor;

namespace {

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %6.1f ms, 90%% %6.1f ms, best %6.1f ms, worst %6.1f ms\n", what,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.front(), ms.back());
}

// Processes events until the condition holds (false after timeoutMs).
bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A left click, as the window system delivers it, on the link of a pane
// whose address is href. False when the pane shows no such link.
bool ClickLink(HtmlPane* pane, const QString& href) {
    const QVariantList xy =
        pane->runScriptAndWait(QStringLiteral("(function(){var a=document.querySelector(\"a[href='%1']\");"
                                              "if(!a)return null;a.scrollIntoView();"
                                              "var r=a.getBoundingClientRect();"
                                              "return [r.left+r.width/2,r.top+r.height/2];})()")
                                   .arg(href))
            .toList();
    if (xy.size() != 2)
        return false;
    const double zoom = pane->zoomFactor();
    const QPointF at(xy[0].toDouble() * zoom, xy[1].toDouble() * zoom);
    QWidget* target = pane->focusProxy() ? pane->focusProxy() : pane;
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    return true;
}

// The jumps of one layout: from each start, a click on the link that names
// the target unit (written into the start's translation) until every pane of
// the target's page is written. False when a jump did not arrive.
bool MeasureJumps(Form2* f, int muki, const std::vector<std::pair<UnitPos, int>>& jumps,
                  std::vector<double>& ms) {
    CorpusStore& s = Store();
    for (const auto& [from, to] : jumps) {
        if (f->Muki1 != muki) {
            f->TateYoko();
            f->panes()->waitWritten();
        }
        const QString target = s.Dat(2, s.DatOrder(to));
        s.Dat.set(15, s.DatOrder(from.Lpos), QStringLiteral("問う。") + target + QStringLiteral("に同じ。"));
        f->Mpos = from.Mpos;
        f->Lpos = from.Lpos;
        f->Hyouji();
        f->panes()->waitWritten();
        QElapsedTimer t;
        t.start();
        if (!ClickLink(f->Web(2), target))
            return false;
        bench::PlantedSlowdown();
        if (!RunUntil([&] { return f->Lpos == to; }) || !f->panes()->waitWritten())
            return false;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto app = bench::MakeBenchApplication(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(40);
    const int rounds = options.rounds;
    if (!tool::StartFromCorpus(options.dir))
        return 1;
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
        bench::PlantedSlowdown();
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

    // The sutra's vertical page in its own panes.
    if (store.HokItemCount > 0) {
        window.hide();
        QWidget sutraWindow;
        ViewerPanes sutraPanes(SutraProfile(), &sutraWindow);
        for (int i = 1; i <= 4; ++i)
            sutraPanes.Web(i)->setGeometry(8, 8, 697, 300);
        sutraWindow.resize(737, 700);
        sutraWindow.show();
        sutraPanes.writeSkeletons(VerticalSkeletons(SutraProfile(), false));
        if (!sutraPanes.waitWritten()) {
            std::fprintf(stderr, "the sutra panes did not load\n");
            return 1;
        }
        std::vector<double> sutraWhole;
        std::vector<int> lines;
        for (int k = 0; k <= rounds; ++k) {
            SutraViewState s;
            s.Muki1 = 1;
            s.Lpos = 1 + static_cast<int>((static_cast<long long>(k) * 7919) % store.HokItemCount);
            QElapsedTimer t;
            t.start();
            const SutraDisplay d = BuildSutraDisplay(s, store, sutraPanes.measure(), none);
            sutraPanes.write(d.panes);
            bench::PlantedSlowdown();
            if (!sutraPanes.waitWritten()) {
                std::fprintf(stderr, "a sutra write did not complete\n");
                return 1;
            }
            // The first page only lets the engine lay the face out once.
            if (k > 0) {
                sutraWhole.push_back(t.nsecsElapsed() / 1e6);
                lines.push_back(s.TateStep);
            }
        }
        std::sort(lines.begin(), lines.end());
        std::printf("sutra pages: %d, lines a page: median %d (from %d to %d)\n", rounds,
                    lines[lines.size() / 2], lines.front(), lines.back());
        report("sutra vertical page, Hyouji to panes written:", sutraWhole);
    }

    // The outline each sutra viewer makes hidden when it loads; and the
    // placement it stores at the end of its load alone (x, y, w and h, each
    // written through to the settings file).
    {
        std::vector<double> outline, placement;
        const int made = std::max(2, rounds / 4);
        for (int k = 0; k <= made; ++k) {
            QElapsedTimer t;
            t.start();
            auto* o = new Form8;
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            o->ResizeEnd();
            const double store = t.nsecsElapsed() / 1e6;
            delete o;
            // The first one only lets the fonts be found once.
            if (k > 0) {
                outline.push_back(ms);
                placement.push_back(store);
            }
        }
        std::printf("outline entries: Sok %d, Kam %d\n", store.SokItemCount, store.KamItemCount);
        report("outline window made and loaded, hidden:", outline);
        report("  its placement stored alone:", placement);
    }

    // The jump in a real viewer, vertical and horizontal, the same end
    // points: each start's first unit links to a unit far away.
    window.hide();
    RegisterWindows();
    std::vector<std::pair<UnitPos, int>> jumps;
    for (int k = 0; k < std::min(rounds, 20); ++k) {
        const UnitPos& from = starts[static_cast<size_t>(k)];
        const int to = 1 + static_cast<int>((from.Lpos + 7919LL * (k + 1)) % store.DatOrderCount);
        if (to != from.Lpos)
            jumps.push_back({from, to});
    }
    OpenGosyo(QString(), jumps.front().first.Mpos, jumps.front().first.Lpos, 0, 1, family::GosyoRoot);
    Form2* viewer = bench::OpenedWindow<Form2>("writings viewer");
    if (!viewer)
        return 1;
    viewer->activateWindow();
    viewer->panes()->waitWritten();
    std::vector<double> vertical, horizontal;
    if (!MeasureJumps(viewer, 1, jumps, vertical) || !MeasureJumps(viewer, 0, jumps, horizontal)) {
        std::fprintf(stderr, "a jump did not arrive\n");
        return 1;
    }
    report("vertical jump, link click to every pane written:", vertical);
    report("horizontal jump, the same end points:", horizontal);

    if (store.SDatItemCount > 0) {
        Store().SKn = 1;
        ConvSDat2();
        ConvSMok();
        std::printf("document lines %d, documents %d\n", store.SDatOrderCount, store.SMokListCount);
        OpenSiryo(QString(), 1, 0, 0, 1, family::SiryoRoot);
        Form16* documents = bench::OpenedWindow<Form16>("documents viewer");
        if (!documents)
            return 1;
        documents->activateWindow();
        documents->panes()->waitWritten();
        for (int muki : {1, 0}) {
            if (muki == 0)
                documents->TateYoko();
            documents->panes()->waitWritten();
            std::vector<double> pages;
            for (int k = 0; k < rounds; ++k) {
                const int mpos =
                    1 + static_cast<int>((static_cast<long long>(k) * 7919) % store.SMokListCount);
                documents->Mpos = mpos;
                documents->Lpos = store.SMok.intAt(1, store.SMokList(mpos));
                QElapsedTimer t;
                t.start();
                documents->Hyouji();
                bench::PlantedSlowdown();
                if (!documents->panes()->waitWritten()) {
                    std::fprintf(stderr, "a documents page was not written\n");
                    return 1;
                }
                pages.push_back(t.nsecsElapsed() / 1e6);
            }
            report(muki == 1 ? "documents vertical page, Hyouji to every pane written:"
                             : "documents horizontal page, the same documents:",
                   pages);
        }
        documents->close();
    }
    Store().QuitFlag = 1;
    viewer->close();
    return 0;
}
