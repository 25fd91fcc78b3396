/*
 * Builds the settings of five viewer windows and turns them into the HTML documents their panes
 * start from. A make function fills a ViewerProfile on the first call of its accessor, and later
 * calls hand out the same constant object. The two skeleton functions read a profile and write a
 * document for the panes that have a body in the layout asked for; an empty string marks the
 * others. Profiles hold pointers and spans to body tags, tables and arrangements, not copies, so
 * those must outlive them.
 */
#include "viewer/ViewerProfile.h"

#include "viewer/PaneGeometry.h"
#include "viewer/TextVariants.h"
#include "viewer/ViewerArrangements.h"

namespace tavelor {

namespace {

// The tabs of the sutra and documents viewers have their panes' colours;
// their scope buttons the buttons' default look.
constexpr std::uint32_t kTabSystemText = 0x00DAF3F3; // #F3F3DA
constexpr std::uint32_t kTabReading = 0x00EAF6FE;    // #FEF6EA
constexpr std::uint32_t kTabShindoku = 0x00C9FDFD;   // #FDFDC9
constexpr std::uint32_t kTabWhite = 0x00FFFFFF;

// Row order counts, since the index is the scope: 真読 in the third row is scope 2 and stands beside
// pane 3.
constexpr ScopeTab kSutraTabs[] = {
    {u"　訓読", 1, kTabSystemText, kButtonFace},
    {u"　現代語訳", 2, kTabReading, kButtonFace},
    {u"　真読", 3, kTabShindoku, kButtonFace},
    {u"　メモ", 4, kTabWhite, kButtonFace},
};

constexpr ScopeTab kDocumentsTabs[] = {
    {u"　原型活用", 1, kTabSystemText, kButtonFace},
    {u"　漢文成形", 2, kTabSystemText, kButtonFace},
    {u"　読下本文", 3, kTabSystemText, kButtonFace},
    {u"　備考", 4, kTabWhite, kButtonFace},
};

// Page boxes: the writings' take digits and "-" (page-line), the others'
// digits and ".".
constexpr char16_t kWritingsPageKeys[] = u"0123456789-";
constexpr char16_t kPagedPageKeys[] = u"0123456789.";

// Every vertical pane scrolls 25 CSS pixels a wheel notch. CSS pixels already
// follow the screen's scale, so the step needs no DPI factor of its own.
constexpr double kWheelStep = 25;

// The braces set pane count, page limit and wheel step by position and leave the pane arrays, tabs
// and keys empty; later members keep their defaults unless assigned below. Index 0 stays unused
// because panes count from 1. Vertical panes 3 to 7 get no body, so VerticalSkeletons leaves their
// documents empty.
ViewerProfile makeWritings() {
    ViewerProfile p{7, 35, kWheelStep, {}, {}, {}, {}};
    p.horizontal[1] = {&html::BodyA, kBgSystemText};
    p.horizontal[2] = {&html::BodyA, kBgReading};
    p.horizontal[3] = {&html::BodyB, kBgReading};
    p.horizontal[4] = {&html::BodyC, kBgReading};
    p.horizontal[5] = {&html::BodyC, kBgWhite};
    p.horizontal[6] = {&html::BodyD, kBgWhite};
    p.horizontal[7] = {&html::BodyD, kBgReading};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgReading};
    p.tabs = ScopeTabs();
    p.keys = WritingsKeys();
    p.pageBoxKeeps = kWritingsPageKeys;
    p.guardsLayoutSwitch = true;
    p.memoSelectAllLimit = 5000;
    p.pagingPane = 5;
    p.arrangements = &WritingsArrangements();
    return p;
}

// Page limit and wheel step are 0 and no vertical body is set, as this window has only a
// horizontal layout. The keys span stays empty too, so a KeyMapAction lookup in it gives None.
ViewerProfile makeRecords() {
    ViewerProfile p{7, 0, 0, {}, {}, {}, {}};
    p.horizontal[1] = {&html::RecordsBodyLarge, kBgReading};
    for (size_t i = 2; i <= 7; ++i)
        p.horizontal[i] = {&html::RecordsBodySmall, kBgReading};
    return p;
}

ViewerProfile makeDictionary() {
    ViewerProfile p{1, 0, 0, {}, {}, {}, {}};
    p.horizontal[1] = {&html::RecordsBodyLarge, kBgReading};
    return p;
}

// Pane 4 has a body in the horizontal layout only, so the vertical layout leaves its document
// empty.
ViewerProfile makeSutra() {
    ViewerProfile p{4, 20, kWheelStep, {}, {}, {}, {}};
    p.horizontal[1] = {&html::Body5, kBgSystemText};
    p.horizontal[2] = {&html::Body5, kBgReading};
    p.horizontal[3] = {&html::Body0, kBgSystemText};
    p.horizontal[4] = {&html::Body1, kBgWhite};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgReading};
    p.vertical[3] = {&html::BodyV, kBgSystemText};
    p.tabs = kSutraTabs;
    p.keys = SutraKeys();
    p.pageBoxKeeps = kPagedPageKeys;
    p.searchButtonTakesFocus = true;
    p.trimSelection = false;
    p.pagingPane = 4;
    p.arrangements = &SutraArrangements();
    return p;
}

