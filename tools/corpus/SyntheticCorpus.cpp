#include "corpus/SyntheticCorpus.h"

#include "corrections/RulerNotes.h"
#include "platform/NumberText.h"
#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/DictionaryViews.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "strings/Query.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace tavelor::tool {

namespace {

// Deterministic pseudo-random numbers (xorshift64*): the same corpus on
// every run and every machine.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    quint64 next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // An integer in lo..hi.
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<quint64>(hi - lo + 1));
    }
    bool chance(int percent) { return range(1, 100) <= percent; }

private:
    quint64 m_state;
};

const QString& kanjiPool() {
    static const QString pool = QStringLiteral(
        "法華経仏菩薩衆生妙蓮如来釈迦多宝日本国土信心題目唱南無行者弟子檀那御書消息"
        "末法正像二千年一念三千成道即身本門迹門寿量品方便安楽勧持提婆達多宝塔涌出嘱累"
        "天台伝教大師竜樹天親智者章安妙楽真言念仏禅律宗謗法罪業功徳福智慧慈悲大地山海"
        "月星風雨雪霜春夏秋冬京鎌倉佐渡身延伊豆房州安房清澄寺聖人上人入道殿尼御前女房"
        "父母兄弟子孫王臣民仏法世間出世間心地経文論釈疏記義理事相観行証教時機国序");
    return pool;
}

const QString& kanaPool() {
    static const QString pool = QStringLiteral(
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
        "らりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼ");
    return pool;
}

// A text of Japanese characters, length lo..hi (mean (lo + hi) / 2).
QString text(Random& rnd, int lo, int hi) {
    const int n = rnd.range(lo, hi);
    QString out(n, Qt::Uninitialized);
    QChar* p = out.data();
    const QString& kanji = kanjiPool();
    const QString& kana = kanaPool();
    for (int i = 0; i < n; ++i) {
        if (rnd.chance(70))
            p[i] = kanji[static_cast<qsizetype>(rnd.next() % static_cast<quint64>(kanji.size()))];
        else
            p[i] = kana[static_cast<qsizetype>(rnd.next() % static_cast<quint64>(kana.size()))];
    }
    return out;
}

// Running text: 30 characters on average.
QString prose(Random& rnd) {
    return text(rnd, 20, 40);
}

QString reading(Random& rnd, int lo, int hi) {
    const int n = rnd.range(lo, hi);
    QString out(n, Qt::Uninitialized);
    const QString& kana = kanaPool();
    for (int i = 0; i < n; ++i)
        out[i] = kana[static_cast<qsizetype>(rnd.next() % static_cast<quint64>(kana.size()))];
    return out;
}

QString pageLine(int page, int line) {
    return NumText(page + line / 100.0);
}

const QStringList& eraNames() {
    static const QStringList eras = {
        QStringLiteral("建長"), QStringLiteral("康元"), QStringLiteral("正嘉"),
        QStringLiteral("正元"), QStringLiteral("文応"), QStringLiteral("弘長"),
        QStringLiteral("文永"), QStringLiteral("建治"), QStringLiteral("弘安")};
    return eras;
}

// A date text of at most 15 characters ("文永8年9月12日").
QString date(Random& rnd) {
    return eraNames()[rnd.range(0, static_cast<int>(eraNames().size()) - 1)] +
           QStringLiteral("%1年%2月%3日")
               .arg(rnd.range(1, 11))
               .arg(rnd.range(1, 12))
               .arg(rnd.range(1, 29));
}

QString era(Random& rnd) {
    return eraNames()[rnd.range(0, static_cast<int>(eraNames().size()) - 1)] +
           QStringLiteral("%1年").arg(rnd.range(1, 11));
}

int scaled(int full, double scale, int least = 1) {
    return std::max(least, static_cast<int>(std::lround(full * scale)));
}

void setCounts(CorpusStore& s, TableId id, int rows) {
    s.colMax(id) = ListColMax(id);
    s.itemCount(id) = rows;
}

