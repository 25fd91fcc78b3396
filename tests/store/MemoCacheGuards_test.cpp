// Memo caches made to meet one rule of the proof each, and what a normal
// start, a new version's rebuild and the tools make of them:
//  - a fingerprint file that the table cannot have (memo hashes for fewer
//    memo fields than the table's, a ColMax above the table's, its own hash
//    spoiled) counts as none;
//  - a damaged cache (a key twice, a row's values twice, two neighbours'
//    keys exchanged, a lone LF in a memo, a line taken out of a row and
//    another put in, the file cut at a row's end or one byte past it, one
//    byte too many) is never taken whole: the start asks, naming what
//    happened to the file, every memo it keeps is its own and every row the
//    damage did not touch gives its memos back;
//  - a memo edited by hand in a damaged file is taken only once the user
//    agrees;
//  - a sound cache without a fingerprint, after a unit left the export, is
//    whole;
//  - `writeback` writes a cache with LF line ends again in the program's
//    form, keeps the file as found and says so.

#include "MemoCacheStarts.h"

#include "store/CacheFingerprint.h"

#include <set>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

const QString kMalformed = u"ファイルの形式が正しくありません"_s;
const QString kCutShort = u"ファイルが途中で切れています"_s;

// Lines [from, to] of row `source` written over the same lines of row
// `target` (each line's text).
void copyLines(QString& t, TableId id, int source, int target, int from, int to) {
    for (int f = from; f <= to; ++f) {
        const auto [s, n] = lineSpan(t, firstCachedLine(id, source, f));
        const QString value = t.mid(s, n);
        const auto [d, m] = lineSpan(t, firstCachedLine(id, target, f));
        t.replace(d, m, value);
    }
}

std::set<int> none(int) {
    return {};
}

// A damage of a cache, the rows whose memos it takes, and what the start
// names.
struct Damaged {
    const char* what;
    TableId id;
    bool withFingerprint;
    // The damaged bytes from the sound ones; rows: the table's row count.
    std::function<QByteArray(const QByteArray& sound, int rows)> damage;
    // The rows whose memos are not kept (every other one comes back).
    std::function<std::set<int>(int rows)> touched;
    // What the start and the tools name.
    QString cause;
};

class MemoCacheGuards : public MemoCacheStarts {
protected:
    void SetUp() override {
        MemoCacheStarts::SetUp();
        original = FolderBytes(data());
    }

    // The planted memo of a row of a table: its file and key.
    std::pair<QString, QString> plantedAt(TableId id, int row) const {
        for (const Planted& p : planted) {
            if (p.table == id && p.row == row)
                return {p.file, p.key};
        }
        ADD_FAILURE() << "no memo planted in row " << row;
        return {};
    }

    // The question of a normal start about a damaged cache whose every memo
    // is kept.
    QString allKeptQuestion(const QString& path, const QString& cause, int memos) const {
        return cannotLoad(path, cause) + u"このファイルのメモ "_s + QString::number(memos) +
               u" 件はすべて読み取れたので引き継ぎます。見つかったときのままのファイルを "_s +
               path + u".damaged に残します。"_s;
    }

    // The tools refuse the damaged file naming its cause; a normal start and
    // a new version's rebuild ask about it (the rebuild only when memos are
    // lost), naming the cause; every memo back is its own, the touched
    // rows' memos are not back, every other one is.
    void expectDamaged(const Damaged& c) {
        const QString path = cachePath(c.id);
        const std::set<int> touched = c.touched(rows[c.id]);
        const QByteArray damaged = ReadBytes(path);
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild) {
                newVersion();
            } else {
                for (const QString& command : {u"load"_s, u"memos"_s, u"writeback"_s}) {
                    const ToolRun run = RunTool({command, data()});
                    EXPECT_NE(run.exitCode, 0)
                        << command.toStdString() << ": " << run.out.toStdString();
                    EXPECT_TRUE(run.err.contains(c.cause + u": "_s + path))
                        << command.toStdString() << ": " << run.err.toStdString();
                }
                EXPECT_EQ(ReadBytes(path), damaged);
            }
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            const QString question = display.questions.value(0);
            if (!rebuild || !touched.empty()) {
                EXPECT_EQ(display.questions.size(), 1) << joined(display.questions).toStdString();
                const QString begins = rebuild ? path + u" が壊れているため（"_s + c.cause + u"）、"_s
                                               : path + u" を読み込めません（"_s + c.cause + u"）。"_s;
                EXPECT_TRUE(question.startsWith(begins)) << question.toStdString();
            } else {
                EXPECT_EQ(display.questions, QStringList());
            }
            // Each memo back is its own, or the test fails there.
            const int kept =
                expectBackWhere(c.id, [&](int row) { return touched.count(row) == 0; });
            const QString count = touched.empty()
                                      ? u"メモ "_s + QString::number(kept) + u" 件はすべて"_s
                                      : u"読み取れた "_s + QString::number(kept) + u" 件"_s;
            EXPECT_TRUE(question.contains(count) || (rebuild && touched.empty()))
                << question.toStdString();
            EXPECT_EQ(ReadBytes(path + u".damaged"_s), damaged);
        }
    }

    std::map<QString, QByteArray> original;
};

} // namespace

