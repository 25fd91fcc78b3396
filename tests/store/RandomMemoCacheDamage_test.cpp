// Damaged memo caches made at random from a seed, then a start answered はい
// to every question: a rebuild for a new version, or a normal start that
// finds the damage (both judged alike). The memo fields are planted once, a
// fixed mix, as a researcher's memos are: most hold a memo of their own (its
// file and key in its text), some are empty beside full ones, some hold
// another row's key (the next row's, a near or a far row's: the sutra's, its
// row number), a neighbouring field's value or another row's value, a year
// ("1264", "2024"), a number of one to seven digits, an era (文永十一年), a
// date (1275.03) or a text that the memos of other folders use too. Each
// damage is a few deletions, insertions and overwrites of bytes, and every
// byte the writer wrote is followed through them: where it stands, and where
// a byte put in was copied from (a line moved, duplicated or exchanged); a
// row is untouched when all its bytes, from its first one through the line
// end of its last line, are still there, unchanged and in one piece, right
// after a line end (CR LF in UTF-16LE, at an even offset or an odd one: the
// bytes before may have lost or gained one). Lines are exchanged whole (each
// with its line end) or by their texts (each line end left where it was); a
// memo line with a value line (of its row, the next, the previous, a row far
// off, a key line, an empty line on either end), two memo lines (a row's
// two, one field of two rows, an empty one); a line is moved within its row,
// the lines between a line off their fields. Beside the damage of the cache
// file, or instead of it, a case may change what stands around it: the
// export files (a value; a value given a memo's text, or emptied, where a
// damage put that memo or an empty memo line in place of it, or anywhere; an
// empty era given one; a unit added or removed) or a correction of the build
// since the caches were written; and the fingerprint, deleted, damaged,
// another table's, or another folder's (its memos others: other texts, years
// and numbers, keys, none where this one has one; this one's texts at other
// places; none at all, a folder freshly built; this one's memos on other
// rows, two rows' exchanged, one moved, three in turn), or the cache itself
// an older one restored beside today's fingerprint (its memos are then the
// ones planted), also one written from the previous release's sample export,
// restored beside the fingerprint of the cache a new version's rebuild from
// this release's sample wrote with the same memos (some of them what the new
// export gives another field of their unit). The test knows from what it did
// which lines' texts a damage put at other lines' places, and which lines
// hold other texts than the file a usable fingerprint describes; from those
// it knows which lines that fingerprint's own evidence puts back (two lines,
// one a memo line or both key lines, each holding a text, not empty, that
// the fingerprint's file has at the other's place, in rows whose other
// lines are as that file has them; RandomDamagePutBack.h). After the start:
//  a. every memo there (in the tables and in memo-orphans.txt) is its own,
//     at its own unit and field: the very text planted for its file and key
//     in the file as written; or a text the test knows may stand there: a
//     memo line edited in place (its row still reads as a row: the writer's
//     line ends, in their order, none between; each byte of the memo's text
//     the writer's byte of that very line, or one the damage made up) beside
//     a fingerprint of the table, once the user was asked (the damages of a
//     file without one edit no memo line in place); the text a damage put at
//     the memo line's place, a value's or a memo's (taken as the file holds
//     it where its row is proven, unless the fingerprint's evidence puts it
//     back); the text that evidence puts there;
//  b. every memo of a row the damage did not touch is back, or where that
//     evidence moves it (without a fingerprint, a row of a table whose memo
//     is its last field is untouched only when the file's end follows it, or
//     the next row's first lines up to the first whose text is not the one
//     before's: a line inserted there cannot be told from a memo that a line
//     end split);
//  c. a question or notice about the damaged file that states a count states
//     the count of its memos that came back; the other files' memos all come
//     back. It says "すべて" only where every memo the damaged file holds at a
//     memo line's place is back at its own unit and field or where the file
//     holds it (a memo whose text stands in one piece anywhere in the file; a
//     memo edited in place), and "だけ" only where the damage touched a row,
//     whatever any fingerprint says of that row's memos;
//  d. a start that loses or changes a memo of the damaged file asks about
//     that file (beside a fingerprint of the table, a memo that is not the
//     text planted at its place is changed); so does one whose file had a
//     value's text put at a memo line's place or a memo's at a value line's,
//     with or without a fingerprint;
//  e. a start with an older cache or another folder's fingerprint asks about
//     the file (tells about it, when the file is damaged too), and so does
//     one with a file as written but no fingerprint it could use, when the
//     export gives its table a unit more or less, or another value where the
//     file holds the export's: "いまの書き出しファイル（.dat）から作る内容と
//     N 行が違います"; a start says nothing about a cache file that is as it
//     was written and has its own fingerprint, or none that it could use and
//     an export that gives what it holds; every file spoken of is kept as
//     found in "<file>.damaged";
//  f. the cause "ファイルが途中で切れています" is named only for a file that lost
//     its end (cut, or its end written over with zero bytes);
//  g. a file whose lines stand where those of the file a usable fingerprint
//     describes stood, each a text, where that fingerprint's evidence proves
//     every row (lines exchanged and put back, memos edited or moved, another
//     folder's fingerprint) and nothing beside changed, and a backup across
//     the sample's export change with no other change, keep every memo where
//     the file holds it or that evidence puts it: the start asks once, with
//     the program's very text, "N 行が違います" with N the rows that differ
//     from the fingerprint's file, the memos that lines put back move and the
//     units they move to, and never calls the file damaged.
//
// TAVELOR_DAMAGE_SEED sets the seed, TAVELOR_DAMAGE_CASES the number of
// cases, TAVELOR_DAMAGE_CASE runs that case alone and TAVELOR_DAMAGE_VERBOSE=1
// prints every case with its outcome:
//   TAVELOR_DAMAGE_CASES=3000 ctest -R RandomMemoCacheDamage
// Each failing case names the seed, its number, the file, the start and
// every edit of its damage; the end of a run prints, per kind of damage and
// per start, how many cases held it and how many of them failed.

