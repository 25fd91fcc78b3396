/*
 * Counts the columns of a block of vertical text by arithmetic alone. columnsOf cuts the HTML at
 * its break tags, lineText reduces each piece to plain characters, and fillLine packs these into
 * columns by summing cellsOf. Widths run in cells of one full-width character, so the pixel height
 * matters in one division only. No result is kept between calls, so blocks may be measured in any
 * order.
 */
#include "viewer/ColumnMeasure.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace tavelor {

namespace {

constexpr double kCellPx = 16;

// Full-width ranges of the pane's face: the East Asian wide and full-width
// characters, and the symbols and punctuation the Japanese face draws full
// width (dashes, ellipses, reference marks, arrows, shapes...).
bool isWide(char32_t c) {
    // The ranges must stay ascending and apart, because the search gives up at the first one that
    // starts above c. U+2028 is past the end of the second range and below 0x2030, so it is not
    // wide; a range added out of order could go unseen.
    static const struct {
        char32_t from, to;
    } ranges[] = {
        {0x1100, 0x115F},   {0x2010, 0x2027},   {0x2030, 0x205E},   {0x2100, 0x2BFF},
        {0x2E80, 0x303E},   {0x3040, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    for (const auto& r : ranges) {
        if (c < r.from)
            return false;
        if (c <= r.to)
            return true;
    }
    return false;
}

bool isCollapsibleSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

QString decodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&')))
        return text;
    // One pass from left to right, so decoded text is not decoded again. Names are matched by
    // case, and an unknown one stays as written and is measured letter by letter.
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#x[0-9a-fA-F]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("nbsp"))
            out += QChar(0xA0);
        else if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.startsWith(QLatin1String("#x"));
            const char32_t cp = name.mid(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
            out += QString::fromUcs4(&cp, 1);
        } else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The text of a piece of HTML between line breaks: tags dropped, entities
// decoded, runs of collapsible blanks made one blank.
QString lineText(const QString& html) {
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString t = html;
    if (t.contains(QLatin1Char('<')))
        t.remove(tag);
    // Tags go before entities are decoded, or a less-than sign written as an entity could start a
    // false tag and take text with it. Blanks are joined last, so that those on both sides of a
    // dropped tag become one too.
    t = decodeEntities(t);
    QString out;
    out.reserve(t.size());
    bool lastSpace = false;
    for (QChar c : t) {
        if (isCollapsibleSpace(c)) {
            if (!lastSpace)
                out += QLatin1Char(' ');
            lastSpace = true;
        } else {
            out += c;
            lastSpace = false;
        }
    }
    return out;
}

bool isBlank(const QString& line) {
    return line.isEmpty() || line == QLatin1String(" ");
}

double widthOf(QStringView text) {
    double w = 0;
    for (char32_t c : text.toUcs4())
        w += ComputedColumnMeasure::cellsOf(c);
    return w;
}

// Columns of one line of text (not empty) in columns of `cells` cells.
int fillLine(const QString& line, double cells) {
    QString text = line;
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text.remove(0, 1);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    if (text.isEmpty())
        return 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    int columns = 1;
    double used = 0;
    qsizetype start = 0;
    finder.setPosition(0);
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        if (end <= start)
            continue;
        const QStringView segment = QStringView(text).mid(start, end - start);
        // Blanks at the end of a column hang: the ideographic one as well.
        qsizetype visibleEnd = segment.size();
        while (visibleEnd > 0 && segment[visibleEnd - 1].category() == QChar::Separator_Space)
            --visibleEnd;
        // The visible part decides whether the segment fits; the whole is what it uses up. With 2
        // cells, "ab cd" splits into "ab " (visible 1, whole 1.5) and "cd" (1): 1.5 + 1 exceeds 2,
        // so there are two columns. With 2.5 cells there is one.
        const double visible = widthOf(segment.left(visibleEnd));
        const double whole = widthOf(segment);
        // A column with nothing in it takes the segment whatever its length. This is how a run too
        // long for a column still counts as one, and the next segment then opens another.
        if (used == 0) {
            used = whole;
        } else if (used + visible <= cells + 1e-9) {
            used += whole;
        } else {
            ++columns;
            used = whole;
        }
        start = end;
    }
    return columns;
}

} // namespace

double ComputedColumnMeasure::cellsOf(char32_t c) {
    if (c < 0x20)
        return 0;
    if (c < 0x7F)
        return 0.5;
    const QChar::Category cat = QChar::category(c);
    // Must precede the wide test: the combining mark U+3099 lies inside 0x3040 to 0x33FF and would
    // otherwise take a full cell.
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
        return 0;
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return 0;
    return isWide(c) ? 1 : 0.5;
}

int ComputedColumnMeasure::columnsOf(const QString& html, int heightPx) {
    static const QRegularExpression br(QStringLiteral("<br\\b[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList pieces = html.split(br);
    QStringList lines;
    lines.reserve(pieces.size());
    for (const QString& piece : pieces)
        lines.append(lineText(piece));
    // A final line break adds no line.
    if (lines.size() > 1 && isBlank(lines.back()))
        lines.removeLast();
    // The count of pieces, not of lines, tells no content from a lone break: an empty text is one
    // piece and gives 0, while a single break tag gives two pieces, loses its last line and still
    // counts one column.
    if (pieces.size() == 1 && isBlank(lines.front()))
        return 0;
    // Not rounded: 400 pixels are 25 cells, 24 pixels are 1.5.
    const double cells = heightPx / kCellPx;
    int columns = 0;
    for (const QString& line : lines)
        columns += isBlank(line) ? 1 : fillLine(line, cells);
    return columns;
}

std::vector<double> ComputedColumnMeasure::columns(const std::vector<MeasureItem>& items) {
    std::vector<double> result;
    result.reserve(items.size());
    for (const MeasureItem& item : items)
        result.push_back(columnsOf(item.html, item.heightPx));
    return result;
}

} // namespace tavelor
