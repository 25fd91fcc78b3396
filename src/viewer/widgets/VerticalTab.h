#pragma once
// A scope tab of the text viewers (`TagT`): a narrow coloured strip beside a
// pane whose text stands one character a line, top to bottom. The scope
// button (`TagB`, a radio button) lies on it; a click on the tab selects it.

#include <QString>
#include <QWidget>
#include <cstdint>

namespace tavelor {

class VerticalTab : public QWidget {
    Q_OBJECT
public:
    explicit VerticalTab(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // The background as the designs give colours (0x00BBGGRR or a system colour).
    void setColor(std::uint32_t color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_text;
};

} // namespace tavelor
