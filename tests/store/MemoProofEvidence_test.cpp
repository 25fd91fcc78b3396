// What the proof of a memo cache may take as evidence, as users meet it:
// cross-reference memos that are numbers, years, eras, dates or other
// units' numbers; a backup of the caches put into a freshly built folder;
// another folder's fingerprint; a killed write's fingerprint; an export
// changed since a backup was taken. A memo is taken at the unit and field
// where the file holds it when its row is proven; it moves only where the
// fingerprint shows two lines holding each other's texts; a row that cannot
// be proven is asked about, and every count is taken from the file.

#include "MemoCacheStarts.h"

#include "platform/Cp932.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

constexpr TableId kCaches[] = {TableId::Dat, TableId::Hok, TableId::SDat};

class MemoProofEvidence : public MemoCacheStarts {
protected:
    void SetUp() override {
        MemoCacheStarts::SetUp();
        original = FolderBytes(data());
    }

    // The writings' row of a unit.
    int datRowOf(const QString& key) const {
        for (const Planted& p : planted) {
            if (p.table == TableId::Dat && p.key == key)
                return p.row;
        }
        ADD_FAILURE() << "no unit " << key.toStdString();
        return 0;
    }

    // The memos of one table, by (file, key).
    static Memos of(const Memos& memos, TableId id) {
        Memos out;
        for (const MemoFileDef& def : MemoFiles()) {
            if (def.table == id) {
                for (const auto& [at, text] : only(memos, QString::fromUtf16(def.name)))
                    out[at] = text;
            }
        }
        return out;
    }

    // A value of the writings' export changed: the unit's field `column`
    // (its name in the export's header) made `value`.
    void changeExport(const QString& key, const QString& column, const QString& value) {
        const QString path = data() + u"御書本文.dat"_s;
        QStringList lines = DecodeExportText(ReadBytes(path)).split(u"\r\n"_s);
        const int at =
            static_cast<int>(lines[0].split(u',').indexOf(u"\""_s + column + u"\""_s));
        ASSERT_GE(at, 0) << column.toStdString();
        bool changed = false;
        for (QString& line : lines) {
            QStringList values = line.split(u',');
            if (values.size() > at && values.value(2) == key) {
                // (Quoted as the export quotes that value, or as a text.)
                const bool quoted = values[at].startsWith(u'"') || values[at].isEmpty();
                values[at] = value.isEmpty() ? QString()
                             : quoted        ? u"\""_s + value + u"\""_s
                                             : value;
                line = values.join(u',');
                changed = true;
            }
        }
        ASSERT_TRUE(changed) << key.toStdString();
        WriteBytes(path, cp932::encode(lines.join(u"\r\n"_s)));
    }

    // A new version's rebuild from the export as it stands, answering はい:
    // the caches and their fingerprints as the program writes them today.
    void rebuildAsToday() {
        newVersion();
        const StartResult r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        normalStart();
    }

    // The question of a normal start and of a new version's rebuild about a
    // damaged file that keeps `kept` memos (and not all of them).
    static QString someKept(int kept, bool rebuild) {
        return rebuild ? u"読み取れた "_s + QString::number(kept) + u" 件のメモだけを引き継ぎます"_s
                       : u"読み取れた "_s + QString::number(kept) + u" 件だけを引き継ぎます"_s;
    }

    // A normal start and a new version's rebuild of the folder as it is,
    // answering はい: one question about the damaged file `path`, naming
    // the memos kept, and these memos back.
    void expectAskedKeeping(const QString& path, const Memos& memos, TableId id) {
        const auto prepared = FolderBytes(data());
        const int kept = static_cast<int>(of(memos, id).size());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            const QStringList about = display.questions.filter(path + u" "_s);
            ASSERT_EQ(about.size(), 1) << joined(display.questions).toStdString();
            EXPECT_TRUE(about[0].contains(someKept(kept, rebuild))) << about[0].toStdString();
            EXPECT_EQ(storeMemos(), memos);
        }
    }

    std::map<QString, QByteArray> original;
};

} // namespace

