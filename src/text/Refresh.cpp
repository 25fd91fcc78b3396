#include "text/Refresh.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "text/WindowProtocol.h"

namespace tavelor {

namespace {

// Whether a search box holds a query: anything but blanks at either end.
bool holdsQuery(const AppWindow* w) {
    const QString box = w->searchText();
    for (QChar c : box) {
        if (c != QLatin1Char(' '))
            return true;
    }
    return false;
}

// The position of the entry whose system number the window kept, else the
// first entry; 0 when the list is empty.
qint32 entryPositionOf(const ViewSide& side, const QString& oldMsys) {
    const qint32 count = side.listCount();
    if (count == 0)
        return 0;
    for (qint32 i = 1; i <= count; ++i) {
        if (SameFieldText(side.entrySysNo(i), oldMsys))
            return i;
    }
    return 1;
}

// The main window and the records windows (writings side), the documents index
// (documents side).
template <class W> void repositionList(const ViewSide& side, W* w) {
    w->Mpos = entryPositionOf(side, w->OldMsys);
    w->OldMsys = side.entrySysNo(w->Mpos);
}

void refreshMainOrRecords(AppWindow* w) {
    const ViewSide side = ViewSide::Writings();
    if (w->kind() == WindowKind::Form9) {
        auto* main = static_cast<ListWindow*>(w);
        repositionList(side, main);
        main->Hyouji();
        main->ClevWrite();
        main->Hyouji2();
    } else {
        auto* records = static_cast<RecordsWindow*>(w);
        // The scratch record is not in the table of contents: the window
        // keeps it.
        if (records->Mpos != kRecordsScratchPosition)
            repositionList(side, records);
        if (records->Resize == 0)
            records->Hyouji();
        records->ClevWrite();
    }
    if (holdsQuery(w))
        w->Kensaku(0);
}

void refreshIndex(ListWindow* w) {
    if (holdsQuery(w))
        w->Kensaku(0);
    repositionList(ViewSide::Documents(), w);
    if (w->Resize == 0)
        w->Hyouji();
    w->ClevWrite();
}

// A writings or documents viewer: its refine levels and its search run again
// on the new views, then it goes back to the unit it showed, else to the first
// entry's first unit.
void refreshViewerNow(const ViewSide& side, PagedViewerWindow* w) {
    const WindowRef ref(w);
    w->GetBack(0);
    if (ref && holdsQuery(w))
        w->Kensaku(0);
    if (!ref)
        return;
    if (side.listCount() == 0) {
        w->Mpos = 0;
        w->Lpos = 0;
        w->OldMsys = QStringLiteral("0");
        w->OldLsys = QStringLiteral("0");
        w->Hyouji();
        w->ClevWrite();
        return;
    }
    const qint32 p = side.unitPositionOf(w->OldLsys);
    const qint32 m = p > 0 ? side.containingEntry(p) : 0;
    if (m > 0) {
        w->Lpos = p;
        w->Mpos = m;
    } else {
        w->Mpos = 1;
        w->Lpos = side.firstUnit(1);
    }
    w->OldLsys = side.unitSysNo(w->Lpos);
    w->Hyouji();
    w->ClevWrite();
}

// The viewer writes its panes and paints once, at the end. A memo still being
// edited goes into its own line first, before the viewer moves.
void refreshViewer(const ViewSide& side, PagedViewerWindow* w) {
    const WindowRef ref(w);
    w->commitPendingEdits();
    w->beginRefresh();
    refreshViewerNow(side, w);
    if (ref)
        w->endRefresh();
}

void refreshChronology(ChronologyWindow* w) {
    const WindowRef ref(w);
    w->Kensaku(1);
    if (!ref)
        return;
    w->NenSort();
    w->Hyouji();
    w->ClevWrite();
    w->Npos = ChronologyPositionOf(w->Nno);
    w->Hyouji2();
    w->ShowEdit();
}

// Calls refresh on every window open now, in load order; a window closed
// while an earlier one was refreshed is skipped.
template <class F> void forEachOpenWindow(F refresh) {
    QList<WindowRef> refs;
    for (AppWindow* w : WindowRegistry::instance().windows())
        refs.append(WindowRef(w));
    for (const WindowRef& ref : refs) {
        if (AppWindow* w = ref.get())
            refresh(w);
    }
}

} // namespace

qint32 ChronologyPositionOf(double nno) {
    const CorpusStore& s = Store();
    for (qint32 i = 1; i <= s.NenListCount; ++i) {
        const QString& serial = s.Nen(2, s.NenList(i));
        if (NumberMatches(serial, nno))
            return i;
        if (nno < Val(serial))
            return i > 1 ? i - 1 : 1;
    }
    return s.NenListCount;
}

ContentsBuildReport ConvGos() {
    CorpusStore& s = Store();
    ContentsBuildReport report;
    if (s.GkChanged != 0) {
        ConvDat2();
        report = ConvMok();
        if (auto* main = WindowRegistry::instance().findAs<ListWindow>(WindowKind::Form9))
            main->GetBack();
    } else {
        ConvMok2();
    }

    forEachOpenWindow([](AppWindow* w) {
        switch (w->kind()) {
        case WindowKind::Form12:
            refreshChronology(static_cast<ChronologyWindow*>(w));
            break;
        case WindowKind::Form9:
        case WindowKind::Form5:
            refreshMainOrRecords(w);
            break;
        case WindowKind::Form2:
            refreshViewer(ViewSide::Writings(), static_cast<PagedViewerWindow*>(w));
            break;
        case WindowKind::Form6:
            w->Hyouji();
            break;
        default:
            break;
        }
    });
    return report;
}

void ConvSir() {
    ConvSMok();
    forEachOpenWindow([](AppWindow* w) {
        switch (w->kind()) {
        case WindowKind::Form12:
            refreshChronology(static_cast<ChronologyWindow*>(w));
            break;
        case WindowKind::Form15:
            refreshIndex(static_cast<ListWindow*>(w));
            break;
        case WindowKind::Form16:
            refreshViewer(ViewSide::Documents(), static_cast<PagedViewerWindow*>(w));
            break;
        case WindowKind::Form6:
            w->Hyouji();
            break;
        default:
            break;
        }
    });
}

} // namespace tavelor
