#pragma once
// The proportional layout of one window, and the load steps every window
// shares.
//
// Every window gets one from its base (WidgetWindow::proportionalLayout()).
// At load the window creates its controls at their designed places, then:
//
//   auto* pl = proportionalLayout();
//   pl->add(Label1);              // the designed controls, in design order
//   pl->add(Grid);                // a control named "Grid" is the list's grid
//   pl->add(Web[1]);              // panes keep their font and zoom instead
//   LayoutLoadWork work;
//   work.mainControl = Grid;      // the width fits the grid
//   pl->load(work);
//
// load() fits the width to the main control, applies the DPI factor, takes
// the snapshot, reads the stored placement back and, for the windows that
// can be open several times, shifts a new window from the last one. From
// then on every resize scales the registered controls from the snapshot (see
// text/LayoutRules.h). A window that re-arranges its controls itself sets
// the skip flag, sets its size and calls ClipControl() again.
//
// Only registered controls move: the inside of grids, combo boxes and panes
// belongs to those controls.

#include "text/LayoutRules.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <array>
#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace tavelor {

class AppWindow;

// What a window gives the load steps.
struct LayoutLoadWork {
    // The control the window's width fits to (the grid, the first pane).
    QWidget* mainControl = nullptr;
    // The client width of the windows that fit their width themselves.
    std::function<double()> ownWidth;
    // The window's own work just before and just after the snapshot.
    std::function<void()> beforeSnapshot;
    std::function<void()> afterSnapshot;
    // The DPI factor; 0 takes it from the screen.
    double dpiRatio = 0;
    // The window learns its tag (the section of its placement) only after
    // the load: placeWindow() reads the placement then.
    bool placementLater = false;
};

class ProportionalLayout : public QObject {
    Q_OBJECT
public:
    // window and app are the same object, seen as widget and as program
    // window.
    ProportionalLayout(QWidget* window, AppWindow* app);
    ~ProportionalLayout() override;

    // The row of the window's kind (nullptr: the kind has no proportional
    // layout and this object does nothing).
    const WindowLayoutConfig* config() const { return m_config; }

    // --- Registration ---------------------------------------------------
    enum Flag : unsigned {
        NoFont = 1, // the control's font is left alone
        Grid = 2,   // the list's grid (also any control named "Grid" or "Grid_n")
    };
    void add(QWidget* control, unsigned flags = 0);
    template <class C, std::size_t N>
    void add(const std::array<C*, N>& controls, unsigned flags = 0) {
        for (C* c : controls) {
            if (c)
                add(c, flags);
        }
    }
    QList<QWidget*> controls() const;

    // --- Snapshot and state ---------------------------------------------
    // Takes the snapshot of the registered controls and the client size.
    void ClipControl();
    const LayoutState& state() const { return m_state; }
    bool ClipReady() const { return m_state.ClipReady; }
    double DpiRatio() const { return m_state.DpiRatio; }
    // The frame: outer size minus client size, in pixels. Before the window
    // system has framed the window, the frame of the last window it did.
    int Xwaku() const;
    int Ywaku() const;

    // The skip flag: 1 makes the next resize only clear it. A window whose
    // flag is a public member of its own binds it here.
    int& skipFlag() { return *m_skip; }
    void bindSkipFlag(int* flag) { m_skip = flag ? flag : &m_ownSkip; }

    // The window's own work after the controls were scaled: f is the scale
    // factor from the snapshot, g the width relative to the width at load.
    using AfterScale = std::function<void(double f, double g)>;
    void setAfterScale(AfterScale afterScale) { m_afterScale = std::move(afterScale); }

    // The list windows: the window gives every cell of its grid the designed
    // alignment when it fills it, so that a resize need not (a grid of many
    // thousand cells is laid out faster).
    void setCellsAligned(bool aligned) { m_cellsAligned = aligned; }

    // --- Load -----------------------------------------------------------
    void load(const LayoutLoadWork& work = {});

