/*
 * Checks that TimeCaption counts ten seconds for each position, and that delay and duration read
 * alike except at position 0, where each has its own text.
 */
#include "TexteMulti.h"
#include "TimeCaption.h"

#include <gtest/gtest.h>

TEST(TimeCaptionTest, DelaysAndDurationsInMinutesAndSeconds)
{
    const QString s = TexteMulti(82);
    const QString min = TexteMulti(84);
    struct Case {
        int Position;
        QString Delay;
        QString Duration;
    };
    // Position 9 is 90 seconds, hence 1 minute 30; whole minutes keep their zero seconds, as at
    // position 6.
    const Case cases[] = {
        {0, TexteMulti(93), TexteMulti(83)},
        {1, "10" + s, "10" + s},
        {5, "50" + s, "50" + s},
        {6, "1" + min + "0" + s, "1" + min + "0" + s},
        {9, "1" + min + "30" + s, "1" + min + "30" + s},
        {12, "2" + min + "0" + s, "2" + min + "0" + s},
        {120, "20" + min + "0" + s, "20" + min + "0" + s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TimeCaption::Delay(c.Position), c.Delay) << c.Position;
        EXPECT_EQ(TimeCaption::Duration(c.Position), c.Duration) << c.Position;
    }
}
