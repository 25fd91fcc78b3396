// tavelor-tool build: the bundled sample builds and loads, a generated export
// corpus builds back into the caches it came from, and a failed build leaves
// the data folder as it was.

#include "corpus/ExportWriter.h"
#include "store/CacheFiles.h"
#include "store/ExportFiles.h"
#include "store/Store.h"
#include "store/Version.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace tavelor;
using namespace Qt::StringLiterals;
using tavelor::test::CopyFolderFiles;
using tavelor::test::FolderBytes;
using tavelor::test::ReadBytes;
using tavelor::test::RunTool;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// The tool's result with its output as lines.
struct ToolResult {
    int exitCode = -1;
    QStringList out;
    QString err;
};

ToolResult runTool(const QStringList& args) {
    const tavelor::test::ToolRun run = RunTool(args);
    return {run.exitCode, run.lines(), run.err};
}

QString sampleFolder() {
    return QStringLiteral(TAVELOR_SOURCE_DIR "/sample");
}

// The sample's counts, in the order of the build's output.
const QStringList kSampleCounts = {u"Dat 35"_s, u"Mok 11"_s, u"Dic 49"_s,  u"Hok 24"_s,
                                   u"Sok 5"_s,  u"Kam 13"_s, u"Nen 170"_s, u"Nek 61"_s,
                                   u"Tyu 5"_s,  u"Hon 2"_s,  u"SDat 18"_s, u"SMok 5"_s};

} // namespace

TEST(BuildTool, TheSampleBuildsAndLoads) {
    ScratchDir dir;
    const QString data = dir.path() + u"/Data"_s;
    const ToolResult build = runTool({u"build"_s, sampleFolder(), u"--out"_s, data});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    // Quiet: every link resolves, and every key the corrections' lists name
    // is in the sample.
    EXPECT_EQ(build.err, QString());
    ASSERT_EQ(build.out.size(), 13);
    EXPECT_EQ(build.out.mid(0, 12), kSampleCounts);
    EXPECT_TRUE(QRegularExpression(u"^built in \\d+ ms$"_s).match(build.out[12]).hasMatch())
        << build.out[12].toStdString();

    // The version file, last; the export files beside the caches.
    EXPECT_EQ(ReadBytes(data + u"/ver.dax"_s), (VersionText() + u"\r\n"_s).toLatin1());
    for (const TableDef& def : TableDefs()) {
        const QString stem = QString::fromUtf16(def.stem);
        EXPECT_EQ(ReadBytes(data + u"/"_s + stem + u".dat"_s),
                  ReadBytes(sampleFolder() + u"/"_s + stem + u".dat"_s))
            << stem.toStdString();
    }
    // Beside them the fingerprints of the three memo caches and the folder
    // lock the build held, naming its process.
    EXPECT_EQ(FolderBytes(data).size(), 29u);
    for (const char16_t* name : {u"御書本文.dax.sum", u"法華経.dax.sum", u"史料本文.dax.sum"})
        EXPECT_TRUE(QFileInfo::exists(data + u"/"_s + QString::fromUtf16(name)));
    EXPECT_TRUE(ReadBytes(data + u"/tavelor.lock"_s).contains(" のプロセス "));

    const ToolResult load = runTool({u"load"_s, data});
    ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
    ASSERT_EQ(load.out.size(), 9);
    const QStringList loaded = {kSampleCounts[0],  kSampleCounts[1], kSampleCounts[2],
                                kSampleCounts[3],  kSampleCounts[4], kSampleCounts[5],
                                kSampleCounts[10], kSampleCounts[11]};
    EXPECT_EQ(load.out.mid(0, 8), loaded);
    EXPECT_TRUE(QRegularExpression(u"^loaded in \\d+ ms$"_s).match(load.out[8]).hasMatch());
}

