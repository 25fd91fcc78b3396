// The walk: the program started as its run command starts it, on the sample
// corpus in a folder of its own, then driven only as a user drives it: clicks
// on buttons, keys, typing, links and menus. It opens every window, closes
// each as a user does and checks that its family's window comes forward; it
// types a memo with a line break into the three viewers' memo panes and ends
// with "終了". Each window's picture lands in
// <build>/screenshots/walk/NN-name.png.
//
// It runs twice on one folder (TAVELOR_WALK_PHASE=1, then 2): the second run
// finds the three memos and each window that keeps its placement at the size
// it was closed at. Any Qt warning or script error of a pane fails it, but
// for the few the allow-list names with their reasons.

#include "app/widgets/RegisterWindows.h"
#include "button/widgets/nqButtons_H.h"
#include "chronology/widgets/Form12.h"
#include "dictionary/widgets/Form6.h"
#include "documents/widgets/Form15.h"
#include "documents/widgets/Form16.h"
#include "help/Help.h"
#include "main/widgets/Form13.h"
#include "main/widgets/Form9.h"
#include "main/widgets/QuitSequence.h"
#include "platform/InstanceLock.h"
#include "platform/Settings.h"
#include "platform/widgets/AppSetup.h"
#include "platform/widgets/HtmlPane.h"
#include "records/widgets/Form5.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/widgets/Form7.h"
#include "text/WindowPlacement.h"
#include "text/widgets/Balloon.h"
#include "text/widgets/Form0.h"
#include "text/widgets/Form1.h"
#include "text/widgets/Menu1.h"
#include "text/widgets/NoticeWindows.h"
#include "text/widgets/Startup.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QMutex>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// --- What the walk may hear without failing ----------------------------------

struct Allowed {
    const char* text;   // a part of the message
    const char* reason; // why it is no fault of the program
};
const Allowed kAllowedMessages[] = {
    {"This plugin does not support", "the offscreen platform cannot raise windows or shape "
                                     "them with a mask as a desktop does"},
    {"XDG_RUNTIME_DIR not set", "the test machine's session has no runtime folder; Qt picks one"},
    {"No suitable graphics backend found", "the web engine on a machine without a GPU draws in "
                                           "software and says so once"},
};
// Not on the list, so that they fail the walk: the measuring pane that did
// not answer (the page then falls back to the computed model); an opener
// called without a family ("empty!!") and a balloon text for a control the
// window lacks, both faults of a caller.

QMutex g_messagesLock;
QStringList g_faults; // the messages no allow-list entry covers

void Watch(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        return;
    }
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    for (const Allowed& a : kAllowedMessages) {
        if (message.contains(QLatin1String(a.text))) {
            std::fprintf(stderr, "allowed (%s): %s\n", a.reason, qPrintable(message));
            return;
        }
    }
    std::fprintf(stderr, "warning: %s\n", qPrintable(message));
    QMutexLocker lock(&g_messagesLock);
    g_faults.append(message);
}

QStringList TakeFaults() {
    QMutexLocker lock(&g_messagesLock);
    return std::exchange(g_faults, {});
}

// --- The walk's folder and phase ----------------------------------------------

QString WalkFolder() {
    return qEnvironmentVariable("TAVELOR_WALK_FOLDER");
}
int WalkPhase() {
    return qEnvironmentVariableIntValue("TAVELOR_WALK_PHASE");
}
QString DataFolderOfWalk() {
    return WalkFolder() + u"/Data/"_s;
}
// Where phase 1 writes the size each window that keeps its placement had
// when it closed.
QString SizesFile() {
    return WalkFolder() + u"/closed-sizes.ini"_s;
}

// --- The user's hands ----------------------------------------------------------

