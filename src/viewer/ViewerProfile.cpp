#include "viewer/ViewerProfile.h"

namespace tavelor {

namespace {

// Every vertical pane scrolls 25 CSS pixels a wheel notch. CSS pixels already
// follow the screen's scale, so the step needs no DPI factor of its own.
constexpr double kWheelStep = 25;

ViewerProfile makeWritings() {
    ViewerProfile p{7, 35, kWheelStep, {}, {}};
    p.horizontal[1] = {&html::BodyA, kBgSystemText};
    p.horizontal[2] = {&html::BodyA, kBgReading};
    p.horizontal[3] = {&html::BodyB, kBgReading};
    p.horizontal[4] = {&html::BodyC, kBgReading};
    p.horizontal[5] = {&html::BodyC, kBgWhite};
    p.horizontal[6] = {&html::BodyD, kBgWhite};
    p.horizontal[7] = {&html::BodyD, kBgReading};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgReading};
    return p;
}

ViewerProfile makeRecords() {
    ViewerProfile p{7, 0, 0, {}, {}};
    p.horizontal[1] = {&html::RecordsBodyLarge, kBgReading};
    for (size_t i = 2; i <= 7; ++i)
        p.horizontal[i] = {&html::RecordsBodySmall, kBgReading};
    return p;
}

ViewerProfile makeSutra() {
    ViewerProfile p{4, 20, kWheelStep, {}, {}};
    p.horizontal[1] = {&html::Body5, kBgSystemText};
    p.horizontal[2] = {&html::Body5, kBgReading};
    p.horizontal[3] = {&html::Body0, kBgSystemText};
    p.horizontal[4] = {&html::Body1, kBgWhite};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgReading};
    p.vertical[3] = {&html::BodyV, kBgSystemText};
    return p;
}

ViewerProfile makeDocuments() {
    ViewerProfile p{4, 35, kWheelStep, {}, {}};
    p.horizontal[1] = {&html::Body5, kBgSystemText};
    p.horizontal[2] = {&html::Body5, kBgSystemText};
    p.horizontal[3] = {&html::Body0, kBgSystemText};
    p.horizontal[4] = {&html::Body1, kBgWhite};
    p.vertical[1] = {&html::BodyV, kBgSystemText};
    p.vertical[2] = {&html::BodyV, kBgSystemText};
    p.vertical[3] = {&html::BodyV, kBgSystemText};
    return p;
}

} // namespace

const ViewerProfile& WritingsProfile() {
    static const ViewerProfile p = makeWritings();
    return p;
}

const ViewerProfile& RecordsProfile() {
    static const ViewerProfile p = makeRecords();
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

SkeletonSet HorizontalSkeletons(const ViewerProfile& profile) {
    SkeletonSet set;
    for (int i = 1; i <= profile.paneCount; ++i) {
        const PaneSkeletonSpec& spec = profile.horizontal[static_cast<size_t>(i)];
        if (spec.body)
            set.panes[static_cast<size_t>(i)] = Skeleton(*spec.body, {spec.background, false, 0});
    }
    return set;
}

SkeletonSet VerticalSkeletons(const ViewerProfile& profile, bool pane1Covers) {
    SkeletonSet set;
    for (int i = 1; i <= profile.paneCount; ++i) {
        const PaneSkeletonSpec& spec = profile.vertical[static_cast<size_t>(i)];
        if (spec.body)
            set.panes[static_cast<size_t>(i)] =
                Skeleton(*spec.body, {spec.background, i == 1 && pane1Covers, profile.wheelStep}, true);
    }
    set.measuring = Skeleton(html::BodyV, {}, true);
    return set;
}

QString EmptyPaneDocument() {
    return html::Doctype + QStringLiteral("<body></body>");
}

} // namespace tavelor
