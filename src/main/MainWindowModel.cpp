/*
 * Turns the store's table of contents into display values: row cells, list caption, label colours
 * and a button term. These are read afresh from the shared store and nothing is written back, so a
 * result is out of date once Gk, Kn, CSel or the list changes. List positions count from 1 and
 * pass through MokList to get the record row.
 */
#include "main/MainWindowModel.h"

#include "platform/NumberText.h"

namespace tavelor {

QStringList TocHeaders() {
    return main_window_text::GridFormat.split(QLatin1Char('|'));
}

QString PageCell(QStringView startPosition) {
    return FormatNumberText(startPosition, 0, 2);
}

QString AddresseeCell(QStringView addressee) {
    const qsizetype slash = addressee.indexOf(QLatin1Char('/'));
    return (slash < 0 ? addressee : addressee.left(slash)).toString();
}

std::array<QString, kTocColumns> TocRowCells(int pos, bool merrow) {
    const CorpusStore& s = Store();
    std::array<QString, kTocColumns> cells;
    if (pos < 1 || pos > s.MokListCount)
        return cells;
    const int r = s.MokList(pos);
    const size_t gk = static_cast<size_t>(s.Gk);
    // A negative Gk would wrap to a huge index, so the sign is tested too. Edition 0 or a stored 0
    // means no page field and leaves cells[2] empty.
    const int pageField = s.Gk > 0 && gk < s.GkMokCol.size() ? s.GkMokCol[gk] : 0;
    cells[0] = s.Mok(3, r);
    cells[1] = s.Mok(4, r);
    if (pageField > 0)
        cells[2] = PageCell(s.Mok(pageField, r));
    cells[3] = QLatin1Char(' ') + s.Mok(10, r);
    cells[4] = s.Mok(11, r).left(1);
    cells[5] = s.Mok(9, r);
    cells[6] = s.Mok(12, r);
    cells[7] = AddresseeCell(s.Mok(merrow ? 19 : 13, r));
    return cells;
}

ClevLook ClevWriteLook() {
    namespace text = main_window_text;
    namespace color = main_window_color;
    const CorpusStore& s = Store();
    ClevLook look;
    for (size_t i = 0; i < look.clev.size(); ++i)
        look.clev[i] = s.CSel[i] == 1 ? color::CategoryOn : color::CategoryOff;
    QString order = text::ByDate;
    look.captionColor = color::ByDate;
    if (s.Kn == 0) {
        // Both orders under Kn 0 share one colour; the word alone tells number order (Gk 0) from
        // page order.
        order = s.Gk == 0 ? text::ByNumber : text::ByPage;
        look.captionColor = color::ByPage;
    }
    const size_t gk = static_cast<size_t>(s.Gk);
    const QString name = gk < s.GkName.size() ? s.GkName[gk] : QString();
    look.caption = text::OrderPrefix + name + order;
    return look;
}

QString PartButtonTerm(int pos) {
    const CorpusStore& s = Store();
    if (s.MokListCount == 0 || pos < 1 || pos > s.MokListCount)
        return QString();
    const QString& title = s.Mok(10, s.MokList(pos));
    const qsizetype blank = title.indexOf(QLatin1Char(' '));
    return blank < 0 ? title : title.left(blank);
}

bool EscMinimises(int visibleWindows, int minimisedWindows, bool pinned) {
    // With 3 visible and 2 minimised windows one is left, so Esc does nothing.
    return visibleWindows - minimisedWindows > 1 && !pinned;
}

} // namespace tavelor
