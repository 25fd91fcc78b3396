#pragma once
// The HTML panes of a text viewer window: Web(1) .. Web(n) and the hidden
// measuring pane Web9, with what puts documents and pages into them. The
// records window uses them too, without Web9.
//
// The window (the writings viewer Form2, and the sutra and documents viewers
// after it) owns one ViewerPanes, places the panes (ApplyArrangement), and
//   YokoInit / TateInit:  panes.writeSkeletons(HorizontalSkeletons(profile))
//                         or VerticalSkeletons(profile, TateFold != 0);
//   Hyouji:               WritingsDisplay d = BuildWritingsDisplay(state,
//                             Store(), panes.measure(), marker);
//                         panes.write(d.panes);  ... the boxes from d ...
//   resize:               panes.setZoom(clientWidth / ZoomBaseW).
// A skeleton replaces a pane's document; body writes that arrive before it
// has loaded wait, per pane and in order, and each runs as one script (the
// body, the background and the scroll together). Writes are the only part
// of a redisplay that may complete after Hyouji returns.
//
// A pane that shows a page keeps it until the next one is there: a skeleton
// given to it waits for the pane's next body write, and the two go in one
// script that rewrites the document in place (a layout switch or a change of
// the settings never shows empty panes while the page is measured and
// built). A skeleton whose pane gets no write in the next redisplay goes in
// alone at its end. A pane with no page yet loads its skeleton at once.
// The measuring pane gets its document when the panes are made, so the first
// vertical page need not wait for it.
//
// A refresh after a selection change holds the writes (hold ... release):
// each pane then gets the last page written meanwhile, and only when it
// differs from the page the pane shows; a pane whose page did not change is
// not written at all (it keeps its scroll and selection).

#include "platform/widgets/HtmlPane.h"
#include "viewer/PaneWrites.h"
#include "viewer/ViewerProfile.h"
#include "viewer/widgets/BrowserColumnMeasure.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <vector>

class QWidget;

namespace tavelor {

class ViewerPanes : public QObject {
    Q_OBJECT
public:
    // Whether the window measures vertical pages in a pane of its own (the
    // text viewers) or shows no vertical pages at all (the records and
    // dictionary windows).
    enum class Measuring { Pane, None };

    // Creates the panes as children of owner (the window moves them into
    // their containers); each starts with an empty document. The measuring
    // pane stays hidden.
    ViewerPanes(const ViewerProfile& profile, QWidget* owner, Measuring measuring = Measuring::Pane);
    ~ViewerPanes() override;

    const ViewerProfile& profile() const { return m_profile; }
    // Pane i, 1 <= i <= paneCount; nullptr outside.
    HtmlPane* Web(int i) const;
    // The measuring pane and its measure; only with Measuring::Pane (else
    // Web9 is nullptr and measure must not be called).
    HtmlPane* Web9() const { return m_measuring; }
    ColumnMeasure& measure() {
        Q_ASSERT(m_measure);
        return *m_measure;
    }

    // The skeletons of a layout: each given document replaces its pane's.
    void writeSkeletons(const SkeletonSet& set);
    // A redisplay's body writes.
    void write(const PaneWrites& writes);
    // Holds the body writes until release, which writes each pane's last
    // held page where it differs from what the pane shows. Holds nest.
    void hold();
    void release();
    bool holding() const { return m_holds > 0; }
    // The body writes sent to the panes so far (release's skipped ones not
    // counted). For tests and benchmarks.
    int writesSent() const { return m_writesSent; }
    int writesSent(int pane) const { return m_sentTo[static_cast<size_t>(pane)]; }
    // The zoom of panes 1..n (the measuring pane keeps its own).
    void setZoom(double factor);
    double zoom() const { return m_zoom; }

    // Waits (in a local event loop that takes no user input) until every
    // write given so far has run in its pane (in the given panes only, when
    // some are given); false when a pane's document did not load, or its
    // writes did not run, within the deadline (each pane's own, stretched as
    // HtmlPane stretches its waits). For tests and benchmarks.
    bool waitWritten(int timeoutMs = HtmlPane::kDefaultWaitMs, const std::vector<int>& only = {});

private:
    void flush(int pane);
    void send(int pane, const PaneWrite& write);
    // Puts in pane's staged skeleton, if it has one: in place, with then run
    // right after it, while the pane's document is loaded (true); else by
    // loading it, then left to the caller (false, as with no skeleton).
    bool putStaged(int pane, const QString& then);
    // The skeletons still waiting for a write go in alone.
    void applyStaged();

    const ViewerProfile& m_profile;
    std::array<HtmlPane*, kMaxPanes + 1> m_panes{};
    HtmlPane* m_measuring = nullptr;
    std::unique_ptr<BrowserColumnMeasure> m_measure;
    std::array<std::deque<QString>, kMaxPanes + 1> m_pending;
    // The last body script each pane was given since its document loaded
    // (empty: none, or a new document).
    std::array<QString, kMaxPanes + 1> m_shown;
    // The skeleton each pane showing a page gets with its next write (empty:
    // none).
    std::array<QString, kMaxPanes + 1> m_staged;
    // The writes held for each pane (write false: none).
    PaneWrites m_held{};
    int m_holds = 0;
    int m_writesSent = 0;
    std::array<int, kMaxPanes + 1> m_sentTo{};
    double m_zoom = 1;
};

} // namespace tavelor
