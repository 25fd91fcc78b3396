/*
 * Fills the tradition flag and the ruler fields of each Nen row from the Nek row of the same year.
 * SetRulerNotes walks Nen in order with a pointer into Nek that only advances. For each kind in
 * RulerKinds it picks that year's row or the one before, then passes the name to RulerNote, which
 * shapes it with SpreadCharacters. Both tables must already be in the store, in ascending order of
 * year.
 */
#include "corrections/RulerNotes.h"

#include "platform/NumberText.h"
#include "store/Store.h"

#include <algorithm>
#include <vector>

namespace tavelor {

namespace {

const QString kTradition = QStringLiteral("と伝う");
const QString kUndated = QStringLiteral("★");
const QString kNone = QStringLiteral(" ");
const QString kSessho = QStringLiteral("摂政:");
const QString kKampaku = QStringLiteral("関白:");
const QString kSesshoMark = QStringLiteral("摂)@");
const QString kKampakuMark = QStringLiteral("関)@");

constexpr int kEvent = 14; // Nen 事項
constexpr int kTraditionFlag = 22;
constexpr int kDate = 7;      // Nen 年月日
constexpr int kMonthDay = 10; // Nen 月日2
constexpr int kYear = 1;      // Nek 西暦
constexpr int kYearDigits = 4;

} // namespace

const std::array<RulerKind, 5>& RulerKinds() {
    // The Nek accession field and the Nen field share a number except for the regent, whose
    // accession is Nek field 15 but whose note goes to Nen field 16.
    static const std::array<RulerKind, 5> kinds = {{
        {7, 9, 9, false},    // 天皇, 天皇即位
        {10, 12, 12, false}, // 院政, 院政就任
        {13, 15, 16, true},  // 摂関, 摂関就任
        {16, 18, 18, false}, // 将軍, 将軍就任
        {19, 21, 21, false}, // 執権, 執権就任
    }};
    return kinds;
}

QString SpreadCharacters(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The "@" goes in before a character, not after it, so the text never gains one at its
        // end.
        if (i > 0 && !text[i].isLowSurrogate())
            out += QLatin1Char('@');
        out += text[i];
    }
    return out;
}

QString RulerNote(const RulerKind& kind, const QString& ruler) {
    if (ruler.isEmpty())
        return kNone;
    if (!kind.regent)
        return SpreadCharacters(ruler);
    QString name = ruler;
    // The mark brings its own "@", so "摂政:AB" becomes "摂)@A@B".
    if (name.startsWith(kSessho))
        return kSesshoMark + SpreadCharacters(name.remove(kSessho));
    return kKampakuMark + SpreadCharacters(name.remove(kKampaku));
}

void SetRulerNotes() {
    CorpusStore& s = Store();
    Table& n = s.Nen;
    const Table& k = s.Nek;
    // The year of each relations row, read once: a year that is not there
    // makes the search below run to the last row.
    std::vector<double> years(static_cast<size_t>(std::max(s.NekItemCount, 0)) + 1);
    for (int row = 1; row <= s.NekItemCount; ++row)
        years[static_cast<size_t>(row)] = k.num(kYear, row);
    int j = 1;
    for (int i = 1; i <= s.NenItemCount; ++i) {
        n.set(kTraditionFlag, i,
              n(kEvent, i).contains(kTradition) ? QStringLiteral("1") : QStringLiteral("0"));

        const QString& date = n(kDate, i);
        const double year = Val(QStringView(date).left(kYearDigits));
        int found = 0;
        // Starting at j itself lets several events of one year share its row. A year behind j is
        // not found: with j at 1192, an event of 1190 gets " " in its ruler fields.
        for (int row = j; row <= s.NekItemCount; ++row) {
            if (years[static_cast<size_t>(row)] == year) {
                found = row;
                break;
            }
        }
        if (found)
            j = found;
        const bool undated = date == kUndated;
        for (const RulerKind& kind : RulerKinds()) {
            if (undated) {
                n.set(kind.nenField, i, QString());
                continue;
            }
            if (!found) {
                n.set(kind.nenField, i, kNone);
                continue;
            }
            const QString& accession = k(kind.nekAccession, found);
            // This compares text, not numbers, so both fields need the same layout: "0312" sorts
            // before "0405", but "10" also sorts before "9".
            const int from =
                !accession.isEmpty() && n(kMonthDay, i) < accession ? found - 1 : found;
            n.set(kind.nenField, i, RulerNote(kind, k(kind.nekRuler, from)));
        }
    }
}

} // namespace tavelor
