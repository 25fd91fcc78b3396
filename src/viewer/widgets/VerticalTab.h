#pragma once
// A scope tab of the text viewers (`TagT`): a narrow coloured strip beside a
// pane whose text stands one character a line, top to bottom. The scope
// button (`TagB`, a radio button) lies on it; a click on the tab selects it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavelor {

class VerticalTab : public QWidget {
    Q_OBJECT
public:
    explicit VerticalTab(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // The background as the designs give colours (0x00BBGGRR or a system colour).
    void setColor(std::uint32_t color);
    // The scope button that lies on the tab (a sibling): the text starts
    // below it, wherever the layout puts the two.
    void setButton(QWidget* button) { m_button = button; }
    // Where the first character that is not blank stands, from the tab's
    // top, and how far one character is from the next.
    int textTop() const;
    int lineHeight() const;
    // Whether every character stands inside the tab.
    bool textFits() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int buttonBottom() const;
    // The characters painted, each with its top.
    std::vector<std::pair<QString, int>> characters() const;

    QString m_text;
    QPointer<QWidget> m_button;
};

} // namespace tavelor
