/*
 * Resolves a chronology row into opener calls and runs them. LinkGoCalls looks up the numbers in
 * the row's fields 20 and 23 in the store's current lists and returns at most two calls, the
 * writing before the document. RunLinkCall passes one such call to the matching opener.
 * ShowChronologySutra is separate and brings up the sutra viewer.
 */
#include "chronology/LinkGo.h"

#include "platform/NumberText.h"
#include "text/Openers.h"

namespace tavelor {

namespace {

// The first position 1..count of the view whose row has the field equal to
// text, compared as text; 0 for none.
qint32 FindInView(const Table& table, int field, const View& view, qint32 count,
                  const QString& text) {
    // The result is a position in the view, not a table row. Because text is compared, "12" and
    // "012" do not match.
    for (qint32 k = 1; k <= count; ++k) {
        if (table(field, view(k)) == text)
            return k;
    }
    return 0;
}

bool CategoryOn(const CorpusStore& s, double category) {
    // The range is checked on the double, before the cast, so a negative or too large category
    // counts as off.
    if (category < 0 || category >= static_cast<double>(s.CSel.size()))
        return false;
    return s.CSel[static_cast<size_t>(category)] == 1;
}

} // namespace

std::vector<LinkCall> LinkGoCalls(const CorpusStore& s, qint32 nenRow, int kind) {
    std::vector<LinkCall> calls;
    if (nenRow < 1 || nenRow > s.NenItemCount)
        return calls;
    const Table& n = s.Nen;
    const QString& writing = n(20, nenRow);
    if (CategoryOn(s, Val(n(17, nenRow))) && Val(writing) != 0) {
        const double itemKind = Val(n(15, nenRow));
        // Kind 3, or kind 5 with "番号" in field 19, is looked up in MokList and yields mpos; other
        // rows are looked up in DatOrder and yield lpos. A numbered row not found in MokList is
        // not tried in DatOrder.
        const bool numbered =
            itemKind == 3 || (itemKind == 5 && n(19, nenRow).contains(QStringLiteral("番号")));
        if (numbered) {
            if (const qint32 k = FindInView(s.Mok, 3, s.MokList, s.MokListCount, writing)) {
                if (kind == 0)
                    calls.push_back({LinkOpener::Gosyo, k, 0, 1});
                else
                    calls.push_back({LinkOpener::GosyoSiryo, k, 0, 0});
            }
        } else if (const qint32 k = FindInView(s.Dat, 2, s.DatOrder, s.DatOrderCount, writing)) {
            calls.push_back({LinkOpener::Gosyo, 0, k, 0});
        }
    }
    const QString& document = n(23, nenRow);
    if (Val(document) != 0) {
        if (const qint32 k = FindInView(s.SMok, 2, s.SMokList, s.SMokListCount, document))
            calls.push_back({LinkOpener::Siryo, k, 0, 1});
    }
    return calls;
}

void RunLinkCall(const LinkCall& call, const QString& family) {
    switch (call.opener) {
    case LinkOpener::Gosyo:
        OpenGosyo(QString(), call.mpos, call.lpos, 0, call.muki, family);
        break;
    case LinkOpener::GosyoSiryo:
        OpenGosyoSiryo(QString(), call.mpos, family);
        break;
    case LinkOpener::Siryo:
        OpenSiryo(QString(), call.mpos, call.lpos, 0, call.muki, family);
        break;
    }
}

AppWindow* ShowChronologySutra() {
    auto* w = WindowRegistry::instance().findAs<SutraViewerWindow>(
        WindowKind::Form7, [](SutraViewerWindow* v) { return v->Parent == tag::MokujiKyoubun; });
    if (!w) {
        w = static_cast<SutraViewerWindow*>(WindowFactory::instance().create(WindowKind::Form7));
        if (!w)
            return nullptr;
        // Only a new viewer gets the tag and the starting place; one already open keeps its own
        // position.
        w->setTag(tag::MokujiKyoubun);
        w->Lpos = 1;
        w->Mpos = QStringLiteral("徳行品第一");
    }
    w->showWindow();
    w->restoreNormal();
    w->Hyouji();
    return w;
}

} // namespace tavelor
