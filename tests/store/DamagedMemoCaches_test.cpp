// A memo cache damaged as a disk or an editor damages it (a line end lost or
// added, letters overwritten, the tail cut), then a start that rebuilds the
// data: every memo that comes back is its own, at its own unit and field;
// the memos of the rows before the damage (and those the salvage finds in
// step again after it) come back; the count the user is asked about is the
// count kept; and no value that was never a memo becomes one.

#include "PlantedMemoCaches.h"
#include "TracedChild.h"

#include "store/DataFolder.h"
#include "store/Version.h"
#include "support/Strace.h"
#include "tools/ToolRun.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

enum class Damage {
    None,
    LostLineEnd,
    AddedLineEnd,
    LettersOverwritten,
    LineFeedOverwritten,
    CutTail
};

struct Case {
    const char* what;
    Damage damage;
    // What the salvage names, as the normal start's question says it; empty
    // when every row is proven.
    QString cause;
    bool damagedRowKept; // the memo of the damaged row comes back
    bool rowsAfterKept;  // the memos of the rows after it come back
    // Every row proven, one of them not as the fingerprint knows it: the
    // start asks whether to use the file's memos.
    bool differs = false;
};

const Case kCases[] = {
    {"sound", Damage::None, QString(), true, true},
    {"a line end lost in an empty value", Damage::LostLineEnd,
     u"ファイルの途中で行がずれています"_s, false, true},
    {"a line end added inside a text", Damage::AddedLineEnd, u"ファイルの途中で行がずれています"_s,
     false, true},
    // A row's own value changed, its lines where they belong: its memo is
    // kept as the file holds it, once the user agrees.
    {"letters overwritten in a text", Damage::LettersOverwritten, QString(), true, true, true},
    {"a line feed written over a letter of a text", Damage::LineFeedOverwritten,
     u"ファイルの形式が正しくありません"_s, false, true},
    {"cut inside a row", Damage::CutTail, u"ファイルが途中で切れています"_s, false, false},
};

// A child of the kill test below (this binary) rebuilds the data folder this
// names, as the program starts on it.
constexpr char kChildData[] = "TAVELOR_DAMAGED_REBUILD_DATA";

class DamagedMemoCache : public PlantedMemoCaches {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(kChildData))
            return; // the child needs no folder of its own
        PlantedMemoCaches::SetUp();
    }

    QString tracePath() const { return scratch.path() + u"/trace"_s; }

    // This binary's test `test` of this fixture in a child under strace
    // (TracedChild.h), tracing into tracePath(); its temporary folders stay
    // in this test's own.
    ToolRun runTracedChild(const char* childData, const QString& test, const QString& kill,
                           int when) {
        return RunTracedChild(childData, data(), u"DamagedMemoCache."_s + test, tracePath(),
                              scratch.path() + u"/child-temp"_s, kill, when);
    }

    // Spoils row `row` of a cache before its memo and returns the bytes.
    QByteArray spoil(TableId id, int row, Damage damage) {
        const QString path = cachePath(id);
        QString text = cacheText(ReadBytes(path));
        const int memo = memoFieldOf(id, row);
        // A value after the row's key and the two values that follow it,
        // before its memo: an empty one, and a text of two letters or more
        // (not one of the orders the build stores in the writings and the
        // documents: numbers).
        const int key = id == TableId::Hok ? 1 : 2;
        int empty = 0, word = 0;
        for (int f = key + 3; f < memo; ++f) {
            const auto [at, length] = lineSpan(text, firstCachedLine(id, row, f));
            if (!empty && length == 0)
                empty = f;
            bool number = true;
            for (QChar c : text.mid(at, length))
                number = number && c.isDigit();
            if (!word && length >= 2 && !text.mid(at, length).contains(u'.') && !number)
                word = f;
        }
        EXPECT_TRUE(empty && word) << "row " << row << " of " << path.toStdString();
        const auto [emptyAt, emptyLength] = lineSpan(text, firstCachedLine(id, row, empty));
        const auto [wordAt, wordLength] = lineSpan(text, firstCachedLine(id, row, word));
        const qsizetype middle = wordAt + wordLength / 2;
        switch (damage) {
        case Damage::None:
            break;
        case Damage::LostLineEnd: // the file keeps its length
            text.replace(emptyAt + emptyLength, 2, u"ab"_s);
            break;
        case Damage::AddedLineEnd:
            text.insert(middle, u"\r\n"_s);
            break;
        case Damage::LettersOverwritten:
            text.replace(middle - 1, 2, u"＃＃"_s);
            break;
        case Damage::LineFeedOverwritten:
            text.replace(middle, 1, u"\n"_s);
            break;
        case Damage::CutTail:
            text.truncate(middle);
            break;
        }
        QByteArray bytes = cacheBytes(text);
        if (damage == Damage::CutTail)
            bytes.append('\x30'); // half a unit
        WriteBytes(path, bytes);
        return bytes;
    }
};

} // namespace

