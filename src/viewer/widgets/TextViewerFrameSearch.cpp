// The text-viewer frame (TextViewerFrame.h): the search and its handlers.

#include "viewer/widgets/TextViewerFrame.h"

#include "platform/widgets/Fonts.h"
#include "platform/widgets/QtColors.h"
#include "text/Notices.h"
#include "text/widgets/SearchBox.h"
#include "viewer/WritingsPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace tavelor {

// What the search asks of the window.
template <class Interface> class TextViewerFrame<Interface>::FrameSearchHost : public SearchHost {
public:
    // The host keeps a reference and no copy, so the frame must outlive it. Its methods pass the
    // search's requests on to the frame, and the search needs no knowledge of the widgets.
    explicit FrameSearchHost(TextViewerFrame& frame)
        : m_frame(frame) {}
    QString boxText() const override { return m_frame.searchText(); }
    void setBoxText(const QString& text) override { m_frame.setSearchText(text); }
    void boxLostFocus() override { m_frame.boxLostFocus(); }
    UnitPos position() const override { return m_frame.position(); }
    void setPosition(const UnitPos& pos) override { m_frame.setPosition(pos); }
    void Hyouji() override { m_frame.Hyouji(); }
    void resultListPage(int page) override { m_frame.resultListPage(page); }
    void resultListRebuild() override { m_frame.resultListRebuild(); }
    void resultListHide() override { m_frame.resultListHide(); }
    void notFound() override {
        // The notice is shown over the page the refresh has come to.
        m_frame.endRefresh();
        NotFound(&m_frame);
    }
    void searching(bool on) override { m_frame.searching(on); }
    void searchControlsChanged() override { m_frame.searchControlsChanged(); }

private:
    TextViewerFrame& m_frame;
};

// The caller owns the host, which points back to this frame and must be destroyed no later than
// the frame.
template <class Interface>
std::unique_ptr<SearchHost> TextViewerFrame<Interface>::makeSearchHost() {
    return std::make_unique<FrameSearchHost>(*this);
}

// --- The search -------------------------------------------------------------------

template <class Interface> QString TextViewerFrame<Interface>::searchText() const {
    return Combo1->text();
}

template <class Interface> void TextViewerFrame<Interface>::setSearchText(const QString& text) {
    Combo1->setText(text);
}

template <class Interface> void TextViewerFrame<Interface>::Kensaku(int clr) {
    m_search.Kensaku(clr);
}

template <class Interface> void TextViewerFrame<Interface>::GetBack(int k) {
    m_search.GetBack(k);
}

// Gkk is passed on by reference, so a value the search writes to it reaches the caller's variable.
template <class Interface>
void TextViewerFrame<Interface>::KensakuPage(int& Gkk, const QString& PageNo) {
    m_search.KensakuPage(Gkk, PageNo);
}

template <class Interface> void TextViewerFrame<Interface>::SrnBack() {
    m_search.SrnBack();
}

template <class Interface> void TextViewerFrame<Interface>::SrnNext() {
    m_search.SrnNext();
}

// Works out which hit belongs to the page now shown, stores it as the search's position and
// rewrites the counter. The lambda builds the position of hit i from columns 0 and 1 of the result
// table, so the list need not be copied.
template <class Interface> void TextViewerFrame<Interface>::Hyouji2() {
    const int pos = CurrentHitNumber(
        m_search.Srn(), m_search.SrnPos(),
        [this](int i) {
            return UnitPos{m_search.getSr(i, 0), m_search.getSr(i, 1)};
        },
        position());
    m_search.setSrnPos(pos);
    // Read back from the search after the update, so the caption and the stored position agree.
    Label3->setText(HitCounterCaption(m_search.SrnPos(), m_search.Srn()));
}

// Adds the Lpos of the present position to the request, so the result depends on where the frame
// stands when this is called.
template <class Interface>
QString TextViewerFrame<Interface>::HiLight(const QString& text, int scope) {
    return m_search.HiLight(text, scope, position().Lpos);
}

// Back in the history box's place, grey, the caret at the start.
template <class Interface> void TextViewerFrame<Interface>::boxLostFocus() {
    Combo1->settle();
    // The box takes the place of Combo and ends where Command12 starts: with Combo at x 150 and
    // the button at 300 it is 150 wide. The subtraction needs both to have the same parent.
    Combo1->setGeometry(Combo->x(), Combo->y(), Command12->x() - Combo->x(), Combo->height());
    Combo1->setSelection(0, 0);
    Combo1->setCursorPosition(0);
}

// Chooses between the box's normal place and a wide one for long text. With Combo at x 150,
// Command12 at 300 and the reach at 40, w1 is 150 and w2 is 260. A text of 170 pixels plus 14 for
// the two digits needs 184, so a focused box goes wide. Without a reach, left is Combo's x and the
// width stays the same.
template <class Interface> void TextViewerFrame<Interface>::FitQueryBox() {
    const int w1 = Command12->x() - Combo->x();
    const int left = m_queryBoxReach ? m_queryBoxReach->x() : Combo->x();
    const int w2 = Command12->x() - left;
    const QFontMetrics fm(Combo1->font());
    // The width of two digits is added as room beside the text, so the box grows a little before
    // the text would touch its edge.
    const int need =
        fm.horizontalAdvance(QStringLiteral("12")) + fm.horizontalAdvance(Combo1->text());
    // A box without the focus goes to the normal place however long its text is, so the neighbours
    // stay uncovered while nobody is typing.
    if (need <= w1 || !Combo1->hasFocus()) {
        Combo1->setGeometry(Combo->x(), Combo->y(), w1, Combo->height());
    } else {
        // The wide box runs from the top edge down to Pic1 and can cover other controls of the
        // bar, hence the raise that follows.
        Combo1->setGeometry(left, 0, w2, Pic1->y());
        Combo1->raise();
    }
}

