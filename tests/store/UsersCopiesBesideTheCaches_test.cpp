// A user's own copies in the data folder, beside the files the program
// writes there, named as people name numbered and dated copies
// ("御書本文.dax.bak001", "memo2.dat.old1a2", "御書本文.dax.damaged.copy01"),
// and an earlier version's unfinished "<name>.XXXXXX", which no name tells
// from such a copy: the start, a new version's rebuild and the tools leave
// them byte for byte, in the data folder and in the folder above it, while
// the start and the tools that take the folder's lock remove what this
// version's writer left unfinished there ("<name>.tavelor-write-XXXXXX").
// `load` reads and removes nothing.

#include "MemoCacheStarts.h"

#include "store/DataFolder.h"
#include "support/Strace.h"

#include <functional>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

class UsersCopies : public MemoCacheStarts {
protected:
    // The folder above the data folder.
    QString parent() const { return scratch.path() + u"/"_s; }

    // What the last tool run said on stderr.
    QString toolErr;

    // The user's copies of the folder's files, each with its bytes; the
    // same names are put into the folder above it too.
    std::map<QString, QByteArray> putUsersCopies() {
        const QByteArray writings = ReadBytes(cachePath(TableId::Dat));
        const std::map<QString, QByteArray> copies = {
            {u"御書本文.dax.bak001"_s, writings},
            {u"memo2.dat.old1a2"_s, EncodeMemoFile({u"10102,\"控えのメモ\""_s})},
            {u"ver.dax.save01"_s, "0.7.0\r\n"},
            {u"法華経.dax.orig12"_s, ReadBytes(cachePath(TableId::Hok))},
            {u"御書本文.dax.2024v1"_s, writings},
            {u"vovaz.ini.bak123"_s, "[しおり]\r\n"},
            {u"御書本文.dax.damaged.copy01"_s, writings},
            {u"御書本文.dax.bak"_s, writings},
            {u"御書本文.dax.backup"_s, writings},
            {u"御書本文.dax.171226"_s, writings},
            {u"御書本文 (copy).dax"_s, writings},
            {u"御書本文.dax.sum.bak"_s, ReadBytes(printPath(TableId::Dat))},
            {u"memo2.dat.backup"_s, EncodeMemoFile({u"10102,\"控えのメモ\""_s})},
            {u"御書本文.dax.damaged.171226"_s, writings},
            {u"史料本文.dax.sum.before"_s, ReadBytes(printPath(TableId::SDat))},
            // An earlier version's unfinished write: its six letters and
            // digits are a name a user may give a copy as well.
            {u"御書本文.dax.a1B2c3"_s, writings.left(1000)},
            {u"史料本文.dax.sum.Zz9Yy8"_s, "x"},
        };
        for (const auto& [name, bytes] : copies) {
            WriteBytes(data() + name, bytes);
            WriteBytes(parent() + name, bytes);
        }
        return copies;
    }

    // Each of the user's copies is there as it was put, in both folders.
    void expectUsersCopies(const std::map<QString, QByteArray>& copies) {
        for (const QString& folder : {data(), parent()}) {
            for (const auto& [name, bytes] : copies) {
                EXPECT_TRUE(QFileInfo::exists(folder + name))
                    << (folder + name).toStdString() << " removed";
                EXPECT_TRUE(ReadBytes(folder + name) == bytes)
                    << (folder + name).toStdString() << " changed";
            }
        }
    }

    // What takes the data folder: the start as the program starts (the
    // leftovers removed once the folder is its own, then the start; nothing
    // is asked), a new version's rebuild, and the tools given the folder
    // with its trailing "/" and without (`build --out` refused, for the
    // folder holds memos); and `load`, which removes nothing.
    struct Taker {
        QString name;
        std::function<void()> run;
        bool removesLeftovers = true;
        bool isTool = true;
    };
    std::vector<Taker> takers() {
        const auto tool = [this](const QStringList& args, int exitCode) {
            const ToolRun run = RunTool(args);
            EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
            toolErr = run.err;
        };
        const auto start = [this](bool rebuild) {
            if (rebuild)
                newVersion();
            RemoveDataFolderLeftovers(data());
            const StartResult r = startAnswering({});
            EXPECT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
        };
        std::vector<Taker> all = {
            {u"a start"_s, [=] { start(false); }, true, false},
            {u"a new version's rebuild"_s, [=] { start(true); }, true, false},
        };
        for (const QString& dir : {data(), data().chopped(1)}) {
            all.push_back({u"memos "_s + dir, [=] { tool({u"memos"_s, dir}, 0); }});
            all.push_back({u"writeback "_s + dir, [=] { tool({u"writeback"_s, dir}, 0); }});
            all.push_back(
                {u"build --out "_s + dir, [=] {
                     tool({u"build"_s, QStringLiteral(TAVELOR_SOURCE_DIR "/sample"), u"--out"_s,
                           dir},
                          1);
                 }});
            all.push_back({u"load "_s + dir, [=] { tool({u"load"_s, dir}, 0); }, false});
        }
        return all;
    }
};

} // namespace

