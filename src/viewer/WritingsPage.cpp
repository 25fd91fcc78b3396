/*
 * Turns a viewer's state and the stored row at its position into the texts and pane contents of
 * one redisplay. BuildWritingsDisplay fills the header and the variant panes first, then lays out
 * a horizontal or a vertical page, and last fills the page boxes and the dating. That order
 * matters, because a vertical page may move the position in the state and the boxes follow the
 * moved position. Field texts are escaped before links, breaks and highlighting are added, and the
 * same marker highlights every pane.
 */
#include "viewer/WritingsPage.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "viewer/Links.h"
#include "viewer/PageHtml.h"
#include "viewer/TextRules.h"
#include "viewer/VerticalPage.h"
#include "viewer/ViewerProfile.h"

#include <cmath>

namespace tavelor {

namespace {

// Scopes of the texts (the search scope tabs).
enum Scope {
    // Scope numbers tell the marker which search tab a text belongs to; they are not Dat fields,
    // which have their own numbers below.
    kScopeSystemText = 0,
    kScopeTranslation = 1,
    kScopeMemo2 = 8,
    kScopeMemo3 = 9,
    kScopeCitations = 10,
};

// Dat fields read here.
enum Field {
    kSysNo = 2,
    kNumber = 4,
    kTitle = 6,
    kCategory = 7,
    kSystemText = 8,
    kSystemText2 = 9,
    kAutograph = 10,
    kCopies = 12,
    kTranslation = 15,
    kDating = 20,
    kMemo2 = 48,
    kMemo3 = 49,
    kCitations = 52,
};

bool isCompact(const CorpusStore& store) {
    return OptionOn(store.Gcm1);
}

// A row is grey while CSel[10] is 1 and its autograph field is empty.
bool isGrey(const CorpusStore& store, int row) {
    return store.CSel[10] == 1 && store.Dat(kAutograph, row).isEmpty();
}

QString greyWrap(const QString& text, bool grey) {
    return grey ? html::GreyOpen + text + html::GreyClose : text;
}

// "n" as num() writes it: the leading number as a plain integer.
QString num(QStringView text) {
    // Going through a number drops leading zeros: "0057" becomes "57".
    return NumText(static_cast<qint64>(std::trunc(Val(text))));
}

// The characters from the 1-based start, at most length of them; a start or
// length past the ends takes what there is.
QStringView mid(QStringView s, int start, int length) {
    return s.mid(start - 1, length);
}

// The value formatted with the digits before the point (zeros in front) and
// two after; empty when the value cannot be shown so.
QString formatted(const QString& value, int integerDigits) {
    double v = 0;
    // A minus sign would end up behind the filling zeros and shift the digits that callers pick by
    // position.
    if (!ReadsAsNumber(value, &v) || v < 0)
        return QString();
    // With four digits, 57.03 becomes "0057.03". 12345.5 becomes "12345.50", one character more
    // than the seven allowed; rightJustified does not shorten it, so the length test below rejects
    // it.
    const QString s = QString::number(v, 'f', 2).rightJustified(integerDigits + 3, QLatin1Char('0'));
    return s.size() == integerDigits + 3 ? s : QString();
}

// The title is split at its first "(": "A (B)" puts "A" into Text4 and "(B)" into Text6. Without a
// bracket Text6 is cleared and Text4 takes the title untrimmed.
void setHeader(WritingsDisplay& d, const CorpusStore& store, int row) {
    d.Bangou = NarrowNumber(store.Dat(kNumber, row));
    const QString& title = store.Dat(kTitle, row);
    d.Caption = QStringLiteral("本文「%1」").arg(title);
    const qsizetype paren = title.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        d.Text4 = TrimBlanks(title.left(paren));
        d.Text6 = title.mid(paren);
    } else {
        d.Text4 = title;
        d.Text6.clear();
    }
    d.Text5 = store.Dat(kCategory, row);
}

// Panes 3 and 4: the chosen variant text and its note.
void setVariantPanes(WritingsDisplay& d, const WritingsViewState& state, const CorpusStore& store,
                     int row, Highlighter& marker) {
    // The two flags choose a pair of scopes. SrkCol translates a scope into the Dat field to read,
    // while the scope itself goes to the marker.
    const TextVariant& v = VariantOf(state.SinSyaFlag, state.TyoKatFlag);
    const int textField = store.SrkCol[static_cast<size_t>(v.textScope)];
    const int noteField = store.SrkCol[static_cast<size_t>(v.noteScope)];
    QString text = LineFeedsToSlash(EscapeCorpusField(store.Dat(textField, row)));
    // The slashes are spaced out before the highlighting, so the replacement works on the text
    // alone and not on marks added by the marker.
    if (textField == kAutograph)
        text.replace(html::SlashMark, QStringLiteral(" / "));
    d.panes[3] = {true, marker.HiLight(text, v.textScope, state.Lpos), PaneBackground(v.background),
                  PaneScroll::None};
    const QString note = LineFeedsToSlash(EscapeCorpusField(store.Dat(noteField, row)));
    d.panes[4] = {true, marker.HiLight(MakeLink(note, store), v.noteScope, state.Lpos), QString(),
                  PaneScroll::None};
    // The look depends on both the autograph and the copies field of the row, not just on the
    // variant shown.
    d.SinSyaButton =
        SinSyaButtonLook(state.SinSyaFlag, store.Dat(kAutograph, row), store.Dat(kCopies, row));
}

// The system text of pane 1 of a horizontal page from field f.
QString horizontalSystemText(const CorpusStore& store, int lpos, int row, int field,
                             Highlighter& marker) {
    // Escaping comes first; done later, it would also escape the markup that the following steps
    // add.
    QString t = TwoLeadingBlanksToWide(EscapeCorpusField(store.Dat(field, row)));
    // With an edition chosen (Gk above 0) the notice is cut out; otherwise it stays and its number
    // becomes a link.
    if (t.contains(kMovedNotice))
        t = store.Gk > 0 ? CutMovedNotice(t) : MakeLinkNo(t);
    return marker.HiLight(t, kScopeSystemText, lpos);
}

// Writes panes 1, 2 and 5 to 7. Panes 3 and 4 must have been filled by setVariantPanes before,
// since here they only get their scrolling.
void hyoujiYoko(WritingsDisplay& d, const WritingsViewState& state, const CorpusStore& store,
                int row, Highlighter& marker) {
    d.KakkoVisible = false;
    const bool grey = isGrey(store, row);
    // Pane 1: the system text; when a search's word is missing from it but
    // the search had hits, the "()" button shows, and unless it is down the
    // second system text (which the search also tests) takes its place.
    QString t = horizontalSystemText(store, state.Lpos, row, kSystemText, marker);
    // HitMiss is asked straight after field 8 was highlighted, before the same marker goes on to
    // other texts. Without hits (Srn is 0) a missing word means nothing, so neither the button nor
    // the second text appears.
    if (marker.HitMiss() && state.Srn > 0) {
        d.KakkoVisible = true;
        if (!state.KakkoDown)
            t = horizontalSystemText(store, state.Lpos, row, kSystemText2, marker);
    }
    // Here the slashes become breaks after the highlighting; in pane 2 they do so before it.
    d.panes[1] = {true, SlashesToBreaks(greyWrap(t, grey)), QString(), PaneScroll::Top};
    // Pane 2: the translation without its bracketed notes.
    QString t2 = LeadingBlankToWide(RemoveNotes(EscapeCorpusField(store.Dat(kTranslation, row))));
    // The notes are already gone at this point, so nothing inside them is linked or highlighted.
    t2 = marker.HiLight(MakeLinkNo(SlashesToBreaks(t2)), kScopeTranslation, state.Lpos);
    d.panes[2] = {true, greyWrap(t2, grey), QString(), PaneScroll::Top};
    // Panes 5 to 7: the user's memos and the citation index.
    d.panes[5] = {true,
                  marker.HiLight(SlashesToBreaks(EscapeHtml(store.Dat(kMemo2, row))), kScopeMemo2,
                                 state.Lpos),
                  QString(), PaneScroll::Top};
    d.panes[6] = {true,
                  marker.HiLight(SlashesToBreaks(EscapeHtml(store.Dat(kMemo3, row))), kScopeMemo3,
                                 state.Lpos),
                  QString(), PaneScroll::Top};
    const QString citations = SlashesToBreaks(EscapeCorpusField(store.Dat(kCitations, row)));
    d.panes[7] = {true, marker.HiLight(MakeLink(citations, store), kScopeCitations, state.Lpos),
                  QString(), PaneScroll::Top};
    // Panes 3 and 4 were written by the redisplay; they scroll back too.
    d.panes[3].scroll = PaneScroll::Top;
    d.panes[4].scroll = PaneScroll::Top;
    // A horizontal page shows one unit and leaves the position in the state as it was.
    d.units = {UnitPos{state.Mpos, state.Lpos}};
}

// Prepares the two column texts of one unit. BuildVerticalPage asks for them by position, so
// everything here has to come from `pos` and not from the state's own Lpos.
VerticalUnit verticalUnit(const UnitPos& pos, const WritingsViewState& state,
                          const CorpusStore& store, Highlighter& marker) {
    const int row = store.DatOrder(pos.Lpos);
    VerticalUnit u;
    u.pos = pos;
    QString t1 = VerticalBlanks(EscapeCorpusField(store.Dat(kSystemText + state.Nok, row)));
    // Only the cutting is done per unit; when no edition is chosen, hyoujiTate makes the links on
    // the joined column.
    if (store.Gk > 0)
        t1 = CutMovedNotice(t1);
    // The final slash goes before the highlighting, while it is still the last character of the
    // text.
    u.t1 = marker.HiLight(DropFinalSlash(t1), kScopeSystemText, pos.Lpos);
    // Folded, t2 stays empty, because pane 2 is not written then.
    if (state.TateFold == 0) {
        QString t2 = DropFinalSlash(VerticalBlanks(EscapeCorpusField(store.Dat(kTranslation, row))));
        u.t2 = marker.HiLight(RemoveNotes(t2), kScopeTranslation, pos.Lpos);
    }
    u.grey = isGrey(store, row);
    return u;
}

// Lays out as many units as fit into the columns and moves the state to the first of them.
// Unfolded, columns A and B go to panes 1 and 2; folded, column A alone is written.
void hyoujiTate(WritingsDisplay& d, WritingsViewState& state, const CorpusStore& store,
                ColumnMeasure& measure, Highlighter& marker) {
    d.KakkoVisible = false;
    const VerticalHeights h =
        WritingsColumnHeights(store.GmL1, store.GmL2, isCompact(store), state.TateFold);
    const bool fold = state.TateFold != 0;
    VerticalRules rules;
    rules.heightA = h.a;
    rules.heightB = h.b;
    // When folded, column B is neither measured nor padded, so it has no say in how many units
    // fit.
    rules.measureB = !fold;
    rules.sepA = fold ? Separator::Single : Separator::Double;
    rules.sepB = Separator::SingleWhenEmpty;
    rules.countSeparator = !fold;
    rules.padA = !fold;
    rules.padB = !fold;
    // A backward page is built from the given position towards earlier units, so its first unit
    // can lie before the position passed in.
    rules.backward = state.PageBack == 1;

    const WritingsWalker walker(store, state.Limit);
    const VerticalPage page = BuildVerticalPage(
        {state.Mpos, state.Lpos}, walker, WritingsProfile().maxPageUnits, rules, measure,
        [&](const UnitPos& pos) { return verticalUnit(pos, state, store, marker); });

    // The state is changed only after the page is complete, because the callback above reads it by
    // reference during the build. BuildWritingsDisplay then reads the new Lpos for the page boxes.
    state.Mpos = page.first.Mpos;
    state.Lpos = page.first.Lpos;
    state.PageUnits = page.PageUnits;
    // The request to page back is used up; left set, the next redisplay would build backwards
    // again.
    state.PageBack = 0;
    d.units = page.shown;

    // Breaks and links are made on the whole column, after the page was measured and put together.
    QString pa = SlashesToBreaks(page.PA);
    if (store.Gk == 0 && pa.contains(kMovedNotice))
        pa = MakeLinkNo(pa);
    d.panes[1] = {true, html::VerticalDiv(h.a) + pa, QString(), PaneScroll::None};
    if (!fold) {
        const QString pb = MakeLinkNo(SlashesToBreaks(page.PB));
        d.panes[2] = {true, html::VerticalDiv(h.b) + pb, QString(), PaneScroll::Start};
    }
}

// A box number is also the number of its Dat field, except for box 0, which reads the system
// number from field 2.
void setPageBoxes(WritingsDisplay& d, const CorpusStore& store, int row) {
    for (const EditionTitle& e : EditionTitles())
        d.Page[e.box] = EditionPageText(e.box, store.Dat(e.box == 0 ? kSysNo : e.box, row));
}

} // namespace

