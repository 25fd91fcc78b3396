/*
 * Builds the settings dialog, fills it from the stored settings and saves the user's choice only
 * when it is confirmed. The constructor builds the controls before it loads the values, since
 * loading writes into them. Every activation shows the stored values in the combo boxes again,
 * while the check boxes keep what the user ticked. The tiny widget Pic1 takes the focus after a
 * pick in a combo box and whenever the mouse moves over the dialog or its frame.
 */
#include "main/widgets/Form13.h"

#include "main/widgets/DialogFrame.h"
#include "store/Store.h"
#include "text/Notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavelor {

namespace {

namespace text = settings_text;

// The design, in twips (controls in the frame relative to the frame).
constexpr QSize kClient(6840, 2700);
constexpr QRect kCheck1(240, 240, 3600, 300);
constexpr QRect kCheck2(240, 600, 3600, 300);
constexpr QRect kCheck3(240, 960, 3600, 300);
constexpr QRect kText1(480, 1350, 1620, 300);
constexpr QRect kCombo1(2160, 1320, 900, 330);
constexpr QRect kCheck4(240, 1800, 3600, 300);
constexpr QRect kFrame1(4080, 120, 2580, 1620);
// Lefts 780 apart and boxes 660 wide leave gaps of 120; the last column ends at 1740 + 660 = 2400,
// inside the frame's width of 2580.
constexpr int kColumnLefts[3] = {180, 960, 1740};
constexpr int kColumnWidth = 660;
constexpr int kLabelTop = 300;
constexpr int kLabelHeight = 270;
constexpr int kRowTops[2] = {630, 1080};
constexpr int kComboHeight = 330;
// The buttons are 800 wide and start 890 apart, so the last one ends at 5860 + 800 = 6660, level
// with the right edge of Frame1 (4080 + 2580).
constexpr QRect kCommand3(4080, 1860, 800, 390);
constexpr QRect kCommand2(4970, 1860, 800, 390);
constexpr QRect kCommand1(5860, 1860, 800, 390);
constexpr QRect kLabel1(4080, 2340, 2580, 270);
constexpr QRect kPic1(60, 2400, 15, 15);

QCheckBox* CheckBox(QWidget* parent, const QString& caption, const QRect& r, const char* name) {
    return Placed(new QCheckBox(caption, parent), r, QString::fromLatin1(name));
}

} // namespace

Form13::Form13(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form13) {
    setObjectName(QStringLiteral("Form13"));
    Parent = tag::Settei;
    SetUpDialog(this, text::Caption, kClient);
    buildControls();
    Form_Load();
}

