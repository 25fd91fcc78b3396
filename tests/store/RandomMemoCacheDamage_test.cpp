// Damaged memo caches made at random from a seed, then a start answered はい
// to every question: a rebuild for a new version, or a normal start that
// finds the damage. The memo fields are planted once, a fixed mix: most hold
// a memo of their own (its file and key in its text), some are empty beside
// full ones, some hold another row's key, a neighbouring field's value or
// another row's value. Each damage is a few deletions, insertions and
// overwrites of bytes, and every byte the writer wrote is followed through
// them: where it stands, and where a byte put in was copied from (a line
// moved, duplicated or exchanged); a row is untouched when all its bytes,
// from its first one through the line end of its last line, are still
// there, unchanged and in one piece, right after a line end (CR LF in
// UTF-16LE, at an even offset or an odd one: the bytes before may have lost
// or gained one). Lines are exchanged whole (each with its line end) or by
// their texts (each line end left where it was); a memo line with a value
// line (of its row, the next, the previous, a row far off, a key line, an
// empty line on either end), two memo lines (a row's two, one field of two
// rows, an empty one); a line is moved within its row, the lines between a
// line off their fields. Beside the damage of the cache file, or instead of
// it, a case may change what stands around it: the export files (a value, a
// unit added or removed) or a correction of the build since the caches were
// written; and the fingerprint, deleted, damaged, another folder's or
// another table's, or the cache itself an older one restored beside today's
// fingerprint (its memos are then the ones planted), also one written from
// the previous release's sample export, restored beside the fingerprint of
// the cache a new version's rebuild from this release's sample wrote with
// the same memos (some of them what the new export gives another field of
// their unit). After the start:
//  a. every memo there (in the tables and in memo-orphans.txt) is its own,
//     at its own unit and field: the very text planted for its file and key
//     in the file as written; or a text the user wrote there, as the test
//     knows from what it did: a memo line edited in place (its row still
//     reads as a row: the writer's line ends, in their order, none between;
//     each byte of the memo's text the writer's byte of that very line, or
//     one the damage made up) beside a fingerprint of the table, once the
//     user was asked (the damages of a file without one edit no memo line
//     in place); and, where the file has no fingerprint of its own, the text
//     of the other memo line that a damage exchanged with this one (no
//     program tells that from memos edited by hand without the
//     fingerprint's memo hashes). Never a value moved into a memo line,
//     whatever its text; never a memo moved to another field or row;
//  b. every memo of a row the damage did not touch is back (without a
//     fingerprint, a row of a table whose memo is its last field is untouched
//     only when the next row's first line or the file's end follows it: a
//     line inserted there cannot be told from a memo that a line end split);
//  c. a question or notice about the damaged file that states a count states
//     the count of its memos that came back; the other files' memos all come
//     back. It says "すべて" only where every memo the damaged file holds is
//     back at its own unit and field (a memo whose text stands in one piece
//     anywhere in the file, at the place a memo line exchange of the user's
//     puts it; a memo edited in place); "だけ" beside the file's own
//     fingerprint only where some memo planted in it is not back, and
//     elsewhere also where the damage touched a row;
//  d. a start that loses or changes a memo of the damaged file asks about
//     that file (but for the memos of the rows a sutra cache without a
//     fingerprint of its table lost whole at its end: it reads as a whole
//     file of fewer rows); so does one whose file had a memo line exchanged
//     with a value line, with or without a fingerprint;
//  e. a start with an older cache or another folder's fingerprint asks about
//     the file (tells about it, when the file is damaged too); a start says
//     nothing about a cache file that is as it was written and has its own
//     fingerprint or none that it could use;
//  f. the cause "ファイルが途中で切れています" is named only for a file that lost
//     its end (cut, or its end written over with zero bytes);
//  g. a file whose only damage is lines exchanged with memo lines, beside its
//     own fingerprint, and a backup across the sample's export change with no
//     other change, keep every memo at its own unit and field: the start asks
//     once, "N 行が違います" with N the rows whose lines differ from the
//     fingerprint's file, and never calls the file malformed.
//
// TAVELOR_DAMAGE_SEED sets the seed, TAVELOR_DAMAGE_CASES the number of
// cases, TAVELOR_DAMAGE_CASE runs that case alone and TAVELOR_DAMAGE_VERBOSE=1
// prints every case with its outcome:
//   TAVELOR_DAMAGE_CASES=3000 ctest -R RandomMemoCacheDamage
// Each failing case names the seed, its number, the file, the start and
// every edit of its damage; the end of a run prints, per kind of damage and
// per start, how many cases held it and how many of them failed.

