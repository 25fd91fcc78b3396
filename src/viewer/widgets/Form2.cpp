#include "viewer/widgets/Form2.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/TextHelpers.h"
#include "viewer/Links.h"
#include "viewer/PaneGeometry.h"
#include "viewer/TextVariants.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WritingsPage.h"
#include "viewer/widgets/ArrangementWidgets.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/VerticalTab.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tavelor {

namespace {

// The window's face and sizes.
const char16_t* const kFace = u"ＭＳ ゴシック";
constexpr double kFontPoints = 9;
constexpr double kSmallPoints = 7.5;

// Colours of the boxes (0x00BBGGRR; 0x800000nn system colours).
constexpr std::uint32_t kBoxFocused = 0x80000008; // the search box's text with the focus
constexpr std::uint32_t kBoxGrey = 0x00A0A0A0;    // and without it

// The memo fields of the units ("メモ２", "メモ３").
constexpr int kMemo2Field = 48;
constexpr int kMemo3Field = 49;

// The designed places (twips) of the controls the layouts do not arrange.
// Containers: "" the window.
struct Place {
    const char* name;
    const char* container;
    int left, top, width, height;
};
constexpr Place kPlaces[] = {
    // The tool bar.
    {"Command4", "Pic2", 60, 60, 540, 360},
    {"Command5", "Pic2", 630, 60, 540, 360},
    {"Command6", "Pic2", 1200, 60, 540, 360},
    {"Command7", "Pic2", 1770, 60, 540, 360},
    {"Command8", "Pic2", 2340, 60, 540, 360},
    {"Combo", "Pic2", 2940, 60, 1740, 360},
    {"Combo1", "Pic2", 2940, 60, 1740, 360},
    {"Command12", "Pic2", 4680, 60, 240, 360},
    {"Command1", "Pic2", 4950, 30, 600, 420},
    {"Label3", "Pic2", 5580, 60, 1020, 360},
    {"Limit", "Pic2", 6630, 60, 540, 360},
    {"Text6", "Pic2", 7200, 60, 2100, 360},
    {"Command14", "Pic2", 7200, 60, 540, 360},
    {"Command15", "Pic2", 7770, 60, 540, 360},
    {"RefineLevel", "Pic2", 8340, 90, 960, 300},
    {"Label5", "Pic2", 8340, 90, 960, 300},
    {"Command2", "Pic2", 9360, 60, 540, 360},
    {"Command3", "Pic2", 9930, 60, 540, 360},
    {"Command11", "Pic2", 10500, 60, 540, 360},
    // The header strip: the unit, its writing, the categories, the pin.
    {"Bangou", "Pic1", 180, 30, 900, 300},
    {"Text4", "Pic1", 1110, 30, 3300, 300},
    {"Text5", "Pic1", 4440, 30, 420, 300},
    {"Text1", "Pic1", 4890, 30, 2400, 300},
    {"Picture3", "Pic1", 7320, 30, 2310, 300},
    {"Fav", "Pic1", 9690, 30, 330, 300},
    {"Pin", "Pic1", 10050, 0, 315, 315},
    {"BMark", "Pic1", 10395, 0, 315, 315},
    // The variant panes' tabs and switches.
    {"TagT_2", "Pic1", 240, 1700, 255, 1310},
    {"TagT_3", "Pic1", 240, 1700, 255, 1310},
    {"TagT_4", "Pic1", 240, 1700, 255, 1310},
    {"TagT_5", "Pic1", 240, 1700, 255, 1310},
    {"TagT_6", "Pic1", 240, 740, 255, 830},
    {"TagT_7", "Pic1", 240, 740, 255, 830},
    {"SinSyaButton", "Pic1", 9840, 780, 480, 390},
    {"TyoKatButton", "Pic1", 10380, 780, 480, 390},
    // The memo panes' tabs, the editor.
    {"TagT_9", "Pic5", 120, 1200, 255, 975},
    {"TagT_10", "Pic5", 5400, 1200, 255, 975},
    {"EditBox", "Pic5", 480, 0, 10455, 990},
    {"Kakko", "Pic4", 75, 1350, 375, 315},
};

// The page boxes: 11 titles with a box each, left to right in the header.
constexpr int kPageLeft = 180;
constexpr int kPageStep = 990;
constexpr QRect kTitleBox(0, 390, 330, 270);
constexpr QRect kPageBox(330, 375, 630, 300);
// The category indicators in Picture3.
constexpr int kClevWidth = 210;

const Place* placeOf(const QString& name) {
    for (const Place& p : kPlaces) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

void SetColor(QWidget* w, QPalette::ColorRole role, std::uint32_t ole) {
    QPalette p = w->palette();
    p.setColor(role, OleColor(ole));
    w->setPalette(p);
}

void SetFontPoints(QWidget* w, double points, bool bold = false) {
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

QLineEdit* InfoBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QPushButton* Button(const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The code a typed key has for the page boxes' filter: 8 Backspace, 13
// Enter, 3 Ctrl+C, 22 Ctrl+V, else the character typed; 0 for keys that
// type nothing (arrows, Delete...).
int KeyAscii(const QKeyEvent* e) {
    if (IsEnter(e->key()))
        return 13;
    if (e->key() == Qt::Key_Backspace)
        return 8;
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString text = e->text();
    return text.isEmpty() || !text[0].isPrint() ? 0 : text[0].unicode();
}

} // namespace

// --- Load -------------------------------------------------------------------------

Form2::Form2()
    : TextViewerFrame(WritingsProfile(), WordFold::Wide)
    , m_corpus(Store())
    , m_search(WritingsSearchProfile(), m_corpus, *this) {
    setWindowTitle(viewer_text::Caption);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    createControls();
    registerLayout();

    ProportionalLayout* layout = proportionalLayout();
    layout->bindSkipFlag(&ResizeSkip);
    LayoutLoadWork work;
    work.ownWidth = [this] { return static_cast<double>(Pic4->width()); };
    layout->load(work);

    // The window's own result list.
    if (AppWindow* made = WindowFactory::instance().create(WindowKind::Form4)) {
        if (auto* list = dynamic_cast<ResultListWindow*>(made)) {
            list->ParentWnd = this;
            list->Parent = tag::Kekka;
            m_resultList = WindowRef(list);
        } else {
            made->unloadWindow();
        }
    }

    if (Muki1 == 1)
        TateInit();
    else
        YokoInit();
    ClevWrite();
    searchControlsChanged();
}

Form2::~Form2() {
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
}

void Form2::createControls() {
    QWidget* w = this;
    auto named = [](QWidget* c, const QString& name) {
        c->setObjectName(name);
        return c;
    };
    const LayoutBoxes design = WritingsDesignBoxes();
    std::map<QString, QWidget*> containers;
    auto frame = [&](const QString& name) {
        auto* f = new QFrame(w);
        named(f, name);
        containers[name] = f;
        return f;
    };

    // Containers, bottom to top: the tool bar, the header, the panes.
    Pic2 = frame(QStringLiteral("Pic2"));
    containers[QStringLiteral("Pic1")] = Pic1;
    Pic4 = frame(QStringLiteral("Pic4"));
    Pic5 = frame(QStringLiteral("Pic5"));
    for (QFrame* f : {Pic1, Pic2, Pic4, Pic5})
        f->setAutoFillBackground(true);
    containers[QStringLiteral("UD")] = UD;

    // Places a control at its designed box: the layouts' boxes first, then
    // the window's own table.
    auto place = [&](QWidget* c, const QString& name) {
        c->setObjectName(name);
        if (design.has(name)) {
            const Box& b = design.at(name);
            c->setParent(b.container.isEmpty() ? w : containers.at(b.container));
            c->setGeometry(TwipsToPx(QRect(static_cast<int>(b.left), static_cast<int>(b.top),
                                           static_cast<int>(b.width), static_cast<int>(b.height))));
            c->setVisible(b.visible);
            if (auto* button = qobject_cast<QAbstractButton*>(c); button && !b.caption.isEmpty())
                button->setText(b.caption);
            m_arranged[name] = c;
        } else if (const Place* p = placeOf(name)) {
            c->setParent(QString::fromLatin1(p->container).isEmpty()
                             ? w
                             : containers.at(QString::fromLatin1(p->container)));
            c->setGeometry(TwipsToPx(QRect(p->left, p->top, p->width, p->height)));
        }
        return c;
    };
    for (const QString& name : {QStringLiteral("Pic2"), QStringLiteral("Pic1"),
                                QStringLiteral("Pic4"), QStringLiteral("Pic5")})
        place(containers.at(name), name);

    // The tool bar.
    Command4 = static_cast<QPushButton*>(
        place(Button(viewer_text::Mokuji, w), QStringLiteral("Command4")));
    Command5 =
        static_cast<QPushButton*>(place(Button(viewer_text::Siryo, w), QStringLiteral("Command5")));
    Command6 =
        static_cast<QPushButton*>(place(Button(viewer_text::Hoke, w), QStringLiteral("Command6")));
    Command7 = static_cast<QPushButton*>(
        place(Button(viewer_text::Nenpyo, w), QStringLiteral("Command7")));
    Command8 =
        static_cast<QPushButton*>(place(Button(viewer_text::Jisho, w), QStringLiteral("Command8")));
    Combo = static_cast<QComboBox*>(place(new QComboBox(w), QStringLiteral("Combo")));
    Combo->setFocusPolicy(Qt::NoFocus);
    Combo1 = static_cast<QLineEdit*>(place(new QLineEdit(w), QStringLiteral("Combo1")));
    SetColor(Combo1, QPalette::Text, kBoxGrey);
    Command12 = static_cast<QPushButton*>(
        place(Button(viewer_text::History, w), QStringLiteral("Command12")));
    Command1 = static_cast<QPushButton*>(
        place(Button(Command1Caption(SearchOp::And), w), QStringLiteral("Command1")));
    SetFontPoints(Command1, kSmallPoints);
    Label3 =
        static_cast<QPushButton*>(place(Button(viewer_text::Counter, w), QStringLiteral("Label3")));
    Limit = static_cast<QCheckBox*>(place(new QCheckBox(w), QStringLiteral("Limit")));
    Limit->setFocusPolicy(Qt::NoFocus);
    Text6 = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Text6")));
    Command14 = static_cast<QPushButton*>(
        place(Button(viewer_text::Refine, w), QStringLiteral("Command14")));
    Command15 =
        static_cast<QPushButton*>(place(Button(viewer_text::Undo, w), QStringLiteral("Command15")));
    RefineLevel = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("RefineLevel")));
    RefineLevel->setFocusPolicy(Qt::NoFocus);
    RefineLevel->setAlignment(Qt::AlignCenter);
    SetFontPoints(RefineLevel, kSmallPoints);
    Label5 = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Label5")));
    Label5->hide();
    Command2 = static_cast<QPushButton*>(
        place(Button(viewer_text::Ichiran, w), QStringLiteral("Command2")));
    place(Command3, QStringLiteral("Command3"));
    Command11 = static_cast<QPushButton*>(
        place(Button(viewer_text::Shinseki, w), QStringLiteral("Command11")));

    // The header.
    Bangou = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Bangou")));
    Text4 = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Text4")));
    Text5 = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Text5")));
    Text5->setAlignment(Qt::AlignCenter);
    Text1 = static_cast<QLineEdit*>(place(InfoBox(w), QStringLiteral("Text1")));
    Picture3 = static_cast<QFrame*>(place(new QFrame(w), QStringLiteral("Picture3")));
    for (int i = 0; i <= 10; ++i) {
        auto* label = new QLabel(i == 10 ? QStringLiteral("S") : QString::number(i), Picture3);
        label->setObjectName(QStringLiteral("Clev_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        label->setGeometry(TwipsToPx(QRect(i * kClevWidth, 0, kClevWidth, 300)));
        SetFontPoints(label, kSmallPoints);
        label->installEventFilter(this);
        Clev[static_cast<size_t>(i)] = label;
    }
    Fav = static_cast<QCheckBox*>(place(new QCheckBox(viewer_text::Fav, w), QStringLiteral("Fav")));
    Fav->setFocusPolicy(Qt::NoFocus);
    SetColor(Fav, QPalette::Window, kFavBack);
    SetColor(Fav, QPalette::WindowText, kFavText);
    Fav->setAutoFillBackground(true);
    place(Pin, QStringLiteral("Pin"));
    place(BMark, QStringLiteral("BMark"));
    for (int k = 0; k < kEditionTitleCount; ++k) {
        const EditionTitle& e = EditionTitles()[static_cast<size_t>(k)];
        const int left = kPageLeft + k * kPageStep;
        auto* title = new QLabel(QString::fromUtf16(e.caption), Pic1);
        title->setObjectName(QStringLiteral("PageTitle_%1").arg(e.gk));
        title->setAlignment(Qt::AlignCenter);
        title->setAutoFillBackground(true);
        title->setGeometry(TwipsToPx(kTitleBox.translated(left, 0)));
        SetFontPoints(title, kSmallPoints);
        title->installEventFilter(this);
        PageTitle[static_cast<size_t>(e.gk)] = title;
        auto* box = new QLineEdit(Pic1);
        box->setObjectName(QStringLiteral("Page_%1").arg(e.box));
        box->setGeometry(TwipsToPx(kPageBox.translated(left, 0)));
        box->setAlignment(Qt::AlignCenter);
        SetFontPoints(box, kSmallPoints);
        box->installEventFilter(this);
        Page[static_cast<size_t>(e.box)] = box;
    }

    // The panes in their containers.
    for (int i = 1; i <= 7; ++i)
        place(Web(i), QStringLiteral("Web_%1").arg(i));
    Web9()->setParent(w);
    Web9()->hide();

    // The scope tabs, each with its scope button on it.
    m_scopes = new QButtonGroup(w);
    for (int i = 0; i <= 10; ++i) {
        const ScopeTab& t = ScopeTabs()[static_cast<size_t>(i)];
        auto* tab = new VerticalTab(w);
        tab->setText(QString::fromUtf16(t.text));
        tab->setColor(t.tabColor);
        SetFontPoints(tab, kSmallPoints);
        place(tab, QStringLiteral("TagT_%1").arg(i));
        tab->installEventFilter(this);
        TagT[static_cast<size_t>(i)] = tab;
        auto* option = new QRadioButton(tab->parentWidget());
        place(option, QStringLiteral("TagB_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        if (t.buttonColor != kButtonFace) {
            option->setAutoFillBackground(true);
            SetColor(option, QPalette::Window, t.buttonColor);
        }
        option->setGeometry(tab->x() + TwipsToPx(15), tab->y() + TwipsToPx(20), TwipsToPx(190),
                            TwipsToPx(173));
        option->installEventFilter(this);
        m_scopes->addButton(option, i);
        TagB[static_cast<size_t>(i)] = option;
        QObject::connect(tab, &VerticalTab::clicked, w, [this, i] {
            if (!TagB[static_cast<size_t>(i)]->isChecked() &&
                !TagB[static_cast<size_t>(i)]->isHidden())
                TagB[static_cast<size_t>(i)]->click();
        });
    }
    TagB[0]->setChecked(true);
    // At design the variant tabs show the first variant: 2 and 6.
    for (int i : {3, 4, 5, 7}) {
        TagT[static_cast<size_t>(i)]->hide();
        TagB[static_cast<size_t>(i)]->hide();
    }

    // The variant switches, the bracket button.
    const TabArrangement first = tavelor::TagSet(0, 0);
    SinSyaButton = static_cast<QPushButton*>(
        place(Button(first.SinSyaCaption, w), QStringLiteral("SinSyaButton")));
    TyoKatButton = static_cast<QPushButton*>(
        place(Button(first.TyoKatCaption, w), QStringLiteral("TyoKatButton")));
    Kakko = MakeKakko(w);
    place(Kakko, QStringLiteral("Kakko"));
    Kakko->hide();

    // The layouts' buttons and placeholders.
    Command9 = static_cast<QPushButton*>(place(Button(QString(), w), QStringLiteral("Command9")));
    Command10 = static_cast<QPushButton*>(place(Button(QString(), w), QStringLiteral("Command10")));
    Command13 = static_cast<QPushButton*>(place(Button(QString(), w), QStringLiteral("Command13")));
    Command16 = static_cast<QPushButton*>(
        place(Button(viewer_text::Kirikae, w), QStringLiteral("Command16")));
    for (QPushButton* b : {Command10, Command11, Command13, Command16})
        SetFontPoints(b, kSmallPoints);
    for (const char* name : {"Pic6", "Pic7", "Pic10", "Pic11", "Pic9", "PicSp", "Pix16", "Pix24",
                             "Pix32", "Pic13", "Pic12"})
        place(new QWidget(w), QString::fromLatin1(name))->hide();
    place(UD, QStringLiteral("UD"));
    place(BTdown, QStringLiteral("BTdown"));
    place(BTup, QStringLiteral("BTup"));
    place(Okuri, QStringLiteral("Okuri"));
    UD->setAutoFillBackground(true);

    // The memo editor, hidden until a memo is edited: the memos of the
    // units in panes 5 and 6.
    EditBox = makeMemoEditor(MemoEditing(TableId::Dat, {{5, kMemo2Field}, {6, kMemo3Field}},
                                         [] { Store().DatMemoDirty = 1; }),
                             [this] { return Store().DatOrder(Lpos); });
    place(EditBox, QStringLiteral("EditBox"));
    EditBox->hide();

    // Stacking: the header over the tool bar, the memo panes over the header,
    // panes 1 and 2 over both (the vertical layout moves them up over the
    // header and leaves the memo panes under them), the paging box over all.
    Pic2->lower();
    Pic1->raise();
    Pic5->raise();
    Pic4->raise();
    UD->raise();
    Command10->raise();
    CXL->raise();

    // Handlers.
    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, w, [this] { Command2_Click(); });
    QObject::connect(Command4, &QPushButton::clicked, w, [this] { Command4_Click(); });
    QObject::connect(Command5, &QPushButton::clicked, w, [this] { Command5_Click(); });
    QObject::connect(Command6, &QPushButton::clicked, w, [this] { Command6_Click(); });
    QObject::connect(Command7, &QPushButton::clicked, w, [this] { Command7_Click(); });
    QObject::connect(Command8, &QPushButton::clicked, w, [this] { Command8_Click(); });
    QObject::connect(Command10, &QPushButton::clicked, w, [this] { Command10_Click(); });
    QObject::connect(Command11, &QPushButton::clicked, w, [this] { Command11_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, w, [this] { Command12_Click(); });
    QObject::connect(Command13, &QPushButton::clicked, w, [this] { Command13_Click(); });
    QObject::connect(Command14, &QPushButton::clicked, w, [this] { Command14_Click(); });
    QObject::connect(Command15, &QPushButton::clicked, w, [this] { Command15_Click(); });
    QObject::connect(Command16, &QPushButton::clicked, w, [this] { Command16_Click(); });
    QObject::connect(Label3, &QPushButton::clicked, w, [this] { Label3_Click(); });
    QObject::connect(Limit, &QCheckBox::clicked, w, [this] { Limit_Click(); });
    QObject::connect(Fav, &QCheckBox::clicked, w, [this] { Fav_Click(); });
    QObject::connect(SinSyaButton, &QPushButton::clicked, w, [this] { SinSyaButton_Click(); });
    QObject::connect(TyoKatButton, &QPushButton::clicked, w, [this] { TyoKatButton_Click(); });
    QObject::connect(Kakko, &nqButtons_H::Click, w, [this] { Kakko_Click(); });
    QObject::connect(Combo, &QComboBox::activated, w, [this](int i) { Combo_Click(i); });
    QObject::connect(Combo1, &QLineEdit::textChanged, w, [this] { FitQueryBox(); });
    QObject::connect(m_scopes, &QButtonGroup::idClicked, w, [this](int i) { TagB_Click(i); });
    for (QWidget* c : std::initializer_list<QWidget*>{Combo1, Command1, RefineLevel, Bangou, Text1,
                                                      Text4, Text5, Text6})
        c->installEventFilter(this);

    // Where the mouse brings the paging box and the balloon help back.
    watchSurface(Pic1, false, true);
    watchSurface(Pic2, false, true);
    watchSurface(Pic4, true, true);
    watchSurface(Pic5, false, false, true);
}

// Every designed control scales with the window; the panes zoom instead of
// scaling their font. The measuring pane keeps its size.
void Form2::registerLayout() {
    ProportionalLayout* layout = proportionalLayout();
    for (int i = 1; i <= 7; ++i)
        layout->add(Web(i));
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != Web9() && c != CXL)
            layout->add(c);
    }
    for (QWidget* container :
         std::initializer_list<QWidget*>{Pic2, Pic1, Pic4, Pic5, Picture3, UD}) {
        for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

// --- Layouts ----------------------------------------------------------------------

bool Form2::compact() const {
    return Val(Store().Gcm1) != 0;
}

bool Form2::compactIsOne() const {
    return Val(Store().Gcm1) == 1;
}

LayoutBoxes Form2::currentBoxes() const {
    LayoutBoxes boxes;
    for (const auto& [name, c] : m_arranged) {
        const QRect g = c->geometry();
        Box& b = boxes[name];
        b.left = PixelsToTwips(g.x());
        b.top = PixelsToTwips(g.y());
        b.width = PixelsToTwips(g.width());
        b.height = PixelsToTwips(g.height());
        b.visible = !c->isHidden();
        b.container = c->parentWidget() == this ? QString() : c->parentWidget()->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            b.caption = button->text();
    }
    return boxes;
}

void Form2::arrange(const Arrangement& a) {
    // A change of the window's height is the window's own: it does not
    // rescale the controls.
    if (TwipsToPx(a.clientHeight) != height())
        ResizeSkip = 1;
    ApplyArrangement(a, m_arranged, this);
    TateFold = a.TateFold;
    proportionalLayout()->ClipControl();
}

WritingsLayoutSettings Form2::layoutSettings() const {
    const CorpusStore& store = Store();
    WritingsLayoutSettings s;
    s.compact = compact();
    s.GmL1 = store.GmL1;
    s.GmL2 = store.GmL2;
    s.TateFold = TateFold;
    s.YokoFold = YokoFold();
    s.FrontPane = FrontPane;
    return s;
}

void Form2::YokoInit() {
    Muki1 = 0;
    const Arrangement a = WritingsYokoInit(currentBoxes(), layoutSettings());
    arrange(a);
    panes()->writeSkeletons(HorizontalSkeletons(WritingsProfile()));
    m_layoutMuki = 0;
    PageBack = 0;
}

void Form2::TateInit() {
    Muki1 = 1;
    const Arrangement a = WritingsTateInit(currentBoxes(), layoutSettings());
    arrange(a);
    panes()->writeSkeletons(VerticalSkeletons(WritingsProfile(), a.pane1ScrollBarsOff));
    m_layoutMuki = 1;
    PageBack = 0;
}

void Form2::ensureLayout() {
    if (m_layoutMuki == Muki1)
        return;
    if (Muki1 == 1)
        TateInit();
    else
        YokoInit();
}

void Form2::Gcm1Change() {
    if (Muki1 == 0)
        YokoInit();
    else
        TateInit();
    Hyouji();
}

void Form2::TateYoko() {
    if (Muki1 == 0)
        TateInit();
    else
        YokoInit();
    Hyouji();
    FitScreen2(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
}

// --- The page ---------------------------------------------------------------------

WritingsViewState Form2::viewState() const {
    WritingsViewState s;
    s.Mpos = Mpos;
    s.Lpos = Lpos;
    s.Muki1 = Muki1;
    s.Nok = Nok;
    s.TateFold = TateFold;
    s.PageBack = PageBack;
    s.PageUnits = PageUnits;
    s.SinSyaFlag = SinSyaFlag;
    s.TyoKatFlag = TyoKatFlag;
    s.Limit = m_search.Limit();
    s.KakkoDown = Kakko->Value();
    s.Srn = m_search.Srn();
    s.SrnPos = m_search.SrnPos();
    return s;
}

void Form2::takeViewState(const WritingsViewState& s) {
    Mpos = s.Mpos;
    Lpos = s.Lpos;
    PageUnits = s.PageUnits;
    PageBack = s.PageBack;
}

void Form2::Hyouji() {
    m_gate.request([this] { hyoujiNow(); });
}

void Form2::hyoujiNow() {
    ensureLayout();
    WritingsViewState state = viewState();
    const WritingsDisplay d = BuildWritingsDisplay(state, Store(), panes()->measure(), m_search);
    takeViewState(state);

    setWindowTitle(d.valid ? d.Caption : viewer_text::Caption);
    Bangou->setText(d.Bangou);
    Text4->setText(d.Text4);
    Text6->setText(d.Text6);
    Text5->setText(d.Text5);
    Text1->setText(d.Text1);
    for (const EditionTitle& e : EditionTitles()) {
        const auto it = d.Page.find(e.box);
        Page[static_cast<size_t>(e.box)]->setText(it == d.Page.end() ? QString() : it->second);
    }
    Label3->setText(d.Label3);
    SetColor(SinSyaButton, QPalette::Button, d.SinSyaButton.color);
    SinSyaButton->setText(d.SinSyaButton.caption);
    Kakko->setVisible(d.KakkoVisible && Muki1 == 0);
    if (Kakko->isVisible())
        Kakko->raise();
    panes()->write(d.panes);
}

void Form2::Hyouji2() {
    const int pos = CurrentHitNumber(
        m_search.Srn(), m_search.SrnPos(),
        [this](int i) {
            return UnitPos{m_search.getSr(i, 0), m_search.getSr(i, 1)};
        },
        UnitPos{Mpos, Lpos});
    m_search.setSrnPos(pos);
    Label3->setText(HitCounterCaption(m_search.SrnPos(), m_search.Srn()));
}

QString Form2::HiLight(const QString& text, int scope) {
    return m_search.HiLight(text, scope, Lpos);
}

QString Form2::HiLightAt(const QString& html, int scope, int lpos) {
    return m_search.HiLight(html, scope, lpos);
}

void Form2::ClevWrite() {
    const CorpusStore& s = Store();
    const ClevColors colors = tavelor::ClevWrite(s.CSel, s.Gk, s.Kn);
    for (int i = 0; i <= 10; ++i)
        SetColor(Clev[static_cast<size_t>(i)], QPalette::Window,
                 colors.Clev[static_cast<size_t>(i)]);
    for (const EditionTitle& e : EditionTitles())
        SetColor(PageTitle[static_cast<size_t>(e.gk)], QPalette::Window,
                 colors.PageTitle[static_cast<size_t>(e.gk)]);
}

void Form2::TagSet() {
    const TabArrangement t = tavelor::TagSet(SinSyaFlag, TyoKatFlag);
    for (int i = 2; i <= 7; ++i) {
        TagT[static_cast<size_t>(i)]->setVisible(t.shown[static_cast<size_t>(i)]);
        TagB[static_cast<size_t>(i)]->setVisible(t.shown[static_cast<size_t>(i)]);
    }
    SinSyaButton->setText(t.SinSyaCaption);
    TyoKatButton->setText(t.TyoKatCaption);
    Hyouji();
}

// --- Paging -----------------------------------------------------------------------

void Form2::Up() {
    UnitPos pos{Mpos, Lpos};
    WritingsWalker(Store(), m_search.Limit()).Up(pos);
    Mpos = pos.Mpos;
    Lpos = pos.Lpos;
}

void Form2::Down() {
    UnitPos pos{Mpos, Lpos};
    WritingsWalker(Store(), m_search.Limit()).Down(pos);
    Mpos = pos.Mpos;
    Lpos = pos.Lpos;
}

bool Form2::KeyDownAll(int key, int shift) {
    TipOff(this);
    if (Mpos == 0)
        return false;
    switch (KeyMapAction(key, shift)) {
    case ViewerKeyAction::None:
        return false;
    case ViewerKeyAction::Settings:
        OpenSettings();
        break;
    case ViewerKeyAction::FoldOrSwap:
        if (Muki1 == 0)
            Command10_Click();
        else if (compactIsOne())
            Command16_Click();
        break;
    case ViewerKeyAction::SwitchLayout:
        Command3_Click();
        break;
    case ViewerKeyAction::TextVariant:
        SinSyaButton_Click();
        break;
    case ViewerKeyAction::VerticalFold:
        Command13_Click();
        break;
    case ViewerKeyAction::ToggleLimit:
        Limit->click();
        break;
    case ViewerKeyAction::FocusSearch:
        focusSearchBox();
        break;
    case ViewerKeyAction::Arrow: {
        WritingsViewState s = viewState();
        if (WritingsArrowKey(s, Store(), key, shift, Okuri->isChecked())) {
            takeViewState(s);
            Hyouji();
        }
        break;
    }
    case ViewerKeyAction::NextHit:
        SrnNext();
        break;
    case ViewerKeyAction::PreviousHit:
        SrnBack();
        break;
    }
    return true;
}

void Form2::SrnBack() {
    m_search.SrnBack();
}

void Form2::SrnNext() {
    m_search.SrnNext();
}

// --- Search -----------------------------------------------------------------------

QString Form2::searchText() const {
    return Combo1->text();
}

void Form2::setSearchText(const QString& text) {
    Combo1->setText(text);
}

void Form2::Kensaku(int clr) {
    m_search.Kensaku(clr);
}

void Form2::GetBack(int k) {
    m_search.GetBack(k);
}

void Form2::KensakuPage(int& Gkk, const QString& PageNo) {
    m_search.KensakuPage(Gkk, PageNo);
}

QString Form2::boxText() const {
    return Combo1->text();
}

void Form2::setBoxText(const QString& text) {
    Combo1->setText(text);
}

void Form2::boxLostFocus() {
    SetColor(Combo1, QPalette::Text, kBoxGrey);
    Combo1->setGeometry(Combo->x(), Combo->y(), Command12->x() - Combo->x(), Combo->height());
    Combo1->setSelection(0, 0);
    Combo1->setCursorPosition(0);
    m_comboFocus = false;
}

UnitPos Form2::position() const {
    return {Mpos, Lpos};
}

void Form2::setPosition(const UnitPos& pos) {
    Mpos = pos.Mpos;
    Lpos = pos.Lpos;
}

ResultListWindow* Form2::resultList() const {
    return m_resultList.as<ResultListWindow>();
}

void Form2::resultListPage(int page) {
    if (ResultListWindow* list = resultList())
        list->Page = page;
}

void Form2::resultListRebuild() {
    if (ResultListWindow* list = resultList())
        list->Hyouji();
}

void Form2::resultListHide() {
    if (ResultListWindow* list = resultList())
        list->hideWindow();
}

void Form2::notFound() {
    NotFound(this);
}

void Form2::searching(bool on) {
    if (on) {
        // The counter's new look is drawn before the search; a click or key
        // that waits now is handled after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void Form2::searchControlsChanged() {
    SetColor(Label3, QPalette::Button, m_search.Label3Color());
    Label3->setEnabled(m_search.Label3Enabled());
    Command1->setText(Command1Caption(m_search.SrOp()));
    const LimitLook look = LimitBoxLook(m_search.Limit());
    {
        const QSignalBlocker block(Limit);
        Limit->setChecked(m_search.Limit());
    }
    Limit->setText(look.caption);
    SetColor(Limit, QPalette::WindowText, look.color);
    SetFontPoints(Limit, Limit->font().pointSizeF(), look.bold);
    {
        const QSignalBlocker block(Combo);
        QStringList items;
        for (int i = 0; i < Combo->count(); ++i)
            items.append(Combo->itemText(i));
        if (items != m_search.History()) {
            Combo->clear();
            Combo->addItems(m_search.History());
        }
        Combo->setCurrentIndex(-1);
    }
    if (QRadioButton* chosen = TagB[static_cast<size_t>(std::clamp(m_search.TagB(), 0, 10))];
        !chosen->isChecked()) {
        const QSignalBlocker block(m_scopes);
        chosen->setChecked(true);
    }
    const RefineButtons& b = m_search.Buttons();
    Command14->setVisible(b.Command14Visible);
    Command14->setEnabled(b.Command14Enabled);
    Command15->setVisible(b.Command15Visible);
    Command15->setEnabled(b.Command15Enabled);
    RefineLevel->setVisible(b.RefineLevelVisible);
    RefineLevel->setText(b.RefineLevel);
    Label5->setVisible(b.Label5Visible);
    Text6->setVisible(b.Text6Visible);
}

// The search box is as wide as its text needs: over the jump buttons when
// its normal place is too narrow.
void Form2::FitQueryBox() {
    const int w1 = Command12->x() - Combo->x();
    const int w2 = Command12->x() - Command4->x();
    const QFontMetrics fm(Combo1->font());
    const int need =
        fm.horizontalAdvance(QStringLiteral("12")) + fm.horizontalAdvance(Combo1->text());
    if (need <= w1 || !Combo1->hasFocus()) {
        Combo1->setGeometry(Combo->x(), Combo->y(), w1, Combo->height());
    } else {
        Combo1->setGeometry(Command4->x(), 0, w2, Pic1->y());
        Combo1->raise();
    }
}

void Form2::focusSearchBox() {
    Combo1->setFocus(Qt::ShortcutFocusReason);
    Combo1->selectAll();
}

void Form2::ComboMenu(QWidget* h) {
    if (h == Combo1)
        Combo1->setFocus(Qt::OtherFocusReason);
}

bool Form2::previewsKeys(const QWidget* focus) const {
    if (focus == Combo1 || focus == EditBox || (EditBox && EditBox->isAncestorOf(focus)))
        return false;
    for (QLineEdit* box : Page) {
        if (box && focus == box)
            return false;
    }
    return true;
}

bool Form2::comboEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        DocMouseDown(0);
        FitQueryBox();
        m_comboFresh = true;
        SetColor(Combo1, QPalette::Text, kBoxFocused);
        return false;
    case QEvent::FocusOut:
        boxLostFocus();
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_comboFresh ||
            ((mouse->button() == Qt::RightButton || !Combo1->hasSelectedText()) && !m_comboFocus)) {
            Combo1->selectAll();
            m_comboFresh = false;
        }
        m_comboFocus = true;
        return false;
    }
    case QEvent::MouseButtonDblClick:
        Combo1->selectAll();
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (IsEnter(key->key())) {
            if (!ctrl && !m_search.busy()) {
                parkFocus();
                m_search.Kensaku(0);
            }
            return true;
        }
        if (ctrl && key->key() == Qt::Key_V) {
            // The clipboard's text goes in on one line; the clipboard keeps it.
            QString text = QApplication::clipboard()->text();
            text.remove(QStringLiteral("\r\n"));
            Combo1->insert(text);
            return true;
        }
        if (ctrl && key->key() == Qt::Key_A) {
            Combo1->selectAll();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// --- Page boxes -------------------------------------------------------------------

bool Form2::pageBoxEvent(int box, QEvent* event) {
    QLineEdit* edit = Page[static_cast<size_t>(box)];
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            DocMouseDown(0);
            edit->selectAll();
        }
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int ascii = KeyAscii(key);
        if (ascii == 13) {
            const QString query = PageBoxQuery(box, edit->text(), Store());
            if (!query.isEmpty() && !m_search.busy()) {
                parkFocus();
                Combo1->setText(query);
                m_search.Kensaku(0);
            }
            return true;
        }
        return ascii != 0 && !PageBoxKeepsKey(ascii);
    }
    default:
        return false;
    }
}

// --- Events -----------------------------------------------------------------------

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo1 && comboEvent(event))
        return true;
    for (const EditionTitle& e : EditionTitles()) {
        if (watched == Page[static_cast<size_t>(e.box)] && pageBoxEvent(e.box, event))
            return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Command1) {
            m_search.Command1_MouseDown(mouse->button() == Qt::LeftButton,
                                        ShiftMask(static_cast<int>(mouse->modifiers())));
            break;
        }
        if (watched == RefineLevel) {
            parkFocus();
            return true;
        }
        for (size_t i = 0; i < Clev.size(); ++i) {
            if (watched == Clev[i]) {
                Clev_Click(static_cast<int>(i));
                return true;
            }
        }
        for (QLabel* title : PageTitle) {
            if (title && watched == title)
                parkFocus();
        }
        for (VerticalTab* tab : TagT) {
            if (watched == tab)
                parkFocus();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Command1)
            m_search.Command1_MouseUp(mouse->button() == Qt::RightButton);
        for (QRadioButton* option : TagB) {
            if (watched == option)
                QMetaObject::invokeMethod(
                    this, [this] { parkFocus(); }, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::FocusIn:
        // A read-only box takes no selection from the panes.
        for (QLineEdit* box : {Bangou, Text1, Text4, Text5, Text6}) {
            if (watched == box)
                DocMouseDown(0);
        }
        break;
    default:
        break;
    }
    return TextViewerFrame::eventFilter(watched, event);
}

void Form2::docFocusIn(int n) {
    if (n == 5)
        UD->show();
}

void Form2::deactivated() {
    const KeptNumbers k = WritingsKeptNumbers(Store(), Mpos, Lpos);
    OldMsys = k.OldMsys;
    OldLsys = k.OldLsys;
}

void Form2::closeOwnedWindows(bool quitting) {
    // The result list goes with its viewer: nothing could reach it again.
    if (ResultListWindow* list = resultList()) {
        list->CloseFlag = quitting ? 1 : 0;
        list->unloadWindow();
    }
}

// --- Links ------------------------------------------------------------------------

void Form2::linkActivated(const QString& target) {
    const LinkAction a = LinkActionFor(target, Store());
    switch (a.kind) {
    case LinkAction::OpenUnit:
        OpenGosyo(QString(), 0, a.value, 0, 0, ParentForm);
        break;
    case LinkAction::OpenSutra:
        OpenHoke(QString(), a.value, ParentForm);
        break;
    case LinkAction::MoveTo: {
        Lpos = a.value;
        // The writing follows the unit, as when a viewer is opened at a unit.
        if (const int m = GetGosNo(Lpos); m != 0)
            Mpos = m;
        Hyouji();
        break;
    }
    case LinkAction::NotFound:
        Inform(this, a.message);
        break;
    }
}

// --- Handlers ---------------------------------------------------------------------

void Form2::Command1_Click() {
    parkFocus();
    m_search.Command1_Click(GetSelection());
}

void Form2::Command2_Click() {
    parkFocus();
    if (ResultListWindow* list = resultList()) {
        list->showWindow();
        list->restoreNormal();
        list->setEscapeCloses(true);
    }
}

void Form2::Command4_Click() {
    parkFocus();
    auto* main = WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form9);
    if (!main)
        return;
    main->showWindow();
    main->restoreNormal();
    main->Mpos = Mpos;
    main->Hyouji();
}

