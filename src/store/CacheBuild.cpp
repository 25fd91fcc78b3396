/*
 * Runs the whole cache build as one chain of steps over the shared store. Each table is read from
 * its export, changed in memory and written to a staging folder, and the first step that fails
 * ends the chain. The commit comes last, so the cache folder changes only after every table has
 * passed. LinkChronology, called while Nen is built, turns the numbers in its rows into row
 * numbers of Dat, Mok and SMok, which must be filled by then.
 */
#include "store/CacheBuild.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/CacheFingerprint.h"
#include "store/DictionaryViews.h"
#include "store/ExportFiles.h"
#include "store/Orders.h"
#include "store/StagedFiles.h"
#include "store/StoreMessages.h"
#include "strings/Query.h"
#include "strings/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace tavelor {

namespace {

// --- Texts of the build ----------------------------------------------------------

const QString kNewAddition = QStringLiteral("新加");
// Begins with kNumbered, and LinkChronology relies on that: a text it has just rewritten to this
// form passes the kNumbered test further down in the same pass.
const QString kNumberedNewAddition = QStringLiteral("番号新加");
const QString kNumbered = QStringLiteral("番号");
const QString kDatMissing = QStringLiteral("Dat見つからない ");
const QString kMokMissing = QStringLiteral("Mok見つからない");
const QString kSMokMissing = QStringLiteral("SMok見つからない ");
// Exclusive: a number of 49999 is still looked up, 50000 is passed over without a message.
constexpr double kLinkLimit = 50000;
constexpr int kLinkMarkEvery = 2000;
const QString kZero = QStringLiteral("0");

// --- The build ---------------------------------------------------------------------

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// A correction step that is not set is skipped, so a build without corrections needs no empty
// functions.
void call(const CorrectionSteps::Step& step, const BuildFeedback& feedback) {
    if (step)
        step(feedback);
}

// Differs from exportName only in the ending, so a table's cache and the copy of its export can
// lie side by side in one staging folder.
QString cacheName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
}

QString exportName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dat");
}

// Keeps references to the options and the store, so both must outlive it. The staged list is
// filled by write and stageExports and used up by run, through commit or discard.
class Builder {
public:
    Builder(const CacheBuildOptions& options, CorpusStore& store)
        : o(options)
        , s(store) {}

    bool run(QString* error);

private:
    bool read(TableId id, QString* error) {
        // Set before the file is opened: a read that fails leaves a table that WriteCacheFile
        // refuses to write.
        s.table(id).loadIncomplete = true;
        QString why;
        if (ReadExportTable(id, o.exportFolder, &why))
            return true;
        // An export that memory does not hold is no unreadable file: the
        // build stops as memory running out anywhere does.
        ThrowWhenOutOfMemory(why, ExportPath(id, o.exportFolder));
        return fail(error, why);
    }
    // Writes the table's cache into the staging folder.
    // A memo table's fingerprint goes before its cache, each describing the
    // cache it replaces as well as the new one (CacheFingerprint.h).
    bool write(TableId id, QString* error) {
        // Must be cleared before the call below, which refuses an incomplete table.
        s.table(id).loadIncomplete = false;
        const QString name = cacheName(id);
        // The file goes to the staging path, but the target path is passed too: the fingerprint
        // has to describe the cache that will be replaced, and that one lies in the cache folder.
        if (!WriteCacheFile(id, staged.stagingPath(name), error, targetPath(name)))
            return false;
        if (HasFingerprint(id))
            staged.add(FingerprintFileName(id));
        staged.add(name);
        return true;
    }
    QString targetPath(const QString& name) const { return QDir(o.cacheFolder).filePath(name); }
    void mark() { o.feedback.mark(); }

    bool buildDat(QString* error);
    bool buildMok(QString* error);
    bool buildDic(QString* error);
    bool buildHok(QString* error);
    bool buildAsRead(TableId id, QString* error);
    bool buildSDat(QString* error);
    bool buildSMok(QString* error);
    bool buildNen(QString* error);
    bool stageExports(QString* error);

    const CacheBuildOptions& o;
    CorpusStore& s;
    StagedFiles staged;
};

