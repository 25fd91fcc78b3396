/*
 * Keeps one constant row of layout settings per window kind and finds it by a linear search. The
 * rows are filled by position, so their values must follow the field order of WindowLayoutConfig;
 * two swapped flags would still compile. In the table, the width-driven rows store the height, the
 * latched ones use the skip flag and the plain aspect ones are dialogs.
 */
#include "text/LayoutTable.h"

#include <array>

namespace tavelor {

namespace {

using K = WindowKind;
using V = LayoutVariant;
using E = ResizeExtras;
using Fit = WidthFit;
using B = BorderlessPictures;

// kind, variant, skip flag, zoomed panes, extras, "h", dialog, balloon help,
// width fit, borderless pictures, borders after the snapshot, cascade
constexpr std::array<WindowLayoutConfig, 14> kTable{{
    {K::Form9, V::WidthDriven, false, 0, E::ListGrid, true, false, true, Fit::Centred, B::Pict,
     false, false},
    {K::Form12, V::WidthDriven, false, 0, E::ListGrid, true, false, true, Fit::Centred, B::Pict,
     false, false},
    {K::Form15, V::WidthDriven, false, 0, E::ListGrid, true, false, true, Fit::Centred, B::Pict,
     false, false},
    {K::Form8, V::WidthDriven, false, 0, E::OwnGrids, true, false, true, Fit::Centred, B::None,
     false, true},
    {K::Form6, V::WidthDriven, false, 1, E::DictionaryPane, true, false, true, Fit::Centred,
     B::Pict, false, true},
    {K::Form4, V::WidthDriven, false, 1, E::StretchedPane, true, false, true, Fit::Exact, B::None,
     false, true},
    {K::Form5, V::AspectLatched, true, 7, E::None, false, false, true, Fit::Own, B::Pict, true,
     true},
    {K::Form2, V::AspectLatched, true, 7, E::None, false, false, true, Fit::Own, B::Pic, false,
     true},
    {K::Form7, V::AspectLatched, true, 4, E::None, false, false, true, Fit::Own, B::Pic, false,
     true},
    {K::Form16, V::AspectLatched, true, 4, E::None, false, false, true, Fit::Own, B::Pic, false,
     true},
    {K::Form3, V::Aspect, false, 0, E::None, false, true, true, Fit::None, B::None, false, false},
    {K::Form13, V::Aspect, false, 0, E::None, false, true, true, Fit::None, B::None, false, false},
    {K::Form14, V::Aspect, false, 0, E::None, false, true, false, Fit::None, B::None, false, false},
    {K::Form17, V::Aspect, false, 0, E::None, false, true, true, Fit::None, B::None, false, false},
}};

} // namespace

// The pointer leads into the constant table and stays valid for the whole run. The array size has
// to match the number of rows: a row left unfilled would be all zeros and could match the kind
// whose value is 0.
const WindowLayoutConfig* LayoutConfigOf(WindowKind kind) {
    for (const auto& row : kTable) {
        if (row.kind == kind)
            return &row;
    }
    // Callers must test for null before they read a field.
    return nullptr;
}

} // namespace tavelor