template <class T = QWidget>
T* Open(WindowKind kind) {
    T* found = nullptr;
    // The last shown of its kind: earlier ones may stay loaded, hidden.
    WaitFor([&] {
        found = nullptr;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            auto* t = dynamic_cast<T*>(w);
            if (w->kind() == kind && t && t->isVisible())
                found = t;
        }
        return found != nullptr;
    });
    return found;
}

bool Active(QWidget* w) {
    return WaitFor([w] { return QApplication::activeWindow() == w; });
}

void Click(QWidget* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

int g_picture = 0;
QStringList g_pictures;

// The window's kind, as the sizes file names it.
QString NameOf(QWidget* w) {
    auto* app = dynamic_cast<AppWindow*>(w);
    return app ? KindName(app->kind()) : w->objectName();
}

// Every pane of the window has its document, the viewers have written
// their pages, and each pane shown has drawn what it shows (whatever the
// machine's load).
void Settled(QWidget* w) {
    ViewerPanes* panes = nullptr;
    if (auto* f2 = dynamic_cast<Form2*>(w))
        panes = f2->panes();
    else if (auto* f7 = dynamic_cast<Form7*>(w))
        panes = f7->panes();
    else if (auto* f16 = dynamic_cast<Form16*>(w))
        panes = f16->panes();
    else if (auto* f5 = dynamic_cast<Form5*>(w))
        panes = f5->panes();
    else if (auto* f6 = dynamic_cast<Form6*>(w))
        panes = f6->panes();
    if (panes) {
        EXPECT_TRUE(panes->waitWritten()) << NameOf(w).toStdString();
    }
    for (HtmlPane* pane : w->findChildren<HtmlPane*>()) {
        if (!pane->isVisible())
            continue;
        EXPECT_TRUE(pane->waitLoaded()) << NameOf(w).toStdString() << " " << pane->objectName().toStdString();
        EXPECT_TRUE(WaitForFrame(pane)) << NameOf(w).toStdString() << " " << pane->objectName().toStdString();
    }
}

void Picture(QWidget* w, const QString& name, bool now = false) {
    if (!now)
        Settled(w);
    const QString file = u"walk/%1-%2"_s.arg(g_picture++, 2, 10, QLatin1Char('0')).arg(name);
    now ? SaveScreenshotNow(w, file) : SaveScreenshot(w, file);
    g_pictures << file;
}

// The README shows the walk's pictures of the windows from docs/windows/
// (scripts/pictures.sh copies them there): after phase 1 each must be there
// under the same name and at the same size as the walk shot it, and nothing
// else. Each stale picture is named.
QStringList StalePictures() {
    const QDir docs(QStringLiteral(TAVELOR_SOURCE_DIR "/docs/windows"));
    const QDir shots(QStringLiteral(TAVELOR_BINARY_DIR "/screenshots"));
    QStringList stale;
    QStringList shot;
    for (const QString& picture : g_pictures) {
        const QString name = QFileInfo(picture).fileName() + u".png"_s;
        shot << name;
        const QSize now = QImageReader(shots.filePath(picture + u".png"_s)).size();
        if (!docs.exists(name)) {
            stale << u"docs/windows/%1 is missing"_s.arg(name);
            continue;
        }
        const QSize there = QImageReader(docs.filePath(name)).size();
        if (there != now)
            stale << u"docs/windows/%1 is %2x%3, the window now %4x%5"_s.arg(name)
                         .arg(there.width())
                         .arg(there.height())
                         .arg(now.width())
                         .arg(now.height());
    }
    for (const QString& name : docs.entryList({u"*.png"_s}, QDir::Files)) {
        if (!shot.contains(name))
            stale << u"docs/windows/%1 is no longer shot by the walk"_s.arg(name);
    }
    return stale;
}

// A right click as the window system delivers it, the cursor at that point.
void RightClick(QWidget* control, const QPoint& local) {
    QWidget* window = control->window();
    const QPoint p = control->mapTo(window, local);
    QCursor::setPos(window->mapToGlobal(p));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, p);
}