// A field whose name says it holds a number.
bool numberField(const QString& name) {
    static const char16_t* const marks[] = {u"No", u"番号", u"数", u"西暦", u"印", u"分類"};
    for (const char16_t* m : marks) {
        if (name.contains(QStringView(m)))
            return true;
    }
    return name == QLatin1String("n") || name == QLatin1String("nn") || name == QLatin1String("C");
}

const QStringList& columnNames(TableId id) {
    static std::vector<QStringList> names = [] {
        std::vector<QStringList> all;
        for (const TableDef& def : TableDefs())
            all.push_back(ColumnNames(def.id));
        return all;
    }();
    return names[static_cast<size_t>(id)];
}

// Fills the fields of a row that were given no value (but those in skip):
// numbers for number columns, page.line values for page columns, running
// text else.
void fillRest(Table& t, int row, Random& rnd, std::initializer_list<int> skip = {}) {
    const QStringList& names = columnNames(t.id());
    for (int f = 1; f < t.fieldCapacity(); ++f) {
        if (!t(f, row).isEmpty() || std::find(skip.begin(), skip.end(), f) != skip.end())
            continue;
        const QString& name = names[f];
        if (name.contains(QStringLiteral("頁")))
            t.set(f, row, pageLine(row / 12 + 1, row % 12 + 1));
        else if (numberField(name))
            t.set(f, row, QString::number(rnd.range(0, 9999)));
        else
            t.set(f, row, prose(rnd));
    }
}

struct Writing {
    int firstRow; // first Dat row
    int units;
    QString number; // "0001"
    QString title;
    int category;
    int section = -1;   // unit (0-based) that heads a section without a record, or -1
    bool split = false; // editions 31 and 35 hold its last units apart
};

// Titles whose sections without a record of their own lose their heading in
// the system's own order.
const QString kUnmarkedSectionTitles[] = {QStringLiteral("聖愚問答抄"), QStringLiteral("御義口伝")};

// The writings that an edition leaves out: a few in most editions, more in
// the two collections (31 and 35); none in the system's own order.
bool inEdition(int gk, int w) {
    if (gk == 0)
        return true;
    Random pick(static_cast<quint64>(gk) * 7919 + static_cast<quint64>(w));
    return !pick.chance(gk >= 31 ? 10 : 3);
}

// A run of units that an edition prints together.
struct Piece {
    int firstRow;
    int units;
};