void Form2::Command5_Click() {
    parkFocus();
    OpenGosyoSiryo(QString(), Mpos, ParentForm);
}

void Form2::Command6_Click() {
    parkFocus();
    OpenHoke(GetSelection(), 0, ParentForm);
}

void Form2::Command7_Click() {
    parkFocus();
    const CorpusStore& s = Store();
    const QString title = s.MokListCount == 0 ? QString() : TitleUpToBlank(WritingTitle(s, Mpos));
    OpenNenpyo(title, Mpos, ParentForm);
}

void Form2::Command8_Click() {
    parkFocus();
    QString s = GetSelection();
    if (s.isEmpty())
        s = TitleUpToBlank(WritingTitle(Store(), Mpos));
    OpenDic(s, ParentForm);
}

// The horizontal fold of the compact display. The fold is one for all the
// writings viewers: the others take it at their next horizontal layout.
void Form2::Command10_Click() {
    parkFocus();
    if (compactIsOne() && Muki1 == 0) {
        YokoFold() = YokoFold() == 0 ? 1 : 0;
        YokoInit();
    }
    Hyouji();
}

void Form2::Command11_Click() {
    parkFocus();
}

void Form2::Command12_Click() {
    parkFocus();
    Combo->showPopup();
}

void Form2::Command13_Click() {
    parkFocus();
    if (compactIsOne() || Muki1 != 1)
        return;
    TateFold = TateFold == 0 ? 1 : 0;
    TateInit();
    Hyouji();
}

