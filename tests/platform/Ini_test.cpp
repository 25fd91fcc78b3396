/*
 * Checks reading and writing of ini files in code page 932, one value at a time or several at
 * once. Each test works in its own scratch folder, mostly on a file from writeFixture or one that
 * PutIni creates, and then looks at the result through GetIni or at the raw bytes. The byte
 * comparisons matter because a write must leave the lines it does not concern as they were.
 */
#include "platform/Cp932.h"
#include "platform/Ini.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// [BMark01] and [bmark01] differ only in case and both hold Gk, so a lookup that took the last
// match would give 99 instead of 29. The blanks around T1 and the quotes of T2 are there for the
// reading rules; changing any line affects several tests.
const char16_t* kFixture = u"; しおり\r\n"
                           u"[BMark01]\r\n"
                           u"Gk=29\r\n"
                           u"  T1 = 立正安国論 \r\n"
                           u"T2=\"引用\"\r\n"
                           u"\r\n"
                           u"[HMark01]\r\n"
                           u"Mpos=12\r\n"
                           u"[bmark01]\r\n"
                           u"Gk=99\r\n";

// Encodes the text first, so the Japanese values lie on disk as code page 932 and not as UTF-8.
QString writeFixture(const ScratchDir& dir) {
    const QString path = dir.file(QStringLiteral("vovaz.ini"));
    WriteBytes(path, cp932::encode(QString::fromUtf16(kFixture)));
    return path;
}

} // namespace

TEST(Ini, ReadsWithProfileRules) {
    ScratchDir dir;
    const QString path = writeFixture(dir);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Mpos stands in [HMark01] only, so asking [BMark01] for it shows that a search ends with its
    // section.
    const Case cases[] = {
        {"BMark01", "Gk", "29"},           // the first section of the name wins
        {"bmark01", "gk", "29"},           // names match without regard to case
        {"BMark01", "T1", "立正安国論"},   // blanks around name and value go
        {"BMark01", "T2", "引用"},         // quotes go
        {"HMark01", "Mpos", "12"},
        {"BMark01", "Mpos", "def"},        // missing key
        {"SMark01", "Gk", "def"},          // missing section
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetIni(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                         QStringLiteral("def")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
    // A file that does not exist reads like a missing key: the default comes back.
    EXPECT_EQ(GetIni(dir.file(QStringLiteral("none.ini")), QStringLiteral("BMark01"),
                     QStringLiteral("Gk"), QStringLiteral("---")),
              QStringLiteral("---"));
}

TEST(Ini, WriteReplacesOneLineAndKeepsTheRestByteForByte) {
    ScratchDir dir;
    const QString path = writeFixture(dir);
    const QByteArray before = ReadBytes(path);
    // Section and key are spelled unlike the file on purpose. The header keeps its own spelling,
    // while the replaced line takes the caller's: "Gk=29" becomes "gk=3".
    ASSERT_TRUE(PutIni(path, QStringLiteral("BMARK01"), QStringLiteral("gk"), QStringLiteral("3")));
    QByteArray expected = before;
    // Touches one place only, since the later section has Gk=99.
    expected.replace("Gk=29", "gk=3");
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(Ini, WriteAddsAMissingKeyAfterTheSectionsLastLine) {
    ScratchDir dir;
    const QString path = writeFixture(dir);
    ASSERT_TRUE(PutIni(path, QStringLiteral("HMark01"), QStringLiteral("Lpos"), QStringLiteral("7")));
    const QString text = cp932::decode(ReadBytes(path));
    // The new line has to land before the next header; at the end of the file it would belong to
    // [bmark01].
    EXPECT_TRUE(text.contains(QStringLiteral("[HMark01]\r\nMpos=12\r\nLpos=7\r\n[bmark01]")));
    EXPECT_EQ(GetIni(path, QStringLiteral("HMark01"), QStringLiteral("Lpos"), QString()),
              QStringLiteral("7"));
}

TEST(Ini, WriteCreatesFileAndSection) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("new.ini"));
    ASSERT_TRUE(PutIni(path, QStringLiteral("SMark01"), QStringLiteral("T1"), QStringLiteral("史料")));
    // The second section goes straight after the first, with no blank line between them.
    ASSERT_TRUE(PutIni(path, QStringLiteral("SMark02"), QStringLiteral("T1"), QStringLiteral("---")));
    EXPECT_EQ(ReadBytes(path),
              cp932::encode(u"[SMark01]\r\nT1=史料\r\n[SMark02]\r\nT1=---\r\n"));
}

TEST(Ini, ALineBreakInAValueBecomesABlank) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("b.ini"));
    // A break inside the value would end its line and leave the rest as a line of its own. CR LF
    // counts as one break and gives one blank, not two.
    ASSERT_TRUE(PutIni(path, QStringLiteral("B"), QStringLiteral("T1"), QStringLiteral("一\r\n二\n三")));
    EXPECT_EQ(GetIni(path, QStringLiteral("B"), QStringLiteral("T1"), QString()),
              QStringLiteral("一 二 三"));
}

