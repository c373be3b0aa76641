/*
 * Turns a step position into seconds and then into text, with a separate fixed text for position
 * 0.
 */
#include "TimeCaption.h"

#include "TexteMulti.h"

namespace {

QString minutesAndSeconds(int seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + TexteMulti(82);
    // Position 9 is 90 seconds: 1 and 30. Position 6 still shows its 0 seconds.
    return QString::number(seconds / 60) + TexteMulti(84) + QString::number(seconds % 60) + TexteMulti(82);
}

} // namespace

QString TimeCaption::Delay(int position)
{
    if (position == 0)
        return TexteMulti(93);
    return minutesAndSeconds(position * kSecondsPerStep);
}

QString TimeCaption::Duration(int position)
{
    if (position == 0)
        return TexteMulti(83);
    return minutesAndSeconds(position * kSecondsPerStep);
}