TEST_F(DamagedMemoCache, EveryMemoBackIsItsOwnAndTheCountAskedIsTheCountKept) {
    const auto original = FolderBytes(data());
    const QRegularExpression count(u"読み取れた (\\d+) 件"_s);
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const int damagedRow = rows[id] / 2;
        for (const Case& c : kCases) {
            // A rebuild for a new version, and a normal start that cannot
            // load the file.
            for (const bool normal : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + " in " + cachePath(id).toStdString() +
                             (normal ? ", normal start" : ", new version"));
                QDir(data()).removeRecursively();
                for (const auto& [name, bytes] : original)
                    WriteBytes(data() + name, bytes);
                if (normal)
                    setVersion(VersionText().toUtf8() + "\r\n");
                const QByteArray damaged = spoil(id, damagedRow, c.damage);
                const StartResult r = startAnswering({true, true, true});
                ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
                const bool detected = !c.cause.isEmpty();

                // One question, about this file, when its damage shows.
                const QString question = display.questions.value(0);
                if (c.differs) {
                    EXPECT_EQ(
                        display.questions,
                        QStringList{cachePath(id) +
                                    u" は、このプログラムが最後に書き込んだ内容と 1 行が違います"
                                    u"（バックアップから戻したファイルや手で直したファイルなど）。"
                                    u"このファイルのメモ "_s +
                                    QString::number(rows[id]) +
                                    u" 件をそのまま使って続けますか？元のファイルは "_s +
                                    cachePath(id) + u".damaged に残します。"_s});
                } else if (normal && detected) {
                    EXPECT_EQ(display.questions.size(), 1);
                    EXPECT_TRUE(question.startsWith(cachePath(id) + u" を読み込めません（"_s +
                                                    c.cause + u"）。"_s))
                        << question.toStdString();
                } else if (detected) {
                    EXPECT_EQ(display.questions.size(), 1);
                    EXPECT_TRUE(question.startsWith(cachePath(id) + u" が壊れているため"_s))
                        << question.toStdString();
                } else {
                    EXPECT_EQ(display.questions, QStringList());
                }

                const int kept = expectBackWhere(id, [&](int row) {
                    return row < damagedRow || (row == damagedRow && c.damagedRowKept) ||
                           (row > damagedRow && c.rowsAfterKept);
                });
                if (detected) {
                    const QRegularExpressionMatch m = count.match(question);
                    EXPECT_TRUE(m.hasMatch()) << question.toStdString();
                    EXPECT_EQ(m.captured(1).toInt(), kept);
                    EXPECT_EQ(ReadBytes(cachePath(id) + u".damaged"_s), damaged);
                }
            }
        }
    }
}