bool Builder::run(QString* error) {
    if (!CheckExportHeaders(o.exportFolder, error))
        return false;
    if (!staged.begin(o.cacheFolder, error))
        return false;
    // The order matters: && stops at the first failure, Nen needs Dat, Mok and SMok in the store,
    // and beforeCommit sees all tables and staged files before commit moves anything.
    const bool built = buildDat(error) && buildMok(error) && buildDic(error) && buildHok(error) &&
                       buildAsRead(TableId::Sok, error) && buildAsRead(TableId::Kam, error) &&
                       buildAsRead(TableId::Hon, error) && buildAsRead(TableId::Tyu, error) &&
                       buildSDat(error) && buildSMok(error) && buildAsRead(TableId::Nek, error) &&
                       buildNen(error) && stageExports(error) &&
                       (!o.beforeCommit || o.beforeCommit(error)) &&
                       staged.commit(error, {o.step, o.committed});
    if (built) {
        for (const TableDef& def : TableDefs()) {
            if (!HasFingerprint(def.id))
                continue;
            // The fingerprint was staged with an entry for the replaced cache as well. That cache
            // is gone once the commit is done, so the entry for the new one is enough.
            KeepNewestFingerprint(def.id, targetPath(cacheName(def.id)));
            if (o.step)
                o.step();
        }
    } else {
        staged.discard();
        // The tables no longer agree with the caches: none may be written back.
        for (const TableDef& def : TableDefs())
            s.table(def.id).loadIncomplete = true;
    }
    return built;
}

// ShapeDat gets the corrections itself, unlike the tables whose steps are called here one by one,
// and works before the write so that the cache holds its result.
bool Builder::buildDat(QString* error) {
    if (!read(TableId::Dat, error))
        return false;
    ShapeDat(s, o.corrections, o.feedback);
    if (!write(TableId::Dat, error))
        return false;
    mark();
    return true;
}

bool Builder::buildMok(QString* error) {
    if (!read(TableId::Mok, error))
        return false;
    call(o.corrections.FixMok, o.feedback);
    if (!write(TableId::Mok, error))
        return false;
    mark();
    return true;
}

bool Builder::buildDic(QString* error) {
    if (!read(TableId::Dic, error))
        return false;
    Table& d = s.Dic;
    // Only a dictionary whose field 12 is empty in row 25 gets this step; one that has a text
    // there keeps the values of its export.
    if (d(12, 25).isEmpty())
        call(o.corrections.SetDicBunrui, o.feedback);
    mark();

    // Set ahead of the loop that expands the headwords, and left at this value when the build
    // ends.
    s.Itaiji = QStringLiteral("1");
    const PatternFunction pattern = [](const QString& word) { return ItaiExpand(word, true); };
    for (int r = 1; r <= s.DicItemCount; ++r)
        d.set(8, r, HeadwordPattern(d(3, r), d(8, r), pattern));
    mark();

    ConvDic();
    // Comes after the patterns and ConvDic, so the corrections have the last word on what the
    // cache stores.
    call(o.corrections.FixDic, o.feedback);
    if (!write(TableId::Dic, error))
        return false;
    mark();
    return true;
}

bool Builder::buildHok(QString* error) {
    if (!read(TableId::Hok, error))
        return false;
    ShapeHok(s);
    if (!write(TableId::Hok, error))
        return false;
    mark();
    return true;
}

// For tables stored just as the export gives them, with no step between reading and writing.
bool Builder::buildAsRead(TableId id, QString* error) {
    if (!read(id, error) || !write(id, error))
        return false;
    mark();
    return true;
}

bool Builder::buildSDat(QString* error) {
    if (!read(TableId::SDat, error))
        return false;
    ShapeSDat(s, o.feedback);
    if (!write(TableId::SDat, error))
        return false;
    mark();
    return true;
}

bool Builder::buildSMok(QString* error) {
    if (!read(TableId::SMok, error))
        return false;
    for (int r = 1; r <= s.SMokItemCount; ++r)
        s.SMok.set(12, r, kZero);
    if (!write(TableId::SMok, error))
        return false;
    mark();
    return true;
}

bool Builder::buildNen(QString* error) {
    if (!read(TableId::Nen, error))
        return false;
    call(o.corrections.FixNen, o.feedback);
    mark();
    call(o.corrections.SetNenKanren, o.feedback);
    mark();
    // Follows both correction steps, so the links are made from the corrected rows, and precedes
    // the write, so the cache stores them.
    LinkChronology(o.feedback);
    for (int r = 1; r <= s.NenItemCount; ++r)
        s.Nen.set(26, r, kZero);
    if (!write(TableId::Nen, error))
        return false;
    mark();
    return true;
}