TEST(BuildTool, TheSampleHasWhatTheWindowsShow) {
    ScratchDir dir;
    const QString data = dir.path() + u"/Data"_s;
    ASSERT_EQ(runTool({u"build"_s, sampleFolder(), u"--out"_s, data}).exitCode, 0);
    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = data + u"/"_s;
    for (int group = 0; group <= 6; ++group) {
        QString error;
        ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
    }
    // Writings: every writing starts with its heading; texts and variants.
    int headings = 0;
    std::set<int> categories;
    for (int r = 1; r <= s.DatItemCount; ++r) {
        headings += s.Dat(8, r).startsWith(u"◆"_s) ? 1 : 0;
        categories.insert(s.Dat.intAt(7, r));
    }
    // The last record row names no writing, and the postscript's record
    // (system number 14611) starts with a unit of text, not a heading.
    EXPECT_EQ(headings, s.MokItemCount - 2);
    EXPECT_GE(categories.size(), 5u);
    EXPECT_TRUE(categories.count(6));                // the appendix
    EXPECT_TRUE(s.Dat(8, s.DatItemCount).isEmpty()); // its last, placeholder unit
    int autograph = 0, copy = 0, translated = 0;
    for (int r = 1; r <= s.DatItemCount; ++r) {
        autograph += s.Dat(10, r).isEmpty() ? 0 : 1;
        copy += s.Dat(12, r).isEmpty() ? 0 : 1;
        translated += s.Dat(15, r).isEmpty() ? 0 : 1;
        for (int gk : {22, 23}) {
            if (!s.Dat(8, r).isEmpty()) {
                EXPECT_GT(s.Dat.num(gk, r), 0) << r << " " << gk;
            }
        }
    }
    EXPECT_GT(autograph, 0);
    EXPECT_GT(copy, 0);
    EXPECT_GT(translated, 10);

    // Records: addressee marks; introductions with links.
    QStringList addressees;
    for (int r = 1; r <= s.MokItemCount; ++r)
        addressees << s.Mok(13, r);
    EXPECT_TRUE(addressees.contains(u"尼/女人女性"_s));
    EXPECT_TRUE(addressees.contains(u"兄弟並女房/女人女性☆☆"_s));
    EXPECT_TRUE(addressees.contains(u"某殿夫妻☆"_s));
    EXPECT_TRUE(s.Mok(14, 1).contains(u"番号1-102"_s));

    // Dictionary: readings and patterns for every entry after the first
    // (whose headword field holds the list's count), categories set.
    for (int r = 2; r <= s.DicItemCount; ++r) {
        EXPECT_FALSE(s.Dic(6, r).isEmpty()) << r;
        EXPECT_FALSE(s.Dic(8, r).isEmpty()) << r;
    }
    EXPECT_FALSE(s.Dic(12, 25).isEmpty());

    // Sutra: the first and last chapters the viewer walks between; outline
    // entries in text order.
    EXPECT_EQ(s.Hok(9, 1), u"徳行品第一"_s);
    EXPECT_EQ(s.Hok(9, s.HokItemCount), u"仏説観普賢菩薩行法経"_s);
    for (int r = 1; r <= s.HokItemCount; ++r) {
        EXPECT_FALSE(s.Hok(13, r).isEmpty());
        EXPECT_FALSE(s.Hok(15, r).isEmpty());
    }
    for (int r = 2; r <= s.KamItemCount; ++r)
        EXPECT_GE(s.Kam.intAt(5, r), s.Kam.intAt(5, r - 1));

    // Documents: each index entry names its first line.
    for (int d = 1; d <= s.SMokItemCount; ++d) {
        bool found = false;
        for (int r = 1; r <= s.SDatItemCount; ++r)
            found = found || (s.SDat(2, r) == s.SMok(3, d) && s.SDat(9, r).startsWith(u"◆"_s));
        EXPECT_TRUE(found) << d;
    }

    // Chronology: rulers on the dated rows, none on the rows of unknown
    // date that follow them; links to writings and documents.
    int writingLinks = 0, documentLinks = 0, undated = 0;
    for (int r = 1; r <= s.NenItemCount; ++r) {
        if (s.Nen(7, r) == u"★"_s) {
            ++undated;
            EXPECT_EQ(s.Nen(9, r), QString()) << r;
            EXPECT_EQ(s.Nen(3, r), u"年未詳"_s) << r;
        } else {
            EXPECT_EQ(undated, 0) << r; // no dated row after an undated one
            EXPECT_FALSE(s.Nen(9, r).isEmpty()) << r;
            EXPECT_TRUE(s.Nen(3, r).endsWith(u"年"_s));
        }
        writingLinks += s.Nen.intAt(27, r) > 0 ? 1 : 0;
        documentLinks += s.Nen.intAt(23, r) > 0 && s.Nen.intAt(24, r) > 0 ? 1 : 0;
    }
    EXPECT_EQ(undated, 135);
    EXPECT_GE(writingLinks, 5);
    EXPECT_EQ(documentLinks, 5);
}

