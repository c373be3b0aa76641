#pragma once

#include "WaitClock.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// The waits of an exchange, given from outside so that a test runs them without sleeping. The
// window has one thread: every wait of an exchange is cut into short slices with the window's
// events let through between them (through the pump its link is given), so that the window keeps
// painting and answering while the panel is waited for.

// Never going back; an empty one is the steady clock.
using LinkClock = WaitClock;

// A pause between an exception or a silence and the next request.
class TransferPause {
public:
    virtual ~TransferPause() = default;
    virtual void Wait(int milliseconds) = 0;
};

// Lets the window's events through while an exchange waits.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    // May throw TransferAbandoned: the work with the panel then stops where it stands.
    virtual void PumpMessages() = 0;
};

// What a pump throws when the work with the panel must stop at once (the editor's session ends):
// every wait is left where it stands and no further request goes out, as when the line is cut.
class TransferAbandoned : public std::exception {
public:
    const char *what() const noexcept override;
};

// Lets the window's events through at a steady pace. A link that answers at once never waits long,
// and the window would stay as it was drawn (a question just answered stays over it) for the whole
// transfer; pumping after every frame instead would slow a fast link down. Turn() pumps once
// kEveryMs have passed since its last pump: called between exchanges, it holds the window at most
// kEveryMs plus one exchange. Given to the links as their pump, it paces the slices of their waits
// too, which then hold the window at most kEveryMs plus one slice.
class PacedPump : public MessagePump {
public:
    static constexpr std::int64_t kEveryMs = 10;
    using Clock = LinkClock;

    explicit PacedPump(MessagePump *pump, Clock now = {});
    void Turn();
    void PumpMessages() override { Turn(); }

private:
    MessagePump *Pump;
    Clock Now;
    std::chrono::microseconds LastPump;
};

// One wait of an exchange, up to a time limit, cut into slices of at most kSliceMs; the events go
// through before each slice. A wait that is over within its first slice costs one call of the pump.
class EventWait {
public:
    static constexpr int kSliceMs = 10;

    EventWait(MessagePump *pump, int limitMs, LinkClock now = {});
    // Lets the events through, then gives how long the next slice may wait: 1 to kSliceMs
    // milliseconds, never past the limit; 0, without pumping, once the limit has passed.
    int NextSlice();

private:
    std::chrono::microseconds Elapsed() const;

    MessagePump *Pump;
    LinkClock Now;
    std::chrono::microseconds Start;
    std::chrono::microseconds Limit;
};

// The real pause: waits on the calling thread, the events let through between its slices; its
// length is measured on the given clock.
class SleepPause : public TransferPause {
public:
    explicit SleepPause(MessagePump *pump = nullptr, LinkClock now = {}) : Pump(pump), Now(std::move(now)) {}
    void Wait(int milliseconds) override;

private:
    MessagePump *Pump;
    LinkClock Now;
};
