#include "viewer/widgets/BrowserColumnMeasure.h"

#include "platform/widgets/HtmlPane.h"
#include "viewer/PageHtml.h"
#include "viewer/ViewerProfile.h"

#include <QVariantList>
#include <QtGlobal>

namespace tavelor {

namespace {
constexpr int kAnswerTimeoutMs = 10000;
}

BrowserColumnMeasure::BrowserColumnMeasure(HtmlPane* pane) : m_pane(pane) {}

bool BrowserColumnMeasure::ready() {
    const QString skeleton = VerticalSkeletons(WritingsProfile(), false).measuring;
    if (m_pane->document() != skeleton)
        m_pane->setDocument(skeleton);
    return m_pane->waitLoaded(kAnswerTimeoutMs);
}

std::vector<double> BrowserColumnMeasure::columns(const std::vector<MeasureItem>& items) {
    m_fellBack = false;
    if (items.empty())
        return {};
    std::vector<QString> blocks;
    blocks.reserve(items.size());
    for (const MeasureItem& item : items)
        blocks.push_back(html::VerticalDiv(item.heightPx) + item.html);
    bool ok = false;
    QVariant answer;
    if (ready())
        answer = m_pane->runScriptAndWait(MeasureScript(blocks), kAnswerTimeoutMs, &ok);
    const QVariantList widths = answer.toList();
    if (!ok || widths.size() != static_cast<qsizetype>(items.size())) {
        qWarning("The measuring pane did not answer; the page is measured by the computed model.");
        m_fellBack = true;
        return m_fallback.columns(items);
    }
    std::vector<double> columns;
    columns.reserve(items.size());
    for (const QVariant& w : widths)
        columns.push_back(w.toDouble() / html::kColumnPx);
    return columns;
}

} // namespace tavelor