bool Builder::stageExports(QString* error) {
    if (!o.copyExports)
        return true;
    for (const TableDef& def : TableDefs()) {
        const QString from = ExportPath(def.id, o.exportFolder);
        const QString to = staged.stagingPath(exportName(def.id));
        // QFile::copy does not overwrite, so a file already at that path would make the copy fail.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return fail(error, msg::fileUnwritable(to));
        staged.add(exportName(def.id));
    }
    return true;
}

// The first row of each number in a field (rows 1..last), for the links.
class NumberIndex {
public:
    NumberIndex(const Table& t, int field, int last) {
        m_first.reserve(static_cast<size_t>(last));
        for (int r = 1; r <= last; ++r)
            m_first.emplace(t.num(field, r), r);
    }
    // Gives 0 when no row has the number; rows count from 1, so 0 is free for that.
    int find(double number) const {
        const auto it = m_first.find(number);
        return it == m_first.end() ? 0 : it->second;
    }

private:
    std::unordered_map<double, int> m_first;
};

} // namespace

bool ReadDataFirst(const CacheBuildOptions& options, QString* error) {
    CorpusStore& s = Store();
    Builder builder(options, s);
    const bool built = builder.run(error);
    // Cleared whether the build returned true or false.
    s.ConvBusy = 0;
    return built;
}

// Reads fields 19, 20 and 23 of each Nen row and writes row numbers as text into 24 and 27, where
// "0" means no link. The links hold only as long as the rows of Dat, Mok and SMok keep their
// places.
void LinkChronology(const BuildFeedback& feedback) {
    CorpusStore& s = Store();
    Table& n = s.Nen;
    const NumberIndex unitBySysNo(s.Dat, 2, s.DatItemCount);
    const NumberIndex recordBySysNo(s.Mok, 3, s.MokItemCount);
    const NumberIndex documentByNumber(s.SMok, 2, s.SMokItemCount);
    QHash<QString, int> recordByNumber;
    for (int r = s.MokItemCount; r >= 1; --r)
        recordByNumber.insert(s.Mok(4, r), r); // the lowest row stays

    for (int r = 1; r <= s.NenItemCount; ++r) {
        // A second run changes nothing here, since the rewritten text no longer starts with
        // kNewAddition.
        if (n(19, r).startsWith(kNewAddition)) {
            QString related = n(19, r);
            related.replace(kNewAddition, kNumberedNewAddition);
            n.set(19, r, std::move(related));
        }
        // Both links are reset first, so a number found in the export or left by an earlier run
        // cannot survive in a row that gets no link now.
        n.set(24, r, kZero);
        n.set(27, r, kZero);

        const double unitNo = n.num(20, r);
        if (unitNo > 0 && unitNo < kLinkLimit) {
            // Field 20 holds a number, not a row: if it is 120 and row 118 of Dat has 120 in field
            // 2, field 24 becomes "118".
            const int unit = unitBySysNo.find(unitNo);
            if (unit > 0)
                n.set(24, r, NumText(unit));
            else
                feedback.notify(kDatMissing + NumText(unitNo));
            // A numbered entry finds its record by the same number in field 3 of Mok. Any other
            // goes through the unit found above, whose field 4 is matched with field 4 of Mok; a
            // miss there gives no message and leaves "0".
            if (n(19, r).startsWith(kNumbered)) {
                if (const int record = recordBySysNo.find(unitNo))
                    n.set(27, r, NumText(record));
                else
                    feedback.notify(kMokMissing + NumText(unitNo));
            } else if (unit > 0) {
                if (const int record = recordByNumber.value(s.Dat(4, unit)))
                    n.set(27, r, NumText(record));
            }
        }

        // Runs after the unit link and writes the same field 24, so a document that is found takes
        // precedence. One that is not found leaves the unit link standing, and field 27 is not
        // touched either way.
        const double documentNo = n.num(23, r);
        if (documentNo > 0) {
            if (const int document = documentByNumber.find(documentNo))
                n.set(24, r, NumText(document));
            else
                feedback.notify(kSMokMissing + NumText(documentNo));
        }
        // Counts rows, linked or not: 4500 rows give two marks, at 2000 and 4000.
        if (r % kLinkMarkEvery == 0)
            feedback.mark();
    }
}

} // namespace tavelor
