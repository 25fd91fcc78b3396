/*
 * Keeps the list of controls and texts behind the balloons of one window and passes changes on to
 * the balloon window. Create must come first, since it makes that window and nearly every other
 * operation asks hasWindow before it acts. Controls are held by QPointer, so a deleted control
 * leaves an empty entry, which is swept out at the next lookup or count.
 */
#include "help/cTooltip.h"

#include "platform/NumberText.h"
#include "store/Store.h"

#include <algorithm>
#include <cmath>

namespace tavelor {

namespace {

// The text as the balloon window receives it: cut before a NUL character.
QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

TipWindow::~TipWindow() = default;

cTooltip::cTooltip(TipWindowMaker maker)
    : m_maker(std::move(maker)) {}

cTooltip::~cTooltip() {
    // The tools go, then the window with any balloon it shows.
    m_tools.clear();
    m_window.reset();
}

// The TipWindow object can outlive the real window, which goes with its owner, so exists() is
// asked each time and not remembered.
bool cTooltip::hasWindow() const {
    return m_created && m_window && m_window->exists();
}

bool cTooltip::Create(QObject* frm) {
    // A second call skips this block, does not look at frm and only sets the font again.
    if (!m_window) {
        if (!m_maker || !frm) {
            m_created = false;
            return false;
        }
        m_window = m_maker(frm, this);
    }
    m_created = m_window != nullptr;
    if (!m_created)
        return false;
    // m_created has to be set before this call, because SetFont does nothing while hasWindow is
    // false.
    SetFont();
    return true;
}

void cTooltip::GetTooltipFont(QString& faceName, double& size) const {
    faceName = kStatusFontFace;
    size = kStatusFontPoints;
}

void cTooltip::SetFont() {
    if (!hasWindow())
        return;
    QString face;
    double size = 0;
    GetTooltipFont(face, size);
    // With a base of 9 points and BTFont 2 this gives 11 points, which at 96 dpi is 14.67 and so
    // 15 pixels.
    const int points = BalloonFontPoints(size, Store().BTFont);
    m_window->setFont(face, PointsToPixels(points, m_window->dpiY()));
}

void cTooltip::dropDeadTools() const {
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [](const Tool& t) { return t.control.isNull(); }),
                  m_tools.end());
}

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// tools.
cTooltip::Tool* cTooltip::FindTool(const QObject* ctrl) const {
    if (!ctrl)
        return nullptr;
    dropDeadTools();
    for (Tool& tool : m_tools) {
        if (tool.control == ctrl)
            return &tool;
    }
    return nullptr;
}

bool cTooltip::isTool(const QObject* ctrl) const {
    return hasWindow() && FindTool(ctrl) != nullptr;
}

bool cTooltip::AddTool(QObject* ctrl, const QString& text) {
    if (!hasWindow() || !ctrl || !m_window->acceptsTool(ctrl))
        return false;
    if (FindTool(ctrl))
        return false;
    m_tools.push_back(Tool{QPointer<QObject>(ctrl), TrimAtNull(text)});
    return true;
}

bool cTooltip::RemoveTool(QObject* ctrl) {
    if (!hasWindow() || !FindTool(ctrl))
        return false;
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [ctrl](const Tool& t) { return t.control == ctrl; }),
                  m_tools.end());
    // The entry is erased first, so that isTool already answers false when the window reacts.
    m_window->toolChanged(ctrl);
    return true;
}

void cTooltip::Title(const QString& value) {
    m_titleText = value.isEmpty() ? QStringLiteral(" ") : value;
}

void cTooltip::Icon(int value) {
    m_iconKind = value;
    if (m_titleText.isEmpty())
        m_titleText = QStringLiteral(" ");
}

std::uint32_t cTooltip::BackColor() const {
    return hasWindow() ? m_window->backColor() : 0;
}

void cTooltip::BackColor(std::uint32_t color) {
    if (hasWindow())
        m_window->setBackColor(color);
}

std::uint32_t cTooltip::ForeColor() const {
    return hasWindow() ? m_window->foreColor() : 0;
}

void cTooltip::ForeColor(std::uint32_t color) {
    if (hasWindow())
        m_window->setForeColor(color);
}

QObject* cTooltip::hwnd() const {
    return hasWindow() ? m_window->handle() : nullptr;
}

qint16 cTooltip::ToolCount() const {
    if (!hasWindow())
        return 0;
    dropDeadTools();
    return qint16(m_tools.size());
}

qint16 cTooltip::MaxTipWidth() const {
    return hasWindow() ? m_maxTipWidth : 0;
}

void cTooltip::MaxTipWidth(qint16 cx) {
    // Without a window the value is dropped, so it has to be set after Create.
    if (hasWindow())
        m_maxTipWidth = cx < 1 ? qint16(-1) : cx;
}

QString cTooltip::ToolText(QObject* ctrl) const {
    if (!hasWindow())
        return QString();
    const Tool* tool = FindTool(ctrl);
    return tool ? tool->text : QString();
}

void cTooltip::ToolText(QObject* ctrl, const QString& text) {
    if (!hasWindow())
        return;
    Tool* tool = FindTool(ctrl);
    if (!tool)
        return;
    tool->text = TrimAtNull(text);
    m_window->toolChanged(ctrl);
}

int BalloonFontPoints(double basePoints, int btFont) {
    // The half goes to the even number: 9.5 gives 10, and 10.5 gives 10 too.
    return RoundHalfEven(basePoints + btFont);
}

int PointsToPixels(int points, int dpi) {
    // Dividing by 72.0 keeps the fraction for the rounding: 10 points at 96 dpi are 13.33, so 13
    // pixels.
    return int(std::lround(double(points) * dpi / 72.0));
}

} // namespace tavelor
