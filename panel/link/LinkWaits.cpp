#include "LinkWaits.h"

#include <chrono>
#include <thread>

PacedPump::PacedPump(MessagePump *pump, Clock now)
    : Pump(pump)
    , Now(now ? std::move(now) : Clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }))
    , LastPump(Now())
{
}

void PacedPump::Turn()
{
    if (!Pump)
        return;
    const std::int64_t now = Now();
    if (now - LastPump < kEveryMs)
        return;
    Pump->PumpMessages();
    // The pump's own time counts: the next one comes kEveryMs after it ended.
    LastPump = Now();
}

void SleepPause::Wait(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