// The user's copies stay through a start, a new version's rebuild, `memos`,
// `writeback`, a refused `build --out` and `load`; the unfinished temporary
// files of this version's writer ("<name>.tavelor-write-XXXXXX", of the
// folder's files and of a copy kept of a damaged one) go, but for `load`,
// and only in the data folder.
TEST_F(UsersCopies, TheStartAndTheToolsKeepThemAndRemoveOnlyTheWritersLeftovers) {
    const QByteArray half = ReadBytes(cachePath(TableId::Dat)).left(1000);
    const std::map<QString, QByteArray> leftovers = {
        {u"御書本文.dax.tavelor-write-a1B2c3"_s, half},
        {u"史料本文.dax.sum.tavelor-write-backup"_s, "x"},
        {u"memo2.dat.tavelor-write-171226"_s, "x"},
        {u"memo-journal.dat.tavelor-write-Zz9Yy8"_s, "x"},
        {u"法華経.dax.damaged.tavelor-write-before"_s, half},
        {u"御書本文.dax.damaged-2.tavelor-write-q0w9e8"_s, half},
    };
    const std::map<QString, QByteArray> copies = putUsersCopies();
    for (const Taker& taker : takers()) {
        SCOPED_TRACE(taker.name.toStdString());
        for (const auto& [name, bytes] : leftovers) {
            WriteBytes(data() + name, bytes);
            WriteBytes(parent() + name, bytes);
        }
        toolErr.clear();
        taker.run();
        expectUsersCopies(copies);
        for (const auto& [name, bytes] : leftovers) {
            EXPECT_EQ(QFileInfo::exists(data() + name), !taker.removesLeftovers)
                << name.toStdString();
            EXPECT_TRUE(ReadBytes(parent() + name) == bytes) << "above: " << name.toStdString();
            // A tool names what it removed.
            if (taker.isTool) {
                EXPECT_EQ(toolErr.contains(name), taker.removesLeftovers) << toolErr.toStdString();
            }
        }
        if (taker.isTool && taker.removesLeftovers) {
            EXPECT_TRUE(toolErr.startsWith(taker.name.section(u' ', 0, 0) + u": "_s +
                                           QDir(data()).absolutePath() +
                                           u" から、書き込みの途中で終わった一時ファイルを"
                                           u"削除しました: "_s))
                << toolErr.toStdString();
        }
        normalStart();
    }
}

// `writeback` killed (SIGKILL) as it renames its first written file into
// place leaves that file's temporary file beside the user's copies: what
// takes the folder next removes it, and only it.
TEST_F(UsersCopies, WhatAKilledWriteBackLeftGoesAndTheUsersCopiesStay) {
    if (StracePath().isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    const std::map<QString, QByteArray> copies = putUsersCopies();
    for (const Taker& taker : takers()) {
        if (!taker.removesLeftovers)
            continue;
        SCOPED_TRACE(taker.name.toStdString());
        const auto before = FolderBytes(data());
        QStringList args = StraceArguments({}, {}, u"rename"_s, 1);
        args << QStringLiteral(TAVELOR_TOOL_PATH) << u"writeback"_s << data();
        const ToolRun killed = RunProgram(StracePath(), args);
        ASSERT_EQ(killed.exitCode, -1) << "not killed: " << killed.out.toStdString();
        QStringList left;
        for (const auto& [name, bytes] : FolderBytes(data())) {
            if (!before.count(name) && name != u"tavelor.lock"_s)
                left << name;
        }
        ASSERT_EQ(left.size(), 1) << left.join(u" "_s).toStdString();
        EXPECT_TRUE(left[0].contains(u".tavelor-write-"_s)) << left[0].toStdString();

        taker.run();
        expectUsersCopies(copies);
        EXPECT_FALSE(QFileInfo::exists(data() + left[0])) << left[0].toStdString() << " left";
        normalStart();
    }
}