// ---------------------------------------------------------------------------
// Fingerprint files that the table cannot have.

// The writings' export files gone (nothing but a fingerprint could prove a
// row) and a memo of the writings cache edited by hand: beside the
// fingerprint as written the tools tell the change and the start asks about
// it; beside a fingerprint file that the table cannot have, which counts as
// none, the file is taken as before: the tools list every memo, the edited
// one as edited, and the start asks nothing.
TEST_F(MemoCacheGuards, AFingerprintTheTableCannotHaveCountsAsNone) {
    const QString path = cachePath(TableId::Dat);
    std::vector<CacheFingerprint> entries;
    ASSERT_TRUE(ReadFingerprints(printPath(TableId::Dat), TableId::Dat, entries));
    ASSERT_EQ(entries.size(), 1u);
    const CacheFingerprint written = entries[0];
    ASSERT_EQ(written.memoCount, 2);

    struct PrintCase {
        const char* what;
        std::function<QByteArray()> print;
        bool usable;
    };
    const PrintCase cases[] = {
        {"the fingerprint as written",
         [&] { return fingerprintFile(TableId::Dat, {written}); }, true},
        {"memo hashes for one memo field of the two",
         [&] {
             CacheFingerprint e = written;
             e.memoCount = 1;
             e.memos.clear();
             for (size_t i = 0; i < e.rows.size(); ++i)
                 e.memos.push_back(written.memoHash(i, 0));
             e.joins.clear();
             return fingerprintFile(TableId::Dat, {e});
         },
         false},
        {"a ColMax above the table's (54)",
         [&] {
             CacheFingerprint e = written;
             e.colMax = 54;
             return fingerprintFile(TableId::Dat, {e});
         },
         false},
        {"its own hash spoiled",
         [&] {
             QByteArray bytes = fingerprintFile(TableId::Dat, {written});
             bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x01);
             return bytes;
         },
         false},
    };

    const int row = 5;
    const int field = memoFieldOf(TableId::Dat, row);
    const QString edited = u"手で書き直した注記"_s;
    Memos expected = plantedMemos();
    expected[plantedAt(TableId::Dat, row)] = edited;
    const int memos = memosOf(TableId::Dat);
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        ASSERT_TRUE(QFile::remove(data() + u"御書本文.dat"_s));
        WriteBytes(path, inText(ReadBytes(path), [&](QString& t) {
                       const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, row, field));
                       t.replace(at, n, edited);
                   }));
        WriteBytes(printPath(TableId::Dat), c.print());
        if (c.usable) {
            expectToolsTell(expected, toolsFinding(path, 1, memos));
            const StartResult r = startAnswering({true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList{differs(path, 1, memos)});
        } else {
            expectToolsList(expected);
            const StartResult r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
        }
        EXPECT_EQ(storeMemos(), expected);
    }
}

// ---------------------------------------------------------------------------
// Damaged caches that are never whole.

