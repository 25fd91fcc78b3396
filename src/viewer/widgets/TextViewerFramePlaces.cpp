// The text-viewer frame (TextViewerFrame.h): the placing of the controls,
// the containers of the design and the controls the frame watches.

#include "viewer/widgets/TextViewerFrame.h"

#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "store/Store.h"
#include "text/widgets/SearchBox.h"
#include "viewer/widgets/VerticalTab.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavelor {

namespace {

// The scope buttons on their tabs (twips).
constexpr int kOptionRight = 15;
// Both offsets count from the tab's top left corner. They stay in twips, like the design's places,
// and sitOnTab converts them to pixels when it sets the geometry.
constexpr int kOptionDown = 20;
constexpr QSize kOptionSize(190, 173);

} // namespace

// --- Placing the controls ------------------------------------------------------------

template <class Interface>
void TextViewerFrame<Interface>::addContainer(const QString& name, QWidget* container) {
    m_containers[name] = container;
}

// Looks up a container by its design name. An empty name means the frame itself, and an
// unregistered name gives null, so a container has to be added before controls that name it are
// placed.
template <class Interface>
QWidget* TextViewerFrame<Interface>::container(const QString& name) const {
    // The method is const but hands out a widget that callers reparent into, hence the cast.
    if (name.isEmpty())
        return const_cast<TextViewerFrame*>(this);
    const auto it = m_containers.find(name);
    return it == m_containers.end() ? nullptr : it->second;
}

// Makes a frame owned by this widget and registers it under its object name, so the design's
// places can name it as their container at once.
template <class Interface> QFrame* TextViewerFrame<Interface>::addFrame(const QString& name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    addContainer(name, f);
    return f;
}

template <class Interface>
ViewerLayoutState TextViewerFrame<Interface>::LayoutLines(int lines1, int lines2) {
    ViewerLayoutState s;
    s.compact = OptionOn(Store().Gcm1);
    s.lines1 = lines1;
    s.lines2 = lines2;
    return s;
}

// Loads the designed places and registers the containers, so it has to run before other controls
// are placed. The tool bar, Pic1 and the memo strip must already carry their object names, because
// placeDesigned looks them up by those. UD is only registered here and gets its place in
// placePagingBoxAndGuides.
template <class Interface>
void TextViewerFrame<Interface>::placeContainers(QFrame* toolBar, QFrame* memoStrip,
                                                 const QString& placesFile) {
    // Loaded first, because the placeDesigned calls below search this list.
    m_places = LoadDesignedPlaces(placesFile).places;
    m_toolBar = toolBar;
    m_memoStrip = memoStrip;
    Pic4 = addFrame(QStringLiteral("Pic4"));
    addContainer(QStringLiteral("Pic1"), Pic1);
    addContainer(QStringLiteral("UD"), UD);
    for (QFrame* f : {toolBar, Pic1, Pic4, memoStrip}) {
        f->setAutoFillBackground(true);
        placeDesigned(f);
    }
}

// Tries the profile's arrangement first and the loaded places second. A name found in neither only
// becomes the object name, while parent and geometry stay as they were. The control itself is
// returned in all cases, so calls can be chained.
template <class Interface>
QWidget* TextViewerFrame<Interface>::placeDesigned(QWidget* c, QAnyStringView name) {
    const QString n = name.toString();
    if (placeArranged(c, n))
        return c;
    c->setObjectName(n);
    for (const DesignedPlace& p : m_places) {
        if (n != p.name)
            continue;
        // The parent comes before the geometry: the place is relative to the container, and Qt
        // moves a reparented widget to the new parent's origin. The first place with the name
        // wins, as the loop ends there.
        c->setParent(container(p.container));
        c->setGeometry(TwipsToPx(QRect(p.left, p.top, p.width, p.height)));
        break;
    }
    return c;
}

template <class Interface> QWidget* TextViewerFrame<Interface>::placeDesigned(QWidget* c) {
    return placeDesigned(c, c->objectName());
}

