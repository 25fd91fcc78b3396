#include "text/widgets/Form10.h"

#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Screen.h"
#include "text/Notices.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace tavelor {

namespace {

const QString kCaption = QStringLiteral("確認");
const QString kYes = QStringLiteral("はい");
const QString kNo = QStringLiteral("いいえ");
constexpr int kFontPoints = 9;

// Designed places in twips: the client area and the controls.
constexpr int kClientWidth = 4605;
constexpr int kClientHeight = 1575;
const QRect kPicture1(360, 360, 3855, 375);
const QRect kCommand2(1320, 1080, 1455, 375);
const QRect kCommand1(2880, 1080, 1455, 375);

// The box the message is printed into, line under line from its top-left.
class MessagePicture : public QWidget {
public:
    using QWidget::QWidget;
    QString text;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        // Lines one em apart, as the designed face sets them, so that two
        // lines fit the box.
        const int step = std::max(font().pixelSize(), QFontInfo(font()).pixelSize());
        const int ascent = fm.ascent() - (fm.height() - step) / 2;
        int y = ascent;
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            p.drawText(0, y, line);
            y += step;
        }
    }
};

} // namespace

Form10::Form10(QWidget* parent)
    : WidgetWindow<QDialog, AppWindow>(parent, WindowKind::Form10) {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(kUiGothicFace);
    font.setPointSize(kFontPoints);
    setFont(font);
    setFixedSize(TwipsToPx(kClientWidth), TwipsToPx(kClientHeight));

    Picture1 = new MessagePicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsToPx(kPicture1));
    Picture1->setFocusPolicy(Qt::StrongFocus);

    Command2 = new QPushButton(kYes, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipsToPx(kCommand2));
    Command1 = new QPushButton(kNo, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsToPx(kCommand1));
    // "いいえ" takes Enter, unless the user moved the focus onto a button:
    // then that button does, as push buttons do.
    Command2->setAutoDefault(true);
    Command1->setAutoDefault(true);
    Command1->setDefault(true);

    connect(Command2, &QPushButton::clicked, this, [this] {
        KakuninResult = 1;
        accept();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        KakuninResult = 0;
        reject();
    });
}

void Form10::setMessage(const QString& message) {
    static_cast<MessagePicture*>(Picture1)->text = message;
    // A line wider than the box (the face that stands in for the designed
    // one is wider) widens the box and the window, the buttons staying
    // centred under it.
    const QFontMetrics fm(Picture1->font());
    int widest = 0;
    for (const QString& line : message.split(QStringLiteral("\r\n")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const QRect designed = TwipsToPx(kPicture1);
    const int extra = std::max(0, widest - designed.width());
    setFixedSize(TwipsToPx(kClientWidth) + extra, TwipsToPx(kClientHeight));
    Picture1->setGeometry(designed.adjusted(0, 0, extra, 0));
    Command2->setGeometry(TwipsToPx(kCommand2).translated(extra / 2, 0));
    Command1->setGeometry(TwipsToPx(kCommand1).translated(extra / 2, 0));
    Picture1->update();
}

QString Form10::message() const {
    return static_cast<MessagePicture*>(Picture1)->text;
}

bool Form10::event(QEvent* e) {
    if (e->type() == QEvent::Show) {
        m_placeCursor = true;
        Picture1->setFocus();
    } else if (e->type() == QEvent::WindowActivate && m_placeCursor) {
        // The pointer rests on "いいえ".
        m_placeCursor = false;
        Picture1->setFocus();
        proportionalLayout()->pointAt(Command1);
    }
    return WidgetWindow<QDialog, AppWindow>::event(e);
}

bool Form10::Ask(QWidget* over, const QString& message) {
    // On the heap: the window it belongs to may go while it asks.
    QPointer<Form10> dialog = new Form10(over);
    dialog->setMessage(message);
    dialog->KakuninResult = 0;
    // Centred over the caller, both with their frames, and fitted into the
    // work area of the screen there; before it is shown the dialog's frame
    // is taken to be as thick as the caller's.
    QRect caller;
    QSize frame;
    if (over) {
        caller = over->window()->frameGeometry();
        frame = caller.size() - over->window()->geometry().size();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        caller = screen->availableGeometry();
    }
    if (caller.isValid())
        dialog->move(
            FittedTopLeft(dialog, CentreOver(caller, dialog->size() + frame).toPoint(), frame));
    QPointer<QWidget> back(over ? over->window() : nullptr);
    const int result = dialog->exec();
    const bool yes = dialog && result == QDialog::Accepted && dialog->KakuninResult == 1;
    delete dialog.data();
    // As the window system does for an owned window: the caller is the
    // active window again.
    if (back && back->isVisible())
        back->activateWindow();
    return yes;
}

} // namespace tavelor
