#pragma once
// How the writings viewer and its result list see each other.
//
// The writings viewer (Form2) creates its result list (Form4) through the
// window factory when it loads and drives it through ResultListWindow; the
// list reads the viewer's hits through WritingsViewerWindow.

#include "text/WindowProtocol.h"


namespace tavelor {

// The writings viewer, as its result list sees it.
class WritingsViewerWindow : public PagedViewerWindow {
public:
    WritingsViewerWindow()
        : PagedViewerWindow(WindowKind::Form2) {}
    // `Nok`: never set; the system text is field 8 + Nok.
    int Nok = 0;
    // The hits of the last search: their number, the one shown (the result
    // list sets it before it moves the viewer), the scope searched (11 a page
    // search) and the page search's edition column.
    virtual int Srn() const = 0;
    virtual int SrnPos() const = 0;
    virtual void setSrnPos(int pos) = 0;
    virtual int Srk() const = 0;
    virtual int SrGk() const = 0;
};

// The result list of a writings viewer.
class ResultListWindow : public OwnedWindow {
public:
    ResultListWindow()
        : OwnedWindow(WindowKind::Form4) {}
    // The page shown: 0 without hits, 1 after each search with hits.
    int Page = 0;
    int PageMax = 0;
};

} // namespace tavelor