// Each damage, with the cache's fingerprint or without it (a folder written
// before there were fingerprints): the tools refuse the file naming the
// cause, a normal start asks whether to rebuild and a new version's rebuild
// asks about the memos it keeps (nothing where every memo is kept), naming
// the cause; every memo back is its own, at its own unit and field, the
// memos of the rows the damage touched are not back, all others are, and
// the file as found is kept beside the cache.
TEST_F(MemoCacheGuards, DamagedCachesAreAskedAboutAndMoveNoMemo) {
    const auto line = [](TableId id, int row, int field) {
        return firstCachedLine(id, row, field);
    };
    const auto only = [](std::initializer_list<int> rs) {
        return [s = std::set<int>(rs)](int) { return s; };
    };
    const auto from = [](int first) {
        return [first](int rows) {
            std::set<int> s;
            for (int r = first; r <= rows; ++r)
                s.insert(r);
            return s;
        };
    };
    // The file up to the first line of row `row`, and that many bytes more.
    const auto cutBefore = [&](TableId id, int row, int more) {
        return [=](const QByteArray& b, int) {
            const qsizetype at = 2 + 2 * lineAt(cacheText(b), line(id, row, 1));
            return b.left(at + more);
        };
    };
    // A writings row's lines but its memos, from the key on, written over
    // another row's.
    const auto valuesOver = [&](int source, int target) {
        return [=](const QByteArray& b, int) {
            return inText(b, [&](QString& t) {
                copyLines(t, TableId::Dat, source, target, 2, 47);
                copyLines(t, TableId::Dat, source, target, 50, 53);
            });
        };
    };
    const Damaged cases[] = {
        // The same key in two rows, each row's lines as written.
        {"a writings row written over the next one, beside the fingerprint", TableId::Dat, true,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) { copyLines(t, TableId::Dat, 6, 7, 1, 53); });
         },
         only({7}), kMalformed},
        // Its key twice: taken whole, the later row's memos would go to the
        // earlier row's unit.
        {"a writings row's values but its memos written over the next row", TableId::Dat, false,
         valuesOver(6, 7), only({6, 7}), kMalformed},
        // Two places prove the next row by its values equally well: the
        // memos of neither are taken.
        {"a writings row's values but its memos written over the row before", TableId::Dat, false,
         valuesOver(7, 6), only({6, 7}), kMalformed},
        // Each row proven by its values under the other's key would take
        // the other's memos.
        {"two neighbouring documents rows' keys exchanged", TableId::SDat, false,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 exchangeLines(t, line(TableId::SDat, 7, 2), line(TableId::SDat, 8, 2));
             });
         },
         only({7, 8}), kMalformed},
        {"a lone LF in a writings memo, beside the fingerprint", TableId::Dat, true,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const auto [at, n] = lineSpan(t, line(TableId::Dat, 9, 49));
                 t.insert(at + n / 2, u"\n"_s);
             });
         },
         only({9}), kMalformed},
        {"a lone LF in a documents memo", TableId::SDat, false,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const auto [at, n] = lineSpan(t, line(TableId::SDat, 9, 8));
                 t.insert(at + n / 2, u"\n"_s);
             });
         },
         only({9}), kMalformed},
        // Cut at a row's end, the stored orders naming rows past it; one
        // byte further, an odd count of bytes; bytes after the last row are
        // too many rather than a row cut short.
        {"the writings cut at a row's end", TableId::Dat, false, cutBefore(TableId::Dat, 12, 0),
         from(12), kCutShort},
        {"the documents cut at a row's end", TableId::SDat, false, cutBefore(TableId::SDat, 10, 0),
         from(10), kCutShort},
        {"the writings cut one byte past a row", TableId::Dat, false,
         cutBefore(TableId::Dat, 12, 1), from(12), kCutShort},
        // A row taken out between two others: its stored orders name rows
        // past the end too, but the file is not cut.
        {"a documents row taken out between two others", TableId::SDat, false,
         [&](const QByteArray& b, int) {
             const QString t = cacheText(b);
             const qsizetype from = 2 + 2 * lineAt(t, line(TableId::SDat, 5, 1));
             const qsizetype to = 2 + 2 * lineAt(t, line(TableId::SDat, 6, 1));
             return b.left(from) + b.mid(to);
         },
         only({5}), kMalformed},
        {"the documents cut one byte past a row, beside the fingerprint", TableId::SDat, true,
         cutBefore(TableId::SDat, 10, 1), from(10), kCutShort},
        {"the sutra cut one byte past a row after every row its outline caches name",
         TableId::Hok, false, cutBefore(TableId::Hok, 24, 1), from(24), kCutShort},
        {"one byte after the writings' last row", TableId::Dat, false,
         [](const QByteArray& b, int) { return b + QByteArray("\x30", 1); }, none, kMalformed},
        {"one byte after the writings' last row, beside the fingerprint", TableId::Dat, true,
         [](const QByteArray& b, int) { return b + QByteArray("\x30", 1); }, none, kMalformed},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        if (!c.withFingerprint) {
            ASSERT_TRUE(QFile::remove(printPath(c.id)));
        }
        const QString path = cachePath(c.id);
        const QByteArray bytes = c.damage(ReadBytes(path), rows[c.id]);
        ASSERT_NE(bytes, ReadBytes(path));
        WriteBytes(path, bytes);
        expectDamaged(c);
    }
}

