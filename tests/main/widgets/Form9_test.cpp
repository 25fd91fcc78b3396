// The main window on the sample corpus and on the small corpus: the list of
// the writings, its caption and columns, "切替", the keys, the part buttons
// (into fake windows), the refused close and the quit with its write-back.
// Pictures: build/screenshots/main_window*.png.

#include "main/widgets/Form9.h"

#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/EditionSelection.h"
#include "main/widgets/QuitSequence.h"
#include "platform/LineFile.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/ListGridExtras.h"
#include "text/widgets/Menu1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QCheckBox>
#include <QCursor>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The caches of the filled tables into the data folder.
void WriteCaches(const QString& folder) {
    Store().DataPath = folder + QLatin1Char('/');
    for (const TableDef& def : TableDefs()) {
        if (Store().colMax(def.id) == 0)
            continue;
        QString error;
        ASSERT_TRUE(WriteCache(def.id, &error)) << error.toStdString();
    }
}

QStringList RowTexts(QTableWidget* grid, int qtRow) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells.append(grid->item(qtRow, c) ? grid->item(qtRow, c)->text() : QString());
    return cells;
}

QColor Background(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

// Answers the next message box with the button of that caption, after its
// picture was saved and before ran; its text lands in text.
void AnswerMessageBox(const QString& button, QString* text, const QString& picture = {},
                      const std::function<void()>& before = {}) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        if (text)
            *text = box->text();
        if (!picture.isEmpty())
            SaveScreenshotNow(box, picture);
        if (before)
            before();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
        box->reject();
    });
    timer->start();
}

// The main window as the start opens it.
Form9* OpenMainWindow() {
    auto* w = new Form9;
    w->Mpos = 1;
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
}

TEST(Form9Sample, ListsTheWritingsOfTheSampleCorpus) {
    ScratchDir dir;
    ResetStore();
    Store().DataPath = dir.path() + QLatin1Char('/');
    CacheBuildOptions options;
    options.exportFolder = QStringLiteral(TAVELOR_SOURCE_DIR "/sample");
    options.cacheFolder = dir.path();
    Store().ConvBusy = 1;
    QString error;
    ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
    ResetStore();
    Store().DataPath = dir.path() + QLatin1Char('/');
    for (int group : {0, 1, 2, 6})
        ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
    StartViews();
    Store().Helper = QStringLiteral("0");
    const CorpusStore& s = Store();
    ASSERT_GT(s.MokListCount, 0);

    QPointer<Form9> w = OpenMainWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("目次"));
    ASSERT_EQ(w->Grid->rowCount(), s.MokListCount);
    for (int i = 1; i <= s.MokListCount; ++i) {
        const int r = s.MokList(i);
        const QStringList row = RowTexts(w->Grid, i - 1);
        EXPECT_EQ(row[0], s.Mok(3, r));
        EXPECT_EQ(row[3], QStringLiteral(" ") + s.Mok(10, r));
    }
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:ｼｽﾃﾑNo.順"));
    EXPECT_EQ(w->Label5->text(), QStringLiteral("%1/%2").arg(s.MokListCount).arg(s.MokListTotal));
    EXPECT_EQ(w->Grid->currentRow(), 0);
    EXPECT_FALSE(w->Label4->isVisible());
    EXPECT_EQ(w->ParentForm, QStringLiteral("御書元"));
    // At its designed size every caption fits.
    EXPECT_EQ(ClippedCaptions(w).join(QStringLiteral("; ")).toStdString(), "");
    SaveScreenshot(w, QStringLiteral("main_window"));
    delete w;
    ResetStore();
}

