/*
 * Turns the rows listed in NenList into the cell texts, colours, link flags and merged runs of the
 * chronology grid. BuildChronologyGrid reads the view, drops rows when folding, fills the cells,
 * then derives the runs and the count label from the rows that remain. ChronologyLinks judges the
 * relations cells against the store's current selection, during the build and later through
 * UpdateLinkCells. ShowsChronologyView tells whether an existing grid still matches NenList, so
 * that refreshing its links is enough. RewriteChronologyView stores the grid's rows as the new
 * view.
 */
#include "chronology/ChronologyGrid.h"

#include "platform/NumberText.h"

namespace tavelor {

namespace {

// The event colours of the kinds 0..5.
constexpr std::array<std::uint32_t, 6> kKindColors = {0x00777777, 0x00660066, 0x0076750A,
                                                     0x00993300, 0x00000066, 0x00000000};

// The system numbers below which Nen field 20 names a writing.
constexpr double kWritingLinkLimit = 50000;
// The western year of the saint's age 0.
constexpr double kAgeBaseYear = 1221;
// Serials after which the age counts from a second birth date, 60 years on.
constexpr double kSecondCountSerial = 1590;
constexpr double kSecondCountYears = 60;

// Stands in as the previous era before the first row, so that row is judged by the same rule as
// the rest.
const QString kEraHeader = QString::fromUtf16(kChronologyColumnTable[kEraColumn].header);
const QString kFoldedCell = QStringLiteral(" ");

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

const QString kLineBreakMark = QStringLiteral("／");

QString RelationsText(const QString& related) {
    if (!related.contains(kLineBreakMark))
        return related;
    QString t = related;
    t.replace(kLineBreakMark, QStringLiteral("\n"));
    return t;
}

// EraCell of a table cell, sharing the cell's text when it is short.
QString EraOf(const QString& era) {
    return era.size() <= 10 ? era : era.left(10);
}

} // namespace

std::uint32_t EventColor(qint32 kind) {
    if (kind < 0 || kind >= static_cast<qint32>(kKindColors.size()))
        return chronology_color::GridText;
    return kKindColors[static_cast<size_t>(kind)];
}

QString EraCell(QStringView era) {
    return era.left(10).toString();
}

// Western 1222 gives 1, 1221 gives 0 and becomes -1, and 1220 gives -2, so the count steps from -1
// to 1. With serial 1591, western 1282 gives 61 - 60 and shows "*1"; that branch returns before
// the adjustment for 0.
QString AgeCell(QStringView western, QStringView serial) {
    if (western.isEmpty())
        return QString();
    double age = Val(western) - kAgeBaseYear;
    if (Val(serial) > kSecondCountSerial)
        return QLatin1Char('*') + NumText(age - kSecondCountYears);
    if (age <= 0)
        age -= 1;
    return NumText(age);
}

// The size test also protects the read of the last character but one. "貞応1年" passes, while "貞応元年"
// fails because 元 is not an ASCII digit.
bool FoldKeepsEra(QStringView era, QStringView previous) {
    if (era == previous || era.size() < 2)
        return false;
    return era.back() == QStringLiteral("年").front() && IsAsciiDigit(era[era.size() - 2]);
}

// --- Links -------------------------------------------------------------------------

ChronologyLinks::ChronologyLinks(const CorpusStore& s)
    : m_store(s)
    , m_datCount(s.DatItemCount) {}

// m_units maps system numbers to the Dat rows present when it was built, so after a change of row
// count a new ChronologyLinks is needed.
bool ChronologyLinks::fits(const CorpusStore& s) const {
    return &s == &m_store && s.DatItemCount == m_datCount;
}

qint32 ChronologyLinks::unitOf(qint32 nenRow) const {
    const Table& n = m_store.Nen;
    if (n.num(23, nenRow) == 0)
        return n.intAt(24, nenRow);
    // Field 24 names the document then: the unit by its system number.
    if (!m_units)
        m_units = std::make_unique<RowIndex>(m_store.Dat, 2, m_store.DatItemCount);
    return m_units->find(n.num(20, nenRow));
}

LinkCell ChronologyLinks::cell(qint32 nenRow) const {
    const CorpusStore& s = m_store;
    const Table& n = s.Nen;
    LinkCell c;
    const double writing = n.num(20, nenRow);
    // A number in this range settles the branch even if the link proves dead: a row with field 20
    // = 300 and field 23 = 5 is not tried again as a document link. With field 20 = 60000 and
    // field 23 = 5 the document branch is taken.
    if (writing > 0 && writing < kWritingLinkLimit) {
        const qint32 unit = unitOf(nenRow);
        // Each later test runs only while live still holds, so Dat is read here only for a unit
        // within 1..DatItemCount.
        bool live = unit >= 1 && unit <= s.DatItemCount;
        if (live) {
            const qint32 category = s.Dat.intAt(7, unit);
            live = category >= 0 && category < static_cast<qint32>(s.CSel.size()) &&
                   s.CSel[static_cast<size_t>(category)] != 0;
        }
        if (live && s.Gk > 0)
            live = s.Dat.num(s.Gk, unit) != 0;
        if (live) {
            const qint32 record = n.intAt(27, nenRow);
            live = record == 0 || s.Mok.num(41, record) >= 0;
        }
        c.kind = live ? LinkKind::Live : LinkKind::Dead;
    } else if (n.num(23, nenRow) > 0) {
        const qint32 document = n.intAt(24, nenRow);
        const bool live =
            document >= 1 && document <= s.SMokItemCount && s.SMok.num(12, document) >= 0;
        c.kind = live ? LinkKind::Live : LinkKind::Dead;
    }
    switch (c.kind) {
    case LinkKind::Live:
        c.text = RelationsText(n(19, nenRow));
        c.color = chronology_color::LiveLink;
        c.flag = 1;
        break;
    case LinkKind::Dead:
        c.text = kDeadLinkMark;
        break;
    case LinkKind::None:
        c.text = RelationsText(n(19, nenRow));
        break;
    }
    return c;
}

// --- Grid ----------------------------------------------------------------------------

std::vector<qint32> ChronologyViewRows(const CorpusStore& s) {
    std::vector<qint32> view;
    view.reserve(static_cast<size_t>(std::max(0, s.NenListCount)));
    for (qint32 i = 1; i <= s.NenListCount; ++i)
        view.push_back(s.NenList(i));
    return view;
}

std::vector<CellRun> MergedRuns(const std::vector<ChronologyRow>& rows, bool folded) {
    std::vector<CellRun> runs;
    const int columns = folded ? kChronologyColumns : kFoldOnlyMergeColumn;
    const int n = static_cast<int>(rows.size());
    for (int c = 0; c < columns; ++c) {
        const size_t col = static_cast<size_t>(c);
        int first = 0;
        // r runs one past the last row so that a run reaching the bottom is closed too; r < n is
        // tested first, so that extra step reads no cell. For cells A, A, B the change at r = 2
        // stores {c, 0, 2}, and at r = 3 the single B is dropped.
        for (int r = 1; r <= n; ++r) {
            if (r < n && rows[static_cast<size_t>(r)].cells[col] ==
                             rows[static_cast<size_t>(first)].cells[col])
                continue;
            if (r - first >= 2)
                runs.push_back({c, first, r - first});
            first = r;
        }
    }
    return runs;
}

ChronologyGridData BuildChronologyGrid(const CorpusStore& s, bool folded,
                                       const ChronologyLinks& links) {
    const Table& n = s.Nen;
    ChronologyGridData grid;
    grid.folded = folded;
    grid.view = ChronologyViewRows(s);
    grid.rows.reserve(grid.view.size());
    QString previousEra = kEraHeader;
    for (qint32 row : grid.view) {
        const QString era = EraOf(n(3, row));
        if (folded && !FoldKeepsEra(era, previousEra))
            continue;
        // Only kept rows get here. In a fold, the eras "貞応1年", empty, "貞応1年" yield one row, since
        // the third is still compared with the first.
        previousEra = era;
        ChronologyRow r;
        r.nenRow = row;
        for (size_t i = 0; i < kChronologyRulerFields.size(); ++i)
            r.cells[i] = n(kChronologyRulerFields[i], row);
        r.cells[kEraColumn] = era;
        r.cells[kAgeColumn] = AgeCell(n(13, row), n(2, row));
        if (folded) {
            // Equal blanks let MergedRuns join each of these columns into one run over all kept
            // rows, if there are at least two.
            for (int c = kFoldOnlyMergeColumn; c < kChronologyColumns; ++c)
                r.cells[static_cast<size_t>(c)] = kFoldedCell;
            r.eventColor = chronology_color::FoldedText;
            r.linkColor = chronology_color::FoldedText;
        } else {
            r.cells[kDateColumn] = n(6, row);
            r.cells[kEventColumn] = n(14, row);
            r.eventColor = EventColor(n.intAt(15, row));
            LinkCell link = links.cell(row);
            r.cells[kRelationsColumn] = std::move(link.text);
            r.linkColor = link.color;
            r.linkFlag = link.flag;
            r.cells[kCategoryColumn] = n(17, row);
        }
        grid.rows.push_back(std::move(r));
    }
    grid.runs = MergedRuns(grid.rows, folded);
    grid.label5 = NumText(static_cast<qint32>(grid.rows.size())) + QLatin1Char('/') +
                  NumText(s.NenItemCount);
    return grid;
}

// After a fold NenList matches grid.rows rather than grid.view, which is why ShowsChronologyView
// compares a folded grid with both.
void RewriteChronologyView(CorpusStore& s, const ChronologyGridData& grid) {
    qint32 k = 0;
    for (const ChronologyRow& r : grid.rows)
        s.NenList.set(++k, r.nenRow);
    s.NenListCount = k;
}

bool ShowsChronologyView(const ChronologyGridData& grid, const CorpusStore& s, bool folded) {
    if (grid.folded != folded)
        return false;
    const qint32 count = s.NenListCount;
    auto same = [&](auto rowAt, size_t size) {
        if (size != static_cast<size_t>(std::max(0, count)))
            return false;
        for (qint32 i = 1; i <= count; ++i) {
            if (rowAt(static_cast<size_t>(i - 1)) != s.NenList(i))
                return false;
        }
        return true;
    };
    if (same([&](size_t i) { return grid.view[i]; }, grid.view.size()))
        return true;
    return folded && same([&](size_t i) { return grid.rows[i].nenRow; }, grid.rows.size());
}

std::vector<int> UpdateLinkCells(ChronologyGridData& grid, const ChronologyLinks& links) {
    std::vector<int> changed;
    // Folded relations cells hold the blank filler, so no link is looked up. Unfolded runs cover
    // columns 0..6, so changing this column leaves grid.runs valid.
    if (grid.folded)
        return changed;
    for (size_t i = 0; i < grid.rows.size(); ++i) {
        ChronologyRow& r = grid.rows[i];
        LinkCell link = links.cell(r.nenRow);
        if (link.text == r.cells[kRelationsColumn] && link.color == r.linkColor &&
            link.flag == r.linkFlag)
            continue;
        r.cells[kRelationsColumn] = std::move(link.text);
        r.linkColor = link.color;
        r.linkFlag = link.flag;
        changed.push_back(static_cast<int>(i));
    }
    return changed;
}

// --- Fold ------------------------------------------------------------------------------

QString ChronologyFold::caption() const {
    return folded() ? QStringLiteral("▼") : QStringLiteral("▲");
}

int ChronologyFold::toggle(const QString& era, int nno) {
    if (!folded()) {
        FoldNno = nno;
        FoldEra = era;
        FoldMode = 1;
        return nno;
    }
    FoldMode = 0;
    // Era cells hold up to 10 characters, but differences from the eighth on are ignored here.
    // FoldNno and FoldEra keep their values after unfolding until the next fold overwrites them.
    if (era.left(7) == FoldEra.left(7))
        return FoldNno;
    return nno;
}

} // namespace tavelor
