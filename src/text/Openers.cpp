/*
 * Turns a request for an item into a window on the screen: the registry is searched for a window
 * that fits, the factory makes one otherwise, and the window is then shown, searched and
 * positioned. The writings and documents viewers share one path that differs only by its ViewSide,
 * and the two chronology openers share another that differs by a link field. Showing a window can
 * run the message loop, in which windows may close, so a WindowRef is tested after each yield
 * before the raw pointer is used again. ShowParent works from the windows already open and picks
 * the one to bring forward.
 */
#include "text/Openers.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "text/Notices.h"
#include "text/ViewSide.h"
#include "text/WindowProtocol.h"

#include <QCoreApplication>
#include <QDebug>
#include <optional>

namespace tavelor {

// A plain int: it stops re-entry through the message loop on one thread and is no lock between
// threads.
int OpenBusy = 0;

OpenBusyGuard::OpenBusyGuard() {
    // A nested guard leaves m_acquired false, so its end does not clear the flag that the outer
    // opener still holds.
    if (OpenBusy == 1)
        return;
    OpenBusy = 1;
    m_acquired = true;
}

OpenBusyGuard::~OpenBusyGuard() {
    release();
}

// Works once per guard. After an early release the destructor does nothing, so it cannot clear a
// flag that another opener has taken in between.
void OpenBusyGuard::release() {
    if (m_acquired) {
        OpenBusy = 0;
        m_acquired = false;
    }
}

namespace {

// A local static is built on first use, so the hook exists whenever it is first set or called.
OpenerYieldHook& yieldHook() {
    static OpenerYieldHook hook;
    return hook;
}

// The search option handed to a viewer's search: set for the one call, 0
// again afterwards, also when the search fails.
class SplitModeHandOver {
public:
    explicit SplitModeHandOver(int option) { SplitMode = option; }
    ~SplitModeHandOver() { SplitMode = 0; }
    // A copy would set SplitMode back to 0 when it ends, while the original still needs the
    // option.
    SplitModeHandOver(const SplitModeHandOver&) = delete;
    SplitModeHandOver& operator=(const SplitModeHandOver&) = delete;
};

// Every opener is called with its caller's family; an empty one is a fault of
// the caller, logged, and the opener goes on with it.
void checkFamily(const QString& family, const char* opener) {
    if (family.isEmpty())
        qWarning("%s: empty!! (the caller gave no family)", opener);
}

// The cast is not checked at run time: kind must be one whose creator builds a T. A null result
// stays null, and the callers test for it.
template <class T> T* createWindow(WindowKind kind) {
    return static_cast<T*>(WindowFactory::instance().create(kind));
}

// The test every opener that searches uses to find a window by its box.
bool boxHolds(const AppWindow* w, const QString& term) {
    // An empty term matches no window here, so a viewer with an empty box is not taken by
    // accident.
    return !term.isEmpty() && TextEqualsLoose(term, w->searchText());
}

// Whether the box must take the term: given and not exactly the box's text.
bool boxNeeds(const AppWindow* w, const QString& term) {
    // Stricter than boxHolds: a window found by a loose match still gets the exact term written
    // into its box and is searched again.
    return !term.isEmpty() && term != w->searchText();
}

// OpenGosyo and OpenSiryo.
void openPagedViewer(const ViewSide& side, const QString& term, qint32 mposArg, qint32 lposArg,
                     int opt, int muki, const QString& family, const char* opener) {
    checkFamily(family, opener);
    // Nothing can be shown from an empty list. The search option is cleared here because the
    // hand-over further down, which would do it, is not reached.
    if (side.listCount() == 0) {
        SplitMode = 0;
        return;
    }
    OpenBusyGuard busy;
    if (!busy.acquired())
        return;
    const qint32 mpos = PositionIn(mposArg, side.listCount());
    const qint32 lpos = PositionIn(lposArg, side.orderCount());

    auto* w = WindowRegistry::instance().findAs<PagedViewerWindow>(
        side.viewerKind(), [&](PagedViewerWindow* v) {
            // A unit given with a term must match together with it, while an entry matches alone.
            // With term "a", lpos 5 and no mpos, a viewer holding "a" at unit 7 is passed over;
            // with lpos 0 it would be taken.
            return (boxHolds(v, term) && lpos > 0 && v->Lpos == lpos) ||
                   (boxHolds(v, term) && lpos == 0) ||
                   (term.isEmpty() && lpos > 0 && v->Lpos == lpos) || (mpos > 0 && v->Mpos == mpos);
        });
    if (!w) {
        w = createWindow<PagedViewerWindow>(side.viewerKind());
        if (!w)
            return;
        if (muki == 1)
            w->Muki1 = 1;
        w->Parent = side.viewerTag();
        // A new viewer starts at entry 1 and that entry's first unit, so its first display has a
        // matching pair of positions. The requested place follows after the yield.
        w->Mpos = 1;
        w->Lpos = side.firstUnit(1);
        w->Hyouji();
    } else {
        // A memo being edited goes into its own row before the viewer moves.
        w->commitPendingEdits();
        w->restoreNormal();
    }
    // Follows the window across the yields below; w itself may dangle once the message loop has
    // run.
    const WindowRef ref(w);

    w->ParentForm = OpenedFamily(family);
    w->showWindow();
    YieldToMessageLoop();
    if (!ref)
        return; // closed meanwhile

    // For an entry without a unit. A viewer already in that entry is left where it is: at Mpos 4
    // and Lpos 120, a request for entry 4 stays at unit 120 and does not jump back to the entry's
    // start.
    if (mpos > 0 && lpos == 0 && mpos != w->Mpos) {
        w->Mpos = mpos;
        w->Lpos = side.firstUnit(mpos);
        w->Hyouji();
    }
    if (boxNeeds(w, term)) {
        w->setSearchText(term);
        SplitModeHandOver option(opt);
        w->Kensaku(0);
    }
    // Comes after the search, so the requested unit has the last word on the position. The entry
    // is derived from the unit to keep Mpos and Lpos in step.
    if (mpos == 0 && lpos > 0) {
        w->Lpos = lpos;
        w->Mpos = side.containingEntry(lpos);
        YieldToMessageLoop();
        if (!ref)
            return;
        w->Hyouji();
        w->Hyouji2();
    }
    busy.release();
    w->setEscapeCloses(true);
}

// OpenNenpyo (writings) and OpenNenpyoS (documents): key is the number the
// chronology's link field must hold, 0 for none.
void openChronology(const QString& term, double key, bool documents, const QString& family,
                    const char* opener) {
    checkFamily(family, opener);
    // Only a chronology tagged as Nenpyo is shared; one with another Parent is left alone and a
    // new window is made.
    auto* w = WindowRegistry::instance().findAs<ChronologyWindow>(
        WindowKind::Form12, [](ChronologyWindow* c) { return c->Parent == tag::Nenpyo; });
    if (!w) {
        w = createWindow<ChronologyWindow>(WindowKind::Form12);
        if (!w)
            return;
        w->Parent = tag::Nenpyo;
    }
    const WindowRef ref(w);

    // The chronology takes the side of its last opener, whatever the caller's
    // family.
    w->ParentForm = documents ? family::Siryo : family::Gosyo;
    w->paintFamilyButton(FamilyColor(w->ParentForm), QString());
    w->showWindow();
    w->restoreNormal();
    w->setSearchText(term);
    if (!term.isEmpty())
        w->Kensaku(documents ? 0 : -1);
    else
        w->Hyouji();

    // The first row of the (possibly new) list that links to the item. A key
    // of 0 names no item: nothing is positioned.
    const CorpusStore& s = Store();
    // The two sides link through different fields of the same chronology rows, which is why the
    // caller's key must come from the matching side.
    const int linkField = documents ? 23 : 20;
    qint32 row = 0;
    if (key != 0) {
        for (qint32 i = 1; i <= s.NenListCount; ++i) {
            // Positions count from 1, so row 0 can stand for "no link found". When several rows
            // link to the item, the first in list order wins.
            if (NumberMatches(s.Nen(linkField, s.NenList(i)), key)) {
                row = i;
                break;
            }
        }
    }

    if (!documents) {
        if (row > 0) {
            w->Npos = row;
            w->Hyouji2();
        }
        w->ShowEdit();
        w->Kensaku(1);
    } else {
        // The window is drawn and the loop run before the notice, so the user sees the chronology
        // behind it. Both the yield and the modal notice can close the window, hence a test after
        // each.
        if (row == 0) {
            w->Hyouji2();
            YieldToMessageLoop();
            if (!ref)
                return;
            NotFound(w);
            if (!ref)
                return;
        } else {
            w->Npos = row;
            w->Kensaku(1);
        }
        w->ShowEdit();
    }
    w->setEscapeCloses(true);
}

// A records window position: an entry of the table of contents, or the
// scratch slot while it holds a record.
qint32 recordsPosition(qint32 n) {
    const CorpusStore& s = Store();
    // Position 1050 passes only while MokList(1050) itself holds 1050. This must come before
    // PositionIn, which is given only the length of the table of contents.
    if (n == kRecordsScratchPosition && s.MokList(n) == kRecordsScratchPosition)
        return n;
    return PositionIn(n, s.MokListCount);
}

// A window that carries the family and could take the focus.
bool showsFamily(const AppWindow* w, const QString& fam) {
    // The family is read only from kinds that declare one. Form1 is excluded even if it does, so
    // it is never chosen by ShowParent.
    return DeclaresFamily(w->kind()) && w->kind() != WindowKind::Form1 && w->ParentForm == fam &&
           w->isShown() && w->isNormalState();
}

void bringForward(AppWindow* w) {
    w->showWindow();
    w->restoreNormal();
    w->giveFocus();
}

} // namespace

// The old hook is moved out before the new one goes in, so the caller can put it back with a
// second call.
OpenerYieldHook SetOpenerYield(OpenerYieldHook hook) {
    OpenerYieldHook previous = std::move(yieldHook());
    yieldHook() = std::move(hook);
    return previous;
}

// Handlers run in here and may close windows or start another opener. Keep a WindowRef over this
// call and test it afterwards. Without a hook and an application object it does nothing.
void YieldToMessageLoop() {
    if (yieldHook())
        yieldHook()();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

OpenerPosition::OpenerPosition(const QString& text)
    : m_value(ValInt(text)) {}

void OpenDic(const QString& termArg, const QString& family) {
    checkFamily(family, "OpenDic");
    OpenBusyGuard busy;
    if (!busy.acquired())
        return;
    QString term = termArg;
    term.replace(QChar(u'『'), QChar(u'「')).replace(QChar(u'』'), QChar(u'」'));

    // Compares the term after its brackets were replaced, so 『X』 finds the dictionary whose box
    // holds 「X」. An empty term takes part in the comparison too, unlike in the viewers.
    auto* w = WindowRegistry::instance().findAs<DictionaryWindow>(
        WindowKind::Form6,
        [&](DictionaryWindow* d) { return TextEqualsLoose(term, d->searchText()); });
    if (w) {
        w->showWindow();
        w->restoreNormal();
        // An open dictionary keeps the family it was made with; only the search is run again.
        w->Kensaku(0);
    } else {
        w = createWindow<DictionaryWindow>(WindowKind::Form6);
        if (!w)
            return;
        w->Parent = tag::Jisho;
        w->ParentForm = OpenedFamily(family);
        w->Dpos = 1;
        w->showWindow();
        w->setSearchText(term);
        w->Kensaku(0);
    }
    // Families other than 御書, the index families among them, get the 史料 label, while the colour
    // follows ParentForm itself.
    const bool gosyo = w->ParentForm == family::Gosyo;
    w->paintFamilyButton(FamilyColor(w->ParentForm), gosyo ? family::Gosyo : family::Siryo);
    busy.release();
    w->setEscapeCloses(true);
}

void OpenGosyo(const QString& term, OpenerPosition mpos, OpenerPosition lpos, int opt, int muki,
               const QString& family) {
    openPagedViewer(ViewSide::Writings(), term, mpos.value(), lpos.value(), opt, muki, family,
                    "OpenGosyo");
}

void OpenSiryo(const QString& term, OpenerPosition mpos, OpenerPosition lpos, int opt, int muki,
               const QString& family) {
    openPagedViewer(ViewSide::Documents(), term, mpos.value(), lpos.value(), opt, muki, family,
                    "OpenSiryo");
}

void OpenHoke(const QString& term, OpenerPosition lposArg, const QString& family) {
    checkFamily(family, "OpenHoke");
    OpenBusyGuard busy;
    if (!busy.acquired())
        return;
    const CorpusStore& s = Store();
    const qint32 lpos = PositionIn(lposArg.value(), s.HokItemCount);

    auto* w = WindowRegistry::instance().findAs<SutraViewerWindow>(
        WindowKind::Form7, [&](SutraViewerWindow* v) {
            // A viewer at the wanted row is taken whatever its box holds; the box decides only
            // when no row is given. For term "a" and row 12, a viewer with "b" at row 12 is
            // reused, and one with "a" at row 30 is not.
            return (boxHolds(v, term) && lpos > 0 && v->Lpos == lpos) ||
                   (boxHolds(v, term) && lpos == 0) ||
                   (term.isEmpty() && lpos > 0 && v->Lpos == lpos) || (lpos > 0 && v->Lpos == lpos);
        });
    if (!w) {
        w = createWindow<SutraViewerWindow>(WindowKind::Form7);
        if (!w)
            return;
        w->setTag(tag::Kyoubun);
        w->Lpos = 1;
        // Field 9 of the Hok row supplies Mpos, so it is read again whenever Lpos is set.
        w->Mpos = s.Hok(9, 1);
        w->Hyouji();
    } else {
        // A memo being edited goes into its own row before the viewer moves.
        w->commitPendingEdits();
        w->restoreNormal();
    }
    const WindowRef ref(w);

    w->ParentForm = OpenedFamily(family);
    w->paintFamilyButton(FamilyColor(w->ParentForm), QString());
    w->showWindow();
    YieldToMessageLoop();
    if (!ref)
        return;

    if (boxNeeds(w, term)) {
        w->setSearchText(term);
        w->Kensaku(0);
    }
    // Set after the search so that the requested row prevails. The display is renewed even when
    // the viewer already stood there.
    if (lpos > 0) {
        w->Lpos = lpos;
        w->Mpos = s.Hok(9, lpos);
        w->Hyouji();
        w->Hyouji2();
    }
    busy.release();
    w->setEscapeCloses(true);
}

void OpenGosyoSiryo(const QString& term, OpenerPosition mposArg, const QString& family) {
    checkFamily(family, "OpenGosyoSiryo");
    // Tested before the guard is taken; with an empty table of contents the scratch record is not
    // shown either.
    if (Store().MokListCount == 0)
        return;
    OpenBusyGuard busy;
    if (!busy.acquired())
        return;
    const qint32 mpos = recordsPosition(mposArg.value());

    auto* w =
        WindowRegistry::instance().findAs<RecordsWindow>(WindowKind::Form5, [&](RecordsWindow* r) {
            // Either the box or the position is enough here: a window holding the term is reused
            // at another record and moved below.
            return boxHolds(r, term) || (mpos > 0 && r->Mpos == mpos);
        });
    if (!w) {
        w = createWindow<RecordsWindow>(WindowKind::Form5);
        if (!w)
            return;
        w->Parent = tag::Siryou;
        w->Mpos = 1;
        w->Hyouji();
    } else {
        w->restoreNormal();
    }
    const WindowRef ref(w);

    w->showWindow();
    w->ClevWrite();
    YieldToMessageLoop();
    if (!ref)
        return;

    if (boxNeeds(w, term)) {
        w->setSearchText(term);
        w->Text4_Click();
        w->Kensaku(0);
    }
    // Skipped when the window already shows the record, which saves a second display.
    if (mpos > 0 && mpos != w->Mpos) {
        w->Mpos = mpos;
        w->Hyouji();
    }
    w->ParentForm = OpenedFamily(family);
    busy.release();
    w->setEscapeCloses(true);
}

void OpenNenpyo(const QString& term, OpenerPosition mposArg, const QString& family) {
    const CorpusStore& s = Store();
    const qint32 m = PositionIn(mposArg.value(), s.MokListCount);
    // The key is the number at the start of field 3 of the writing's Mok row. Without a valid
    // position it stays 0, and the chronology opens without being positioned.
    double key = m > 0 ? Val(s.Mok(3, s.MokList(m))) : 0;
    // This writing's chronology rows are linked under another number.
    if (key == 29625)
        key = 18286;
    openChronology(term, key, false, family, "OpenNenpyo");
}

void OpenNenpyoS(const QString& term, OpenerPosition mposArg, const QString& family) {
    const CorpusStore& s = Store();
    const qint32 m = PositionIn(mposArg.value(), s.SMokListCount);
    // The documents keep their link number in field 2 of the SMok row, not in field 3 as the
    // writings do.
    const double key = m > 0 ? Val(s.SMok(2, s.SMokList(m))) : 0;
    openChronology(term, key, true, family, "OpenNenpyoS");
}

void ShowSirMokuji(const QString& text, OpenerPosition mposArg) {
    auto* w = WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form15);
    if (!w) {
        w = createWindow<ListWindow>(WindowKind::Form15);
        if (!w)
            return;
    }
    const qint32 mpos = PositionIn(mposArg.value(), Store().SMokListCount);
    // With no position given, an open index keeps its place.
    if (mpos != 0)
        w->Mpos = mpos;
    w->Parent = tag::SiryoMokuji;
    w->ParentForm = family::SiryoRoot;
    w->showWindow();
    // The text is only put into the box; Hyouji below displays the list, and no search is started
    // here.
    w->setSearchText(text);
    w->restoreNormal();
    w->Hyouji();
    w->setEscapeCloses(true);
}

QString ShowParentFamily(const QString& fam) {
    QString f = fam;
    if (f == family::SiryoRoot)
        f = family::Gosyo;
    // This sees the result of the first test. 史料元 has become 御書 by now, which is not 御書元, so it is
    // not turned round a second time.
    if (f == family::GosyoRoot)
        f = family::Siryo;
    return f;
}

namespace {

// An index window shown, in its normal state, redisplayed (at mpos when
// given).
void showIndex(ListWindow* index, const std::optional<qint32>& mpos) {
    // ShowContentsAt relies on this test: it passes on whatever the registry finds, also when no
    // main window is open.
    if (!index)
        return;
    index->showWindow();
    index->restoreNormal();
    if (mpos)
        index->Mpos = *mpos;
    index->Hyouji();
}

} // namespace

// The position is stored as given, so the caller must pass a valid MokList position.
void ShowContentsAt(qint32 mpos) {
    showIndex(WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form9), mpos);
}

