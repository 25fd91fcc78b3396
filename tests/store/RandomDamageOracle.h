#pragma once
// What the random memo cache test plants and what it expects: the memos,
// what a damaged file holds in a row's memo lines, whether a file lost its
// end, and the tally of a run.

#include "RandomDamages.h"

#include <optional>
#include <random>
#include <set>

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

// One planted memo; an empty text for a field that holds none.
struct Planted {
    TableId table{};
    QString file; // "memo2.dat"
    QString key;
    int row = 0;
    int field = 0;
    QString text;
    QString sort; // what the text is: "its own memo", "an empty field"...
};
using Planting = std::map<std::pair<QString, QString>, Planted>; // by (file, key)

inline QString memoText(const QString& file, const QString& key) {
    return u"%1の注記「%2」"_s.arg(file, key);
}
// A memo of an older state of the caches, edited since.
inline QString olderMemoText(const QString& file, const QString& key) {
    return u"%1の旧注記「%2」"_s.arg(file, key);
}

// A memo of a backup written from the previous release's sample export.
inline QString backupMemoText(const QString& file, const QString& key) {
    return u"%1の前版の注記「%2」"_s.arg(file, key);
}

// The seed of the mix of memos planted (the same in every case).
inline constexpr std::uint64_t kPlantingSeed = 20240082;

// Texts a researcher writes in memos of any folder: eras, dates, years,
// cross-references, short marks. Today's memos take some of them, and so do
// the memos of the other folders whose fingerprints a case puts beside a
// cache: a text that one folder's fingerprint knows at another place.
inline const QStringList& sharedMemoTexts() {
    static const QStringList texts = {u"文永十一年"_s, u"建治元年"_s, u"弘安五年十月"_s,
                                      u"1275.03"_s,    u"1264"_s,     u"2024"_s,
                                      u"同"_s,         u"要確認"_s,   u"御書 10203 参照"_s,
                                      u"→ 十如是"_s,   u"真蹟曽存"_s, u"3"_s};
    return texts;
}

// What a memo field of a row holds: mostly a memo of its own, some nothing,
// some another row's key (the next row's, a near row's, a far row's: for the
// sutra its row number), the nearest value of its own row that is not empty
// and not a memo, another row's value, a year, a number of one to seven
// digits (as an order or a page is), an era, a date, or a text the memos of
// other folders use too. Copies of their own: a cell's text goes with its
// table.
inline std::pair<QString, QString> plantedText(const MemoFileDef& def, const Table& t, int row,
                                               int rows, const std::vector<int>& memoFields,
                                               int lastField, const QString& own,
                                               std::mt19937_64& mix) {
    const auto draw = [&](int n) {
        return static_cast<int>(mix() % static_cast<std::uint64_t>(n));
    };
    const auto isMemo = [&](int f) {
        return std::find(memoFields.begin(), memoFields.end(), f) != memoFields.end();
    };
    const std::pair<QString, QString> itsOwn{own, u"its own memo"_s};
    const int way = draw(40);
    if (way < 18)
        return itsOwn;
    if (way < 26)
        return {QString(), u"an empty field"_s};
    if (way < 29) {
        // The next row's, one two or three rows off, or any row's.
        int other = way == 26   ? row + 1
                    : way == 27 ? row + (draw(2) ? 1 : -1) * (2 + draw(2))
                                : 1 + draw(rows);
        if (other < 1 || other > rows || other == row)
            other = row < rows ? row + 1 : row - 1;
        const QString sort = other == row + 1             ? u"the next row's key"_s
                             : std::abs(other - row) <= 3 ? u"a near row's key"_s
                                                          : u"another row's key"_s;
        return {QStringView(MemoKeyOf(def, t, other)).toString(), sort};
    }
    if (way < 30) {
        for (int d = 1; d <= lastField; ++d) {
            for (int f : {def.memoField - d, def.memoField + d}) {
                if (f >= 1 && f <= lastField && !isMemo(f) && !t(f, row).isEmpty())
                    return {QStringView(t(f, row)).toString(), u"a value of its row"_s};
            }
        }
        return itsOwn;
    }
    if (way < 32) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const int other = 1 + draw(rows);
            const int f = 1 + draw(lastField);
            if (other != row && !isMemo(f) && !t(f, other).isEmpty())
                return {QStringView(t(f, other)).toString(), u"another row's value"_s};
        }
        return itsOwn;
    }
    switch (way) {
    case 32:
        return {draw(3) == 0 ? u"2024"_s : QString::number(1222 + draw(61)), u"a year"_s};
    case 33: {
        const int digits = 1 + draw(7);
        QString number = QString::number(1 + draw(9));
        while (number.size() < digits)
            number += QString::number(draw(10));
        return {number, u"a number"_s};
    }
    case 34: {
        static const QStringList eras = {u"文永十一年"_s, u"建治元年"_s, u"弘安五年"_s,
                                         u"文応元年"_s, u"正嘉二年"_s};
        return {eras[draw(static_cast<int>(eras.size()))], u"an era"_s};
    }
    case 35: {
        static const QStringList dates = {u"1275.03"_s, u"1264.12.08"_s, u"1279.10.12"_s,
                                          u"1282.09"_s};
        return {dates[draw(static_cast<int>(dates.size()))], u"a date"_s};
    }
    default: {
        const QStringList& shared = sharedMemoTexts();
        return {shared[draw(static_cast<int>(shared.size()))], u"a text other folders use"_s};
    }
    }
}

