#pragma once
// The fixture of the random memo cache test: the data folder with the memos
// planted in its three memo caches as written, older states of them (other
// memos, memos that are texts found elsewhere, and caches of an older export),
// and what a case changes beside the cache: the export files, the build's
// corrections and the cache's fingerprint.

#include "RandomDamageMaker.h"
#include "RandomDamageOracle.h"

#include "store/CacheBuild.h"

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
        // all their own or none, a memo (now and then each) was another one,
        // or none, or the field was empty then. Its texts are found nowhere
        // in today's memos, nor today's changed texts in its.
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
            for (int row : rows) {
                const auto& keys = byRow.at(row);
                const size_t one = mixOlder() % keys.size();
                const bool each = mixOlder() % 4 == 0;
                for (size_t i = 0; i < keys.size(); ++i) {
                    if (i != one && !each)
                        continue;
                    Planted& p = older.at(keys[i]);
                    p.text = p.text.isEmpty() || mixOlder() % 2 ? olderMemoText(p.file, p.key)
                                                                : QString();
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
        olderExport();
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

    // A change of the export files or of the build's corrections since the
    // caches were written: mostly of the damaged table's export; units are
    // added and removed only where memos go by key (the sutra's go by row).
    Damage changeBeside(Kind kind, TableId id, std::map<QString, QByteArray>& folder,
                        std::optional<CorrectionSteps>& corrections, std::mt19937_64& rng) {
        Damage d;
        d.kind = kind;
        const bool byKey = kind == Kind::ExportUnitAdded || kind == Kind::ExportUnitRemoved;
        TableId table = id;
        if (kind == Kind::CorrectionChanged) {
            table = TableId::Dat;
        } else if (chance(rng, 25) || (byKey && id == TableId::Hok)) {
            do
                table = kMemoCaches[pick(rng, 0, 2)];
            while (table == id || (byKey && table == TableId::Hok));
        }
        const QString name = QString::fromUtf16(Def(table).stem) + u".dat"_s;
        ExportText ex(folder.at(name));
        const int keyColumn = ex.column(ExportKeyColumn(table));
        d.target = name;
        // A value of another record: with a digit more, for a page and line
        // (the unit's place in an edition's order), or as it is.
        const auto othersValue = [&](int column, int record, bool digit) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const int other = static_cast<int>(pick(rng, 1, ex.records()));
                QString v = ex.value(other, column);
                if (digit && !v.isEmpty())
                    v += v.contains(u'.') ? u"1"_s : u".5"_s;
                if (!v.isEmpty() && v != ex.value(record, column))
                    return v;
            }
            return ex.value(record, column) + u"改"_s;
        };
        enum class How { PageLine, Text, Copy };
        struct Column {
            const char16_t* name;
            How how;
        };
        static const std::vector<Column> datColumns = {
            {u"定頁行", How::PageLine}, {u"新頁行", How::PageLine}, {u"縮頁行", How::PageLine},
            {u"書名", How::Text},       {u"現代語訳", How::Text},   {u"系年", How::Copy}};
        static const std::vector<Column> hokColumns = {{u"開結頁行", How::PageLine},
                                                       {u"対訳頁行", How::PageLine},
                                                       {u"品名", How::Text},
                                                       {u"現代語訳", How::Text}};
        static const std::vector<Column> sdatColumns = {{u"年月日", How::Copy},
                                                        {u"書名", How::Text},
                                                        {u"著者", How::Text},
                                                        {u"読下本文", How::Text}};
        const std::vector<Column>& columns = table == TableId::Dat   ? datColumns
                                             : table == TableId::Hok ? hokColumns
                                                                     : sdatColumns;
        switch (kind) {
        case Kind::ExportValueChanged: {
            const int changes = static_cast<int>(pick(rng, 1, 2));
            for (int i = 0; i < changes; ++i) {
                const Column& c = columns[static_cast<size_t>(pick(rng, 0, columns.size() - 1))];
                const int column = ex.column(QString::fromUtf16(c.name));
                const int record = static_cast<int>(pick(rng, 1, ex.records()));
                if (column < 0)
                    continue;
                const QString was = ex.value(record, column);
                const QString value = c.how == How::Text
                                          ? was + u"改"_s
                                          : othersValue(column, record, c.how == How::PageLine);
                ex.setValue(record, column, value, c.how != How::PageLine);
                if (d.variant.isEmpty())
                    d.variant = c.how == How::Text ? u"a text"_s : u"a value of the units' order"_s;
                d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(
                    ex.value(record, keyColumn), QString::fromUtf16(c.name), was, value);
            }
            break;
        }
        case Kind::ExportUnitRemoved: {
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            d.variant = record == ex.records() ? u"the last"_s : u"one"_s;
            d.edits << u"key %1 removed"_s.arg(ex.value(record, keyColumn));
            ex.removeRecord(record);
            break;
        }
        case Kind::ExportUnitAdded: {
            qint64 key = 0;
            for (int r = 1; r <= ex.records(); ++r)
                key = std::max(key, ex.value(r, keyColumn).toLongLong());
            ++key;
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            const bool atEnd = chance(rng, 50);
            d.variant = atEnd ? u"at the end"_s : u"among the others"_s;
            d.edits << u"key %1, a copy of key %2, added"_s.arg(key).arg(
                ex.value(record, keyColumn));
            ex.insertCopy(record, keyColumn, QString::number(key),
                          atEnd ? ex.records() + 1 : record + 1);
            break;
        }
        case Kind::CorrectionChanged: {
            // The writings' correction step sets one more value.
            const bool pageLine = chance(rng, 50);
            const QString columnName = pageLine ? u"定頁行"_s : u"書名"_s;
            const int column = ex.column(columnName);
            const int record = static_cast<int>(pick(rng, 1, ex.records()));
            const QString key = ex.value(record, keyColumn);
            const QString was = ex.value(record, column);
            const QString value = pageLine ? othersValue(column, record, true) : was + u"改"_s;
            const int field = FieldOf(TableId::Dat, columnName);
            d.target = u"the writings' corrections"_s;
            d.variant = pageLine ? u"a value of the units' order"_s : u"a text"_s;
            d.edits << u"key %1's %2 \"%3\" made \"%4\""_s.arg(key, columnName, was, value);
            CorrectionSteps steps;
            const CorrectionSteps::Step program = steps.FixVovaz;
            steps.FixVovaz = [program, key, field, value](const BuildFeedback& feedback) {
                if (program)
                    program(feedback);
                CorpusStore& s = Store();
                for (int row = 1; row <= s.DatItemCount; ++row) {
                    if (s.Dat(2, row) == key) {
                        s.Dat.set(field, row, value);
                        return;
                    }
                }
            };
            corrections = steps;
            return d;
        }
        default:
            break;
        }
        folder[name] = ex.bytes();
        return d;
    }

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
    Planting olderExportPlanting; // the memos of the caches of an older export
    std::map<TableId, CacheLayout> olderExportLayouts;
    Backup backup; // the case's backup across the sample's export change
    std::map<QString, QByteArray> pristine;
};

} // namespace tavelor::test::random_damage
