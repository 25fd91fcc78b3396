/*
 * Runs the start behind a frameless window that shows either a full picture or a narrower picture
 * over progress text. Form_Load hands the window to RunStartup as its display, and the start then
 * calls back into showPicture, showProgress, setText, message and ask while Form_Load is still on
 * the stack. m_busy marks that time: it refuses close requests and puts off destruction when
 * unloadWindow comes from inside the load. The two sinks, when set, take the place of the message
 * boxes.
 */
#include "text/widgets/Form0.h"

#include "store/Version.h"
#include "text/widgets/StartupPictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace tavelor {

namespace {

// How long the window waits for the window system to show it.
constexpr int kExposeWaitMs = 1000;

const QString kTitle = QStringLiteral("TavelorViewer");
const QString kTextFace = QStringLiteral("ＭＳ ゴシック");
constexpr int kTextHeight = 170;

// Line ends as Qt breaks lines.
QString shownText(QString text) {
    // CR LF must go before the lone CR: in the other order "a\r\nb" would become "a\n\nb" and show
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

void ShowStartupMessage(QWidget* over, const QString& text, MessageKind kind) {
    QMessageBox box(over);
    box.setWindowTitle(kTitle);
    box.setText(shownText(text));
    box.setStandardButtons(QMessageBox::Ok);
    switch (kind) {
    case MessageKind::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    box.exec();
}

bool AskStartupQuestion(QWidget* over, const QString& text) {
    QMessageBox box(over);
    box.setWindowTitle(kTitle);
    box.setText(shownText(text));
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    // Esc and the close box count as いいえ, so a true result needs a click on はい or a key press on
    // it.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

Form0::Form0(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form0) {
    setObjectName(QStringLiteral("Form0"));
    setWindowTitle(kTitle);
    // A picture on the screen, without a title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    const qreal ratio = devicePixelRatioF();
    const QString version = VersionText();

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(DrawStartPicture(version, ratio));
    Picture2->setGeometry(QRect(QPoint(0, 0), kStartPictureSize));

    Picture3 = new QLabel(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setPixmap(DrawProgressPicture(version, ratio));
    Picture3->setGeometry(QRect(QPoint(0, 0), kProgressPictureSize));

    Text = new QPlainTextEdit(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setReadOnly(true);
    Text->setFocusPolicy(Qt::NoFocus);
    Text->setFont(QFont(kTextFace, 10));
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text->setGeometry(0, kProgressPictureSize.height(), kProgressPictureSize.width(), kTextHeight);

    // Children not hidden explicitly would appear together with the window at its first show.
    Picture3->hide();
    Text->hide();
    resize(kStartPictureSize);
}

StartResult Form0::Form_Load(const StartupServices& services) {
    // RunStartup may call unloadWindow on this window, which must then live on until the call
    // returns. The deletion put off that way is made up for below; deleteLater leaves the object
    // valid for the rest of this method.
    m_busy = true;
    const StartResult result = RunStartup(*this, services);
    m_busy = false;
    if (m_unloaded)
        deleteLater();
    return result;
}

void Form0::unloadWindow() {
    if (m_unloaded)
        return;
    // The flag makes a second call do nothing. The window leaves the registry at once, even when
    // its deletion has to wait for Form_Load.
    m_unloaded = true;
    WindowRegistry::instance().remove(this);
    hide();
    if (!m_busy)
        deleteLater();
}

void Form0::setText(const QString& text) {
    m_text = text;
    Text->setPlainText(shownText(text));
    // Setting the whole text puts the view back at the top, so it is scrolled down again to keep
    // the newest line in sight.
    Text->verticalScrollBar()->setValue(Text->verticalScrollBar()->maximum());
}

void Form0::showPicture() {
    Picture3->hide();
    Text->hide();
    Picture2->show();
    // The size must be fixed before centring, because centreOnScreen works from width() and
    // height().
    setFixedSize(Picture2->size());
    centreOnScreen();
    showPainted();
}

void Form0::showProgress() {
    Picture2->hide();
    Picture3->show();
    Text->show();
    // QRect::bottom() is the last row inside the rectangle: a text box at y 100 with height 170
    // ends at 269, so the window needs 270.
    setFixedSize(Picture3->width(), Text->geometry().bottom() + 1);
    centreOnScreen();
    showPainted();
}

// The start works on at once, without going back to the event loop for a
// while: the window is painted before that, so that it never stands on the
// screen black. It waits (a little, taking no input) until the window
// system shows the window, and paints it then.
void Form0::showPainted() {
    show();
    QElapsedTimer waited;
    waited.start();
    // Events run in slices of at most 10 ms until the window is exposed or the limit is reached;
    // after a timeout the start goes on anyway.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // repaint() draws now, where update() would only queue the painting for a later event loop.
    repaint();
}

void Form0::yield() {
    // User input is handled here too, so a close request can arrive in the middle of the start;
    // closeEvent turns it down.
    QCoreApplication::processEvents();
}

void Form0::message(const QString& text, MessageKind kind) {
    if (m_sink) {
        m_sink(text, kind);
        return;
    }
    ShowStartupMessage(isVisible() ? this : nullptr, text, kind);
}

bool Form0::ask(const QString& text) {
    if (m_questions)
        return m_questions(text);
    // With only a message sink set, no box may open and wait for a click, so the answer is no.
    if (m_sink)
        return false;
    return AskStartupQuestion(isVisible() ? this : nullptr, text);
}

QSize Form0::screenPixels() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void Form0::closeEvent(QCloseEvent* event) {
    // A conversion cannot be broken off half way.
    if (m_busy)
        event->ignore();
    else
        event->accept();
}

void Form0::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // With the centre at (960, 520), a window of 400 by 300 goes to (760, 370).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace tavelor
