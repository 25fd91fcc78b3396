#pragma once
// The balloon tooltip of one window. A tool is a control of the window with
// its help text: when the mouse rests on the control, the text shows in a
// balloon centred under it, after a short delay and only while the window is
// active. The object keeps the tools, the delays, the width and the font
// rule; its balloon window (TipWindow) is made by the window side when
// Create is called, and goes when the object ends.
//
// Until Create has made the window, and for good when it could not, every
// tool operation does nothing and reports false, 0 or an empty text.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavelor {

class cTooltip;

// The balloon window of a cTooltip. It watches the tools itself and shows
// the balloons; the object tells it what changed.
class TipWindow {
public:
    virtual ~TipWindow();
    // Whether the window still exists: it goes with the window that owns it.
    virtual bool exists() const = 0;
    // The window, for callers that want to look at it.
    virtual QObject* handle() const = 0;
    // Whether the window can watch the control (it must be a widget).
    virtual bool acceptsTool(const QObject* control) const = 0;
    // Vertical pixels per logical inch where the window shows.
    virtual int dpiY() const = 0;
    virtual void setFont(const QString& face, int pixelHeight) = 0;
    // Colours as 0x00BBGGRR.
    virtual std::uint32_t backColor() const = 0;
    virtual void setBackColor(std::uint32_t color) = 0;
    virtual std::uint32_t foreColor() const = 0;
    virtual void setForeColor(std::uint32_t color) = 0;
    // A tool was removed or got a new text.
    virtual void toolChanged(QObject* tool) = 0;
};

// Makes the balloon window owned by a window for a tooltip object; nullptr
// when it cannot be made.
using TipWindowMaker = std::function<std::unique_ptr<TipWindow>(QObject* owner, cTooltip* tip)>;

// The balloon tooltip object of one window.
class cTooltip {
public:
    // Delays in milliseconds before a balloon shows and while it stays.
    static constexpr int kInitialDelay = 10;
    static constexpr int kAutoPopDelay = 30000;

    explicit cTooltip(TipWindowMaker maker = {});
    ~cTooltip();
    cTooltip(const cTooltip&) = delete;
    cTooltip& operator=(const cTooltip&) = delete;

    // Makes the balloon window, owned by frm, and gives it its font. A second
    // call makes no second window. False when no window could be made.
    bool Create(QObject* frm);
    // Gives the window the font of GetTooltipFont, enlarged by the setting
    // BTFont.
    void SetFont();
    // The face and point size of the status-bar font.
    void GetTooltipFont(QString& faceName, double& size) const;

    // Adds a control with its help text; false before Create, for a control
    // that has a tool already (it keeps its first text) and for an object
    // that is not a control.
    bool AddTool(QObject* ctrl, const QString& text);
    bool RemoveTool(QObject* ctrl);

    QString Title() const { return m_titleText; }
    void Title(const QString& value); // an empty title is kept as " "
    int Icon() const { return m_iconKind; }
    void Icon(int value);
    // The window's colours (0x00BBGGRR); 0 without a window.
    std::uint32_t BackColor() const;
    void BackColor(std::uint32_t color);
    std::uint32_t ForeColor() const;
    void ForeColor(std::uint32_t color);
    int DelayTime() const { return m_initialDelay; }
    void DelayTime(int milliseconds) { m_initialDelay = milliseconds; }
    int VisibleTime() const { return m_autoPopDelay; }
    void VisibleTime(int milliseconds) { m_autoPopDelay = milliseconds; }
    // The balloon window, or nullptr.
    QObject* hwnd() const;
    qint16 ToolCount() const;
    // The largest width of a balloon in pixels, -1 for no limit; 0 without a
    // window. A value below 1 sets no limit.
    qint16 MaxTipWidth() const;
    void MaxTipWidth(qint16 cx);
    // A tool's text; empty for a control without a tool.
    QString ToolText(QObject* ctrl) const;
    void ToolText(QObject* ctrl, const QString& text);

    // Whether the control is one of the tools (for the window side).
    bool isTool(const QObject* ctrl) const;

private:
    struct Tool {
        QPointer<QObject> control;
        QString text;
    };
    bool hasWindow() const;
    // The live tool of a control, or nullptr; tools whose control is gone
    // drop out first.
    Tool* FindTool(const QObject* ctrl) const;
    void dropDeadTools() const;

    TipWindowMaker m_maker;
    std::unique_ptr<TipWindow> m_window;
    bool m_created = false;
    QString m_titleText = QStringLiteral(" ");
    int m_iconKind = 1;
    int m_initialDelay = kInitialDelay;
    int m_autoPopDelay = kAutoPopDelay;
    qint16 m_maxTipWidth = -1;
    mutable std::vector<Tool> m_tools;
};

// The status-bar font the balloons start from: the face and size the
// windows were designed with (a status font of -12 pixels at 96 pixels per
// inch is 9 points), the same on every machine.
inline const QString kStatusFontFace = QStringLiteral("MS UI Gothic");
inline constexpr double kStatusFontPoints = 9.0;

// The balloon's font size in whole points: the base size plus the setting
// BTFont, a half rounded to the even number.
int BalloonFontPoints(double basePoints, int btFont);
// Points to a pixel height: points * dpi / 72, rounded (a half away from 0).
int PointsToPixels(int points, int dpi);

} // namespace tavelor