// Example: GmL1 30 and GmL2 20 give 480 and 320 pixels. With TateFold 1, pane 1 gets (30 + 20 + 2)
// * 16 = 832. Compact, both get 16 * 26 = 416, and this test comes first, so folding changes
// nothing there.
VerticalHeights WritingsColumnHeights(int GmL1, int GmL2, bool compact, int TateFold) {
    if (compact)
        return {kVerticalCellPx * kCompactPaneCells, kVerticalCellPx * kCompactPaneCells};
    if (TateFold == 1)
        return {kVerticalCellPx * (GmL1 + GmL2 + 2), kVerticalCellPx * GmL2};
    return {kVerticalCellPx * GmL1, kVerticalCellPx * GmL2};
}

// Picks the parts of a stored value by position and drops their leading zeros. Most boxes first
// bring the number to a fixed width, so that the positions hold for short values too; boxes 32 and
// 36 cut the stored text itself.
QString EditionPageText(int box, const QString& value) {
    if (value.isEmpty() || box == 0)
        return value;
    const QStringView v(value);
    switch (box) {
    // Example: 57.03 is formatted as "0057.03" and shown as "57.3"; the digits after the point are
    // a line number, not a fraction.
    case 22: case 23: case 25: case 28: case 29: {
        const QString s = formatted(value, 4);
        if (s.isEmpty())
            return value;
        return num(mid(s, 1, 4)) + QLatin1Char('.') + num(mid(s, 6, 2));
    }
    // The first of the five digits is a volume, shown only above 1: 20123.05 becomes "2-123.5",
    // and 10123.05 becomes "123.5".
    case 24: {
        const QString s = formatted(value, 5);
        if (s.isEmpty())
            return value;
        const double volume = Val(mid(s, 1, 1));
        const QString prefix = volume > 1 ? num(mid(s, 1, 1)) + QLatin1Char('-') : QString();
        return prefix + num(mid(s, 2, 4)) + QLatin1Char('.') + num(mid(s, 7, 2));
    }
    // The four digits are two pairs, volume and page: 1234.05 becomes "12-34.5".
    case 26: case 27: {
        const QString s = formatted(value, 4);
        if (s.isEmpty())
            return value;
        return num(mid(s, 1, 2)) + QLatin1Char('-') + num(mid(s, 3, 2)) + QLatin1Char('.') +
               num(mid(s, 6, 2));
    }
    // Two characters are kept as they are, the next three are the page and the last two the line:
    // "AB012.05" becomes "AB12.5".
    case 32:
        if (value.contains(QStringLiteral("ﾅｼ")))
            return value;
        return mid(v, 1, 2).toString() + num(mid(v, 3, 3)) + QLatin1Char('.') + num(v.right(2));
    case 36: {
        // A writing the edition lacks is marked "ﾅｼ", shown as stored.
        if (value.contains(QStringLiteral("ﾅｼ")))
            return value;
        // With two or more hyphens, the sixth and seventh characters are kept between page and
        // line: "AB012-1-05" becomes "AB12-1.5". With a single hyphen they are left out:
        // "AB012-05" becomes "AB12.5".
        const QString volume = value.count(QLatin1Char('-')) >= 2 ? mid(v, 6, 2).toString() : QString();
        return mid(v, 1, 2).toString() + num(mid(v, 3, 3)) + volume + QLatin1Char('.') +
               num(v.right(2));
    }
    default: return value;
    }
}

