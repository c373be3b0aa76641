/*
 * Compares number texts with literal strings, passing the locale where the separator depends on
 * it, so the machine's settings play no part.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

namespace {

const QLocale French(QLocale::French, QLocale::France);

TEST(NumberText, ShortestTextDropsNeedlessDecimalsAndUsesTheLocaleSeparator)
{
    EXPECT_EQ(ShortestText(12.0f, French), "12");
    EXPECT_EQ(ShortestText(12.5f, French), "12,5");
    EXPECT_EQ(ShortestText(12.5f, QLocale::c()), "12.5");
    EXPECT_EQ(ShortestText(0.0f, French), "0");
    // A sum of 32-bit values shows as typed, not with the binary remainder.
    EXPECT_EQ(ShortestText(0.1f + 0.2f, French), "0,3");
}

TEST(NumberText, FixedTextRoundsToTheDecimalsWithoutGrouping)
{
    // The third decimal, 8, rounds 23.448 up; cutting it off would give 23,44.
    EXPECT_EQ(FixedText(23.448, 2, French), "23,45");
    EXPECT_EQ(FixedText(0, 2, French), "0,00");
    EXPECT_EQ(FixedText(1234.5, 2, French), "1234,50");
    EXPECT_EQ(FixedText(11.94376, 2, QLocale::c()), "11.94");
}

TEST(NumberText, MetresTextGivesTheNearestWholeMetre)
{
    // 458.787 goes up and 276.084 goes down, so neither cutting nor always rounding up passes
    // both.
    EXPECT_EQ(MetresText(458.787), "459");
    EXPECT_EQ(MetresText(276.084), "276");
    EXPECT_EQ(MetresText(1000), "1000");
    EXPECT_EQ(MetresText(0), "0");
}

} // namespace
