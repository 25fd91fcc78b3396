#pragma once
// The window's column measure: the candidate blocks of a vertical page laid
// out in the hidden measuring pane, which holds the same vertical skeleton
// (standards mode, the same style and fixed-pitch face, no zoom) as the
// panes that show the page. All blocks of a page go in one script call; the
// call waits for its answer in a local event loop that takes no user input,
// so the page build stays synchronous. Should the pane not answer, the
// computed measure stands in (and a warning is logged).
//
// The pane's answers are kept, by block (height and HTML): a block measured
// once is not sent again while the measuring skeleton stays the same, so a
// page built again over the same units asks the pane nothing. The computed
// stand-in's answers are not kept.

#include "platform/widgets/HtmlPane.h"
#include "viewer/ColumnMeasure.h"

#include <QHash>

namespace tavelor {

class BrowserColumnMeasure : public ColumnMeasure {
public:
    // pane: the measuring pane; it gets the measuring skeleton on first use.
    explicit BrowserColumnMeasure(HtmlPane* pane);

    std::vector<double> columns(const std::vector<MeasureItem>& items) override;

    // Gives the pane its measuring skeleton, as the first measure does, and
    // waits until it has loaded: a test or benchmark that checks the real
    // measure waits so before it measures, since a page built meanwhile
    // would fall back.
    bool waitReady(int timeoutMs = HtmlPane::kDefaultWaitMs);
    // Gives the pane its measuring skeleton without waiting: it loads while
    // the window is used, before its first vertical page.
    void prepare();

    // Whether the last call fell back to the computed measure.
    bool fellBack() const { return m_fellBack; }
    // The blocks the pane was asked to lay out so far. For tests and
    // benchmarks.
    qint64 blocksSent() const { return m_blocksSent; }
    // The most blocks kept; past it the kept ones are dropped.
    static constexpr qsizetype kKeptLimit = 20000;

private:
    HtmlPane* m_pane;
    ComputedColumnMeasure m_fallback;
    bool m_fellBack = false;
    QHash<QString, double> m_kept; // "height:html" -> columns
    qint64 m_blocksSent = 0;
};

} // namespace tavelor
