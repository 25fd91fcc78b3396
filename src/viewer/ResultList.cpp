/*
 * Turns search hits into the HTML of one list page, working on strings alone. ResultPageOf clamps
 * a wished page and gives the range of hits, ResultListHtml walks that range and appends one
 * ResultEntryHtml per hit to the common head. An entry gets a position in the unit order from the
 * source, maps it through DatOrder to a row and reads the store by that row. Its link carries just
 * the hit's number, which ResultLinkNumber gets back from an address.
 */
#include "viewer/ResultList.h"

#include "platform/NumberText.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "viewer/PageHtml.h"

#include <algorithm>
#include <cmath>

namespace tavelor {

namespace {

// The list's body as designed (the face is the full-width "ＭＳ ゴシック").
const QString kListBody = QStringLiteral(
    "<body bgcolor='white' scroll=auto style='width:98%; margin:auto; margin-top:5px; "
    "line-height:1.4em; font-size:14px; font-family:ＭＳ ゴシック;'>");

// The pieces of an entry.
const QString kEntryOpen = QStringLiteral("<div style='float:left;'>");
const QString kNumberOpen =
    QStringLiteral("<span style='color:#0079af; font-weight: bold; background-color:white ;'>");
// %1 takes the bare hit number, the form of address that ResultLinkNumber can read back.
const QString kLink = QStringLiteral("<a href='%1' style='color:#0079af; text-decoration:none;'>");
const QString kLinkMark = QStringLiteral("●");
const QString kLabelOpen = QStringLiteral(
    "<span style='color:#555555; background-color:transparent; font-weight:normal;'>　〔");
const QString kLabelClose = QStringLiteral("〕</span>");
const QString kPlaceOpen =
    QStringLiteral("</div><div style='float:right; padding-right:10px; color:#777777;'>");
const QString kPlaceClose = QStringLiteral("</div><br>");
const QString kContextOpen = QStringLiteral(
    "<span style='color:#999999; background-color:transparent; font-weight:normal;'>");
const QString kSpanClose = QStringLiteral("</span>");
const QString kBr = QStringLiteral("<br>");
const QString kEntryEnd = QStringLiteral("<br><br>");

// The texts of the label and the place.
const QString kCategoryMark = QStringLiteral("C");
const QString kDatingMark = QStringLiteral("・");
const QString kPageMark = QStringLiteral("頁");
const QString kLineMark = QStringLiteral("行目");
const QString kSystemNumber = QStringLiteral("ｼｽﾃﾑNo.");

// The characters after which an excerpt breaks its line.
const QString kBoxDrawing = QStringLiteral("┘┐─┌└│┼├┤┴┬");

// Dat fields the entries read.
constexpr int kSystemNumberField = 2;
constexpr int kTitleField = 6;
constexpr int kCategoryField = 7;
constexpr int kSystemTextField = 8; // + 1 for the other text variant
constexpr int kDatingField = 20;
constexpr int kPageSearchScope = 11;
// The scopes whose texts the excerpt shows with context, and the memo
// scopes, whose texts hold no markup of the corpus.
constexpr int kContextScopes = 6;
constexpr int kMemoScopeA = 8;
constexpr int kMemoScopeB = 9;

// The field the excerpt of a scope shows. Scope 0 is the text variant shown.
int ExcerptField(const CorpusStore& store, int scope, int nok) {
    // The two system texts lie in neighbouring fields: Nok 0 gives field 8, any other value field
    // 9.
    if (scope == 0)
        return kSystemTextField + (nok == 0 ? 0 : 1);
    // The bounds are tested before SrkCol is indexed; a scope it does not cover yields field 0.
    if (scope < 0 || scope >= static_cast<int>(store.SrkCol.size()))
        return 0;
    return store.SrkCol[static_cast<size_t>(scope)];
}

// The scope decides how much is escaped, so an entry must pass the same scope for its text and for
// both neighbours.
QString Escaped(const QString& text, int scope) {
    return scope == kMemoScopeA || scope == kMemoScopeB ? EscapeHtml(text)
                                                        : EscapeCorpusField(text);
}

bool IsHighSurrogate(const QString& s, qsizetype i) {
    return i >= 0 && i < s.size() && s[i].isHighSurrogate();
}

} // namespace

int PageSizeIndex(int dispN) {
    return dispN >= 0 && dispN < static_cast<int>(kResultPageSizes.size()) ? dispN : 0;
}

int ResultPageSize(int dispN) {
    // PageSizeIndex keeps the index in range, so the result is at least 5 and ResultPageOf can
    // divide by it.
    return kResultPageSizes[static_cast<size_t>(PageSizeIndex(dispN))];
}

// Finds the option by its member pointer instead of repeating the key's name here; the result is
// empty when no option is bound to DispN.
QString PageSizeSettingKey() {
    for (const OptionKey& k : OptionKeys()) {
        if (k.number == &CorpusStore::DispN)
            return QString::fromUtf16(k.key);
    }
    return QString();
}

ResultPage ResultPageOf(int srn, int page, int dispN) {
    ResultPage p;
    // The default page runs from 0 to -1, so the loop in ResultListHtml makes no entry.
    if (srn <= 0)
        return p;
    const int n = ResultPageSize(dispN);
    // Rounds up: 23 hits at 10 a page give 2 + 1 = 3 pages. As srn is at least 1 here, PageMax is
    // too, which std::clamp needs for its bounds to be in order.
    p.PageMax = srn / n + (srn % n > 0 ? 1 : 0);
    p.Page = std::clamp(page, 1, p.PageMax);
    // Hits count from 1 and both ends are included: page 3 of 23 hits at 10 a page runs from 21 to
    // min(30, 23) = 23.
    p.first = (p.Page - 1) * n + 1;
    p.last = std::min(p.Page * n, srn);
    return p;
}

QString HitCountCaption(int srn) {
    return result_list_text::HitsBefore + NumText(static_cast<qint32>(srn)) +
           result_list_text::HitsAfter;
}

QString PageCaption(int page, int pageMax) {
    return NumText(static_cast<qint32>(page)) + QLatin1Char('/') +
           NumText(static_cast<qint32>(pageMax)) + result_list_text::PageAfter;
}

QString ResultListHead() {
    return Skeleton(kListBody, BodyOptions());
}

QString ResultListHtml(const CorpusStore& store, const ResultListSource& source,
                       const ResultPage& page) {
    QString s = ResultListHead();
    for (int i = page.first; i <= page.last; ++i)
        s += ResultEntryHtml(store, source, i);
    return s;
}

// Only the half-width parenthesis cuts. "AB (1) C" first becomes "AB(1)C" and then "AB"; a title
// that starts with "(" comes out empty.
QString ResultTitle(const QString& title) {
    QString t = title;
    t.remove(QLatin1Char(' '));
    const qsizetype paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t.truncate(paren);
    return t;
}

QString UnitPlaceText(const CorpusStore& store, int row) {
    const int gk = store.Gk;
    // An edition number that GkName does not cover is treated like 0 and shows the system number.
    if (gk <= 0 || gk >= static_cast<int>(store.GkName.size()))
        return kSystemNumber + store.Dat(kSystemNumberField, row);
    const double p = Val(store.Dat(gk, row));
    // The line is the first two digits after the point, a missing second
    // digit counting as 0 (123.5 is line 50).
    const QString text = NumText(p);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    int line = 0;
    if (point >= 0) {
        const QString digits = (text.mid(point + 1) + QStringLiteral("00")).left(2);
        line = digits.toInt();
    }
    const double page = std::floor(p);
    return store.GkName[static_cast<size_t>(gk)] + NumText(page) + kPageMark +
           NumText(static_cast<qint32>(line)) + kLineMark;
}

QString PageSearchValue(const QString& value) {
    const qsizetype point = value.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return value;
    // mid(point) still includes the point, so just the fraction is formatted as a number; what
    // stands before it is passed on as text, unchanged.
    return value.left(point) + FormatNumberText(QStringView(value).mid(point), 0, 2);
}

ExcerptParts TrimExcerpt(const QString& pre, const QString& text, const QString& post) {
    ExcerptParts e{pre, text, post};
    // Lengths are in UTF-16 units, so a character outside the BMP counts as two.
    if (text.size() > kExcerptLimit) {
        e.pre.clear();
        e.post.clear();
        return e;
    }
    if (pre.size() + text.size() + post.size() <= kExcerptLimit)
        return e;
    // The text is at most 140 long here, so h is never negative. A text of 101 gives 19.5 and h =
    // 20, one of 103 gives 18.5 and h = 18. What a short neighbour leaves unused is not handed to
    // the other one.
    const qsizetype h = RoundHalfEven((kExcerptLimit - static_cast<double>(text.size())) / 2);
    if (e.pre.size() > h) {
        e.pre = e.pre.right(h);
        // Half a character at the cut goes too.
        if (!e.pre.isEmpty() && e.pre[0].isLowSurrogate())
            e.pre.remove(0, 1);
    }
    if (e.post.size() > h) {
        e.post.truncate(h);
        // This cut can leave the first half of a pair at the end. With h = 0 the string is empty
        // and the index is -1, which IsHighSurrogate answers with false.
        if (IsHighSurrogate(e.post, e.post.size() - 1))
            e.post.chop(1);
    }
    return e;
}

bool HasBoxDrawing(const QString& text) {
    for (QChar c : text) {
        if (kBoxDrawing.contains(c))
            return true;
    }
    return false;
}

int ResultLinkNumber(const QString& address) {
    // lastIndexOf gives -1 for a character that is missing, so an address with neither is read
    // from its start: "12" and "x/12" both name hit 12.
    const qsizetype cut =
        std::max(address.lastIndexOf(QLatin1Char('/')), address.lastIndexOf(QLatin1Char(':')));
    const QString tail = address.mid(cut + 1);
    // Nine digits stay below the largest int, so toInt cannot overflow.
    if (tail.isEmpty() || tail.size() > 9)
        return 0;
    // Just ASCII digits pass; a sign or a full-width digit makes the address name no hit.
    for (QChar c : tail) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return tail.toInt();
}

QString ResultEntryHtml(const CorpusStore& store, const ResultListSource& source, int i) {
    const int u = source.getSr(i, 1);
    // u is a place in the unit order and row the record found there. The neighbours further down
    // are u - 1 and u + 1 mapped through DatOrder, not the rows next to this one.
    const int row = store.DatOrder(u);
    const int srk = source.Srk();
    const QString number = NumText(static_cast<qint32>(i));

    // The number and the link with the title.
    QString s = kEntryOpen + QLatin1Char(' ') + number + kNumberOpen + kLink.arg(number) +
                kLinkMark + EscapeHtml(ResultTitle(store.Dat(kTitleField, row))) +
                QStringLiteral("</a>") + kSpanClose;

    // The grey label: category and dating, or the edition and the page found.
    if (srk < kPageSearchScope) {
        s += kLabelOpen + kCategoryMark + EscapeHtml(store.Dat(kCategoryField, row)) + kDatingMark +
             EscapeHtml(store.Dat(kDatingField, row)) + kLabelClose;
    } else {
        const int srGk = source.SrGk();
        // Column 0 of a page search stands for the system number, which is shown as stored; a real
        // edition column goes through PageSearchValue.
        const int column = srGk == 0 ? kSystemNumberField : srGk;
        QString v = store.Dat(column, row);
        if (srGk > 0)
            v = PageSearchValue(v);
        // The name is looked up with its own bounds check, so a column without an edition name
        // gets an empty one and the value is still shown.
        const QString edition = srGk >= 0 && srGk < static_cast<int>(store.GkName.size())
                                    ? store.GkName[static_cast<size_t>(srGk)]
                                    : QString();
        s += kLabelOpen + EscapeHtml(edition) + QLatin1Char(' ') + EscapeHtml(v) + kLabelClose;
    }

    // The place in the chosen edition.
    s += kPlaceOpen + EscapeHtml(UnitPlaceText(store, row)) + kPlaceClose;

    // The excerpt, with the neighbours in the unit order as context.
    const int f = ExcerptField(store, srk, source.Nok());
    const QString t = store.Dat(f, row);
    // The first and the last unit lack a neighbour on one side and get an empty string there.
    // Neighbours are taken by order alone, without asking whether they belong to the same writing.
    const QString pre = u > 1 ? store.Dat(f, store.DatOrder(u - 1)) : QString();
    const QString post = u < store.DatOrderCount ? store.Dat(f, store.DatOrder(u + 1)) : QString();
    const ExcerptParts e = TrimExcerpt(pre, t, post);

    // Escaping comes after trimming, so the limit counts characters of the text and no entity is
    // cut in half. It comes before HiLight, which expects HTML and whose marks must not be
    // escaped.
    QString text = Escaped(e.text, srk);
    if (srk < kPageSearchScope)
        text = source.HiLight(text, srk, u);
    // Tests the unescaped excerpt, so the markup added above plays no part.
    if (HasBoxDrawing(e.text))
        text += kBr;
    // Scopes 0 to 5 show the neighbours. From 6 on the unit's text stands alone, and TrimExcerpt
    // has left that text whole whatever its length.
    if (srk < kContextScopes) {
        QString after = kContextOpen + Escaped(e.post, srk) + kSpanClose;
        if (HasBoxDrawing(e.post))
            after += kBr;
        text = kContextOpen + Escaped(e.pre, srk) + kSpanClose + text + after;
    }
    return s + text + kEntryEnd;
}

} // namespace tavelor
