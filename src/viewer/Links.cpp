/*
 * Puts links around reference numbers in pane text, and turns the target of a clicked link back
 * into an action. The builders give ScanLinks a callback that looks at one position, may move it
 * past text that must stay plain, and returns a link length, 0 for none. Where a callback sets no
 * target, the number itself is resolved at click time in LinkActionFor.
 */
#include "viewer/Links.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "text/LinkScan.h"

namespace tavelor {

namespace {

// The length of a unit number at i: 7 for "#####.#", 5 for "#####", else 0.
qsizetype unitNumberAt(const QString& text, qsizetype i) {
    // The longer form goes first: 00812.5 also fits the five-digit pattern, which would cut the
    // link off before the point.
    if (MatchesAt(text, i, QLatin1String("#####.#")))
        return 7;
    if (MatchesAt(text, i, QLatin1String("#####")))
        return 5;
    return 0;
}

bool isCollectionMark(QChar c) {
    return c == QChar(0x5927) || c == QChar(0x7D9A) || c == QChar(0x5168) || c == QChar(0x4ECF);
    //       大                      続                      全                      仏
}

bool isReferenceChar(QChar c) {
    return IsAsciiDigit(c) || c == QLatin1Char('.') || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

QString MakeLink(const QString& text, const CorpusStore& store) {
    // First pass: sutra page references.
    const QString jobutsu = QStringLiteral("成仏");
    QString t = ScanLinks(text, [&](const QString& s, qsizetype& i) {
        FoundLink link;
        // Stepping over both characters keeps 仏 from counting as a collection mark, so in 成仏123.45
        // the number still becomes a link.
        if (QStringView(s).mid(i, 2) == jobutsu)
            i += 2;
        // The whole reference is skipped, letters included: 大12.34a moves i past the a, so 12.34
        // is not offered as a sutra page.
        if (i + 1 < s.size() && isCollectionMark(s[i]) && IsAsciiDigit(s[i + 1])) {
            ++i;
            while (i < s.size() && isReferenceChar(s[i]))
                ++i;
        }
        if (MatchesAt(s, i, QLatin1String("###.##")))
            link.length = 6;
        else if (MatchesAt(s, i, QLatin1String("##.##")))
            link.length = 5;
        return link;
    });
    // Second pass: unit references, linked to the first position of a unit
    // with that system number.
    return ScanLinks(t, [&](const QString& s, qsizetype& i) {
        FoundLink link;
        const qsizetype len = unitNumberAt(s, i);
        if (!len)
            return link;
        const double value = Val(QStringView(s).mid(i, len));
        for (int k = 1; k <= store.DatOrderCount; ++k) {
            if (store.Dat.num(2, store.DatOrder(k)) == value) {
                link.length = len;
                link.target = QStringLiteral("D") + NumText(k);
                break;
            }
        }
        return link;
    });
}

QString MakeLinkNo(const QString& text) {
    return ScanLinks(text, [](const QString& s, qsizetype& i) {
        FoundLink link;
        link.length = unitNumberAt(s, i);
        return link;
    });
}

int SutraRowForPage(double v, const CorpusStore& store) {
    const int rows = store.HokItemCount;
    if (rows < 1)
        return 0;
    if (v < store.Hok.num(11, 1))
        return 1;
    // With row values 70, 80 and 90, 85 gives row 2 and 95 falls through to row 3. Of two
    // neighbouring rows with equal values the first has an empty range, so the later one is found.
    for (int i = 1; i < rows; ++i) {
        if (store.Hok.num(11, i) <= v && v < store.Hok.num(11, i + 1))
            return i;
    }
    return rows;
}

QString LinkNotFoundMessage(double v) {
    return NumText(v) + QStringLiteral("リンク先が見つかりません");
}

LinkAction LinkActionFor(const QString& target, const CorpusStore& store) {
    QString u = target;
    u.remove(QStringLiteral("about:"));
    LinkAction a;
    if (u.startsWith(QLatin1Char('D'))) {
        a.kind = LinkAction::OpenUnit;
        a.value = ValInt(QStringView(u).mid(1));
        return a;
    }
    const double v = Val(u);
    // The page range is tested before the units: 123.45 opens the sutra, while 00812 reads as 812
    // and goes on to the unit search.
    if (v > 65 && v < 722) {
        a.kind = LinkAction::OpenSutra;
        a.value = SutraRowForPage(v, store);
        return a;
    }
    for (int i = 1; i <= store.DatOrderCount; ++i) {
        if (store.Dat.num(2, store.DatOrder(i)) == v) {
            a.kind = LinkAction::MoveTo;
            a.value = i;
            return a;
        }
    }
    a.kind = LinkAction::NotFound;
    a.message = LinkNotFoundMessage(v);
    return a;
}

} // namespace tavelor
