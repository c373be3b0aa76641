#include "LinkWaits.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *TransferAbandoned::what() const noexcept
{
    return "transfer abandoned";
}

PacedPump::PacedPump(MessagePump *pump, Clock now)
    : Pump(pump)
    , Now(now ? std::move(now) : Clock(SteadyMilliseconds))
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

EventWait::EventWait(MessagePump *pump, int limitMs, LinkClock now)
    : Pump(pump)
    , Now(now ? std::move(now) : LinkClock(SteadyMilliseconds))
    , Start(Now())
    , Limit(limitMs)
{
}

std::int64_t EventWait::Elapsed() const
{
    return Now() - Start;
}

int EventWait::NextSlice()
{
    if (Elapsed() >= Limit)
        return 0;
    if (Pump)
        Pump->PumpMessages();
    const std::int64_t left = Limit - Elapsed();
    return left <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left, kSliceMs));
}

void SleepPause::Wait(int milliseconds)
{
    EventWait wait(Pump, milliseconds, Now);
    for (int slice = wait.NextSlice(); slice > 0; slice = wait.NextSlice())
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
}
