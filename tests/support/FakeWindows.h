#pragma once
// Fake windows for tests of the parts that drive windows: each records the
// calls it gets (with the positions it had at the time) into a shared log.

#include "store/Store.h"
#include "strings/Query.h"
#include "text/WindowProtocol.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tavelor::test {

// The log the fakes write into: "Form2#1 Hyouji Mpos=3 Lpos=40".
class CallLog {
public:
    void add(const QString& entry) { m_entries.append(entry); }
    const QStringList& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // The entries of one window ("Form2#1").
    QStringList of(const QString& name) const;
    // How many of one window's entries are the given call ("Hyouji").
    int count(const QString& name, const QString& call) const;

private:
    QStringList m_entries;
};

// The window-system side of a fake: visibility, state, pin, search box.
template <class Interface> class Fake : public Interface {
public:
    template <class... Args>
    Fake(CallLog* log, Args&&... args)
        : Interface(std::forward<Args>(args)...)
        , m_log(log) {
        static int serial = 0;
        m_name = KindName(this->kind()) + QLatin1Char('#') + QString::number(++serial);
    }

    const QString& name() const { return m_name; }
    bool shown = false;
    bool normal = true;
    bool pinned = false;
    bool escapeCloses = false;
    bool focused = false;
    QString box;
    std::uint32_t familyColor = 0;
    QString familyCaption;

    void showWindow() override {
        shown = true;
        record(QStringLiteral("show"));
    }
    void hideWindow() override {
        shown = false;
        record(QStringLiteral("hide"));
    }
    void restoreNormal() override {
        normal = true;
        record(QStringLiteral("restore"));
    }
    void giveFocus() override {
        focused = true;
        record(QStringLiteral("focus"));
    }
    bool isShown() const override { return shown; }
    bool isNormalState() const override { return normal; }
    void unloadWindow() override {
        record(QStringLiteral("unload"));
        WindowRegistry::instance().remove(this);
    }
    bool isPinned() const override { return pinned; }
    void setEscapeCloses(bool on) override {
        escapeCloses = on;
        record(QStringLiteral("CXL"));
    }
    QString searchText() const override { return box; }
    void setSearchText(const QString& text) override {
        box = text;
        record(QStringLiteral("Combo1=") + text);
    }
    void paintFamilyButton(std::uint32_t color, const QString& caption) override {
        familyColor = color;
        if (!caption.isEmpty())
            familyCaption = caption;
        record(QStringLiteral("family"));
    }
    void Hyouji() override { record(QStringLiteral("Hyouji")); }
    void Hyouji2() override { record(QStringLiteral("Hyouji2")); }
    void Kensaku(int clr) override { record(QStringLiteral("Kensaku ") + QString::number(clr)); }
    void ClevWrite() override { record(QStringLiteral("ClevWrite")); }
    void ResizeEnd() override { record(QStringLiteral("ResizeEnd")); }

    // Called after each recorded call with the call's name ("Hyouji",
    // "Kensaku 0"...): a test acts there (closes the window, starts an
    // opener, looks at the state).
    std::function<void(const QString& call)> onCall;

    // Records a call with the window's state at the time. A call on a window
    // that has left the registry is a fault of the caller.
    void record(const QString& call) {
        if (!WindowRegistry::instance().contains(this))
            ADD_FAILURE() << qPrintable(m_name) << " got " << qPrintable(call)
                          << " after it closed";
        checkPositions(call);
        if (m_log)
            m_log->add(m_name + QLatin1Char(' ') + call + state());
        if (onCall)
            onCall(call);
    }

protected:
    // The positions of the window, appended to each log entry.
    virtual QString state() const { return QString(); }
    // Checks, at a call that shows the window's item, that its positions lie
    // inside the views.
    virtual void checkPositions(const QString& call) const { (void)call; }
    static bool displays(const QString& call) {
        return call == QLatin1String("Hyouji") || call == QLatin1String("Hyouji2") ||
               call == QLatin1String("ClevWrite");
    }

private:
    CallLog* m_log;
    QString m_name;
};

// A position that must lie in 0..count (the views' bounds).
void ExpectInView(const QString& window, const char* member, qint32 value, qint32 count);

// Fakes of each window kind. Their log entries carry their positions, and
// every display call (Hyouji, Hyouji2, ClevWrite, ShowEdit) checks that the
// positions lie inside the current views.

// A window with nothing more than the protocol (the loader, the dialogs).
class FakePlain : public Fake<AppWindow> {
public:
    FakePlain(CallLog* log, WindowKind kind)
        : Fake<AppWindow>(log, kind) {}
};

// The main window (Form9) or the documents index (Form15).
class FakeList : public Fake<ListWindow> {
public:
    FakeList(CallLog* log, WindowKind kind)
        : Fake<ListWindow>(log, kind) {}
    void GetBack() override { record(QStringLiteral("GetBack")); }

protected:
    QString state() const override { return QStringLiteral(" Mpos=%1").arg(Mpos); }
    void checkPositions(const QString& call) const override {
        const CorpusStore& s = Store();
        if (displays(call))
            ExpectInView(name(), "Mpos", Mpos,
                         kind() == WindowKind::Form9 ? s.MokListCount : s.SMokListCount);
    }
};

