// The cache build: its derived values, the order of its steps and
// corrections, the chronology links and their messages, and the staged
// commit that leaves the old caches alone when anything fails.

#include "store/CacheBuild.h"

#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/DataFolder.h"
#include "store/ExportFiles.h"
#include "store/StagedFiles.h"
#include "store/Store.h"
#include "strings/Query.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

using namespace tavelor;
using namespace Qt::StringLiterals;
using tavelor::test::CopyFolderFiles;
using tavelor::test::Fixture;
using tavelor::test::FolderBytes;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// Records the build's marks, messages and correction calls in one list.
class Recorder : public Notifier {
public:
    void notify(const QString& text) override { events << text; }
    void attach(CacheBuildOptions& options) {
        options.feedback.notifier = this;
        options.feedback.progress = [this] { events << u"*"_s; };
        const auto step = [this](const QString& name) {
            return [this, name](const BuildFeedback&) { events << name; };
        };
        options.corrections.FixVovaz = step(u"FixVovaz"_s);
        options.corrections.FixMok = step(u"FixMok"_s);
        options.corrections.SetDicBunrui = step(u"SetDicBunrui"_s);
        options.corrections.FixDic = step(u"FixDic"_s);
        options.corrections.FixNen = step(u"FixNen"_s);
        options.corrections.SetNenKanren = step(u"SetNenKanren"_s);
    }
    int marks() const { return static_cast<int>(events.count(u"*"_s)); }
    QStringList events;
};

// The small export corpus, copied into a scratch folder so that a test can
// change one file; the caches go into data/.
class MiniBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        CopyFolderFiles(Fixture(u"store/mini-export"_s), exports());
        Store().DataPath = data();
    }
    QString exports() const { return scratch.path() + u"/exports"_s; }
    QString data() const { return scratch.path() + u"/data/"_s; }
    CacheBuildOptions options() {
        CacheBuildOptions o;
        o.exportFolder = exports();
        o.cacheFolder = data();
        recorder.attach(o);
        return o;
    }
    void replaceExport(TableId id, const QString& text) {
        WriteBytes(ExportPath(id, exports()), u"\uFEFF"_s.toUtf8() + text.toUtf8());
    }
    ScratchDir scratch;
    Recorder recorder;
};

} // namespace

