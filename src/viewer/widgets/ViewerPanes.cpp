#include "viewer/widgets/ViewerPanes.h"

#include "platform/widgets/HtmlPane.h"
#include "viewer/PageHtml.h"

#include <QElapsedTimer>
#include <QWidget>

namespace tavelor {

ViewerPanes::ViewerPanes(const ViewerProfile& profile, QWidget* owner, Measuring measuring)
    : QObject(owner), m_profile(profile) {
    for (int i = 1; i <= profile.paneCount; ++i) {
        auto* pane = new HtmlPane(owner);
        pane->setObjectName(QStringLiteral("Web_%1").arg(i));
        pane->addScript(QStringLiteral("tavelor-wheel"), WheelScript());
        pane->setDocument(EmptyPaneDocument());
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
        // Writes meant for the old document go with it.
        m_pending[static_cast<size_t>(i)].clear();
        m_panes[static_cast<size_t>(i)]->setDocument(doc);
    }
    if (m_measuring && !set.measuring.isEmpty() && m_measuring->document() != set.measuring)
        m_measuring->setDocument(set.measuring);
}

void ViewerPanes::write(const PaneWrites& writes) {
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        const PaneWrite& w = writes[static_cast<size_t>(i)];
        if (!w.write)
            continue;
        m_pending[static_cast<size_t>(i)].push_back(BodyWriteScript(w.html, w.background, w.scroll));
        flush(i);
    }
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

bool ViewerPanes::waitWritten(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        HtmlPane* pane = m_panes[static_cast<size_t>(i)];
        const int left = timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !pane->waitLoaded(left))
            return false;
        flush(i);
        // Scripts run in order: when this one answers, the writes before it ran.
        bool ok = false;
        pane->runScriptAndWait(QStringLiteral("1"), std::max(1, timeoutMs - static_cast<int>(timer.elapsed())), &ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace tavelor
