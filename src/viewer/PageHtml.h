#pragma once
// The HTML of the text viewers' panes: the pieces of the skeleton documents
// that a layout writes once into each pane, the pieces the page builder puts
// into their bodies, the escaping of corpus text and memos, and the scripts
// the window runs in the panes (our own scripts run in an isolated world;
// the documents themselves never hold script).
//
// A skeleton is  doctype + hit style + link style + body tag.  The body tags
// are the designed ones with three adaptations for the engine we show them
// in: the face "ＭＳ ゴシック" is named through PaneFontFamily() (Noto Sans
// Mono CJK JP first, so that every pane and the measuring pane lay out with
// the same fixed-pitch face), the background is written as "#RRGGBB" in the
// style, and a vertical pane carries its wheel step as data-wheel for the
// injected wheel script.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavelor {

namespace html {

// The pieces every skeleton starts with.
inline const QString Doctype = QStringLiteral("<!DOCTYPE html>");
inline const QString HitStyle = QStringLiteral(
    "<style>span{ color:black; font-weight: bold; background-color: yellow; }</style>");
inline const QString LinkStyle =
    QStringLiteral("<style>a{ color:blue; text-decoration:none; }</style>");

// Vertical pages: a page's block stands at the right edge of its pane, where
// the text begins (an engine lays a vertical block in a horizontal page out
// as wide as its columns, at the left, unless told otherwise).
inline const QString VerticalBlockStyle = QStringLiteral("<style>div{ margin-left:auto; }</style>");

// The body tags as designed (the font name is the full-width "ＭＳ ゴシック").
// Writings viewer: BA panes 1-2, BB pane 3, BC panes 4-5, BD panes 6-7, BV
// the vertical panes.
inline const QString BodyA = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:5px; line-height:1.4em; "
    "font-size:16px; font-family:ＭＳ ゴシック;'>");
inline const QString BodyB = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:0px; line-height:1.3em; "
    "font-size:16px; font-family:ＭＳ ゴシック;'>");
inline const QString BodyC = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:0px; line-height:1.3em; "
    "font-size:14px; font-family:ＭＳ ゴシック;'>");
inline const QString BodyD = QStringLiteral(
    "<body scroll=auto style='width:97%; margin:auto; margin-top:0px; line-height:1.3em; "
    "font-size:14px; font-family:ＭＳ ゴシック;'>");
inline const QString BodyV = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:8px; line-height:1.5em; "
    "font-size:16px; font-family:ＭＳ ゴシック;'>");
// Sutra and documents viewers: B5 panes 1-2, B0 pane 3, B1 the memo pane.
inline const QString& Body5 = BodyA; // the same tag
inline const QString Body0 = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:0px; line-height:1.4em; "
    "font-size:16px; font-family:ＭＳ ゴシック;'>");
inline const QString Body1 = QStringLiteral(
    "<body scroll=auto style='width:98%; margin:auto; margin-top:1px; line-height:1.3em; "
    "font-size:14px; font-family:ＭＳ ゴシック;'>");

// Records window: the large pane (the introduction) and the six small ones.
inline const QString RecordsBodyLarge = QStringLiteral(
    "<body scroll=auto bgcolor=#FEF6EA text=#0A7576 style='width:98%; margin:auto; "
    "margin-top:5px; line-height:1.6em; font-size:14px; font-family:ＭＳ ゴシック;'>");
inline const QString RecordsBodySmall = QStringLiteral(
    "<body scroll=auto bgcolor=#FEF6EA text=#0A7576 style='width:98%; margin:auto; "
    "margin-top:3px; line-height:1.2em; font-size:13.5px; font-family:ＭＳ ゴシック;'>");

// The face the designs name, and the CSS list that stands for it.
inline const QString DesignFace = QStringLiteral("ＭＳ ゴシック");
QString PaneFontFamily();

// The span that shows a unit grey (units without an autograph while the
// autograph filter is on), and its end.
inline const QString GreyOpen = QStringLiteral(
    "<span style='color:#BBBBBB; background-color:transparent; font-weight:normal;'>");
