#pragma once

#include <cstdint>
#include <functional>

// The waits of an exchange, given from outside so that a test runs them without sleeping.

// A blocking pause between an exception or a silence and the next request.
class TransferPause {
public:
    virtual ~TransferPause() = default;
    virtual void Wait(int milliseconds) = 0;
};

// Keeps the window responsive while the serial link waits for a reply.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    virtual void PumpMessages() = 0;
};

// Lets the window's events through at a steady pace while a transfer runs. A link that answers at
// once never waits, so it never pumps on its own, and the window stays as it was drawn (a question
// just answered stays over it) for the whole transfer; pumping after every frame instead would slow
// a fast link down. Turn() pumps once kEveryMs have passed since its last pump: called between
// exchanges, it holds the window at most kEveryMs plus one exchange.
class PacedPump {
public:
    static constexpr std::int64_t kEveryMs = 20;
    // Milliseconds, never going back; none: the steady clock.
    using Clock = std::function<std::int64_t()>;

    explicit PacedPump(MessagePump *pump, Clock now = {});
    void Turn();

private:
    MessagePump *Pump;
    Clock Now;
    std::int64_t LastPump;
};

// The real pause: sleeps the calling thread.
class SleepPause : public TransferPause {
public:
    void Wait(int milliseconds) override;
};