// A number in [lo, hi], and a chance in percent.
inline qsizetype pick(std::mt19937_64& rng, qsizetype lo, qsizetype hi) {
    return lo + static_cast<qsizetype>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
}
inline bool chance(std::mt19937_64& rng, int percent) {
    return pick(rng, 0, 99) < percent;
}

// The texts a user wrote in a row's memo lines, as the damage made them: the
// row still reads as a row (the line end before it and each of its line
// ends are the writer's own bytes, in their order, and no line end stands
// between two of them), and each byte of a memo line's text is the
// writer's byte of that very line or one the damage made up (a memo edited
// in place, by hand or by an editor's slip); no byte copied there from
// another line. Only the memo lines whose text changed are given.
inline std::map<int, QString> handEditedMemos(const CacheLayout& l, const DamagedFile& f,
                                              const std::vector<qsizetype>& at, int row) {
    std::map<int, QString> texts;
    qsizetype from = f.find(at, l.rowStart(row) - 4, l.rowStart(row));
    if (from < 0)
        return texts;
    from += 4;
    for (int field = l.firstField; field <= l.lastField; ++field) {
        const int n = l.line(row, field);
        const qsizetype lineEnd = f.find(at, l.end(n) - 4, l.end(n));
        if (lineEnd < from || (lineEnd - from) % 2 != 0)
            return {};
        const QByteArray text = f.bytes.mid(from, lineEnd - from);
        for (qsizetype k = 0; k + 4 <= text.size(); k += 2) {
            if (text.mid(k, 4) == kLineEnd)
                return {};
        }
        if (l.isMemoField(field) && text != l.bytes.mid(l.start(n), l.end(n) - 4 - l.start(n))) {
            bool inPlace = true;
            for (qsizetype i = from; i < lineEnd && inPlace; ++i) {
                const qsizetype s = f.source[static_cast<size_t>(i)];
                inPlace = s < 0 || (s >= l.start(n) && s < l.end(n) - 4);
            }
            if (inPlace)
                texts[field] =
                    QString(reinterpret_cast<const QChar*>(text.constData()), text.size() / 2);
        }
        from = lineEnd + 4;
    }
    return texts;
}

// The texts of a row's lines as the damaged file holds them, read line by
// line from where its first line begins (right after a line end), where its
// key line begins at its place there with the writer's first byte of that
// line and its last line ends with the writer's line end of one of its own
// lines (the row read so holds no line of another row): what a proof of
// the row where its key stands takes, whatever the damage did to the lines
// between. Nothing where it does not read so.
inline bool endsALineOf(const CacheLayout& l, int row, qsizetype written) {
    for (int field = l.firstField; field <= l.lastField; ++field) {
        if (l.end(l.line(row, field)) - 4 == written)
            return true;
    }
    return false;
}
inline std::vector<QString> rowAsRead(const CacheLayout& l, const DamagedFile& f,
                                      const std::vector<qsizetype>& at, int row) {
    const qsizetype p = at[static_cast<size_t>(l.rowStart(row))];
    if (p < 4 || f.bytes.mid(p - 4, 4) != kLineEnd)
        return {};
    std::vector<QString> texts;
    qsizetype from = p;
    for (int field = l.firstField; field <= l.lastField; ++field) {
        qsizetype end = f.bytes.indexOf(kLineEnd, from);
        while (end >= 0 && (end - p) % 2 != 0)
            end = f.bytes.indexOf(kLineEnd, end + 1);
        if (end < 0 ||
            (field == l.keyField && at[static_cast<size_t>(l.start(l.line(row, field)))] != from) ||
            (field == l.lastField && !endsALineOf(l, row, f.origin[static_cast<size_t>(end)])))
            return {};
        const QByteArray text = f.bytes.mid(from, end - from);
        texts.push_back(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()),
                                           text.size() / 2));
        from = end + 4;
    }
    return texts;
}