// Documents row 7 with the line of its author (field 7) taken out and that
// of its text (field 9) put in twice: its memo line holds the text, its
// author line the memo. Without a fingerprint these are the bytes of a
// backup whose memo was the unit's text and whose author the export changed
// since: nothing tells them apart, and the file is taken as it holds them,
// after the question, the file as found kept. With the next row as written
// the file is whole, and the start asks how many rows differ from what the
// build makes; with the next row's first lines overwritten, it asks about
// the damaged file, whose next row's memo is not kept.
TEST_F(MemoCacheGuards, ALineTakenOutAndOnePutInWithoutAFingerprintIsTakenAsTheFileHoldsIt) {
    const QString path = cachePath(TableId::SDat);
    for (const bool nextRowOverwritten : {false, true}) {
        SCOPED_TRACE(nextRowOverwritten ? "the next row's first lines overwritten"
                                        : "the next row as written");
        restore(original);
        ASSERT_TRUE(QFile::remove(printPath(TableId::SDat)));
        QString text;
        WriteBytes(path, inText(ReadBytes(path), [&](QString& t) {
                       if (nextRowOverwritten) {
                           for (int f = 1; f <= 3; ++f) {
                               const auto [at, n] = lineSpan(t, firstCachedLine(TableId::SDat, 8, f));
                               t.replace(at, n, u"＃"_s);
                           }
                       }
                       const auto [at, n] = lineSpan(t, firstCachedLine(TableId::SDat, 7, 9));
                       text = t.mid(at, n);
                       t.insert(at, text + u"\r\n"_s);
                       const auto [author, m] = lineSpan(t, firstCachedLine(TableId::SDat, 7, 7));
                       t.remove(author, m + 2);
                   }));
        Memos held = plantedMemos();
        held[plantedAt(TableId::SDat, 7)] = text;
        if (nextRowOverwritten) {
            held.erase(plantedAt(TableId::SDat, 8));
            const auto prepared = FolderBytes(data());
            for (const bool rebuild : {false, true}) {
                SCOPED_TRACE(rebuild ? "new version" : "normal start");
                restore(prepared);
                if (rebuild)
                    newVersion();
                startAskingOnceAboutDamage(path, rebuild);
                if (HasFatalFailure())
                    return;
                EXPECT_TRUE(display.questions.value(0).contains(
                    u"読み取れた "_s + QString::number(memosOf(TableId::SDat) - 1) + u" 件"_s))
                    << display.questions.value(0).toStdString();
                EXPECT_EQ(storeMemos(), held);
            }
        } else {
            expectAskedThenKept({differsByExport(path, 1, memosOf(TableId::SDat))}, held, path);
        }
    }
}

// ---------------------------------------------------------------------------
// A memo edited by hand in a damaged file.

