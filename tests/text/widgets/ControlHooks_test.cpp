#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/WindowServices.h"
#include "text/widgets/Menu1.h"
#include "text/widgets/WidgetWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <utility>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A window of the kinds that hook their controls, with one control of each
// sort the hooks know.
class HookedWindow : public WidgetWindow<QWidget, ListWindow> {
public:
    explicit HookedWindow(WindowKind kind = WindowKind::Form9, bool withPane = false)
        : WidgetWindow(nullptr, kind) {
        setWindowTitle(QStringLiteral("hooks"));
        resize(640, 480);
        text = new QLineEdit(this);
        text->setGeometry(10, 10, 300, 24);
        combo = new QComboBox(this);
        combo->setEditable(true);
        combo->setGeometry(320, 10, 300, 24);
        memo = new QPlainTextEdit(this);
        memo->setGeometry(10, 40, 300, 100);
        grid = new QTableWidget(200, 3, this);
        grid->setGeometry(10, 150, 300, 300);
        for (int r = 0; r < 200; ++r)
            grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        grid->setHorizontalHeaderLabels(
            {QStringLiteral("番号"), QStringLiteral("題号"), QStringLiteral("頁")});
        if (withPane) {
            pane = new HtmlPane(this);
            pane->setGeometry(320, 40, 300, 410);
        }
    }

    QLineEdit* text;
    QComboBox* combo;
    QPlainTextEdit* memo;
    QTableWidget* grid;
    HtmlPane* pane = nullptr;
    int resizeEnds = 0;

    void ResizeEnd() override { ++resizeEnds; }
};

// The chronology, which closes its cell editor before its grid scrolls.
class ChronologyTestWindow : public WidgetWindow<QWidget, ChronologyWindow> {
public:
    ChronologyTestWindow()
        : WidgetWindow(nullptr) {
        resize(400, 400);
        move(100, 100); // inside the work area: its first show moves nothing

        grid = new QTableWidget(200, 2, this);
        grid->setGeometry(0, 0, 400, 400);
    }
    QTableWidget* grid;
    QStringList calls;

    QString at() const {
        return QStringLiteral(" at ") + QString::number(grid->verticalScrollBar()->value());
    }
    void setEditVisible(bool on) override {
        calls.append(QStringLiteral("Edit.Visible=") +
                     (on ? QStringLiteral("1") : QStringLiteral("0")) + at());
    }
    void RestoreCellHeight() override { calls.append(QStringLiteral("RestoreCellHeight") + at()); }
    void DisableEdit() override { calls.append(QStringLiteral("DisableEdit")); }
};

void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// A click of the right button as the window system delivers it, with the
// cursor at that point.
void RightClick(QWidget* control, const QPoint& local) {
    QWidget* window = control->window();
    const QPoint p = control->mapTo(window, local);
    QCursor::setPos(window->mapToGlobal(p));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, p);
}

bool StandardMenuShown() {
    if (QApplication::activePopupWidget())
        return true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(w) && w->isVisible())
            return true;
    }
    return false;
}

Menu1* WaitForMenu() {
    WaitFor([] { return Menu1::current() && Menu1::current()->isVisible(); }, 5000);
    return Menu1::current();
}

void MoveOver(Menu1* menu, const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, p, menu->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &move);
}

// The scroll position after the wheel events on the grid's viewport, from
// the top.
int ScrollAfter(QTableWidget* grid, const QList<int>& deltas) {
    grid->verticalScrollBar()->setValue(0);
    for (int delta : deltas) {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &wheel);
    }
    return grid->verticalScrollBar()->value();
}

} // namespace

