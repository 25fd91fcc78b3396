/*
 * Turns candidate HTML blocks into column counts by asking a browser pane for their laid-out
 * widths. columns first looks in the kept answers, then gathers the remaining distinct blocks into
 * one script call and divides the returned pixel widths by the width of a column. Both public ways
 * of getting ready go through prepare, which discards kept answers when the skeleton changes.
 */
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

void BrowserColumnMeasure::prepare() {
    const QString skeleton = VerticalSkeletons(WritingsProfile(), false).measuring;
    if (m_pane->document() != skeleton) {
        // Blocks measured in another skeleton may lay out otherwise.
        m_kept.clear();
        m_pane->setDocument(skeleton);
    }
}

bool BrowserColumnMeasure::waitReady(int timeoutMs) {
    prepare();
    return m_pane->waitLoaded(timeoutMs);
}

std::vector<double> BrowserColumnMeasure::columns(const std::vector<MeasureItem>& items) {
    m_fellBack = false;
    if (items.empty())
        return {};
    const bool loaded = waitReady(kAnswerTimeoutMs);
    // The blocks not kept yet, each once.
    std::vector<QString> keys;
    keys.reserve(items.size());
    std::vector<QString> blocks;
    QHash<QString, qsizetype> asked; // key -> index in blocks
    // A slot is an item's index in blocks and in the answer, or -1 when its columns were kept. For
    // items A, B, A with B kept, blocks is [A] and the slots are 0, -1, 0.
    std::vector<qsizetype> slot(items.size(), -1);
    std::vector<double> columns(items.size(), 0.0);
    for (size_t i = 0; i < items.size(); ++i) {
        const MeasureItem& item = items[i];
        // The height belongs to the key because the same HTML fills a different number of columns
        // at another height.
        keys.push_back(QString::number(item.heightPx) + QLatin1Char(':') + item.html);
        if (const auto kept = m_kept.constFind(keys.back()); kept != m_kept.cend()) {
            columns[i] = kept.value();
            continue;
        }
        const auto it = asked.constFind(keys.back());
        if (it != asked.cend()) {
            slot[i] = it.value();
            continue;
        }
        slot[i] = static_cast<qsizetype>(blocks.size());
        asked.insert(keys.back(), slot[i]);
        blocks.push_back(html::VerticalDiv(item.heightPx) + item.html);
    }
    if (!blocks.empty()) {
        bool ok = false;
        QVariant answer;
        if (loaded)
            answer = m_pane->runScriptAndWait(MeasureScript(blocks), kAnswerTimeoutMs, &ok);
        m_blocksSent += static_cast<qint64>(blocks.size());
        const QVariantList widths = answer.toList();
        // Widths are matched to blocks by position, so an answer of another length is unusable.
        // The whole list then goes to the fallback, kept items included, so one result never mixes
        // the two measures.
        if (!ok || widths.size() != static_cast<qsizetype>(blocks.size())) {
            qWarning("The measuring pane did not answer; the page is measured by the computed model.");
            m_fellBack = true;
            return m_fallback.columns(items);
        }
        // Dropping the kept answers here loses nothing for this call: those it needed are already
        // copied into columns.
        if (m_kept.size() + widths.size() > kKeptLimit)
            m_kept.clear();
        for (size_t i = 0; i < items.size(); ++i) {
            if (slot[i] < 0)
                continue;
            columns[i] = widths[slot[i]].toDouble() / html::kColumnPx;
            m_kept.insert(keys[i], columns[i]);
        }
    }
    return columns;
}

} // namespace tavelor
