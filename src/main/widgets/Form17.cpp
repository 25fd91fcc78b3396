/*
 * Shows three bookmarks as bands of a radio button, a title and an excerpt, and saves or loads the
 * chosen one for the viewer the dialog was given. The controls are built before Form_Load fills
 * them and chooses the first band. The checked radio button is the only record of the choice:
 * BookmarkSelect sets it and recolours the bands, and chosen() reads it back for the save and load
 * handlers. The viewer is fetched through f() at each use, because it may close while the dialog
 * is open.
 */
#include "main/widgets/Form17.h"

#include "main/widgets/DialogFrame.h"
#include "text/Notices.h"

#include <QEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace tavelor {

namespace {

namespace text = bookmark_text;
namespace color = bookmark_color;

// The design, in twips: one band per bookmark, the buttons below.
constexpr QSize kClient(7200, 3900);
constexpr int kBandStep = 1080;
constexpr QRect kBm(120, 240, 540, 300);
constexpr QRect kText1(720, 120, 6360, 330);
constexpr QRect kText2(720, 480, 6360, 540);
constexpr QRect kCommand3(2820, 3330, 1380, 420);
constexpr QRect kCommand1(4260, 3330, 1380, 420);
constexpr QRect kCommand2(5700, 3330, 1380, 420);
constexpr QRect kPic(60, 3600, 15, 15);

// Moves a rectangle of the first band down by whole bands: kText2 has its top at 480, so in band 2
// it starts at 480 + 2 * 1080 = 2640 and ends at 3180, above the buttons at 3330.
QRect InBand(const QRect& r, int band) {
    return r.translated(0, band * kBandStep);
}

// An excerpt box: two lines share the room below its top margin, so that both
// show whole and no third line peeks in below them (the face that stands in
// for the designed one spaces its lines wider than the box has room for);
// never closer than one em. The spacing follows the box and its font when the
// dialog is resized.
class ExcerptBox : public QTextEdit {
public:
    explicit ExcerptBox(QWidget* parent)
        : QTextEdit(parent) {
        setAcceptRichText(false);
    }
    void showText(const QString& text) {
        setPlainText(text);
        // The line height belongs to the text blocks, and setPlainText has just replaced them.
        spaceLines();
    }

protected:
    void changeEvent(QEvent* e) override {
        QTextEdit::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            spaceLines();
    }
    void resizeEvent(QResizeEvent* e) override {
        QTextEdit::resizeEvent(e);
        spaceLines();
    }

private:
    // Only the top margin is taken off the height. With a viewport of 40 pixels and a margin of 4,
    // the room is 36 and each line gets 18; a font of 20 pixels would raise that to 20.
    void spaceLines() {
        const double room = viewport()->height() - document()->documentMargin();
        const double line = std::max<double>(QFontInfo(font()).pixelSize(), room / 2);
        QTextBlockFormat f;
        f.setLineHeight(line, QTextBlockFormat::FixedHeight);
        QTextCursor all(document());
        all.select(QTextCursor::Document);
        // Merging changes the line height alone and keeps the other block properties.
        all.mergeBlockFormat(f);
    }
};

} // namespace

// m_f is set before the body runs, since Form_Load already asks f() for the viewer's kind.
Form17::Form17(TextViewerWindow* f, QWidget* parent)
    : WidgetWindow(parent, WindowKind::Form17)
    , m_f(f) {
    setObjectName(QStringLiteral("Form17"));
    Parent = tag::Shiori;
    SetUpDialog(this, text::Caption, kClient);
    buildControls();
    Form_Load();
}