#include "RandomDamageFixture.h"

#include "store/Version.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>

using namespace tavelor;
using namespace tavelor::test;
using namespace tavelor::test::random_damage;
using namespace Qt::StringLiterals;

namespace {

class RandomMemoCacheDamage : public RandomDamageFixture {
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
        const bool onlyExchanges =
            !damages.empty() && std::all_of(damages.begin(), damages.end(),
                                            [](const Damage& d) { return isExchangeKind(d.kind); });
        const bool fileAsWritten = file.bytes == layout.bytes;

        // The folder as written, and what changed beside the cache.
        std::map<QString, QByteArray> folder;
        for (const auto& [name, bytes] : pristine) {
            if (withFingerprints || !name.endsWith(u".dax.sum"_s))
                folder[name] = bytes;
        }
        std::optional<CorrectionSteps> corrections;
        const QString cacheState = fileAsWritten ? u"cache as written"_s : u"cache damaged too"_s;
        for (const std::optional<Kind>& k : {change, print}) {
            if (!k)
                continue;
            Damage d = isExportKind(*k) ? changeBeside(*k, id, folder, corrections, rng)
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
            print == Kind::OlderCacheSharingTexts || print == Kind::OlderCacheOfAnOlderExport ||
            print == Kind::BackupAcrossExportChange;
        e.usableFingerprint = withFingerprints && (!print || e.mustAsk);
        e.damages = &damages;
        if (e.ownFingerprint && !change && onlyExchanges)
            e.rowsToPutBack = rowsDiffering(layout, file.bytes);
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
            checkMemos(e, fileAsWritten, problem);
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

    // The rows of the damaged file that the damage did not touch: all their
    // bytes there, unchanged and in one piece, right after a line end. Where
    // only the file's structure proves rows and the memo is the row's last
    // field, also followed by a row's first line as written, or by the end
    // of the file.
    std::set<int> untouchedRows(const CacheLayout& l, const DamagedFile& file,
                                bool byStructure) const {
        std::set<int> rows;
        const auto at = file.positions();
        const bool memoLast = byStructure && l.isMemoField(l.lastField);
        std::map<qsizetype, int> rowAt;
        for (int row = l.firstRow; row <= l.lastRow; ++row)
            rowAt[l.rowStart(row)] = row;
        for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
            const qsizetype p = file.find(at, l.rowStart(row), l.rowEnd(row));
            if (p < 4 || file.bytes.mid(p - 4, 4) != kLineEnd)
                continue;
            const qsizetype after = p + (l.rowEnd(row) - l.rowStart(row));
            if (memoLast && after < file.size()) {
                const auto next = rowAt.find(file.origin[static_cast<size_t>(after)]);
                if (next == rowAt.end() ||
                    file.find(at, next->first, l.end(l.line(next->second, l.firstField))) != after)
                    continue;
            }
            rows.insert(row);
        }
        return rows;
    }