TEST(AddresseeMarks, MarkWomenAndGroups) {
    struct Case {
        const char16_t* exported;
        const char16_t* stored;
    };
    const Case cases[] = {
        {u"女房", u"女房/女人女性"},
        {u"尼.", u"尼/女人女性"},
        {u"夫妻", u"夫妻☆"},
        {u"兄弟", u"兄弟"},
        {u"兄弟並女房", u"兄弟並女房/女人女性☆☆"},
        {u"富木殿", u"富木殿"},
        {u"某.殿", u"某/女人女性殿"},
        {u"某殿及尼", u"某殿及尼/女人女性☆"},
        {u"上野殿夫妻並女房", u"上野殿夫妻並女房/女人女性☆☆"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        const QString exported = QString::fromUtf16(c.exported);
        EXPECT_EQ(AddresseeMarks(exported), QString::fromUtf16(c.stored)) << exported.toStdString();
    }
    // The two lists of exceptions start empty; given names they take effect.
    EXPECT_TRUE(AddresseeExceptedNames().isEmpty());
    EXPECT_TRUE(AddresseeCoupleDesignations().isEmpty());
    const QStringList excepted = {u"妙一"_s};
    const QStringList couples = {u"某殿夫婦"_s};
    EXPECT_EQ(AddresseeMarks(u"妙一及女房"_s, excepted, {}), u"妙一及女房/女人女性"_s);
    EXPECT_EQ(AddresseeMarks(u"某殿夫婦"_s, {}, couples), u"某殿夫婦☆"_s);
}

TEST(HeadwordPattern, AllHiraganaHeadwordsKeepTheirFirstCharacter) {
    const PatternFunction bracketEach = [](const QString& word) {
        QString out;
        for (QChar c : word)
            out += u"["_s + c + u"]"_s;
        return out;
    };
    struct Case {
        const char16_t* headword;
        const char16_t* pattern;
    };
    const Case cases[] = {
        {u"あい", u"あ[い]"},   {u"愛", u"[愛]"},     {u"あ", u"exported"},
        {u"アイ", u"[ア][イ]"}, {u"", u"exported"},   {u"ぁゔ", u"[ぁ][ゔ]"},
        {u"あゝ", u"[あ][ゝ]"}, {u"ぁん", u"ぁ[ん]"},
    };
    for (const Case& c : cases) {
        const QString headword = QString::fromUtf16(c.headword);
        EXPECT_EQ(HeadwordPattern(headword, u"exported"_s, bracketEach),
                  QString::fromUtf16(c.pattern))
            << headword.toStdString();
    }
}

TEST(ScrollLabel, FollowsTheScrollRowsOfTheSutraProper) {
    struct Case {
        int row;
        const char16_t* sutra;
        const char16_t* label;
    };
    const Case cases[] = {
        {1, u"妙法蓮華経", u""},          {211, u"妙法蓮華経", u""},
        {212, u"妙法蓮華経", u"巻第一"},  {576, u"妙法蓮華経", u"巻第一"},
        {577, u"妙法蓮華経", u"巻第二"},  {1961, u"妙法蓮華経", u"巻第六"},
        {2513, u"妙法蓮華経", u"巻第七"}, {2514, u"妙法蓮華経", u"巻第八"},
        {3000, u"妙法蓮華経", u"巻第八"}, {1000, u"無量義経", u""},
        {2600, u"観普賢菩薩行法経", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollLabel(c.row, QString::fromUtf16(c.sutra)), QString::fromUtf16(c.label))
            << c.row;
}

TEST(LinkChronology, MarksEvery2000Rows) {
    ResetStore();
    CorpusStore& s = Store();
    for (int r = 1; r <= 4500; ++r)
        s.Nen.set(14, r, u"記事"_s);
    s.NenItemCount = 4500;
    int marks = 0;
    BuildFeedback feedback;
    feedback.progress = [&] { ++marks; };
    LinkChronology(feedback);
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(s.Nen(24, 4500), u"0"_s);
    EXPECT_EQ(s.Nen(27, 4500), u"0"_s);
}

TEST_F(MiniBuild, StepsAndCorrectionsRunInOrder) {
    CacheBuildOptions o = options();
    CorpusStore& s = Store();
    // What each correction finds when it is called.
    o.corrections.FixVovaz = [&](const BuildFeedback&) {
        recorder.events << u"FixVovaz"_s;
        EXPECT_EQ(s.DatItemCount, 10);
        EXPECT_EQ(s.Dat(1, 1), u"901"_s); // the stored orders come later
    };
    o.corrections.FixDic = [&](const BuildFeedback&) {
        recorder.events << u"FixDic"_s;
        EXPECT_NE(s.Dic(8, 1), u"x1"_s); // the patterns are there
    };
    o.corrections.FixNen = [&](const BuildFeedback&) {
        recorder.events << u"FixNen"_s;
        EXPECT_EQ(s.NenItemCount, 10);
        EXPECT_EQ(s.HonItemCount, 1);
        EXPECT_EQ(s.Nen(24, 1), QString()); // not linked yet
    };
    o.corrections.SetNenKanren = [&](const BuildFeedback&) {
        recorder.events << u"SetNenKanren"_s;
        EXPECT_EQ(s.Nen(24, 1), QString());
    };
    s.ConvBusy = 1;
    QString error;
    ASSERT_TRUE(ReadDataFirst(o, &error)) << error.toStdString();

    QStringList expected = {u"FixVovaz"_s};
    for (int i = 0; i < 12; ++i) // eleven orders and the cache
        expected << u"*"_s;
    expected << u"FixMok"_s << u"*"_s << u"SetDicBunrui"_s << u"*"_s << u"*"_s << u"FixDic"_s
             << u"*"_s;
    for (int i = 0; i < 8; ++i) // Hok Sok Kam Hon Tyu, SDat twice, SMok
        expected << u"*"_s;
    expected << u"*"_s; // Nek
    expected << u"FixNen"_s << u"*"_s << u"SetNenKanren"_s << u"*"_s << u"Dat見つからない 19999"_s
             << u"Mok見つからない19999"_s << u"SMok見つからない 9"_s << u"*"_s;
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(recorder.marks(), 28);

    EXPECT_EQ(s.ConvBusy, 0);
    EXPECT_EQ(s.Gk, 35);
    EXPECT_EQ(s.Itaiji, u"1"_s);
    for (const TableDef& def : TableDefs())
        EXPECT_FALSE(s.table(def.id).loadIncomplete);
    EXPECT_EQ(s.DataLoaded, (std::array<int, 11>{}));
}

TEST_F(MiniBuild, TablesAreNormalisedAndDerived) {
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    const CorpusStore& s = Store();

    // Writings: brackets, the appendix category, the last unit's note.
    EXPECT_EQ(s.DatItemCount, 10);
    EXPECT_EQ(s.Dat(8, 2), u"本文(一)"_s);
    EXPECT_EQ(s.Dat(7, 10), u"6"_s);
    EXPECT_EQ(s.Dat(7, 9), u"3"_s);
    EXPECT_EQ(s.Dat(8, 10), QString());
    EXPECT_EQ(s.Dat(8, 3), u"本文二収録しておりません"_s);
    EXPECT_EQ(s.Dat(35, 3), u"300.1"_s);
    EXPECT_EQ(s.Dat(48, 2), u"覚え"_s);

    // Records: addressee marks and brackets.
    EXPECT_EQ(s.MokItemCount, 3);
    EXPECT_EQ(s.MokItemCount0, 3);
    EXPECT_EQ(s.Mok(13, 1), u"女房/女人女性"_s);
    EXPECT_EQ(s.Mok(13, 2), u"兄弟並女房/女人女性☆☆"_s);
    EXPECT_EQ(s.Mok(13, 3), u"尼/女人女性"_s);
    EXPECT_EQ(s.Mok(14, 1), u"(甲抄の解題)"_s);

    // Dictionary: headword patterns; a one-hiragana or empty headword keeps
    // the exported field.
    const QStringList patterns = {u"あ"_s + ItaiExpand(u"い"_s, true), ItaiExpand(u"愛"_s, true),
                                  u"x3"_s, ItaiExpand(u"アイ"_s, true), u"x5"_s};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(s.Dic(8, r), patterns[r - 1]) << r;
    EXPECT_EQ(s.Dic(3, 2), u"愛"_s);
    EXPECT_EQ(s.Dic(7, 1), u"(愛)の意。"_s);

    // Sutra: scroll labels replace the exported note; its own brackets.
    EXPECT_EQ(s.Hok(31, 1), QString());
    EXPECT_EQ(s.Hok(13, 1), u"如是我聞(一時)"_s);
    EXPECT_EQ(s.Hok(15, 1), u"是くの如きを我聞きき・一時"_s);
    EXPECT_EQ(s.Hok(36, 2), u"覚え。"_s);
    EXPECT_EQ(s.SokItemCount, 2);
    EXPECT_EQ(s.Sok(4, 2), u"正宗分"_s);
    EXPECT_EQ(s.KamItemCount, 2);

    // Documents: refine counters "0", row 0 empty but for the order count.
    EXPECT_EQ(s.SDatItemCount, 5);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(s.SDat(14, r), u"0"_s) << r;
    for (int f = 0; f <= 14; ++f) {
        if (f != 1) {
            EXPECT_EQ(s.SDat(f, 0), QString()) << f;
        }
    }
    EXPECT_EQ(s.SDat(9, 2), u"本文(一)"_s);
    EXPECT_EQ(s.SMok(12, 1), u"0"_s);
    EXPECT_EQ(s.SMok(12, 2), u"0"_s);
    EXPECT_EQ(s.SMok(9, 1), u"(甲)"_s);

    // Every table numbers its rows in memory, as a load does.
    for (const TableDef& def : TableDefs()) {
        for (int r = 1; r <= s.itemCount(def.id); ++r)
            EXPECT_EQ(s.table(def.id)(0, r), QString::number(r));
    }
}

TEST_F(MiniBuild, StoredOrdersOfEveryEdition) {
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    const CorpusStore& s = Store();
    // Worked out from the fixture: a unit is in an edition's order when it has
    // a page there and a text (unit 8 has none; the last unit's placeholder
    // text was emptied); pages sort as "00003.01" < "00003.05" < "00003.10".
    struct Order {
        int field;
        std::vector<int> rows;
    };
    const Order orders[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 9}},  // system order
        {5, {4, 6, 5, 1, 2, 3, 9}},     // 定本: 3.01 3.05 3.1 10.01 10.05 11.01 24.02
        {16, {7, 9, 1, 2, 3, 4, 5, 6}}, // 新定
        {17, {}},
        {41, {}},
        {42, {}},
        {43, {}},
        {44, {}},
        {45, {}},                       // not in the export
        {46, {7, 9, 4, 5, 6}},          // 対録
        {47, {4, 5, 6, 7, 9, 1, 2, 3}}, // 集成: 100.01 ... 300.1
    };
    for (const Order& o : orders) {
        EXPECT_EQ(s.Dat(o.field, 0), QString::number(o.rows.size())) << o.field;
        for (size_t i = 0; i < o.rows.size(); ++i)
            EXPECT_EQ(s.Dat(o.field, static_cast<int>(i) + 1), QString::number(o.rows[i]))
                << o.field << " " << i;
    }
    // Row 0 holds the eleven counts and nothing else.
    for (int f = 0; f <= 53; ++f) {
        if (f != 1 && f != 5 && f != 16 && f != 17 && (f < 41 || f > 47)) {
            EXPECT_EQ(s.Dat(f, 0), QString()) << f;
        }
    }
    // Rows past a count keep what the export put there.
    EXPECT_EQ(s.Dat(1, 9), u"909"_s);
    EXPECT_EQ(s.Dat(5, 8), u"接8"_s);
    EXPECT_EQ(s.Dat(46, 6), u"注6"_s);
    EXPECT_EQ(s.Dat(46, 10), u"注10"_s);
    // The build ends in edition 35, with its order in the view; an empty
    // second text was filled from the first.
    EXPECT_EQ(s.Gk, 35);
    ASSERT_EQ(s.DatOrderCount, 8);
    EXPECT_EQ(s.DatOrder(1), 4);
    EXPECT_EQ(s.DatOrder(8), 3);
    EXPECT_EQ(s.Dat(9, 2), u"本文(一)"_s);

    // Documents: the lines with a kanbun text, in row order.
    EXPECT_EQ(s.SDat(1, 0), u"4"_s);
    EXPECT_EQ(s.SDatOrderCount, 4);
    const char16_t* lines[] = {u"1", u"2", u"4", u"5"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(s.SDat(1, i), QString::fromUtf16(lines[i - 1])) << i;
    EXPECT_EQ(s.SDat(1, 5), u"5"_s); // past the count: as exported

    // Dictionary views: every entry listed; the count in row 1's headword cell.
    EXPECT_EQ(s.DicListCount, 5);
    EXPECT_EQ(s.Dic(3, 1), u"5"_s);
}

TEST_F(MiniBuild, ChronologyLinks) {
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    const CorpusStore& s = Store();
    struct Row {
        int row;
        const char16_t* related; // field 19 after the build
        const char16_t* link;    // field 24
        const char16_t* record;  // field 27
    };
    const Row rows[] = {
        {1, u"", u"4", u"2"},            // unit, its record by writing number
        {2, u"番号新加-36", u"1", u"1"}, // "新加" rewritten, record by system number
        {3, u"記事新加", u"0", u"0"},    // system number 0; "新加" not leading: kept
        {4, u"", u"0", u"0"},            // empty
        {5, u"", u"0", u"0"},            // 50000 and above
        {6, u"", u"2", u"2"},            // a document number replaces the unit
        {7, u"番号x", u"0", u"0"},       // no such unit, no such record
        {8, u"番号新加1番号新加2", u"0", u"0"}, // no such document; every "新加" rewritten
        {9, u"", u"8", u"3"},            // a unit without text still links
        {10, u"", u"10", u"0"},          // no record with the appendix number
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.Nen(19, r.row), QString::fromUtf16(r.related)) << r.row;
        EXPECT_EQ(s.Nen(24, r.row), QString::fromUtf16(r.link)) << r.row;
        EXPECT_EQ(s.Nen(27, r.row), QString::fromUtf16(r.record)) << r.row;
        EXPECT_EQ(s.Nen(26, r.row), u"0"_s) << r.row;
    }
    EXPECT_EQ(s.Nen(14, 1), u"乙書を著す(一)"_s);
    EXPECT_EQ(s.Nen(24, 10), u"10"_s);
}

