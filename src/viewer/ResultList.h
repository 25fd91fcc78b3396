#pragma once
// The result list of a writings viewer, without a window: the pages of hits,
// the HTML of one page (a numbered link with the writing's title per hit, a
// grey label, the unit's place in the chosen edition and an excerpt of the
// searched text with the hit words marked) and what a click in it names.
//
// The list window (viewer/widgets/Form4.h) reads the hits of its viewer
// through a ResultListSource and shows ResultListHtml():
//
//   const ResultPage p = ResultPageOf(source.Srn(), Page, Store().DispN);
//   pane->setDocument(ResultListHtml(Store(), source, p));
//   Label1 = HitCountCaption(source.Srn()); Label2 = PageCaption(p.Page, p.PageMax);
//
// Every text goes into the HTML escaped: titles and corpus texts keep only the
// corpus's own line breaks as markup, memos none.

#include <QString>
#include <array>

namespace tavelor {

class CorpusStore;

// The captions of the list window.
namespace result_list_text {
inline const QString Caption = QStringLiteral("検索結果一覧");
inline const QString HitsBefore = QStringLiteral("検索結果"); // "検索結果" 23 "件"
inline const QString HitsAfter = QStringLiteral("件");
inline const QString PageAfter = QStringLiteral("ページ"); // 2 "/" 3 "ページ"
inline const QString First = QStringLiteral("|<");
inline const QString Previous = QStringLiteral("<");
inline const QString Next = QStringLiteral(">");
inline const QString Last = QStringLiteral(">|");
// The page sizes the options offer, by the setting DispN (0..3).
inline const std::array<QString, 4> PageSizeCaptions = {QStringLiteral("5"), QStringLiteral("10"),
                                                        QStringLiteral("20"), QStringLiteral("50")};
} // namespace result_list_text

// The page sizes by DispN.
inline constexpr std::array<int, 4> kResultPageSizes = {5, 10, 20, 50};

// The option a DispN selects: a value outside 0..3 (a hand-edited setting)
// counts as 0.
int PageSizeIndex(int dispN);
// The entries per page for a DispN.
int ResultPageSize(int dispN);

// The settings key of the page size ("DispN" in "@設定").
QString PageSizeSettingKey();

// One page of the list.
struct ResultPage {
    int Page = 0;    // 1..PageMax; 0 without hits
    int PageMax = 0; // 0 without hits
    int first = 0;   // the hits listed: first..last (none when first > last)
    int last = -1;
};

// The page `page` of `srn` hits, `dispN` choosing the page size. Without hits
// the page is 0 of 0; a page outside 1..PageMax is taken as the nearest one.
ResultPage ResultPageOf(int srn, int page, int dispN);

// "検索結果23件" and "3/3ページ".
QString HitCountCaption(int srn);
QString PageCaption(int page, int pageMax);

// The hits of the viewer, as the list reads them.
class ResultListSource {
public:
    virtual ~ResultListSource() = default;
    virtual int Srn() const = 0;
    // The scope searched (0..10 a scope tab, 11 a page search) and the
    // edition column of a page search (0 the system number).
    virtual int Srk() const = 0;
    virtual int SrGk() const = 0;
    // The text variant shown (0: the system text).
    virtual int Nok() const = 0;
    // Hit i: j = 0 its writing's position, j = 1 its unit's position in
    // DatOrder.
    virtual int getSr(int i, int j) const = 0;
    // The HTML text of the unit at position lpos with the hits of the search
    // of this scope marked.
    virtual QString HiLight(const QString& html, int scope, int lpos) const = 0;
};

// The head of every list document: doctype, the hit and link styles, the body.
QString ResultListHead();

// The whole document of one page.
QString ResultListHtml(const CorpusStore& store, const ResultListSource& source,
                       const ResultPage& page);

// The HTML of hit i (its number, link, label, place and excerpt).
QString ResultEntryHtml(const CorpusStore& store, const ResultListSource& source, int i);

// --- The parts of an entry ------------------------------------------------

// The title of a writing as the list shows it: without half-width blanks and
// without what follows the first "(".
QString ResultTitle(const QString& title);

// The unit's place in the edition Gk: "定本123頁5行目" (Gk > 0, the edition's
// short name, the page, the two digits after the point as the line), or
// "ｼｽﾃﾑNo." and the system number (Gk 0).
QString UnitPlaceText(const CorpusStore& store, int row);

// The value a page search found, as its label shows it: the value of the
// edition column with two digits after its last "." ("123.5" -> "123.50");
// a value without "." as it is.
QString PageSearchValue(const QString& value);

// The length an excerpt comes to.
inline constexpr int kExcerptLimit = 140;

// An excerpt: the unit's text and what the neighbouring units add.
struct ExcerptParts {
    QString pre;
    QString text;
    QString post;
};
// A text longer than the limit stands alone; else, when the three together
// are longer than the limit, the neighbours give (limit - length) / 2
// characters each (halves to even), the end of the previous one and the
// start of the next one; else both stay whole. A surrogate pair is never cut.
ExcerptParts TrimExcerpt(const QString& pre, const QString& text, const QString& post);

// Whether the text holds one of the box-drawing characters that the list
// follows with a line break.
bool HasBoxDrawing(const QString& text);

// The hit a link of the list names: the number its address ends with (after
// the last "/" or ":"); 0 for any other address.
int ResultLinkNumber(const QString& address);

} // namespace tavelor