TEST(ControlHooks, RightClickInATextBoxOpensTheProgramsMenuNotTheStandardOne) {
    HookedWindow w;
    ShowActive(&w);
    struct Case {
        const char* name;
        int selStart;
        int selLength;
        const char16_t* clipboard;
        MenuStateArray expected;
    };
    const Case cases[] = {
        {"selection, text on the clipboard", 2, 2, u"経", {0, 1, 1, 1, 1, 0, 1, 1, 1}},
        {"selection, empty clipboard", 2, 2, u"", {0, 1, 1, 1, 1, 0, 1, 1, 0}},
        {"no selection, text on the clipboard", 0, 0, u"経", {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"no selection, empty clipboard", 0, 0, u"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QString::fromUtf16(c.clipboard));
        w.text->setText(QStringLiteral("南無妙法蓮華経"));
        w.text->setFocus();
        w.text->setSelection(c.selStart, c.selLength);
        RightClick(w.text, QPoint(40, 12));
        Menu1* menu = WaitForMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(StandardMenuShown());
        EXPECT_EQ(menu->MenuState, c.expected);
        EXPECT_EQ(menu->MenuCtl, w.text);
        EXPECT_EQ(menu->CallerForm, &w);
        EXPECT_EQ(w.text->selectedText(), c.selLength ? QStringLiteral("妙法") : QString());
        // One pixel up and left of the cursor.
        EXPECT_EQ(menu->pos(), QCursor::pos() - QPoint(1, 1));
        // The window the user works in stays the active one.
        EXPECT_TRUE(w.isActiveWindow());
        EXPECT_TRUE(CloseMenu());
        EXPECT_FALSE(CloseMenu());
    }
}

TEST(ControlHooks, TheEditBoxOfAComboAndAMemoBoxOpenTheMenuTooButAGridDoesNot) {
    HookedWindow w;
    ShowActive(&w);
    QGuiApplication::clipboard()->setText(QStringLiteral("経"));

    w.combo->setEditText(QStringLiteral("立正安国論"));
    w.combo->lineEdit()->setSelection(2, 2);
    RightClick(w.combo->lineEdit(), QPoint(20, 12));
    Menu1* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MenuCtl, w.combo->lineEdit());
    EXPECT_EQ(menu->MenuState, (MenuStateArray{0, 1, 1, 1, 1, 0, 1, 1, 1}));
    CloseMenu();

    w.memo->setPlainText(QStringLiteral("開目抄"));
    QTextCursor cursor = w.memo->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    w.memo->setTextCursor(cursor);
    RightClick(w.memo->viewport(), QPoint(10, 10));
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->MenuCtl, w.memo);
    EXPECT_EQ(SelectedTextOf(menu->MenuCtl, menu->MenuCtlKind), QStringLiteral("開目"));
    EXPECT_FALSE(StandardMenuShown());
    CloseMenu();

    RightClick(w.grid->viewport(), QPoint(20, 20));
    Pump(200);
    EXPECT_EQ(Menu1::current(), nullptr);
    EXPECT_FALSE(StandardMenuShown());
}

TEST(ControlHooks, CopyCutAndPasteThroughTheMenu) {
    HookedWindow w;
    ShowActive(&w);
    QGuiApplication::clipboard()->setText(QStringLiteral("前"));
    w.text->setText(QStringLiteral("南無妙法蓮華経"));
    w.text->setFocus();
    w.text->setSelection(2, 2);

    PopMenu(w.text);
    ClickItem(WaitForMenu(), 7); // コピー
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("妙法"));
    EXPECT_EQ(w.text->text(), QStringLiteral("南無妙法蓮華経"));
    EXPECT_FALSE(MenuIsOpen());

    w.text->setSelection(4, 2);
    PopMenu(w.text);
    ClickItem(WaitForMenu(), 6); // 切り取り
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("蓮華"));
    EXPECT_EQ(w.text->text(), QStringLiteral("南無妙法経"));

    w.text->setCursorPosition(0);
    PopMenu(w.text);
    Menu1* menu = WaitForMenu();
    EXPECT_EQ(menu->MenuState[6], 0);
    ClickItem(menu, 8); // 貼り付け
    EXPECT_EQ(w.text->text(), QStringLiteral("蓮華南無妙法経"));
    EXPECT_EQ(w.text->cursorPosition(), w.text->text().size()); // the caret at the end
    EXPECT_FALSE(MenuIsOpen());

    // A disabled item does nothing and leaves the menu open.
    w.text->deselect();
    PopMenu(w.text);
    menu = WaitForMenu();
    ClickItem(menu, 7);
    EXPECT_TRUE(MenuIsOpen());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("蓮華"));
    CloseMenu();
}