void Form2::Command14_Click() {
    parkFocus();
    m_search.Command14_Click();
}

void Form2::Command15_Click() {
    parkFocus();
    m_search.Command15_Click();
}

void Form2::Command16_Click() {
    if (FrontPane == 0) {
        FrontPane = 1;
        for (QWidget* c : {static_cast<QWidget*>(Web(2)), static_cast<QWidget*>(TagT[1]),
                           static_cast<QWidget*>(TagB[1])})
            c->raise();
    } else {
        FrontPane = 0;
        for (QWidget* c : {static_cast<QWidget*>(Web(1)), static_cast<QWidget*>(TagT[0]),
                           static_cast<QWidget*>(TagB[0])})
            c->raise();
    }
    parkFocus();
}

void Form2::Label3_Click() {
    parkFocus();
    m_search.Label3_Click();
}

void Form2::Limit_Click() {
    parkFocus();
    m_search.Limit_Click(Limit->isChecked());
}

void Form2::TagB_Click(int index) {
    if (!isEnabled())
        return;
    parkFocus();
    m_search.TagB_Click(index);
}

void Form2::SinSyaButton_Click() {
    parkFocus();
    if (SwitchVariant(SinSyaFlag, Muki1))
        TagSet();
}

void Form2::TyoKatButton_Click() {
    parkFocus();
    if (SwitchVariant(TyoKatFlag, Muki1))
        TagSet();
}

