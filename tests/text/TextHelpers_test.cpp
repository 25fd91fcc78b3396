#include "text/TextHelpers.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(ConvKakko, BringsBracketsAndPunctuationToOneWidth) {
    const QString source = QString::fromUtf16(u"（経）・｢品｣｡､「」");
    QString text = source;
    EXPECT_EQ(ConvKakko(text), QString::fromUtf16(u"(経)･「品」。、「」"));
    EXPECT_EQ(text, QString::fromUtf16(u"(経)･「品」。、「」")); // the argument itself too

    QString sutra = source;
    EXPECT_EQ(ConvKakko2(sutra), QString::fromUtf16(u"(経)・「品」。、「」"));
    EXPECT_EQ(sutra, QString::fromUtf16(u"(経)・「品」。、「」"));

    QString plain = QStringLiteral("abc");
    EXPECT_EQ(ConvKakko(plain), QStringLiteral("abc"));
}