// Beside the fingerprint, a writings memo edited by hand and one byte after
// the last row: every memo is kept, but a new version's rebuild takes the
// edited one only once the user agrees; declined, the start stops and the
// folder is as it was. A normal start asks whether to rebuild keeping every
// memo, and the rebuild then asks nothing more.
TEST_F(MemoCacheGuards, AMemoEditedByHandInADamagedFileIsTakenOnlyOnceTheUserAgrees) {
    const QString path = cachePath(TableId::Dat);
    const int row = 7;
    const QString edited = u"手で書き直した注記"_s;
    WriteBytes(path, inText(ReadBytes(path), [&](QString& t) {
                   const auto [at, n] = lineSpan(
                       t, firstCachedLine(TableId::Dat, row, memoFieldOf(TableId::Dat, row)));
                   t.replace(at, n, edited);
               }) + QByteArray("\x30", 1));
    Memos expected = plantedMemos();
    expected[plantedAt(TableId::Dat, row)] = edited;
    const int memos = memosOf(TableId::Dat);
    const QString asked =
        path + u" は壊れていましたが（"_s + kMalformed + u"）、メモ "_s + QString::number(memos) +
        u" 件はすべて読み取れました。このプログラムが最後に書き込んだ内容と違うメモ"
        u"（手で直したメモなど）もそのまま引き継ぎます。見つかったときのままのファイルを "_s +
        path + u".damaged に残します。続けますか？"_s;
    const auto prepared = FolderBytes(data());

    newVersion();
    const auto before = folderFiles(data());
    StartResult r = startAnswering({false});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.questions, QStringList{asked});
    EXPECT_EQ(folderFiles(data()), before);

    for (const bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild ? "new version" : "normal start");
        restore(prepared);
        if (rebuild)
            newVersion();
        r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        EXPECT_EQ(display.questions,
                  QStringList{rebuild ? asked : allKeptQuestion(path, kMalformed, memos)});
        EXPECT_EQ(storeMemos(), expected);
        EXPECT_EQ(memosOnDisk(), expected);
    }
}

// ---------------------------------------------------------------------------
// Sound caches.

// A writings cache written before there were fingerprints, then a unit left
// the export: its row stands between two rows the export has, and the file
// is whole. The tools list every memo, and a normal start asks once about
// that row, which is not what the build makes of the export, and keeps every
// memo.
TEST_F(MemoCacheGuards, ASoundCacheWithoutAFingerprintIsWholeAfterAUnitLeftTheExport) {
    ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
    QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    const qsizetype unit = dat.indexOf(u"\n5,5,10105,"_s);
    ASSERT_GT(unit, 0);
    dat.remove(unit + 1, dat.indexOf(u'\n', unit + 1) - unit);
    ASSERT_FALSE(dat.contains(u",10105,"_s));
    WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
    expectToolsList(plantedMemos());
    const StartResult r = startAnswering({true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    EXPECT_EQ(display.questions, QStringList{differsByExport(cachePath(TableId::Dat), 1,
                                                             memosOf(TableId::Dat))});
    for (const QString& m : std::as_const(display.messages))
        EXPECT_FALSE(m.contains(u"形式"_s)) << m.toStdString();
    EXPECT_EQ(storeMemos(), plantedMemos());
    EXPECT_EQ(memosOnDisk(), plantedMemos());
}

// The writings cache saved with LF line ends, with its fingerprint and
// without: `writeback` writes it again in the program's form, keeps the file
// as found beside it, says so, and every memo is kept.
TEST_F(MemoCacheGuards, WritebackWritesAnLineFeedCacheAgainAndKeepsTheFileAsFound) {
    const QString path = cachePath(TableId::Dat);
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print ? "beside the fingerprint" : "without it");
        restore(original);
        if (!print) {
            ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
        }
        const QByteArray sound = ReadBytes(path);
        QString text = cacheText(sound);
        text.replace(u"\r\n"_s, u"\n"_s);
        const QByteArray lf = cacheBytes(text);
        WriteBytes(path, lf);
        const ToolRun written = RunTool({u"writeback"_s, data()});
        EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
        EXPECT_EQ(written.err.trimmed().toStdString(),
                  (u"writeback: "_s + anotherForm(path, memosOf(TableId::Dat))).toStdString());
        EXPECT_EQ(ReadBytes(path + u".damaged"_s), lf);
        EXPECT_EQ(cacheLines(ReadBytes(path)), cacheLines(sound));
        const ToolRun listed = RunTool({u"memos"_s, data()});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        EXPECT_EQ(listed.err.trimmed(), QString());
        EXPECT_EQ(toolMemos(listed), plantedMemos());
    }
}
