/*
 * Runs a modal dialog of eight check boxes whose ticks come from NenSel in the shared store and
 * return there on confirmation. The constructor makes the controls first and loads them second,
 * since Form_Load ticks boxes that must already exist. Closing by any reject path leaves NenSel
 * alone and reports through DlgCancel. ShowDisplayItemDialog fills MovX and MovY between
 * construction and the modal run, because event() reads them as soon as the window shows.
 */
#include "chronology/widgets/Form14.h"

#include "chronology/ChronologyView.h"
#include "main/widgets/DialogFrame.h"
#include "store/Store.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

namespace tavelor {

namespace {

namespace text = display_item_text;

// The design, in twips (the boxes of the frame relative to the frame).
constexpr QSize kClient(2655, 3255);
constexpr QRect kFrame1(120, 120, 2415, 2175);
constexpr QRect kCommand1(840, 2760, 615, 375);
constexpr QRect kCommand2(1560, 2760, 975, 375);

// The rect is relative to the parent buildControls picks: Frame1 when inFrame is true, otherwise
// the dialog itself. Changing the flag therefore means restating the rect.
struct ItemBox {
    const char16_t* caption;
    QRect rect;
    bool inFrame;
};

// Check2(0..7), by index.
constexpr std::array<ItemBox, 8> kItems{{
    {u"国史一般の事項", {240, 1560, 1695, 180}, true},
    {u"仏教一般の事項", {240, 1320, 1695, 180}, true},
    {u"本尊の書顕書写事項", {240, 1080, 2055, 180}, true},
    {u"聖人の消息著作事項", {240, 840, 2055, 180}, true},
    {u"聖人門下の一般事項", {240, 600, 2055, 180}, true},
    {u"聖人事跡の主要事項", {240, 360, 2055, 180}, true},
    {u"｢…と伝う｣の事項", {240, 1800, 2055, 180}, true},
    {u"聖人御在世のみ", {360, 2400, 1695, 180}, false},
}};

} // namespace

Form14::Form14(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form14) {
    setObjectName(QStringLiteral("Form14"));
    Parent = tag::Nensetsu;
    SetUpDialog(this, text::Caption, kClient);
    buildControls();
    Form_Load();
}

void Form14::buildControls() {
    Frame1 = Placed(new QGroupBox(text::Frame1, this), kFrame1, QStringLiteral("Frame1"));
    for (size_t i = 0; i < kItems.size(); ++i) {
        const ItemBox& item = kItems[i];
        auto* box = new QCheckBox(QString::fromUtf16(item.caption),
                                  item.inFrame ? static_cast<QWidget*>(Frame1) : this);
        Check2[i] = Placed(box, item.rect, QStringLiteral("Check2_%1").arg(i));
        // The lambda keeps its own copy of the index, because the loop variable is gone by the
        // time a box is toggled.
        const int index = static_cast<int>(i);
        connect(box, &QCheckBox::toggled, this, [this, index] { Check2_Click(index); });
    }
    Command1 = DialogButton(this, text::Confirm, kCommand1, QStringLiteral("Command1"),
                            [this] { Command1_Click(); });
    Command2 = DialogButton(this, text::Cancel, kCommand2, QStringLiteral("Command2"),
                            [this] { Command2_Click(); });

    ProportionalLayout* layout = proportionalLayout();
    layout->add(Frame1);
    layout->add(Check2);
    layout->add(Command1);
    layout->add(Command2);
}

void Form14::Form_Load() {
    CorpusStore& s = Store();
    // Cleared at opening, so a 1 found after the dialog closes comes from reject().
    s.DlgCancel = 0;
    for (size_t i = 0; i < Check2.size(); ++i)
        Check2[i]->setChecked(s.NenSel[i] == 1);
    // setChecked emits toggled only when a tick changes, so a dialog loaded with no ticks would
    // never reach Check2_Click. This call sets the state of box 6 in that case too.
    Check2_Click(0);
    m_openState = DisplayItemState(s.NenSel);
    // The sizes and the stored width.
    proportionalLayout()->load();
}

std::array<int, 8> Form14::boxes() const {
    std::array<int, 8> items{};
    for (size_t i = 0; i < Check2.size(); ++i)
        items[i] = Check2[i]->isChecked() ? 1 : 0;
    return items;
}

// The index is ignored: whether box 6 is enabled depends on all eight ticks together, so any
// toggle works it out again.
void Form14::Check2_Click(int) {
    // Box 6 keeps its tick while it cannot be changed.
    Check2[6]->setEnabled(ReportedItemSelectable(boxes()));
}

void Form14::Command1_Click() {
    CorpusStore& s = Store();
    s.NenSel = boxes();
    // Both sides come from DisplayItemState, so they compare like with like. The flag is only
    // raised here; an unchanged choice leaves an earlier 1 standing.
    if (DisplayItemState(s.NenSel) != m_openState)
        s.NenChanged = 1;
    accept();
}

void Form14::Command2_Click() {
    reject();
}

// Command2_Click also ends here, so DlgCancel is set in one place for every way of cancelling.
void Form14::reject() {
    Store().DlgCancel = 1;
    WidgetWindow::reject();
}

bool Form14::event(QEvent* e) {
    const QPointF at(MovX, MovY);
    if (e->type() == QEvent::Show) {
        PlaceDialog(proportionalLayout(), at);
    } else if (e->type() == QEvent::WindowActivate) {
        PlaceOnActivation(proportionalLayout(), &at, Command2);
        Command2->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The base class still gets each event, after the placing and the focus change.
    return WidgetWindow::event(e);
}

void ShowDisplayItemDialog(AppWindow* caller, QPointF topLeftTwips) {
    // Taken before the modal run, since the caller may be closed meanwhile; the cast below then
    // yields null and nothing is activated.
    const WindowRef ref(caller);
    auto* dialog = new Form14;
    dialog->MovX = topLeftTwips.x();
    dialog->MovY = topLeftTwips.y();
    ExecAndDelete(dialog);
    // The chronology, when still open, is the active window again.
    if (auto* w = dynamic_cast<QWidget*>(ref.get()); w && w->isVisible())
        w->window()->activateWindow();
}

} // namespace tavelor
