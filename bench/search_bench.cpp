// A writings viewer's word search over every writing of the full-size
// synthetic corpus, with variant folding, against raw PCRE2 matching of the
// same pattern over the same texts in the same run.
//
//   search_bench [DIR] [--rounds N] [--table Hok|SDat]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. The caches read at start are
// loaded and the start's views built (system order, every category but
// "真蹟検索"), as the program does.
//
// The search is timed from the call of Kensaku until it returns (pattern
// built and compiled, every listed unit walked and tested, the hits
// recorded); the raw matching compiles the same pattern with the 16-bit
// library alone, with the search's options (UTF, invalid UTF matched as far
// as it is valid, multi-line, CR, LF and CR LF ending a line, JIT-compiled,
// one match-data block) and tests the same texts in the same order: each
// unit's system text, and its second system text where the first does not
// match, as the search of the system-text tab does. It reads the store's
// cells in place, as the search does (the bench fails if the run left a
// searched cell copied), and once more over a compact copy of the same texts
// made before the rounds. Rounds run the three one after the other; each
// ratio is the median of the rounds' own ratios. The goal: under 50 ms, at
// most 1.2 x the raw matching in place; the ratio to the compact scan is
// printed beside it.
//
// With --table Hok the sutra viewer's search is timed instead, over every
// line of the sutra, the same way (from the call of Kensaku to its return):
// word searches in two scopes and reading searches that fall back to the
// kanji mode on 開結真読; goal: under 50 ms each.
//
// With --table SDat the search is a documents viewer's over every line of
// every listed document (the 原型活用 tab), and the raw matching tests field
// 10 of the same lines.

#include "corpus/StartViews.h"
#include "documents/DocumentsSearch.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "sutra/SutraSearch.h"
#include "viewer/WritingsSearch.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

using namespace tavelor;

namespace {

// The units in the order the search walks them.
std::vector<int> walkOrder(const SearchCorpus& corpus) {
    std::vector<int> order;
    UnitPos pos{1, corpus.firstUnit(1)};
    for (;;) {
        order.push_back(pos.Lpos);
        const int before = pos.Lpos;
        corpus.Down(pos, false);
        if (pos.Lpos == before)
            break;
    }
    return order;
}

// The texts a search tests at a unit, first to last, until one matches.
using UnitTexts = std::vector<const QString*> (*)(const CorpusStore& s, int lpos);

std::vector<const QString*> writingsTexts(const CorpusStore& s, int lpos) {
    const int row = s.DatOrder(lpos);
    return {&s.Dat(8, row), &s.Dat(9, row)};
}

std::vector<const QString*> documentsTexts(const CorpusStore& s, int lpos) {
    return {&s.SDat(10, s.SDatOrder(lpos))};
}

// The options the program's searches compile with (SearchRegex): a text
// that is not valid UTF-16 is matched as far as it is valid, with no check
// of each text before the match.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF;

// A text as the engine takes it, read in place: constData never copies a
// cell that shares the cache file's text (utf16() would, to end it with a
// zero).
PCRE2_SPTR subjectOf(QStringView text) {
    static const char16_t empty[1] = {0};
    return text.isEmpty() ? reinterpret_cast<PCRE2_SPTR>(empty)
                          : reinterpret_cast<PCRE2_SPTR>(text.constData());
}

// The raw matching of one round over texts handed out unit by unit (each
// unit's texts first to last, until one matches): compiled, JIT-compiled and
// freed in the timed span; the number of units with a match.
class RawMatching {
public:
    explicit RawMatching(const QString& pattern) {
        context = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()),
                             size_t(pattern.size()), kCompileOptions, &error, &offset, context);
        if (!code) {
            std::fprintf(stderr, "the raw matching cannot compile %s\n",
                         pattern.toUtf8().constData());
            std::exit(1);
        }
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        block = pcre2_match_data_create_from_pattern(code, nullptr);
    }
    ~RawMatching() {
        pcre2_match_data_free(block);
        pcre2_code_free(code);
        pcre2_compile_context_free(context);
    }
    RawMatching(const RawMatching&) = delete;
    RawMatching& operator=(const RawMatching&) = delete;
    bool matches(QStringView text) const {
        return pcre2_match(code, subjectOf(text), size_t(text.size()), 0, 0, block, nullptr) >= 0;
    }

private:
    pcre2_compile_context* context = nullptr;
    pcre2_code* code = nullptr;
    pcre2_match_data* block = nullptr;
};

