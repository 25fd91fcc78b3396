// The bookmark dialog over a fake writings viewer and a fake documents viewer
// on the small corpus, with "vovaz.ini" in a scratch folder: the previews and
// their colours, 保存 and 読込み with their questions, ｷｬﾝｾﾙ.
// Picture: build/screenshots/bookmark_dialog.png.

#include "main/widgets/Form17.h"

#include "main/widgets/MainDialogs.h"
#include "platform/Ini.h"
#include "platform/widgets/QtColors.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class BookmarkDialog : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        CorpusStore& s = Store();
        s.Helper = QStringLiteral("0");
        s.DataPath = dir.path() + QLatin1Char('/');
        RegInit();
        viewer = world.add<FakePagedViewer>(WindowKind::Form2);
        viewer->Mpos = 2;
        viewer->Lpos = 4;
    }
    QString path() const { return Store().IniPath; }
    static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

    IsolatedSettings settings;
    ScratchDir dir;
    FakeNotices notices;
    FakeWorld world;
    FakePagedViewer* viewer = nullptr;
};

TEST_F(BookmarkDialog, ShowsThePreviewsOfTheViewersKindAndChoosesByClick) {
    PutIni(path(), QStringLiteral("BMark02"), QStringLiteral("T1"), QStringLiteral("開目抄下"));
    PutIni(path(), QStringLiteral("BMark02"), QStringLiteral("T2"),
           QStringLiteral("夫れ一切衆生の尊敬すべき者三あり。所謂、主・師・親これなり。") +
               QString(150, QChar(0x3042)));
    PutIni(path(), QStringLiteral("SMark01"), QStringLiteral("T1"), QStringLiteral("史料の題"));
    auto seen = ActOnNextModal([&](QWidget* w) {
        auto* d = static_cast<Form17*>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("しおり"));
        EXPECT_EQ(d->Text1[0]->text(), QStringLiteral("---"));
        EXPECT_EQ(d->Text1[1]->text(), QStringLiteral("開目抄下"));
        EXPECT_TRUE(d->Text2[1]->toPlainText().startsWith(QStringLiteral("夫れ一切衆生")));
        EXPECT_TRUE(d->Bm[0]->isChecked());
        EXPECT_EQ(base(d->Text1[0]), OleColor(0x0099CCFF));
        EXPECT_EQ(base(d->Text2[0]), OleColor(0x00DAF3F3));
        EXPECT_EQ(base(d->Text1[1]), OleColor(0x00D0D0D0));
        EXPECT_EQ(base(d->Text2[2]), OleColor(0x00E0E0E0));
        // A click into a preview chooses its bookmark; no box keeps the focus.
        QTest::mouseClick(d->Text2[1]->viewport(), Qt::LeftButton);
        EXPECT_EQ(d->chosen(), 1);
        EXPECT_EQ(base(d->Text1[1]), OleColor(0x0099CCFF));
        EXPECT_EQ(base(d->Text1[0]), OleColor(0x00D0D0D0));
        EXPECT_EQ(QApplication::focusWidget(), d->Pic);
        SaveScreenshot(d, QStringLiteral("bookmark_dialog"));
    });
    ShowBookmarkDialog(viewer, QPointF(3000, 1500));
    ASSERT_EQ(seen->name, QStringLiteral("Form17"));
    EXPECT_EQ(seen->topLeft, QPoint(200, 100));

    // A documents viewer: its own bookmarks only.
    auto* documents = world.add<FakePagedViewer>(WindowKind::Form16);
    Form17 d(documents);
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("史料の題"));
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("---"));

    // No dialog for a window that keeps no bookmarks.
    seen = ActOnNextModal({}, 300);
    ShowBookmarkDialog(world.add<FakeList>(WindowKind::Form9), QPointF(3000, 1500));
    Pump(400);
    EXPECT_FALSE(seen->seen);
}