Menu1* MenuOverSelection(HtmlPane* pane) {
    SelectInPane(pane, 0, 2);
    if (!WaitFor([pane] { return !pane->selectedText().isEmpty(); }))
        return nullptr;
    QWidget* target = pane->focusProxy() ? pane->focusProxy() : pane;
    RightClick(target, CharactersAt(pane, 0, 2));
    WaitFor([] { return Menu1::current() && Menu1::current()->isVisible(); }, 5000);
    return Menu1::current();
}

// Watches for the modal window of that name (one a click of the walk is
// about to open over another modal window); once it is the active modal
// window, act runs on it. The result is set once it ran.
std::shared_ptr<bool> OnModal(const QString& name, const std::function<void(QWidget*)>& act) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() ||
            (modal->objectName() != name &&
             !QString::fromLatin1(modal->metaObject()->className()).endsWith(u"::"_s + name)))
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
        *ran = true;
    });
    timer->start();
    return ran;
}

// Types text as an input method commits it.
void Type(QWidget* w, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(w, &typed);
}

// Opens the memo editor over a memo pane as the user does (Ctrl and a double
// click) and types "<b>x</b>", a line break (pasted: Enter ends the editing)
// and a second line; Enter stores it.
template <class Viewer>
void TypeMemo(Viewer* f, int memoPane) {
    HtmlPane* pane = f->Web(memoPane);
    DoubleClick(pane->focusProxy() ? pane->focusProxy() : pane, QPoint(30, 12),
                Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
    Type(f->EditBox, u"<b>x</b>"_s);
    QApplication::clipboard()->setText(u"\n"_s);
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    Type(f->EditBox, u"二行目"_s);
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([f] { return !f->EditBox->isVisible(); }));
    ASSERT_TRUE(f->panes()->waitWritten());
}

// What phase 2 finds of such a memo: the pane shows the markup as text, the
// editor holds two lines.
template <class Viewer>
void FindMemo(Viewer* f, int memoPane) {
    ASSERT_TRUE(f->panes()->waitWritten());
    HtmlPane* pane = f->Web(memoPane);
    EXPECT_TRUE(pane->runScriptAndWait(u"document.body.textContent"_s).toString().contains(u"<b>x</b>"_s));
    EXPECT_EQ(pane->runScriptAndWait(u"document.body.getElementsByTagName('b').length"_s).toInt(), 0);
    DoubleClick(pane->focusProxy() ? pane->focusProxy() : pane, QPoint(30, 12),
                Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible(); }));
    EXPECT_EQ(f->EditBox->toPlainText(), u"<b>x</b>\n二行目"_s);
    QTest::keyClick(f->EditBox, Qt::Key_Escape);
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    WaitFor([f] { return !f->EditBox->isVisible(); });
}

// Closes a window as its close box does. A viewer brings its family's list
// window forward itself; the windows that a close only hides (the result
// list, the outline, the chronology, the documents' index) leave the choice
// of the next window to the window system, so the user clicks the family's
// window (given) to go on.
enum class Closing { FamilyComesForward, OnlyHides };

void CloseAndSee(QWidget* w, QWidget* family, Closing how = Closing::FamilyComesForward) {
    ASSERT_NE(w, nullptr);
    auto* app = dynamic_cast<AppWindow*>(w);
    const bool keeps = app && !PlacementWriteSection(*app).isEmpty();
    const QString name = NameOf(w);
    const QSize size = w->size();
    QPointer<QWidget> gone = w;
    w->close();
    ASSERT_TRUE(WaitFor([&] { return !gone || !gone->isVisible(); })) << name.toStdString();
    if (how == Closing::OnlyHides) {
        EXPECT_TRUE(gone && WindowRegistry::instance().contains(app)) << name.toStdString() << " is only hidden";
        if (family)
            family->activateWindow();
    }
    if (family) {
        EXPECT_TRUE(Active(family)) << name.toStdString() << " closed; active: "
                                    << (QApplication::activeWindow()
                                            ? QApplication::activeWindow()->metaObject()->className()
                                            : "none");
    }
    if (keeps && WalkPhase() == 1) {
        QSettings sizes(SizesFile(), QSettings::IniFormat);
        sizes.setValue(name, size);
    }
}

