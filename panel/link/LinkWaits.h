#pragma once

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

// The real pause: sleeps the calling thread.
class SleepPause : public TransferPause {
public:
    void Wait(int milliseconds) override;
};
