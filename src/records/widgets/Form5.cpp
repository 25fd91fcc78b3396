/*
 * Puts one record on screen and turns clicks, keys and searches into moves to other records or
 * windows. The constructor builds the controls at their design places, lets the layout scale them
 * and then applies the pane layout of the setting; Hyouji afterwards fills everything from a
 * RecordDisplay computed for the current position. The HTML of the sections is kept in the window,
 * so a small pane's text can be shown in the large pane and the normal view restored without
 * reading the store again. LargeSection says which section the large pane holds, 1 being the
 * normal state, and each redraw respects it. The search object moves the window's position itself.
 */
#include "records/widgets/Form5.h"

#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "records/RecordDisplay.h"
#include "records/RecordLinks.h"
#include "records/RecordsLayout.h"
#include "records/RecordsSearch.h"
#include "store/Store.h"
#include "text/LayoutRules.h"
#include "text/Openers.h"
#include "text/SearchBarText.h"
#include "text/ViewSide.h"
#include "text/widgets/SearchBox.h"
#include "viewer/TextVariants.h"
#include "viewer/WordSelection.h"
#include "viewer/widgets/VerticalTab.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

namespace tavelor {

namespace {

constexpr double kSmallPoints = 7.5;

// Colours of the design (0x00BBGGRR; 0x800000nn system colours).
constexpr std::uint32_t kNumberBack = 0x00EAF6FE;    // the number and the two numbers beside it
constexpr std::uint32_t kTitleBack = 0x0099CCFF;     // the dating, title, category, addressee
constexpr std::uint32_t kYearBack = 0x00DAF3F3;      // the year and the age
constexpr std::uint32_t kSubtitleBack = 0x00E6E6E6;
constexpr std::uint32_t kBannerBack = 0x00FFFF00;    // the name of the section shown large
constexpr std::uint32_t kMarkerText = 0x00C00000;    // the marker over that section's pane
constexpr std::uint32_t kMokujiBack = 0x00C0FFFF;    // 目次
constexpr std::uint32_t kJishoBack = 0x00FFD0D0;     // 辞書
constexpr std::uint32_t kRefineBack = 0x00FFFFFF;    // 絞込
constexpr std::uint32_t kWindowBack = 0x80000005;    // the section headings

// The design width of the pane panel, which gives the window's scale.
constexpr double kPanelWidthTwips = 13410;
// A section heading's height, three characters one under the other.
constexpr int kHeadingHeight = 690;
// How much smaller than its pane the marker is.
constexpr double kMarkerInset = 25;

// The captions.
namespace caption {
const QString Mokuji = QStringLiteral("目次");
const QString Honbun = QStringLiteral("本文");
const QString Hoke = QStringLiteral("法華");
const QString Nenpyo = QStringLiteral("年表");
const QString Jisho = QStringLiteral("辞書");
const QString TateYoko = QStringLiteral("縦横");
const QString Close = QStringLiteral("close");
const QString Teiban = QStringLiteral("定番");
const QString Shinban = QStringLiteral("新番");
const QString Marker = QStringLiteral("左枠に表示中");
} // namespace caption

// The search bar on the tool bar (twips).
const ItemSearchBarPlaces kSearchBar = {
    QRect(8280, 60, 315, 315),  QRect(8640, 60, 3100, 315), QRect(8640, 60, 2865, 315),
    QRect(11480, 60, 255, 315), QRect(11760, 0, 555, 420),  QRect(12360, 0, 1020, 420),
};

// The edition row: each edition's title with its left, its page box's left
// and width (twips, in Picture5), left to right; the caption where this
// window's differs from the edition's title.
struct EditionPlace {
    int gk;
    int titleLeft;
    int boxLeft;
    int boxWidth;
    const char16_t* caption;
};
constexpr EditionPlace kEditionRow[] = {
    {0, 0, 450, 735, nullptr},          {22, 1230, 1620, 735, nullptr},
    {23, 2400, 2790, 735, nullptr},     {25, 3570, 3960, 735, nullptr},
    {28, 4740, 5160, 735, nullptr},     {29, 5940, 6360, 735, nullptr},
    {24, 7140, 7380, 735, nullptr},     {26, 8250, 8490, 735, nullptr},
    {27, 9360, 9600, 735, nullptr},     {31, 10470, 10890, 735, u"対照"},
    {35, 11730, 12150, 1005, u"集成"},
};
constexpr int kRowHeight = 270;

// No conversion happens here: the rectangle is in twips, and the name marks the unit at each call.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left, top, width, height);
}

// A read-only display box in its back colour: its text can be selected and
// copied; it shows no caret.
QLineEdit* DisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                      std::uint32_t back) {
    QLineEdit* box = ItemDisplayBox(parent, twips, name);
    SetBackground(box, back);
    return box;
}