// In phase 2: a window that keeps its placement opens at the size it closed
// at. The windows so checked are listed (phase 1 may have recorded none).
QStringList g_sizesChecked;

void SizeAsClosed(QWidget* w) {
    if (WalkPhase() != 2 || !w)
        return;
    const QString name = NameOf(w);
    QSettings sizes(SizesFile(), QSettings::IniFormat);
    if (!sizes.contains(name))
        return;
    EXPECT_EQ(w->size(), sizes.value(name).toSize()) << name.toStdString();
    g_sizesChecked << name;
}

// A user's resize (a drag of the frame) before a window closes, so that the
// next run shows the kept size.
// The window stores its placement once the resize has ended.
void Resize(QWidget* w, int dw, int dh) {
    if (WalkPhase() != 1)
        return;
    auto* app = dynamic_cast<AppWindow*>(w);
    ASSERT_NE(app, nullptr);
    const QString section = PlacementWriteSection(*app);
    ASSERT_FALSE(section.isEmpty());
    const QString before = GetSetting(section, u"w"_s);
    // As the window system reports the drag of the frame's corner.
    QRect g = w->windowHandle()->geometry();
    g.setSize(g.size() + QSize(dw, dh));
    w->windowHandle()->setGeometry(g);
    ASSERT_TRUE(WaitFor([&] { return GetSetting(section, u"w"_s) != before; }))
        << NameOf(w).toStdString() << " stored no placement";
}

// A search in the writings viewer that finds something, and its result
// list opened by 結果.
QWidget* SearchAndOpenResults(Form2* form2) {
    Click(form2->Combo1);
    Type(form2->Combo1, u"法華経"_s);
    Click(form2->Command1);
    EXPECT_TRUE(WaitFor([&] { return form2->Label3->text() != u"0"_s && !form2->Label3->text().isEmpty(); }));
    EXPECT_TRUE(form2->panes()->waitWritten());
    if (WalkPhase() == 1)
        Picture(form2, u"form2-search"_s);
    Click(form2->Command2);
    QWidget* form4 = Open(WindowKind::Form4);
    EXPECT_NE(form4, nullptr);
    if (form4) {
        EXPECT_TRUE(Active(form4));
    }
    return form4;
}

} // namespace