class Form9Test : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        AddRecordSearchTexts();
        StartViews();
        Store().Helper = QStringLiteral("0");
    }
    void TearDown() override {
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetStore();
    }
    void open() { w = OpenMainWindow(); }
    int createdOf(WindowKind kind) const {
        int n = 0;
        for (AppWindow* c : world.created)
            n += c->kind() == kind;
        return n;
    }
    // Lets the window's pending deletion happen.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The texts the fakes were given in their search boxes ("Form6#1 Combo1=X Dpos=0" gives
    // "Form6 X").
    QStringList boxes() const {
        QStringList texts;
        static const QRegularExpression entry(QStringLiteral("^(Form\\d+)#\\d+ Combo1=(\\S*)"));
        for (const QString& e : world.log.entries()) {
            const QRegularExpressionMatch m = entry.match(e);
            if (m.hasMatch())
                texts.append(m.captured(1) + QLatin1Char(' ') + m.captured(2));
        }
        return texts;
    }

    FakeNotices notices;
    FakeWorld world;
    QPointer<Form9> w;
    QPointer<Form9> w_;
};

// A place stored partly below the screen: the window comes back into the work
// area when it is shown, also when nothing activates it.
TEST_F(Form9Test, APlaceStoredTooLowEndsInsideWithoutActivation) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = 600, h = 400;
    const int y = work.bottom() + 1 - h + 200; // 200 px below the bottom
    SaveSetting(tag::Mokuji, QStringLiteral("x"), QString::number(100 * 15));
    SaveSetting(tag::Mokuji, QStringLiteral("y"), QString::number(y * 15));
    SaveSetting(tag::Mokuji, QStringLiteral("w"), QString::number(w * 15));
    SaveSetting(tag::Mokuji, QStringLiteral("h"), QString::number(h * 15));
    w_ = new Form9;
    w_->show();
    // Before the window system had a chance to activate it.
    EXPECT_FALSE(w_->isActiveWindow());
    EXPECT_TRUE(work.contains(w_->frameGeometry())) << w_->frameGeometry().y();
    // And it stored where it is now.
    EXPECT_EQ(GetSetting(tag::Mokuji, QStringLiteral("y")), QString::number(w_->y() * 15));
    delete w_;
}

// The program's menu opens on the boxes the user types into, not on the
// read-only ones that only show a caption or a count.
TEST_F(Form9Test, TheMenuOpensOnTheSearchBoxButNotOnReadOnlyBoxes) {
    open();
    QApplication::clipboard()->setText(QStringLiteral("経"));
    auto rightClick = [&](QWidget* control) {
        const QPoint p = control->mapTo(w, control->rect().center());
        QCursor::setPos(w->mapToGlobal(p));
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, p);
        // The menu opens from a call queued by the release.
        AfterQueued();
        const bool opened = Menu1::current() != nullptr;
        CloseMenu();
        return opened;
    };
    for (QWidget* box : std::initializer_list<QWidget*>{w->SelT[0], w->SelT[1], w->Label1,
                                                        w->Label5, w->RefineLevel})
        EXPECT_FALSE(rightClick(box)) << box->objectName().toStdString();
    EXPECT_TRUE(rightClick(w->Combo1));
}