TEST(Ini, LongValuesAreCutOnACharacterBoundary) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("long.ini"));
    // At most 254 bytes of a value come back, counted in code page 932 and not in characters.
    ASSERT_TRUE(PutIni(path, QStringLiteral("B"), QStringLiteral("A"), QString(300, QLatin1Char('x'))));
    EXPECT_EQ(GetIni(path, QStringLiteral("B"), QStringLiteral("A"), QString()),
              QString(254, QLatin1Char('x')));
    // 253 bytes of ASCII then a two-byte character: 255 bytes would split it.
    const QString nearCap = QString(253, QLatin1Char('y')) + QStringLiteral("経経");
    ASSERT_TRUE(PutIni(path, QStringLiteral("B"), QStringLiteral("K"), nearCap));
    EXPECT_EQ(GetIni(path, QStringLiteral("B"), QStringLiteral("K"), QString()),
              QString(253, QLatin1Char('y')));
    // 252 + 2 = 254 bytes just fit, so the first kanji stays and the second goes.
    const QString fits = QString(252, QLatin1Char('y')) + QStringLiteral("経経");
    ASSERT_TRUE(PutIni(path, QStringLiteral("B"), QStringLiteral("F"), fits));
    EXPECT_EQ(GetIni(path, QStringLiteral("B"), QStringLiteral("F"), QString()),
              QString(252, QLatin1Char('y')) + QStringLiteral("経"));
}

TEST(Ini, AFileWithoutAFinalLineEndGetsOneBeforeANewSection) {
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("n.ini"));
    // Without the added line end the header would run on as "x=1[B]" and the section would not be
    // found.
    WriteBytes(path, "[A]\r\nx=1");
    ASSERT_TRUE(PutIni(path, QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_EQ(ReadBytes(path), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
}

TEST(Ini, SeveralWritesInOneEndAsOneWriteEach) {
    ScratchDir dir;
    const QString one = writeFixture(dir);
    const QString many = dir.file(QStringLiteral("many.ini"));
    // Both files must start from the same bytes, so the copy is taken before any write.
    WriteBytes(many, ReadBytes(one));
    // The values depend on their order: the second SMark09 entry must find the section the first
    // one made, and the last Lpos must replace the 7 with 8 and not add a second line.
    const QList<IniValue> values = {
        {QStringLiteral("HMark01"), QStringLiteral("Lpos"), QStringLiteral("7")},
        {QStringLiteral("bmark01"), QStringLiteral("GK"), QStringLiteral("0")},
        {QStringLiteral("SMark09"), QStringLiteral("T1"), QStringLiteral("---")},
        {QStringLiteral("SMark09"), QStringLiteral("T2"), QStringLiteral("二\n行")},
        {QStringLiteral("HMark01"), QStringLiteral("Lpos"), QStringLiteral("8")},
    };
    for (const IniValue& v : values)
        ASSERT_TRUE(PutIni(one, v.section, v.key, v.value));
    // One call for the whole list must leave the same bytes as the five single writes above.
    ASSERT_TRUE(PutIniValues(many, values));
    EXPECT_EQ(ReadBytes(many), ReadBytes(one));
}
