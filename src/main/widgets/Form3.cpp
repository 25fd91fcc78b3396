/*
 * Keeps a draft of the store's selection in its controls and hands it over in one go. Building
 * comes first, since loading writes into the controls; loading copies the store's values and
 * remembers the edition in force at that moment. The option group keeps NewGk in step with the
 * radio buttons, while the check boxes are read when the choice is confirmed. ConfirmSelection
 * then gets the whole choice together with the remembered edition. Placement is separate and runs
 * from the show and activation events.
 */
#include "main/widgets/Form3.h"

#include "main/widgets/DialogFrame.h"
#include "text/Notices.h"
#include "store/Store.h"

#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace tavelor {

namespace {

namespace text = selection_text;

// The design, in twips (controls in a frame relative to the frame).
constexpr QSize kClient(5400, 3840);
constexpr QRect kFrame1(120, 60, 3000, 2640);
constexpr QRect kCheck1(300, 2820, 1800, 300);
constexpr QRect kFrame2(3240, 60, 2040, 2640);
constexpr QRect kCommand1(2280, 3300, 1380, 420);
constexpr QRect kCommand2(3840, 3300, 1380, 420);
// The options: two columns, six rows in the first.
constexpr int kRowTop = 300;
constexpr int kRowStep = 380;
constexpr int kRowHeight = 300;
constexpr int kOptionLefts[2] = {180, 1560};
constexpr int kOptionWidth = 1320;
constexpr int kOptionRows = 6;
// The category boxes: two columns of five, "真蹟検索" below.
constexpr int kCategoryLefts[2] = {180, 1080};
constexpr int kCategoryWidth = 800;
constexpr int kCategoryRows = 5;
constexpr int kAutographWidth = 1700;

// Positions are relative to the frame: row 2 starts at 300 + 2 * 380 = 1060 twips, and its height
// of 300 leaves 80 free above row 3.
QRect Cell(int left, int row, int width) {
    return QRect(left, kRowTop + row * kRowStep, width, kRowHeight);
}

} // namespace

Form3::Form3(QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form3) {
    setObjectName(QStringLiteral("Form3"));
    Parent = tag::Sentaku;
    SetUpDialog(this, text::Caption, kClient);
    buildControls();
    Form_Load();
}

void Form3::buildControls() {
    Frame1 = Placed(new QGroupBox(text::Frame1, this), kFrame1, QStringLiteral("Frame1"));
    m_editions = new QButtonGroup(this);
    const auto& options = EditionOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        // Indices 0 to 5 fill the first column; index 7 gives column 1 and row 7 % 6 = 1. The
        // option table must not exceed the 11 places of Option1.
        const int column = index / kOptionRows;
        auto* b = new QRadioButton(QString::fromUtf16(options[i].caption), Frame1);
        Option1[i] = Placed(b, Cell(kOptionLefts[column], index % kOptionRows, kOptionWidth),
                            QStringLiteral("Option1_%1").arg(index));
        m_editions->addButton(b, index);
    }
    // Done before the connection below, so no Option1_Click runs here; Form_Load sets NewGk
    // itself.
    Option1[0]->setChecked(true);
    // NewGk follows the option that is on, however it was switched on.
    connect(m_editions, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Option1_Click(id);
    });

    Check1 = Placed(new QCheckBox(text::Check1, this), kCheck1, QStringLiteral("Check1"));

    Frame2 = Placed(new QGroupBox(text::Frame2, this), kFrame2, QStringLiteral("Frame2"));
    for (size_t i = 0; i < Check2.size(); ++i) {
        const int index = static_cast<int>(i);
        // Index 10 divided by 5 would ask for a third column that kCategoryLefts lacks, so it gets
        // a wider box in row 5, at 300 + 5 * 380 = 2200. Index 7 lands in column 1, row 2.
        const bool autograph = index == 10;
        const QRect r = autograph ? Cell(kCategoryLefts[0], kCategoryRows, kAutographWidth)
                                  : Cell(kCategoryLefts[index / kCategoryRows],
                                         index % kCategoryRows, kCategoryWidth);
        auto* box = new QCheckBox(autograph ? text::Autograph : text::CategoryCaption(index),
                                  Frame2);
        Check2[i] = Placed(box, r, QStringLiteral("Check2_%1").arg(index));
        box->setChecked(true);
    }

    Command1 = DialogButton(this, text::Confirm, kCommand1, QStringLiteral("Command1"),
                            [this] { Command1_Click(); });
    Command2 = DialogButton(this, text::Cancel, kCommand2, QStringLiteral("Command2"),
                            [this] { Command2_Click(); });

    ProportionalLayout* layout = proportionalLayout();
    layout->add(Frame1);
    layout->add(Option1);
    layout->add(Check1);
    layout->add(Frame2);
    layout->add(Check2);
    layout->add(Command1);
    layout->add(Command2);
}

void Form3::Form_Load() {
    CorpusStore& s = Store();
    s.DlgCancel = 0;
    s.GkChanged = 0;
    OldGk = s.Gk;
    const int option = EditionOptionIndex(s.Gk);
    Option1[static_cast<size_t>(option)]->setChecked(true);
    // If option 0 is the stored one, it is already on from buildControls and checking it signals
    // nothing, so NewGk is set here as well.
    NewGk = EditionOptions()[static_cast<size_t>(option)].gk;
    Check1->setChecked(s.Kn == 1);
    for (size_t i = 0; i < Check2.size(); ++i)
        Check2[i]->setChecked(s.CSel[i] == 1);
    // The balloon help, the sizes and the stored width.
    proportionalLayout()->load();
}

void Form3::Option1_Click(int index) {
    NewGk = EditionOptions()[static_cast<size_t>(index)].gk;
}

void Form3::Command1_Click() {
    SelectionChoice choice;
    choice.gk = NewGk;
    choice.kn = Check1->isChecked() ? 1 : 0;
    for (size_t i = 0; i < Check2.size(); ++i)
        choice.csel[i] = Check2[i]->isChecked() ? 1 : 0;
    // An empty message means there is nothing to tell; the dialog is accepted in both cases.
    const QString message = ContentsBuildMessage(ConfirmSelection(choice, OldGk));
    if (!message.isEmpty())
        Inform(this, message);
    accept();
}

void Form3::Command2_Click() {
    Store().DlgCancel = 1;
    reject();
}

bool Form3::event(QEvent* e) {
    // Read at each event, so a position set after construction but before showing still takes
    // effect.
    const QPointF at(MovX, MovY);
    if (e->type() == QEvent::Show)
        PlaceDialog(proportionalLayout(), at);
    else if (e->type() == QEvent::WindowActivate)
        PlaceOnActivation(proportionalLayout(), &at, Command2);
    return WidgetWindow::event(e);
}

} // namespace tavelor