TEST_F(Form9Test, ShowsTheColumnsAndTheCaptionOfTheEdition) {
    Select(22, 0);
    open();
    const CorpusStore& s = Store();
    EXPECT_EQ(w->Grid->columnCount(), 8);
    QStringList headers;
    for (int c = 0; c < 8; ++c)
        headers.append(w->Grid->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headers, TocHeaders());
    // The title column left, the others centred; widths as designed.
    EXPECT_EQ(w->Grid->item(0, 3)->textAlignment(), int(GridAlignment(1)));
    EXPECT_EQ(w->Grid->item(0, 2)->textAlignment(), int(GridAlignment(4)));
    EXPECT_EQ(w->Grid->columnWidth(3), TwipsToPx(4300));
    EXPECT_EQ(w->Grid->columnWidth(7), TwipsToPx(3100));
    EXPECT_FALSE(w->Grid->horizontalHeader()->sectionsClickable());
    // The start page in the edition, two decimals.
    const int r = s.MokList(1);
    EXPECT_EQ(w->Grid->item(0, 2)->text(), PageCell(s.Mok(42, r)));
    EXPECT_FALSE(w->Grid->item(0, 2)->text().isEmpty());

    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:定本頁行順"));
    EXPECT_EQ(Background(w->Label1), OleColor(0x00FFFFC0));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Background(w->Clev[static_cast<size_t>(i)]),
                  OleColor(i < 10 ? 0x0000FFFF : 0x00808080))
            << i;
    // The search options lie over the header cells of the title and the
    // addressee.
    const QRect header(w->Grid->mapTo(w, QPoint(0, 0)), w->Grid->horizontalHeader()->size());
    EXPECT_TRUE(header.contains(w->SelT[0]->geometry().center()));
    EXPECT_TRUE(header.contains(w->SelT[1]->geometry().center()));
    // Each option stands left of its caption by the grid's own left (the
    // option is placed without it), both scaled alike since.
    const double f = double(w->width()) / w->proportionalLayout()->state().BaseScaleW;
    for (size_t k = 0; k < 2; ++k)
        EXPECT_NEAR(w->SelT[k]->x() - w->Sel[k]->x(), w->Grid->x(), 1 + f) << k;
    EXPECT_GT(w->Grid->x(), 2);
    SaveScreenshot(w, QStringLiteral("main_window_edition"));

    // A rebuild in another order repaints caption and list.
    Select(29, 1);
    w->Hyouji();
    w->ClevWrite();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:新修系年順"));
    EXPECT_EQ(Background(w->Label1), OleColor(0x00DDD7FF));
    EXPECT_EQ(w->Grid->rowCount(), s.MokListCount);
}

TEST_F(Form9Test, TheSwitchShowsTheOtherAddresseeWithoutScrolling) {
    open();
    const CorpusStore& s = Store();
    // A short window: the list scrolls.
    w->resize(w->width(), TwipsToPx(2200));
    QScrollBar* bar = w->Grid->verticalScrollBar();
    ASSERT_TRUE(WaitFor([bar] { return bar->maximum() > 1; })) << bar->maximum();
    w->Grid->setCurrentCell(s.MokListCount - 1, 3);
    bar->setValue(2);
    const int top = bar->value();
    const int pos = w->Mpos;

    const int r1 = s.MokList(1);
    EXPECT_EQ(w->Grid->item(0, 7)->text(), AddresseeCell(s.Mok(13, r1)));
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(bar->value(), top);
    EXPECT_EQ(w->Mpos, pos);
    EXPECT_EQ(w->Grid->item(0, 7)->text(), AddresseeCell(s.Mok(19, r1)));
    EXPECT_EQ(Background(w->Check1), OleColor(0x00FFC0C0));
    SaveScreenshot(w, QStringLiteral("main_window_switched"));

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    EXPECT_EQ(w->Grid->item(0, 7)->text(), AddresseeCell(s.Mok(13, r1)));
    EXPECT_EQ(Background(w->Check1), OleColor(0x8000000F));
}