void ShowFamilyIndex(const QString& family) {
    if (family == family::Gosyo) {
        showIndex(WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form9), std::nullopt);
        return;
    }
    auto* index = WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form15);
    if (!index) {
        index = createWindow<ListWindow>(WindowKind::Form15);
        if (!index)
            return;
        index->Parent = tag::SiryoMokuji;
        index->ParentForm = family::SiryoRoot;
    }
    showIndex(index, std::nullopt);
}

void ShowParent(const QString& familyArg) {
    const QString fam = ShowParentFamily(familyArg);
    const QList<AppWindow*> windows = WindowRegistry::instance().windows();

    AppWindow* candidate = nullptr;
    for (AppWindow* w : windows) {
        // No break: later windows overwrite earlier ones, so the last match in load order remains.
        if (showsFamily(w, fam) && !w->isPinned())
            candidate = w;
    }
    // Reached only when no unpinned window qualified, so the candidates found here are all pinned.
    if (!candidate) {
        for (AppWindow* w : windows) {
            if (showsFamily(w, fam))
                candidate = w;
        }
    }
    // The documents index is not merely focused: it goes on to the end, where it is shown and
    // restored as well.
    if (candidate && candidate->kind() != WindowKind::Form15) {
        candidate->giveFocus();
        return;
    }
    // A main window that is not open is not created; the request then ends without effect.
    if (!candidate && fam == family::Gosyo) {
        if (AppWindow* main = WindowRegistry::instance().find(WindowKind::Form9))
            bringForward(main);
        return;
    }
    // Reached when the candidate is the index itself, or when a family other than 御書 has no window
    // to offer.
    AppWindow* index = WindowRegistry::instance().find(WindowKind::Form15);
    if (!index) {
        // The index was never opened: it comes up as ShowSirMokuji opens it.
        index = WindowFactory::instance().create(WindowKind::Form15);
        if (!index)
            return;
        index->Parent = tag::SiryoMokuji;
        index->ParentForm = family::SiryoRoot;
    }
    bringForward(index);
}

} // namespace tavelor
