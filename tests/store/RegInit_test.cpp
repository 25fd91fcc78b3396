// The settings read at start and the initial bookmark file.

#include "store/RegInit.h"

#include "platform/Cp932.h"
#include "platform/Settings.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

class StartSettings : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        Store().DataPath = scratch.path() + u"/"_s;
    }
    void TearDown() override { ResetStore(); }
    QString ini() const { return scratch.file(u"vovaz.ini"_s); }

    // The sections of a stem as RegInit writes them.
    QString sections(const QString& stem, const QStringList& keysAndValues) const {
        QString text;
        for (int i = 1; i <= 10; ++i) {
            text += u"[%1%2]\r\n"_s.arg(stem).arg(i, 2, 10, QLatin1Char('0'));
            for (const QString& kv : keysAndValues)
                text += kv + u"\r\n"_s;
        }
        return text;
    }
    QString writings() const {
        const CorpusStore& s = Store();
        return sections(u"BMark"_s,
                        {u"Gk=0"_s, u"Kn=0"_s, u"CSel=11111111110"_s, u"Mpos=1"_s,
                         u"Lpos="_s + s.Mok(1, s.MokList(1)), u"T1=---"_s, u"T2=---"_s});
    }
    QString sutra() const {
        return sections(u"HMark"_s,
                        {u"Lpos=1"_s, u"Mpos="_s + Store().Hok(9, 1), u"T1=---"_s, u"T2=---"_s});
    }
    QString documents() const {
        const CorpusStore& s = Store();
        return sections(u"SMark"_s, {u"Mpos=1"_s, u"Lpos="_s + s.SMok(1, s.SMokList(1)),
                                     u"T1=---"_s, u"T2=---"_s});
    }

    ScratchDir scratch;
    IsolatedSettings settings;
};

} // namespace

TEST_F(StartSettings, OptionsComeFromTheStoreOrTheirDefaults) {
    struct Case {
        QString key;
        QString stored; // null: not stored
        QString expected;
    };
    const Case cases[] = {
        {u"AutoDiv"_s, QString(), u"1"_s}, {u"Itaiji"_s, u"0"_s, u"0"_s},
        {u"Helper"_s, QString(), u"1"_s},  {u"Gcm1"_s, u"1"_s, u"1"_s},
        {u"DispN"_s, u"3"_s, u"3"_s},      {u"BTFont"_s, QString(), u"0"_s},
        {u"GmL1"_s, u"abc"_s, u"16"_s},  // not a number: the default
        {u"GmL2"_s, u"20.5"_s, u"20"_s}, // halves to even
        {u"HmL1"_s, u"21.5"_s, u"22"_s},   {u"HmL2"_s, u"99999999999"_s, u"18"_s},
        {u"SmL1"_s, u" 24 "_s, u"24"_s},   {u"SmL2"_s, QString(), u"18"_s},
    };
    for (const Case& c : cases) {
        if (!c.stored.isNull())
            SaveSetting(u"@設定"_s, c.key, c.stored);
    }
    RegInit();
    const CorpusStore& s = Store();
    ASSERT_EQ(OptionKeys().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const OptionKey& o = OptionKeys()[i];
        EXPECT_EQ(QString::fromUtf16(o.key), cases[i].key);
        const QString value = o.text ? s.*o.text : QString::number(s.*o.number);
        EXPECT_EQ(value, cases[i].expected) << cases[i].key.toStdString();
    }
    EXPECT_EQ(s.IniPath, ini());
}

TEST_F(StartSettings, AnEmptyStoreGivesEveryDefault) {
    CorpusStore& s = Store();
    s.AutoDiv = s.Itaiji = s.Helper = s.Gcm1 = u"x"_s;
    s.DispN = s.BTFont = s.GmL1 = s.GmL2 = s.HmL1 = s.HmL2 = s.SmL1 = s.SmL2 = 7;
    RegInit();
    EXPECT_EQ(QStringList({s.AutoDiv, s.Itaiji, s.Helper, s.Gcm1}),
              QStringList({u"1"_s, u"1"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(std::vector<int>({s.DispN, s.BTFont, s.GmL1, s.GmL2, s.HmL1, s.HmL2, s.SmL1, s.SmL2}),
              std::vector<int>({0, 0, 16, 18, 16, 18, 16, 18}));
}

TEST_F(StartSettings, WithoutABookmarkFileThirtySectionsAreWritten) {
    RegInit();
    EXPECT_EQ(cp932::decode(ReadBytes(ini())), writings() + sutra() + documents());
    EXPECT_FALSE(Store().Mok(1, Store().MokList(1)).isEmpty());
}

TEST_F(StartSettings, OnlyTheMissingGroupsAreAdded) {
    // The writings' sections are there (with a saved bookmark), the sutra's
    // are not, the documents' are.
    const QByteArray mine = cp932::encode(
        u"[BMark01]\r\nGk=22\r\nT1=立正安国論\r\n; a comment\r\n\r\n[SMark01]\r\nLpos=7\r\n"_s);
    WriteBytes(ini(), mine);
    RegInit();
    EXPECT_EQ(ReadBytes(ini()), mine + cp932::encode(sutra()));
}

TEST_F(StartSettings, AWritingsSectionWithoutItsProbeKeyIsWrittenAgain) {
    WriteBytes(ini(), "[BMark01]\r\nT1=kept?\r\nMpos=9\r\n");
    RegInit();
    const QString text = cp932::decode(ReadBytes(ini()));
    // The keys there are overwritten, the missing ones added after them.
    const CorpusStore& s = Store();
    EXPECT_TRUE(text.startsWith(u"[BMark01]\r\nT1=---\r\nMpos=1\r\nGk=0\r\nKn=0\r\n"_s
                                u"CSel=11111111110\r\nLpos="_s +
                                s.Mok(1, s.MokList(1)) + u"\r\nT2=---\r\n[BMark02]\r\n"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(sutra() + documents()));
}
