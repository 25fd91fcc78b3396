#include "text/widgets/Form11.h"

#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "text/Notices.h"
#include "text/widgets/ShadowBand.h"

#include <QApplication>
#include <QPainter>

namespace tavelor {

namespace {

const QString kNotFoundText = QStringLiteral("** 見つかりません **");
constexpr int kFontPoints = 12;

// Twips: the blinking box and the label on it.
const QRect kCom(0, 0, 3495, 975);
const QRect kLabel1(600, 360, 2295, 375);

constexpr std::uint32_t kFaceColor = 0x8000000F;
constexpr std::uint32_t kYellow = 0x0000FFFF;

} // namespace

Form11::Form11(QWidget* pform)
    : WidgetWindow<QDialog, AppWindow>(pform, WindowKind::Form11)
    , PForm(pform) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Not scaled to the screen: the designed twips at 15 a pixel.
    setFixedSize(TwipsToPx(kCom.size() + QSize(kShadowBandWidth, kShadowBandWidth)));

    Com = new QWidget(this);
    Com->setObjectName(QStringLiteral("Com"));
    Com->setGeometry(TwipsToPx(kCom));
    Com->setAutoFillBackground(true);
    Label1 = new QLabel(kNotFoundText, Com);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPx(kLabel1));
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(kUiGothicFace);
    font.setPointSize(kFontPoints);
    Label1->setFont(font);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QPalette text = Label1->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(text);
    paintCom();

    // The box and a grey fringe along its right and bottom edges; the rest of
    // the window is see-through.
    setMask(ShadowedShape(Com->geometry(), size()));

    Timer1.setInterval(kNotFoundTickMs);
    connect(&Timer1, &QTimer::timeout, this, &Form11::tick);
    Timer1.start();
}

void Form11::paintCom() {
    QPalette p = Com->palette();
    p.setColor(QPalette::Window, OleColor(m_yellow ? kYellow : kFaceColor));
    Com->setPalette(p);
}

void Form11::tick() {
    m_yellow = !m_yellow;
    paintCom();
    ++TickCount;
    if (TickCount >= kNotFoundTicks) {
        Timer1.stop();
        accept();
    }
}

void Form11::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintShadowBand(p, kCom.size() + QSize(kShadowBandWidth, kShadowBandWidth), 1);
}

void Form11::Show(QWidget* pform) {
    if (!pform)
        return;
    QWidget* window = pform->window();
    // Over a window that is not the active one nothing is seen.
    if (QApplication::activeWindow() != window)
        return;
    QPointer<QWidget> back(window);
    // On the heap: the window it belongs to may go while it blinks.
    QPointer<Form11> notice = new Form11(window);
    const QRect over = window->frameGeometry();
    notice->move(over.x() + over.width() / 2 - notice->width() / 2,
                 over.y() + over.height() / 2 - notice->height() / 2);
    notice->exec();
    delete notice.data();
    // The window it blinked over is the active one again.
    if (back && back->isVisible())
        back->activateWindow();
}

} // namespace tavelor