// Cross-reference memos that are numbers (a year, a unit's number, a small
// number) beside the fingerprints of a freshly built folder, which knows
// every row as holding no memo, and one line end lost far away in the
// writings: every number memo is kept at its unit and field, the count is
// true (the damaged row's memo is the one not kept), and the start asks, at
// a normal start and at a new version's rebuild.
TEST_F(MemoProofEvidence, NumberMemosOfUntouchedRowsAreKeptBesideAFreshFolderFingerprint) {
    plant([](const MemoFileDef&, const Table&, int) { return QString(); });
    std::map<TableId, QByteArray> fresh;
    for (TableId id : kCaches)
        fresh[id] = ReadBytes(printPath(id));
    const int damagedRow = 30;
    plant([](const MemoFileDef& def, const Table& t, int row) {
        static const std::map<std::pair<TableId, int>, QString> numbers = {
            {{TableId::Dat, 3}, u"1264"_s},  {{TableId::Dat, 5}, u"10183"_s},
            {{TableId::Dat, 9}, u"3"_s},     {{TableId::Dat, 11}, u"2024"_s},
            {{TableId::Hok, 2}, u"3"_s},     {{TableId::Hok, 5}, u"1264"_s},
            {{TableId::SDat, 2}, u"50202"_s}, {{TableId::SDat, 4}, u"1712"_s},
        };
        const auto hit = numbers.find({def.table, row});
        if (hit != numbers.end())
            return def.table == TableId::Dat && def.memoField != 48 ? QString() : hit->second;
        return onePerRow(def, t, row);
    });
    for (const auto& [id, bytes] : fresh)
        WriteBytes(printPath(id), bytes);
    const QString path = cachePath(TableId::Dat);
    WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                   const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, damagedRow, 20));
                   t.remove(at + n, 2);
               }));
    Memos expected = plantedMemos();
    expected.erase({u"memo2.dat"_s, keyOf(TableId::Dat, damagedRow)});
    for (const auto& [at, text] : std::map<std::pair<QString, QString>, QString>{
             {{u"memo2.dat"_s, keyOf(TableId::Dat, 3)}, u"1264"_s},
             {{u"memo2.dat"_s, keyOf(TableId::Dat, 5)}, u"10183"_s},
             {{u"memoh.dat"_s, u"5"_s}, u"1264"_s},
             {{u"memos.dat"_s, keyOf(TableId::SDat, 2)}, u"50202"_s}})
        ASSERT_EQ(expected.at(at), text);
    expectAskedKeeping(path, expected, TableId::Dat);
}