// The first question of a normal start is answered はい, the rebuild's
// question about another damaged memo cache いいえ: the start stops saying
// so, and the data folder is as it was.
TEST_F(DamagedMemoCache, DecliningTheSecondQuestionSaysSoAndLeavesTheFolder) {
    setVersion(VersionText().toUtf8() + "\r\n");
    spoil(TableId::Dat, rows[TableId::Dat] / 2, Damage::CutTail);
    spoil(TableId::SDat, rows[TableId::SDat] / 2, Damage::LostLineEnd);
    const auto before = FolderBytes(data());
    const StartResult r = startAnswering({true, false});
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.questions.size(), 2);
    EXPECT_TRUE(display.questions[0].startsWith(cachePath(TableId::Dat) + u" を読み込めません"_s));
    EXPECT_TRUE(display.questions[1].startsWith(
        cachePath(TableId::SDat) +
        u" が壊れているため（ファイルの途中で行がずれています）、読み取れた "_s))
        << display.questions[1].toStdString();
    // Both damaged files are named: the user who puts back only the one
    // declined would be asked about the other again.
    EXPECT_EQ(display.messages, QStringList{declinedNamingWritingsAndDocuments()});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_EQ(FolderBytes(data()), before);
}

// The rebuild of a damaged cache killed (SIGKILL) at each rename and each
// removal it makes, then started again as the program starts: every run
// ends with the very memos of a rebuild that was not killed, each its own.
TEST_F(DamagedMemoCache, ARebuildKilledAtEveryRenameAndRemovalKeepsTheSameMemos) {
    if (const QString child = qEnvironmentVariable(kChildData); !child.isEmpty()) {
        EnvVar dataFolder("TAVELOR_DATA_DIR", child.toUtf8());
        RemoveDataFolderLeftovers(child);
        const StartResult r = startAnswering({true, true, true, true});
        std::fflush(stdout);
        std::_Exit(r.started ? 0 : 1);
    }
    if (StracePath().isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";

    spoil(TableId::Dat, rows[TableId::Dat] / 2, Damage::LostLineEnd);
    const auto prepared = FolderBytes(data());
    const auto reset = [&] {
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : prepared)
            WriteBytes(data() + name, bytes);
    };
    const auto restart = [&] {
        RemoveDataFolderLeftovers(data());
        const StartResult r = startAnswering({true, true, true, true});
        EXPECT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        return memosBack();
    };
    // What a rebuild that runs to its end keeps (not every memo of the
    // damaged file: those of its damaged row stay in the copy).
    const auto expected = restart();
    ASSERT_LT(expected.size(), planted.size());
    ASSERT_GT(expected.size(), planted.size() / 2);

    // This test in a child, under strace; its temporary folders (left by a
    // kill) stay in this test's own.
    const auto runChild = [&](const QString& kill, int when) {
        return runTracedChild(
            kChildData, u"ARebuildKilledAtEveryRenameAndRemovalKeepsTheSameMemos"_s, kill, when);
    };

    // A clean run of the child keeps the same memos, and its calls are counted.
    reset();
    const ToolRun clean = runChild(QString(), 0);
    ASSERT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    ASSERT_EQ(restart(), expected);
    const QString traced = QString::fromUtf8(ReadBytes(tracePath()));

    int kills = 0, memoFilesPending = 0;
    for (const QString& call : kKilledCalls.split(u',')) {
        const int n = CountTracedCalls(traced, call);
        for (int when = 1; when <= n; ++when) {
            SCOPED_TRACE((call + u" #"_s + QString::number(when)).toStdString());
            reset();
            const ToolRun killed = runChild(call, when);
            // Killed there, not ended.
            EXPECT_EQ(killed.exitCode, -1) << killed.out.toStdString();
            ++kills;
            memoFilesPending += QFileInfo::exists(data() + MemoPendingMarkerName()) ? 1 : 0;
            EXPECT_EQ(restart(), expected);
            if (HasFailure())
                return;
        }
    }
    // The kills fell all along the rebuild: before its memo files were
    // written, and while they waited to be put back.
    std::printf("kills: %d; memo files pending at %d of them; memos kept: %zu of %zu\n", kills,
                memoFilesPending, expected.size(), planted.size());
    EXPECT_GT(kills, 10);
    EXPECT_GT(memoFilesPending, 0);
    EXPECT_LT(memoFilesPending, kills);
}

