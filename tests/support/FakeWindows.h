#pragma once
// Fake windows for tests of the parts that drive windows: each records the
// calls it gets (with the positions it had at the time) into a shared log.

#include "text/WindowProtocol.h"

#include <QStringList>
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

private:
    QStringList m_entries;
};

// The window-system side of a fake: visibility, state, pin, search box.
template <class Interface>
class Fake : public Interface {
public:
    template <class... Args>
    Fake(CallLog* log, Args&&... args) : Interface(std::forward<Args>(args)...), m_log(log) {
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

    void showWindow() override { shown = true; record(QStringLiteral("show")); }
    void hideWindow() override { shown = false; record(QStringLiteral("hide")); }
    void restoreNormal() override { normal = true; record(QStringLiteral("restore")); }
    void giveFocus() override { focused = true; record(QStringLiteral("focus")); }
    bool isShown() const override { return shown; }
    bool isNormalState() const override { return normal; }
    void unloadWindow() override {
        record(QStringLiteral("unload"));
        WindowRegistry::instance().remove(this);
    }
    bool isPinned() const override { return pinned; }
    void setEscapeCloses(bool on) override { escapeCloses = on; record(QStringLiteral("CXL")); }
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

    // Records a call with the window's state at the time.
    void record(const QString& call) {
        if (m_log)
            m_log->add(m_name + QLatin1Char(' ') + call + state());
    }

protected:
    // The positions of the window, appended to each log entry.
    virtual QString state() const { return QString(); }

private:
    CallLog* m_log;
    QString m_name;
};

// Unloads every window still registered (the fakes of one test).
void ClearRegistry();

} // namespace tavelor::test