TEST_F(MiniBuild, CachesAndExportsLandTogether) {
    CacheBuildOptions o = options();
    o.copyExports = true;
    QString error;
    ASSERT_TRUE(ReadDataFirst(o, &error)) << error.toStdString();
    for (const TableDef& def : TableDefs()) {
        const QString stem = QString::fromUtf16(def.stem);
        EXPECT_TRUE(QFile::exists(data() + stem + u".dax"_s)) << stem.toStdString();
        EXPECT_EQ(ReadBytes(data() + stem + u".dat"_s), ReadBytes(ExportPath(def.id, exports())));
    }
    EXPECT_FALSE(QDir(data() + StagedFiles::stagingFolderName()).exists());
    EXPECT_FALSE(QFile::exists(data() + u"ver.dax"_s));

    // The caches load back to the same tables.
    const int dat = Store().DatItemCount;
    const QString unit = Store().Dat(8, 2);
    ResetStore();
    Store().DataPath = data();
    for (int group = 0; group <= 6; ++group)
        ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
    EXPECT_EQ(Store().DatItemCount, dat);
    EXPECT_EQ(Store().Dat(8, 2), unit);
    EXPECT_EQ(Store().SokItemCount, 2);
    EXPECT_EQ(Store().Nen(24, 6), u"2"_s);
}