// In UTF-16LE, and with --cp932 as the outside database writes them (ten
// tables in code page 932, the sutra's two texts in UTF-16LE).
TEST(BuildTool, GeneratedExportsBuildBackIntoTheirCaches) {
    for (const bool cp932 : {false, true}) {
        SCOPED_TRACE(cp932 ? "--cp932" : "UTF-16LE");
        ScratchDir dir;
        const QString gen = dir.path() + u"/gen"_s;
        const QString data = dir.path() + u"/data"_s;
        QStringList genArgs{u"gen"_s, gen, u"--scale"_s, u"0.02"_s, u"--exports"_s};
        if (cp932)
            genArgs << u"--cp932"_s;
        const ToolResult made = runTool(genArgs);
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        for (const TableDef& def : TableDefs()) {
            const QString name = QString::fromUtf16(def.stem) + u".dat"_s;
            const bool unicode = !cp932 || def.id == TableId::Hok || def.id == TableId::Tyu;
            EXPECT_EQ(ReadBytes(gen + u"/"_s + name).startsWith("\xFF\xFE"), unicode)
                << name.toStdString();
        }
        const ToolResult build = runTool({u"build"_s, gen, u"--out"_s, data});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
        EXPECT_EQ(build.err, tavelor::test::MissingKeyCorrectionMessages().join(u'\n') + u'\n');
        EXPECT_EQ(build.out.mid(0, 12), made.out);
        // The build derives what the generator derived (stored orders,
        // addressee marks, headword patterns, dictionary views, links, what
        // the corrections derive): every cache comes back byte for byte.
        for (const TableDef& def : TableDefs()) {
            const QString name = QString::fromUtf16(def.stem) + u".dax"_s;
            EXPECT_EQ(ReadBytes(data + u"/"_s + name), ReadBytes(gen + u"/"_s + name))
                << name.toStdString();
        }
    }
}

