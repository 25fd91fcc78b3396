/*
 * Lists the store's current Mok rows as one line of text each, filled on the first show; closing
 * the window ends the application.
 */
#include "store/widgets/MainWindowStandIn.h"

#include "store/Startup.h"
#include "store/Store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace tavelor {

MainWindowStandIn::MainWindowStandIn(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form9) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("TavelorViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    Grid = new QListWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFont(QFont(QStringLiteral("ＭＳ 明朝"), 12));
    layout->addWidget(Grid);
    resize(520, 420);
}

void MainWindowStandIn::Hyouji() {
    const CorpusStore& s = Store();
    Grid->clear();
    for (int i = 1; i <= s.MokListCount; ++i) {
        const int row = s.MokList(i);
        QString line = s.Mok(10, row);
        const QString& dating = s.Mok(12, row);
        if (!dating.isEmpty())
            line += QStringLiteral("　") + dating;
        Grid->addItem(line);
    }
    Hyouji2();
}

void MainWindowStandIn::Hyouji2() {
    // Mpos counts from 1 and list rows from 0, so Mpos 3 selects row 2; 0 or a value past the end
    // selects nothing new.
    if (Mpos >= 1 && Mpos <= Grid->count())
        Grid->setCurrentRow(Mpos - 1);
}

void MainWindowStandIn::showEvent(QShowEvent* event) {
    WidgetWindow::showEvent(event);
    if (m_loaded)
        return;
    // A window hidden and shown again gets another show event; the flag keeps these steps to the
    // first.
    m_loaded = true;
    ParentForm = family::GosyoRoot;
    CloseStartupWindow();
    Hyouji();
}

void MainWindowStandIn::closeEvent(QCloseEvent* event) {
    // Set before quit(), so code still running as the event loop ends can see it.
    Store().QuitFlag = 1;
    event->accept();
    QApplication::quit();
}

} // namespace tavelor