// The count of rows (the stored counts of row 0 are none) whose lines in
// `bytes` differ from the file as written, when `bytes` has as many lines;
// -1 when it has not.
inline int rowsDiffering(const CacheLayout& l, const QByteArray& bytes) {
    const std::vector<qsizetype> starts = lineStartsOf(bytes);
    if (starts.size() != l.lineStarts.size())
        return -1;
    int rows = 0;
    for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
        for (int field = l.firstField; field <= l.lastField; ++field) {
            const int n = l.line(row, field);
            const qsizetype at = starts[static_cast<size_t>(n)];
            if (bytes.mid(at, starts[static_cast<size_t>(n) + 1] - at) !=
                l.bytes.mid(l.start(n), l.end(n) - l.start(n))) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// Whether the file lost its end, cut or written over with zero bytes (what
// a file whose length was set before its bytes were written keeps): after
// the last of the writer's bytes that is left before the file's closing run
// of zero bytes, every byte the writer wrote is gone or stands in that run,
// some are gone, and fewer bytes stand there than the writer wrote.
inline bool lostItsEnd(const DamagedFile& f) {
    qsizetype zeros = f.size();
    while (zeros > 0 && f.bytes[zeros - 1] == '\0')
        --zeros;
    qsizetype k = zeros - 1;
    while (k >= 0 && f.origin[static_cast<size_t>(k)] < 0)
        --k;
    if (k < 0)
        return false;
    const qsizetype o = f.origin[static_cast<size_t>(k)];
    const auto at = f.positions();
    bool someGone = false;
    for (qsizetype w = o + 1; w < f.pristineSize; ++w) {
        const qsizetype now = at[static_cast<size_t>(w)];
        if (now >= 0 && now < zeros)
            return false;
        someGone = someGone || now < 0;
    }
    return someGone && zeros - 1 - k < f.pristineSize - 1 - o;
}

// The counts of a run, per kind, per kind and variant, and per start.
struct Tally {
    struct Count {
        int cases = 0;
        int failed = 0;
        int alone = 0; // cases with this damage only
        int aloneFailed = 0;
    };
    std::map<QString, Count> byKind;
    std::map<QString, Count> byVariant;
    std::map<QString, Count> byStart;
    std::map<QString, Count> byMemoSort;
    std::map<QString, int> byCheck;
    std::map<QString, int> applied; // the cases each check of some cases was made in
    int cases = 0;
    int failed = 0;

    void add(const std::vector<Damage>& damages, const QString& start, bool fail) {
        ++cases;
        failed += fail ? 1 : 0;
        std::set<QString> kinds, variants, starts{start}, sorts;
        for (const Damage& d : damages) {
            kinds.insert(QString::fromLatin1(kindName(d.kind)));
            variants.insert(QString::fromLatin1(kindName(d.kind)) + u" / "_s + d.variant);
            if (!d.memoSort.isEmpty())
                sorts.insert(d.memoSort);
        }
        for (const auto& [set, map] :
             {std::pair{&kinds, &byKind}, std::pair{&variants, &byVariant},
              std::pair{&starts, &byStart}, std::pair{&sorts, &byMemoSort}}) {
            for (const QString& name : *set) {
                Count& c = (*map)[name];
                ++c.cases;
                c.failed += fail ? 1 : 0;
                if (damages.size() == 1) {
                    ++c.alone;
                    c.aloneFailed += fail ? 1 : 0;
                }
            }
        }
    }

    void print(const char* title, std::uint64_t seed, qint64 ms) const {
        std::printf("\n%s, seed %llu: %d cases, %d failed (%lld s)\n", title,
                    static_cast<unsigned long long>(seed), cases, failed,
                    static_cast<long long>(ms / 1000));
        const auto table = [](const char* head, const std::map<QString, Count>& rows) {
            std::printf("%-72s %6s %6s %6s %6s\n", head, "cases", "failed", "alone", "failed");
            for (const auto& [name, c] : rows)
                std::printf("%-72s %6d %6d %6d %6d\n", name.toUtf8().constData(), c.cases, c.failed,
                            c.alone, c.aloneFailed);
        };
        table("kind", byKind);
        table("kind / variant", byVariant);
        table("start", byStart);
        table("memo line broken: what its field held", byMemoSort);
        std::printf("checks of some cases (cases):");
        for (const auto& [check, n] : applied)
            std::printf(" %s %d;", check.toUtf8().constData(), n);
        std::printf("\n");
        std::printf("failed checks (cases):");
        for (const auto& [check, n] : byCheck)
            std::printf(" %s %d;", check.toUtf8().constData(), n);
        std::printf("\n");
        std::fflush(stdout);
    }
};

// What a case's start must show.
struct Expected {
    TableId id{};
    const CacheLayout* layout = nullptr; // of the file as written
    const DamagedFile* file = nullptr;
    const Planting* planted = nullptr; // the memos of the files as written
    const std::vector<Damage>* damages = nullptr;
    bool ownFingerprint = false;    // the cache's own fingerprint, as written
    bool usableFingerprint = false; // a fingerprint of this table (maybe of other memos)
    // The file that fingerprint describes, where the test wrote it (not the
    // rebuild's of a backup across the sample's export change).
    const CacheLayout* printLayout = nullptr;
    bool mustAsk = false;      // an older cache, or another folder's fingerprint
    bool changeBeside = false; // the export or the build's corrections changed
    // The caches of the tables whose export or corrections changed: whether
    // the build surely makes another now, or may (ExportDiffers).
    std::map<TableId, bool> exportDiffers;
    // The other caches have their own fingerprints.
    bool othersFingerprinted = true;
    // A backup across the sample's export change, and nothing else: the
    // file is whole, every memo of it is to come back at its own place, the
    // start asking "N 行が違います" with N this count. -1: no such case.
    int rowsToPutBack = -1;
};

} // namespace tavelor::test::random_damage
