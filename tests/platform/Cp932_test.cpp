#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

struct CodecCase {
    const char16_t* text;
    const char* bytes; // hex
};

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

} // namespace

TEST(Cp932, EncodesAndDecodesBothWays) {
    const CodecCase cases[] = {
        {u"ABC", "414243"},
        {u"\\", "5c"},          // the code page keeps the backslash
        {u"~", "7e"},
        {u"あ", "82a0"},
        {u"御書", "8ce48f91"},
        {u"ｱ", "b1"},           // half-width katakana: one byte
        {u"\uFF5E", "8160"},    // FULLWIDTH TILDE, where Shift_JIS has WAVE DASH
        {u"\uFF0D", "817c"},    // FULLWIDTH HYPHEN-MINUS, where Shift_JIS has MINUS SIGN
        {u"\uFFE0", "8191"},    // FULLWIDTH CENT SIGN
        {u"\u2225", "8161"},    // PARALLEL TO
        {u"①", "8740"},         // NEC special characters
        {u"髙", "fbfc"},        // IBM extension
        {u"", ""},
    };
    for (const CodecCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        int missing = -1;
        EXPECT_EQ(cp932::encode(text, &missing), hex(c.bytes)) << text.toStdString();
        EXPECT_EQ(missing, 0);
        int invalid = -1;
        EXPECT_EQ(cp932::decode(hex(c.bytes), &invalid), text) << c.bytes;
        EXPECT_EQ(invalid, 0);
    }
}

TEST(Cp932, UnmappableCharactersBecomeQuestionMarksAndAreCounted) {
    int missing = 0;
    EXPECT_EQ(cp932::encode(u"aé😀b", &missing), QByteArray("a??b"));
    EXPECT_EQ(missing, 2); // the surrogate pair is one character
}

TEST(Cp932, InvalidBytesDecodeToReplacementAndAreCounted) {
    int invalid = 0;
    // A lead byte at the end, and a lead byte with an impossible trail byte.
    const QString text = cp932::decode(hex("41" "8120" "82"), &invalid);
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(text.at(0), QChar(u'A'));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
}

TEST(Cp932, CodeOfACharacterAndBack) {
    EXPECT_EQ(cp932::code(QChar(u'A')), 0x41);
    EXPECT_EQ(cp932::code(QChar(u'あ')), 0x82A0);
    EXPECT_EQ(cp932::code(QChar(u'ん')), 0x82F1);
    EXPECT_EQ(cp932::code(QChar(u'亜')), 0x889F); // the first kanji
    EXPECT_EQ(cp932::code(QChar(u'é')), 0x3F);    // no code: as "?"
    EXPECT_FALSE(cp932::hasCode(QChar(u'é')));
    EXPECT_TRUE(cp932::hasCode(QChar(u'亜')));
    EXPECT_EQ(cp932::fromCode(0x82A0), QChar(u'あ'));
    EXPECT_EQ(cp932::fromCode(0x8160), QChar(0xFF5E));
    EXPECT_TRUE(cp932::fromCode(0x82F2).isNull()); // after "ん": unassigned
    EXPECT_TRUE(cp932::fromCode(0x81).isNull());   // a lead byte alone
    // The voiced form of a kana is the next code.
    EXPECT_EQ(cp932::fromCode(cp932::code(QChar(u'か')) + 1), QChar(u'が'));
}

TEST(Cp932, TruncatesOnACharacterBoundary) {
    EXPECT_EQ(cp932::truncateToBytes(u"abcdef", 4), QStringLiteral("abcd"));
    EXPECT_EQ(cp932::truncateToBytes(u"aあい", 4), QStringLiteral("aあ"));
    EXPECT_EQ(cp932::truncateToBytes(u"aあい", 5), QStringLiteral("aあい"));
    EXPECT_EQ(cp932::truncateToBytes(u"あい", 3), QStringLiteral("あ"));
    EXPECT_EQ(cp932::truncateToBytes(u"ｱｲｳ", 2), QStringLiteral("ｱｲ"));
}
