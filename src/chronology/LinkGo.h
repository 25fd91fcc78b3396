#pragma once
// Where a chronology row leads: the writing it names (a writing of the table
// of contents or a text unit of the writings' order) and the document it
// names, as the opener calls that show them.
//
//   for (const LinkCall& call : LinkGoCalls(Store(), Store().NenList(Npos), 0))
//       RunLinkCall(call, ParentForm);   // the viewer(s) of the row's links
//
// The writing is followed only while the category of the row (Nen field 17,
// 0..10) is on in CSel; the document is followed whatever the writing did.
// A number that names nothing in the current lists opens nothing.

#include "store/Store.h"
#include "text/WindowProtocol.h"

#include <QString>
#include <vector>

namespace tavelor {

enum class LinkOpener {
    Gosyo,       // OpenGosyo("", mpos, lpos, 0, muki, family)
    GosyoSiryo,  // OpenGosyoSiryo("", mpos, family)
    Siryo,       // OpenSiryo("", mpos, lpos, 0, muki, family)
};

struct LinkCall {
    LinkOpener opener = LinkOpener::Gosyo;
    qint32 mpos = 0;
    qint32 lpos = 0;
    int muki = 0;
    bool operator==(const LinkCall&) const = default;
};

// The calls for the Nen row: kind 0 opens the text of a writing, any other
// kind its record (only where the row names the writing through the table
// of contents).
std::vector<LinkCall> LinkGoCalls(const CorpusStore& s, qint32 nenRow, int kind);

// Runs one call through the openers, for a window of the family.
void RunLinkCall(const LinkCall& call, const QString& family);

// The sutra viewer of the chronology: the first open one tagged "目次@経文",
// else a new one at the sutra's first line (chapter "徳行品第一"); shown,
// normal and redrawn. nullptr when no sutra viewer can be created.
AppWindow* ShowChronologySutra();

} // namespace tavelor
