/*
 * Builds the strings that make up a pane: skeleton documents, escaped text for their bodies, and
 * the scripts that write, swap and measure them. A designed body tag goes through AdaptBody into
 * Skeleton, and a skeleton can replace a shown document through SkeletonSwapScript. The script
 * builders quote their HTML with JsString themselves, so callers pass it unquoted.
 */
#include "viewer/PageHtml.h"

#include "platform/NumberText.h"

namespace tavelor {

namespace html {

QString PaneFontFamily() {
    // Double quotes: the body's style attribute is in single quotes.
    return QStringLiteral("\"Noto Sans Mono CJK JP\",\"%1\",\"MS Gothic\",monospace").arg(DesignFace);
}

QString VerticalDiv(int heightPx) {
    return QStringLiteral("<DIV style='height:%1px; writing-mode:tb-rl;'>").arg(heightPx);
}

} // namespace html

QString PaneBackground(std::uint32_t number) {
    // The mask drops the top byte and the zero fill keeps six digits, so 255 becomes #0000FF.
    return QStringLiteral("#%1").arg(number & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString AdaptBody(const QString& designedBody, const BodyOptions& options) {
    QString body = designedBody;
    const QString designedFont = QStringLiteral("font-family:%1;").arg(html::DesignFace);
    QString style = QStringLiteral("font-family:%1;").arg(html::PaneFontFamily());
    if (options.background)
        style += QStringLiteral(" background-color:%1;").arg(PaneBackground(*options.background));
    if (options.scrollBarsOff)
        style += QStringLiteral(" overflow:hidden;");
    // The extra declarations travel in the replacement of the designed font declaration, so a body
    // tag without that exact text gets no font list, background or overflow.
    body.replace(designedFont, style);
    if (options.wheelStep > 0)
        body.replace(QStringLiteral("<body "),
                     QStringLiteral("<body data-wheel='%1' ").arg(NumText(options.wheelStep)));
    return body;
}

QString Skeleton(const QString& designedBody, const BodyOptions& options, bool vertical) {
    return html::Doctype + html::HitStyle + html::LinkStyle +
           (vertical ? html::VerticalBlockStyle : QString()) + AdaptBody(designedBody, options);
}

const QStringList& KeptCorpusMarkup() {
    static const QStringList list{QStringLiteral("<BR>")};
    return list;
}

namespace {

void appendEscaped(QString& out, QChar c) {
    switch (c.unicode()) {
    case '&': out += QLatin1String("&amp;"); break;
    case '<': out += QLatin1String("&lt;"); break;
    case '>': out += QLatin1String("&gt;"); break;
    default: out += c; break;
    }
}

bool needsEscape(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '&' || u == '<' || u == '>')
            return true;
    }
    return false;
}

} // namespace

QString EscapeHtml(const QString& text) {
    if (!needsEscape(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text)
        appendEscaped(out, c);
    return out;
}

QString EscapeCorpusField(const QString& text) {
    if (!needsEscape(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (view[i] == QLatin1Char('<')) {
            bool kept = false;
            for (const QString& markup : KeptCorpusMarkup()) {
                if (view.mid(i, markup.size()).compare(markup, Qt::CaseInsensitive) == 0) {
                    out += view.mid(i, markup.size());
                    // Stops on the last character of the match, since the loop adds one: a
                    // four-character match at 10 sets i to 13, and scanning resumes at 14.
                    i += markup.size() - 1;
                    kept = true;
                    break;
                }
            }
            if (kept)
                continue;
        }
        appendEscaped(out, view[i]);
    }
    return out;
}

QString JsString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // Keeps a closing script tag from appearing literally, should the string stand inside an
        // HTML script element.
        case '<': out += QLatin1String("\\u003c"); break;
        // Older JavaScript engines treat U+2028 and U+2029 as line ends, which would break off the
        // string literal.
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default:
            // The remaining control characters become four-digit escapes; a tab, for example, ends
            // in 0009.
            if (u < 0x20)
                out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
            break;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Ctrl is handled before the step is tested, so zooming is stopped in panes without a step too. A
// missing data-wheel parses to NaN, which fails the test for a positive step and leaves the
// engine's own scrolling in place.
QString WheelScript() {
    return QStringLiteral(
        "window.addEventListener('wheel', function (e) {"
        "  var b = document.body;"
        "  var step = b ? parseFloat(b.getAttribute('data-wheel')) : 0;"
        "  if (e.ctrlKey) { e.preventDefault(); return; }"
        "  if (!(step > 0)) return;"
        "  e.preventDefault();"
        "  if (e.deltaY > 0) window.scrollBy(-step, 0);"
        "  else if (e.deltaY < 0) window.scrollBy(step, 0);"
        "}, {passive: false});");
}

// The HTML enters as the argument of a function called on the spot, which returns 1 once written
// and 0 when there is no body. The scroll comes last because its reach depends on the new content;
// 100000 is meant to overshoot, and the engine stops at the edge.
QString BodyWriteScript(const QString& bodyHtml, const QString& background, PaneScroll scroll) {
    QString script;
    script.reserve(bodyHtml.size() + 200);
    script += QLatin1String("(function(h){var b=document.body;if(!b)return 0;b.innerHTML=h;");
    if (!background.isEmpty())
        script += QStringLiteral("b.style.backgroundColor=%1;").arg(JsString(background));
    switch (scroll) {
    case PaneScroll::None: break;
    case PaneScroll::Top: script += QLatin1String("window.scrollTo(0,0);"); break;
    case PaneScroll::Start: script += QLatin1String("window.scrollBy(100000,0);"); break;
    }
    script += QLatin1String("return 1;})(");
    script += JsString(bodyHtml);
    script += QLatin1Char(')');
    return script;
}

// The new document is parsed apart from the shown one and checked first, so a result of 0 means
// the pane was left untouched. Old attributes are removed from last to first because the list
// shrinks with each removal; counting upwards would skip some.
QString SkeletonSwapScript(const QString& document) {
    QString script = QStringLiteral(
        "(function(s){var n=new DOMParser().parseFromString(s,'text/html');"
        "var h=document.head,b=document.body,r=document.documentElement;"
        "if(!h||!b||!n.head||!n.body)return 0;"
        "function attrs(to,from){for(var i=to.attributes.length-1;i>=0;i--)"
        "to.removeAttribute(to.attributes[i].name);"
        "for(var j=0;j<from.attributes.length;j++)"
        "to.setAttribute(from.attributes[j].name,from.attributes[j].value);}"
        "while(h.firstChild)h.removeChild(h.firstChild);"
        "for(var k=0;k<n.head.childNodes.length;k++)"
        "h.appendChild(document.importNode(n.head.childNodes[k],true));"
        "attrs(r,n.documentElement);attrs(b,n.body);b.innerHTML=n.body.innerHTML;"
        "window.scrollTo(0,0);return 1;})(");
    script += JsString(document);
    // The semicolon lets another script follow in the same string; without it, the opening
    // parenthesis of BodyWriteScript's result would be read as a call on this one's value.
    script += QLatin1String(");");
    return script;
}

// Each item gets a section of its own, which also ends the DIV that VerticalDiv leaves open, so
// items do not nest. They are all inserted before the first width is read, so that reading does
// not alternate with changes to the layout. An item without a DIV yields 0, which keeps results
// and items aligned.
QString MeasureScript(const std::vector<QString>& items) {
    qsizetype size = 0;
    for (const QString& item : items)
        size += item.size() + 8;
    QString script;
    script.reserve(size + 600);
    script += QLatin1String(
        "(function(items){var b=document.body;if(!b)return null;b.innerHTML='';var boxes=[];"
        "for(var i=0;i<items.length;i++){var c=document.createElement('section');"
        "c.innerHTML=items[i];b.appendChild(c);boxes.push(c);}"
        "var out=[];for(var j=0;j<boxes.length;j++){var d=boxes[j].getElementsByTagName('DIV')[0];"
        "out.push(d?d.offsetWidth:0);}b.innerHTML='';return out;})([");
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            script += QLatin1Char(',');
        script += JsString(items[i]);
    }
    script += QLatin1String("])");
    return script;
}

} // namespace tavelor