void Form2::Kakko_Click() {
    parkFocus();
    Hyouji();
}

// The selection dialog opens just below the category indicators.
QPointF Form2::selectionDialogPosition() const {
    const QPoint corner = Picture3->mapToGlobal(QPoint(0, Picture3->height()));
    return QPointF(PixelsToTwips(corner.x()), PixelsToTwips(corner.y()));
}

void Form2::Clev_Click(int) {
    parkFocus();
    ShowSelectionDialog(this, selectionDialogPosition());
}

// A placeholder: it tells that it was pressed and never stays checked.
void Form2::Fav_Click() {
    if (!Fav->isChecked())
        return;
    Fav->setChecked(false);
    SetColor(Fav, QPalette::Window, kFavBackBusy);
    SetColor(Fav, QPalette::WindowText, kFavTextBusy);
    Inform(this, viewer_text::FavMessage);
    SetColor(Fav, QPalette::Window, kFavBack);
    SetColor(Fav, QPalette::WindowText, kFavText);
}

void Form2::Combo_Click(int index) {
    if (index < 0)
        return;
    Combo1->setText(Combo->itemText(index));
    Combo1->setCursorPosition(std::min<int>(500, static_cast<int>(Combo1->text().size())));
    Combo1->setFocus(Qt::OtherFocusReason);
    const QSignalBlocker block(Combo);
    Combo->setCurrentIndex(-1);
}

} // namespace tavelor