// A new user's backup of the caches, with cross-reference memos (years,
// units' numbers, small numbers, a chapter), put into a folder just built
// from the sample (its fingerprints know no memo), with and without values
// of the export corrected since (an era; a page, which moves a unit in an
// edition's stored order; a rendering taken out): every memo is kept at its
// unit and field, and each file is asked about once.
TEST_F(MemoProofEvidence, ABackupPutIntoAFreshlyBuiltFolderKeepsEveryMemo) {
    const int year = 3, unit = 5, document = 4, chapter = 6;
    const auto memos = [&](const MemoFileDef& def, const Table&, int row) {
        static const std::map<std::pair<TableId, int>, QString> texts = {
            {{TableId::Dat, year}, u"1264"_s},    {{TableId::Dat, unit}, u"10183"_s},
            {{TableId::Dat, 7}, u"14611"_s},      {{TableId::Dat, 9}, u"42274"_s},
            {{TableId::Dat, 11}, u"3"_s},         {{TableId::Dat, 13}, u"12"_s},
            {{TableId::Dat, 15}, u"7"_s},         {{TableId::Dat, 17}, u"1712"_s},
            {{TableId::Hok, chapter}, u"方便品第二"_s}, {{TableId::Hok, 3}, u"1264"_s},
            {{TableId::SDat, document}, u"1712"_s}, {{TableId::SDat, 6}, u"50101"_s},
        };
        const auto hit = texts.find({def.table, row});
        if (hit == texts.end())
            return QString();
        return def.table == TableId::Dat && def.memoField != 48 ? QString() : hit->second;
    };
    for (const bool corrected : {false, true}) {
        SCOPED_TRACE(corrected ? "an export value corrected since" : "the same export");
        restore(original);
        plant(memos);
        std::map<TableId, QByteArray> backup;
        for (TableId id : kCaches)
            backup[id] = ReadBytes(cachePath(id));
        const Memos backupMemos = plantedMemos();
        // The folder built anew, without memos (from a corrected export: an
        // era, a page that moves a unit in that edition's order, a rendering
        // taken out).
        if (corrected) {
            changeExport(keyOf(TableId::Dat, year), u"系年"_s, u"文永二年"_s);
            changeExport(u"10102"_s, u"定頁行"_s, u"107.20"_s);
            changeExport(u"10183"_s, u"現代語訳"_s, QString());
        }
        plant([](const MemoFileDef&, const Table&, int) { return QString(); });
        if (corrected)
            rebuildAsToday();
        std::map<TableId, QByteArray> today;
        for (TableId id : kCaches)
            today[id] = ReadBytes(cachePath(id));
        for (const auto& [id, bytes] : backup)
            WriteBytes(cachePath(id), bytes);
        QStringList questions;
        for (TableId id : kCaches)
            questions << differs(cachePath(id), rowsDiffering(id, backup[id], today[id]),
                                 static_cast<int>(of(backupMemos, id).size()));
        expectAskedThenKept(questions, backupMemos, cachePath(TableId::Dat));
    }
}

// A write killed between the fingerprint's first write and the cache's: the
// fingerprint holds the new cache's entry first (in which the unit's memo
// was removed) and the old one's, and the old cache is on the disk, damaged
// in that memo's row. The fingerprint proves no damaged row, so the memo
// counts as not kept: the question says "だけ" with a true count, at a new
// version's rebuild too.
TEST_F(MemoProofEvidence, AKilledWritesFingerprintIsNoEvidenceOfADamagedRowsMemos) {
    const int row = 20; // a memo in field 48
    const QString path = cachePath(TableId::Dat);
    std::vector<CacheFingerprint> old, written;
    ASSERT_TRUE(ReadFingerprints(printPath(TableId::Dat), TableId::Dat, old));
    const QByteArray oldCache = ReadBytes(path);
    const Memos memos = plantedMemos();
    writeWritings([&](Table& dat) { dat.set(48, row, QString()); });
    ASSERT_TRUE(ReadFingerprints(printPath(TableId::Dat), TableId::Dat, written));
    ASSERT_EQ(old.size(), 1u);
    ASSERT_EQ(written.size(), 1u);
    WriteBytes(printPath(TableId::Dat),
               EncodeFingerprints(TableId::Dat, {written.front(), old.front()}));
    WriteBytes(path, changed(oldCache, [&](QString& t) {
                   const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, row, 30));
                   t.remove(at + n, 2);
               }));
    Memos expected = memos;
    expected.erase({u"memo2.dat"_s, keyOf(TableId::Dat, row)});
    expectAskedKeeping(path, expected, TableId::Dat);
}

// Three lines put in inside a sutra row (after its field 20, 30 or 33; its
// field 34 holds a number, which a row's 法華No. could be, and which then
// stands right after the row's length of lines), with its fingerprint and
// without: the row is not proven, its memo is not taken from another line,
// and the question says "だけ" with a true count.
TEST_F(MemoProofEvidence, ThreeLinesPutInsideASutraRowLoseItsMemoAndSaySo) {
    const int row = 10;
    const QString path = cachePath(TableId::Hok);
    for (const int after : {20, 30, 33})
    for (const bool print : {true, false}) {
        SCOPED_TRACE(std::string(print ? "beside the fingerprint" : "without it") +
                     ", after field " + std::to_string(after));
        restore(original);
        if (!print) {
            ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
        }
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       ASSERT_EQ(t.mid(lineSpan(t, firstCachedLine(TableId::Hok, row, 34)).first,
                                       lineSpan(t, firstCachedLine(TableId::Hok, row, 34)).second),
                                 u"8"_s);
                       const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Hok, row, after));
                       t.insert(at + n + 2, u"一\r\n二\r\n三\r\n"_s);
                   }));
        Memos expected = plantedMemos();
        expected.erase({u"memoh.dat"_s, QString::number(row)});
        expectAskedKeeping(path, expected, TableId::Hok);
    }
}

