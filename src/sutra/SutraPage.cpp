/*
 * Turns a viewer state and the store into a SutraDisplay, the complete set of texts a window then
 * writes out. BuildSutraDisplay first brings the row into the table, fills the header boxes, and
 * hands the panes to the horizontal or the vertical builder. The vertical one changes the state as
 * well, moving the row to the first line of the page it made, so the caller has to take the state
 * back afterwards.
 */
#include "sutra/SutraPage.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "sutra/SutraWalker.h"
#include "viewer/PageHtml.h"
#include "viewer/TextRules.h"
#include "viewer/VerticalPage.h"
#include "viewer/ViewerProfile.h"
#include "viewer/WritingsPage.h"

namespace tavelor {

namespace {

// Field numbers 1, 10, 11 and 12 are also the indices of the page boxes that show them, and the
// pane fields 13, 15, 17 and 36 match kSutraTagField.
enum Field {
    kNumber = 1,
    kSutraName = 8,
    kChapter = 9,
    kZoukyouPage = 10,
    kKaiketsuPage = 11,
    kTaiyakuPage = 12,
    kShindoku = 13,
    kKundoku = 15,
    kGendaigo = 17,
    kBikou = 31,
    kMemo = 36,
};

QString field(const CorpusStore& store, int f, int row) {
    return store.Hok(f, row);
}

void hyoujiYoko(SutraDisplay& d, const SutraViewState& state, const CorpusStore& store,
                const SutraChapters& chapters, Highlighter& marker) {
    const int row = state.Lpos;
    const QString shindoku = TwoLeadingBlanksToWide(EscapeCorpusField(field(store, kShindoku, row)));
    d.panes[3] = {true, marker.HiLight(shindoku, kSutraShindoku, row), QString(), PaneScroll::Top};
    const QString kundoku = TwoLeadingBlanksToWide(EscapeCorpusField(field(store, kKundoku, row)));
    d.panes[1] = {true, marker.HiLight(kundoku, kSutraKundoku, row), QString(), PaneScroll::Top};
    // Breaks are put in after the escaping, so the escaping cannot touch them; the marking comes
    // last and works on the finished text.
    const QString gendaigo =
        SlashesToBreaks(LeadingBlankToWide(EscapeCorpusField(field(store, kGendaigo, row))));
    d.panes[2] = {true, marker.HiLight(gendaigo, kSutraGendaigo, row), QString(), PaneScroll::Top};
    const QString memo = SlashesToBreaks(EscapeHtml(field(store, kMemo, row)));
    d.panes[4] = {true, marker.HiLight(memo, kSutraMemo, row), QString(), PaneScroll::Top};
    d.units = {UnitPos{chapters.chapterOf(row), row}};
}

VerticalUnit verticalUnit(const UnitPos& pos, const SutraViewState& state, const CorpusStore& store,
                          Highlighter& marker) {
    VerticalUnit u;
    u.pos = pos;
    u.t1 = marker.HiLight(VerticalBlanks(EscapeCorpusField(field(store, kKundoku, pos.Lpos))),
                          kSutraKundoku, pos.Lpos);
    // One flag picks both the companion field and its highlight scope; they must change together,
    // or hits would be marked under another tab's scope.
    const bool shinKun = state.ShinKun == 1;
    // The slashes stay in the unit's text until the whole pane is converted, so a final one is
    // dropped here to keep it from ending the line with an extra break.
    const QString t2 = DropFinalSlash(
        VerticalBlanks(EscapeCorpusField(field(store, shinKun ? kShindoku : kGendaigo, pos.Lpos))));
    u.t2 = marker.HiLight(t2, shinKun ? kSutraShindoku : kSutraGendaigo, pos.Lpos);
    return u;
}

void hyoujiTate(SutraDisplay& d, SutraViewState& state, const CorpusStore& store,
                const SutraChapters& chapters, ColumnMeasure& measure, Highlighter& marker) {
    const SutraColumnHeights h =
        SutraHeights(store.HmL1, store.HmL2, OptionOn(store.Gcm1), state.ShinKun);
    VerticalRules rules;
    rules.heightA = h.first;
    rules.heightB = h.second;
    rules.sepA = Separator::Double;
    rules.sepB = Separator::SingleWhenEmpty;
    rules.backward = state.TateBack == 1;

    const SutraWalker walker(chapters, state.Limit);
    // The page builder fetches its lines through the callback, which captures by reference and so
    // relies on the state staying unchanged until the builder returns.
    const VerticalPage page = BuildVerticalPage(
        walker.at(state.Lpos), walker, SutraProfile().maxPageUnits, rules, measure,
        [&](const UnitPos& pos) { return verticalUnit(pos, state, store, marker); });

    // The backward flag is cleared along with the move: if a page ending at row 40 starts at 36,
    // Lpos becomes 36, and a redraw with the flag still set would build a page ending at 36.
    state.Lpos = page.first.Lpos;
    state.TateStep = page.PageUnits;
    state.TateBack = 0;
    d.units = page.shown;

    d.panes[1] = {true, html::VerticalDiv(h.first) + SlashesToBreaks(page.PA), QString(),
                  PaneScroll::Start};
    d.panes[state.ShinKun == 1 ? 3 : 2] = {true, html::VerticalDiv(h.second) + SlashesToBreaks(page.PB),
                                           QString(), PaneScroll::Start};
}

} // namespace

QString SutraCaption(const QString& sutra, const QString& chapter) {
    // Trimming removes the joining blank when either name is empty, so two empty names give a
    // caption with nothing between the brackets.
    return QStringLiteral("経文「%1」").arg(TrimBlanks(sutra + QLatin1Char(' ') + chapter));
}

SutraColumnHeights SutraHeights(int HmL1, int HmL2, bool compact, int ShinKun) {
    // The compact display comes first and ignores both settings and ShinKun. Otherwise, with HmL1
    // = 20 and HmL2 = 30, the first pane is 20 cells high, or 30 when ShinKun is 1.
    if (compact)
        return {kVerticalCellPx * kCompactPaneCells, kVerticalCellPx * kCompactPaneCells};
    if (ShinKun == 1)
        return {kVerticalCellPx * HmL2, kVerticalCellPx * HmL1};
    return {kVerticalCellPx * HmL1, kVerticalCellPx * HmL2};
}

SutraDisplay BuildSutraDisplay(SutraViewState& state, const CorpusStore& store,
                               ColumnMeasure& measure, Highlighter& marker) {
    SutraDisplay d;
    d.Label3 = HitCounterCaption(state.SrnPos, state.Srn);
    const SutraChapters chapters(store);
    // The clamped row is stored back into the state. It is 0 only when the table has no rows,
    // which makes the next test a check for emptiness.
    state.Lpos = chapters.clampRow(state.Lpos);
    if (state.Lpos == 0) {
        // An empty table: the panes are emptied, the boxes stay empty.
        for (int i = 1; i <= SutraProfile().paneCount; ++i)
            d.panes[static_cast<size_t>(i)] = {true, QString(), QString(), PaneScroll::None};
        d.Caption = SutraCaption(QString(), QString());
        return d;
    }
    d.valid = true;
    const int row = state.Lpos;
    d.Mpos = field(store, kChapter, row);
    d.Page[1] = field(store, kNumber, row);
    d.Text4 = field(store, kSutraName, row) + field(store, kBikou, row);
    d.Text5 = d.Mpos;
    d.Caption = SutraCaption(field(store, kSutraName, row), d.Mpos);
    if (state.Muki1 == 1)
        hyoujiTate(d, state, store, chapters, measure, marker);
    else
        hyoujiYoko(d, state, store, chapters, marker);
    // The page numbers follow the page's first line.
    const int first = state.Lpos;
    d.Page[10] = field(store, kZoukyouPage, first);
    // Formatted with two decimals, so a stored 12 shows as 12.00, while the box before it shows
    // its field as stored.
    d.Page[11] = FormatNumberText(field(store, kKaiketsuPage, first), 0, 2);
    d.Page[12] = FormatNumberText(field(store, kTaiyakuPage, first), 0, 2);
    return d;
}

} // namespace tavelor