TEST_F(Form9Test, ACloseIsRefusedUntilTheQuitAndWritesNothing) {
    ScratchDir dir;
    WriteCaches(dir.path());
    const auto before = FolderBytes(dir.path());
    Store().DatMemoDirty = 1;
    open();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

TEST_F(Form9Test, EscMinimisesOnlyWithAnotherWindowAndF1GoesNoFurther) {
    Store().Helper = QStringLiteral("1");
    open();
    w->Grid->setFocus();
    ASSERT_TRUE(HasTips(w));

    // F1 opens the settings and nothing else: the balloon help stays.
    auto settings = ActOnNextModal();
    QTest::keyClick(w->Grid, Qt::Key_F1);
    EXPECT_EQ(settings->name, QStringLiteral("Form13"));
    EXPECT_TRUE(HasTips(w));

    // Alone on screen: Esc does not minimise, and it reaches the frame's
    // keys (which drop the balloon help).
    QTest::keyClick(w->Grid, Qt::Key_Escape);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_FALSE(HasTips(w));

    auto* other = world.add<FakePlain>(WindowKind::Form5);
    other->shown = true;
    w->Pin->setValue(true);
    QTest::keyClick(w->Grid, Qt::Key_Escape);
    EXPECT_FALSE(w->isMinimized()) << "pinned";
    w->Pin->setValue(false);
    QTest::keyClick(w->Grid, Qt::Key_Escape);
    EXPECT_TRUE(w->isMinimized());
}

// A category label opens the selection below the category strip; what it
// confirms reaches the list and its caption.
TEST_F(Form9Test, ACategoryLabelOpensTheSelectionBelowTheStrip) {
    open();
    const QPoint strip = w->Picture3->mapToGlobal(QPoint(0, w->Picture3->height()));
    auto seen = ActOnNextModal([](QWidget* dialog) {
        auto* d = qobject_cast<QDialog*>(dialog);
        ASSERT_NE(d, nullptr);
        auto* option = d->findChild<QAbstractButton*>(QStringLiteral("Option1_5")); // 平成新修
        auto* confirm = d->findChild<QAbstractButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(option && confirm);
        option->click();
        confirm->click();
    });
    QTest::mouseClick(w->Clev[2], Qt::LeftButton);
    EXPECT_EQ(seen->name, QStringLiteral("Form3"));
    EXPECT_NEAR(seen->topLeft.x(), strip.x(), 1);
    EXPECT_NEAR(seen->topLeft.y(), strip.y(), 1);
    EXPECT_EQ(Store().Gk, 29);
    EXPECT_TRUE(w->Label1->text().contains(QStringLiteral("新修"))) << qPrintable(w->Label1->text());
}

TEST_F(Form9Test, PartButtonsOpenTheirPartsWithTheTitleUpToItsBlank) {
    CorpusStore& s = Store();
    s.Mok.set(10, s.MokList(2), QStringLiteral("X Y"));
    open();
    w->Hyouji();
    w->Grid->setCurrentCell(1, 3);
    ASSERT_EQ(w->Mpos, 2);

    QTest::mouseClick(w->Command7, Qt::LeftButton); // 年表
    EXPECT_EQ(createdOf(WindowKind::Form12), 1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Form12 X")});
    EXPECT_TRUE(w->isMinimized());
    w->showNormal();

    world.log.clear();
    QTest::mouseClick(w->Command8, Qt::LeftButton); // 辞書
    EXPECT_EQ(createdOf(WindowKind::Form6), 1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Form6 X")});
    w->showNormal();

    // Pinned, the window stays.
    QTest::mouseClick(w->Pin, Qt::LeftButton);
    ASSERT_TRUE(w->Pin->Value());
    EXPECT_TRUE(w->isPinned());
    QTest::mouseClick(w->Command6, Qt::LeftButton); // 法華
    EXPECT_EQ(createdOf(WindowKind::Form7), 1);
    QTest::mouseClick(w->Command4, Qt::LeftButton); // 本文
    EXPECT_EQ(createdOf(WindowKind::Form2), 1);
    QTest::mouseClick(w->Command5, Qt::LeftButton); // 資料
    EXPECT_EQ(createdOf(WindowKind::Form5), 1);
    QTest::mouseClick(w->Command9, Qt::LeftButton); // 史料 (the index: none to create here)
    EXPECT_FALSE(w->isMinimized());
    const size_t opened = world.created.size();
    QTest::mouseClick(w->Command3, Qt::LeftButton);  // 注経: nothing
    QTest::mouseClick(w->Command10, Qt::LeftButton); // 本尊: nothing
    EXPECT_EQ(world.created.size(), opened);
    EXPECT_TRUE(w->Grid->hasFocus());
}

TEST_F(Form9Test, AnEmptyListKeepsItsHeaderAndOpensNothingFromARow) {
    Select(0, 0, Categories{});
    open();
    EXPECT_EQ(Store().MokListCount, 0);
    EXPECT_EQ(w->Grid->rowCount(), 1);
    EXPECT_EQ(w->Grid->rowHeight(0), 0);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("0/%1").arg(Store().MokListTotal));
    for (const auto& c : w->Clev)
        EXPECT_EQ(Background(c), OleColor(0x00808080));
    SaveScreenshot(w, QStringLiteral("main_window_empty"));

    QTest::mouseClick(w->Command4, Qt::LeftButton); // 本文
    QTest::mouseClick(w->Command5, Qt::LeftButton); // 資料
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton);
    EXPECT_TRUE(world.created.empty());
    EXPECT_FALSE(w->isMinimized());
    QTest::mouseClick(w->Command8, Qt::LeftButton); // 辞書, with an empty term
    EXPECT_EQ(createdOf(WindowKind::Form6), 1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Form6 ")});
}

// A refill after a change of the selection keeps the rows' items and sets
// what changed: the list then reads as that of a window opened on the new
// selection (texts, alignment, colours, sizes, the hidden blank row of an
// empty list and its return).
TEST_F(Form9Test, ARefillReadsAsAFreshListAfterEverySelectionChange) {
    struct Cell {
        QString text;
        QVariant alignment, foreground, background;
        bool operator==(const Cell&) const = default;
    };
    struct Look {
        int rows = 0;
        int firstRowHeight = 0;
        QString count;
        std::vector<Cell> cells;
        std::vector<int> sizes; // the rows' heights, the header's, the columns' widths
        bool operator==(const Look&) const = default;
    };
    // The current row's paint is left out: a shown window paints it when it
    // gets the focus, a refill when the position moves.
    const auto look = [](Form9* f) {
        Look l{f->Grid->rowCount(), f->Grid->rowHeight(0), f->Label5->text(), {}, {}};
        for (int r = 0; r < f->Grid->rowCount(); ++r) {
            for (int c = 0; c < f->Grid->columnCount(); ++c) {
                const QTableWidgetItem* item = f->Grid->item(r, c);
                const QVariant paint =
                    item && r != f->Grid->currentRow() ? item->data(Qt::BackgroundRole) : QVariant();
                l.cells.push_back(item ? Cell{item->text(), item->data(Qt::TextAlignmentRole),
                                              item->data(Qt::ForegroundRole), paint}
                                       : Cell{});
            }
            l.sizes.push_back(f->Grid->rowHeight(r));
        }
        l.sizes.push_back(f->Grid->horizontalHeader()->height());
        for (int c = 0; c < f->Grid->columnCount(); ++c)
            l.sizes.push_back(f->Grid->columnWidth(c));
        return l;
    };
    Categories some = kAllCategories;
    some[1] = 0;
    some[3] = 0;
    struct Step {
        int gk, kn;
        Categories categories;
    };
    const Step steps[] = {{31, 0, kAllCategories}, {0, 0, some},          {0, 0, Categories{}},
                          {22, 1, kAllCategories}, {0, 0, kAllCategories}};
    open();
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.gk << "/" << step.kn);
        const QTableWidgetItem* kept = w->Grid->item(0, 0);
        const int rowsBefore = w->Grid->rowCount();
        Select(step.gk, step.kn, step.categories);
        w->Hyouji();
        const Look refilled = look(w);
        if (Store().MokListCount > 0 && rowsBefore > 0 && kept) {
            EXPECT_EQ(w->Grid->item(0, 0), kept); // the item was kept
        }
        EXPECT_EQ(refilled.firstRowHeight == 0, Store().MokListCount == 0);
        if (&step == &std::end(steps)[-1])
            SaveScreenshot(w, QStringLiteral("main_window_refilled"));

        delete w;
        settle();
        open();
        EXPECT_TRUE(refilled == look(w));
        // Paint a row left and the first current, for the next refill.
        if (Store().MokListCount > 1) {
            w->Grid->setCurrentCell(1, 3);
            w->Grid->setCurrentCell(0, 3);
        }
    }
}

