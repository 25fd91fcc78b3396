#include "store/widgets/Startup.h"

#include "platform/widgets/HtmlPane.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tavelor {

QWidget* OpenFirstWindow() {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Tavelor"));
    auto* layout = new QVBoxLayout(window);
    auto* pane = new HtmlPane(window);
    layout->addWidget(pane);
    pane->setDocument(QStringLiteral(
        "<html><head><style>body { writing-mode: tb-rl; font-family: %1; font-size: 16px; "
        "line-height: 24px }</style></head><body><div>Tavelor 御書</div></body></html>")
                          .arg(CssFontFamily(QStringLiteral("ＭＳ 明朝"))));
    window->resize(640, 480);
    window->show();
    return window;
}

} // namespace tavelor
