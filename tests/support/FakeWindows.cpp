/*
 * Supplies the log queries and the factory hookup behind the fake windows. FakeWorld registers one
 * creator per kind, and each leads to create, which builds the matching fake through add, so the
 * world owns it and it writes to the shared log. Tests then read that log back by window name.
 */
#include "support/FakeWindows.h"

#include "text/Openers.h"

namespace tavelor::test {

QStringList CallLog::of(const QString& name) const {
    QStringList out;
    for (const QString& e : m_entries) {
        // The trailing space keeps "Form2#1" from also taking the entries of "Form2#12".
        if (e.startsWith(name + QLatin1Char(' ')))
            out.append(e.mid(name.size() + 1));
    }
    return out;
}

int CallLog::count(const QString& name, const QString& call) const {
    int n = 0;
    // Only the first word is compared: "Kensaku 0 Mpos=3" counts for "Kensaku", never for "Kensaku
    // 0".
    for (const QString& e : of(name))
        n += e.section(QLatin1Char(' '), 0, 0) == call ? 1 : 0;
    return n;
}

// Both ends are allowed, so with a count of 0 only position 0 passes.
void ExpectInView(const QString& window, const char* member, qint32 value, qint32 count) {
    EXPECT_TRUE(value >= 0 && value <= count)
        << qPrintable(window) << " " << member << "=" << value << " outside 0.." << count;
}

void ClearRegistry() {
    for (AppWindow* w : WindowRegistry::instance().windows())
        WindowRegistry::instance().remove(w);
}

FakeWorld::FakeWorld() {
    for (WindowKind kind :
         {WindowKind::Form9, WindowKind::Form15, WindowKind::Form2, WindowKind::Form16,
          WindowKind::Form7, WindowKind::Form5, WindowKind::Form6, WindowKind::Form12})
        WindowFactory::instance().setCreator(kind, [this, kind] { return create(kind); });
}

// The creators capture this, so the factory drops them before the windows are destroyed.
FakeWorld::~FakeWorld() {
    WindowFactory::instance().clear();
    SetOpenerYield({});
    m_windows.clear();
    ClearRegistry();
}

// Tests can still open the kind through add, which bypasses the factory.
void FakeWorld::forbid(WindowKind kind) {
    WindowFactory::instance().setCreator(kind, {});
}

AppWindow* FakeWorld::create(WindowKind kind) {
    AppWindow* w = nullptr;
    switch (kind) {
    case WindowKind::Form9:
    case WindowKind::Form15:
        w = add<FakeList>(kind);
        break;
    case WindowKind::Form2:
    case WindowKind::Form16:
        w = add<FakePagedViewer>(kind);
        break;
    case WindowKind::Form7:
        w = add<FakeSutra>();
        break;
    case WindowKind::Form5:
        w = add<FakeRecords>();
        break;
    case WindowKind::Form6:
        w = add<FakeDictionary>();
        break;
    case WindowKind::Form12:
        w = add<FakeChronology>();
        break;
    default:
        return nullptr;
    }
    // Recorded before onCreate runs, so the callback already finds the window last in created.
    created.push_back(w);
    if (onCreate)
        onCreate(w);
    return w;
}

} // namespace tavelor::test
