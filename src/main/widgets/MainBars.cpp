/*
 * Builds the controls above a window's grid and colours them. Places come in as twips and become
 * pixels when a widget is placed. New widgets are handed their parent, which then owns them; the
 * returned structs and pointers only refer to them. MakeCategoryStrip gives its labels a
 * provisional colour and leaves the caption empty, so PaintCategoryStrip has to follow, and again
 * after a change of the selection.
 */
#include "main/widgets/MainBars.h"

#include "main/MainWindowModel.h"
#include "main/widgets/DialogFrame.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace tavelor {

namespace {
// Eleven labels of 270 fill the 2970 twips of kMainBarPicture3 exactly.
constexpr int kClevWidth = 270;
constexpr int kPartButtonTop = 120;
constexpr int kPartButtonWidth = 720;
constexpr int kPartButtonHeight = 420;
// From left edge to left edge: 780 less the width of 720 leaves a gap of 60 twips.
constexpr int kPartButtonStep = 780;
} // namespace

// Stores each new button through the entry's pointer, so `button` must point to an existing
// variable; what that held is overwritten.
void MakePartButtons(QWidget* parent, int left, const QList<PartButton>& buttons) {
    int x = left;
    for (const PartButton& b : buttons) {
        *b.button = PlacedButton(parent, b.caption,
                                 QRect(x, kPartButtonTop, kPartButtonWidth, kPartButtonHeight),
                                 QString::fromLatin1(b.name));
        x += kPartButtonStep;
    }
}

QLabel* MakeTestModeLabel(QWidget* parent, const QString& caption, const QRect& twips) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("Label4"));
    label->setGeometry(TwipsToPx(twips));
    QPalette red = label->palette();
    // The low byte is the red one in 0x00BBGGRR, so this is pure red.
    red.setColor(QPalette::WindowText, OleColor(0x000000FF));
    label->setPalette(red);
    label->hide();
    return label;
}

void SetBackground(QWidget* w, std::uint32_t ole) {
    QPalette p = w->palette();
    // Controls fill from different palette roles (a line edit from Base, a label from Window), so
    // setting all three lets one call serve them.
    p.setColor(QPalette::Window, OleColor(ole));
    p.setColor(QPalette::Base, OleColor(ole));
    p.setColor(QPalette::Button, OleColor(ole));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

TitleBar MakeTitleBar(QWidget* parent, const QString& title, const QRect& picture1,
                      const QRect& label2) {
    TitleBar bar;
    bar.Picture1 = new QFrame(parent);
    bar.Picture1->setObjectName(QStringLiteral("Picture1"));
    bar.Picture1->setFrameShape(QFrame::Box);
    bar.Picture1->setGeometry(TwipsToPx(picture1));
    // Goes beneath the siblings the parent already has; Label2 is a sibling too, made later and
    // therefore above.
    bar.Picture1->lower();

    bar.Label2 = new QLabel(title, parent);
    bar.Label2->setObjectName(QStringLiteral("Label2"));
    bar.Label2->setGeometry(TwipsToPx(label2));
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPointSizeF(14);
    font.setBold(true);
    bar.Label2->setFont(font);
    return bar;
}

CategoryStrip MakeCategoryStrip(QWidget* parent, QObject* filter, const QRect& label1,
                                const QRect& picture3) {
    CategoryStrip strip;
    strip.Label1 = new QLineEdit(parent);
    strip.Label1->setObjectName(QStringLiteral("Label1"));
    strip.Label1->setGeometry(TwipsToPx(label1));
    strip.Label1->setReadOnly(true);
    strip.Label1->setFocusPolicy(Qt::NoFocus);
    strip.Label1->setAlignment(Qt::AlignCenter);
    // Has to come after setReadOnly, which sets a cursor of its own.
    strip.Label1->setCursor(Qt::PointingHandCursor);

    strip.Picture3 = new QFrame(parent);
    strip.Picture3->setObjectName(QStringLiteral("Picture3"));
    strip.Picture3->setGeometry(TwipsToPx(picture3));
    static const char* const kClevCaptions[] = {"0", "1", "2", "3", "4", "5",
                                                "6", "7", "8", "9", "S"};
    for (size_t i = 0; i < strip.Clev.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(kClevCaptions[i]), strip.Picture3);
        label->setObjectName(QStringLiteral("Clev_%1").arg(i));
        // Relative to Picture3, hence from 0: label 10 starts at 2700 and ends at 2970.
        label->setGeometry(
            TwipsToPx(QRect(static_cast<int>(i) * kClevWidth, 0, kClevWidth, picture3.height())));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setCursor(Qt::PointingHandCursor);
        SetBackground(label, main_window_color::CategoryOff);
        label->installEventFilter(filter);
        strip.Clev[i] = label;
    }
    return strip;
}

QPointF SelectionDialogPosition(const QWidget& picture3) {
    // A y equal to the height is the first row beneath the strip.
    const QPoint corner = picture3.mapToGlobal(QPoint(0, picture3.height()));
    return QPointF(PixelsToTwips(corner.x()), PixelsToTwips(corner.y()));
}

void PaintCategoryStrip(const CategoryStrip& strip) {
    const ClevLook look = ClevWriteLook();
    for (size_t i = 0; i < strip.Clev.size(); ++i)
        SetBackground(strip.Clev[i], look.clev[i]);
    strip.Label1->setText(look.caption);
    SetBackground(strip.Label1, look.captionColor);
}

} // namespace tavelor