// In place: the store's own cells, where the search reads them.
int rawMatches(const QString& pattern, const CorpusStore& s, const std::vector<int>& order,
               UnitTexts texts) {
    const RawMatching raw(pattern);
    int n = 0;
    for (int lpos : order) {
        for (const QString* text : texts(s, lpos)) {
            if (raw.matches(*text)) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// The same texts copied once, unit after unit, into one block: what a scan
// over a compact layout of the searched fields would read.
struct CompactTexts {
    std::vector<char16_t> block;
    // Per unit, its texts as (offset, length) into block.
    std::vector<std::vector<std::pair<size_t, size_t>>> units;
};

CompactTexts compactCopy(const CorpusStore& s, const std::vector<int>& order, UnitTexts texts) {
    CompactTexts c;
    c.units.reserve(order.size());
    for (int lpos : order) {
        auto& unit = c.units.emplace_back();
        for (const QString* text : texts(s, lpos)) {
            unit.emplace_back(c.block.size(), size_t(text->size()));
            const auto* from = reinterpret_cast<const char16_t*>(text->constData());
            c.block.insert(c.block.end(), from, from + text->size());
        }
    }
    return c;
}

int compactMatches(const QString& pattern, const CompactTexts& c) {
    const RawMatching raw(pattern);
    int n = 0;
    for (const auto& unit : c.units) {
        for (const auto& [at, length] : unit) {
            if (raw.matches(QStringView(c.block.data() + at, qsizetype(length)))) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// The searched cells that hold a copy of their own rather than the cache
// file's text (a cell read with utf16() becomes one).
int copiedCells(const CorpusStore& s, const std::vector<int>& order, UnitTexts texts) {
    int n = 0;
    for (int lpos : order) {
        for (const QString* text : texts(s, lpos)) {
            if (!text->isEmpty() && text->data_ptr().isMutable())
                ++n;
        }
    }
    return n;
}

struct Query {
    const char16_t* text;
    SearchOp op;
};

// The query padded to twelve columns (a kanji takes two).
QString padded(const QString& query) {
    int columns = 0;
    for (QChar c : query)
        columns += c.unicode() < 0x80 ? 1 : 2;
    return query + QString(std::max(1, 12 - columns), QLatin1Char(' '));
}

int sutraBench(int rounds) {
    const CorpusStore& s = Store();
    PlainSearchHost window;
    SutraSearchCorpus corpus(s);
    ViewerSearch search(SutraSearchProfile(), corpus, window);
    std::printf("%d sutra lines\n", s.HokItemCount);
    std::printf("%-12s %-5s %6s %6s %10s\n", "query", "scope", "mode", "hits", "search ms");
    struct SutraQuery {
        const char16_t* text;
        int scope;
    };
    // Words of the texts; readings that no line holds as written, so that
    // the search falls back to the split search (kanji mode on scope 2).
    const SutraQuery queries[] = {
        {u"妙法", 0},         {u"仏 法", 0}, {u"法仏", 0},           {u"如是", 2},
        {u"べからず", 2},     {u"仏に法をなす", 2}, {u"是の如きを我聞きき", 2}, {u"仏法僧", 1},
    };
    bool withinGoal = true;
    for (const SutraQuery& q : queries) {
        const QString query = QString::fromUtf16(q.text);
        search.TagB_Click(q.scope);
        std::vector<double> ms;
        for (int r = 0; r < rounds; ++r) {
            window.box = query;
            window.pos = {1, 1};
            QElapsedTimer timer;
            timer.start();
            search.Kensaku(0);
            bench::PlantedSlowdown();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double a = tool::Median(ms);
        std::printf("%s %-5d %6d %6d %10.2f\n", padded(query).toUtf8().constData(), q.scope,
                    search.LastMode(), search.Srn(), a);
        withinGoal = withinGoal && a < 50;
    }
    std::printf("goal (under 50 ms): %s\n", withinGoal ? "met" : "NOT met");
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(21);
    const int rounds = options.rounds;
    if (!tool::StartFromCorpus(options.dir))
        return 1;
    if (options.table == QLatin1String("Hok"))
        return sutraBench(rounds);
    const CorpusStore& s = Store();
    const bool itaiji = s.Itaiji == QLatin1String("1");

    const bool documents = options.table == QLatin1String("SDat");
    if (!documents && !options.table.isEmpty() && options.table != QLatin1String("Dat")) {
        std::fprintf(stderr, "search_bench: unknown table %s (Dat, Hok or SDat)\n",
                     options.table.toUtf8().constData());
        return 2;
    }
    PlainSearchHost window;
    WritingsSearchCorpus writings(s);
    DocumentsSearchCorpus lines(s);
    const SearchCorpus& corpus = documents ? static_cast<const SearchCorpus&>(lines) : writings;
    ViewerSearch search(documents ? DocumentsSearchProfile() : WritingsSearchProfile(), corpus,
                        window);
    const UnitTexts texts = documents ? &documentsTexts : &writingsTexts;
    const std::vector<int> order = walkOrder(corpus);
    std::printf("%s: %d units listed, %zu walked, variant folding %s\n",
                documents ? "SDat" : "Dat", documents ? s.SDatOrderCount : s.DatOrderCount,
                order.size(), itaiji ? "on" : "off");
    const CompactTexts compact = compactCopy(s, order, texts);
    const int copiesBefore = copiedCells(s, order, texts);
    std::printf("%-12s %-4s %6s %10s %10s %10s %8s %8s\n", "query", "op", "hits", "search ms",
                "raw ms", "compact ms", "in place", "compact");

    // Words with hits (a word search without hits would go on with the split
    // search, which is other work than the raw matching).
    // (The documents' lines hold no 法華経: 法華 stands in for it.)
    const Query queries[] = {
        {u"妙法", SearchOp::And},
        {u"仏", SearchOp::And},
        {u"妙法 唱", SearchOp::And},
        {u"南無 題目", SearchOp::Or},
        {documents ? u"法華" : u"法華経", SearchOp::And},
        {u"仏 法", SearchOp::Not},
    };
    bool withinGoal = true;
    bool sameHits = true;
    bool compactWithin = true;
    for (const Query& q : queries) {
        const QString query = QString::fromUtf16(q.text);
        while (search.SrOp() != q.op)
            search.Command1_MouseUp(true);
        const QString pattern = JoinPattern(QueryWords(query, itaiji), q.op);
        std::vector<double> searchMs, rawMs, compactMs, inPlaceRatios, compactRatios;
        int hits = 0;
        int rawHits = 0;
        int compactHits = 0;
        // Paired rounds: the search, the raw matching in place and over the
        // compact copy one after the other; the ratios are the medians of
        // each round's own.
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer timer;
            window.box = query;
            window.pos = {1, corpus.firstUnit(1)};
            timer.start();
            search.Kensaku(0);
            bench::PlantedSlowdown();
            searchMs.push_back(timer.nsecsElapsed() / 1e6);
            hits = search.Srn();

            timer.start();
            rawHits = rawMatches(pattern, s, order, texts);
            rawMs.push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            compactHits = compactMatches(pattern, compact);
            compactMs.push_back(timer.nsecsElapsed() / 1e6);
            inPlaceRatios.push_back(searchMs.back() / rawMs.back());
            compactRatios.push_back(searchMs.back() / compactMs.back());
        }
        const double a = tool::Median(searchMs);
        const double inPlace = tool::Median(inPlaceRatios);
        const double toCompact = tool::Median(compactRatios);
        const QString name = padded(query);
        const bool same = hits == rawHits && hits == compactHits;
        std::printf("%s %-4s %6d %10.2f %10.2f %10.2f %8.2f %8.2f%s\n", name.toUtf8().constData(),
                    q.op == SearchOp::And  ? "AND"
                    : q.op == SearchOp::Or ? "OR"
                                           : "NOT",
                    hits, a, tool::Median(rawMs), tool::Median(compactMs), inPlace, toCompact,
                    same ? "" : "  (the raw matching differs!)");
        sameHits = sameHits && same;
        withinGoal = withinGoal && a < 50 && (documents || inPlace <= 1.2);
        compactWithin = compactWithin && toCompact <= 1.2;
    }
    // The raw matching must read the cells where they lie, as the search
    // does: a cell copied by the run would make it time other memory.
    const int copiesAfter = copiedCells(s, order, texts);
    std::printf("searched cells holding a copy of their own: %d before, %d after the rounds\n",
                copiesBefore, copiesAfter);
    std::printf("ratios: the search / the raw matching in place (paired rounds' medians), "
                "and / a raw scan of a compact copy (%s at most 1.2 x)\n",
                compactWithin ? "every one" : "not every one");
    std::printf("goal (under 50 ms%s): %s\n",
                documents ? "" : ", at most 1.2 x the raw matching in place",
                withinGoal ? "met" : "NOT met");
    if (copiesAfter != copiesBefore || !sameHits) {
        std::fprintf(stderr, "search_bench: %s\n",
                     sameHits ? "the run copied cells of the store"
                              : "the raw matching found other units than the search");
        return 1;
    }
    return 0;
}