// A refresh that keeps the columns lays the window out no more: the grid keeps
// the sizes the layout scaled (rows that come take the same height) and no
// row or column is resized on the way, as long as the list is not empty.
TEST_F(Form9Test, ARefreshKeepsTheScaledSizesWithoutLayingTheWindowOut) {
    open();
    // A window larger than designed, so that the scaled sizes differ from
    // the designed ones.
    w->proportionalLayout()->resizeClient(w->size() * 5 / 4);
    ASSERT_GT(w->Grid->columnWidth(3), TwipsToPx(4300));
    struct Sizes {
        int row, header, title;
        qreal font;
        bool operator==(const Sizes&) const = default;
    };
    const auto sizes = [this] {
        return Sizes{w->Grid->rowHeight(0), w->Grid->horizontalHeader()->height(),
                     w->Grid->columnWidth(3), w->Grid->font().pointSizeF()};
    };
    const Sizes scaled = sizes();
    const int passes = w->proportionalLayout()->layoutPasses();
    QSignalSpy rowResizes(w->Grid->verticalHeader(), &QHeaderView::sectionResized);
    QSignalSpy columnResizes(w->Grid->horizontalHeader(), &QHeaderView::sectionResized);

    Categories some = kAllCategories;
    some[1] = 0;
    struct Step {
        const char* what;
        int gk, kn;
        Categories categories;
        int rows;
    };
    const Step steps[] = {
        {"the same rows in another order", 0, 1, kAllCategories, 7},
        {"fewer rows", 0, 1, some, 4},
        {"more rows in another edition", 22, 0, kAllCategories, 8},
        {"the rows of the start", 0, 0, kAllCategories, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SelectionChoice c = CurrentSelection();
        c.gk = step.gk;
        c.kn = step.kn;
        std::copy(step.categories.begin(), step.categories.end(), c.csel.begin());
        ConfirmSelection(c, Store().Gk);
        EXPECT_EQ(w->Grid->rowCount(), step.rows);
        EXPECT_EQ(w->proportionalLayout()->layoutPasses(), passes);
        EXPECT_EQ(rowResizes.count(), 0);
        EXPECT_EQ(columnResizes.count(), 0);
        EXPECT_TRUE(sizes() == scaled);
        EXPECT_EQ(w->Grid->rowHeight(step.rows - 1), scaled.row);
    }

    // Through an empty list and back: its blank row hidden, then shown at
    // the scaled height.
    SelectionChoice none = CurrentSelection();
    none.csel.fill(0);
    ConfirmSelection(none, Store().Gk);
    EXPECT_EQ(w->Grid->rowHeight(0), 0);
    SelectionChoice start = CurrentSelection();
    std::copy(kAllCategories.begin(), kAllCategories.end(), start.csel.begin());
    ConfirmSelection(start, Store().Gk);
    EXPECT_EQ(w->Grid->rowHeight(0), scaled.row);
    EXPECT_TRUE(sizes() == scaled);
    EXPECT_EQ(w->proportionalLayout()->layoutPasses(), passes);
    SaveScreenshot(w, QStringLiteral("main_window_refreshed_larger"));
}

// A refresh repaints what it changed: with one category off, the list and
// that category's label; the caption of the order, the title and the other
// labels stay as they were drawn.
TEST_F(Form9Test, ARefreshRepaintsOnlyTheControlsItChanged) {
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // What waits to be painted is painted first.
    w->repaint();
    QCoreApplication::processEvents();
    QStringList painted;
    {
        WindowPaints paints(w);
        SelectionChoice c = CurrentSelection();
        c.csel[3] = 0;
        ConfirmSelection(c, Store().Gk);
        ASSERT_TRUE(WaitFor([&] { return paints.names().contains(QStringLiteral("Clev_3")); }));
        QCoreApplication::processEvents();
        painted = paints.names();
    }
    for (const char* unchanged : {"Label1", "Clev_2", "Clev_4", "Label2", "Picture3"})
        EXPECT_FALSE(painted.contains(QString::fromLatin1(unchanged))) << unchanged;
    EXPECT_TRUE(painted.contains(QStringLiteral("Grid")));
}

TEST_F(Form9Test, LeavingTheWindowKeepsItsRecordOrNothingOutsideTheLists) {
    const CorpusStore& s = Store();
    open();
    QWidget other;
    auto leave = [&] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
        other.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return !w->isActiveWindow(); }));
    };
    w->Grid->setCurrentCell(1, 3);
    w->Lpos = s.Mok.intAt(1, s.MokList(2));
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(w->OldMsys, s.Mok(3, s.MokList(2)));
    EXPECT_EQ(w->OldLsys, s.Dat(2, s.DatOrder(w->Lpos)));
    EXPECT_FALSE(w->OldLsys.isEmpty());

    // Position 0 names row 0, which holds counts, not a record or a unit.
    Store().Dat.set(2, 0, QStringLiteral("99"));
    Store().Mok.set(3, 0, QStringLiteral("99"));
    w->Mpos = 0;
    w->Lpos = 0;
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(w->OldMsys, QString());
    EXPECT_EQ(w->OldLsys, QString());
    w->Lpos = s.DatOrderCount + 1;
    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(w->OldMsys, QString());
    EXPECT_EQ(w->OldLsys, QString());
}

