#include "support/FakeWindows.h"

namespace tavelor::test {

QStringList CallLog::of(const QString& name) const {
    QStringList out;
    for (const QString& e : m_entries) {
        if (e.startsWith(name + QLatin1Char(' ')))
            out.append(e.mid(name.size() + 1));
    }
    return out;
}

void ClearRegistry() {
    for (AppWindow* w : WindowRegistry::instance().windows())
        WindowRegistry::instance().remove(w);
}

} // namespace tavelor::test