void generateWritings(CorpusStore& s, const CorpusSize& size) {
    Random rnd(1);
    std::vector<Writing> writings(static_cast<size_t>(size.writings));
    // Units per writing: at least one, the rest spread at random.
    std::vector<int> units(static_cast<size_t>(size.writings), 1);
    for (int extra = size.units - size.writings; extra > 0; --extra)
        ++units[static_cast<size_t>(rnd.range(0, size.writings - 1))];

    s.Dat.ensureRows(size.units + 1);
    int row = 1;
    for (int w = 0; w < size.writings; ++w) {
        Writing& wr = writings[static_cast<size_t>(w)];
        wr.firstRow = row;
        wr.units = units[static_cast<size_t>(w)];
        wr.number = QStringLiteral("%1").arg(w + 1, 4, 10, QLatin1Char('0'));
        wr.title = text(rnd, 4, 10) + QStringLiteral("抄");
        if (w == 10 || w == 20)
            wr.title = kUnmarkedSectionTitles[w / 20];
        wr.category = rnd.range(0, 9);
        // About one writing in 25 has a second section with a heading of its
        // own but no record: a cross-reference entry in the printed editions.
        if (wr.units >= 3 && (w % 25 == 12 || w == 10 || w == 20))
            wr.section = wr.units / 2;
        // About one in 100 lies in two groups in the collections.
        wr.split = wr.units >= 4 && w % 97 == 5;
        const QString when = date(rnd);
        const QString dating = era(rnd);
        for (int u = 0; u < wr.units; ++u, ++row) {
            Table& d = s.Dat;
            d.set(0, row, RowText(row));
            d.set(2, row, NumText(10000 + row));
            d.set(3, row, NumText((w + 1) * 1000 + u + 1));
            d.set(4, row, wr.number);
            d.set(6, row, wr.title);
            d.set(7, row, NumText(wr.category));
            QString mark;
            if (u == 0)
                mark = QStringLiteral("◆") + wr.title;
            else if (u == wr.section)
                mark = QStringLiteral("◆") + wr.title + QStringLiteral("下");
            d.set(8, row, mark.isEmpty() ? prose(rnd) : mark);
            d.set(9, row, mark.isEmpty() ? prose(rnd) : mark);
            for (int f : {10, 11, 12, 13, 14, 15, 50, 51, 52})
                d.set(f, row, prose(rnd));
            d.set(18, row, NumText(w + 1));
            d.set(19, row, when);
            d.set(20, row, dating);
            d.set(21, row, rnd.chance(50) ? QStringLiteral("和文") : QStringLiteral("漢文"));
            for (int f : {37, 38, 39, 40})
                d.set(f, row, NumText(rnd.range(1, 999)));
            if (rnd.chance(10))
                d.set(48, row, prose(rnd));
            if (rnd.chance(5))
                d.set(49, row, prose(rnd));
            d.set(53, row, QStringLiteral("0"));
        }
    }

    // Page and line of every unit in every edition that holds its writing;
    // the other page columns follow the system order. Each edition takes the
    // writings in an order of its own, every unit a few lines, 17 lines a
    // page; the collections print the last units of a split writing apart.
    for (int f : {30, 32, 33, 34, 36}) {
        for (int r = 1; r <= size.units; ++r)
            s.Dat.set(f, r, pageLine(r / 6 + 1, r % 6 * 3 + 1));
    }
    for (const Edition& e : Editions()) {
        if (e.gk == 0)
            continue;
        std::vector<Piece> pieces;
        for (int w = 0; w < size.writings; ++w) {
            const Writing& wr = writings[static_cast<size_t>(w)];
            if (!inEdition(e.gk, w))
                continue;
            if (wr.split && e.gk >= 31) {
                const int tail = wr.units / 4;
                pieces.push_back({wr.firstRow, wr.units - tail});
                pieces.push_back({wr.firstRow + wr.units - tail, tail});
            } else {
                pieces.push_back({wr.firstRow, wr.units});
            }
        }
        Random shuffle(static_cast<quint64>(e.gk));
        for (size_t i = pieces.size(); i > 1; --i)
            std::swap(pieces[i - 1], pieces[static_cast<size_t>(shuffle.next() % i)]);
        int lineCounter = 0;
        for (const Piece& piece : pieces) {
            for (int r = piece.firstRow; r < piece.firstRow + piece.units; ++r) {
                s.Dat.set(e.gk, r, pageLine(lineCounter / 17 + 1, lineCounter % 17 + 1));
                lineCounter += rnd.range(2, 9);
            }
        }
    }
    setCounts(s, TableId::Dat, size.units);

    // The stored orders, sorted as the cache build sorts them.
    for (const Edition& e : Editions()) {
        s.Gk = e.gk;
        ConvDat();
        s.Dat.set(e.orderField, 0, NumText(s.DatOrderCount));
        for (int i = 1; i <= s.DatOrderCount; ++i)
            s.Dat.set(e.orderField, i, NumText(s.DatOrder(i)));
    }
    s.Gk = 0;
    s.DatOrder.clear();
    s.DatOrderCount = 0;

    // One record per writing, in system order.
    s.Mok.ensureRows(size.writings + 1);
    // Addressees as the cache build marks them.
    const QStringList addressees = {QStringLiteral("富木殿"),
                                    QStringLiteral("四条金吾殿"),
                                    QStringLiteral("南条殿"),
                                    QStringLiteral("日妙尼/女人女性"),
                                    QStringLiteral("兄弟並女房/女人女性☆☆"),
                                    QStringLiteral("")};
    for (int w = 0; w < size.writings; ++w) {
        const Writing& wr = writings[static_cast<size_t>(w)];
        const int r = w + 1;
        Table& m = s.Mok;
        m.set(0, r, RowText(r));
        m.set(2, r, NumText(w + 1));
        m.set(3, r, s.Dat(2, wr.firstRow));
        m.set(4, r, wr.number);
        m.set(9, r, NumText(wr.category));
        m.set(10, r, wr.title);
        m.set(12, r, s.Dat(20, wr.firstRow));
        m.set(13, r, addressees[rnd.range(0, static_cast<int>(addressees.size()) - 1)]);
        m.set(25, r, reading(rnd, 6, 14));
        m.set(26, r, s.Dat(19, wr.firstRow));
        m.set(41, r, QStringLiteral("0"));
        for (const Edition& e : Editions()) {
            if (e.mokCol > 0)
                m.set(e.mokCol, r, s.Dat(e.gk, wr.firstRow));
        }
        for (int f : {5, 6, 7, 8})
            m.set(f, r, NumText(rnd.range(1, 500)));
        for (int f = 14; f <= 52; ++f) {
            if (m(f, r).isEmpty() && (f < 42 || f > 51))
                m.set(f, r, f >= 28 && f <= 35 ? era(rnd) : prose(rnd));
        }
    }
    setCounts(s, TableId::Mok, size.writings);
    s.MokItemCount0 = size.writings;
}

