/*
 * Reads the monotonic clock, cut to whole microseconds: 1999 ns gives 1.
 */
#include "WaitClock.h"

std::chrono::microseconds SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}