#include "RandomDamageChecks.h"

#include "store/Version.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace tavelor;
using namespace tavelor::test;
using namespace tavelor::test::random_damage;
using namespace Qt::StringLiterals;

namespace {

class RandomMemoCacheDamage : public RandomDamageChecks {
protected:
    void run(int defaultCases, bool withFingerprints, const char* title) {
        const RunSettings settings = runSettings(defaultCases);
        Tally tally;
        const int first = settings.only >= 0 ? settings.only : 0;
        const int last = settings.only >= 0 ? settings.only : settings.cases - 1;
        verbose = settings.verbose;
        QElapsedTimer clock;
        clock.start();
        for (int n = first; n <= last; ++n)
            runCase(settings.seed, n, withFingerprints, tally);
        tally.print(title, settings.seed, clock.elapsed());
    }

    void runCase(std::uint64_t seed, int n, bool withFingerprints, Tally& tally) {
        // Each case from its own generator: it can be run alone. The two
        // tests draw apart.
        std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                          static_cast<std::uint32_t>(n), withFingerprints ? 0u : 1u};
        std::mt19937_64 rng(seq);
        const TableId id = kMemoCaches[n % 3];
        bool normal = (n / 3) % 2 == 1;

        // The kind of the first change in turn, so that every kind comes
        // often; the fingerprint's kinds only where there are fingerprints.
        std::vector<Kind> kinds;
        for (int k = 0; k < kKindCount; ++k) {
            if (withFingerprints || !isFingerprintKind(static_cast<Kind>(k)))
                kinds.push_back(static_cast<Kind>(k));
        }
        const Kind first = kinds[static_cast<size_t>(n / 6) % kinds.size()];
        std::optional<Kind> print, change;
        if (isFingerprintKind(first))
            print = first;
        else if (withFingerprints && chance(rng, 10))
            print = static_cast<Kind>(pick(rng, static_cast<int>(Kind::FingerprintDeleted),
                                           static_cast<int>(Kind::BackupAcrossExportChange)));
        if (isExportKind(first))
            change = first;
        else if (chance(rng, 10))
            change = static_cast<Kind>(pick(rng, static_cast<int>(Kind::ExportValueChanged),
                                            static_cast<int>(Kind::CorrectionChanged)));
        // A correction changes with a new version.
        if (change == Kind::CorrectionChanged)
            normal = false;
        if (print == Kind::BackupAcrossExportChange) {
            backupAcrossExportChange(rng(), backup);
            if (HasFatalFailure())
                return;
        }
        // The file as written, and the memos planted in the files as they
        // were written: an older cache holds the older ones.
        const Planting* olderPlanting = print == Kind::OlderCacheRestored       ? &older
                                        : print == Kind::OlderCacheSharingTexts ? &olderSharing
                                        : print == Kind::OlderCacheOfAnOlderExport
                                            ? &olderExportPlanting
                                        : print == Kind::BackupAcrossExportChange ? &backup.planting
                                                                                  : nullptr;
        const CacheLayout& layout =
            print == Kind::OlderCacheRestored          ? olderLayouts.at(id)
            : print == Kind::OlderCacheSharingTexts    ? sharingLayouts.at(id)
            : print == Kind::OlderCacheOfAnOlderExport ? olderExportLayouts.at(id)
            : print == Kind::BackupAcrossExportChange  ? backup.layouts.at(id)
                                                       : layouts.at(id);
        Planting casePlanted = planted;
        if (olderPlanting) {
            for (auto it = casePlanted.begin(); it != casePlanted.end();)
                it = it->second.table == id ? casePlanted.erase(it) : std::next(it);
            for (const auto& [fileKey, p] : *olderPlanting) {
                if (p.table == id)
                    casePlanted[fileKey] = p;
            }
        }
        std::map<std::pair<int, int>, QString> sorts; // by (row, field)
        for (const auto& [fileKey, p] : casePlanted) {
            if (p.table == id)
                sorts[{p.row, p.field}] = p.sort;
        }