void generateDictionary(CorpusStore& s, int entries) {
    Random rnd(2);
    static const QStringList kinds = {QString(),
                                      QStringLiteral("人名"),
                                      QStringLiteral("地名"),
                                      QStringLiteral("経典"),
                                      QStringLiteral("教義"),
                                      QStringLiteral("寺院"),
                                      QStringLiteral("書名"),
                                      QStringLiteral("仏具"),
                                      QStringLiteral("その他")};
    Table& d = s.Dic;
    d.ensureRows(entries + 1);
    const PatternFunction pattern = [](const QString& word) { return ItaiExpand(word, true); };
    for (int r = 1; r <= entries; ++r) {
        d.set(0, r, RowText(r));
        d.set(1, r, NumText(r));
        d.set(2, r, NumText(r));
        // Row 1's headword cell holds the list's count once the views are
        // stored; the entry there has that count as its headword from the
        // start, so that building from the export gives the same table.
        const QString drawn = text(rnd, 2, 6);
        const QString headword = r == 1 ? NumText(entries) : drawn;
        d.set(3, r, headword);
        d.set(6, r, reading(rnd, 3, 10));
        d.set(7, r, prose(rnd));
        // The search pattern, as the cache build makes it.
        d.set(8, r, HeadwordPattern(headword, QString(), pattern));
        d.set(9, r, rnd.chance(20) ? prose(rnd) : QString());
        int kind = rnd.range(0, 8);
        if (r == 25 && kind == 0)
            kind = 1; // an export with categories: the build keeps them
        d.set(11, r, NumText(kind));
        d.set(12, r, kinds[kind]);
    }
    setCounts(s, TableId::Dic, entries);
    // The stored views, as the cache build computes them.
    ConvDic();
    s.DicList.clear();
    s.DicYomi.clear();
    s.DicListCount = 0;
}