// A character that code page 932 cannot carry stops the export of its table,
// named with its row and field; one that it carries goes in.
TEST(BuildTool, ACharacterWithoutCodeStopsTheCodePageExport) {
    ScratchDir dir;
    ResetStore();
    CorpusStore& s = Store();
    s.SokColMax = ListColMax(TableId::Sok);
    s.SokItemCount = 2;
    s.Sok.set(2, 1, u"序品①"_s);
    s.Sok.set(2, 2, u"方便品♬"_s); // U+266C
    QString error;
    EXPECT_FALSE(tool::WriteExportFile(TableId::Sok, dir.path(), &error, tool::ExportEncoding::Cp932));
    EXPECT_TRUE(error.contains(u"Sok row 2, field 2"_s)) << error.toStdString();
    EXPECT_TRUE(error.contains(u"U+266c"_s, Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(ExportPath(TableId::Sok, dir.path())));

    s.Sok.set(2, 2, u"方便品"_s);
    ASSERT_TRUE(tool::WriteExportFile(TableId::Sok, dir.path(), &error, tool::ExportEncoding::Cp932))
        << error.toStdString();
    EXPECT_TRUE(ReadBytes(ExportPath(TableId::Sok, dir.path())).contains(QByteArray("\x87\x40", 2)));
}

TEST(BuildTool, AFailedBuildLeavesTheDataFolderAsItWas) {
    ScratchDir dir;
    const QString source = dir.path() + u"/src"_s;
    const QString data = dir.path() + u"/Data"_s;
    CopyFolderFiles(sampleFolder(), source);
    ASSERT_EQ(runTool({u"build"_s, source, u"--out"_s, data}).exitCode, 0);
    WriteBytes(data + u"/ver.dax"_s, "0.1.0\r\n");
    // What the folder holds but the lock, which names the last holder.
    const auto withoutLock = [](const QString& folder) {
        auto files = FolderBytes(folder);
        files.erase(u"tavelor.lock"_s);
        return files;
    };
    const auto before = withoutLock(data);

    // The dictionary export is cut off inside a record.
    WriteBytes(source + u"/辞書事典.dat"_s, "\"辞基本No\",\"見出項目\"\r\n1,\"甲");
    const ToolResult broken = runTool({u"build"_s, source, u"--out"_s, data});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.err.contains(u"辞書事典.dat"_s)) << broken.err.toStdString();
    EXPECT_TRUE(broken.out.isEmpty());
    EXPECT_EQ(withoutLock(data), before);

    // A missing export: named, and a data folder that did not exist is not
    // left behind.
    QFile::remove(source + u"/辞書事典.dat"_s);
    ASSERT_TRUE(QFile::copy(sampleFolder() + u"/辞書事典.dat"_s, source + u"/辞書事典.dat"_s));
    QFile::remove(source + u"/年表.dat"_s);
    const QString fresh = dir.path() + u"/fresh"_s;
    const ToolResult missing = runTool({u"build"_s, source, u"--out"_s, fresh});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(u"年表.dat"_s)) << missing.err.toStdString();
    EXPECT_FALSE(QDir(fresh).exists());
}

TEST(BuildTool, AnExportWithoutItsKeyColumnIsRefusedBeforeAnythingIsBuilt) {
    ScratchDir dir;
    const QString data = dir.path() + u"/Data"_s;
    ASSERT_EQ(runTool({u"build"_s, sampleFolder(), u"--out"_s, data}).exitCode, 0);
    const auto withoutLock = [](const QString& folder) {
        auto files = FolderBytes(folder);
        files.erase(u"tavelor.lock"_s);
        return files;
    };
    const auto before = withoutLock(data);
    for (const auto& c : tavelor::test::SpoiledExports()) {
        SCOPED_TRACE(c.what);
        const QString source = dir.path() + u"/src"_s;
        QDir(source).removeRecursively();
        CopyFolderFiles(sampleFolder(), source);
        const QString path = source + u"/"_s + c.file;
        WriteBytes(path, c.spoil(ReadBytes(path)));
        const ToolResult r = runTool({u"build"_s, source, u"--out"_s, data});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, u"書き出しファイルの見出し行に「"_s + c.column +
                             u"」の列がないため、データの変換を中止しました。"
                             u"文字コードを変えて保存し直していないか、先頭に余分な行がないか確かめてください。"
                             u"データフォルダーは元のままです: "_s +
                             QDir(source).absolutePath() + u"/"_s + c.file + u"\n"_s);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(withoutLock(data), before);
    }
}

TEST(BuildTool, ArgumentsAreChecked) {
    ScratchDir dir;
    struct Case {
        QStringList args;
        QString named;
    };
    const Case cases[] = {
        {{u"build"_s}, u"usage"_s},
        {{u"build"_s, dir.path()}, u"usage"_s},
        {{u"build"_s, dir.file(u"none"_s), u"--out"_s, dir.file(u"d"_s)}, u"none"_s},
        {{u"build"_s, dir.path(), u"--out"_s}, u"--out"_s},
        {{u"build"_s, dir.path(), u"--out"_s, dir.file(u"d"_s), u"--x"_s}, u"--x"_s},
        {{u"build"_s, dir.path(), u"--out"_s, dir.file(u"d"_s)}, u"御書本文.dat"_s},
        {{u"version"_s, u"x"_s}, u"usage"_s},
    };
    for (const Case& c : cases) {
        const ToolResult r = runTool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    const ToolResult version = runTool({u"version"_s});
    EXPECT_EQ(version.out, QStringList{VersionText()});
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(VersionText()).hasMatch());
}
