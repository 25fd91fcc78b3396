/*
 * Supplies the list grids' design values, scales them, and works out grid and pane heights.
 * ListGridDesignOf finds a window's design; its twips go through GridTwips for scaling and
 * GridTwipsToPx for pixels. The row counts come from the shared store.
 */
#include "text/ListGridExtras.h"

#include "platform/NumberText.h"
#include "platform/Units.h"
#include "store/Store.h"

namespace tavelor {

Qt::Alignment GridAlignment(int code) {
    switch (code) {
    case 1:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        // Any code but 1 and 7, such as 4, is centred both ways.
        return Qt::AlignCenter;
    }
}

namespace {

// Built on first use and never changed, so the pointers ListGridDesignOf returns into it stay
// valid.
const QList<ListGridDesign>& Designs() {
    static const QList<ListGridDesign> designs{
        {WindowKind::Form9,
         300,
         0,
         11,
         true,
         8,
         {4, 4, 4, 1, 4, 4, 1, 1},
         {900, 900, 1100, 4300, 500, 400, 2400, 3100},
         {},
         0},
        {WindowKind::Form15,
         300,
         0,
         11,
         true,
         8,
         {4, 4, 1, 1, 1, 1, 1, 1},
         {900, 900, 4100, 3400, 2300, 2600, 0, 0},
         {3, 5},
         10},
        {WindowKind::Form12,
         330,
         500,
         11,
         false,
         11,
         {4, 4, 4, 4, 4, 4, 4, 7, 1, 7, 4},
         {520, 520, 520, 520, 520, 1800, 620, 1400, 7000, 1600, 300},
         {},
         0},
    };
    return designs;
}

} // namespace

const ListGridDesign* ListGridDesignOf(WindowKind kind) {
    for (const auto& d : Designs()) {
        if (d.kind == kind)
            return &d;
    }
    return nullptr;
}

int GridTwips(int twips, double g) {
    return RoundHalfEven(twips * g);
}

int GridTwipsToPx(int twips, double g) {
    // Rounds in twips first, so the pixel size follows the same whole value GridTwips gives.
    return TwipsToPx(static_cast<double>(GridTwips(twips, g)));
}

double ListGridHeight(double clientHeight, double gridTop, double clientWidth, double gridWidth) {
    // Leaves half the spare width below the grid: client 800 x 600, grid top 100 and width 760
    // give 500 - 20 = 480.
    return (clientHeight - gridTop) - (clientWidth - gridWidth) / 2;
}

double DictionaryPaneHeight(double clientHeight, double paneTop, double outerWidth,
                            double paneWidth) {
    return (clientHeight - paneTop) - (outerWidth - paneWidth) / 5;
}

int ListCountOf(WindowKind kind) {
    // Read anew on each call, so the count follows the store.
    const CorpusStore& s = Store();
    switch (kind) {
    case WindowKind::Form9:
        return s.MokListCount;
    case WindowKind::Form12:
        return s.NenListCount;
    case WindowKind::Form15:
        return s.SMokListCount;
    default:
        return 0;
    }
}

} // namespace tavelor