void generateSutra(CorpusStore& s, const CorpusSize& size) {
    Random rnd(3);
    static const int scrolls[] = {212, 577, 989, 1350, 1640, 1961, 2289, 2514};
    static const char16_t numerals[] = u"一二三四五六七八";
    const int opening = std::min(211, size.sutraLines / 14);
    const int closing = size.sutraLines - std::max(1, size.sutraLines / 20);
    Table& h = s.Hok;
    h.ensureRows(size.sutraLines + 1);
    for (int r = 1; r <= size.sutraLines; ++r) {
        h.set(0, r, RowText(r));
        h.set(1, r, NumText(r));
        const QString sutra = r <= opening  ? QStringLiteral("無量義経")
                              : r > closing ? QStringLiteral("観普賢菩薩行法経")
                                            : QStringLiteral("妙法蓮華経");
        h.set(8, r, sutra);
        h.set(9, r, QStringLiteral("第%1品").arg(r * 28 / (size.sutraLines + 1) + 1));
        for (int f : {10, 11, 12})
            h.set(f, r, pageLine(r / 10 + 1, r % 10 + 1));
        int scroll = 0;
        for (int t : scrolls)
            scroll += r >= t ? 1 : 0;
        if (sutra.contains(QStringLiteral("妙法")) && scroll > 0)
            h.set(31, r, QStringLiteral("巻第") + QChar(numerals[scroll - 1]));
        else
            h.set(31, r, QString());
        h.set(36, r, rnd.chance(5) ? prose(rnd) : QString());
        for (int f : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
            h.set(f, r, prose(rnd));
        for (int f = 1; f <= 36; ++f) {
            if (f != 31 && f != 36 && h(f, r).isEmpty())
                h.set(f, r, f <= 7 || f >= 26 ? NumText(rnd.range(0, 999)) : prose(rnd));
        }
    }
    setCounts(s, TableId::Hok, size.sutraLines);

    for (TableId id : {TableId::Sok, TableId::Kam}) {
        const int rows = id == TableId::Sok ? size.outline : size.divisions;
        Table& t = s.table(id);
        t.ensureRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            t.set(0, r, RowText(r));
            t.set(1, r, QStringLiteral("妙法蓮華経"));
            t.set(2, r, QStringLiteral("第%1品").arg(r * 28 / (rows + 1) + 1));
            t.set(4, r, prose(rnd));
            t.set(5, r, NumText(std::max(1, r * size.sutraLines / (rows + 1))));
            fillRest(t, r, rnd);
        }
        setCounts(s, id, rows);
    }
}

void generateDocuments(CorpusStore& s, const CorpusSize& size) {
    Random rnd(4);
    Table& d = s.SDat;
    Table& m = s.SMok;
    d.ensureRows(size.docLines + 1);
    m.ensureRows(size.documents + 1);
    std::vector<int> lines(static_cast<size_t>(size.documents), 1);
    for (int extra = size.docLines - size.documents; extra > 0; --extra)
        ++lines[static_cast<size_t>(rnd.range(0, size.documents - 1))];
    int row = 1;
    for (int doc = 1; doc <= size.documents; ++doc) {
        const QString title = text(rnd, 4, 10) + QStringLiteral("状");
        const QString author = text(rnd, 2, 4);
        const QString when = date(rnd);
        const int first = row;
        for (int k = 0; k < lines[static_cast<size_t>(doc - 1)]; ++k, ++row) {
            d.set(0, row, RowText(row));
            d.set(1, row, NumText(row)); // the stored line order: row order
            d.set(2, row, NumText(50000 + row));
            d.set(3, row, NumText(doc * 1000 + k + 1));
            d.set(4, row, NumText(doc));
            d.set(5, row, QString());
            d.set(6, row, title);
            d.set(7, row, author);
            d.set(8, row, rnd.chance(5) ? prose(rnd) : QString());
            d.set(9, row, k == 0 ? QStringLiteral("◆") + title : prose(rnd));
            d.set(10, row, prose(rnd));
            d.set(11, row, prose(rnd));
            d.set(12, row, when);
            d.set(13, row, era(rnd));
            d.set(14, row, QStringLiteral("0"));
        }
        m.set(0, doc, RowText(doc));
        m.set(2, doc, NumText(doc));
        m.set(3, doc, d(2, first));
        m.set(4, doc, title);
        m.set(5, doc, reading(rnd, 6, 14));
        m.set(6, doc, era(rnd));
        m.set(7, doc, eraNames()[rnd.range(0, 8)]);
        m.set(8, doc, when);
        m.set(9, doc, author);
        m.set(10, doc, text(rnd, 3, 8));
        m.set(11, doc, prose(rnd));
        m.set(12, doc, QStringLiteral("0"));
    }
    d.set(1, 0, NumText(size.docLines));
    setCounts(s, TableId::SDat, size.docLines);
    setCounts(s, TableId::SMok, size.documents);
}