    template <typename Problem>
    void checkMemos(const Expected& e, bool fileAsWritten, Problem problem) {
        const TableId damaged = e.id;
        const Planting& planting = *e.planted;
        // What the start said of a memo cache: its questions, and with them
        // its notices.
        const auto said = [&](TableId id, bool notices) {
            QStringList texts;
            for (const QString& q : std::as_const(display.questions)) {
                if (q.startsWith(cachePath(id)))
                    texts << q;
            }
            if (notices) {
                for (const QString& m : std::as_const(display.messages)) {
                    if (m.startsWith(cachePath(id)))
                        texts << m;
                }
            }
            return texts;
        };
        const QStringList asked = said(damaged, false);
        const QStringList told = said(damaged, true);

        // The texts that the user may have written at a unit's memo field,
        // as the test knows them from what it did (by the row and field of
        // the file as written): memos edited in place, beside a fingerprint
        // of the table once the user was asked; and, where the file has no
        // fingerprint of its own, memo lines exchanged with each other
        // (moved is where each memo went then).
        const CacheLayout& l = *e.layout;
        using Place = std::pair<int, int>; // row, field
        const auto memoPlace = [&](int n) { return l.isMemoLine(n) && l.rowOfLine(n) >= 1; };
        const auto placeOf = [&](int n) { return Place{l.rowOfLine(n), l.fieldOfLine(n)}; };
        const auto textOf = [&](int n) {
            return QString(reinterpret_cast<const QChar*>(l.bytes.constData() + l.start(n)),
                           (l.end(n) - 4 - l.start(n)) / 2);
        };
        std::map<Place, QString> handEdited;
        {
            const auto at = e.file->positions();
            for (int row = std::max(1, l.firstRow); row <= l.lastRow; ++row) {
                for (const auto& [field, text] : handEditedMemos(l, *e.file, at, row))
                    handEdited[{row, field}] = text;
            }
        }
        std::map<Place, std::set<QString>> users;
        std::map<Place, Place> moved;
        if (e.usableFingerprint && !asked.isEmpty()) {
            for (const auto& [place, text] : handEdited)
                users[place].insert(text);
        }
        bool valueExchanged = false;
        for (const Damage& d : *e.damages) {
            for (const auto& [a, b] : d.exchanged) {
                valueExchanged = valueExchanged || memoPlace(a) != memoPlace(b);
                if (e.ownFingerprint || !memoPlace(a) || !memoPlace(b))
                    continue;
                users[placeOf(a)].insert(textOf(b));
                users[placeOf(b)].insert(textOf(a));
                moved[placeOf(a)] = placeOf(b);
                moved[placeOf(b)] = placeOf(a);
            }
        }
        std::map<Place, std::pair<QString, QString>> keyAt; // the file and key of a memo field
        for (const auto& [fileKey, p] : planting) {
            if (p.table == damaged)
                keyAt[{p.row, p.field}] = fileKey;
        }
        const auto own = [&](const QString& name, const QString& key, const QString& memo) {
            const auto p = planting.find({name, key});
            if (p == planting.end())
                return false;
            if (memo == p->second.text)
                return true;
            if (p->second.table != damaged)
                return false;
            const auto user = users.find({p->second.row, p->second.field});
            return user != users.end() && user->second.count(memo) > 0;
        };

        // a. Every memo there is its own, at its own unit and field.
        std::set<std::pair<QString, QString>> back;
        std::map<std::pair<QString, QString>, QString> found; // the memo there, by file and key
        const CorpusStore& s = Store();
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            const QString name = QString::fromUtf16(def.name);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString& memo = t(def.memoField, row);
                if (memo.isEmpty())
                    continue;
                const QString key = MemoKeyOf(def, t, row);
                found[{name, key}] = memo;
                if (own(name, key, memo))
                    back.insert({name, key});
                else
                    problem("own",
                            u"%1 of key %2 (row %3) holds \"%4\""_s.arg(name, key).arg(row).arg(
                                memo.left(60)));
            }
        }
        const QString orphans = data() + MemoOrphansFileName();
        if (QFileInfo::exists(orphans)) {
            for (const QString& line : DecodeMemoFile(ReadBytes(orphans))) {
                const qsizetype comma = line.indexOf(u',');
                QString key, memo;
                const QString name = line.left(comma);
                if (comma > 0 && ParseMemoLine(QStringView(line).mid(comma + 1), key, memo) &&
                    !memo.isEmpty() && own(name, key, memo)) {
                    back.insert({name, key});
                    found[{name, key}] = memo;
                } else {
                    problem("own", u"an orphan that is not its own: "_s + line.left(80));
                }
            }
        }