TEST_F(MiniBuild, ADictionaryWithCategoriesIsNotRecategorised) {
    QString text = u"\"辞基本No\",\"見出項目\",\"分類\",\"事類\"\r\n"_s;
    for (int r = 1; r <= 25; ++r)
        text += QStringLiteral("%1,\"語%1\",1,\"御書\"\r\n").arg(r);
    replaceExport(TableId::Dic, text);
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    EXPECT_FALSE(recorder.events.contains(u"SetDicBunrui"_s));
    EXPECT_EQ(recorder.marks(), 28);
}

TEST_F(MiniBuild, ScrollLabelsOverALongSutra) {
    QString text = u"\"法華No.\",\"経名\",\"備考\"\r\n"_s;
    for (int r = 1; r <= 2600; ++r)
        text += QStringLiteral("%1,\"%2\",\"x\"\r\n")
                    .arg(r)
                    .arg(r == 1000 ? u"無量義経"_s : u"妙法蓮華経"_s);
    replaceExport(TableId::Hok, text);
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    const CorpusStore& s = Store();
    EXPECT_EQ(s.HokItemCount, 2600);
    EXPECT_EQ(s.Hok(31, 211), QString());
    EXPECT_EQ(s.Hok(31, 212), u"巻第一"_s);
    EXPECT_EQ(s.Hok(31, 999), u"巻第三"_s);
    EXPECT_EQ(s.Hok(31, 1000), QString());
    EXPECT_EQ(s.Hok(31, 2514), u"巻第八"_s);
    EXPECT_EQ(s.Hok(31, 2600), u"巻第八"_s);
}

