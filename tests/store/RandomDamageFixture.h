#pragma once
// The fixture of the random memo cache test: the data folder with the memos
// planted in its three memo caches as written, older states of them (other
// memos, memos that are texts found elsewhere, and caches of an older export),
// and what a case changes beside the cache: the export files, the build's
// corrections and the cache's fingerprint.

#include "RandomDamageExports.h"
#include "RandomDamageMaker.h"

namespace tavelor::test::random_damage {

using namespace Qt::StringLiterals;

class RandomDamageFixture : public Rebuild {
protected:
    void SetUp() override {
        Rebuild::SetUp();
        if (HasFatalFailure())
            return;
        // The writings' export as the sample has it: every unit is there in
        // the rebuilt data.
        const QString writings = u"御書本文.dat"_s;
        WriteBytes(data() + writings, ReadBytes(SampleFolder() + u"/"_s + writings));

        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        // The mix of memos.
        std::mt19937_64 mix(kPlantingSeed);
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = s.table(def.table);
            const QString file = QString::fromUtf16(def.name);
            const int rows = s.itemCount(def.table);
            for (int row = 1; row <= rows; ++row) {
                const QString key = QStringView(MemoKeyOf(def, t, row)).toString();
                const auto [text, sort] =
                    plantedText(def, t, row, rows, MemoFieldsOf(def.table), ListColMax(def.table),
                                memoText(file, key), mix);
                ASSERT_TRUE(planted
                                .insert({{file, key},
                                         {def.table, file, key, row, def.memoField, text, sort}})
                                .second)
                    << file.toStdString() << " " << key.toStdString();
            }
        }
        // An older state of every memo cache: in some rows whose memos are
        // all their own or none, a memo (now and then each) was another one
        // (a memo of its own then, a year or a number, another row's key, a
        // text other folders use), or none, or the field was empty then.
        older = planted;
        std::mt19937_64 mixOlder(kPlantingSeed + 1);
        for (TableId id : kMemoCaches) {
            std::map<int, std::vector<std::pair<QString, QString>>> byRow;
            for (const auto& [fileKey, p] : planted) {
                if (p.table == id)
                    byRow[p.row].push_back(fileKey);
            }
            std::vector<int> rows;
            for (const auto& [row, keys] : byRow) {
                const bool plain = std::all_of(keys.begin(), keys.end(), [&](const auto& k) {
                    const QString& text = planted.at(k).text;
                    return text.isEmpty() || text == memoText(k.first, k.second);
                });
                if (plain && (mixOlder() % 5 == 0 || rows.size() < 2))
                    rows.push_back(row);
            }
            const auto draw = [&](qsizetype n) {
                return static_cast<qsizetype>(mixOlder() % static_cast<std::uint64_t>(n));
            };
            for (int row : rows) {
                const auto& keys = byRow.at(row);
                const size_t one = mixOlder() % keys.size();
                const bool each = mixOlder() % 4 == 0;
                for (size_t i = 0; i < keys.size(); ++i) {
                    if (i != one && !each)
                        continue;
                    Planted& p = older.at(keys[i]);
                    const QString was = p.text;
                    switch (mixOlder() % 6) {
                    case 0:
                        p.text = was.isEmpty() ? olderMemoText(p.file, p.key) : QString();
                        break;
                    case 1:
                        p.text = draw(2) ? QString::number(1222 + draw(61))
                                         : QString::number(1 + draw(999999));
                        break;
                    case 2: {
                        const auto other = std::next(byRow.begin(), draw(byRow.size()));
                        p.text = older.at(other->second.front()).key;
                        break;
                    }
                    case 3:
                        p.text = sharedMemoTexts()[draw(sharedMemoTexts().size())];
                        break;
                    default:
                        p.text = olderMemoText(p.file, p.key);
                        break;
                    }
                    if (p.text == was)
                        p.text = olderMemoText(p.file, p.key);
                    p.sort = p.text.isEmpty() ? u"an empty field"_s : u"an older memo"_s;
                }
            }
        }

