// A user's own copies in the data folder, beside the files the program
// writes there, whose names end in a dot and six letters or digits as the
// temporary files of an earlier version's writer did ("御書本文.dax.backup",
// "御書本文.dax.damaged.171226"): the start and the tools that take the
// folder leave them byte for byte, while they remove what the program's
// writer left unfinished there.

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
    // The user's copies of the folder's files, each with its bytes.
    std::map<QString, QByteArray> putUsersCopies() {
        const std::map<QString, QByteArray> copies = {
            {u"御書本文.dax.backup"_s, ReadBytes(cachePath(TableId::Dat))},
            {u"memo2.dat.backup"_s, EncodeMemoFile({u"10102,\"控えのメモ\""_s})},
            {u"御書本文.dax.damaged.171226"_s, ReadBytes(cachePath(TableId::Dat))},
            {u"史料本文.dax.sum.before"_s, ReadBytes(printPath(TableId::SDat))},
        };
        for (const auto& [name, bytes] : copies)
            WriteBytes(data() + name, bytes);
        return copies;
    }

    // Each of the user's copies is there as it was put.
    void expectUsersCopies(const std::map<QString, QByteArray>& copies) {
        for (const auto& [name, bytes] : copies) {
            EXPECT_TRUE(QFileInfo::exists(data() + name)) << name.toStdString() << " removed";
            EXPECT_TRUE(ReadBytes(data() + name) == bytes) << name.toStdString() << " changed";
        }
    }

    // What takes the data folder: the start as the program starts (the
    // leftovers removed once the folder is its own, then the start; nothing
    // is asked) and the tools that claim the folder (`build --out` refused,
    // for the folder holds memos).
    struct Taker {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Taker> takers() {
        const auto tool = [this](const QStringList& args, int exitCode) {
            const ToolRun run = RunTool(args);
            EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
        };
        return {
            {"a start",
             [this] {
                 RemoveDataFolderLeftovers(data());
                 const StartResult r = startAnswering({});
                 EXPECT_TRUE(r.started) << joined(display.messages).toStdString();
                 EXPECT_EQ(display.questions, QStringList());
             }},
            {"memos", [=, this] { tool({u"memos"_s, data()}, 0); }},
            {"writeback", [=, this] { tool({u"writeback"_s, data()}, 0); }},
            {"build --out",
             [=, this] {
                 tool({u"build"_s, QStringLiteral(TAVELOR_SOURCE_DIR "/sample"), u"--out"_s, data()},
                      1);
             }},
        };
    }
};

} // namespace

// The user's copies stay through a start, `memos`, `writeback` and a
// refused `build --out`; unfinished temporary files of this version's writer
// ("<name>.tavelor-write-XXXXXX", of the folder's files and of a copy kept
// of a damaged one) and an earlier version's ("<name>.XXXXXX", letters and
// digits mixed) go.
TEST_F(UsersCopies, TheStartAndTheToolsKeepThemAndRemoveTheWritersLeftovers) {
    const QByteArray half = ReadBytes(cachePath(TableId::Dat)).left(1000);
    const std::map<QString, QByteArray> leftovers = {
        {u"御書本文.dax.tavelor-write-a1B2c3"_s, half},
        {u"史料本文.dax.sum.tavelor-write-backup"_s, "x"},
        {u"memo2.dat.tavelor-write-171226"_s, "x"},
        {u"memo-journal.dat.tavelor-write-Zz9Yy8"_s, "x"},
        {u"法華経.dax.damaged.tavelor-write-before"_s, half},
        {u"御書本文.dax.damaged-2.tavelor-write-q0w9e8"_s, half},
        {u"御書本文.dax.a1B2c3"_s, half},
        {u"史料本文.dax.sum.Zz9Yy8"_s, "x"},
        {u"memo3.dat.q0w9e8"_s, "x"},
        {u"御書本文.dax.damaged.x1Y2z3"_s, half},
    };
    const std::map<QString, QByteArray> copies = putUsersCopies();
    for (const Taker& taker : takers()) {
        SCOPED_TRACE(taker.name);
        for (const auto& [name, bytes] : leftovers)
            WriteBytes(data() + name, bytes);
        taker.run();
        expectUsersCopies(copies);
        for (const auto& [name, bytes] : leftovers)
            EXPECT_FALSE(QFileInfo::exists(data() + name)) << name.toStdString() << " left";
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
        SCOPED_TRACE(taker.name);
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

        taker.run();
        expectUsersCopies(copies);
        EXPECT_FALSE(QFileInfo::exists(data() + left[0])) << left[0].toStdString() << " left";
    }
}
