/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, and what
 * becomes of a character the code page lacks.
 */
#include "Cp1252.h"

#include <gtest/gtest.h>

namespace {

// Includes the byte values Windows-1252 leaves undefined, such as 0x81: they too must come back
// unchanged.
TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(Cp1252, KnownCharacters)
{
    struct Case {
        char16_t ch;
        int byte;
    };
    const Case cases[] = {{u'A', 0x41}, {0x20AC, 0x80}, {0x2019, 0x92}, {u'°', 0xB0},
                          {u'é', 0xE9}, {0x0178, 0x9F}, {0x0152, 0x8C}, {u'ÿ', 0xFF}};
    for (const Case &c : cases) {
        const QString text(QChar(c.ch));
        // Without the cast, bytes from 0x80 up would compare as negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(toCp1252(text).at(0)), c.byte) << int(c.ch);
        EXPECT_EQ(fromCp1252(toCp1252(text)), text);
    }
}

TEST(Cp1252, UnencodableBecomesQuestionMark)
{
    EXPECT_EQ(toCp1252(QString::fromUtf16(u"a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(isCp1252Encodable(QString::fromUtf16(u"\u4e2d")));
    EXPECT_TRUE(isCp1252Encodable(QString::fromUtf16(u"Zone n°3 – 5 €")));
}

} // namespace
