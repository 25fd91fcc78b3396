/*
 * Small decisions for the viewer windows, each worked out from its arguments, the store or a
 * clock; only the click guard keeps state between calls.
 */
#include "viewer/ViewerFrameRules.h"

#include "store/Store.h"

#include <QElapsedTimer>
#include <memory>

namespace tavelor {

bool PageBoxKeepsKey(int keyAscii, QStringView kept) {
    constexpr int kBackspace = 8;
    constexpr int kCtrlC = 3;
    constexpr int kCtrlV = 22;
    if (keyAscii == kBackspace || keyAscii == kCtrlC || keyAscii == kCtrlV)
        return true;
    // The range test comes first because QChar holds 16 bits: 0x10030 must not be cut down to "0".
    return keyAscii > 0 && keyAscii <= 0xFFFF && kept.contains(QChar(keyAscii));
}

ClickGuard::ClickGuard(Clock clock)
    : m_clock(std::move(clock)) {
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

bool ClickGuard::take() {
    const qint64 now = m_clock();
    const bool taken = !m_any || now - m_last > kMinGapMs;
    // Refused clicks move the mark too: after a click at 0 ms, those at 40 and 80 are both refused
    // and one at 131 is taken.
    m_last = now;
    m_any = true;
    return taken;
}

QString TitleUpToBlank(const QString& title) {
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank < 0 ? title : title.left(blank);
}

QString WritingTitle(const CorpusStore& store, int mpos) {
    if (mpos < 1 || mpos > store.MokListCount)
        return QString();
    return store.Mok(10, store.MokList(mpos));
}

} // namespace tavelor