// The Dat row of a system number (the generator numbers units 10000 + row).
int datRowOfSysNo(const CorpusStore& s, const QString& sysNo) {
    const int row = ValInt(sysNo) - 10000;
    return row >= 1 && row <= s.DatItemCount && s.Dat(2, row) == sysNo ? row : 0;
}

// A month and day in the form of the chronology's 月日2 ("04-28").
QString monthDay(int month, int day) {
    return QStringLiteral("%1-%2")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// The chronology relations: one row per year from 1201; each kind of ruler
// changes now and then, at times on a day of the year (its accession field).
void generateRelations(CorpusStore& s, int years) {
    Random rnd(6);
    Table& k = s.Nek;
    k.ensureRows(years + 1);
    for (int r = 1; r <= years; ++r) {
        k.set(0, r, RowText(r));
        k.set(1, r, NumText(1200 + r));
        for (const RulerKind& kind : RulerKinds()) {
            const bool changes = r == 1 || rnd.chance(15);
            if (!changes) {
                k.set(kind.nekRuler, r, k(kind.nekRuler, r - 1));
                continue;
            }
            QString name = text(rnd, 2, 4);
            if (kind.regent)
                name.prepend(rnd.chance(50) ? QStringLiteral("摂政:") : QStringLiteral("関白:"));
            k.set(kind.nekRuler, r, name);
            if (r > 1 && rnd.chance(50))
                k.set(kind.nekAccession, r, monthDay(rnd.range(1, 12), rnd.range(1, 28)));
        }
        fillRest(k, r, rnd, {9, 12, 15, 18, 21});
    }
    setCounts(s, TableId::Nek, years);
}

// The era of a year: eras of 11 years in turn, the first year "元年".
QString eraOfYear(int year) {
    const int k = year / 11;
    const int inEra = year % 11 + 1;
    const QString& name = eraNames()[k % eraNames().size()];
    return name + (inEra == 1 ? QStringLiteral("元年") : QStringLiteral("%1年").arg(inEra));
}

// Events in the order of their years, about ten a year: the eras run over
// many rows, as the chronology merges and folds them.
void generateChronology(CorpusStore& s, const CorpusSize& size) {
    Random rnd(5);
    Table& n = s.Nen;
    n.ensureRows(size.events + 1);
    for (int r = 1; r <= size.events; ++r) {
        // The years of the relations, in order.
        const int year =
            1201 + static_cast<int>(static_cast<qint64>(r - 1) * s.NekItemCount / size.events);
        const int month = rnd.range(1, 12);
        const int day = rnd.range(1, 29);
        n.set(0, r, RowText(r));
        n.set(1, r, NumText(r));
        n.set(2, r, NumText(r));
        n.set(3, r, eraOfYear(year));
        n.set(6, r, QStringLiteral("%1月%2日").arg(month).arg(day));
        n.set(7, r, QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day));
        n.set(10, r, monthDay(month, day));
        n.set(13, r, NumText(year));
        n.set(14, r, prose(rnd) + (rnd.chance(10) ? QStringLiteral("と伝う") : QString()));
        n.set(15, r, NumText(rnd.range(0, 7)));
        n.set(24, r, QStringLiteral("0"));
        n.set(26, r, QStringLiteral("0"));
        n.set(27, r, QStringLiteral("0"));
        // Every fourth event links a writing: its record's heading unit.
        if (r % 4 == 0 && s.MokItemCount > 0) {
            const int mok = (r / 4 - 1) % s.MokItemCount + 1;
            const int unit = datRowOfSysNo(s, s.Mok(3, mok));
            n.set(19, r, QStringLiteral("番号") + s.Mok(4, mok));
            n.set(20, r, s.Mok(3, mok));
            n.set(17, r, s.Mok(9, mok));
            n.set(24, r, NumText(unit));
            n.set(27, r, NumText(mok));
        } else if (r % 7 == 0 && s.SMokItemCount > 0) {
            // Every seventh (not fourth) links a document through its number,
            // with the note the build writes for it.
            const int doc = (r / 7 - 1) % s.SMokItemCount + 1;
            n.set(19, r, QStringLiteral("史料") + s.SMok(2, doc));
            n.set(23, r, s.SMok(2, doc));
            n.set(24, r, NumText(doc));
        } else if (r % 11 == 0 && s.HonItemCount > 0) {
            // Every eleventh of the others names an object of worship.
            const QString number = s.Hon(2, (r / 11 - 1) % s.HonItemCount + 1);
            n.set(19, r, QStringLiteral("本尊") + number);
            n.set(25, r, number);
        }
        // Links that this event does not have stay empty; the rulers follow.
        fillRest(n, r, rnd, {9, 12, 16, 17, 18, 19, 20, 21, 22, 23, 25});
    }
    setCounts(s, TableId::Nen, size.events);
    // The rulers and tradition flags, as the cache build derives them.
    SetRulerNotes();
}