TEST_F(BookmarkDialog, SaveAndLoadAskFirstAndNoChangesNothing) {
    const QByteArray before = ReadBytes(path());
    Form17 d(viewer);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.Bm[1], Qt::LeftButton);

    // "いいえ" to either question: the file, the viewer and the dialog stay.
    notices.answer = false;
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    EXPECT_EQ(notices.questions,
              (QStringList{QStringLiteral("≪しおり②≫に保存してもよろしいですか？"),
                           QStringLiteral("≪しおり②≫を読込み移動してもよろしいですか？")}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(ReadBytes(path()), before);
    EXPECT_TRUE(world.log.of(viewer->name()).isEmpty());

    // "はい" to 保存: bookmark 2 holds the viewer's place; the dialog closes.
    notices.answer = true;
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(GetIni(path(), QStringLiteral("BMark02"), QStringLiteral("Lpos"), QString()),
              QStringLiteral("4"));
    EXPECT_EQ(GetIni(path(), QStringLiteral("BMark02"), QStringLiteral("T1"), QString()),
              Store().Dat(6, Store().DatOrder(4)));

    // 読込み of it from elsewhere: the viewer goes there and shows it.
    viewer->Mpos = 1;
    viewer->Lpos = 1;
    Form17 again(viewer);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    again.BookmarkSelect(1);
    QTest::mouseClick(again.Command1, Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(viewer->Mpos, 2);
    EXPECT_EQ(viewer->Lpos, 4);
    EXPECT_EQ(world.log.of(viewer->name()).back(), QStringLiteral("Hyouji Mpos=2 Lpos=4"));

    // ｷｬﾝｾﾙ: nothing asked, nothing changed.
    const QByteArray saved = ReadBytes(path());
    notices.questions.clear();
    Form17 cancelled(viewer);
    cancelled.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cancelled));
    QTest::mouseClick(cancelled.Command2, Qt::LeftButton);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_TRUE(notices.questions.isEmpty());
    EXPECT_EQ(ReadBytes(path()), saved);
}

// Each excerpt box shows the first two lines of its excerpt whole and nothing
// of the third: the ink of both lies inside the box, the face that stands in
// for the designed one notwithstanding, and the third begins below it; also
// once the dialog was made larger (its fonts grow).
// Picture: build/screenshots/bookmark_dialog_excerpts.png.
TEST_F(BookmarkDialog, EachExcerptShowsItsFirstTwoLinesWhole) {
    const QString excerpt = QStringLiteral("夫れ一切衆生の尊敬すべき者三あり。所謂、主・師・親これなり。"
                                           "又習学すべき物三あり。所謂、儒・外・内これなり。");
    for (int n = 1; n <= 3; ++n) {
        const QString section = QStringLiteral("BMark0%1").arg(n);
        PutIni(path(), section, QStringLiteral("T1"), QStringLiteral("開目抄"));
        PutIni(path(), section, QStringLiteral("T2"), excerpt.repeated(n + 1));
    }
    Form17 d(viewer);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QSize designed = d.size();
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        d.proportionalLayout()->resizeClient(designed * percent / 100);
        for (QTextEdit* box : d.Text2) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QTextBlock block = box->document()->firstBlock();
            const QTextLayout* layout = block.layout();
            ASSERT_GE(layout->lineCount(), 3);
            const QPointF blockAt =
                box->document()->documentLayout()->blockBoundingRect(block).topLeft() -
                QPointF(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value());
            const QFontMetricsF fm(box->document()->defaultFont());
            for (int i = 0; i < 3; ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString text = block.text().mid(line.textStart(), line.textLength());
                const double baseline = blockAt.y() + line.y() + line.ascent();
                const QRectF ink = fm.tightBoundingRect(text).translated(0, baseline);
                const int height = box->viewport()->height();
                if (i < 2)
                    EXPECT_TRUE(ink.top() >= 0 && ink.bottom() <= height)
                        << "line " << i + 1 << ": ink " << ink.top() << " to " << ink.bottom()
                        << " in a box of " << height;
                else
                    EXPECT_GE(ink.top(), height) << "the third line shows in a box of " << height;
            }
        }
        if (percent == 100)
            SaveScreenshot(&d, QStringLiteral("bookmark_dialog_excerpts"));
    }
}

TEST_F(BookmarkDialog, AFileThatCannotBeWrittenIsToldAndTheDialogStays) {
    // The bookmark file is a folder: nothing can replace it.
    Store().IniPath = dir.path();
    notices.answer = true;
    Form17 d(viewer);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(notices.messages.size(), 1);
    EXPECT_TRUE(notices.messages[0].contains(dir.path())) << qPrintable(notices.messages[0]);
}

} // namespace