namespace {

// A backup's memo, and what the export changed since.
struct AcrossAnExport {
    const char* what;
    int memoRow;  // the backup's memo stands on the row of 10183, or the one before
    QString memo; // "" : the row holds none
    QString column, value; // 10183's value the export gives now
};

} // namespace

// Backups across an export change, with no fingerprint and beside today's:
// the export fills a field with the text a memo holds (in its own row, in
// the row before), empties a value of a row without a memo, gives an empty
// era the text a memo holds. Every memo is kept at its unit and field, the
// file is never called malformed, and the start asks how many rows differ.
TEST_F(MemoProofEvidence, BackupsAcrossAnExportChangeKeepEveryMemoWhereTheyStand) {
    const QString path = cachePath(TableId::Dat);
    const int at = datRowOf(u"10183"_s); // every row holds a memo as planted first
    const AcrossAnExport cases[] = {
        {"a date the memo holds, its own row", 0, u"1275.03"_s, u"年月日"_s, u"1275.03"_s},
        {"a date the memo holds, the row before", -1, u"1275.03"_s, u"年月日"_s, u"1275.03"_s},
        {"a value emptied, no memo in the row", 0, QString(), u"現代語訳"_s, QString()},
        {"an era the memo holds, its own row", 0, u"文永十二年"_s, u"系年"_s, u"文永十二年"_s},
        {"an era the memo holds, the row before", -1, u"文永十二年"_s, u"系年"_s,
         u"文永十二年"_s},
    };
    for (const AcrossAnExport& c : cases) {
        for (const bool print : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (print ? ", beside today's fingerprint" : ", no fingerprint"));
            restore(original);
            const int memoRow = at + c.memoRow;
            plantWritings({{{memoRow, 48}, c.memo},
                           {{memoRow, 49}, QString()},
                           {{at, 48}, at == memoRow ? c.memo : QString()},
                           {{at, 49}, QString()}});
            const QByteArray backup = ReadBytes(path);
            const Memos memos = plantedMemos();
            changeExport(u"10183"_s, c.column, c.value);
            rebuildAsToday();
            const QByteArray today = ReadBytes(path);
            WriteBytes(path, backup);
            if (!print) {
                ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
            }
            const int count = static_cast<int>(of(memos, TableId::Dat).size());
            const QString asked = print ? differs(path, rowsDiffering(TableId::Dat, backup, today), count)
                                        : differsByExport(path, 1, count);
            expectAskedThenKept({asked}, memos, path);
            for (const QString& m : std::as_const(display.questions))
                EXPECT_FALSE(m.contains(u"だけ"_s)) << m.toStdString();
        }
    }
}