        // The damages of the file: the first kind's, then others at random
        // (half the time none, when the first change is beside the file);
        // without the cache's own fingerprint, only those that keep every
        // memo line as it is but one that breaks or moves memo lines, which
        // comes last; a memo line broken comes last wherever.
        const bool clean = !withFingerprints || print.has_value();
        DamagedFile file(layout.bytes);
        DamageMaker maker(layout, file, rng, clean, [&](int row, int field) {
            return sorts[{row, field}];
        });
        std::vector<Kind> plan;
        const bool fileFirst = static_cast<int>(first) < kFileKindCount;
        const int count = fileFirst ? static_cast<int>(maker.pick(1, 3))
                                    : (maker.chance(50) ? 0 : static_cast<int>(maker.pick(1, 2)));
        if (fileFirst)
            plan.push_back(first);
        // An export value given a memo's text, or emptied, mostly where a
        // memo line was exchanged with that value's line.
        if ((change == Kind::ExportValueMemosText || change == Kind::ExportValueEmptied) &&
            maker.chance(60))
            plan.push_back(Kind::MemoExchangedWithValue);
        while (static_cast<int>(plan.size()) < count)
            plan.push_back(static_cast<Kind>(maker.pick(0, kFileKindCount - 1)));
        const auto last = std::stable_partition(plan.begin(), plan.end(), [clean](Kind k) {
            return clean ? !isMemoMovingKind(k) : k != Kind::MemoLineBroken;
        });
        if (last != plan.end())
            plan.erase(last + 1, plan.end());
        std::vector<Damage> damages;
        for (Kind kind : plan) {
            std::optional<Damage> d;
            for (int attempt = 0; !d && attempt < 400; ++attempt) {
                if (attempt > 0 && attempt % 100 == 0)
                    kind = static_cast<Kind>(maker.pick(0, kKeepingKindCount - 1));
                d = maker.make(kind);
            }
            if (d)
                damages.push_back(*d);
        }
        const bool fileAsWritten = file.bytes == layout.bytes;

        // The folder as written, and what changed beside the cache.
        std::map<QString, QByteArray> folder;
        for (const auto& [name, bytes] : pristine) {
            if (withFingerprints || !name.endsWith(u".dax.sum"_s))
                folder[name] = bytes;
        }
        std::optional<CorrectionSteps> corrections;
        ExportDiffers exportDiffers;
        ExportChanger exports(folder, layouts, rng);
        const QString cacheState = fileAsWritten ? u"cache as written"_s : u"cache damaged too"_s;
        for (const std::optional<Kind>& k : {change, print}) {
            if (!k)
                continue;
            Damage d = isExportKind(*k)
                           ? exports.change(*k, id, layout, damages, corrections, exportDiffers)
                           : changeFingerprint(*k, id, folder, rng);
            d.variant += (d.variant.isEmpty() ? QString() : u", "_s) + cacheState;
            damages.push_back(d);
        }
        if (damages.empty()) {
            ADD_FAILURE() << "case " << n << ": no damage could be made";
            return;
        }

        std::string trace = "seed " + std::to_string(seed) + ", case " + std::to_string(n) +
                            " (TAVELOR_DAMAGE_CASE=" + std::to_string(n) +
                            "): " + cachePath(id).toStdString() +
                            (normal ? ", normal start" : ", new version's rebuild");
        for (size_t i = 0; i < damages.size(); ++i)
            trace += "\n  damage " + std::to_string(i + 1) + ": " + damages[i].text().toStdString();
        SCOPED_TRACE(trace);

