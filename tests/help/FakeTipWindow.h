#pragma once
// A balloon window for tests of the help without a display: it records what
// the tooltip object tells it, and can be made to vanish as a window does
// with its owner.

#include "help/cTooltip.h"

#include <QStringList>
#include <memory>

namespace tavelor::test {

// What the fakes of one test record.
struct TipLog {
    int made = 0;        // windows made
    bool refuse = false; // the maker makes none
    bool alive = true;   // the windows exist
    int dpi = 96;
    QString face; // the last font
    int pixelHeight = 0;
    QStringList changes; // objectNames of the tools reported changed
};

class FakeTipWindow : public TipWindow {
public:
    explicit FakeTipWindow(TipLog* log)
        : m_log(log) {}
    bool exists() const override { return m_log->alive; }
    QObject* handle() const override { return const_cast<QObject*>(&m_handle); }
    bool acceptsTool(const QObject* control) const override {
        return !control->objectName().startsWith(QLatin1String("nowindow"));
    }
    int dpiY() const override { return m_log->dpi; }
    void setFont(const QString& face, int pixelHeight) override {
        m_log->face = face;
        m_log->pixelHeight = pixelHeight;
    }
    std::uint32_t backColor() const override { return m_back; }
    void setBackColor(std::uint32_t color) override { m_back = color; }
    std::uint32_t foreColor() const override { return m_fore; }
    void setForeColor(std::uint32_t color) override { m_fore = color; }
    void toolChanged(QObject* tool) override { m_log->changes.append(tool->objectName()); }

private:
    TipLog* m_log;
    QObject m_handle;
    std::uint32_t m_back = 0x00E1FFFF;
    std::uint32_t m_fore = 0x00000000;
};

// A maker of fakes that write into log.
inline TipWindowMaker FakeTipMaker(TipLog* log) {
    return [log](QObject*, cTooltip*) -> std::unique_ptr<TipWindow> {
        if (log->refuse)
            return nullptr;
        ++log->made;
        return std::make_unique<FakeTipWindow>(log);
    };
}

} // namespace tavelor::test