TEST_F(Form9Test, TestModeShowsItsLabel) {
    Store().TestMode = 1;
    open();
    EXPECT_TRUE(w->Label4->isVisible());
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Test Mode"));
}

TEST_F(Form9Test, PartsThatDoNotExistDoNothing) {
    world.forbid(WindowKind::Form12);
    open();
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_TRUE(world.created.empty());
    EXPECT_FALSE(w->isMinimized());
}

// A viewer with a memo still in its editor.
class EditingViewer : public FakePagedViewer {
public:
    explicit EditingViewer(CallLog* log)
        : FakePagedViewer(log, WindowKind::Form2) {}
    void commitPendingEdits() override {
        record(QStringLiteral("commit"));
        Store().Dat.set(48, 1, QStringLiteral("閉じる前のメモ"));
        Store().DatMemoDirty = 1;
    }
};

TEST_F(Form9Test, TheQuitStoresEditsClosesEveryWindowThenWritesAndEnds) {
    ScratchDir dir;
    Select(35, 0);
    WriteCaches(dir.path());
    const QByteArray oldSutra = ReadBytes(CachePath(TableId::Hok));
    open();
    auto* viewer = world.add<EditingViewer>();
    auto* records = world.add<FakeRecords>();
    viewer->shown = records->shown = true;
    // When the caches are written, every other window is gone.
    bool othersGone = false;
    WriteBytes(MemoJournalPath(Store().DataPath), QByteArray()); // an edit's journal
    w->cacheWriter = [&](TableId id, QString* error) {
        othersGone = !WindowRegistry::instance().contains(viewer) &&
                     !WindowRegistry::instance().contains(records);
        return WriteCache(id, error);
    };

    QTest::mouseClick(w->Command2, Qt::LeftButton); // 終了
    EXPECT_EQ(Store().QuitFlag, 1);
    EXPECT_TRUE(othersGone);
    const QStringList log = world.log.entries();
    ASSERT_GE(log.size(), 3) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].contains(QStringLiteral("commit")));
    EXPECT_TRUE(log.filter(QStringLiteral("unload")).size() == 2) << log.join('\n').toStdString();
    // The memo of the editor reached the cache, in the heading marks of the
    // cache's own edition.
    QStringList file;
    QString error;
    ASSERT_TRUE(ReadLines(CachePath(TableId::Dat), file, &error)) << error.toStdString();
    const CorpusStore& s = Store();
    EXPECT_EQ(file.value(1 + 1 * s.DatColMax + 47), QStringLiteral("閉じる前のメモ"));
    EXPECT_EQ(s.Gk, 29);
    EXPECT_EQ(ReadBytes(CachePath(TableId::Hok)), oldSutra);
    // The window is gone; nothing is left for a journal to keep.
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    EXPECT_FALSE(QFile::exists(MemoJournalPath(s.DataPath)));
    EXPECT_EQ(ProgramExitStatus(0), 0);
    settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(Form9Test, AFailedWriteAsksAndCancelKeepsTheProgramWithItsMemos) {
    ScratchDir dir;
    Select(35, 1);
    WriteCaches(dir.path());
    const QByteArray oldWritings = ReadBytes(CachePath(TableId::Dat));
    Store().Dat.set(48, 1, QStringLiteral("残すメモ"));
    Store().DatMemoDirty = 1;
    open();
    bool failing = true;
    w->cacheWriter = [&](TableId id, QString* error) {
        if (failing) {
            *error = QStringLiteral("ファイルに書き込めません: ") + CachePath(id);
            return false;
        }
        return WriteCache(id, error);
    };

    QString question;
    AnswerMessageBox(QStringLiteral("キャンセル"), &question,
                     QStringLiteral("main_window_write_failed"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(question.contains(CachePath(TableId::Dat))) << question.toStdString();
    // The program goes on as before.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(WindowRegistry::instance().contains(w));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Store().QuitFlag, 0);
    EXPECT_EQ(Store().Gk, 35);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:集成系年順"));
    EXPECT_EQ(Store().Dat(48, 1), QStringLiteral("残すメモ"));
    EXPECT_EQ(ReadBytes(CachePath(TableId::Dat)), oldWritings);
    EXPECT_FALSE(w->close()) << "refused again";

    // "再試行" once the disk takes it: written, and the program ends.
    AnswerMessageBox(QStringLiteral("再試行"), nullptr, {}, [&] { failing = false; });
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    QStringList file;
    QString error;
    ASSERT_TRUE(ReadLines(CachePath(TableId::Dat), file, &error)) << error.toStdString();
    EXPECT_EQ(file.value(1 + 1 * Store().DatColMax + 47), QStringLiteral("残すメモ"));
}

TEST_F(Form9Test, TheQuitOfASignalAsksNothingAndACacheItCannotWriteKeepsTheJournal) {
    ScratchDir dir;
    WriteCaches(dir.path());
    const QByteArray oldWritings = ReadBytes(CachePath(TableId::Dat));
    Store().Dat.set(48, 2, QStringLiteral("記録したメモ"));
    Store().DatMemoDirty = 1;
    ASSERT_TRUE(JournalMemoChange(Store(), TableId::Dat, 48, 2, nullptr));
    const QString journal = MemoJournalPath(Store().DataPath);
    const QByteArray recorded = ReadBytes(journal);
    open();
    w->cacheWriter = [](TableId, QString* error) {
        *error = QStringLiteral("disk full");
        return false;
    };
    w->QuitWithoutQuestions();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(ReadBytes(CachePath(TableId::Dat)), oldWritings);
    // The memo waits in the journal for the next start, and the program
    // says by its status that it ended without it.
    EXPECT_EQ(ReadBytes(journal), recorded);
    EXPECT_EQ(ProgramExitStatus(0), 1);
    NoteWriteBackEnd(WriteBackRun(), true); // for the tests after this one
    EXPECT_EQ(ProgramExitStatus(0), 0);
}

} // namespace
