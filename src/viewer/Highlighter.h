#pragma once
// Marking the hits of the current search in a page's texts. The page
// builders call HiLight with each text, the search scope it belongs to (so
// hits are marked only in the text that was searched) and the unit it is
// the text of (only a unit that is a hit is marked); the search side of the
// viewer gives the real marker, and a viewer without a search uses
// NoHighlight.

#include <QString>

namespace tavelor {

class Highlighter {
public:
    virtual ~Highlighter() = default;
    // The HTML text of the unit at position lpos with the hits of the search
    // of this scope marked. It touches text only, never tags, attributes or
    // entities.
    virtual QString HiLight(const QString& html, int scope, int lpos) = 0;
    // After HiLight: whether the text lacked a word the search requires.
    virtual bool HitMiss() const = 0;
};

// No search: texts stay as they are.
class NoHighlight : public Highlighter {
public:
    QString HiLight(const QString& html, int, int) override { return html; }
    bool HitMiss() const override { return false; }
};

} // namespace tavelor