TEST(Walk, EveryWindowAsAUserOpensAndClosesIt) {
    ASSERT_FALSE(WalkFolder().isEmpty()) << "TAVELOR_WALK_FOLDER is not set";
    ASSERT_TRUE(WalkPhase() == 1 || WalkPhase() == 2) << "TAVELOR_WALK_PHASE is 1 or 2";
    QElapsedTimer clock;
    clock.start();
    g_picture = WalkPhase() == 1 ? 0 : 50;
    EnvVar dataDir("TAVELOR_DATA_DIR", DataFolderOfWalk().toUtf8());
    RegisterWindows();

    // --- The start: the start-up window, the loader hidden ------------------------
    ProgramStartOptions options;
    QStringList messages;
    options.messages = [&](const QString& text, MessageKind) { messages << text; };
    options.services.loadLoader = [&] {
        auto* form0 = dynamic_cast<QWidget*>(WindowRegistry::instance().find(WindowKind::Form0));
        EXPECT_NE(form0, nullptr);
        if (form0) {
            EXPECT_TRUE(form0->isVisible());
            if (WalkPhase() == 1)
                Picture(form0, u"form0-startup"_s);
        }
        return LoadLoaderWindow(options.messages);
    };
    int exitCode = -1;
    ASSERT_TRUE(StartProgram(exitCode, options)) << messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();
    auto* form1 = dynamic_cast<QWidget*>(WindowRegistry::instance().find(WindowKind::Form1));
    ASSERT_NE(form1, nullptr);
    EXPECT_FALSE(form1->isVisible());
    auto* main = Open<Form9>(WindowKind::Form9);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Active(main));
    EXPECT_EQ(main->windowTitle(), u"目次"_s);
    SizeAsClosed(main);
    if (WalkPhase() == 1)
        Picture(main, u"form9-main"_s);

    if (WalkPhase() == 1) {
        // --- The settings, and the uninstall answered "いいえ" ----------------------
        std::shared_ptr<bool> seen10;
        auto seen13 = ActOnNextModal([&](QWidget* dialog) {
            Picture(dialog, u"form13-settings"_s, true);
            auto* form13 = dynamic_cast<Form13*>(dialog);
            ASSERT_NE(form13, nullptr);
            seen10 = OnModal(u"Form10"_s, [](QWidget* question) {
                Picture(question, u"form10-question"_s, true);
                for (auto* b : question->findChildren<QPushButton*>()) {
                    if (b->text() == u"いいえ"_s) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
                ADD_FAILURE() << "no いいえ";
            });
            QTest::mouseClick(form13->Command1, Qt::LeftButton);
            ASSERT_TRUE(WaitFor([&] { return *seen10; }));
            ASSERT_TRUE(WaitFor([form13] { return QApplication::activeModalWidget() == form13; }));
            // Balloon help on, and 確定.
            if (!form13->Check3->isChecked())
                QTest::mouseClick(form13->Check3, Qt::LeftButton, {}, QPoint(6, form13->Check3->height() / 2));
            EXPECT_TRUE(form13->Check3->isChecked());
            QTest::mouseClick(form13->Command3, Qt::LeftButton);
        });
        Click(main->Command11);
        ASSERT_TRUE(WaitFor([&] { return seen13->seen; }));
        EXPECT_EQ(seen13->name, u"Form13"_s);
        ASSERT_TRUE(Active(main));

        // --- A balloon over the main window's 設定 ----------------------------
        EXPECT_TRUE(HelperOn());
        EXPECT_TRUE(HasTips(main));
        QTest::mouseMove(main->Command11, main->Command11->rect().center());
        ASSERT_TRUE(WaitFor([] { return ShownBalloon() != nullptr; }, 5000));
        BalloonWidget* balloon = ShownBalloon();
        EXPECT_FALSE(balloon->text().isEmpty());
        {
            const QRect w = main->frameGeometry();
            const QRect b = balloon->geometry();
            const QRect all = w.united(b);
            QPixmap picture(all.size());
            picture.fill(Qt::white);
            QPainter p(&picture);
            p.drawPixmap(w.topLeft() - all.topLeft(), main->grab());
            p.drawPixmap(b.topLeft() - all.topLeft(), balloon->grab());
            p.end();
            const QString file = u"walk/%1-balloon"_s.arg(g_picture++, 2, 10, QLatin1Char('0'));
            SavePicture(picture, file);
            g_pictures << file;
        }
        QTest::mouseMove(main->Grid->viewport(), QPoint(5, 5));
        QTest::mouseClick(main->Grid->viewport(), Qt::LeftButton, {},
                          main->Grid->visualItemRect(main->Grid->item(0, 0)).center());
        ASSERT_TRUE(WaitFor([] { return ShownBalloon() == nullptr; }));
    }

    // --- The writings viewer: vertical, then 縦横 -------------------------------
    Click(main->Command4);
    auto* form2 = Open<Form2>(WindowKind::Form2);
    ASSERT_NE(form2, nullptr);
    ASSERT_TRUE(form2->panes()->waitWritten());
    ASSERT_TRUE(Active(form2));
    if (WalkPhase() == 2) {
        SizeAsClosed(form2);
        FindMemo(form2, 5);
    } else {
        // It opens horizontal; 縦横 turns it vertical and back.
        EXPECT_EQ(form2->Muki1, 0);
        Picture(form2, u"form2-horizontal"_s);
        Click(form2->Command3);
        ASSERT_TRUE(WaitFor([&] { return form2->Muki1 == 1; }));
        ASSERT_TRUE(form2->panes()->waitWritten());
        Picture(form2, u"form2-vertical"_s);
        Click(form2->Command3);
        ASSERT_TRUE(WaitFor([&] { return form2->Muki1 == 0; }));
        ASSERT_TRUE(form2->panes()->waitWritten());

        // The memo.
        TypeMemo(form2, 5);
        Picture(form2, u"form2-memo"_s);

        // A search, and its result list.
        QWidget* form4 = SearchAndOpenResults(form2);
        ASSERT_NE(form4, nullptr);
        Picture(form4, u"form4-results"_s);
        Resize(form4, 30, 20);
        CloseAndSee(form4, form2, Closing::OnlyHides);

        // A search that finds nothing: the notice.
        form2->Combo1->setFocus();
        QTest::keyClick(form2->Combo1, Qt::Key_A, Qt::ControlModifier);
        Type(form2->Combo1, u"存在しない語句"_s);
        auto notice = OnModal(u"Form11"_s, [](QWidget* form11) {
            Picture(form11, u"form11-not-found"_s, true);
        });
        Click(form2->Command1);
        ASSERT_TRUE(WaitFor([&] { return *notice; }));
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        ASSERT_TRUE(Active(form2));


        // The context menu over a selection: 辞書, 御書, 法華経, 史料.
        struct MenuStep {
            int item;
            WindowKind opens;
            const char* name;
        };
        const MenuStep steps[] = {
            {1, WindowKind::Form6, "menu1-dictionary"},
            {2, WindowKind::Form2, "menu1-writings"},
            {3, WindowKind::Form7, "menu1-sutra"},
            {4, WindowKind::Form16, "menu1-documents"},
        };
        for (const MenuStep& step : steps) {
            SCOPED_TRACE(step.name);
            Menu1* menu = MenuOverSelection(form2->Web(1));
            ASSERT_NE(menu, nullptr);
            if (step.item == 1)
                Picture(menu, u"menu1"_s, true);
            ClickItem(menu, step.item);
            // The look-up's window, active (a new one: the viewers may be open
            // several times).
            QWidget* opened = nullptr;
            WaitFor([&] {
                auto* active = dynamic_cast<AppWindow*>(QApplication::activeWindow());
                opened = active && active->kind() == step.opens && QApplication::activeWindow() != form2
                             ? QApplication::activeWindow()
                             : nullptr;
                return opened != nullptr;
            });
            ASSERT_NE(opened, nullptr) << "active: "
                                       << (QApplication::activeWindow()
                                               ? QApplication::activeWindow()->metaObject()->className()
                                               : "none");
            Picture(opened, QString::fromLatin1(step.name));
            CloseAndSee(opened, form2);
        }

        // The bookmarks: the viewer's place saved into the first ("保存",
        // "はい"), then the dialog again, showing it.
        auto saved = ActOnNextModal([](QWidget* dialog) {
            auto yes = OnModal(u"Form10"_s, [](QWidget* question) {
                for (auto* b : question->findChildren<QPushButton*>()) {
                    if (b->text() == u"はい"_s)
                        QTest::mouseClick(b, Qt::LeftButton);
                }
            });
            for (auto* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == u"保存"_s)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            EXPECT_TRUE(*yes);
        });
        Click(form2->BMark);
        ASSERT_TRUE(WaitFor([&] { return saved->seen; }));
        ASSERT_TRUE(Active(form2));
        auto seen = ActOnNextModal([](QWidget* dialog) { Picture(dialog, u"form17-bookmarks"_s, true); });
        Click(form2->BMark);
        ASSERT_TRUE(WaitFor([&] { return seen->seen; }));
        EXPECT_EQ(seen->name, u"Form17"_s);
        ASSERT_TRUE(Active(form2));
        Resize(form2, 40, 30);
        EXPECT_TRUE(form2->panes()->waitWritten());
    }
    CloseAndSee(form2, main);
    if (WalkPhase() == 2) {
        // The result list, from a search in a writings viewer opened anew.
        Click(main->Command4);
        auto* again = Open<Form2>(WindowKind::Form2);
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->panes()->waitWritten());
        ASSERT_TRUE(Active(again));
        QWidget* form4 = SearchAndOpenResults(again);
        ASSERT_NE(form4, nullptr);
        SizeAsClosed(form4);
        CloseAndSee(form4, again, Closing::OnlyHides);
        CloseAndSee(again, main);
    }

    // --- The records ----------------------------------------------------------------
    Click(main->Command5);
    QWidget* form5 = Open(WindowKind::Form5);
    ASSERT_NE(form5, nullptr);
    ASSERT_TRUE(Active(form5));
    SizeAsClosed(form5);
    if (WalkPhase() == 1) {
        Picture(form5, u"form5-records"_s);
        Resize(form5, 40, 30);
    }
    CloseAndSee(form5, main);

    // --- The sutra and its outline ------------------------------------------------
    Click(main->Command6);
    auto* form7 = Open<Form7>(WindowKind::Form7);
    ASSERT_NE(form7, nullptr);
    ASSERT_TRUE(form7->panes()->waitWritten());
    ASSERT_TRUE(Active(form7));
    if (WalkPhase() == 2) {
        SizeAsClosed(form7);
        Click(form7->Command5);
        QWidget* form8 = Open(WindowKind::Form8);
        ASSERT_NE(form8, nullptr);
        SizeAsClosed(form8);
        CloseAndSee(form8, form7, Closing::OnlyHides);
        FindMemo(form7, 4);
    } else {
        Picture(form7, u"form7-sutra"_s);
        Click(form7->Command5);
        QWidget* form8 = Open(WindowKind::Form8);
        ASSERT_NE(form8, nullptr);
        Picture(form8, u"form8-outline"_s);
        Resize(form8, 30, 20);
        CloseAndSee(form8, form7, Closing::OnlyHides);
        TypeMemo(form7, 4);
        Picture(form7, u"form7-memo"_s);
        Resize(form7, 40, 30);
    }
    CloseAndSee(form7, main);

    // --- The chronology and its display items ----------------------------------------
    Click(main->Command7);
    auto* form12 = Open<Form12>(WindowKind::Form12);
    ASSERT_NE(form12, nullptr);
    ASSERT_TRUE(Active(form12));
    SizeAsClosed(form12);
    if (WalkPhase() == 1) {
        Picture(form12, u"form12-chronology"_s);
        auto seen = ActOnNextModal([](QWidget* dialog) { Picture(dialog, u"form14-display-items"_s, true); });
        Click(form12->Command7);
        ASSERT_TRUE(WaitFor([&] { return seen->seen; }));
        EXPECT_EQ(seen->name, u"Form14"_s);
        ASSERT_TRUE(Active(form12));
        Resize(form12, 40, 30);
    }
    CloseAndSee(form12, main, Closing::OnlyHides);

    // --- The dictionary ---------------------------------------------------------------
    Click(main->Command8);
    QWidget* form6 = Open(WindowKind::Form6);
    ASSERT_NE(form6, nullptr);
    ASSERT_TRUE(Active(form6));
    SizeAsClosed(form6);
    if (WalkPhase() == 1) {
        Picture(form6, u"form6-dictionary"_s);
        Resize(form6, 40, 30);
    }
    CloseAndSee(form6, main);

    // --- The documents: the index and a document --------------------------------------
    Click(main->Command9);
    auto* form15 = Open<Form15>(WindowKind::Form15);
    ASSERT_NE(form15, nullptr);
    ASSERT_TRUE(Active(form15));
    SizeAsClosed(form15);
    if (WalkPhase() == 1)
        Picture(form15, u"form15-documents-index"_s);
    Click(form15->Command4);
    auto* form16 = Open<Form16>(WindowKind::Form16);
    ASSERT_NE(form16, nullptr);
    ASSERT_TRUE(form16->panes()->waitWritten());
    ASSERT_TRUE(Active(form16));
    if (WalkPhase() == 2) {
        SizeAsClosed(form16);
        FindMemo(form16, 4);
    } else {
        Picture(form16, u"form16-document"_s);
        TypeMemo(form16, 4);
        Picture(form16, u"form16-memo"_s);
        Resize(form16, 40, 30);
    }
    CloseAndSee(form16, form15);
    Resize(form15, 40, 30);
    CloseAndSee(form15, main, Closing::OnlyHides);

    if (WalkPhase() == 1) {
        // --- The selection dialog --------------------------------------------------
        auto seen3 = ActOnNextModal([](QWidget* dialog) { Picture(dialog, u"form3-selection"_s, true); });
        QTest::mouseClick(main->Label1, Qt::LeftButton, {}, main->Label1->rect().center());
        ASSERT_TRUE(WaitFor([&] { return seen3->seen; }));
        EXPECT_EQ(seen3->name, u"Form3"_s);
        ASSERT_TRUE(Active(main));

        // The main window keeps the size it has at 終了.
        Resize(main, 40, 30);
        QSettings sizes(SizesFile(), QSettings::IniFormat);
        sizes.setValue(NameOf(main), main->size());
    }

    // --- 終了 -------------------------------------------------------------------------
    EXPECT_EQ(TakeFaults(), QStringList{});
    QPointer<QWidget> mainGone = main;
    Click(main->Command2);
    ASSERT_TRUE(WaitFor([&] { return !mainGone || !WindowRegistry::instance().find(WindowKind::Form9); }, 30000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WindowRegistry::instance().windows().isEmpty() ||
                WindowRegistry::instance().windows() == QList<AppWindow*>{dynamic_cast<AppWindow*>(form1)});
    EXPECT_EQ(TakeFaults(), QStringList{});
    if (WalkPhase() == 1) {
        EXPECT_EQ(StalePictures().join(u'\n').toStdString(), "")
            << "scripts/pictures.sh copies the walk's pictures into docs/windows/";
    } else {
        // Every window that keeps its placement, found at its size.
        EXPECT_EQ(g_sizesChecked.join(u' ').toStdString(),
                  "Form9 Form2 Form4 Form5 Form7 Form8 Form12 Form6 Form15 Form16");
    }
    std::fprintf(stderr, "walk phase %d: %lld ms\n", WalkPhase(), static_cast<long long>(clock.elapsed()));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tavelor::test::UseWindowTestEnvironment();
    const QString folder = WalkFolder();
    if (!folder.isEmpty() && WalkPhase() == 1) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    qInstallMessageHandler(Watch);
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    // As the program's own main: the notices on screen, the session's end.
    tavelor::InstallNotices();
    tavelor::InstallSessionEndHandling();
    HtmlPane::setScriptErrorHandler([](const QString& message, const QString& where) {
        QMutexLocker lock(&g_messagesLock);
        g_faults.append(u"script error at "_s + where + u": "_s + message);
    });
    QDir().mkpath(QStringLiteral(TAVELOR_BINARY_DIR "/screenshots/walk"));
    if (!folder.isEmpty()) {
        tavelor::UseSettingsFolder(folder + u"/settings"_s);
        if (WalkPhase() == 1)
            BuildSampleData(DataFolderOfWalk());
    }
    const int result = RUN_ALL_TESTS();
    // As the program's own main: every lock given back, so that no lock file
    // stays in the temporary folder.
    tavelor::ReleaseAllLocks();
    return result;
}
