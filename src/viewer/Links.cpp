#include "viewer/Links.h"

#include "platform/NumberText.h"
#include "store/Store.h"

#include <functional>

namespace tavelor {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether text at i reads as the pattern, '#' a digit, any other character
// itself.
bool matchesAt(const QString& text, qsizetype i, QLatin1String pattern) {
    if (i + pattern.size() > text.size())
        return false;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar c = text[i + k];
        if (pattern[k] == QLatin1Char('#') ? !isDigit(c) : c != QChar(pattern[k]))
            return false;
    }
    return true;
}

// The length of a unit number at i: 7 for "#####.#", 5 for "#####", else 0.
qsizetype unitNumberAt(const QString& text, qsizetype i) {
    if (matchesAt(text, i, QLatin1String("#####.#")))
        return 7;
    if (matchesAt(text, i, QLatin1String("#####")))
        return 5;
    return 0;
}

// Moves i past a tag or an entity that starts at i. Returns whether it did.
bool skipMarkup(const QString& text, qsizetype& i) {
    const QChar c = text[i];
    if (c == QLatin1Char('<')) {
        const qsizetype end = text.indexOf(QLatin1Char('>'), i);
        i = end < 0 ? text.size() : end;
        return true;
    }
    if (c == QLatin1Char('&')) {
        const qsizetype end = text.indexOf(QLatin1Char(';'), i);
        if (end > i && end - i <= 10) {
            i = end;
            return true;
        }
    }
    return false;
}

QString linkHtml(const QString& target, const QString& number) {
    return QStringLiteral("<a href='%1'>%2</a>").arg(target, number);
}

// One scan over the text. At each position (tags and entities passed over)
// step may change i (for the characters it passes) and returns the length of
// a number to link at i with its target, or 0. After a link the character
// following it is not examined.
using Step = std::function<qsizetype(const QString& text, qsizetype& i, QString& target)>;

QString scan(const QString& input, const Step& step) {
    QString t = input;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (skipMarkup(t, i))
            continue;
        QString target;
        const qsizetype len = step(t, i, target);
        if (len <= 0 || i >= t.size())
            continue;
        const QString number = t.mid(i, len);
        const QString link = linkHtml(target.isEmpty() ? number : target, number);
        t.replace(i, len, link);
        i += link.size();
    }
    return t;
}

bool isCollectionMark(QChar c) {
    return c == QChar(0x5927) || c == QChar(0x7D9A) || c == QChar(0x5168) || c == QChar(0x4ECF);
    //       大                      続                      全                      仏
}

bool isReferenceChar(QChar c) {
    return isDigit(c) || c == QLatin1Char('.') || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

QString MakeLink(const QString& text, const CorpusStore& store) {
    // First pass: sutra page references.
    const QString jobutsu = QStringLiteral("成仏");
    QString t = scan(text, [&](const QString& s, qsizetype& i, QString&) -> qsizetype {
        if (QStringView(s).mid(i, 2) == jobutsu)
            i += 2;
        if (i + 1 < s.size() && isCollectionMark(s[i]) && isDigit(s[i + 1])) {
            ++i;
            while (i < s.size() && isReferenceChar(s[i]))
                ++i;
        }
        if (matchesAt(s, i, QLatin1String("###.##")))
            return 6;
        if (matchesAt(s, i, QLatin1String("##.##")))
            return 5;
        return 0;
    });
    // Second pass: unit references, linked to the first position of a unit
    // with that system number.
    return scan(t, [&](const QString& s, qsizetype& i, QString& target) -> qsizetype {
        const qsizetype len = unitNumberAt(s, i);
        if (!len)
            return 0;
        const double value = Val(QStringView(s).mid(i, len));
        for (int k = 1; k <= store.DatOrderCount; ++k) {
            if (store.Dat.num(2, store.DatOrder(k)) == value) {
                target = QStringLiteral("D") + NumText(k);
                return len;
            }
        }
        return 0;
    });
}

QString MakeLinkNo(const QString& text) {
    return scan(text, [](const QString& s, qsizetype& i, QString&) { return unitNumberAt(s, i); });
}

int SutraRowForPage(double v, const CorpusStore& store) {
    const int rows = store.HokItemCount;
    if (rows < 1)
        return 0;
    if (v < store.Hok.num(11, 1))
        return 1;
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