        // A memo that the user's exchange of memo lines moved is back where
        // it went.
        const auto went = [&](const Planted& p) {
            const auto to = moved.find({p.row, p.field});
            const auto there = to != moved.end() ? keyAt.find(to->second) : keyAt.end();
            return there != keyAt.end() && found.count(there->second) &&
                   found.at(there->second) == p.text;
        };

        // b. The memos of untouched rows are back, and every memo of the
        // other files; c. the count stated is the count kept.
        const std::set<int> untouched = untouchedRows(*e.layout, *e.file, !e.ownFingerprint);
        // A sutra cache without a fingerprint of its table that ends where
        // one of its rows ends, every later row gone, is a whole file of
        // fewer rows, as one written before the export grew: nothing tells
        // that those rows are gone, nor asks for their memos (d). The
        // writings and the documents name their rows in their stored orders,
        // the sutra does not.
        int lastWholeRow = l.lastRow;
        if (damaged == TableId::Hok && !e.usableFingerprint && e.file->size() > 0) {
            const qsizetype end = e.file->origin.back();
            const auto at = e.file->positions();
            for (int row = l.firstRow; row < l.lastRow; ++row) {
                if (end == l.rowEnd(row) - 1 &&
                    DamagedFile::gone(at, l.rowEnd(row), e.file->pristineSize))
                    lastWholeRow = row;
            }
        }
        int kept = 0;
        int memos = 0;
        bool lostOrChanged = false;
        for (const auto& [fileKey, p] : planting) {
            const bool isBack = back.count(fileKey) > 0;
            if (p.table != damaged) {
                if (!p.text.isEmpty() && !isBack)
                    problem("other files",
                            u"%1 %2 of a file that was not damaged is lost"_s.arg(p.file, p.key));
                continue;
            }
            kept += isBack ? 1 : 0;
            if (p.text.isEmpty())
                continue;
            ++memos;
            lostOrChanged = lostOrChanged || (!isBack && !went(p) && p.row <= lastWholeRow);
            if (!isBack && untouched.count(p.row))
                problem("untouched",
                        u"%1 %2 of untouched row %3 is lost"_s.arg(p.file, p.key).arg(p.row));
        }
        // A memo at its own place that is not its own text is changed.
        for (const auto& [fileKey, p] : planting) {
            if (p.table != damaged)
                continue;
            const MemoFileDef* def = MemoFileOf(p.table, p.field);
            const Table& t = s.table(p.table);
            const qint32 row = MemoRowOfKey(*def, p.key, t, s.itemCount(p.table));
            if (row > 0 && !t(p.field, row).isEmpty() && !own(p.file, p.key, t(p.field, row)))
                lostOrChanged = true;
        }
        static const QRegularExpression counts[] = {
            QRegularExpression(u"読み取れた (\\d+) 件"_s),
            QRegularExpression(u"メモ (\\d+) 件をそのまま使って"_s),
            QRegularExpression(u"メモ (\\d+) 件はすべて読み取れた"_s),
        };
        for (const QString& q : told) {
            for (const QRegularExpression& count : counts) {
                const QRegularExpressionMatch m = count.match(q);
                if (m.hasMatch() && m.captured(1).toInt() != kept)
                    problem(
                        "count",
                        u"the start stated %1 memos, %2 came back"_s.arg(m.captured(1)).arg(kept));
            }
        }
        // "すべて" only where every memo the file holds (its text there in one
        // piece, wherever the damage put it; a memo edited in place) is back
        // at its unit and field; beside the file's own fingerprint, "だけ"
        // only where some memo is not back, and elsewhere only where besides
        // the damage touched a row, whose memos nothing may tell.
        static const QRegularExpression allKept(u"件はすべて読み取れた"_s);
        static const QRegularExpression onlySome(u"読み取れた \\d+ 件(のメモ)?だけ"_s);
        std::set<Place> held;
        for (const auto& [fileKey, p] : planting) {
            if (p.table != damaged || p.text.isEmpty())
                continue;
            const int n = l.line(p.row, p.field);
            if (e.file->findCopy(l.start(n), l.end(n) - 4) < 0)
                continue;
            const auto to = moved.find({p.row, p.field});
            held.insert(to != moved.end() ? to->second : Place{p.row, p.field});
        }
        for (const auto& [place, text] : handEdited) {
            if (!text.isEmpty())
                held.insert(place);
        }
        bool allBack = true;
        for (const auto& [fileKey, p] : planting)
            allBack = allBack &&
                      (p.table != damaged || p.text.isEmpty() || back.count(fileKey) || went(p));
        const int rows = l.lastRow - std::max(1, l.firstRow) + 1;
        for (const QString& q : told) {
            if (allKept.match(q).hasMatch()) {
                for (const Place& place : held) {
                    const auto key = keyAt.find(place);
                    if (key != keyAt.end() && !back.count(key->second))
                        problem("all", u"said all were kept, and %1 %2 (row %3 field %4) that "
                                       u"the file holds is not back"_s
                                           .arg(key->second.first, key->second.second)
                                           .arg(place.first)
                                           .arg(place.second));
                }
            }
            if (onlySome.match(q).hasMatch() && allBack &&
                (e.ownFingerprint || static_cast<int>(untouched.size()) == rows))
                problem("only", u"said only some were kept, and every memo is back"_s);
        }
        // d. A memo lost or changed was asked about; so was a memo line
        // exchanged with a value line.
        if (lostOrChanged && asked.isEmpty())
            problem(
                "asked",
                u"%1 of %2 memos of the file came back, and nothing asked about it"_s.arg(kept).arg(
                    memos));
        if (valueExchanged && asked.isEmpty())
            problem("asked", u"a memo line exchanged with a value line, and nothing asked"_s);
        // g. A sound file whose memos are all to come back (lines exchanged
        // beside its own fingerprint, a backup across the export's change):
        // each is back at its own unit and field, the start asks how many
        // rows differ, and the file is not called malformed.
        if (e.rowsToPutBack >= 0) {
            for (const auto& [fileKey, p] : planting) {
                if (p.table == damaged && !p.text.isEmpty() && !back.count(fileKey))
                    problem("put back",
                            u"%1 %2 (row %3 field %4) is not back at its place"_s.arg(p.file, p.key)
                                .arg(p.row)
                                .arg(p.field));
            }
            const QString differs = cachePath(damaged) +
                                    u" は、このプログラムが最後に書き込んだ内容と "_s +
                                    QString::number(e.rowsToPutBack) +
                                    u" 行が違います（バックアップから戻したファイルや手で直した"
                                    u"ファイルなど）。このファイルのメモ "_s;
            if (asked.size() != 1 || !asked[0].startsWith(differs))
                problem("put back", u"not asked once whether %1 rows that differ are used"_s.arg(
                                        e.rowsToPutBack));
            for (const QString& q : told) {
                if (q.contains(u"ファイルの形式が正しくありません"_s))
                    problem("put back", u"called malformed: "_s + q.left(120));
            }
        }
        // e. A file that is not the one its fingerprint describes is asked
        // about; one as written, beside its own fingerprint or none that
        // could be used, and the other files are not spoken of.
        if (e.mustAsk && fileAsWritten && asked.isEmpty())
            problem("asked", u"a file its fingerprint does not describe, and nothing asked"_s);
        if (e.mustAsk && told.isEmpty())
            problem("told", u"a file its fingerprint does not describe, and nothing said"_s);
        if (!e.mustAsk && fileAsWritten && !told.isEmpty())
            problem("silent", u"the file as written was spoken of: "_s + told.first().left(120));
        for (TableId other : kMemoCaches) {
            const QStringList texts = said(other, true);
            if (other != damaged && !texts.isEmpty())
                problem("silent", u"a file as written was spoken of: "_s + texts.first().left(120));
        }
        // f. A file is said to be cut short only when it lost its end.
        if (!lostItsEnd(*e.file)) {
            for (const QString& q : told) {
                if (q.contains(u"ファイルが途中で切れています"_s))
                    problem("cause", u"named cut short: "_s + q.left(120));
            }
        }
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