        // The case's folder, its damaged cache, and the start.
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : folder)
            WriteBytes(data() + name, bytes);
        setVersion(normal ? VersionText().toUtf8() + "\r\n" : QByteArray("0.9.0\r\n"));
        WriteBytes(cachePath(id), file.bytes);
        StartupServices s = services();
        if (corrections)
            s.corrections = *corrections;
        ResetStore();
        display = RecordingDisplay();
        display.answers = QList<bool>(12, true);
        mainWindow.clear();
        QElapsedTimer clock;
        clock.start();
        const StartResult r = RunStartup(display, s);
        const qint64 startMs = clock.elapsed();

        Expected e;
        e.id = id;
        e.layout = &layout;
        e.file = &file;
        e.planted = &casePlanted;
        e.ownFingerprint = withFingerprints && !print;
        e.mustAsk =
            print == Kind::OlderCacheRestored || print == Kind::FingerprintOfAnotherFolder ||
            print == Kind::FingerprintOfAnotherFolderSharingTexts ||
            print == Kind::FingerprintOfAFreshFolder ||
            print == Kind::FingerprintOfMemosOnOtherRows || print == Kind::OlderCacheSharingTexts ||
            print == Kind::OlderCacheOfAnOlderExport || print == Kind::BackupAcrossExportChange;
        e.usableFingerprint = withFingerprints && (!print || e.mustAsk);
        // The file the fingerprint beside describes.
        if (e.ownFingerprint || print == Kind::OlderCacheRestored ||
            print == Kind::OlderCacheSharingTexts || print == Kind::OlderCacheOfAnOlderExport)
            e.printLayout = &layouts.at(id);
        else if (print == Kind::FingerprintOfAnotherFolder)
            e.printLayout = &olderLayouts.at(id);
        else if (print == Kind::FingerprintOfAnotherFolderSharingTexts)
            e.printLayout = &sharingLayouts.at(id);
        else if (print == Kind::FingerprintOfAFreshFolder)
            e.printLayout = &freshLayouts.at(id);
        else if (print == Kind::FingerprintOfMemosOnOtherRows)
            e.printLayout = &elsewhereLayouts.at(id);
        e.changeBeside = change.has_value();
        e.exportDiffers = exportDiffers;
        e.othersFingerprinted = withFingerprints;
        e.damages = &damages;
        if (print == Kind::BackupAcrossExportChange && !change && fileAsWritten)
            e.rowsToPutBack = backup.rowsDiffering.at(id);

        QStringList problems;
        std::set<QString> checks;
        const auto problem = [&](const char* check, const QString& text) {
            checks.insert(QString::fromLatin1(check));
            problems << text;
        };
        if (!r.started) {
            problem("started", u"the start stopped: "_s + display.messages.join(u" | "_s));
        } else {
            std::set<QString> applied;
            checkMemos(e, fileAsWritten, problem, applied);
            for (const QString& a : applied)
                ++tally.applied[a];
        }
        if (!problems.isEmpty()) {
            const qsizetype shown = std::min<qsizetype>(problems.size(), 10);
            ADD_FAILURE() << problems.mid(0, shown).join(u"\n"_s).toStdString()
                          << (problems.size() > shown
                                  ? "\n(" + std::to_string(problems.size() - shown) + " more)"
                                  : std::string())
                          << "\nquestions: " << display.questions.join(u"\n  "_s).toStdString()
                          << "\nmessages: " << display.messages.join(u"\n  "_s).toStdString();
        }
        if (verbose)
            std::printf("%s\n  %s (start: %lld ms); questions: %s\n", trace.c_str(),
                        problems.isEmpty() ? "passed" : "FAILED", static_cast<long long>(startMs),
                        display.questions.join(u" | "_s).toUtf8().constData());
        for (const QString& c : checks)
            ++tally.byCheck[c];
        tally.add(damages, normal ? u"normal start"_s : u"new version's rebuild"_s,
                  !problems.isEmpty());
    }

    bool verbose = false;
};

} // namespace

// Caches with their fingerprints (the writer's own): any damage at all;
// and caches whose fingerprint was lost, damaged or replaced, or restored
// from an older state beside today's fingerprint: the damages of caches
// without fingerprints.
TEST_F(RandomMemoCacheDamage, EveryMemoBackIsItsOwnEveryUntouchedRowsMemoIsBackAndLossesAreAsked) {
    run(kDefaultCases, true, "memo caches with fingerprints");
}

// Caches without fingerprints (as written before there were any): damages
// that leave every memo line as it stands and move none, or that break one
// memo line so that its row's count of lines changes; each row's other values
// and the rows around it prove it or not, at a new version's rebuild and at a
// normal start.
TEST_F(RandomMemoCacheDamage, WithoutFingerprintsTheRowsTheirOtherValuesProveKeepTheirMemos) {
    run(kDefaultCasesWithoutFingerprints, false, "memo caches without fingerprints");
}