TEST_F(MiniBuild, AFailureLeavesTheOldCachesAsTheyWere) {
    // Old caches and version file from an earlier build.
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    WriteBytes(data() + u"ver.dax"_s, "0.9.0\r\n");
    const auto before = FolderBytes(data());
    // Twelve caches, the fingerprints of the three memo caches, ver.dax.
    ASSERT_EQ(before.size(), 16u);

    // The chronology, built last, ends inside a record.
    replaceExport(TableId::Nen, u"\"年基礎No\",\"年表No\",\"事項\"\r\n1,1,\"甲\"\r\n2,2\r\n"_s);
    recorder.events.clear();
    ResetStore();
    Store().DataPath = data();
    Store().ConvBusy = 1;
    EXPECT_FALSE(ReadDataFirst(options(), &error));
    EXPECT_TRUE(error.contains(u"年表.dat"_s)) << error.toStdString();
    EXPECT_EQ(FolderBytes(data()), before);
    EXPECT_EQ(recorder.marks(), 25); // every table before the chronology was built
    EXPECT_EQ(Store().ConvBusy, 0);
    for (const TableDef& def : TableDefs())
        EXPECT_TRUE(Store().table(def.id).loadIncomplete);
    EXPECT_FALSE(WriteCache(TableId::Dat, &error));
}

