// Where the dialogs that place themselves by a screen position open (the
// selection, settings, display-item and bookmark dialogs and the yes/no
// question), on the sample corpus with the real windows: their caller stands
// at the right edge of the screen's work area, only its left part on the
// screen, then at its bottom, only its top part on the screen. Each dialog
// opens whole inside the work area, at its own size, from its first paint on,
// and the pointer rests on its cancel button where it stands.
// Pictures of the work area with the caller and the dialog:
// build/screenshots/dialog_placement_<dialog>_right.png, _bottom.png.

#include "button/widgets/nqButtons_H.h"
#include "chronology/widgets/Form12.h"
#include "main/widgets/Form9.h"
#include "platform/widgets/Screen.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Form10.h"
#include "viewer/widgets/Form2.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Whether the widget is the program's window of that class ("Form17").
bool IsForm(const QObject* o, const QString& name) {
    return QString::fromLatin1(o->metaObject()->className()) == QStringLiteral("tavelor::") + name;
}

// The first paint of the dialog of that class: where it stood, at what size.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QString name)
        : m_name(std::move(name)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool seen = false;
    QRect frame;
    QSize size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen && event->type() == QEvent::Paint && IsForm(watched, m_name)) {
            auto* w = static_cast<QWidget*>(watched);
            seen = true;
            frame = w->frameGeometry();
            size = w->size();
        }
        return false;
    }

private:
    QString m_name;
};

// The work area as the screen shows it: the caller, then the dialog over it,
// each at its place (what lies outside the work area is cut off).
void SaveWorkArea(const QRect& work, QWidget* caller, QWidget* dialog, const QString& name) {
    QPixmap picture(work.size());
    picture.fill(Qt::darkGray);
    QPainter p(&picture);
    for (QWidget* w : {caller, dialog})
        p.drawPixmap(w->geometry().topLeft() - work.topLeft(), w->grab());
    p.end();
    SavePicture(picture, name);
}

class DialogPlacement : public SampleWindowsTest {
protected:
    template <class W> W* open(WindowKind kind) {
        auto* w = dynamic_cast<W*>(WindowFactory::instance().create(kind));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(WaitFor([w] { return w->isActiveWindow(); }));
        EXPECT_TRUE(WaitForMoveEnd(w));
        return w;
    }
};

// Where the caller stands: its outer top-left for its outer size in the
// work area.
struct Stand {
    const char* what;
    QPoint (*at)(const QRect& work, const QSize& outer);
};
const Stand kStands[] = {
    {"caller at the right edge",
     [](const QRect& work, const QSize&) { return QPoint(work.right() + 1 - 150, work.top() + 40); }},
    {"caller at the bottom",
     [](const QRect& work, const QSize&) { return QPoint(work.left() + 20, work.bottom() + 1 - 110); }},
};

// A dialog: its caller, the step that opens it, its name and its cancel
// button.
struct DialogCase {
    const char* what;
    WindowKind caller;
    std::function<void(QWidget* caller)> open;
    const char* name;
    const char* cancel;
};

} // namespace

TEST_F(DialogPlacement, EachDialogOpensWholeInsideTheWorkAreaWithThePointerOnItsCancelButton) {
    Store().Helper = QStringLiteral("0");
    const DialogCase dialogs[] = {
        {"the selection dialog from the main window's category strip", WindowKind::Form9,
         [](QWidget* w) {
             auto* main = static_cast<Form9*>(w);
             QTest::mouseClick(main->Label1, Qt::LeftButton, {}, main->Label1->rect().center());
         },
         "Form3", "Command2"},
        {"the settings dialog from the main window's 設定", WindowKind::Form9,
         [](QWidget* w) {
             auto* b = static_cast<Form9*>(w)->Command11;
             QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
         },
         "Form13", "Command2"},
        {"the display-item dialog from the chronology's 表示事項", WindowKind::Form12,
         [](QWidget* w) {
             auto* b = static_cast<Form12*>(w)->Command7;
             QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
         },
         "Form14", "Command2"},
        {"the bookmark dialog from the writings viewer's しおり", WindowKind::Form2,
         [](QWidget* w) {
             QWidget* b = static_cast<Form2*>(w)->BMark;
             QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
         },
         "Form17", "Command2"},
        {"the question over the writings viewer", WindowKind::Form2,
         [](QWidget* w) { Form10::Ask(w, QStringLiteral("よろしいですか？")); }, "Form10",
         "Command1"},
    };
    for (const DialogCase& d : dialogs) {
        for (const Stand& stand : kStands) {
            SCOPED_TRACE(std::string(d.what) + ", " + stand.what);
            QPointer<QWidget> caller;
            if (d.caller == WindowKind::Form9)
                caller = open<Form9>(d.caller);
            else if (d.caller == WindowKind::Form12)
                caller = open<Form12>(d.caller);
            else
                caller = open<Form2>(d.caller);
            ASSERT_TRUE(caller);
            const QRect work = WorkArea(caller);
            const QPoint to = stand.at(work, caller->frameGeometry().size());
            caller->move(to);
            ASSERT_TRUE(WaitFor([&] { return caller->windowHandle()->framePosition() == to; }));
            ASSERT_TRUE(WaitForMoveEnd(caller));

            FirstPaint first(QString::fromLatin1(d.name));
            QRect frame;
            QSize size;
            bool pointed = false;
            QPoint pointer, cancelCentre;
            QString opened;
            auto seen = ActOnNextModal([&](QWidget* dialog) {
                opened = QString::fromLatin1(dialog->metaObject()->className());
                frame = dialog->frameGeometry();
                size = dialog->size();
                auto* cancel = dialog->findChild<QPushButton*>(QString::fromLatin1(d.cancel));
                ASSERT_NE(cancel, nullptr);
                pointed = WaitFor(
                    [&] {
                        pointer = QCursor::pos();
                        cancelCentre = cancel->mapToGlobal(cancel->rect().center());
                        return pointer == cancelCentre;
                    },
                    5000);
                SaveWorkArea(work, caller, dialog,
                             QStringLiteral("dialog_placement_%1_%2")
                                 .arg(QString::fromLatin1(d.name))
                                 .arg(&stand == &kStands[0] ? "right" : "bottom"));
            });
            d.open(caller);
            ASSERT_TRUE(WaitFor([&] { return seen->seen; }));
            EXPECT_EQ(opened, QStringLiteral("tavelor::") + QString::fromLatin1(d.name));
            EXPECT_TRUE(work.contains(frame)) << "work area " << work.x() << "," << work.y() << " "
                                              << work.width() << "x" << work.height() << "; dialog "
                                              << frame.x() << "," << frame.y() << " " << frame.width()
                                              << "x" << frame.height();
            ASSERT_TRUE(first.seen);
            EXPECT_TRUE(work.contains(first.frame))
                << "first painted at " << first.frame.x() << "," << first.frame.y();
            EXPECT_EQ(first.size, size);
            EXPECT_TRUE(pointed) << "pointer " << pointer.x() << "," << pointer.y() << "; ｷｬﾝｾﾙ "
                                 << cancelCentre.x() << "," << cancelCentre.y();
            delete caller.data();
            ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        }
    }
}