// The button takes no focus, so a click on it leaves the keyboard where it was. An empty onClick
// leaves the button unconnected. The frame is the context of the connection, so the handler is not
// called once the frame is gone. A caption in the arrangement replaces the one passed in.
template <class Interface>
QPushButton* TextViewerFrame<Interface>::placeButton(const QString& caption, QAnyStringView name,
                                                     std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setFocusPolicy(Qt::NoFocus);
    placeDesigned(b, name);
    if (onClick)
        QObject::connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

template <class Interface> QLineEdit* TextViewerFrame<Interface>::placeInfoBox(QAnyStringView name) {
    auto* box = new QLineEdit(this);
    box->setReadOnly(true);
    // Tab passes the box by, yet a click still gives it the focus, so its text can be selected and
    // copied.
    box->setFocusPolicy(Qt::ClickFocus);
    placeDesigned(box, name);
    return box;
}

template <class Interface> void TextViewerFrame<Interface>::placeSearchBar(QWidget* reach) {
    setQueryBoxReach(reach);
    const std::initializer_list<QWidget*> bar = {Combo, Combo1, Command12, Command1, Label3,
                                                 Limit, Command14, Command15, RefineLevel};
    // The places form the outer loop, so the controls are handled in the design's order and not in
    // that of the list above. A control moved to a new parent lands on top of the siblings already
    // there, so this order affects the stacking. A control without an entry in the places is left
    // alone.
    for (const DesignedPlace& p : m_places) {
        for (QWidget* c : bar) {
            if (c->objectName() == p.name)
                placeDesigned(c);
        }
    }
}

// The guide boxes come last, because placeGuideBoxes makes a widget for arranged names that nobody
// has claimed yet. Controls the arrangement names have to be placed before this call, or a blank
// widget is made under their name.
template <class Interface> void TextViewerFrame<Interface>::placePagingBoxAndGuides() {
    for (QWidget* c : std::initializer_list<QWidget*>{UD, BTdown, BTup, Okuri})
        placeDesigned(c);
    UD->setAutoFillBackground(true);
    placeGuideBoxes();
}

// Each raise puts a widget above its siblings, so the order of calls is the stacking from bottom
// to top: tool bar, Pic1, memo strip, Pic4, UD, the overPaging widgets, then CXL. Call it once,
// since watchSurface appends to its lists without looking for duplicates.
template <class Interface>
void TextViewerFrame<Interface>::stackContainers(std::initializer_list<QWidget*> overPaging,
                                                 bool memoTipsOnMove) {
    m_toolBar->lower();
    for (QWidget* c : std::initializer_list<QWidget*>{Pic1, m_memoStrip, Pic4, UD})
        c->raise();
    for (QWidget* c : overPaging)
        c->raise();
    CXL->raise();

    watchSurface(Pic1, false, true);
    watchSurface(m_toolBar, false, true);
    watchSurface(Pic4, true, true);
    // The memo strip goes into exactly one of the two tip lists: that for moves when
    // memoTipsOnMove is true, that for clicks when it is false.
    watchSurface(m_memoStrip, false, memoTipsOnMove, !memoTipsOnMove);
}

// Hands the controls to the proportional layout: the panes, then the frame's direct children
// except Web9 and CXL, then the direct children of the containers. It reads the children as they
// are now, so a control made or reparented later is not picked up. Only one level is searched, so
// a further container must be passed in more for its contents to be found.
template <class Interface>
void TextViewerFrame<Interface>::registerControls(std::initializer_list<QWidget*> more) {
    ProportionalLayout* layout = this->proportionalLayout();
    for (int i = 1; i <= m_profile.paneCount; ++i)
        layout->add(Web(i));
    for (QWidget* c : this->template findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != Web9() && c != CXL)
            layout->add(c);
    }
    std::vector<QWidget*> homes = {m_toolBar, Pic1, Pic4, m_memoStrip};
    homes.insert(homes.end(), more.begin(), more.end());
    homes.push_back(UD);
    for (QWidget* home : homes) {
        for (QWidget* c : home->template findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

// Makes a title and its page box straight in Pic1 from the given twips, without the designed
// places or the arrangement. Pic1 owns both widgets, so the returned pointers must not be deleted
// while it lives. The title and the box are numbered separately: titleIndex 2 and boxIndex 5 give
// PageTitle_2 and Page_5.
template <class Interface>
std::pair<QLabel*, QLineEdit*>
TextViewerFrame<Interface>::placePageBox(const QString& title, int titleIndex, int boxIndex,
                                         const QRect& titleTwips, const QRect& boxTwips) {
    auto* label = new QLabel(title, Pic1);
    label->setObjectName(QStringLiteral("PageTitle_%1").arg(titleIndex));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setGeometry(TwipsToPx(titleTwips));
    SetFontPoints(label, kViewerSmallPoints);
    parkOnPress(label);
    auto* box = new QLineEdit(Pic1);
    box->setObjectName(QStringLiteral("Page_%1").arg(boxIndex));
    box->setGeometry(TwipsToPx(boxTwips));
    box->setAlignment(Qt::AlignCenter);
    SetFontPoints(box, kViewerSmallPoints);
    watchPageBox(boxIndex, box);
    return {label, box};
}

template <class Interface>
void TextViewerFrame<Interface>::placePanesAndTabs() {
    // Panes count from 1 up to and including paneCount, whereas the tabs below count from 0.
    for (int i = 1; i <= m_profile.paneCount; ++i)
        placeDesigned(Web(i), QStringLiteral("Web_%1").arg(i));
    Web9()->setParent(this);
    Web9()->hide();
    for (int i = 0; i < static_cast<int>(TagT.size()); ++i) {
        placeDesigned(TagT[static_cast<size_t>(i)], QStringLiteral("TagT_%1").arg(i));
        placeDesigned(TagB[static_cast<size_t>(i)], QStringLiteral("TagB_%1").arg(i));
        // Comes after both placements, because it reads the tab's final position and overrides the
        // geometry just given to the button.
        sitOnTab(i);
    }
}

template <class Interface>
void TextViewerFrame<Interface>::ShowFromStart(QLineEdit* box, const QString& text) {
    box->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail. Cursor
    // position 0 brings the beginning into view.
    box->setCursorPosition(0);
}

// Places a control from the profile's arrangement. False means that the arrangement lacks the name
// and nothing was touched, so placeDesigned can go on to the loaded places.
template <class Interface>
bool TextViewerFrame<Interface>::placeArranged(QWidget* c, const QString& name) {
    const LayoutBoxes& design = m_profile.arrangements->design;
    if (!design.has(name))
        return false;
    const Box& b = design.at(name);
    c->setObjectName(name);
    // An unknown container keeps the control under its present parent.
    if (QWidget* home = container(b.container))
        c->setParent(home);
    // The casts drop the fraction of a twip before the conversion: 1234.6 becomes 1234.
    c->setGeometry(TwipsToPx(QRect(static_cast<int>(b.left), static_cast<int>(b.top),
                                   static_cast<int>(b.width), static_cast<int>(b.height))));
    // Set after the reparenting, because Qt hides a widget that changes its parent.
    c->setVisible(b.visible);
    if (auto* button = qobject_cast<QAbstractButton*>(c); button && !b.caption.isEmpty())
        button->setText(b.caption);
    // Marks the name as taken, so placeGuideBoxes makes no second widget for it.
    m_arranged[name] = c;
    return true;
}

// The last step of loading. The layout is loaded first, then the viewer's own step runs if it gave
// one, then the direction is set up: Muki1 equal to 1 takes TateInit, and other values take
// YokoInit. The search controls are brought up to date at the end.
template <class Interface>
void TextViewerFrame<Interface>::finishLoad(QWidget* widthControl,
                                            const std::function<void()>& between) {
    LayoutLoadWork work;
    work.ownWidth = [widthControl] { return static_cast<double>(widthControl->width()); };
    this->proportionalLayout()->load(work);
    if (between)
        between();
    if (this->Muki1 == 1)
        TateInit();
    else
        YokoInit();
    this->ClevWrite();
    searchControlsChanged();
}

template <class Interface> void TextViewerFrame<Interface>::placeGuideBoxes() {
    for (const auto& [name, box] : m_profile.arrangements->design.all()) {
        // The container is checked before the widget is made, so a box in an unregistered
        // container gets none. A box with an empty container name passes, since that means the
        // frame.
        if (m_arranged.count(name) == 0 && name != Web9()->objectName() && container(box.container))
            placeArranged(new QWidget(this), name);
    }
}

template <class Interface> void TextViewerFrame<Interface>::sitOnTab(int i) {
    QWidget* tab = TagT[static_cast<size_t>(i)];
    QWidget* option = TagB[static_cast<size_t>(i)];
    // The tab's x and y are relative to its parent, so the button needs the same parent for the
    // sum below to hold.
    if (option->parentWidget() != tab->parentWidget())
        option->setParent(tab->parentWidget());
    option->setGeometry(tab->x() + TwipsToPx(kOptionRight), tab->y() + TwipsToPx(kOptionDown),
                        TwipsToPx(kOptionSize.width()), TwipsToPx(kOptionSize.height()));
}

template <class Interface>
void TextViewerFrame<Interface>::watchPageBox(int index, QLineEdit* box) {
    // The number is kept by widget, so an event from a box can be led back to its page index.
    m_pageBoxes[box] = index;
    box->installEventFilter(this);
}

template <class Interface> void TextViewerFrame<Interface>::watchReadOnlyBox(QLineEdit* box) {
    m_readOnlyBoxes.append(box);
    box->installEventFilter(this);
}

template <class Interface> void TextViewerFrame<Interface>::parkOnPress(QWidget* control) {
    m_parkOnPress.append(control);
    control->installEventFilter(this);
}

template <class Interface>
void TextViewerFrame<Interface>::watchSurface(QWidget* frame, bool showsPaging, bool tips,
                                              bool tipsOnClick) {
    // Without tracking, Qt sends move events only while a mouse button is held down.
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    if (showsPaging)
        m_pagingSurfaces.append(frame);
    if (tips)
        m_tipSurfaces.append(frame);
    if (tipsOnClick)
        m_tipClickSurfaces.append(frame);
}

// This file's members of the frame of each viewer (the frame itself is
// instantiated in TextViewerFrame.cpp).
#define TAVELOR_FRAME_PLACING(F)                                                                   \
    template void F::addContainer(const QString&, QWidget*);                                       \
    template QWidget* F::container(const QString&) const;                                          \
    template QFrame* F::addFrame(const QString&);                                                  \
    template ViewerLayoutState F::LayoutLines(int, int);                                           \
    template void F::placeContainers(QFrame*, QFrame*, const QString&);                            \
    template QWidget* F::placeDesigned(QWidget*, QAnyStringView);                                  \
    template QWidget* F::placeDesigned(QWidget*);                                                  \
    template QPushButton* F::placeButton(const QString&, QAnyStringView, std::function<void()>);   \
    template QLineEdit* F::placeInfoBox(QAnyStringView);                                           \
    template void F::placeSearchBar(QWidget*);                                                     \
    template void F::placePagingBoxAndGuides();                                                    \
    template void F::stackContainers(std::initializer_list<QWidget*>, bool);                       \
    template void F::registerControls(std::initializer_list<QWidget*>);                            \
    template std::pair<QLabel*, QLineEdit*> F::placePageBox(const QString&, int, int,              \
                                                            const QRect&, const QRect&);           \
    template void F::placePanesAndTabs();                                                          \
    template void F::ShowFromStart(QLineEdit*, const QString&);                                    \
    template bool F::placeArranged(QWidget*, const QString&);                                      \
    template void F::finishLoad(QWidget*, const std::function<void()>&);                           \
    template void F::placeGuideBoxes();                                                            \
    template void F::sitOnTab(int);                                                                \
    template void F::watchPageBox(int, QLineEdit*);                                                \
    template void F::watchReadOnlyBox(QLineEdit*);                                                 \
    template void F::parkOnPress(QWidget*);                                                        \
    template void F::watchSurface(QWidget*, bool, bool, bool);
// The bodies are visible only in this source, so other sources link against these instantiations.
// A member added here needs a line in the macro with the same signature, and a new viewer needs a
// line below.
TAVELOR_FRAME_PLACING(TextViewerFrame<WritingsViewerWindow>)
TAVELOR_FRAME_PLACING(TextViewerFrame<PagedViewerWindow>)
TAVELOR_FRAME_PLACING(TextViewerFrame<SutraViewerWindow>)
#undef TAVELOR_FRAME_PLACING

} // namespace tavelor