TEST_F(MiniBuild, ACommitThatCannotFinishPutsEveryOldCacheBack) {
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    // The last cache to be replaced cannot be: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(data() + u"年表.dax"_s));
    WriteBytes(data() + u"年表.dax/keep"_s, "x");
    const auto before = FolderBytes(data());

    replaceExport(TableId::Dat, u"\"ｼｽﾃﾑNo.\",\"ｼｽﾃﾑ版御書\"\r\n1,\"新\"\r\n"_s);
    ResetStore();
    Store().DataPath = data();
    EXPECT_FALSE(ReadDataFirst(options(), &error));
    EXPECT_TRUE(error.contains(u"年表.dax"_s)) << error.toStdString();
    EXPECT_EQ(FolderBytes(data()), before);
}

TEST_F(MiniBuild, AMissingExportIsNamedAndACreatedFolderRemoved) {
    ASSERT_TRUE(QFile::remove(ExportPath(TableId::SMok, exports())));
    QString error;
    EXPECT_FALSE(ReadDataFirst(options(), &error));
    EXPECT_TRUE(error.contains(u"史料目次.dat"_s)) << error.toStdString();
    EXPECT_FALSE(QDir(data()).exists());
}

TEST_F(MiniBuild, ACommitKilledHalfWayIsUndoneByTheNextStart) {
    QString error;
    ASSERT_TRUE(ReadDataFirst(options(), &error)) << error.toStdString();
    const auto before = FolderBytes(data());
    // What a commit killed after its second move leaves: its list; the
    // writings cache replaced (the old one under its second name); the sutra
    // cache's second name made, the new one not yet moved; a file that had
    // no old one moved in; the chronology not reached.
    const QString staging = data() + StagedFiles::stagingFolderName() + u"/"_s;
    const QString backup = staging + u".old/"_s;
    WriteBytes(backup + StagedFiles::rollbackListName(),
               "old 御書本文.dax\nnew 追加.dax\nold 法華経.dax\nold 年表.dax\n");
    ASSERT_TRUE(QFile::rename(data() + u"御書本文.dax"_s, backup + u"御書本文.dax"_s));
    WriteBytes(data() + u"御書本文.dax"_s, "new writings");
    WriteBytes(data() + u"追加.dax"_s, "new file");
    ASSERT_TRUE(QFile::copy(data() + u"法華経.dax"_s, backup + u"法華経.dax"_s));
    WriteBytes(staging + u"法華経.dax"_s, "new sutra");
    WriteBytes(staging + u"年表.dax"_s, "new chronology");

    RemoveDataFolderLeftovers(data());
    EXPECT_EQ(FolderBytes(data()), before);
    EXPECT_FALSE(QDir(staging).exists());
    // Nothing left to undo.
    EXPECT_FALSE(FinishInterruptedCommit(data()));
}