void Form13::buildControls() {
    Check1 = CheckBox(this, text::Check1, kCheck1, "Check1");
    Check2 = CheckBox(this, text::Check2, kCheck2, "Check2");
    Check3 = CheckBox(this, text::Check3, kCheck3, "Check3");
    Text1 = Placed(new QLineEdit(text::FontSize, this), kText1, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setAttribute(Qt::WA_InputMethodEnabled, false);
    // A line edit fills itself with Base. With Base set to the dialog's Window colour and the
    // frame off, the field looks like a plain label.
    QPalette plain = Text1->palette();
    plain.setColor(QPalette::Base, palette().color(QPalette::Window));
    Text1->setPalette(plain);
    Combo1 = Placed(new QComboBox(this), kCombo1, QStringLiteral("Combo1"));
    Combo1->addItems(BalloonFontItems());
    Check4 = CheckBox(this, text::Check4, kCheck4, "Check4");

    Frame1 = Placed(new QGroupBox(text::Frame1, this), kFrame1, QStringLiteral("Frame1"));
    const std::array<std::pair<QLabel**, QString>, 3> labels{{
        {&Label3, text::Label3},
        {&Label4, text::Label4},
        {&Label5, text::Label5},
    }};
    for (size_t c = 0; c < labels.size(); ++c) {
        auto* label = new QLabel(labels[c].second, Frame1);
        label->setAlignment(Qt::AlignCenter);
        *labels[c].first =
            Placed(label, QRect(kColumnLefts[c], kLabelTop, kColumnWidth, kLabelHeight),
                   QStringLiteral("Label%1").arg(c + 3));
    }
    const std::array<QComboBox**, 6> combos{&Combo2, &Combo3, &Combo4, &Combo5, &Combo6, &Combo7};
    const auto& boxes = LineLengthBoxes();
    for (size_t i = 0; i < combos.size(); ++i) {
        // Column i / 2, row i % 2: i = 3 (Combo5) lands in the second column, second row, at 960,
        // 1080. The order of combos must match LineLengthBoxes(), because boxes[i] supplies the
        // items of the same box.
        const QRect r(kColumnLefts[i / 2], kRowTops[i % 2], kColumnWidth, kComboHeight);
        auto* combo = Placed(new QComboBox(Frame1), r, QStringLiteral("Combo%1").arg(i + 2));
        combo->addItems(LineLengthItems(boxes[i]));
        *combos[i] = combo;
    }

    Command3 = DialogButton(this, text::Confirm, kCommand3, QStringLiteral("Command3"),
                            [this] { Command3_Click(); });
    Command2 = DialogButton(this, text::Cancel, kCommand2, QStringLiteral("Command2"),
                            [this] { Command2_Click(); });
    Command1 = DialogButton(this, text::Uninstall, kCommand1, QStringLiteral("Command1"),
                            [this] { Command1_Click(); });
    Label1 = Placed(new QLabel(this), kLabel1, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Pic1 = Placed(new QWidget(this), kPic1, QStringLiteral("Pic1"));
    Pic1->setFocusPolicy(Qt::StrongFocus);

    // After every pick no box keeps the focus.
    for (QComboBox* combo : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7})
        connect(combo, &QComboBox::activated, Pic1, [this] { Pic1->setFocus(); });
    // Without tracking, Qt reports mouse moves only while a button is held. The frame gets the
    // moves over its own area first, so it is tracked and filtered separately.
    setMouseTracking(true);
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    ProportionalLayout* layout = proportionalLayout();
    for (QWidget* c : std::initializer_list<QWidget*>{Check1, Check2, Check3, Text1, Combo1, Check4,
                                                       Frame1, Label3, Label4, Label5})
        layout->add(c);
    // The combo pointers have no initial value, so sizeBoxes() may be called only after the loop
    // above has set them.
    layout->add(sizeBoxes());
    for (QWidget* c : std::initializer_list<QWidget*>{Command3, Command2, Command1, Label1, Pic1})
        layout->add(c);
}

void Form13::Form_Load() {
    const SettingsChoice stored = StoredSettingsChoice();
    Check1->setChecked(stored.autoDiv == 1);
    Check2->setChecked(stored.itaiji == 1);
    Check3->setChecked(stored.helper == 1);
    Check4->setChecked(stored.gcm1 == 1);
    Label1->setText(VersionLabel());
    // The balloon help, the sizes and the stored width.
    proportionalLayout()->load();
    // Taken before anything can change: Command3_Click saves the new choice first and still needs
    // these old values afterwards.
    OldGcm1 = stored.gcm1;
    OldBTFont = Store().BTFont;
    showStoredSizes();
}

// A stored line length becomes an index by subtracting the first length of its box: if a box
// starts at 20, a stored 23 selects index 3. This needs items that count up by one from that first
// length. Combo1 is different, as its setting is the index itself.
void Form13::showStoredSizes() {
    const SettingsChoice stored = StoredSettingsChoice();
    Combo1->setCurrentIndex(stored.btFont);
    const auto& boxes = LineLengthBoxes();
    const auto combos = sizeBoxes();
    for (size_t i = 0; i < combos.size(); ++i)
        combos[i]->setCurrentIndex(stored.lines[i] - boxes[i].first);
}

// The reverse of showStoredSizes for the combo boxes: index 3 in a box that starts at 20 gives 23
// again. A check box becomes 1 or 0, the form in which Form_Load tests it.
SettingsChoice Form13::choice() const {
    SettingsChoice c;
    c.autoDiv = Check1->isChecked() ? 1 : 0;
    c.itaiji = Check2->isChecked() ? 1 : 0;
    c.helper = Check3->isChecked() ? 1 : 0;
    c.btFont = Combo1->currentIndex();
    c.gcm1 = Check4->isChecked() ? 1 : 0;
    const auto& boxes = LineLengthBoxes();
    const auto combos = sizeBoxes();
    for (size_t i = 0; i < combos.size(); ++i)
        c.lines[i] = boxes[i].first + combos[i]->currentIndex();
    return c;
}

// Fmove is a request that is used up here. The first activation with it set puts the dialog at Fx,
// Fy; later ones leave a dialog the user has dragged where it is and only bring the pointer to
// Command2.
void Form13::Form_Activate() {
    if (Fmove == 1) {
        const QPointF at(Fx, Fy);
        PlaceOnActivation(proportionalLayout(), &at, Command2);
        Fmove = 0;
    } else {
        PlaceOnActivation(proportionalLayout(), nullptr, Command2);
    }
    showStoredSizes();
}

void Form13::Command3_Click() {
    // The save comes first because ApplySettingsToWindows is handed only the old values, not the
    // new choice.
    SaveSettingsChoice(choice());
    ApplySettingsToWindows(OldGcm1, OldBTFont);
    accept();
}

void Form13::Command2_Click() {
    reject();
}

void Form13::Command1_Click() {
    if (!Confirm(this, text::UninstallQuestion)) {
        // Back in the dialog, as at every activation: the size boxes show
        // the stored settings again.
        showStoredSizes();
        return;
    }
    // Nothing is removed here. Command3_Click also ends in accept(), so this flag is what lets the
    // opener tell the two apart, through uninstallConfirmed().
    m_uninstall = true;
    accept();
}

bool Form13::event(QEvent* e) {
    // Placed as it is shown too; Fmove is spent by the activation.
    if (e->type() == QEvent::Show && Fmove == 1)
        PlaceDialog(proportionalLayout(), QPointF(Fx, Fy));
    else if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return WidgetWindow::event(e);
}

bool Form13::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Frame1 && e->type() == QEvent::MouseMove)
        Pic1->setFocus();
    // The move is only observed and goes on to the frame as usual.
    return WidgetWindow::eventFilter(watched, e);
}

void Form13::mouseMoveEvent(QMouseEvent* e) {
    Pic1->setFocus();
    WidgetWindow::mouseMoveEvent(e);
}

} // namespace tavelor
