#pragma once
// The openers: show an item in a window of the right kind, re-using an open
// window that shows it already, else creating one through the WindowFactory;
// and ShowParent, which brings a window of a family forward when another
// closes.
//
// Every opener looks for a window in load order, sets the tag, the layout flag
// and the first position of a new window before its first display and the
// rest after it, yields to the message loop once the window is shown, and ends
// by letting Esc close the window (`CXL.Cancel`). When no window of the kind
// can be created (no creator registered), an opener does nothing.
//
// Five openers are guarded against re-entry (OpenDic, OpenGosyo, OpenSiryo,
// OpenHoke, OpenGosyoSiryo): while one of them runs, including while it
// yields, another returns at once. The chronology openers and ShowSirMokuji
// are not guarded.

#include <QString>
#include <QStringView>
#include <functional>

namespace tavelor {

// 1 while one of the five guarded openers runs, else 0.
extern int OpenBusy;

// Holds OpenBusy for one guarded opener: acquired() is false when another
// guarded opener runs already (the caller then returns). The flag goes back to
// 0 when the guard that set it ends, however the opener ends.
class OpenBusyGuard {
public:
    OpenBusyGuard();
    ~OpenBusyGuard();
    OpenBusyGuard(const OpenBusyGuard&) = delete;
    OpenBusyGuard& operator=(const OpenBusyGuard&) = delete;
    bool acquired() const { return m_acquired; }
    // Gives the flag back before the guard ends.
    void release();

private:
    bool m_acquired = false;
};

// How the openers yield to the message loop after showing a window (so that
// the new window is laid out before it builds its pages). By default
// QCoreApplication::processEvents() when an application object exists; tests
// install their own to watch it or to start another opener meanwhile.
// Returns the hook it replaces; an empty hook restores the default.
using OpenerYieldHook = std::function<void()>;
OpenerYieldHook SetOpenerYield(OpenerYieldHook hook);
void YieldToMessageLoop();

// A position handed to an opener: a number, or a text read by its leading
// number ("12", "12abc" give 12; "", "D12" and "abc" give 0). 0 means that no
// position is given.
class OpenerPosition {
public:
    OpenerPosition(qint32 number)
        : m_value(number) {}
    OpenerPosition(const QString& text);
    qint32 value() const { return m_value; }

private:
    qint32 m_value;
};

// The records window's scratch slot: Mok row and MokList position 1050 show a
// record that is not in the table of contents.
inline constexpr qint32 kRecordsScratchPosition = 1050;

// The dictionary at term (『』 read as 「」), searched. family: the caller's.
void OpenDic(const QString& term, const QString& family);
// A writings viewer at a writing (mpos, a MokList position) or a text unit
// (lpos, a DatOrder position), searching term with the search option opt (0
// normal, 1 split, 2 kanji only); muki 1 starts a new viewer vertical.
void OpenGosyo(const QString& term, OpenerPosition mpos, OpenerPosition lpos, int opt, int muki,
               const QString& family);
// The same for the documents viewer over SMokList and SDatOrder.
void OpenSiryo(const QString& term, OpenerPosition mpos, OpenerPosition lpos, int opt, int muki,
               const QString& family);
// A sutra viewer at the Hok row lpos, searching term.
void OpenHoke(const QString& term, OpenerPosition lpos, const QString& family);
// A records window at the record of MokList position mpos, searching term.
void OpenGosyoSiryo(const QString& term, OpenerPosition mpos, const QString& family);
// The chronology at the row linked to the writing at MokList position mpos.
void OpenNenpyo(const QString& term, OpenerPosition mpos, const QString& family);
// The chronology at the row linked to the document at SMokList position mpos;
// the not-found notice when no row links to it.
void OpenNenpyoS(const QString& term, OpenerPosition mpos, const QString& family);
// The documents index, at mpos when given, with text in its search box.
void ShowSirMokuji(const QString& text, OpenerPosition mpos);
// "目次" of a window: the main window shown, in its normal state, at the
// writing at MokList position mpos. Nothing while no main window is open.
void ShowContentsAt(qint32 mpos);
// "目次" of a viewer of the family: for "御書" the main window shown, in its
// normal state, and redisplayed where it stands; else the documents index
// (made with its own tag and family when none is open) likewise.
void ShowFamilyIndex(const QString& family);
// Brings forward, when a window of the family closes, the last visible,
// normal, unpinned window of the family, else the last pinned one, else the
// family's index ("御書": the main window, else the documents index). Closing
// an index brings the other side forward ("史料元" is taken as "御書", "御書元"
// as "史料").
void ShowParent(const QString& family);

// The family ShowParent looks for when a window of this family closes.
QString ShowParentFamily(const QString& family);

} // namespace tavelor
