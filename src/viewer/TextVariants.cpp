/*
 * Turns the window's two switch flags, the unit's fields and the chosen edition into what the
 * viewer shows: tabs, captions and colours. The tables are function-local statics handed out by
 * const reference, so callers share one copy of each. VariantOf and TagSet read the same two flags
 * and must agree, the first giving scopes, the second marking the tabs of the same index.
 */
#include "viewer/TextVariants.h"

#include "viewer/PageHtml.h"

namespace tavelor {

const std::array<ScopeTab, kScopeTabCount>& ScopeTabs() {
    static const std::array<ScopeTab, kScopeTabCount> tabs{{
        {u"　システム版", 1, 0x00FFCCFF, 0x00FFCCFF},
        {u"　現代語訳", 2, 0x00E6E6E6, 0x00E6E6E6},
        {u"　真蹟直読", 3, 0x00FFCCCC, 0x00FFCCCC},
        {u"　真蹟活用", 3, kButtonFace, kButtonFace},
        {u"　門下写本", 3, 0x0099FFFF, 0x0099FFFF},
        {u"　原型活用", 3, kButtonFace, kButtonFace},
        {u"　真備考", 4, 0x00FFCCCC, 0x00FFCCCC},
        {u"　写備考", 4, 0x0099FFFF, 0x0099FFFF},
        {u"　メモ２", 5, 0x00E6E6E6, 0x00E6E6E6},
        {u"　メモ３", 6, 0x00E6E6E6, 0x00E6E6E6},
        {u"　引用索引", 7, 0x00E6E6E6, 0x00E6E6E6},
    }};
    return tabs;
}

const TextVariant& VariantOf(int SinSyaFlag, int TyoKatFlag) {
    // Rows go by SinSyaFlag, columns by TyoKatFlag: flags 1 and 0 give text scope 4 and note scope
    // 7, the tabs TagSet shows for them.
    static const TextVariant table[2][2] = {
        {{2, 6, kBgReading}, {3, 6, kBgReading}},
        {{4, 7, kBgCopies}, {5, 7, kBgCopies}},
    };
    return table[SinSyaFlag != 0 ? 1 : 0][TyoKatFlag != 0 ? 1 : 0];
}

TabArrangement TagSet(int SinSyaFlag, int TyoKatFlag) {
    TabArrangement a;
    const bool copies = SinSyaFlag == 1;
    // The captions name the choice a click leads to, not the current one: while the copies are on
    // view the switch reads "真".
    if (copies) {
        a.SinSyaCaption = QStringLiteral("真");
        a.shown[7] = true;
        a.pane3Background = kBgCopies;
    } else {
        a.SinSyaCaption = QStringLiteral("写");
        a.shown[6] = true;
        a.pane3Background = kBgReading;
    }
    if (TyoKatFlag == 1) {
        a.TyoKatCaption = QStringLiteral("直");
        a.shown[copies ? 5 : 3] = true;
    } else {
        a.TyoKatCaption = QStringLiteral("活");
        a.shown[copies ? 4 : 2] = true;
    }
    return a;
}

bool SwitchVariant(int& flag, int Muki1) {
    if (Muki1 != 0)
        return false;
    flag = flag == 0 ? 1 : 0;
    return true;
}

ButtonLook SinSyaButtonLook(int SinSyaFlag, const QString& field10, const QString& field12) {
    ButtonLook look;
    // The two tests need opposite flags, so at most one applies; otherwise the look stays the
    // plain button face without a caption.
    if (!field12.isEmpty() && SinSyaFlag == 0)
        look = {kOfferCopies, QStringLiteral("写")};
    if (!field10.isEmpty() && SinSyaFlag == 1)
        look = {kOfferAutograph, QStringLiteral("真")};
    return look;
}

const std::array<EditionTitle, kEditionTitleCount>& EditionTitles() {
    static const std::array<EditionTitle, kEditionTitleCount> titles{{
        {0, u"ｼｽﾃﾑ", 0},
        {22, u"定本", 22},
        {23, u"新定", 23},
        {24, u"縮", 24},
        {25, u"全集", 25},
        {26, u"内", 26},
        {27, u"外", 27},
        {28, u"新編", 28},
        {29, u"新修", 29},
        {31, u"対", 32},
        {35, u"集", 36},
    }};
    return titles;
}

ClevColors ClevWrite(const std::array<int, 11>& CSel, int Gk, int Kn) {
    ClevColors c;
    for (size_t i = 0; i < c.Clev.size(); ++i)
        c.Clev[i] = CSel[i] == 1 ? kClevOn : kClevOff;
    // PageTitle has 36 entries, so 35 is the highest Gk that can light up; a Gk outside 0 to 35
    // highlights no title.
    for (size_t i = 0; i < c.PageTitle.size(); ++i) {
        if (static_cast<int>(i) == Gk)
            c.PageTitle[i] = Kn == 1 ? kEditionByDate : kEditionSystemOrder;
        else
            c.PageTitle[i] = kButtonFace;
    }
    return c;
}

} // namespace tavelor