TEST(ControlHooks, HoverHighlightsOnlyItemsAndAPressOutsideClosesTheMenu) {
    HookedWindow w;
    ShowActive(&w);
    QGuiApplication::clipboard()->setText(QStringLiteral("経"));
    w.text->setText(QStringLiteral("南無妙法蓮華経"));
    w.text->setFocus();
    w.text->setSelection(2, 2);
    QCursor::setPos(w.text->mapToGlobal(QPoint(60, 12)));
    PopMenu(w.text);
    Menu1* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->HotItem, 0);
    MoveOver(menu, menu->itemBox(2).center());
    EXPECT_EQ(menu->HotItem, 2);
    // Leaving the panel (onto its shadow) keeps the highlight.
    MoveOver(menu, QPoint(menu->panelRect().width(), menu->itemBox(3).center().y()));
    EXPECT_EQ(menu->HotItem, 2);
    // The separator is under the pointer but never painted as highlighted;
    // a gap highlights nothing.
    MoveOver(menu, menu->itemBox(kMenuSeparatorItem).center());
    EXPECT_EQ(menu->HotItem, kMenuSeparatorItem);
    const QImage separator = menu->grab().toImage();
    const QRect sepBox = menu->itemBox(kMenuSeparatorItem);
    EXPECT_EQ(separator.pixelColor(sepBox.x() + 1, sepBox.y()), OleColor(kMenuFaceColor));
    MoveOver(menu, QPoint(menu->itemBox(1).center().x(), menu->itemBox(2).top() - 1));
    EXPECT_EQ(menu->HotItem, 0);
    MoveOver(menu, menu->itemBox(3).center());
    EXPECT_EQ(menu->HotItem, 3);

    // A picture of the menu, alone and over the window.
    MoveOver(menu, menu->itemBox(2).center());
    SaveScreenshotNow(menu, QStringLiteral("Menu1"));
    QPixmap composite = w.grab();
    {
        QPainter p(&composite);
        p.drawPixmap(menu->pos() - w.mapToGlobal(QPoint(0, 0)), menu->grab());
    }
    SavePicture(composite, QStringLiteral("Menu1_over_window"));

    // A press inside the menu but outside the items keeps it open.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_TRUE(MenuIsOpen());
    // A press anywhere else closes it, and the press goes on.
    const QRect cell = w.grid->visualItemRect(w.grid->item(2, 0));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                      w.grid->viewport()->mapTo(&w, cell.center()));
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(w.grid->currentRow(), 2);
}

TEST(ControlHooks, NearTheWorkAreaEdgesTheMenuOpensLeftOfAndAboveTheCursor) {
    HookedWindow w;
    ShowActive(&w);
    PopMenu(w.text);
    Menu1* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint corner(work.x() + work.width() - 5, work.y() + work.height() - 5);
    menu->MoveMe(&w, corner);
    EXPECT_EQ(menu->pos(), corner - QPoint(1, 1) - QPoint(menu->width(), menu->height()));
    menu->MoveMe(&w, QPoint(work.x() + 10, work.y() + 10));
    EXPECT_EQ(menu->pos(), QPoint(work.x() + 9, work.y() + 9));
    CloseMenu();
}