inline const QString GreyClose = QStringLiteral("</span>");

// A line break in a pane, and the mark that stands for one in stored texts.
inline const QString Br = QStringLiteral("<BR>");
inline const QString SlashMark = QStringLiteral("／");

// The block of a vertical page: a DIV of the given height in pixels whose
// text runs top to bottom in columns right to left. It is never closed.
QString VerticalDiv(int heightPx);

// The width of one column of a vertical page, in pixels.
inline constexpr int kColumnPx = 24;

} // namespace html

// A pane background given as a number whose hex digits are read as RRGGBB
// (16709354 = 0xFEF6EA is "#FEF6EA"): the "#RRGGBB" text.
QString PaneBackground(std::uint32_t number);

// The designed pane background numbers.
inline constexpr std::uint32_t kBgSystemText = 15987674; // #F3F3DA
inline constexpr std::uint32_t kBgReading = 16709354;    // #FEF6EA
inline constexpr std::uint32_t kBgCopies = 15332093;     // #E9F2FD
inline constexpr std::uint32_t kBgWhite = 16777215;      // #FFFFFF

// How a skeleton's body is adapted.
struct BodyOptions {
    std::optional<std::uint32_t> background; // none: the engine's default
    bool scrollBarsOff = false; // overflow hidden (a pane that covers another)
    double wheelStep = 0;       // CSS pixels a wheel notch scrolls sideways; 0: none
};

// The designed body tag with the font list, the background, the overflow and
// the wheel step written in.
QString AdaptBody(const QString& designedBody, const BodyOptions& options);

// A whole skeleton document: doctype, hit style, link style (and for a
// vertical page the block style), adapted body.
QString Skeleton(const QString& designedBody, const BodyOptions& options, bool vertical = false);

// --- Escaping ---------------------------------------------------------------

// User text (memos, queries) for HTML: "&", "<" and ">" as entities.
QString EscapeHtml(const QString& text);

// Corpus text for HTML: escaped as EscapeHtml, except the corpus's own markup
// that the pages keep (KeptCorpusMarkup()), which stays as it stands.
QString EscapeCorpusField(const QString& text);

// The one list of corpus markup that goes into a pane as markup: a literal
// line break "<BR>" (any letter case). Everything else is escaped.
const QStringList& KeptCorpusMarkup();

// --- Scripts ----------------------------------------------------------------

// A text as a JavaScript string literal (double-quoted, safe to put into a
// script whatever the text holds).
QString JsString(const QString& text);

// The wheel script injected into every pane: over a body that carries a wheel
// step (a vertical pane) a wheel turn towards the user scrolls one step to
// the left, away from the user one step to the right; with Ctrl held the
// wheel does nothing. The listener is registered as not passive, so that it
// can stop the engine's own scrolling and zooming.
QString WheelScript();

// How a pane is scrolled after its body is written.
enum class PaneScroll {
    None,
    Top,   // back to the top left (horizontal pages)
    Start, // far right: the start of a right-to-left vertical page
};

// The script that writes a pane's body in one go: the body's inner HTML, then
// the background when one is given, then the scroll.
QString BodyWriteScript(const QString& bodyHtml, const QString& background, PaneScroll scroll);

// The script that turns the document a pane shows into another document
// (a skeleton) in place: the head's elements and the body's and root's
// attributes become the new document's, the body its (empty) content, and
// the pane is scrolled back to the top left. Run in the same call as the
// body write that follows, the pane goes from its last page to the next one
// without showing the empty skeleton between them.
QString SkeletonSwapScript(const QString& document);

// The script that measures vertical blocks in the measuring pane: each item
// (a DIV opening and its content) is laid out in a box of its own, and the
// script returns the offsetWidth of each item's first DIV, in pixels, as an
// array in the order of the items. The body is left empty.
QString MeasureScript(const std::vector<QString>& items);

} // namespace tavelor