QRect Rounded(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    return QRect(left, top, static_cast<int>(std::lround(r.right())) - left,
                 static_cast<int>(std::lround(r.bottom())) - top);
}

} // namespace

// --- Load -------------------------------------------------------------------------

Form5::Form5()
    : ItemWindowFrame(kRecordsCaption, RecordsProfile(), 8) {
    // A double click in the large pane selects a whole run of kanji.
    Web(1)->addScript(QStringLiteral("tavelor-words"), WordWidenScript(WordFold::Wide));
    // Everything below uses the control pointers set here, so this call has to come before the
    // handlers, the registration and the layout.
    createControls();
    finishFrame(paneActions());
    connectHandlers();
    registerControls({Picture2, Picture1, Picture5, Picture4, Picture3, Pcture6});

    ProportionalLayout* layout = proportionalLayout();
    layout->bindSkipFlag(&Resize);
    // The panes zoom with the window (the layout zooms them); a document
    // loaded later takes the same zoom.
    layout->setAfterScale([this](double, double g) {
        panes()->setZoom(PaneZoomFactor(PaneZoomPercent(g, GetDpi())));
    });
    // The client area ends one panel margin right of the small panes.
    LayoutLoadWork work;
    // Pane 2 is placed relative to the panel, so the panel's left is added once to reach the
    // window's coordinates and once more as the margin. In design twips that is 2 * 120 + 8040 +
    // 5175 = 13455.
    work.ownWidth = [this] {
        return static_cast<double>(2 * Picture4->x() + Web(2)->x() + Web(2)->width());
    };
    // QRect::bottom() names the last row inside the rectangle, one less than top plus height,
    // hence the 1.
    resize(width(), Picture4->geometry().bottom() + 1);
    layout->load(work);

    // The large pane starts with its own section. YokoInit follows the load because it derives its
    // scale from the panel's width, which has to be the scaled one by then.
    LargeSection = 1;
    YokoInit();
    installEventFilter(this);
}

Form5::~Form5() = default;