// Calls have to come in pairs. Qt keeps override cursors on a stack, so an on without its off
// would leave the wait cursor standing after the search.
template <class Interface> void TextViewerFrame<Interface>::searching(bool on) {
    if (on) {
        // The counter's new look is drawn before the search; a click or key
        // that waits now is handled after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Copies the search's state into the widgets and never the other way. It can be called at any time
// after the controls exist, and finishLoad uses it to set their first look.
template <class Interface> void TextViewerFrame<Interface>::searchControlsChanged() {
    SetControlColor(Label3, QPalette::Button, m_search.Label3Color());
    Label3->setEnabled(m_search.Label3Enabled());
    Command1->setText(Command1Caption(m_search.SrOp()));
    const LimitLook look = LimitBoxLook(m_search.Limit());
    {
        // Setting the check mark from code would send the box's toggled signal. It is blocked so
        // that showing the state is not taken for a change by the user, and the inner braces end
        // the block right after.
        const QSignalBlocker block(Limit);
        Limit->setChecked(m_search.Limit());
    }
    Limit->setText(look.caption);
    SetControlColor(Limit, QPalette::WindowText, look.color);
    // The present size is handed back unchanged, so only the weight follows the look.
    SetFontPoints(Limit, Limit->font().pointSizeF(), look.bold);
    Combo1->setHistory(m_search.History());
    const int scope = m_search.TagB();
    // A scope outside the buttons, such as -1, leaves the present choice standing. A button
    // already checked is skipped too.
    if (scope >= 0 && scope < static_cast<int>(TagB.size()) &&
        !TagB[static_cast<size_t>(scope)]->isChecked()) {
        // The group's signals are blocked here, not those of the button, so slots connected to the
        // group do not see this as a choice of scope.
        const QSignalBlocker block(m_scopes);
        TagB[static_cast<size_t>(scope)]->setChecked(true);
    }
    const RefineButtons& b = m_search.Buttons();
    Command14->setVisible(b.Command14Visible);
    Command14->setEnabled(b.Command14Enabled);
    Command15->setVisible(b.Command15Visible);
    Command15->setEnabled(b.Command15Enabled);
    RefineLevel->setVisible(b.RefineLevelVisible);
    RefineLevel->setText(b.RefineLevel);
    // Called after the three refine controls are set, so the hook finds them in their new state.
    refineLookChanged(b);
}

// --- The search's handlers ----------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::Command1_Click() {
    parkFocus();
    // The selection is fetched after the focus is parked and goes along as the argument, so the
    // search need not ask the window for it.
    m_search.Command1_Click(GetSelection());
}

template <class Interface> void TextViewerFrame<Interface>::Command12_Click() {
    parkFocus();
    Combo1->showHistory();
}

template <class Interface> void TextViewerFrame<Interface>::Command14_Click() {
    parkFocus();
    m_search.Command14_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Command15_Click() {
    parkFocus();
    m_search.Command15_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Label3_Click() {
    parkFocus();
    m_search.Label3_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Limit_Click() {
    parkFocus();
    // The box has already switched itself when the click arrives, so isChecked gives the new state
    // and not the one before the click.
    m_search.Limit_Click(Limit->isChecked());
}

template <class Interface> void TextViewerFrame<Interface>::TagB_Click(int index) {
    // A click that comes while the frame is disabled is dropped before the focus moves or the
    // search hears of it.
    if (!this->isEnabled())
        return;
    parkFocus();
    m_search.TagB_Click(index);
}

// This file's members of the frame of each viewer (the frame itself is
// instantiated in TextViewerFrame.cpp).
#define TAVELOR_FRAME_SEARCH(F)                                                                    \
    template std::unique_ptr<SearchHost> F::makeSearchHost();                                      \
    template QString F::searchText() const;                                                        \
    template void F::setSearchText(const QString&);                                                \
    template void F::Kensaku(int);                                                                 \
    template void F::GetBack(int);                                                                 \
    template void F::KensakuPage(int&, const QString&);                                            \
    template void F::SrnBack();                                                                    \
    template void F::SrnNext();                                                                    \
    template void F::Hyouji2();                                                                    \
    template QString F::HiLight(const QString&, int);                                              \
    template void F::boxLostFocus();                                                               \
    template void F::FitQueryBox();                                                                \
    template void F::searching(bool);                                                              \
    template void F::searchControlsChanged();                                                      \
    template void F::Command1_Click();                                                             \
    template void F::Command12_Click();                                                            \
    template void F::Command14_Click();                                                            \
    template void F::Command15_Click();                                                            \
    template void F::Label3_Click();                                                               \
    template void F::Limit_Click();                                                                \
    template void F::TagB_Click(int);
// As with the placing members, a search member needs its line in the macro, or other sources that
// call it fail to link. The list of viewers has to match the one for the placing.
TAVELOR_FRAME_SEARCH(TextViewerFrame<WritingsViewerWindow>)
TAVELOR_FRAME_SEARCH(TextViewerFrame<PagedViewerWindow>)
TAVELOR_FRAME_SEARCH(TextViewerFrame<SutraViewerWindow>)
#undef TAVELOR_FRAME_SEARCH

} // namespace tavelor
