#pragma once
// What the loader opens as the main window while the program has no main
// window of its own: the table of contents as a plain list.

#include "text/widgets/WidgetWindow.h"

#include <QListWidget>
#include <QWidget>

namespace tavelor {

// The table of contents of the writings (MokList) in the current order, one
// line per entry: title and dating. It plays the main window's part for the
// other windows (kind Form9, a ListWindow) and closes the start-up window when
// it is first shown. Closing it quits the program.
class MainWindowStandIn : public WidgetWindow<QWidget, ListWindow> {
    Q_OBJECT
public:
    explicit MainWindowStandIn(QWidget* parent = nullptr);

    // Lists the table of contents and selects the entry at Mpos.
    void Hyouji() override;
    void Hyouji2() override;

    QListWidget* Grid;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_loaded = false;
};

} // namespace tavelor