        // Written with the program's writer: the older caches with their
        // fingerprints in a folder of their own, then today's.
        ScratchDir olderFolder;
        setMemos(older);
        writeCaches(olderFolder, olderLayouts, &olderFingerprints);
        if (HasFatalFailure())
            return;
        setMemos(planted);
        for (TableId id : kMemoCaches) {
            QString error;
            ASSERT_TRUE(WriteCache(id, &error)) << error.toStdString();
        }
        ResetStore();
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            layouts[id] = layoutOf(id, name, ReadBytes(data() + name));
            for (const CacheLayout* l : {&layouts[id], &olderLayouts[id]}) {
                ASSERT_EQ(l->lines(), 1 + (l->lastRow - l->firstRow + 1) * l->perRow())
                    << name.toStdString();
                ASSERT_EQ(l->lineStarts.back(), l->bytes.size()) << name.toStdString();
            }
            ASSERT_NE(layouts[id].bytes, olderLayouts[id].bytes) << name.toStdString();
        }
        pristine = FolderBytes(data());
        sharingTexts();
        if (HasFatalFailure())
            return;
        otherFolders();
        if (HasFatalFailure())
            return;
        olderExport();
    }

    // Two other folders' caches and fingerprints: one freshly built (no
    // memos at all), and one whose memos stand on other rows (two rows'
    // memos of a field exchanged, near or far; a memo moved to another row,
    // its own empty; three rows' memos in turn).
    void otherFolders() {
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        Planting fresh = planted;
        for (auto& [fileKey, p] : fresh) {
            p.text.clear();
            p.sort = u"an empty field"_s;
        }
        elsewhere = planted;
        std::mt19937_64 mix(kPlantingSeed + 4);
        const auto draw = [&](int n) {
            return static_cast<int>(mix() % static_cast<std::uint64_t>(n));
        };
        for (const MemoFileDef& def : MemoFiles()) {
            const QString file = QString::fromUtf16(def.name);
            std::vector<Planted*> rows; // by row - 1
            for (auto& [fileKey, p] : elsewhere) {
                if (p.file == file)
                    rows.push_back(&p);
            }
            std::sort(rows.begin(), rows.end(),
                      [](const Planted* a, const Planted* b) { return a->row < b->row; });
            const int n = static_cast<int>(rows.size());
            const auto other = [&](int row) {
                const int near = row + (draw(2) ? 1 : -1) * (1 + draw(3));
                const int to = draw(3) ? near : 1 + draw(n);
                return to < 1 || to > n || to == row ? (row < n ? row + 1 : row - 1) : to;
            };
            for (int changes = std::max(3, n / 5); changes > 0; --changes) {
                const int a = 1 + draw(n), b = other(a);
                Planted& pa = *rows[static_cast<size_t>(a - 1)];
                Planted& pb = *rows[static_cast<size_t>(b - 1)];
                switch (draw(3)) {
                case 0:
                    std::swap(pa.text, pb.text);
                    break;
                case 1:
                    pb.text = pa.text;
                    pa.text.clear();
                    break;
                default: {
                    // a's memo to b, b's to c, c's to a.
                    Planted& pc = *rows[static_cast<size_t>(other(b) - 1)];
                    const QString text = pa.text;
                    pa.text = pc.text;
                    pc.text = pb.text;
                    pb.text = text;
                    break;
                }
                }
            }
            for (Planted* p : rows) {
                if (p->text != planted.at({p->file, p->key}).text)
                    p->sort = p->text.isEmpty() ? u"an empty field"_s : u"a memo of another row"_s;
            }
        }
        ScratchDir freshFolder, elsewhereFolder;
        setMemos(fresh);
        writeCaches(freshFolder, freshLayouts, &freshFingerprints);
        if (HasFatalFailure())
            return;
        setMemos(elsewhere);
        writeCaches(elsewhereFolder, elsewhereLayouts, &elsewhereFingerprints);
        ResetStore();
    }

    // An older state of every memo cache whose changed memos take texts
    // that stand elsewhere: another row's memo of today, or a value of the
    // table (a number, a key, a date, a title).
    void sharingTexts() {
        CorpusStore& s = Store();
        s.DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        olderSharing = planted;
        std::mt19937_64 mix(kPlantingSeed + 2);
        const auto draw = [&](qsizetype n) {
            return static_cast<qsizetype>(mix() % static_cast<std::uint64_t>(n));
        };
        for (TableId id : kMemoCaches) {
            std::vector<std::pair<QString, QString>> keys;
            QStringList texts; // today's memos of the table
            for (const auto& [fileKey, p] : planted) {
                if (p.table != id)
                    continue;
                keys.push_back(fileKey);
                if (!p.text.isEmpty())
                    texts << p.text;
            }
            const Table& t = s.table(id);
            const std::vector<int> memoFields = MemoFieldsOf(id);
            for (qsizetype changes =
                     std::max<qsizetype>(2, static_cast<qsizetype>(keys.size()) / 4);
                 changes > 0; --changes) {
                Planted& p = olderSharing.at(
                    keys[static_cast<size_t>(draw(static_cast<qsizetype>(keys.size())))]);
                QString text;
                for (int attempt = 0; attempt < 50 && (text.isEmpty() || text == p.text);
                     ++attempt) {
                    if (draw(2) == 0 && !texts.isEmpty()) {
                        text = texts[draw(texts.size())];
                        p.sort = u"another memo's text"_s;
                    } else {
                        const int row = 1 + static_cast<int>(draw(s.itemCount(id)));
                        const int field = 1 + static_cast<int>(draw(ListColMax(id)));
                        if (std::find(memoFields.begin(), memoFields.end(), field) ==
                            memoFields.end())
                            text = QStringView(t(field, row)).toString();
                        p.sort = u"a value of the table"_s;
                    }
                }
                if (!text.isEmpty() && text != p.text)
                    p.text = text;
            }
        }
        ScratchDir folder;
        setMemos(olderSharing);
        writeCaches(folder, sharingLayouts, &sharingFingerprints);
        if (HasFatalFailure())
            return;
        for (TableId id : kMemoCaches)
            ASSERT_NE(sharingLayouts[id].bytes, layouts[id].bytes)
                << layouts[id].name.toStdString();
        ResetStore();
    }

    // The memo caches as an older version wrote them from an older export:
    // one writings unit's 定頁行 was another (its place in that edition's
    // order, and so the order of most rows, differs), one writings unit was
    // not there yet and one document unit was there still; the sutra's
    // 開結頁行 of a row was another. Their memos are the older ones, by key.
    void olderExport() {
        ScratchDir exports, caches;
        for (const auto& [name, bytes] : pristine) {
            if (name.endsWith(u".dat"_s) && !name.startsWith(u"memo"_s))
                WriteBytes(exports.file(name), bytes);
        }
        std::mt19937_64 mix(kPlantingSeed + 3);
        const auto record = [&](const ExportText& ex) {
            return 1 + static_cast<int>(mix() % static_cast<std::uint64_t>(ex.records()));
        };
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dat"_s;
            ExportText ex(ReadBytes(exports.file(name)));
            const int keyColumn = ex.column(ExportKeyColumn(id));
            const QString pageLine = id == TableId::Hok ? u"開結頁行"_s : u"定頁行"_s;
            if (const int column = ex.column(pageLine); column >= 0) {
                const int r = record(ex), other = record(ex);
                ex.setValue(r, column, ex.value(other, column) + u"1"_s, false);
            }
            if (id == TableId::Dat)
                ex.removeRecord(record(ex));
            if (id == TableId::SDat) {
                // (A key no unit a case adds to today's export takes.)
                qint64 key = 0;
                for (int r = 1; r <= ex.records(); ++r)
                    key = std::max(key, ex.value(r, keyColumn).toLongLong());
                const int r = record(ex);
                ex.insertCopy(r, keyColumn, QString::number(key + 2), r + 1);
            }
            WriteBytes(exports.file(name), ex.bytes());
        }
        ResetStore();
        Store().DataPath = caches.path() + u"/"_s;
        CacheBuildOptions options;
        options.exportFolder = exports.path();
        options.cacheFolder = caches.path();
        QString error;
        ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
        CorpusStore& s = Store();
        olderExportPlanting.clear();
        for (const MemoFileDef& def : MemoFiles()) {
            Table& t = s.table(def.table);
            const QString file = QString::fromUtf16(def.name);
            for (int row = 1; row <= s.itemCount(def.table); ++row) {
                const QString key = QStringView(MemoKeyOf(def, t, row)).toString();
                const auto today = older.find({file, key});
                Planted p =
                    today != older.end()
                        ? today->second
                        : Planted{
                              def.table,        file, key, row, def.memoField, memoText(file, key),
                              u"its own memo"_s};
                p.row = row;
                ASSERT_TRUE(t.set(def.memoField, row, p.text));
                olderExportPlanting[{file, key}] = p;
            }
        }
        writeCaches(caches, olderExportLayouts);
        ResetStore();
    }

    // A backup across the sample's export change: the memo caches written
    // from the previous release's sample export with memos of their own (a
    // mix as today's; about half of the units whose values the new export
    // changed hold in a memo field a value it gives another of their fields:
    // a memo typed then, which that export agrees with), and the
    // fingerprints of the caches that a new version's rebuild from this
    // release's sample wrote with the same memos.
    struct Backup {
        Planting planting;
        std::map<TableId, CacheLayout> layouts;
        std::map<TableId, QByteArray> fingerprints;
        std::map<TableId, int> rowsDiffering; // each backup's rows against the rebuilt cache's
    };
    void backupAcrossExportChange(std::uint64_t seed, Backup& b) {
        ScratchDir today, previous;
        for (const auto& [name, bytes] : pristine)
            WriteBytes(today.file(name), bytes);
        const auto load = [&](const ScratchDir& folder) {
            ResetStore();
            Store().DataPath = folder.path() + u"/"_s;
            return ReadData(0) && ReadData(2) && ReadData(6);
        };
        // What this release's export gives each unit, field by field.
        ASSERT_TRUE(load(today));
        std::map<std::pair<QString, QString>, QStringList> now;
        for (const MemoFileDef& def : MemoFiles()) {
            const Table& t = Store().table(def.table);
            const QString file = QString::fromUtf16(def.name);
            for (int row = 1; row <= Store().itemCount(def.table); ++row) {
                QStringList values;
                for (int field = 1; field <= ListColMax(def.table); ++field)
                    values << QStringView(t(field, row)).toString();
                now[{file, QStringView(MemoKeyOf(def, t, row)).toString()}] = values;
            }
        }
        // The previous release's caches and their memos.
        ResetStore();
        Store().DataPath = previous.path() + u"/"_s;
        CacheBuildOptions options;
        options.exportFolder = QStringLiteral(TAVELOR_FIXTURES_DIR) + u"/store/previous-sample"_s;
        options.cacheFolder = previous.path();
        QString error;
        ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
        std::mt19937_64 mix(seed);
        b.planting.clear();
        for (const MemoFileDef& def : MemoFiles()) {
            Table& t = Store().table(def.table);
            const QString file = QString::fromUtf16(def.name);
            const std::vector<int> memoFields = MemoFieldsOf(def.table);
            const int rows = Store().itemCount(def.table);
            for (int row = 1; row <= rows; ++row) {
                const QString key = QStringView(MemoKeyOf(def, t, row)).toString();
                auto [text, sort] =
                    plantedText(def, t, row, rows, memoFields, ListColMax(def.table),
                                backupMemoText(file, key), mix);
                QStringList changed;
                if (const auto values = now.find({file, key}); values != now.end()) {
                    for (int field = 1; field <= ListColMax(def.table); ++field) {
                        const QString& v = values->second.at(field - 1);
                        if (std::find(memoFields.begin(), memoFields.end(), field) ==
                                memoFields.end() &&
                            !v.isEmpty() && v != t(field, row))
                            changed << v;
                    }
                }
                if (!changed.isEmpty() && mix() % 2 == 0) {
                    text = changed.at(
                        static_cast<qsizetype>(mix() % static_cast<std::uint64_t>(changed.size())));
                    sort = u"a value the new export gives its unit"_s;
                }
                ASSERT_TRUE(t.set(def.memoField, row, text));
                b.planting[{file, key}] = {def.table, file, key, row, def.memoField, text, sort};
            }
        }
        writeCaches(previous, b.layouts);
        if (HasFatalFailure())
            return;
        // The rebuild's: this release's tables with the same memos.
        ASSERT_TRUE(load(today));
        for (const auto& [fileKey, p] : b.planting) {
            Table& t = Store().table(p.table);
            const qint32 row =
                MemoRowOfKey(*MemoFileOf(p.table, p.field), p.key, t, Store().itemCount(p.table));
            ASSERT_GT(row, 0) << p.file.toStdString() << " " << p.key.toStdString();
            ASSERT_TRUE(t.set(p.field, row, p.text));
        }
        std::map<TableId, CacheLayout> rebuilt;
        writeCaches(today, rebuilt, &b.fingerprints);
        for (TableId id : kMemoCaches)
            b.rowsDiffering[id] = rowsDiffering(b.layouts.at(id), rebuilt.at(id).bytes);
        ResetStore();
    }

    // The memo caches of the store written into folder with the program's
    // writer: their layouts, and their fingerprints where asked for.
    void writeCaches(const ScratchDir& folder, std::map<TableId, CacheLayout>& written,
                     std::map<TableId, QByteArray>* fingerprints = nullptr) {
        for (TableId id : kMemoCaches) {
            const QString name = QString::fromUtf16(Def(id).stem) + u".dax"_s;
            QString error;
            ASSERT_TRUE(WriteCacheFile(id, folder.file(name), &error)) << error.toStdString();
            written[id] = layoutOf(id, name, ReadBytes(folder.file(name)));
            if (fingerprints)
                (*fingerprints)[id] = ReadBytes(folder.file(name + u".sum"_s));
        }
    }

    void setMemos(const Planting& planting) {
        CorpusStore& s = Store();
        for (const auto& [fileKey, p] : planting)
            ASSERT_TRUE(s.table(p.table).set(p.field, p.row, p.text));
    }

    QString cachePath(TableId id) const { return data() + layouts.at(id).name; }

    // What became of the damaged cache's fingerprint; an older cache
    // restored beside it is the case's file itself.
    Damage changeFingerprint(Kind kind, TableId id, std::map<QString, QByteArray>& folder,
                             std::mt19937_64& rng) {
        Damage d;
        d.kind = kind;
        const QString name = layouts.at(id).name + u".sum"_s;
        switch (kind) {
        case Kind::FingerprintDeleted:
            folder.erase(name);
            break;
        case Kind::FingerprintDamaged: {
            const QByteArray was = folder.at(name);
            QByteArray bytes = was;
            while (bytes == was) {
                bytes = was;
                const qsizetype p = pick(rng, 0, bytes.size() - 1);
                switch (pick(rng, 0, 4)) {
                case 0:
                    d.variant = u"a bit flipped"_s;
                    bytes[p] = static_cast<char>(bytes[p] ^ (1 << pick(rng, 0, 7)));
                    break;
                case 1:
                    d.variant = u"bytes overwritten"_s;
                    for (qsizetype i = p; i < std::min(bytes.size(), p + pick(rng, 1, 8)); ++i)
                        bytes[i] = static_cast<char>(pick(rng, 0, 255));
                    break;
                case 2:
                    d.variant = u"cut"_s;
                    bytes.truncate(p);
                    break;
                case 3:
                    d.variant = u"a range zeroed"_s;
                    for (qsizetype i = p; i < std::min(bytes.size(), p + pick(rng, 1, 64)); ++i)
                        bytes[i] = '\0';
                    break;
                default:
                    d.variant = u"bytes inserted"_s;
                    for (qsizetype i = pick(rng, 1, 8); i > 0; --i)
                        bytes.insert(p, static_cast<char>(pick(rng, 0, 255)));
                    break;
                }
                d.edits = QStringList{u"at %1 of %2"_s.arg(p).arg(was.size())};
            }
            folder[name] = bytes;
            break;
        }
        case Kind::FingerprintOfAnotherFolder:
            d.variant = u"its table's, other memos"_s;
            folder[name] = olderFingerprints.at(id);
            break;
        case Kind::FingerprintOfAnotherFolderSharingTexts:
            d.variant = u"its table's, memos that are this file's texts at other places"_s;
            folder[name] = sharingFingerprints.at(id);
            break;
        case Kind::FingerprintOfAFreshFolder:
            d.variant = u"its table's, no memos"_s;
            folder[name] = freshFingerprints.at(id);
            break;
        case Kind::FingerprintOfMemosOnOtherRows:
            d.variant = u"its table's, memos on other rows"_s;
            folder[name] = elsewhereFingerprints.at(id);
            break;
        case Kind::BackupAcrossExportChange:
            d.variant = u"beside the rebuild's fingerprint"_s;
            folder[name] = backup.fingerprints.at(id);
            break;
        case Kind::FingerprintOfAnotherTable: {
            TableId other = id;
            while (other == id)
                other = kMemoCaches[pick(rng, 0, 2)];
            d.variant = QString::fromUtf16(Def(other).code) + u"'s"_s;
            folder[name] = pristine.at(layouts.at(other).name + u".sum"_s);
            break;
        }
        default:
            d.variant = u"beside today's fingerprint"_s;
            break;
        }
        return d;
    }

    Planting planted; // today's memos
    Planting older;   // the memos of the older caches
    std::map<TableId, CacheLayout> layouts;
    std::map<TableId, CacheLayout> olderLayouts;
    std::map<TableId, QByteArray> olderFingerprints;
    Planting olderSharing; // an older state whose memos are texts found elsewhere
    std::map<TableId, CacheLayout> sharingLayouts;
    std::map<TableId, QByteArray> sharingFingerprints;
    std::map<TableId, CacheLayout> freshLayouts; // a folder freshly built: no memos
    std::map<TableId, QByteArray> freshFingerprints;
    Planting elsewhere; // another folder's memos, on other rows
    std::map<TableId, CacheLayout> elsewhereLayouts;
    std::map<TableId, QByteArray> elsewhereFingerprints;
    Planting olderExportPlanting; // the memos of the caches of an older export
    std::map<TableId, CacheLayout> olderExportLayouts;
    Backup backup; // the case's backup across the sample's export change
    std::map<QString, QByteArray> pristine;
};

} // namespace tavelor::test::random_damage