namespace {

// A damage of a cache's text (without its mark; CR LF line ends) or bytes.
struct Reproduction {
    const char* what;
    TableId id;
    // The damaged bytes from the sound ones; rows: the table's row count.
    std::function<QByteArray(const QByteArray& sound, int rows)> damage;
    // The rows whose memos the damage touched (every other one comes back).
    std::function<std::set<int>(int rows)> touched;
    // What the program and the tool name; empty when every memo of the file
    // comes back and a new version's rebuild has nothing to ask.
    QString cause;
    // The cache's fingerprint removed first (a folder of an older version):
    // beside it, lines exchanged are put back (MemoExchanges_test.cpp).
    bool withoutFingerprint = false;
};

} // namespace

// The damages the review found moving, inventing or losing memos without a
// word: each is asked about, naming what happened to the file, no memo
// moves to another unit or field, the count asked is the count kept, and
// every row the damage did not touch gives its memos back.
TEST_F(DamagedMemoCache, TheReviewsDamagesAreAskedAboutAndMoveNoMemo) {
    const QString outOfStep = u"ファイルの途中で行がずれています"_s;
    const QString malformed = u"ファイルの形式が正しくありません"_s;
    const QString cutShort = u"ファイルが途中で切れています"_s;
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
    const Reproduction cases[] = {
        {"a line end lost in one row and one added in another, the line count whole", TableId::Dat,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 // Row 9 first (the later place), then row 4.
                 const auto [at, n] = lineSpan(t, line(TableId::Dat, 9, 6));
                 t.insert(at + n / 2, u"\r\n"_s);
                 const auto [lost, m] = lineSpan(t, line(TableId::Dat, 4, 10));
                 t.remove(lost + m, 2);
             });
         },
         only({4, 9}), outOfStep},
        {"a line end lost after field 47 and one added inside field 50 of one row", TableId::Dat,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const auto [at, n] = lineSpan(t, line(TableId::Dat, 6, 50));
                 t.insert(at + std::max<qsizetype>(n / 2, 0), u"\r\n"_s);
                 const auto [lost, m] = lineSpan(t, line(TableId::Dat, 6, 47));
                 t.remove(lost + m, 2);
             });
         },
         only({6}), malformed},
        {"one digit deleted from the first line (53 read as 3)", TableId::Dat,
         [&](const QByteArray& b, int) { return inText(b, [](QString& t) { t.remove(0, 1); }); },
         only({}), malformed},
        {"a row's lines deleted", TableId::Hok,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const qsizetype at = lineAt(t, line(TableId::Hok, 5, 1));
                 t.remove(at, lineAt(t, line(TableId::Hok, 6, 1)) - at);
             });
         },
         only({5}), outOfStep},
        {"cut exactly at a row's end", TableId::Hok,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) { t.truncate(lineAt(t, line(TableId::Hok, 8, 1))); });
         },
         from(8), cutShort},
        {"a key one bit off, between two sound rows", TableId::Dat,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const auto [at, n] = lineSpan(t, line(TableId::Dat, 7, 2));
                 t[at + n - 1] = QChar(t[at + n - 1].unicode() ^ 1);
             });
         },
         only({7}), malformed},
        {"a key line swapped with a memo line of its row", TableId::Dat,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 const auto [k, kn] = lineSpan(t, line(TableId::Dat, 8, 2));
                 const auto [m, mn] = lineSpan(t, line(TableId::Dat, 8, 48));
                 const QString key = t.mid(k, kn), memo = t.mid(m, mn);
                 t.replace(m, mn, key);
                 t.replace(k, kn, memo);
             });
         },
         only({8}), malformed, true},
        {"a line break inside the last row's memo, the file's last line end cut", TableId::Hok,
         [&](const QByteArray& b, int rows) {
             return inText(b, [&, rows](QString& t) {
                 const auto [at, n] = lineSpan(t, line(TableId::Hok, rows, 36));
                 t.insert(at + n / 2, u"\r\n"_s);
                 t.chop(2);
             });
         },
         [](int rows) { return std::set<int>{rows}; }, malformed},
        {"the file cut inside a row whose first line end was lost", TableId::Dat,
         [&](const QByteArray& b, int) {
             return inText(b, [&](QString& t) {
                 t.truncate(lineAt(t, line(TableId::Dat, 11, 30)));
                 const auto [lost, m] = lineSpan(t, line(TableId::Dat, 11, 1));
                 t.remove(lost + m, 2);
             });
         },
         from(11), cutShort},
        {"one byte inserted", TableId::SDat,
         [&](const QByteArray& b, int) {
             const qsizetype at = 2 + 2 * lineAt(cacheText(b), line(TableId::SDat, 6, 5)) + 1;
             return b.left(at) + QByteArray("\x7f", 1) + b.mid(at);
         },
         only({6}), outOfStep},
        {"three bytes deleted", TableId::SDat,
         [&](const QByteArray& b, int) {
             const qsizetype at = 2 + 2 * lineAt(cacheText(b), line(TableId::SDat, 6, 5));
             return b.left(at) + b.mid(at + 3);
         },
         only({6}), outOfStep},
    };

    const auto original = FolderBytes(data());
    const QRegularExpression count(u"読み取れた (\\d+) 件"_s);
    for (const Reproduction& c : cases) {
        for (const bool normal : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (normal ? ", normal start" : ", new version"));
            QDir(data()).removeRecursively();
            for (const auto& [name, bytes] : original)
                WriteBytes(data() + name, bytes);
            if (normal)
                setVersion(VersionText().toUtf8() + "\r\n");
            const QString path = cachePath(c.id);
            if (c.withoutFingerprint) {
                ASSERT_TRUE(QFile::remove(path + u".sum"_s));
                // Without it, the unit the export renumbered would find no
                // place either: here the export keeps it.
                QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
                dat.replace(u"\n5,5,19105,"_s, u"\n5,5,10105,"_s);
                WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
            }
            const QByteArray damaged = c.damage(ReadBytes(path), rows[c.id]);
            ASSERT_NE(damaged, ReadBytes(path));
            WriteBytes(path, damaged);
            const std::set<int> touched = c.touched(rows[c.id]);

            // The tool names the damage as the program does, and lists
            // nothing of the file.
            if (normal) {
                for (const QString& command : {u"load"_s, u"memos"_s, u"writeback"_s}) {
                    const ToolRun run = RunTool({command, data()});
                    EXPECT_NE(run.exitCode, 0)
                        << command.toStdString() << ": " << run.out.toStdString();
                    EXPECT_TRUE(run.err.contains((c.cause.isEmpty() ? malformed : c.cause) +
                                                 u": "_s + path))
                        << command.toStdString() << ": " << run.err.toStdString();
                }
                EXPECT_EQ(ReadBytes(path), damaged);
            }

            const StartResult r = startAnswering({true, true, true});
            EXPECT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
            if (!r.started)
                continue;
            const QString question = display.questions.value(0);
            const bool lost = !touched.empty();
            if (normal) {
                EXPECT_EQ(display.questions.size(), 1)
                    << display.questions.join(u" | "_s).toStdString();
                EXPECT_TRUE(
                    question.startsWith(path + u" を読み込めません（"_s + c.cause + u"）。"_s))
                    << question.toStdString();
            } else if (lost) {
                EXPECT_EQ(display.questions.size(), 1)
                    << display.questions.join(u" | "_s).toStdString();
                EXPECT_TRUE(
                    question.startsWith(path + u" が壊れているため（"_s + c.cause + u"）、"_s))
                    << question.toStdString();
            } else {
                EXPECT_EQ(display.questions, QStringList());
            }

            // Each memo back is its own, or the test fails there.
            const int kept =
                expectBackWhere(c.id, [&](int row) { return touched.count(row) == 0; });
            if (lost) {
                const QRegularExpressionMatch m = count.match(question);
                EXPECT_TRUE(m.hasMatch()) << question.toStdString();
                EXPECT_EQ(m.captured(1).toInt(), kept);
                EXPECT_EQ(ReadBytes(path + u".damaged"_s), damaged);
            }
        }
    }
}