void Form17::buildControls() {
    for (size_t i = 0; i < Bm.size(); ++i) {
        const int band = static_cast<int>(i);
        Bm[i] = Placed(new QRadioButton(text::NumberCaption(band), this), InBand(kBm, band),
                       QStringLiteral("Bm_%1").arg(band));
        Bm[i]->setFocusPolicy(Qt::NoFocus);
        Text1[i] = Placed(new QLineEdit(this), InBand(kText1, band),
                          QStringLiteral("Text1_%1").arg(band));
        Text1[i]->setReadOnly(true);
        Text1[i]->setFocusPolicy(Qt::NoFocus);
        Text2[i] = Placed(new ExcerptBox(this), InBand(kText2, band),
                          QStringLiteral("Text2_%1").arg(band));
        Text2[i]->setReadOnly(true);
        Text2[i]->setFocusPolicy(Qt::NoFocus);
        Text2[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Text2[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Text2[i]->setTextInteractionFlags(Qt::NoTextInteraction);
        Text1[i]->installEventFilter(this);
        // Mouse presses on a text edit arrive at its viewport, so the filter is installed there
        // and eventFilter compares with the viewport as well.
        Text2[i]->viewport()->installEventFilter(this);
        // clicked comes from the user's action and not from setChecked(), so BookmarkSelect can
        // check the button without being called again.
        connect(Bm[i], &QRadioButton::clicked, this, [this, band] { BookmarkSelect(band); });
    }
    Command3 = DialogButton(this, text::Save, kCommand3, QStringLiteral("Command3"),
                            [this] { Command3_Click(); });
    Command1 = DialogButton(this, text::Load, kCommand1, QStringLiteral("Command1"),
                            [this] { Command1_Click(); });
    Command2 = DialogButton(this, text::Cancel, kCommand2, QStringLiteral("Command2"),
                            [this] { Command2_Click(); });
    Pic = Placed(new QWidget(this), kPic, QStringLiteral("Pic"));
    Pic->setFocusPolicy(Qt::StrongFocus);


    ProportionalLayout* layout = proportionalLayout();
    for (size_t i = 0; i < Bm.size(); ++i) {
        layout->add(Bm[i]);
        layout->add(Text1[i]);
        layout->add(Text2[i]);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{Command3, Command1, Command2, Pic})
        layout->add(c);
}

void Form17::Form_Load() {
    // The balloon help, the sizes and the stored width.
    proportionalLayout()->load();
    std::array<BookmarkPreview, kBookmarksShown> previews;
    if (const TextViewerWindow* viewer = f())
        previews = ReadBookmarkPreviews(viewer->kind());
    // kBookmarksShown must not exceed the three bands, because i also indexes Text1 and Text2. If
    // there is no viewer, the previews keep their default values.
    for (size_t i = 0; i < previews.size(); ++i) {
        Text1[i]->setText(previews[i].title);
        // setText leaves the cursor at the end; back at 0, a title too long for its box shows its
        // beginning.
        Text1[i]->setCursorPosition(0);
        // The cast holds because buildControls puts nothing but ExcerptBox objects into Text2.
        static_cast<ExcerptBox*>(Text2[i])->showText(previews[i].excerpt);
    }
    BookmarkSelect(0);
}

int Form17::chosen() const {
    for (size_t i = 0; i < Bm.size(); ++i) {
        if (Bm[i]->isChecked())
            return static_cast<int>(i);
    }
    return 0;
}

// idx must be 0 to 2, as it indexes Bm directly. All the bands are repainted, so the one chosen
// before loses its colours.
void Form17::BookmarkSelect(int idx) {
    Pic->setFocus();
    Bm[static_cast<size_t>(idx)]->setChecked(true);
    for (size_t i = 0; i < Bm.size(); ++i) {
        const bool on = static_cast<int>(i) == idx;
        PaintBackground(Text1[i], on ? color::ChosenTitle : color::OtherTitle);
        PaintBackground(Text2[i], on ? color::ChosenExcerpt : color::OtherExcerpt);
    }
}

void Form17::Command3_Click() {
    // Bookmarks are numbered from 1 outside the arrays: the first band, index 0, is saved as
    // number 1.
    const int n = chosen() + 1;
    if (!Confirm(this, text::SaveQuestion(n)))
        return;
    // Asked for only after the question, as the viewer may have closed meanwhile; in that case
    // nothing is saved and the dialog just closes.
    if (TextViewerWindow* viewer = f()) {
        QString error;
        if (!SaveBookmark(*viewer, n, &error)) {
            // Nothing was written: the dialog stays, the user may try again.
            Inform(this, error);
            return;
        }
    }
    accept();
}

void Form17::Command1_Click() {
    const int n = chosen() + 1;
    if (!Confirm(this, text::LoadQuestion(n)))
        return;
    // f() may be null here. Unlike a failed save, a message from loading does not keep the dialog
    // open: it is shown and the dialog closes.
    const QString message = ContentsBuildMessage(LoadBookmark(f(), n));
    if (!message.isEmpty())
        Inform(this, message);
    accept();
}

void Form17::Command2_Click() {
    reject();
}

bool Form17::event(QEvent* e) {
    // Read afresh at each event, so MovX and MovY can be set after construction, as long as that
    // happens before the dialog is shown.
    const QPointF at(MovX, MovY);
    if (e->type() == QEvent::Show) {
        PlaceDialog(proportionalLayout(), at);
    } else if (e->type() == QEvent::WindowActivate) {
        Pic->setFocus();
        PlaceOnActivation(proportionalLayout(), &at, Command2);
    }
    return WidgetWindow::event(e);
}

bool Form17::eventFilter(QObject* watched, QEvent* e) {
    // Qt reports the second press of a double click as MouseButtonDblClick, so both types are
    // tested.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        for (size_t i = 0; i < Bm.size(); ++i) {
            if (watched == Text1[i] || watched == Text2[i]->viewport()) {
                // The box chooses its bookmark and keeps no caret.
                BookmarkSelect(static_cast<int>(i));
                return true;
            }
        }
    }
    return WidgetWindow::eventFilter(watched, e);
}

} // namespace tavelor
