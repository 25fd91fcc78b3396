/*
 * Works out what a documents window shows for the current position: caption, header boxes and the
 * HTML of its panes. BuildDocumentsDisplay corrects the position, lets one of two helpers fill the
 * panes for horizontal or vertical text, and then reads the remaining boxes. The view state is
 * both input and output, because a vertical page can move the position to its own first line.
 * FitDocumentsHeader is separate and places three header boxes from measured text widths.
 */
#include "documents/DocumentsPage.h"

#include "documents/DocumentsWalker.h"
#include "platform/NumberText.h"
#include "store/Store.h"
#include "viewer/PageHtml.h"
#include "viewer/TextRules.h"
#include "viewer/VerticalPage.h"
#include "viewer/ViewerProfile.h"
#include "viewer/WritingsPage.h"

#include <algorithm>

namespace tavelor {

namespace {

// The search scopes of the tabs.
enum Scope {
    // A scope's text goes to the pane numbered one higher: the reading, scope 2, is shown in pane
    // 3.
    kScopeOriginal = 0, // 原型活用
    kScopeKanbun = 1,   // 漢文成形
    kScopeReading = 2,  // 読下本文
    kScopeNote = 3,     // 備考
};

// SDat fields.
enum LineField {
    kSysNo = 2,
    kNumber = 4,
    kTitle = 6,
    kNote = 8,
    kReading = 9,
    kOriginal = 10,
    kKanbun = 11,
};

// SMok fields.
enum DocumentField {
    kDating = 6,
    kAuthor = 9,
    kHolder = 10,
    kPublished = 11,
};

PaneWrite paneText(const QString& html, PaneScroll scroll) {
    return {true, html, QString(), scroll};
}

void hyoujiYoko(DocumentsDisplay& d, const DocumentsViewState& state, const CorpusStore& store,
                int row, Highlighter& marker) {
    const int lpos = state.Lpos;
    // The text is escaped before breaks and marks are put in. Escaping afterwards would turn their
    // tags into visible characters.
    auto text = [&](int field) { return EscapeCorpusField(store.SDat(field, row)); };
    const QString reading = SlashesToBreaks(TwoLeadingBlanksToWide(text(kReading)));
    d.panes[3] = paneText(marker.HiLight(reading, kScopeReading, lpos), PaneScroll::Top);
    const QString original = SlashesToBreaks(TwoLeadingBlanksToWide(text(kOriginal)));
    d.panes[1] = paneText(marker.HiLight(original, kScopeOriginal, lpos), PaneScroll::Top);
    const QString kanbun = SlashesToBreaks(LeadingBlankToWide(text(kKanbun)));
    d.panes[2] = paneText(marker.HiLight(kanbun, kScopeKanbun, lpos), PaneScroll::Top);
    // The memo is the user's own text: escaped whole.
    const QString note = SlashesToBreaks(EscapeHtml(store.SDat(kNote, row)));
    d.panes[4] = paneText(marker.HiLight(note, kScopeNote, lpos), PaneScroll::Top);
    // The horizontal view shows a single line of the document, so the list of shown units has one
    // element.
    d.units = {UnitPos{state.Mpos, state.Lpos}};
}

void hyoujiTate(DocumentsDisplay& d, DocumentsViewState& state, const CorpusStore& store,
                ColumnMeasure& measure, Highlighter& marker) {
    // While its button is hidden the fold counts as off; the state keeps it.
    const int sankaku = state.SankakuShown ? state.Sankaku : 0;
    const bool kanbun = state.Kanbun == 1;
    const DocumentsColumnHeights h =
        DocumentsHeights(store.SmL1, store.SmL2, OptionOn(store.Gcm1), state.Kanbun, sankaku);
    VerticalRules rules;
    rules.heightA = h.a;
    rules.heightB = h.b;
    rules.measureB = true;
    rules.sepA = Separator::SingleWhenEmpty;
    // sepB, countSeparator and padA follow the fold. When sankaku is not 0 the unit builder below
    // leaves t1 empty, so there is no first text to pad or to count a separator for.
    rules.sepB = sankaku == 0 ? Separator::Double : Separator::Single;
    rules.countSeparator = sankaku == 0;
    rules.padA = sankaku == 0;
    rules.padB = true;
    // A backward page is asked for once: the next page is built forward.
    rules.backward = state.PageBack == 1;
    state.PageBack = 0;

    const DocumentsWalker walker(store, state.Limit);
    const int secondField = kanbun ? kKanbun : kReading;
    const int secondScope = kanbun ? kScopeKanbun : kScopeReading;
    // BuildVerticalPage calls this for the positions it tries, so the row comes from pos and not
    // from the position the page started at. It captures by reference and must not be kept beyond
    // this function.
    const auto unit = [&](const UnitPos& pos) {
        const int row = store.SDatOrder(pos.Lpos);
        VerticalUnit u;
        u.pos = pos;
        if (sankaku == 0) {
            const QString t1 =
                DropFinalSlash(VerticalBlanks(EscapeCorpusField(store.SDat(kOriginal, row))));
            u.t1 = marker.HiLight(t1, kScopeOriginal, pos.Lpos);
        }
        // A final slash would add a break at the end of the unit when the page's slashes become
        // breaks below.
        const QString t2 =
            DropFinalSlash(VerticalBlanks(EscapeCorpusField(store.SDat(secondField, row))));
        u.t2 = marker.HiLight(t2, secondScope, pos.Lpos);
        return u;
    };
    const VerticalPage page = BuildVerticalPage({state.Mpos, state.Lpos}, walker,
                                                DocumentsProfile().maxPageUnits, rules, measure, unit);

    // The position moves to the page's first line.
    d.units = page.shown;
    state.PageUnits = page.PageUnits;
    state.Mpos = page.first.Mpos;
    state.Lpos = page.first.Lpos;
    // Pane 1 and either pane 2 or pane 3 are set here; the others keep what a fresh
    // DocumentsDisplay holds.
    d.panes[1] = paneText(html::VerticalDiv(h.a) + SlashesToBreaks(page.PA), PaneScroll::Start);
    d.panes[kanbun ? 2 : 3] =
        paneText(html::VerticalDiv(h.b) + SlashesToBreaks(page.PB), PaneScroll::Start);
}

} // namespace

DocumentsColumnHeights DocumentsHeights(int SmL1, int SmL2, bool compact, int Kanbun,
                                        int Sankaku) {
    // The compact option wins over both other cases. A folded view gets one common height unless
    // Kanbun is 1: with SmL1 = 20 and SmL2 = 18 both columns are 20 + 18 + 2 = 40 cells high.
    // Otherwise each column has its own height.
    if (compact)
        return {kVerticalCellPx * kCompactPaneCells, kVerticalCellPx * kCompactPaneCells};
    if (Kanbun != 1 && Sankaku == 1) {
        const int both = kVerticalCellPx * (SmL1 + SmL2 + 2);
        return {both, both};
    }
    return {kVerticalCellPx * SmL1, kVerticalCellPx * SmL2};
}

QString PublishedOnOneLine(const QString& text) {
    QString t = text;
    return t.replace(QChar(0xFF0F), QChar(0x3000)); // "／" -> "　"
}

DocumentsDisplay BuildDocumentsDisplay(DocumentsViewState& state, const CorpusStore& store,
                                       ColumnMeasure& measure, Highlighter& marker) {
    DocumentsDisplay d;
    d.Caption = kDocumentsCaption;
    d.Label3 = HitCounterCaption(state.SrnPos, state.Srn);
    // The corrected position is written back to the state before anything is built, since the
    // vertical helper starts from state and not from pos.
    const UnitPos pos = ReconcileDocumentsPosition(store, {state.Mpos, state.Lpos});
    state.Mpos = pos.Mpos;
    state.Lpos = pos.Lpos;
    const int row = store.SDatOrder(pos.Lpos);
    // Either test alone means there is no line to show. valid is set after this return, so the
    // caller can tell the two results apart.
    if (pos.Lpos == 0 || row < 1) {
        // Nothing to show: every pane emptied, the boxes empty.
        for (int i = 1; i <= DocumentsProfile().paneCount; ++i)
            d.panes[static_cast<size_t>(i)] = paneText(QString(), PaneScroll::None);
        return d;
    }
    d.valid = true;
    d.Page1 = store.SDat(kSysNo, row);
    d.Text4 = store.SDat(kTitle, row);
    d.Caption = QStringLiteral("史料 - ") + d.Text4;
    if (state.Muki1 == 1)
        hyoujiTate(d, state, store, measure, marker);
    else
        hyoujiYoko(d, state, store, row, marker);
    // The row is looked up again from state because hyoujiTate may have moved Lpos; the document
    // below follows state.Mpos for the same reason.
    d.Page10 = store.SDat(kNumber, store.SDatOrder(state.Lpos));
    const int document = store.SMokList(state.Mpos);
    d.Text1 = store.SMok(kHolder, document);
    d.Text6 = store.SMok(kAuthor, document);
    d.Text3 = store.SMok(kDating, document);
    d.Text2 = PublishedOnOneLine(store.SMok(kPublished, document));
    return d;
}

HeaderFit FitDocumentsHeader(const HeaderGeometry& g, const QString& kurasho,
                             const QString& chosha, const QString& keinen,
                             const std::function<double(const QString&)>& width) {
    HeaderFit f;
    const double limitRight = g.limitLeft + g.limitWidth;
    // 蔵所, at least as wide as the title's centre lies from the left.
    const QString holder = kurasho + QStringLiteral("　");
    f.Text1.left = g.text1Left;
    // The blank added to the holder is measured as a margin and then trimmed from the text that is
    // shown; author and dating are handled the same way.
    f.Text1.width = std::max(width(holder), g.text4Left + g.text4Width / 2);
    f.Text1.text = TrimBlanks(holder);
    // 著者 after the gap that separates Limit from 縦横.
    const double gap = g.command3Left - limitRight;
    const QString author = chosha + QStringLiteral(" ");
    f.Text6.left = f.Text1.left + f.Text1.width + gap;
    f.Text6.width = width(author);
    f.Text6.text = TrimBlanks(author);
    // 系年, ending at Limit's right edge.
    const QString dating = keinen + QStringLiteral("　");
    // With limitRight 700 and the combo's centre at 500, a dating 150 wide still gets 700 - 500 =
    // 200 and starts at 500.
    f.Text3.width = std::max(width(dating), limitRight - (g.comboLeft + g.comboWidth / 2));
    f.Text3.text = TrimBlanks(dating);
    f.Text3.left = limitRight - f.Text3.width;
    // The author keeps its width and the dating gives way. If the author ends at 550 and the
    // dating would start at 500, the dating moves to 550 and shrinks from 200 to 150, still ending
    // at 700.
    if (f.Text6.left + f.Text6.width > f.Text3.left) {
        f.Text3.left = f.Text6.left + f.Text6.width;
        f.Text3.width = limitRight - f.Text3.left;
    }
    return f;
}

} // namespace tavelor