// はい to the damaged cache, then いいえ to the question about memos that
// would find no unit: the start stops saying so, and the data folder is as
// it was, without the copy of the damaged cache made meanwhile.
TEST_F(DamagedMemoCache, DecliningTheQuestionAboutMemosWithoutUnitsStopsAndLeavesTheFolder) {
    spoil(TableId::Dat, rows[TableId::Dat] / 2, Damage::LostLineEnd);
    // Every writing's unit renumbered: no writings memo finds its unit.
    QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    dat.replace(QRegularExpression(u"\\n(\\d+),(\\d+),1(\\d{4}),"_s), u"\n\\1,\\2,9\\3,"_s);
    WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
    const auto before = FolderBytes(data());
    const StartResult r = startAnswering({true, false});
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.questions.size(), 2) << display.questions.join(u" | "_s).toStdString();
    EXPECT_TRUE(
        display.questions[0].startsWith(cachePath(TableId::Dat) + u" が壊れているため（"_s));
    EXPECT_TRUE(display.questions[1].contains(u"件の書き込み先が新しいデータに見つかりません。"_s));
    // The stop's whole text is pinned by ShiftedUnits (Startup_test.cpp).
    ASSERT_FALSE(display.messages.isEmpty());
    EXPECT_TRUE(display.messages.last().startsWith(
        u"データの作り直しを中止しました。データフォルダーは何も変更していません。"_s))
        << display.messages.last().toStdString();
    EXPECT_TRUE(display.messages.last().contains(data() + u"memo-orphans.txt"_s));
    EXPECT_EQ(display.kinds.last(), MessageKind::Stop);
    EXPECT_EQ(FolderBytes(data()), before);
}

