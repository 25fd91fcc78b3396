/*
 * Feeds skeleton documents and body writes to a window's HTML panes, keeping each pane's state in
 * parallel arrays indexed from 1. A page goes from write straight to send, or waits in m_held
 * until release sends it. send joins it to a staged skeleton or queues it in m_pending, which
 * flush empties once the pane is loaded. m_shown keeps the last script sent; both the staging of
 * skeletons and the skipping of unchanged pages draw on it.
 */
#include "viewer/widgets/ViewerPanes.h"

#include "platform/widgets/HtmlPane.h"
#include "viewer/PageHtml.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace tavelor {

ViewerPanes::ViewerPanes(const ViewerProfile& profile, QWidget* owner, Measuring measuring)
    : QObject(owner), m_profile(profile) {
    for (int i = 1; i <= profile.paneCount; ++i) {
        auto* pane = new HtmlPane(owner);
        pane->setObjectName(QStringLiteral("Web_%1").arg(i));
        pane->addScript(QStringLiteral("tavelor-wheel"), WheelScript());
        pane->setDocument(EmptyPaneDocument());
        // Each change of the loaded state sets the zoom again and sends the writes queued while
        // the document loaded. The flag can be ignored because flush checks isLoaded itself.
        connect(pane, &HtmlPane::loadedChanged, this, [this, i, pane](bool) {
            pane->setZoomFactor(m_zoom);
            flush(i);
        });
        m_panes[static_cast<size_t>(i)] = pane;
    }
    if (measuring == Measuring::None)
        return;
    m_measuring = new HtmlPane(owner);
    m_measuring->setObjectName(QStringLiteral("Web9"));
    m_measuring->resize(37, 45);
    m_measuring->hide();
    m_measure = std::make_unique<BrowserColumnMeasure>(m_measuring);
    m_measure->prepare();
}

ViewerPanes::~ViewerPanes() = default;

HtmlPane* ViewerPanes::Web(int i) const {
    if (i < 1 || i > m_profile.paneCount)
        return nullptr;
    return m_panes[static_cast<size_t>(i)];
}

void ViewerPanes::writeSkeletons(const SkeletonSet& set) {
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        const QString& doc = set.panes[static_cast<size_t>(i)];
        if (doc.isEmpty())
            continue;
        HtmlPane* pane = m_panes[static_cast<size_t>(i)];
        // Writes meant for the old document go with it.
        auto& pending = m_pending[static_cast<size_t>(i)];
        // Read before pending.clear(), since a queue with writes in it means the pane does not
        // show its page yet. A second skeleton before the next write finds m_shown empty, so the
        // m_staged test below is what keeps it waiting too; the newer skeleton replaces the older.
        const bool showsPage = pane->isLoaded() && pending.empty() &&
                               !m_shown[static_cast<size_t>(i)].isEmpty();
        pending.clear();
        m_held[static_cast<size_t>(i)] = PaneWrite();
        if (showsPage || !m_staged[static_cast<size_t>(i)].isEmpty()) {
            // Its page stays until the next one comes with the skeleton.
            m_staged[static_cast<size_t>(i)] = doc;
            // Emptied so that release finds a difference and sends the next page even when its
            // script is the same as the last one.
            m_shown[static_cast<size_t>(i)].clear();
            continue;
        }
        m_shown[static_cast<size_t>(i)].clear();
        pane->setDocument(doc);
    }
    if (m_measuring && !set.measuring.isEmpty() && m_measuring->document() != set.measuring)
        m_measuring->setDocument(set.measuring);
}

void ViewerPanes::write(const PaneWrites& writes) {
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        const PaneWrite& w = writes[static_cast<size_t>(i)];
        if (!w.write)
            continue;
        if (m_holds == 0) {
            send(i, w);
            continue;
        }
        // The later page replaces the held one; a background or a scroll the
        // later one leaves alone stays as the held one set it.
        PaneWrite& held = m_held[static_cast<size_t>(i)];
        // Copied before the overwrite. If the held write sets a background and a scroll and the
        // later one has an empty background and PaneScroll::None, the result is the later html
        // with the earlier background and scroll.
        const PaneWrite before = held;
        held = w;
        if (before.write) {
            if (held.background.isEmpty())
                held.background = before.background;
            if (held.scroll == PaneScroll::None)
                held.scroll = before.scroll;
        }
    }
    if (m_holds == 0)
        applyStaged();
}

void ViewerPanes::send(int i, const PaneWrite& w) {
    QString script = BodyWriteScript(w.html, w.background, w.scroll);
    m_shown[static_cast<size_t>(i)] = script;
    ++m_writesSent;
    ++m_sentTo[static_cast<size_t>(i)];
    if (putStaged(i, script))
        return;
    // Reached with no skeleton staged or with one that has just begun to load; flush sends the
    // script now if the pane is loaded, else it stays queued for loadedChanged.
    m_pending[static_cast<size_t>(i)].push_back(std::move(script));
    flush(i);
}

bool ViewerPanes::putStaged(int i, const QString& then) {
    const QString staged = std::exchange(m_staged[static_cast<size_t>(i)], QString());
    if (staged.isEmpty())
        return false;
    HtmlPane* pane = m_panes[static_cast<size_t>(i)];
    if (pane->rewriteDocument(staged, SkeletonSwapScript(staged) + then))
        return true;
    // A document came meanwhile: the skeleton loads (a write waits for it).
    pane->setDocument(staged);
    return false;
}

void ViewerPanes::applyStaged() {
    for (int i = 1; i <= m_profile.paneCount; ++i)
        putStaged(i, QString());
}

void ViewerPanes::hold() {
    ++m_holds;
}

void ViewerPanes::release() {
    // After two holds the first release takes the count from 2 to 1 and returns; the second
    // reaches 0 and sends. A release without a hold does nothing.
    if (m_holds == 0 || --m_holds > 0)
        return;
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        PaneWrite held = std::exchange(m_held[static_cast<size_t>(i)], PaneWrite());
        if (!held.write)
            continue;
        // The same script on the same document leaves the pane as it is.
        if (BodyWriteScript(held.html, held.background, held.scroll) == m_shown[static_cast<size_t>(i)])
            continue;
        send(i, held);
    }
    applyStaged();
}

void ViewerPanes::flush(int i) {
    HtmlPane* pane = m_panes[static_cast<size_t>(i)];
    if (!pane->isLoaded())
        return;
    auto& pending = m_pending[static_cast<size_t>(i)];
    while (!pending.empty()) {
        pane->runScript(pending.front());
        pending.pop_front();
    }
}

void ViewerPanes::setZoom(double factor) {
    m_zoom = factor;
    for (int i = 1; i <= m_profile.paneCount; ++i)
        m_panes[static_cast<size_t>(i)]->setZoomFactor(factor);
}

bool ViewerPanes::waitWritten(int timeoutMs, const std::vector<int>& only) {
    // During a hold the staged skeletons stay staged and the held writes unsent, so a true result
    // does not cover them.
    if (m_holds == 0)
        applyStaged();
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end())
            continue;
        HtmlPane* pane = m_panes[static_cast<size_t>(i)];
        if (!pane->waitLoaded(timeoutMs))
            return false;
        flush(i);
        // Scripts run in order: when this one answers, the writes before it ran.
        bool ok = false;
        pane->runScriptAndWait(QStringLiteral("1"), timeoutMs, &ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace tavelor