// The records window.
class FakeRecords : public Fake<RecordsWindow> {
public:
    explicit FakeRecords(CallLog* log)
        : Fake<RecordsWindow>(log) {}
    void Text4_Click() override { record(QStringLiteral("Text4_Click")); }

protected:
    QString state() const override { return QStringLiteral(" Mpos=%1").arg(Mpos); }
    void checkPositions(const QString& call) const override {
        if (displays(call) && Mpos != 1050) // 1050: the scratch slot
            ExpectInView(name(), "Mpos", Mpos, Store().MokListCount);
    }
};

// The dictionary window.
class FakeDictionary : public Fake<DictionaryWindow> {
public:
    explicit FakeDictionary(CallLog* log)
        : Fake<DictionaryWindow>(log) {}

protected:
    QString state() const override { return QStringLiteral(" Dpos=%1").arg(Dpos); }
};

// The writings viewer (Form2) or the documents viewer (Form16). Its searches
// log the search option handed over (SplitMode).
class FakePagedViewer : public Fake<PagedViewerWindow> {
public:
    FakePagedViewer(CallLog* log, WindowKind kind)
        : Fake<PagedViewerWindow>(log, kind) {}
    void GetBack(int k) override { record(QStringLiteral("GetBack ") + QString::number(k)); }
    void Kensaku(int clr) override {
        record(QStringLiteral("Kensaku %1 split=%2").arg(clr).arg(SplitMode));
    }
    // A memo being edited: its commit is logged once.
    bool memoOpen = false;
    void commitPendingEdits() override {
        if (memoOpen)
            record(QStringLiteral("commitPendingEdits"));
        memoOpen = false;
    }

protected:
    QString state() const override {
        return QStringLiteral(" Mpos=%1 Lpos=%2").arg(Mpos).arg(Lpos);
    }
    void checkPositions(const QString& call) const override {
        if (!displays(call))
            return;
        const CorpusStore& s = Store();
        const bool writings = kind() == WindowKind::Form2;
        ExpectInView(name(), "Mpos", Mpos, writings ? s.MokListCount : s.SMokListCount);
        ExpectInView(name(), "Lpos", Lpos, writings ? s.DatOrderCount : s.SDatOrderCount);
    }
};

// The sutra viewer.
class FakeSutra : public Fake<SutraViewerWindow> {
public:
    explicit FakeSutra(CallLog* log)
        : Fake<SutraViewerWindow>(log) {}

protected:
    QString state() const override {
        return QStringLiteral(" Lpos=%1 Mpos=%2").arg(Lpos).arg(Mpos);
    }
    void checkPositions(const QString& call) const override {
        if (displays(call))
            ExpectInView(name(), "Lpos", Lpos, Store().HokItemCount);
    }
};

// The chronology. NenSort runs sort (when set) to rebuild NenList as the real
// window does from its display-item filter. Its position must lie in NenList
// when it selects its row (Hyouji2) and edits it (ShowEdit).
class FakeChronology : public Fake<ChronologyWindow> {
public:
    explicit FakeChronology(CallLog* log)
        : Fake<ChronologyWindow>(log) {}
    std::function<void()> sort;
    void NenSort() override {
        if (sort)
            sort();
        record(QStringLiteral("NenSort"));
    }
    void ShowEdit() override { record(QStringLiteral("ShowEdit")); }

protected:
    QString state() const override { return QStringLiteral(" Npos=%1").arg(Npos); }
    void checkPositions(const QString& call) const override {
        if (call == QLatin1String("Hyouji2") || call == QLatin1String("ShowEdit"))
            ExpectInView(name(), "Npos", Npos, Store().NenListCount);
    }
};

// Unloads every window still registered (the fakes of one test).
void ClearRegistry();

// The windows of one test: fakes opened by the test itself and fakes the
// factory creates for the openers, all logging into one CallLog. While it
// lives, the factory creates a fake for every kind that has one; at its end
// the factory, the registry and the openers' yield are left as before.
class FakeWorld {
public:
    FakeWorld();
    ~FakeWorld();
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    CallLog log;

    // Opens a fake as a window already on screen would be (registered now).
    template <class T, class... Args> T* add(Args&&... args) {
        auto w = std::make_unique<T>(&log, std::forward<Args>(args)...);
        T* raw = w.get();
        m_windows.push_back(std::move(w));
        return raw;
    }

    // The windows the factory created, in order.
    std::vector<AppWindow*> created;
    // Called for each window the factory creates, before any call reaches it.
    std::function<void(AppWindow*)> onCreate;
    // No window of the kind can be created from now on.
    void forbid(WindowKind kind);

private:
    AppWindow* create(WindowKind kind);
    std::vector<std::unique_ptr<AppWindow>> m_windows;
};

} // namespace tavelor::test
