/*
 * Times the waits of an exchange and lets window events through meanwhile. EventWait measures from
 * its construction and hands out slices; SleepPause sleeps through them until it gets 0, and
 * PacedPump passes a pump call on only when enough time has gone by.
 */
#include "LinkWaits.h"

#include <algorithm>
#include <chrono>
#include <thread>

const char *TransferAbandoned::what() const noexcept
{
    return "transfer abandoned";
}

PacedPump::PacedPump(MessagePump *pump, Clock now)
    : Pump(pump)
    , Now(now ? std::move(now) : Clock(SteadyNow))
    , LastPump(Now())
{
}

void PacedPump::Turn()
{
    if (!Pump)
        return;
    if (Now() - LastPump < std::chrono::milliseconds(kEveryMs))
        return;
    Pump->PumpMessages();
    // The pump's own time counts: the next one comes kEveryMs after it ended.
    LastPump = Now();
}

EventWait::EventWait(MessagePump *pump, int limitMs, LinkClock now)
    : Pump(pump)
    , Now(now ? std::move(now) : LinkClock(SteadyNow))
    , Start(Now())
    , Limit(std::chrono::milliseconds(limitMs))
{
}

std::chrono::microseconds EventWait::Elapsed() const
{
    return Now() - Start;
}

int EventWait::NextSlice()
{
    if (Elapsed() >= Limit)
        return 0;
    if (Pump)
        Pump->PumpMessages();
    // Measured again because pumping takes time itself and may have used up the limit.
    const std::chrono::microseconds left = Limit - Elapsed();
    if (left <= std::chrono::microseconds::zero())
        return 0;
    // Rounded up, since 0 means the wait is over: 300 microseconds left give a slice of 1 ms.
    const std::int64_t leftMs = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<std::int64_t>(leftMs, kSliceMs));
}

void SleepPause::Wait(int milliseconds)
{
    EventWait wait(Pump, milliseconds, Now);
    for (int slice = wait.NextSlice(); slice > 0; slice = wait.NextSlice())
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
}