void generateGeneric(CorpusStore& s, TableId id, int rows, quint64 seed) {
    Random rnd(seed);
    Table& t = s.table(id);
    t.ensureRows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        t.set(0, r, RowText(r));
        t.set(1, r, id == TableId::Nek ? NumText(1200 + r) : NumText(r));
        fillRest(t, r, rnd);
    }
    setCounts(s, id, rows);
}

} // namespace

CorpusSize SizeForScale(double scale) {
    CorpusSize z;
    z.units = std::min(35000, scaled(35000, scale));
    z.writings = std::min({1000, z.units, scaled(1000, scale)});
    z.entries = std::min(40000, scaled(40000, scale));
    z.sutraLines = std::min(3000, scaled(3000, scale));
    z.outline = std::min(80, scaled(80, scale));
    z.divisions = std::min(1360, scaled(1360, scale));
    z.events = std::min(7200, scaled(7200, scale));
    z.years = std::min(700, scaled(700, scale));
    z.annotated = std::min(3100, scaled(3100, scale));
    z.objects = std::min(200, scaled(200, scale));
    z.docLines = std::min(38000, scaled(38000, scale));
    z.documents = std::min({950, z.docLines, scaled(950, scale)});
    return z;
}

void GenerateCorpus(double scale) {
    CorpusStore& s = Store();
    const CorpusSize size = SizeForScale(scale);
    generateWritings(s, size);
    generateDictionary(s, size.entries);
    generateSutra(s, size);
    generateDocuments(s, size);
    generateRelations(s, size.years);
    generateGeneric(s, TableId::Hon, size.objects, 8);
    generateChronology(s, size);
    generateGeneric(s, TableId::Tyu, size.annotated, 7);
}

void UnmarkForExport() {
    CorpusStore& s = Store();
    for (int r = 1; r <= s.MokItemCount; ++r) {
        QString addressee = s.Mok(13, r);
        addressee.replace(QStringLiteral("/女人女性"), QStringLiteral("."));
        while (addressee.endsWith(QStringLiteral("☆")))
            addressee.chop(1);
        s.Mok.set(13, r, addressee);
    }
    // The chronology exports the base number of its object of worship in
    // field 24 and no notes: the build derives "本尊" and "史料" notes and its
    // own links.
    Table& n = s.Nen;
    for (int r = 1; r <= s.NenItemCount; ++r) {
        QString base;
        if (n(19, r).startsWith(QStringLiteral("本尊"))) {
            for (int k = 1; k <= s.HonItemCount && base.isEmpty(); ++k) {
                if (s.Hon(2, k) == n(25, r))
                    base = s.Hon(1, k);
            }
            n.set(19, r, QString());
        } else if (!n(23, r).isEmpty() && n(19, r) == QStringLiteral("史料") + n(23, r)) {
            n.set(19, r, QString());
        }
        n.set(24, r, base);
    }
}

} // namespace tavelor::tool