// Another folder's fingerprints (built from the same export), in which the
// memo "済" stands on another unit than here, where that unit holds none and
// this one holds none there: nothing moves, in the writings, the sutra and
// the documents; the start asks whether the memos are used as they stand.
TEST_F(MemoProofEvidence, AnotherFoldersFingerprintMovesNoMemo) {
    const int here = 4, there = 7;
    const auto withDone = [](int row) {
        return [row](const MemoFileDef& def, const Table& t, int r) {
            if (r == here || r == there)
                return r == row && (def.table != TableId::Dat || def.memoField == 48) ? u"済"_s
                                                                                       : QString();
            return onePerRow(def, t, r);
        };
    };
    plant(withDone(there));
    std::map<TableId, QByteArray> otherPrints;
    for (TableId id : kCaches)
        otherPrints[id] = ReadBytes(printPath(id));
    plant(withDone(here));
    for (const auto& [id, bytes] : otherPrints)
        WriteBytes(printPath(id), bytes);
    QStringList questions;
    for (TableId id : kCaches)
        questions << differs(cachePath(id), 2, memosOf(id));
    expectToolsTell(plantedMemos(),
                    QStringList{toolsFinding(cachePath(TableId::Dat), 2, memosOf(TableId::Dat)),
                                toolsFinding(cachePath(TableId::Hok), 2, memosOf(TableId::Hok)),
                                toolsFinding(cachePath(TableId::SDat), 2, memosOf(TableId::SDat))});
    expectAskedThenKept(questions, plantedMemos(), cachePath(TableId::Dat));
}

// Without a fingerprint, a memo that names a unit far off ("10602",
// "50101") while that unit's key line is damaged (written over): the damage
// costs the damaged row's memo and no other; the memo naming it is kept.
TEST_F(MemoProofEvidence, AMemoNamingAFarUnitWhoseKeyIsDamagedIsKept) {
    struct Case {
        TableId id;
        int memoRow;
        QString named; // the far unit, whose key line is damaged
    };
    const Case cases[] = {{TableId::Dat, 4, u"10602"_s}, {TableId::SDat, 12, u"50101"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        restore(original);
        int namedRow = 0;
        for (const Planted& p : planted) {
            if (p.table == c.id && p.key == c.named)
                namedRow = p.row;
        }
        ASSERT_GT(namedRow, 0);
        plant([&](const MemoFileDef& def, const Table& t, int row) {
            if (def.table == c.id && row == c.memoRow && !onePerRow(def, t, row).isEmpty())
                return c.named;
            return onePerRow(def, t, row);
        });
        ASSERT_TRUE(QFile::remove(printPath(c.id)));
        const QString path = cachePath(c.id);
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const auto [at, n] = lineSpan(t, firstCachedLine(c.id, namedRow, 2));
                       t.replace(at, n, u"＃＃"_s);
                   }));
        Memos expected = plantedMemos();
        for (const Planted& p : planted) {
            if (p.table == c.id && p.row == namedRow)
                expected.erase({p.file, p.key});
        }
        expectAskedKeeping(path, expected, c.id);
    }
}

// Memo lines of two writings rows exchanged, beside the folder's own
// fingerprint: `load` and `memos` say that the start asks, naming the memos
// that go back and the units they go to, `memos` lists what a はい keeps
// (each memo at its own unit), and `writeback` writes nothing.
TEST_F(MemoProofEvidence, TheToolsSayWhatTheStartAsksOfLinesPutBack) {
    const QString path = cachePath(TableId::Dat);
    WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                   exchangeLines(t, firstCachedLine(TableId::Dat, 4, 48),
                                 firstCachedLine(TableId::Dat, 12, 48));
               }));
    const QString units = keyOf(TableId::Dat, 4) + u"、"_s + keyOf(TableId::Dat, 12);
    const QString finding =
        path + u" は、このプログラムが最後に書き込んだ内容と 2 行が違います"
               u"（バックアップから戻したファイルや手で直したファイルなど）。"
               u"入れ替わっていた行を指紋（.sum）のとおりに元へ戻すので、メモ 2 件の場所が"
               u"変わります（移る先: "_s +
        units + u"）。このファイルのメモ "_s + QString::number(memosOf(TableId::Dat)) +
        u" 件を、行を戻したうえで使うかどうかは、起動したときに尋ねます。"_s;
    expectToolsTell(plantedMemos(), finding);
    expectAskedThenKept({differsMoving(path, 2, memosOf(TableId::Dat), 2, units)}, plantedMemos(),
                        path);
}