// A data folder whose memo caches have no fingerprint, as the program wrote
// them before it wrote fingerprints: a normal start proves every row against
// the export, asks nothing, leaves the caches as they are and writes their
// fingerprints; a new version's rebuild proves every row and asks nothing;
// the write-back of the end gives them their fingerprints too, from which on
// a change that keeps the line count whole is found.
TEST_F(DamagedMemoCache, CachesWithoutFingerprintsStartWithEveryMemoAndGainThemAtTheFirstStart) {
    // The export as the caches were built from it (the fixture renumbered a
    // unit, which a cache without a fingerprint cannot prove).
    QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    dat.replace(u"\n5,5,19105,"_s, u"\n5,5,10105,"_s);
    WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
    const QStringList prints = {u"御書本文.dax.sum"_s, u"法華経.dax.sum"_s, u"史料本文.dax.sum"_s};
    const auto removePrints = [&] {
        for (const QString& name : prints)
            ASSERT_TRUE(QFile::remove(data() + name)) << name.toStdString();
    };
    const auto printsThere = [&] {
        int n = 0;
        for (const QString& name : prints)
            n += QFileInfo::exists(data() + name) ? 1 : 0;
        return n;
    };
    removePrints();
    const auto legacy = FolderBytes(data());

    // A normal start: every memo, nothing asked, the caches as they were,
    // and their fingerprints written; the next start checks by them.
    setVersion(VersionText().toUtf8() + "\r\n");
    StartResult r = startAnswering({});
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Normal);
    EXPECT_EQ(display.questions, QStringList());
    EXPECT_EQ(display.messages, QStringList());
    EXPECT_EQ(memosBack().size(), planted.size());
    EXPECT_EQ(printsThere(), 3);
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        EXPECT_EQ(ReadBytes(cachePath(id)), legacy.at(QFileInfo(cachePath(id)).fileName()));
    ResetStore();
    Store().DataPath = data();
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        ASSERT_TRUE(ReadData(Def(id).group));
        EXPECT_EQ(Store().MemoCacheFindings[static_cast<size_t>(id)].kind,
                  CorpusStore::MemoCacheFinding::None);
    }

    // A new version's rebuild: every row proven by the export, every memo
    // back, and the new caches have their fingerprints.
    QDir(data()).removeRecursively();
    for (const auto& [name, bytes] : legacy)
        WriteBytes(data() + name, bytes);
    r = startAnswering({});
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(display.questions, QStringList());
    EXPECT_EQ(memosBack().size(), planted.size());
    EXPECT_EQ(printsThere(), 3);

    // The write-back of the end of the program on a folder without them.
    QDir(data()).removeRecursively();
    for (const auto& [name, bytes] : legacy)
        WriteBytes(data() + name, bytes);
    setVersion(VersionText().toUtf8() + "\r\n");
    const ToolRun written = RunTool({u"writeback"_s, data()});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(printsThere(), 3);
    ASSERT_EQ(RunTool({u"load"_s, data()}).exitCode, 0);
    // A line end lost in one row and one added in another: found now.
    QString text = cacheText(ReadBytes(cachePath(TableId::Dat)));
    const auto [at, n] = lineSpan(text, firstCachedLine(TableId::Dat, 9, 6));
    text.insert(at + n / 2, u"\r\n"_s);
    const auto [lost, m] = lineSpan(text, firstCachedLine(TableId::Dat, 4, 10));
    text.remove(lost + m, 2);
    WriteBytes(cachePath(TableId::Dat), cacheBytes(text));
    const ToolRun load = RunTool({u"load"_s, data()});
    EXPECT_NE(load.exitCode, 0);
    EXPECT_EQ(load.err.trimmed(),
              u"ファイルの途中で行がずれています: "_s + cachePath(TableId::Dat));
}