void Form5::createControls() {
    placeBands(Twips(0, 0, 13995, 690), Twips(-120, 480, 13815, 1575));
    Picture5 = addBand(Twips(120, 1200, 13575, 1695), QStringLiteral("Picture5"));
    Picture4 = addBand(Twips(120, 1560, 13410, 8295), QStringLiteral("Picture4"));

    // The tool bar.
    Bangou = DisplayBox(Picture2, Twips(120, 120, 855, 285), QStringLiteral("Bangou"), kNumberBack);
    // The category strip: "S", then "0".."9", each cell sharing its border
    // with the next. The cells are wide enough for their digit at the
    // default size; the dating box gives up the room, the strip keeping its
    // right end before the buttons.
    constexpr int kClevStep = 180;
    constexpr int kClevWidth = kClevStep + 15;
    constexpr int kStripRight = 5475;
    // Ten steps of 180 and a last cell of 195 make 1995 twips, so the strip starts at 3480 and the
    // dating box is left with 3480 - 75 - 1050 = 2355.
    constexpr int kStripLeft = kStripRight - (10 * kClevStep + kClevWidth);
    Text1 = DisplayBox(Picture2, Twips(1050, 120, kStripLeft - 75 - 1050, 270), QStringLiteral("Text1"),
                       kTitleBack);
    Picture3 = Placed(new QFrame(Picture2), Twips(kStripLeft, 120, kStripRight - kStripLeft, 255),
                      QStringLiteral("Picture3"));
    for (int i = 0; i <= 10; ++i) {
        auto* label = new QLabel(i == 10 ? QStringLiteral("S") : QString::number(i), Picture3);
        // The index is the digit, with 10 for "S", but "S" stands first: it lies at 0, "0" at 180
        // and "9" at 1800, which ends at 1995, the strip's right edge.
        Placed(label, Twips(i == 10 ? 0 : kClevStep * (i + 1), 0, kClevWidth, 255),
               QStringLiteral("Clev_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        SetFontPoints(label, kSmallPoints);
        Clev[static_cast<size_t>(i)] = label;
    }
    placePartButtons(5520, {{&Command4, caption::Mokuji, "Command4"},
                            {&Command5, caption::Honbun, "Command5"},
                            {&Command6, caption::Hoke, "Command6"},
                            {&Command7, caption::Nenpyo, "Command7"},
                            {&Command8, caption::Jisho, "Command8"}});
    SetBackground(Command4, kMokujiBack);
    SetBackground(Command8, kJishoBack);
    placeSearchBar(kSearchBar);
    Command14 = PlacedButton(Picture2, search_bar_text::Refine, Twips(13620, 0, 675, 420),
                             QStringLiteral("Command14"));
    SetBackground(Command14, kRefineBack);
    // It stays hidden until refineShown asks for it, and any edit of the search box hides it
    // again.
    Command14->hide();

    // The identification band.
    auto number = [&](int index, const QString& title, int top) {
        auto* label = Placed(new QLabel(title, Picture1), Twips(240, top, 495, kRowHeight),
                             QStringLiteral("PageTitle_%1").arg(index));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        PageTitle[static_cast<size_t>(index)] = label;
        // Titles and boxes are numbered differently: title 1 belongs to box 5 and title 2 to box
        // 7.
        const int box = index == 1 ? 5 : 7;
        Page[static_cast<size_t>(box)] = DisplayBox(Picture1, Twips(720, top, 735, kRowHeight),
                                                    QStringLiteral("Page_%1").arg(box), kNumberBack);
    };
    number(1, caption::Teiban, 0);
    number(2, caption::Shinban, 360);
    Text6 = DisplayBox(Picture1, Twips(1560, 0, 735, 270), QStringLiteral("Text6"), kYearBack);
    Text2 = DisplayBox(Picture1, Twips(1560, 360, 735, 270), QStringLiteral("Text2"), kYearBack);
    WakuForText4 = Placed(new QFrame(Picture1), Twips(2400, 0, 4695, 330), QStringLiteral("WakuForText4"));
    SetBackground(WakuForText4, kTitleBack);
    WakuForText4->setFrameShape(QFrame::Box);
    Text4 = DisplayBox(Picture1, Twips(2600, 45, 4450, 270), QStringLiteral("Text4"), kTitleBack);
    // The frame around the title is drawn by WakuForText4, which also encloses the option button
    // of target 0; a second border around the text alone would cut it in two.
    Text4->setFrame(false);
    Text7 = DisplayBox(Picture1, Twips(2400, 360, 8020, 270), QStringLiteral("Text7"), kButtonFace);
    Text5 = DisplayBox(Picture1, Twips(7140, 0, 270, 330), QStringLiteral("Text5"), kTitleBack);
    Text5->setAlignment(Qt::AlignCenter);
    Text8 = DisplayBox(Picture1, Twips(7450, 50, 2970, 270), QStringLiteral("Text8"), kSubtitleBack);
    Pcture6 = Placed(new QFrame(Picture1), Twips(10480, 0, 2295, 615), QStringLiteral("Pcture6"));
    SetBackground(Pcture6, kTitleBack);
    Pcture6->setFrameShape(QFrame::Panel);
    Text3 = Placed(new QPlainTextEdit(Pcture6), Twips(0, 80, 2260, 435), QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    Text3->setFrameShape(QFrame::NoFrame);
    // The box can be focused with the mouse, to select and copy its text, but the Tab key passes
    // it by.
    Text3->setFocusPolicy(Qt::ClickFocus);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetBackground(Text3, kTitleBack);
    Command3 = PlacedButton(Picture1, caption::TateYoko, Twips(0, 0, 540, 420), QStringLiteral("Command3"));
    Command3->hide();

    placeTarget(0, Picture1, Twips(2415, 60, 190, 173));
    // Until another option is chosen, a search goes to title and reading.
    Sel[0]->setChecked(true);
    // The option button and the title box are siblings of this frame and lie within its area, so
    // it has to go beneath them to leave them visible and clickable.
    WakuForText4->lower();

    createEditionRow();
    // The loop below needs the headings this call creates.
    createPanePanel();
    // Each section's option button on the corner of its heading.
    placeTarget(1, Picture4, Twips(105, 30, 190, 173));
    for (int i = 2; i <= 7; ++i) {
        const int top =
            static_cast<int>(RecordsTemplatesOf(false).pane[static_cast<size_t>(i)].top);
        // The button sits 20 twips right of and below the heading's corner at 7800, the same
        // offset RecordsVerticalLayout keeps later; for pane 3 that is 7820 and 1820. The cast
        // below is valid because headings 2..7 are made as VerticalTab; heading 1 is a plain
        // QLabel and has no place in this loop.
        placeTarget(i, Picture4, Twips(7820, top + 20, 190, 173));
        // The heading keeps its text clear of the button lying on it.
        static_cast<VerticalTab*>(Label1[static_cast<size_t>(i)])->setButton(Sel[static_cast<size_t>(i)]);
    }

    makeCloseButton(caption::Close);

    // Stacking: the bands from the tool bar down, each over the one above.
    Picture2->lower();
    // Each raise() puts the widget over all its siblings, so the order of the calls is the
    // stacking order. Picture5 reaches from 1200 down to 2895, but Picture4, raised after it,
    // covers it from 1560 on and leaves a strip of 360 twips for the edition row.
    Picture1->raise();
    Picture5->raise();
    Picture4->raise();
    Pic->raise();
}

void Form5::createEditionRow() {
    for (const EditionPlace& e : kEditionRow) {
        // Every gk in kEditionRow must have an entry in EditionTitles(), since the number of the
        // page box is taken from that entry.
        const EditionTitle* edition = nullptr;
        for (const EditionTitle& t : EditionTitles()) {
            if (t.gk == e.gk)
                edition = &t;
        }
        const QString caption = QString::fromUtf16(e.caption ? e.caption : edition->caption);
        // The title fills the room up to its page box: for gk 22 that is 1620 - 1230 = 390 twips.
        auto* title = Placed(new QLabel(caption, Picture5),
                             Twips(e.titleLeft, 0, e.boxLeft - e.titleLeft, kRowHeight),
                             QStringLiteral("PageTitle_%1").arg(e.gk));
        title->setAlignment(Qt::AlignCenter);
        title->setAutoFillBackground(true);
        SetFontPoints(title, kSmallPoints);
        // Titles are stored by gk, page boxes by the edition's box number, the one
        // RecordDisplay::Page uses; the two must not be mixed up.
        PageTitle[static_cast<size_t>(e.gk)] = title;
        QLineEdit* box = DisplayBox(Picture5, Twips(e.boxLeft, 0, e.boxWidth, kRowHeight),
                                    QStringLiteral("Page_%1").arg(edition->box), kWindowBack);
        box->setAlignment(Qt::AlignCenter);
        SetFontPoints(box, kSmallPoints);
        Page[static_cast<size_t>(edition->box)] = box;
    }
}

void Form5::createPanePanel() {
    // The controls are always built on the normal template, even when the compact layout is set;
    // YokoInit moves them to the right one at the end of the constructor.
    const RecordsTemplates& design = RecordsTemplatesOf(false);
    auto* large = Placed(new QLabel(QString::fromUtf16(RecordSectionOf(1).heading), Picture4),
                         Twips(0, 0, 1095, 270), QStringLiteral("Label1_1"));
    large->setAlignment(Qt::AlignCenter);
    SetBackground(large, kWindowBack);
    Label1[1] = large;
    Text9 = DisplayBox(Picture4, Twips(1560, 0, 5055, 270), QStringLiteral("Text9"), kBannerBack);
    Text9->hide();
    for (int i = 1; i <= 7; ++i) {
        HtmlPane* pane = Web(i);
        // The panes exist before this point; with Picture4 as their parent their places count from
        // the panel's corner, as RecordsVerticalLayout expects.
        pane->setParent(Picture4);
        const PaneTemplate& t = design.pane[static_cast<size_t>(i)];
        if (i == 1) {
            Placed(pane, Twips(0, static_cast<int>(t.top), 7695, static_cast<int>(t.height)),
                   pane->objectName());
            continue;
        }
        Placed(pane, Twips(8040, static_cast<int>(t.top), 5175, static_cast<int>(t.height)),
               pane->objectName());
        // The heading reaches from 7800 to 8055 and the pane starts at 8040, so their borders
        // overlap by 15 twips. Its height is the same in both layouts, as RecordsVerticalLayout
        // moves a heading without resizing it.
        auto* heading = new VerticalTab(Picture4);
        heading->setText(QString::fromUtf16(RecordSectionOf(i).heading));
        heading->setColor(kWindowBack);
        SetFontPoints(heading, kTabLabelPoints);
        Placed(heading, Twips(7800, static_cast<int>(t.top), 255, kHeadingHeight),
               QStringLiteral("Label1_%1").arg(i));
        Label1[static_cast<size_t>(i)] = heading;
    }
    // The marker has no place of its own yet; placeMarker gives it that of the pane it covers.
    Pic = Placed(new QLabel(caption::Marker, Picture4), QRect(), QStringLiteral("Pic"));
    Pic->setAlignment(Qt::AlignCenter);
    SetBackground(Pic, kNumberBack);
    SetControlColor(Pic, QPalette::WindowText, kMarkerText);
    Pic->hide();
}

void Form5::connectHandlers() {
    ConnectClicks(this, {{Command3, &Form5::Command3_Click},
                         {Command4, &Form5::Command4_Click},
                         {Command5, &Form5::Command5_Click},
                         {Command6, &Form5::Command6_Click},
                         {Command7, &Form5::Command7_Click},
                         {Command8, &Form5::Command8_Click}});
    // Any change of the box text takes the refine button away.
    QObject::connect(Combo1, &QLineEdit::textChanged, this, [this] { Command14->hide(); });
    // These are labels, which have no click signal, so their presses are caught in eventFilter.
    for (QWidget* c : Clev)
        c->installEventFilter(this);
    // Their focus takes the panes' selections away.
    for (QWidget* c : std::initializer_list<QWidget*>{Bangou, Text1, Text2, Text3, Text4, Text5,
                                                      Text6, Text7, Text8, Page[5], Page[7]})
        watchDisplayBox(c);
    for (QWidget* c : std::initializer_list<QWidget*>{Text9, Pic})
        c->installEventFilter(this);
    for (QWidget* c : Label1)
        if (c)
            c->installEventFilter(this);
    // The array is indexed by title number and has gaps, so entries without a label are null and
    // must be skipped.
    for (QWidget* c : PageTitle)
        if (c)
            c->installEventFilter(this);
    for (QWidget* c : Page)
        if (c)
            c->installEventFilter(this);
}

// --- Layout -----------------------------------------------------------------------

void Form5::YokoInit() {
    // The pane documents: the head and the body of each pane's section kind.
    panes()->writeSkeletons(HorizontalSkeletons(RecordsProfile()));

    // The pane layout of the setting, at the window's present scale.
    RecordsPaneRects now;
    // The layout works from the rectangles as they are now and changes just tops and heights, so
    // the widths and left edges, already scaled, survive the round trip.
    for (int i = 1; i <= 7; ++i) {
        now.Web[static_cast<size_t>(i)] = QRectF(Web(i)->geometry());
        now.Label1[static_cast<size_t>(i)] = QRectF(Label1[static_cast<size_t>(i)]->geometry());
        now.Sel[static_cast<size_t>(i)] = QRectF(Sel[static_cast<size_t>(i)]->geometry());
    }
    now.Picture4 = QRectF(Picture4->geometry());
    // Pixels per twip: a panel 1341 pixels wide gives 0.1. The width is a sound measure here
    // because neither layout changes it.
    const double scale = Picture4->width() / kPanelWidthTwips;
    const RecordsPaneRects r = RecordsVerticalLayout(now, Val(Store().Gcm1) == 1, scale);
    for (int i = 1; i <= 7; ++i) {
        Web(i)->setGeometry(Rounded(r.Web[static_cast<size_t>(i)]));
        Label1[static_cast<size_t>(i)]->setGeometry(Rounded(r.Label1[static_cast<size_t>(i)]));
        // The layout leaves the option button of section 1 where it is, so there is nothing to
        // write back for it.
        if (i >= 2)
            Sel[static_cast<size_t>(i)]->setGeometry(Rounded(r.Sel[static_cast<size_t>(i)]));
    }
    Picture4->setGeometry(Rounded(r.Picture4));

    // A new height is the window's own: it does not rescale the controls.
    const int height = static_cast<int>(std::lround(r.clientHeight));
    // Resize is the skip flag bound to the layout in the constructor. It is set just when the
    // height differs, since an equal height brings no resize to skip.
    if (height != this->height())
        Resize = 1;
    proportionalLayout()->resizeClient(QSize(width(), height));
    proportionalLayout()->ClipControl();
}

void Form5::Gcm1Change() {
    // YokoInit writes the pane documents anew, so the record has to be filled in again after it,
    // not before.
    YokoInit();
    Hyouji();
}

// --- The record -------------------------------------------------------------------

void Form5::Hyouji() {
    const RecordDisplay d = BuildRecordDisplay({Mpos, m_search.SrnPos, m_search.Srn()}, Store());
    // Marker and banner are cleared first, whatever was enlarged; ShowSection at the end puts them
    // back if LargeSection is still above 1.
    Pic->hide();
    Pic->setGeometry(QRect());
    Text9->hide();

    setWindowTitle(d.Caption);
    Bangou->setText(d.Bangou);
    Text1->setText(d.Text1);
    Text6->setText(d.Text6);
    Text2->setText(d.Text2);
    Text4->setText(d.Text4);
    Text8->setText(d.Text8);
    Text7->setText(d.Text7);
    Text5->setText(d.Text5);
    Text3->setPlainText(d.Text3);
    for (const auto& [box, text] : d.Page) {
        // The display may carry a page for which this window has no box; such an entry is passed
        // over.
        if (QLineEdit* b = Page[static_cast<size_t>(box)]) {
            b->setText(text);
            // setText leaves the cursor at the end, which would scroll a long text out of view to
            // the left; this shows its beginning.
            b->setCursorPosition(0);
        }
    }
    for (QLineEdit* b : {Bangou, Text1, Text4, Text7, Text8})
        b->setCursorPosition(0);
    if (d.scratch) {
        // Nothing of the table of contents leads to this record.
        Command4->setEnabled(false);
        Command5->setEnabled(false);
        Command7->setEnabled(false);
    }
    Label3->setText(d.Label3);
    // at() throws for a missing key, so a valid display must carry page 0, even if its text is
    // empty. An invalid one is not asked for it.
    OldMsys = d.valid ? d.Page.at(0) : QString();

    SectionText = d.SectionText;
    SectionHtml = d.SectionHtml;
    const int k = m_search.SelIdx;
    // The marks go into the stored HTML before anything is written, so they appear in the small
    // pane and also in the large one when that section is enlarged. For a search in title and
    // reading k is 0 and the sections stay unmarked.
    if (k >= 1 && k <= kRecordSectionCount)
        SectionHtml[static_cast<size_t>(k)] = HiLight(SectionHtml[static_cast<size_t>(k)], k);
    // All seven panes get their own section first, the large one included; then ShowSection
    // overwrites the large pane if another section was enlarged. The other way round the enlarged
    // text would be lost.
    writeSections();
    ShowSection(LargeSection);
    Combo1->settle();
}

void Form5::writeSections() {
    PaneWrites writes;
    for (int i = 1; i <= kRecordSectionCount; ++i)
        writes[static_cast<size_t>(i)] = {true, SectionHtml[static_cast<size_t>(i)], QString(),
                                          PaneScroll::Top};
    panes()->write(writes);
}

void Form5::ClevWrite() {
    const CorpusStore& s = Store();
    // The qualified name calls the free function that works out the colours; without it the method
    // would refer to itself.
    const ClevColors c = tavelor::ClevWrite(s.CSel, s.Gk, s.Kn);
    for (size_t i = 0; i < Clev.size(); ++i)
        SetBackground(Clev[i], c.Clev[i]);
    for (size_t i = 0; i < PageTitle.size(); ++i) {
        if (PageTitle[i])
            SetBackground(PageTitle[i], c.PageTitle[i]);
    }
}

// --- Sections ---------------------------------------------------------------------

void Form5::ShowSection(int n) {
    // A number outside 1..7 changes nothing, so the section enlarged before stays.
    if (n < 1 || n > kRecordSectionCount)
        return;
    paneEvents().clearSelection(n);
    LargeSection = n;
    // For section 1 just the state is set: the large pane is not rewritten here, so the caller
    // must have written it already, as Hyouji does. Going back from an enlarged section is the
    // work of RestoreSections.
    if (n == 1)
        return;
    PaneWrites writes;
    // The section is copied into the large pane; its small pane keeps its text under the marker.
    writes[1] = {true, SectionHtml[static_cast<size_t>(n)], QString(), PaneScroll::Top};
    panes()->write(writes);
    placeMarker(n);
    // For section 3 the banner reads "【 系 年 】を表示中". It takes the title, not the heading, whose
    // leading blank exists for the option button.
    Text9->setText(QStringLiteral("【 %1 】を表示中").arg(QString::fromUtf16(RecordSectionOf(n).title)));
    Text9->show();
    proportionalLayout()->ClipControl();
}

void Form5::placeMarker(int pane) {
    const QRect r = Web(pane)->geometry();
    // The inset is scaled like the controls. At 0.1 pixels per twip it is 2.5, so over a pane 500
    // pixels wide the marker is 498 wide, and the pane's right and lower edges stay visible.
    const double inset = kMarkerInset * Picture4->width() / kPanelWidthTwips;
    Pic->setGeometry(r.x(), r.y(), static_cast<int>(std::lround(r.width() - inset)),
                     static_cast<int>(std::lround(r.height() - inset)));
    Pic->show();
    // Marker and pane are siblings in the panel, so the marker has to be raised to lie over the
    // pane and receive the press that ends the enlarged view.
    Pic->raise();
}

void Form5::RestoreSections() {
    parkFocus();
    LargeSection = 1;
    Pic->hide();
    Pic->setGeometry(QRect());
    Text9->hide();
    proportionalLayout()->ClipControl();
    // Only this brings the first section back into the large pane, which still holds the enlarged
    // one. SectionHtml already has its search marks, so they come back too.
    writeSections();
}

// --- Targets and links ---------------------------------------------------------------

void Form5::Text4_Click() {
    Sel[0]->setChecked(true);
}

void Form5::linkActivated(const QString& target) {
    // A link to an unlisted record may redraw this very window: if it shows the scratch position,
    // FollowRecordLink calls its Hyouji before bringing it forward.
    FollowRecordLink(RecordLinkActionFor(target, Store()), ParentForm);
}

// --- Pane events --------------------------------------------------------------------

PaneEvents::Actions Form5::paneActions() {
    PaneEvents::Actions a;
    // Both run once the pane's event has returned: they rewrite the panes.
    a.mouseDown = [this](int n) {
        // A press in another small pane brings the normal layout back; one
        // in the large pane keeps the section shown there.
        if (n > 1 && LargeSection > 1 && n != LargeSection)
            QTimer::singleShot(0, this, [this] { RestoreSections(); });
    };
    a.doubleClick = [this](int n, QMouseEvent*) {
        if (n == 1)
            return false; // the engine selects, the pane's script widens
        // The pane number is captured by value, since the timer runs after this call has ended.
        // When another section is enlarged, the press that opens the double click has already
        // queued RestoreSections, so the normal view returns first and this section is enlarged
        // after it.
        QTimer::singleShot(0, this, [this, n] { ShowSection(n); });
        return true;
    };
    return a;
}

// --- Search -----------------------------------------------------------------------

int Form5::searchItems(const QString& boxText) {
    // The target of the option button that is on (none: the last one).
    const int target = checkedTarget();
    return m_search.KensakuSiryo(boxText, target >= 0 ? target : m_search.SelIdx);
}

bool Form5::stepHit(int delta) {
    // Just the sign counts: a negative delta goes back one hit, anything else goes on by one.
    return delta < 0 ? m_search.SrnBack() : m_search.SrnNext();
}

void Form5::refineShown(bool on) {
    Command14->setVisible(on);
}

QString Form5::HiLight(const QString& html, int k) const {
    return m_search.HiLight(html, k);
}

ItemKey Form5::keyAction(int key, int shift) const {
    // ItemKey values pass through RecordsKey and back unchanged, as both enumerations share their
    // numbers. For the scratch record the result is None.
    return static_cast<ItemKey>(RecordsKeyAction(key, shift, Mpos, Store().MokListCount));
}

// --- Buttons ----------------------------------------------------------------------

void Form5::Command3_Click() {
    parkFocus();
}

void Form5::Command4_Click() {
    parkFocus();
    ShowContentsAt(Mpos);
}

void Form5::Command5_Click() {
    parkFocus();
    const QString s = GetSelection();
    // A selection is looked up as text, with position 0; without one the writing opens at the
    // record's own position.
    if (!s.isEmpty())
        OpenGosyo(s, 0, 0, 0, 0, ParentForm);
    else
        OpenGosyo(QString(), Mpos, 0, 0, 0, ParentForm);
}

void Form5::Command6_Click() {
    parkFocus();
    OpenHoke(GetSelection(), 1, ParentForm);
}

void Form5::Command7_Click() {
    parkFocus();
    OpenNenpyo(RecordTitleTerm(Store(), Mpos), Mpos, ParentForm);
}

void Form5::Command8_Click() {
    parkFocus();
    QString s = GetSelection();
    // With nothing selected, the title up to its first blank is looked up instead; if no record is
    // shown that is an empty text.
    if (s.isEmpty())
        s = RecordTitleTerm(Store(), Mpos);
    OpenDic(s, ParentForm);
}

// The index is ignored: each cell of the strip opens the same dialog, placed by the strip as a
// whole.
void Form5::Clev_Click(int) {
    parkFocus();
    ShowSelectionDialog(this, SelectionDialogPosition(*Picture3));
}

// --- Activation -------------------------------------------------------------------

void Form5::activated() {
    // A change of the compact setting made while the window was minimised.
    if (Gcm1ModFlag == 1) {
        Gcm1Change();
        // The flag is cleared once the new layout stands, so later activations do not lay out and
        // redraw the window again.
        Gcm1ModFlag = 0;
    }
}

void Form5::deactivated() {
    const CorpusStore& s = Store();
    // For the scratch record, and for a position that names none, OldMsys stays as Hyouji set it.
    // The test also keeps MokList from being read at a position without a record.
    if (Mpos != kRecordsScratchPosition && ShowsRecord(s, Mpos))
        OldMsys = s.Mok(3, s.MokList(Mpos));
    OldLsys = ViewSide::Writings().keptNumbers(Mpos, Lpos).OldLsys;
}

// --- Events -----------------------------------------------------------------------

bool Form5::eventFilter(QObject* watched, QEvent* event) {
    // The frame's own filter goes first; an event it has dealt with is not looked at here.
    if (ItemWindowFrame::eventFilter(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < Clev.size(); ++i) {
            if (watched == Clev[i]) {
                Clev_Click(static_cast<int>(i));
                return true;
            }
        }
    }
    if (type == QEvent::MouseButtonRelease && watched == Text4) {
        // A click on the title chooses it as the target; when that changes
        // the target, a search in the box runs again.
        chooseTarget(0);
        // The event goes on to the box, which needs the release to finish its own selection with
        // the mouse.
        return false;
    }
    if (type == QEvent::MouseButtonPress && (watched == Text9 || watched == Pic)) {
        // No timer is needed as in paneActions: the press comes from the banner or the marker, not
        // from a pane that is about to be rewritten.
        RestoreSections();
        return true;
    }
    for (int i = 1; i <= 7; ++i) {
        if (watched != Label1[static_cast<size_t>(i)])
            continue;
        if (type == QEvent::MouseButtonPress) {
            // The focus is parked before the target changes, because that change may start a
            // search, which redraws the window.
            parkFocus();
            chooseTarget(i);
        }
        // Any other event of a heading ends here too and goes on to the heading itself, so it is
        // still painted and updated as usual.
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < PageTitle.size(); ++i) {
            // Empty entries of the array are null and match no widget, so the gaps need no test of
            // their own here or in the loop below.
            if (watched == PageTitle[i]) {
                parkFocus();
                return false;
            }
        }
        for (size_t i = 0; i < Page.size(); ++i) {
            if (watched != Page[i])
                continue;
            if (i == 5 || i == 7)
                return false; // the box takes the focus (FocusAway)
            parkFocus();
            // The press is swallowed, so a page box of the edition row gets neither the focus nor
            // a selection from the mouse.
            return true;
        }
    }
    return false;
}

} // namespace tavelor