    // Reads the stored placement back and applies it (part of load()); false
    // when the window has none stored.
    bool restorePlacement();
    // The end of the load: the stored placement, then, for the windows that
    // can be open several times, the shift from it (stored at once). Part of
    // load(), unless the window's work says placementLater.
    void placeWindow();
    // A window that found no placement stored opens beside the window it
    // came from: at its first show, right or left of origin (its owner for
    // the owned windows, else the window active as it opens), fitted to the
    // work area, and stores that placement; an owned window covers none of
    // its owner, narrower where it must (BesideWindowClear,
    // platform/Fit.h). Nothing for a window that was placed from the store,
    // that was shown before, or without an origin.
    void placeBesideOriginAtFirstShow();

    // --- Placement ------------------------------------------------------
    // Stores the placement under the window's section: "x", "y", "w" (and
    // "h"). Dialogs store nothing here; they store "w" when they close. The
    // windows a viewer owns (the result list, the outline) store nothing
    // before their first show.
    void ResizeEnd();
    // What a dialog stores when it closes: its width. Runs by itself when a
    // dialog is hidden by the program.
    void storeDialogWidth();

    // The window's own resize to a client size: laid out at once, also while
    // the window is hidden.
    void resizeClient(QSize client);
    // The window's resize run once at its present size (a window whose
    // content changed lays it out again); nothing before the snapshot.
    void relayout();
    // The list window's grid alone laid out again at the scale of the last
    // layout, after its rows changed and its columns did not (the cells of
    // the rows from fromRow on take their alignment and font; the rows
    // before it were kept as they were); nothing before the first layout.
    void refitListGrid(int fromRow = 0);
    // The layouts run so far (the controls placed and scaled).
    int layoutPasses() const { return m_layoutPasses; }

    // Dialogs: moves the window to a screen position in twips (its outer
    // top-left), or, where it would stick out of the work area of the screen
    // there, into that work area (FittedTopLeft, platform/widgets/Screen.h),
    // its size kept. Before the window is framed its frame is taken to be as
    // thick as the last one.
    void moveToTwips(double left, double top);
    // Puts the mouse pointer on the centre of a control of the window where
    // the window now stands: from its position and its frame (one side
    // border, then the title bar below the top border), not from where the
    // window system last reported it.
    void pointAt(QWidget* control) const;

    // Ends a drag of the window at once: the window snaps to its aspect.
    void finishDrag();
    // Whether a drag of the window has not ended yet.
    bool dragPending() const;

    // Forgets the frame of the windows framed so far, as at the program's
    // start (for tests).
    static void forgetKnownFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Registered {
        QPointer<QWidget> control;
        unsigned flags = 0;
    };

    void onResize(bool byUser);
    void resizeOwn(QSize client, int side);
    void place(double f);
    void applyExtras(double f, double g);
    void applyListGrid(double g, int fromRow = 0);
    QList<QWidget*> grids() const;
    QWidget* firstPane() const;
    QSize frameSize() const;
    void noteFrame();
    void fitAtFirstShow();
    void fitOnceFramed(); // the first show's fit, when it waits for the frame
    void removePictureBorders();

    QWidget* m_window;
    AppWindow* m_app;
    const WindowLayoutConfig* m_config;
    LayoutState m_state;
    QList<Registered> m_controls;
    int m_ownSkip = 0;
    int* m_skip = &m_ownSkip;
    AfterScale m_afterScale;
    bool m_cellsAligned = false;
    QTimer* m_dragEnd = nullptr;
    bool m_snapPending = false;
    int m_dragSide = 0;
    int m_forcedSide = -1;
    int m_resizeRuns = 0;
    int m_layoutPasses = 0;
    std::optional<double> m_placedG; // the width ratio of the last layout
    QSize m_lastClient; // the client size the last resize saw
    // A placement restored before the window's own frame was known: the
    // frame it was restored with, and whether its height was stored.
    struct RestoredFrame {
        QSize frame;
        bool height = false;
    };
    std::optional<RestoredFrame> m_restoredFrame;
    bool m_shownOnce = false;
    bool m_fitPending = false;   // the first show's fit waits for the frame
    bool m_besideOrigin = false; // no placement stored: beside the origin at the first show
};

} // namespace tavelor