TEST(ControlHooks, AKeyClosesTheOpenMenuAndIsSwallowedButEscGoesOn) {
    HookedWindow w;
    ShowActive(&w);
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F2), &w);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    int escapes = 0;
    struct EscCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &escapes;
    w.text->installEventFilter(&counter);

    w.text->setText(QStringLiteral("法華"));
    w.text->setFocus();
    w.text->end(false);
    PopMenu(w.text);
    ASSERT_NE(WaitForMenu(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_A);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(w.text->text(), QStringLiteral("法華"));
    // With no menu the key types.
    QTest::keyClick(w.windowHandle(), Qt::Key_A);
    EXPECT_EQ(w.text->text(), QStringLiteral("法華a"));

    // Esc reaches the control, and the menu is left to the window.
    PopMenu(w.text);
    ASSERT_NE(WaitForMenu(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(MenuIsOpen());

    // A shortcut of the window does not fire while the menu closes.
    QTest::keyClick(w.windowHandle(), Qt::Key_F2);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_FALSE(MenuIsOpen());
    QTest::keyClick(w.windowHandle(), Qt::Key_F2);
    EXPECT_EQ(shortcuts, 1);
    // With Ctrl held, the Ctrl key itself closes the menu and the key after
    // it acts as usual.
    PopMenu(w.text);
    ASSERT_NE(WaitForMenu(), nullptr);
    w.text->selectAll();
    QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.text->text());

    // In the grid the key does not move the current row.
    w.grid->setFocus();
    w.grid->setCurrentCell(5, 0);
    PopMenu(w.grid);
    ASSERT_NE(WaitForMenu(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(w.grid->currentRow(), 5);
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(w.grid->currentRow(), 6);

    // In the edit box of a combo box.
    w.combo->setFocus();
    w.combo->setEditText(QStringLiteral("御書"));
    PopMenu(w.combo);
    ASSERT_NE(WaitForMenu(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_B);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(w.combo->currentText(), QStringLiteral("御書"));
}

TEST(ControlHooks, TheWheelScrollsAGridFasterByTheStepsOfEachNotch) {
    HookedWindow hooked;
    QWidget plain; // the same grid in a window without hooks
    plain.resize(640, 480);
    auto* grid = new QTableWidget(200, 3, &plain);
    grid->setGeometry(10, 150, 300, 300);
    hooked.show();
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hooked));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    struct Case {
        QList<int> deltas;
        int more;
    };
    const Case cases[] = {
        {{-120}, 2},
        {{-240}, 5},
        {{-360}, 6},
        {{-480}, 8},
        {{-960}, 12},
        {{-15, -15, -15, -15, -15, -15, -15, -15}, 2}, // small deltas: one notch in all
        {{-15, -15, -15}, 0},
    };
    for (const Case& c : cases) {
        const int own = ScrollAfter(grid, c.deltas);
        EXPECT_EQ(ScrollAfter(hooked.grid, c.deltas), own + c.more)
            << c.deltas.first() << " x" << c.deltas.size();
    }
    // Upwards the same, from further down.
    hooked.grid->verticalScrollBar()->setValue(100);
    grid->verticalScrollBar()->setValue(100);
    const QPointF at(50, 50);
    QWheelEvent up(at, at, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(hooked.grid->viewport(), &up);
    QWheelEvent up2(at, at, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &up2);
    EXPECT_EQ(hooked.grid->verticalScrollBar()->value(), grid->verticalScrollBar()->value() - 5);

    // WheelBusy is 1 during the extra steps and 0 from the last one on.
    QList<int> busy;
    QObject::connect(hooked.grid->verticalScrollBar(), &QScrollBar::valueChanged,
                     [&] { busy.append(WheelBusy); });
    ScrollAfter(hooked.grid, {-240});
    busy.removeFirst(); // the reset to the top
    EXPECT_EQ(busy, (QList<int>{1, 1, 1, 1, 0, 0}));

    // A touchpad that reports pixels only is left alone.
    hooked.grid->verticalScrollBar()->setValue(0);
    QWheelEvent pixels(at, at, QPoint(0, -40), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(hooked.grid->viewport(), &pixels);
    EXPECT_EQ(hooked.grid->verticalScrollBar()->value(), 0);
}

TEST(ControlHooks, TheChronologyHidesItsCellEditorBeforeTheWheelScrolls) {
    ChronologyTestWindow w;
    ShowActive(&w);
    ScrollAfter(w.grid, {-120});
    EXPECT_EQ(w.calls, (QStringList{QStringLiteral("Edit.Visible=0 at 0"),
                                    QStringLiteral("RestoreCellHeight at 0")}));
    // A move of the window by the window system closes the editor.
    w.calls.clear();
    w.windowHandle()->setPosition(w.windowHandle()->position() + QPoint(30, 0));
    EXPECT_TRUE(WaitFor([&] { return w.calls.contains(QStringLiteral("DisableEdit")); }, 5000))
        << w.calls.join(QLatin1Char('|')).toStdString();
}

TEST(ControlHooks, APressOnTheGridsHeaderRowIsIgnored) {
    HookedWindow w;
    HookedWindow dialog(WindowKind::Form3); // a kind without hooks
    ShowActive(&dialog);
    ShowActive(&w);
    for (HookedWindow* window : {&w, &dialog}) {
        QHeaderView* header = window->grid->horizontalHeader();
        const QPoint onHeader(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onHeader);
        const bool hooked = window == &w;
        EXPECT_EQ(window->grid->selectionModel()->isColumnSelected(1, QModelIndex()), !hooked);
        // A press on the first row selects it.
        const QRect cell = window->grid->visualItemRect(window->grid->item(0, 0));
        QTest::mouseClick(window->grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(window->grid->currentRow(), 0);
        EXPECT_TRUE(window->grid->item(0, 0)->isSelected());
    }
}

TEST(ControlHooks, HookedWindowsMayBeDraggedToTwiceTheScreenAndBecomeActForm) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    {
        HookedWindow w;
        EXPECT_EQ(w.maximumSize(), screen * 2);
        HookedWindow dialog(WindowKind::Form3);
        EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        ShowActive(&w);
        EXPECT_EQ(ActForm, &w);
        // A dialog does not take it.
        ShowActive(&dialog);
        EXPECT_EQ(ActForm, &w);
        HookedWindow other(WindowKind::Form2);
        ShowActive(&other);
        EXPECT_EQ(ActForm, &other);
    }
    // A window that is gone is not left behind as the active one.
    EXPECT_EQ(ActForm, nullptr);
}

TEST(ControlHooks, TheEndOfAMoveOrResizeStoresThePlacementOnce) {
    HookedWindow w;
    ShowActive(&w);
    ASSERT_TRUE(WaitForMoveEnd(&w));
    w.resizeEnds = 0;
    ResizeLatch = 1;
    // A drag: moves and resizes by the window system, close together.
    // The window system's events are queued first and delivered in one go,
    // so that a busy machine cannot stretch a gap between them past the
    // end-of-drag delay.
    QElapsedTimer drag;
    drag.start();
    for (int i = 1; i <= 5; ++i) {
        w.windowHandle()->setPosition(100 + 10 * i, 100 + 5 * i);
        w.windowHandle()->resize(640 + 4 * i, 480);
    }
    QCoreApplication::processEvents();
    // Only a drag that really stayed within the delay must not have ended
    // yet; a machine too busy to deliver it in time says nothing here.
    if (drag.elapsed() < MoveEndDelayMs() / 2) {
        EXPECT_EQ(w.resizeEnds, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return w.resizeEnds == 1; }, 3000));
    Pump(MoveEndDelayMs() + 100);
    EXPECT_EQ(w.resizeEnds, 1);
    EXPECT_EQ(ResizeLatch, 0);
    // The window's own moves are not a drag.
    w.move(w.pos() + QPoint(20, 20));
    w.resize(700, 500);
    Pump(MoveEndDelayMs() + 200);
    EXPECT_EQ(w.resizeEnds, 1);
    // A drag that ends as the window hides is stored at once.
    w.windowHandle()->setPosition(w.windowHandle()->position() + QPoint(10, 0));
    QCoreApplication::processEvents();
    w.hide();
    EXPECT_EQ(w.resizeEnds, 2);
    Pump(MoveEndDelayMs() + 100);
    EXPECT_EQ(w.resizeEnds, 2);
}

TEST(ControlHooks, InTestModeNothingIsHooked) {
    // As the start sets it from TAVELOR_TEST_MODE, for this test only.
    struct TestModeOn {
        int before = std::exchange(Store().TestMode, 1);
        ~TestModeOn() { Store().TestMode = before; }
    } testMode;
    ActForm = nullptr;
    HookedWindow w;
    EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QWidget plain;
    plain.resize(640, 480);
    auto* grid = new QTableWidget(200, 3, &plain);
    grid->setGeometry(10, 150, 300, 300);
    plain.show();
    ShowActive(&w);
    EXPECT_EQ(ActForm, nullptr);
    EXPECT_EQ(ScrollAfter(w.grid, {-240}), ScrollAfter(grid, {-240}));
    // A key does not close the menu (it is closed by a press outside).
    w.text->setFocus();
    PopMenu(w.text);
    ASSERT_NE(WaitForMenu(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_A);
    EXPECT_TRUE(MenuIsOpen());
    EXPECT_EQ(w.text->text(), QStringLiteral("a"));
    CloseMenu();
}

TEST(ControlHooks, APaneOpensTheMenuForItsSelectionAndLeavesTheClipboardAlone) {
    HookedWindow w(WindowKind::Form9, true);
    ShowActive(&w);
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral(
        "<html><body style='margin:0;font-size:24px'><p id='p' style='margin:0'>立正安国論</p>"
        "</body></html>")));
    w.pane->runScriptAndWait(QStringLiteral(
        "var r = document.createRange(); var t = document.getElementById('p').firstChild;"
        "r.setStart(t, 2); r.setEnd(t, 4); getSelection().removeAllRanges(); "
        "getSelection().addRange(r); 1"));
    ASSERT_TRUE(WaitFor([&] { return w.pane->selection() == QStringLiteral("安国"); }));

    // Text and a picture on the clipboard.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto* data = new QMimeData;
    data->setText(QStringLiteral("前の文"));
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);

    RightClick(w.pane, QPoint(60, 12));
    Menu1* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(StandardMenuShown());
    EXPECT_EQ(menu->MenuCtl, w.pane);
    EXPECT_EQ(menu->MenuState, (MenuStateArray{0, 1, 1, 1, 1, 0, 0, 1, 0}));
    Pump(200);
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(now->text(), QStringLiteral("前の文"));
    EXPECT_TRUE(now->hasImage());

    // A key in the pane closes the menu.
    w.pane->setFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_Right);
    EXPECT_FALSE(MenuIsOpen());

    // コピー puts the selection on the clipboard; the selection stays.
    PopMenu(w.pane);
    ClickItem(WaitForMenu(), 7);
    EXPECT_TRUE(
        WaitFor([] { return QGuiApplication::clipboard()->text() == QStringLiteral("安国"); }));
    EXPECT_EQ(w.pane->selection(), QStringLiteral("安国"));

    // A look-up takes the selection and clears it.
    PopMenu(w.pane);
    ClickItem(WaitForMenu(), 1);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_TRUE(WaitFor([&] { return w.pane->selection().isEmpty(); }));
}
