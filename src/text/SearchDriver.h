#pragma once
// The search button of a window whose search walks its own list and shows
// one item at a time (the records window, the dictionary window): what
// `Kensaku` does around the search proper, the same in each such window.
//
//   SearchDriver driver(host);     // host: the window (SearchDriverHost)
//   driver.Kensaku(0);             // the box text: history, hits, notice
//   driver.Kensaku(1);             // clear: the box emptied, no hits
//
// In this order: a box that holds no word once its blanks are unified is a
// clear; a clear empties the box; the counter goes back to the button face
// and the window shows the wait cursor (searchStarts); the box takes its look
// without the focus; a text not yet in the history goes on top of it (exact
// comparison; an empty text never); the window's own search runs over the
// box text; SplitMode goes back to 0; the counter is lit when there are
// hits; the window shows its item (Hyouji); a search (not a clear) without
// hits hides the refine button and shows the not-found notice, one with hits
// shows the button; the cursor comes back (searchEnds).
//
// A search never starts while one runs (the window lets pending events run
// when a search starts): a second call meanwhile does nothing.

#include <QString>
#include <QStringList>

namespace tavelor {

// What the driver asks of its window.
class SearchDriverHost {
public:
    virtual ~SearchDriverHost() = default;

    // The search box (`Combo1.Text`).
    virtual QString boxText() const = 0;
    virtual void setBoxText(const QString& text) = 0;
    // The window's search proper over the box text: fills its hit list and
    // moves to the first hit (back to the item shown before when there is
    // none). Returns the number of hits; an empty text finds none.
    virtual int search(const QString& boxText) = 0;
    // Shows the item (`Hyouji`), with the hit counter.
    virtual void Hyouji() = 0;
    // The not-found notice over the window.
    virtual void notFound() = 0;

    // A search begins: the counter is drawn in the button face, pending
    // events run once (without user input), the wait cursor shows.
    // searchEnds: the arrow again. Always called in pairs.
    virtual void searchStarts() {}
    virtual void searchEnds() {}
    // The search box's lost-focus handling: its grey look, the window's key
    // preview on.
    virtual void boxLostFocus() {}
    // The history list, newest first.
    virtual void historyChanged(const QStringList&) {}
    // The hit counter's colour: lit (hits) or the button face.
    virtual void counterLit(bool) {}
    // The refine button (`Command14`) after a search: shown or hidden.
    virtual void refineShown(bool) {}
};

class SearchDriver {
public:
    explicit SearchDriver(SearchDriverHost& host) : m_host(host) {}
    SearchDriver(const SearchDriver&) = delete;
    SearchDriver& operator=(const SearchDriver&) = delete;

    // clr 0 searches the box text, 1 clears. Returns the clr it ran with (a
    // blank box turns 0 into 1); -1 when a search was running already and
    // nothing happened.
    int Kensaku(int clr);

    // Every distinct text searched, newest first.
    const QStringList& history() const { return m_history; }
    // Whether a search runs (the window then starts no other).
    bool busy() const { return m_running; }

private:
    SearchDriverHost& m_host;
    QStringList m_history;
    bool m_running = false;
};

} // namespace tavelor
