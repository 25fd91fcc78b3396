#pragma once
// Small corpora of writings for the viewer tests: the store's Dat and Mok
// tables with their views set up directly (system order: DatOrder lists the
// units row by row, MokList the writings in order, Mok field 1 the position
// of each writing's first unit).

#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QString>
#include <map>
#include <vector>

namespace tavelor::test {

// A unit: its Dat fields by number. Fields 2 (system number 10000 + row), 4,
// 6, 7 and 9 (the heading mark of a writing's first unit) are filled in when
// not given.
using FixtureUnit = std::map<int, QString>;

struct FixtureWriting {
    FixtureWriting(QString t, std::vector<FixtureUnit> u, QString n = QString(), int c = 0)
        : title(std::move(t)), units(std::move(u)), number(std::move(n)), category(c) {}
    QString title;
    std::vector<FixtureUnit> units;
    QString number;   // Dat field 4 ("" gives the writing's index)
    int category = 0; // Dat field 7
};

// Replaces the store by one holding these writings, every category shown.
inline void BuildWritings(const std::vector<FixtureWriting>& writings) {
    ResetStore();
    CorpusStore& s = Store();
    s.CSel.fill(1);
    s.CSel[10] = 0;
    int row = 0;
    int mok = 0;
    for (const FixtureWriting& w : writings) {
        ++mok;
        const int first = row + 1;
        const QString number = w.number.isEmpty() ? NumText(mok) : w.number;
        for (size_t u = 0; u < w.units.size(); ++u) {
            ++row;
            FixtureUnit fields = w.units[u];
            auto fill = [&](int field, const QString& value) {
                if (!fields.count(field))
                    fields[field] = value;
            };
            fill(2, NumText(10000 + row));
            fill(4, number);
            fill(6, w.title);
            fill(7, NumText(w.category));
            fill(9, u == 0 ? QStringLiteral("◆") + w.title : QString());
            if (u == 0)
                fill(8, QStringLiteral("◆") + w.title);
            s.Dat.set(0, row, NumText(row));
            for (const auto& [field, value] : fields)
                s.Dat.set(field, row, value);
            s.DatOrder.set(row, row);
        }
        s.Mok.set(0, mok, NumText(mok));
        s.Mok.set(1, mok, NumText(first));
        s.Mok.set(3, mok, s.Dat(2, first));
        s.Mok.set(4, mok, number);
        s.Mok.set(9, mok, NumText(w.category));
        s.Mok.set(10, mok, w.title);
        s.MokList.set(mok, mok);
    }
    s.DatItemCount = row;
    s.DatOrderCount = row;
    s.DatColMax = 53;
    s.MokItemCount = mok;
    s.MokItemCount0 = mok;
    s.MokListCount = mok;
    s.MokColMax = 52;
    // The heading flags, as a build of the table of contents leaves them.
    FlagDatHeadings();
}

// A unit of plain text with its translation.
inline FixtureUnit Unit(const QString& text, const QString& translation = QString()) {
    FixtureUnit u{{8, text}};
    if (!translation.isEmpty())
        u[15] = translation;
    return u;
}

// n copies of a character: a text of n full-width cells.
inline QString Cells(int n, QChar c = QChar(0x6587)) { // 文
    return QString(n, c);
}

// A corpus of three writings in realistic Japanese (composed for the tests),
// the second of a single unit, with translations, variants, notes, memos and
// pages in two editions.
inline std::vector<FixtureWriting> SampleWritings() {
    auto unit = [](const QString& text, const QString& translation, const QString& page22,
                   const QString& page24) {
        FixtureUnit u{{8, text}, {15, translation}, {22, page22}, {24, page24}, {20, QStringLiteral("弘長二年")}};
        return u;
    };
    FixtureWriting first{QStringLiteral("春秋問答抄(故郷の友への返事)"), {}, QStringLiteral("０１２"), 1};
    first.units = {
        unit(QStringLiteral("◆春秋問答抄"), QStringLiteral("◆春秋問答抄"), QStringLiteral("101.01"),
             QStringLiteral("10101.02")),
        unit(QStringLiteral("それ春の花はかならず秋の実をむすぶ。人の心もまたかくのごとし。はじめに志を立てざれば、終りに道を得ることなし。"),
             QStringLiteral("そもそも春の花は必ず秋に実を結ぶ。人の心もまた同じである。初めに志を立てなければ、終わりに道を得ることはない。"),
             QStringLiteral("101.03"), QStringLiteral("10101.05")),
        unit(QStringLiteral("問うていわく、山の雪はいかにして消ゆるや。答えていわく、日の光をうけて、しずかに谷の水となるなり。／これを心にたとう。"),
             QStringLiteral("問う、山の雪はどのようにして消えるのか。答える、日の光を受けて静かに谷の水となるのである。＜雪は煩悩のたとえ＞これを心にたとえる。"),
             QStringLiteral("101.08"), QStringLiteral("10101.11")),
        unit(QStringLiteral("ゆえに知るべし、一念の信はよく万里の道をわたる。舟に乗りては風をたのみ、車に乗りては馬をたのむがごとし。"),
             QStringLiteral("だから知るべきである、一念の信はよく万里の道を渡る。舟に乗っては風を頼み、車に乗っては馬を頼むようなものだ。"),
             QStringLiteral("102.02"), QStringLiteral("10102.01")),
    };
    first.units[1][10] = QStringLiteral("春花必結秋実／人心亦如是");
    first.units[1][12] = QStringLiteral("春の花は必ず秋の実を結ぶ");
    first.units[1][50] = QStringLiteral("真蹟は第一紙のみ現存。123.45参照");
    first.units[1][48] = QStringLiteral("<b>x</b>&");
    first.units[2][49] = QStringLiteral("要確認／<img src=x onerror=alert(1)>");
    FixtureWriting second{QStringLiteral("月下消息"), {}, QStringLiteral("０１３"), 2};
    second.units = {unit(QStringLiteral("◆月下消息　月はひとつなれども、影は万の水にうつる。仏の慈悲もまたかくのごとし。"),
                         QStringLiteral("月はひとつであるが、その影は万の水に映る。仏の慈悲もまた同じである。"),
                         QStringLiteral("103.01"), QStringLiteral("10103.01"))};
    FixtureWriting third{QStringLiteral("雪中書"), {}, QStringLiteral("０１４"), 3};
    third.units = {
        unit(QStringLiteral("◆雪中書"), QStringLiteral("◆雪中書"), QStringLiteral("104.01"),
             QStringLiteral("20104.01")),
        unit(QStringLiteral("雪ふかき山の中より筆をとる。寒さはきびしけれども、心はあたたかなり。"),
             QStringLiteral("雪の深い山の中から筆を執る。寒さは厳しいが、心は温かである。"),
             QStringLiteral("104.03"), QStringLiteral("20104.04")),
        unit(QStringLiteral("いつか春の来らんことを待ちて、ともに花を見ばや。"),
             QStringLiteral("いつか春が来るのを待って、ともに花を見たいものだ。"), QStringLiteral("104.06"),
             QStringLiteral("20104.07")),
    };
    return {first, second, third};
}

} // namespace tavelor::test
