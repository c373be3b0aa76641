#pragma once

#include "LinkWaits.h"
#include "PanelLink.h"
#include "PanelSimulator.h"
#include "TransferView.h"
#include "UsbBus.h"

#include <QByteArray>
#include <QStringList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

// The panel's scan waits 250 ms for a port's first byte; a simulator thread on a machine busy with
// other tests can miss that, so the tests that expect a panel to answer give it longer.
inline constexpr int kPatientScan = 3000;

// Keeps what the exchange would have shown in the transfer window.
class RecordingTransferView : public TransferView {
public:
    void AddLine(const QString &line) override
    {
        Lines.append(line);
        History.append(line);
    }
    void ClearMemo() override { Lines.clear(); }
    void SetTransferProgress(int position, int maximum) override
    {
        Position = position;
        Maximum = maximum;
        Progress.push_back({position, maximum});
    }
    void SetBusyCursor(bool busy) override { BusyDepth += busy ? 1 : -1; }

    QStringList Lines; // the memo as it stands
    QStringList History; // every line ever added
    int Position = 0;
    int Maximum = 0;
    std::vector<std::pair<int, int>> Progress; // every position shown, with its maximum
    int BusyDepth = 0;
};

// A clock on which time passes only while the window's events go through: each call of the pump
// takes EventWait::kSliceMs of it, and nothing else moves it. A wait of known length on it lets
// the events through a known number of times, whatever the machine's load.
class PumpedClock : public MessagePump {
public:
    void PumpMessages() override
    {
        ++Pumps;
        NowMs += EventWait::kSliceMs;
        Readings = 0;
    }
    // A wait that stopped calling the pump would never end on this clock: after that many
    // readings without a pump it jumps an hour ahead, so that the count of pumps tells it.
    LinkClock Clock()
    {
        return [this] { return std::chrono::milliseconds(++Readings > 100000 ? NowMs + 3600000 : NowMs); };
    }

    int Pumps = 0;
    std::int64_t NowMs = 0;

private:
    int Readings = 0;
};

// Pauses that return at once and remember how long they would have lasted.
class RecordingPause : public TransferPause {
public:
    void Wait(int milliseconds) override { Waits.push_back(milliseconds); }
    std::vector<int> Waits;
};

// A link that answers from a script: each Receive takes the next step (a result, and for Ok the
// reply bytes); past the script it stays silent.
class ScriptedLink : public PanelLink {
public:
    struct Step {
        TransferResult Result;
        std::vector<std::uint8_t> Bytes;
    };

    bool IsOpen() const override { return Open; }
    void Close() override { Open = false; }
    bool Send(const Trame &frame) override;
    TransferResult Receive() override;
    const Trame &Received() const override { return Reply; }

    void Answer(std::vector<std::uint8_t> frame) { Script.push_back({TransferResult::Ok, std::move(frame)}); }
    void Silence() { Script.push_back({TransferResult::NoReply, {}}); }

    bool Open = true;
    std::deque<Step> Script;
    std::vector<std::vector<std::uint8_t>> Sent;
    Trame Reply;
};

// Frames as the panel sends them: address, function code, count of data bytes, data, CRC.
std::vector<std::uint8_t> PanelReply(std::uint8_t function, const std::vector<std::uint8_t> &data);
std::vector<std::uint8_t> PanelException(std::uint8_t function, std::uint8_t code);
std::vector<std::uint8_t> IdentifyReply(const std::string &name, int number = 1, int major = 1, int minor = 0,
                                        const std::string &text = "SIMUL");

// A configuration image of the given size whose header states that size; the rest is a pattern
// that differs from block to block.
QByteArray MakeImage(int size, int seed = 1);

// A simulated panel started for one test.
std::unique_ptr<PanelSimulator> StartPanel(SimOptions options = {});

// Waits, within a bound, until the panel has sent at least that many bytes.
bool WaitForPanelBytes(const PanelSimulator &panel, std::uint64_t bytes, int boundMs = 3000);

// The USB buses as a test wants them: no device, or one device whose calls are scripted. Its
// transfers take time as a device's do: a read waits for its answer, a write for the device to take
// the request, each until its time limit at most, and one that runs out gives libusb's time-out
// (-ETIMEDOUT). That time passes on ClockMs, at once, or with RealTime on the steady clock, the
// transfers really blocking.
struct FakeUsbState {
    bool DevicePresent = false;
    int ConfigurationResult = 0;
    int ClaimResult = 0;
    int ResetResult = 0;
    bool Silent = false; // reads get nothing
    int ReportedReadSize = -1; // a read that claims this many bytes; -1: the answer's size
    std::deque<std::vector<std::uint8_t>> Answers;
    std::vector<std::vector<std::uint8_t>> Written;

    bool RealTime = false;
    std::int64_t ClockMs = 0; // the time that passes without RealTime
    int ReplyDelayMs = 0; // an answer comes this long after the request before it was taken
    int StallNextWriteMs = 0; // the next request is taken this long after its first try, then at once

    int Opens = 0;
    int Closes = 0;
    int Claims = 0;
    int Releases = 0;
    int Resets = 0;
    int Reads = 0;
    int Writes = 0;
    std::vector<int> ReadLimits; // the time limit of every read, in ms
    std::vector<int> WriteLimits;
};

std::unique_ptr<UsbBus> MakeFakeUsbBus(std::shared_ptr<FakeUsbState> state);
// The time of the device without RealTime, for the link's tries.
LinkClock FakeUsbClock(std::shared_ptr<FakeUsbState> state);