// The backgrounds here and the colours in kDocumentsTabs are set separately, so a change to a
// pane's colour has to be made in both places.
ViewerProfile makeDocuments() {
    ViewerProfile p{4, 35, kWheelStep, {}, {}, {}, {}};
    p.horizontal[1] = {&html::Body5, kBgSystemText};
    p.horizontal[2] = {&html::Body5, kBgSystemText};
    p.horizontal[3] = {&html::Body0, kBgSystemText};
    p.horizontal[4] = {&html::Body1, kBgWhite};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgSystemText};
    p.vertical[3] = {&html::BodyV, kBgSystemText};
    p.tabs = kDocumentsTabs;
    p.keys = DocumentsKeys();
    p.pageBoxKeeps = kPagedPageKeys;
    p.searchButtonTakesFocus = true;
    // 御書, 法華, 辞書 and 検索 take the selection as it is.
    p.trimSelection = false;
    p.pagingPane = 4;
    p.arrangements = &DocumentsArrangements();
    return p;
}

} // namespace

// The local static is built once, on the first call, even if several threads arrive together, and
// the reference stays good until the program ends.
const ViewerProfile& WritingsProfile() {
    static const ViewerProfile p = makeWritings();
    return p;
}

const ViewerProfile& RecordsProfile() {
    static const ViewerProfile p = makeRecords();
    return p;
}

const ViewerProfile& DictionaryProfile() {
    static const ViewerProfile p = makeDictionary();
    return p;
}

const ViewerProfile& SutraProfile() {
    static const ViewerProfile p = makeSutra();
    return p;
}

const ViewerProfile& DocumentsProfile() {
    static const ViewerProfile p = makeDocuments();
    return p;
}

// paneCount must not pass kMaxPanes, since the arrays have 8 places, 0 to 7. The wheel step is
// given as 0 here because the profile's step is for vertical panes.
SkeletonSet HorizontalSkeletons(const ViewerProfile& profile) {
    SkeletonSet set;
    for (int i = 1; i <= profile.paneCount; ++i) {
        const PaneSkeletonSpec& spec = profile.horizontal[static_cast<size_t>(i)];
        if (spec.body)
            set.panes[static_cast<size_t>(i)] = Skeleton(*spec.body, {spec.background, false, 0});
    }
    return set;
}

// With the writings profile, panes 1 and 2 are filled and 3 to 7 stay empty. pane1Covers reaches
// pane 1 alone; the others get false whatever the caller passes.
SkeletonSet VerticalSkeletons(const ViewerProfile& profile, bool pane1Covers) {
    SkeletonSet set;
    for (int i = 1; i <= profile.paneCount; ++i) {
        const PaneSkeletonSpec& spec = profile.vertical[static_cast<size_t>(i)];
        if (spec.body)
            set.panes[static_cast<size_t>(i)] = Skeleton(
                *spec.body, {spec.background, i == 1 && pane1Covers, profile.wheelStep}, true);
    }
    // Written outside the loop, so even a profile without vertical bodies gets a measuring
    // document.
    set.measuring = Skeleton(html::BodyV, {}, true);
    return set;
}

QString EmptyPaneDocument() {
    return html::Doctype + QStringLiteral("<body></body>");
}

} // namespace tavelor