// A memo line exchanged with a value line of the next row, without a
// fingerprint, in a file damaged far off (a line put in between two rows):
// nothing but a fingerprint tells the exchange from an export changed since
// a backup was taken, so the memos are taken as the file holds them, and a
// new version's rebuild asks (naming the row that is not what the export
// makes) where without the exchange it only tells.
TEST_F(MemoProofEvidence, AMemoExchangedWithAValueInADamagedFileIsAskedAbout) {
    const QString path = cachePath(TableId::Dat);
    const int at = datRowOf(u"10183"_s);
    QString memo2;
    for (const MemoFileDef& def : MemoFiles()) {
        if (def.table == TableId::Dat && def.memoField == 48)
            memo2 = QString::fromUtf16(def.name);
    }
    for (const bool exchanged : {false, true}) {
        SCOPED_TRACE(exchanged ? "exchanged" : "not exchanged");
        restore(original);
        plantWritings({{{at, 48}, u"1264"_s}, {{at, 49}, QString()}});
        ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
        Memos expected = plantedMemos();
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const int memoLine = firstCachedLine(TableId::Dat, at, 48);
                       // (The next row's first text that is no number.)
                       int valueLine = 0;
                       for (int f = Def(TableId::Dat).firstCachedField + 1; f < 48 && !valueLine;
                            ++f) {
                           const auto [v, n] = lineSpan(t, firstCachedLine(TableId::Dat, at + 1, f));
                           bool number = true;
                           for (const QChar c : t.mid(v, n))
                               number = number && c.isDigit();
                           valueLine = number ? 0 : firstCachedLine(TableId::Dat, at + 1, f);
                       }
                       ASSERT_GT(valueLine, 0);
                       const auto [v, n] = lineSpan(t, valueLine);
                       if (exchanged) {
                           expected[{memo2, u"10183"_s}] = t.mid(v, n);
                           exchangeLines(t, memoLine, valueLine);
                       }
                       t.insert(lineSpan(t, firstCachedLine(TableId::Dat, 3,
                                                            Def(TableId::Dat).firstCachedField))
                                    .first,
                                u"＃\r\n"_s);
                   }));
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            const QStringList about = display.questions.filter(path + u" "_s);
            // (A normal start cannot load a damaged cache: it asks to build
            // the caches again either way.)
            ASSERT_EQ(about.size(), rebuild && !exchanged ? 0 : 1)
                << joined(display.questions).toStdString();
            if (rebuild && exchanged) {
                EXPECT_TRUE(about[0].contains(u"メモ "_s +
                                              QString::number(of(expected, TableId::Dat).size()) +
                                              u" 件はすべて読み取れました。読み取れた行のうち 1 行は"_s))
                    << about[0].toStdString();
            }
            for (const QString& m : display.questions + display.messages)
                EXPECT_FALSE(m.contains(u"だけ"_s)) << m.toStdString();
            EXPECT_EQ(storeMemos(), expected);
        }
    }
}

// A range of the sutra's file zeroed (a disk's or a copy's fault) from row
// 19's field 30 to row 20's field 30, which it runs into: the line ends of one
// row's length are gone, so that row 19's first lines, the zeros and row
// 20's last lines (its memo among them) make one row's length of lines
// before row 21. No row the program writes holds such a line: neither row
// is proven, row 20's memo is not taken for row 19's, and the question says
// "だけ" with a true count, beside the fingerprint and without it.
TEST_F(MemoProofEvidence, AZeroedRangeMakesNoRowOfTwo) {
    const QString path = cachePath(TableId::Hok);
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "beside the fingerprint" : "without it");
        restore(original);
        if (!print) {
            ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
        }
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const auto [from, n] = lineSpan(t, firstCachedLine(TableId::Hok, 19, 30));
                       const auto [to, m] = lineSpan(t, firstCachedLine(TableId::Hok, 20, 30));
                       ASSERT_GT(n + m, 0);
                       t.replace(from, to - from, QString(to - from, QChar(0)));
                   }));
        Memos expected = plantedMemos();
        for (const int row : {19, 20})
            expected.erase({u"memoh.dat"_s, QString::number(row)});
        expectAskedKeeping(path, expected, TableId::Hok);
    }
}