QString HitCounterCaption(int SrnPos, int Srn) {
    return QStringLiteral("%1/%2").arg(SrnPos).arg(Srn);
}

// The loop does not stop at a match, which is how the last of several hits wins. With Srn 0, `hit`
// is not called and SrnPos comes back unchanged.
int CurrentHitNumber(int Srn, int SrnPos, const std::function<UnitPos(int)>& hit,
                     const UnitPos& pos) {
    int found = SrnPos;
    for (int i = 1; i <= Srn; ++i) {
        if (hit(i) == pos)
            found = i;
    }
    return found;
}

WritingsDisplay BuildWritingsDisplay(WritingsViewState& state, const CorpusStore& store,
                                     ColumnMeasure& measure, Highlighter& marker) {
    WritingsDisplay d;
    // Set before the position is checked, so the counter is filled even when there is no unit to
    // show.
    d.Label3 = HitCounterCaption(state.SrnPos, state.Srn);
    const int row = store.DatOrder(state.Lpos);
    // Positions count from 1, and a row below 1 means that the position leads to no Dat row.
    // Leaving here keeps `valid` false and the state untouched.
    if (state.Lpos < 1 || state.Lpos > store.DatOrderCount || row < 1) {
        // No unit to show: the panes are emptied, the boxes stay empty.
        for (int i = 1; i <= WritingsProfile().paneCount; ++i)
            d.panes[static_cast<size_t>(i)] = {true, QString(), QString(), PaneScroll::None};
        return d;
    }
    d.valid = true;
    // The header and the variant panes use the row of the position as it came in, before a
    // vertical page can move it.
    setHeader(d, store, row);
    setVariantPanes(d, state, store, row, marker);
    if (state.Muki1 == 1)
        hyoujiTate(d, state, store, measure, marker);
    else
        hyoujiYoko(d, state, store, row, marker);
    // The page boxes and the dating follow the page's first unit.
    const int firstRow = store.DatOrder(state.Lpos);
    // The row was looked up anew from state.Lpos, since `row` still belongs to the position before
    // the layout.
    setPageBoxes(d, store, firstRow);
    d.Text1 = store.Dat(kDating, firstRow);
    return d;
}

} // namespace tavelor
