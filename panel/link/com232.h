#pragma once

#include "LinkWaits.h"
#include "PanelLink.h"
#include "UniqueFd.h"

#include <QString>

#include <chrono>
#include <optional>


// Line parameters of a serial port: baud, data bits, parity ('n' none, 'e' even, 'o' odd,
// 'm' mark) and stop bits.
struct LineSettings {
    int Baud = 115200;
    int DataBits = 8;
    char Parity = 'm';
    int StopBits = 1;
    bool operator==(const LineSettings &) const = default;
};

// Reads the settings texts: an unreadable baud gives 115200 and unreadable data bits 8; the parity
// is the first letter, lower-cased (e, n, o; anything else is mark); "2" gives two stop bits,
// anything else one.
LineSettings ParseLineSettings(const QString &baud, const QString &dataBits, const QString &parity,
                               const QString &stopBits);

// The frame separator of the panel's framing: 3.5 character times (start bit, data bits, parity
// bit, stop bits) at these settings, in whole microseconds rounded up; 1823 at 19200 baud 8N1.
int FrameSilenceMicros(const LineSettings &settings);

// The serial link to the panel on a POSIX terminal device in raw mode. A reply ends as soon as it
// is a complete frame with a correct CRC; only a reply whose length cannot be known (an exception,
// garbage) waits for 200 ms of silence. A request goes out only after the line has been quiet for
// the frame separator since the last byte received. Every wait lets the window's events through
// between slices of at most EventWait::kSliceMs; their lengths, and the line's silence, are
// measured on the given clock (the steady clock when none is given).
class com232 : public PanelLink {
public:
    static constexpr int kDefaultTimeout = 2000;
    static constexpr int kSilenceMs = 200;

    com232(const QString &portName, const QString &baud, const QString &dataBits, const QString &parity,
           const QString &stopBits, LinkClock now = {});
    ~com232() override;
    com232(const com232 &) = delete;
    com232 &operator=(const com232 &) = delete;

    void SetPortName(const QString &name) { PortName = name; }
    // Whether the device path names a terminal device that is there.
    static bool PortExists(const QString &path);

    bool Open();
    bool IsOpen() const override { return Fd.Valid(); }
    void Close() override;
    bool Send(const Trame &frame) override;
    TransferResult Receive() override;
    const Trame &Received() const override { return ReceivedFrame; }

    // Milliseconds Receive waits for the first byte of a reply.
    void SetTimeout(int milliseconds) { Timeout = milliseconds; }
    // Called between the slices of every wait; null to wait without it.
    void SetMessagePump(MessagePump *pump) { Pump = pump; }
    // The line parameters the driver holds for the open port.
    std::optional<LineSettings> ReadLineSettings() const;

private:
    // What ReadAvailable and DiscardInput give for a line that hung up (the panel went away).
    static constexpr int kHungUp = -1;

    bool Configure();
    // Reads and drops what is waiting; 0, or kHungUp.
    int DiscardInput();
    void AwaitLineSilence();
    // Waits up to limitMs for something to read, the events let through meanwhile; false at the
    // limit, or at once when the line hung up.
    bool AwaitReadable(int limitMs);
    // Waits up to that long on the link's clock for something to read.
    bool WaitReadable(std::chrono::microseconds wait) const;
    // Whether the line hung up: the device went away, or the far end of a pseudo-terminal closed.
    bool HungUp() const;
    // Reads what is waiting, without blocking; notes when the last byte came. 0 when nothing
    // waits, kHungUp when the line hung up.
    int ReadAvailable(std::uint8_t *buffer, int size);

    QString PortName;
    LineSettings Pending;
    UniqueFd Fd;
    std::chrono::microseconds FrameSilence{0};
    std::optional<std::chrono::microseconds> LastByteAt; // of anything read, on the link's clock
    int Timeout = kDefaultTimeout;
    MessagePump *Pump = nullptr;
    LinkClock Now;
    Trame ReceivedFrame;
};
