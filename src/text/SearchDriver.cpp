/*
 * Runs one press of a search button around the host's own search: it settles whether the press
 * searches or clears, keeps the history and tells the host what to show. A scope guard pairs the
 * start and end calls on every way out once a run has begun.
 */
#include "text/SearchDriver.h"

#include "strings/Query.h"

namespace tavelor {

namespace {

// Pairs searchStarts with searchEnds and marks the search running, however
// the search ends.
class Running {
public:
    Running(SearchDriverHost& host, bool& flag) : m_host(host), m_flag(flag) {
        m_flag = true;
        m_host.searchStarts();
    }
    ~Running() {
        // The flag falls only after searchEnds, so a call to Kensaku made from inside it still
        // gets -1.
        m_host.searchEnds();
        m_flag = false;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    SearchDriverHost& m_host;
    bool& m_flag;
};

} // namespace

int SearchDriver::Kensaku(int clr) {
    if (m_running)
        return -1;
    if (BlankQuery(m_host.boxText()))
        clr = 1;
    if (clr == 1)
        m_host.setBoxText(QString());

    m_host.counterLit(false);
    const Running running(m_host, m_running);
    m_host.boxLostFocus();

    // A clear has emptied the box by now, so the history is left alone and the search gets an
    // empty text.
    const QString text = m_host.boxText();
    if (!text.isEmpty() && !m_history.contains(text)) {
        m_history.prepend(text);
        m_host.historyChanged(m_history);
    }

    const int hits = m_host.search(text);
    SplitMode = 0;
    m_host.counterLit(hits > 0);
    m_host.Hyouji();

    if (clr == 0 && hits == 0) {
        m_host.refineShown(false);
        m_host.notFound();
    } else if (clr == 0) {
        m_host.refineShown(true);
    }
    return clr;
}

} // namespace tavelor