// A child of the kill test below (this binary) starts on the data folder this
// names, as the program starts when its version is the folder's.
constexpr char kChildStart[] = "TAVELOR_LEGACY_START_DATA";

// A folder written before the caches had fingerprints, its writings cache
// saved by an editor with LF line ends: its first start proves the three
// caches, writes their fingerprints and the writings cache again in the
// program's form. That start killed (SIGKILL) at each rename and each
// removal it makes, then started again: every memo back, nothing asked, and
// after that start every cache is described by its fingerprint.
TEST_F(DamagedMemoCache, ALegacyFoldersFirstStartKilledAtEveryRenameAndRemovalLosesNoMemo) {
    if (const QString child = qEnvironmentVariable(kChildStart); !child.isEmpty()) {
        EnvVar dataFolder("TAVELOR_DATA_DIR", child.toUtf8());
        RemoveDataFolderLeftovers(child);
        const StartResult r = startAnswering({});
        std::fflush(stdout);
        std::_Exit(r.started && display.questions.isEmpty() ? 0 : 1);
    }
    if (StracePath().isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";

    // The export as the caches were built from it (the fixture renumbered a
    // unit, which a cache without a fingerprint cannot prove).
    QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    dat.replace(u"\n5,5,19105,"_s, u"\n5,5,10105,"_s);
    WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
    const QStringList prints = {u"御書本文.dax.sum"_s, u"法華経.dax.sum"_s, u"史料本文.dax.sum"_s};
    for (const QString& name : prints)
        ASSERT_TRUE(QFile::remove(data() + name)) << name.toStdString();
    const QString writings = cachePath(TableId::Dat);
    const QByteArray crlf = ReadBytes(writings);
    QByteArray lf = crlf;
    lf.replace(QByteArray("\r\0\n\0", 4), QByteArray("\n\0", 2));
    ASSERT_LT(lf.size(), crlf.size());
    WriteBytes(writings, lf);
    setVersion(VersionText().toUtf8() + "\r\n");
    const auto prepared = FolderBytes(data());
    const auto reset = [&] {
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : prepared)
            WriteBytes(data() + name, bytes);
    };
    std::set<std::pair<QString, QString>> all;
    for (const Planted& p : planted)
        all.insert({p.file, p.key});
    const QString told =
        writings +
        u" は、このプログラムが書き込む形式（UTF-16、改行 CR LF）と違っていましたが、メモ "_s +
        QString::number(std::count_if(planted.begin(), planted.end(),
                                      [](const Planted& p) { return p.table == TableId::Dat; })) +
        u" 件はすべて読み取れたので引き継ぎます。元のファイルは "_s + writings +
        u".damaged に残しました。"_s;
    // A start after the kill: every memo, nothing asked, at most the notice
    // of the writings cache's form (when the kill came before it was written
    // again); then every cache is described by its fingerprint.
    const auto restart = [&] {
        RemoveDataFolderLeftovers(data());
        const StartResult r = startAnswering({});
        EXPECT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_TRUE(display.messages.isEmpty() || display.messages == QStringList{told})
            << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(memosBack(), all);
        EXPECT_EQ(ReadBytes(writings), crlf);
        ResetStore();
        Store().DataPath = data();
        for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
            EXPECT_TRUE(ReadData(Def(id).group));
            EXPECT_EQ(Store().MemoCacheFindings[static_cast<size_t>(id)].kind,
                      CorpusStore::MemoCacheFinding::None)
                << cachePath(id).toStdString();
        }
    };

    const auto runChild = [&](const QString& kill, int when) {
        return runTracedChild(kChildStart,
                              u"ALegacyFoldersFirstStartKilledAtEveryRenameAndRemovalLosesNoMemo"_s,
                              kill, when);
    };

    // A clean run of the child: the start ends, nothing asked.
    reset();
    const ToolRun clean = runChild(QString(), 0);
    ASSERT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_EQ(ReadBytes(writings + u".damaged"_s), lf);
    restart();
    ASSERT_FALSE(HasFailure());
    const QString traced = QString::fromUtf8(ReadBytes(tracePath()));

    // Where each kill left the folder: the writings cache not yet written
    // again, and the fingerprints written so far.
    int kills = 0, stillLf = 0, rewritten = 0, somePrints = 0;
    for (const QString& call : kKilledCalls.split(u',')) {
        const int n = CountTracedCalls(traced, call);
        for (int when = 1; when <= n; ++when) {
            SCOPED_TRACE((call + u" #"_s + QString::number(when)).toStdString());
            reset();
            const ToolRun killed = runChild(call, when);
            EXPECT_EQ(killed.exitCode, -1) << killed.out.toStdString();
            ++kills;
            const QByteArray left = ReadBytes(writings);
            stillLf += left == lf ? 1 : 0;
            rewritten += left == crlf ? 1 : 0;
            int there = 0;
            for (const QString& name : prints)
                there += QFileInfo::exists(data() + name) ? 1 : 0;
            somePrints += there > 0 && there < 3 ? 1 : 0;
            restart();
            if (HasFailure())
                return;
        }
    }
    std::printf("kills: %d; writings cache as found at %d, written again at %d; "
                "some fingerprints but not all at %d\n",
                kills, stillLf, rewritten, somePrints);
    // The kills fell all along the start: before the writings cache was
    // written again and after, and between the fingerprints.
    EXPECT_GT(kills, 5);
    EXPECT_GT(stillLf, 0);
    EXPECT_GT(rewritten, 0);
    EXPECT_GT(somePrints, 0);
    EXPECT_EQ(stillLf + rewritten, kills);
}
