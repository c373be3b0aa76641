/*
 * Plays the far end of the link for the tests: a link that answers from a script, a USB device
 * driven by a shared state, and a started simulator. A test fills the USB state before the
 * transfers and reads its counters and written requests afterwards; bus, handles and clock hold
 * the same object. A write that the device takes notes its moment, and a read counts its answer's
 * delay from there. The frame builders supply replies to queue in either fake.
 */
#include "LinkTestSupport.h"

#include "Crc16.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

bool ScriptedLink::Send(const Trame &frame)
{
    // Recorded before the link's state matters, so a send on a closed link is in Sent too, though
    // it returns false.
    Sent.emplace_back(frame.Bytes(), frame.Bytes() + frame.Size());
    return Open;
}

TransferResult ScriptedLink::Receive()
{
    Reply.Clear();
    if (!Open)
        return TransferResult::NotOpen;
    if (Script.empty())
        return TransferResult::NoReply;
    const Step step = Script.front();
    Script.pop_front();
    if (step.Result == TransferResult::Ok)
        Reply.SetReceived(step.Bytes.data(), static_cast<int>(step.Bytes.size()));
    return step.Result;
}

namespace {

// The CRC covers the bytes already in the frame, so this step comes last. The low byte goes first:
// 0x4C80 is sent as 0x80 0x4C.
void AppendCrc(std::vector<std::uint8_t> &frame)
{
    const std::uint16_t crc = Crc16(frame.data(), static_cast<unsigned>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// When the device last took a request, and since when it has been asked to take the next one: the
// same for every handle, as they are one device.
struct FakeDeviceTimes {
    std::int64_t LastRequestAt = 0;
    std::optional<std::int64_t> WriteTriedSince;
};

class FakeDevice : public UsbDeviceHandle {
public:
    FakeDevice(std::shared_ptr<FakeUsbState> state, std::shared_ptr<FakeDeviceTimes> times)
        : State(std::move(state)), Times(std::move(times))
    {
    }
    ~FakeDevice() override { ++State->Closes; }

    int SetConfiguration(int) override { return State->ConfigurationResult; }
    int ClaimInterface(int) override
    {
        ++State->Claims;
        return State->ClaimResult;
    }
    int ReleaseInterface(int) override
    {
        ++State->Releases;
        return 0;
    }
    int BulkWrite(int, const std::uint8_t *bytes, int count, int timeoutMs) override
    {
        ++State->Writes;
        State->WriteLimits.push_back(timeoutMs);
        // The first try starts the stall and later tries keep that start. With a stall of 250 ms
        // and a limit of 100 ms, tries at 0 and 100 time out, and the one at 200 is taken at 250.
        if (!Times->WriteTriedSince)
            Times->WriteTriedSince = Now();
        if (!WaitFor(*Times->WriteTriedSince + State->StallNextWriteMs, timeoutMs))
            return kTimedOut;
        State->StallNextWriteMs = 0;
        Times->WriteTriedSince.reset();
        Times->LastRequestAt = Now();
        State->Written.emplace_back(bytes, bytes + count);
        return count;
    }
    int BulkRead(int, std::uint8_t *buffer, int size, int timeoutMs) override
    {
        ++State->Reads;
        State->ReadLimits.push_back(timeoutMs);
        const bool nothing = State->Silent || State->Answers.empty();
        // Without an answer the wait fails, so front() below is not reached on an empty queue. A
        // read that times out leaves its answer queued for a later read.
        if (!WaitFor(nothing ? kNever : Times->LastRequestAt + State->ReplyDelayMs, timeoutMs))
            return kTimedOut;
        const std::vector<std::uint8_t> answer = State->Answers.front();
        State->Answers.pop_front();
        const int copied = std::min<int>(size, static_cast<int>(answer.size()));
        std::copy(answer.begin(), answer.begin() + copied, buffer);
        return State->ReportedReadSize >= 0 ? State->ReportedReadSize : copied;
    }
    int Reset() override
    {
        ++State->Resets;
        return State->ResetResult;
    }

private:
    static constexpr int kTimedOut = -ETIMEDOUT;

    std::int64_t Now() const
    {
        return State->RealTime ? std::chrono::duration_cast<std::chrono::milliseconds>(SteadyNow()).count()
                               : State->ClockMs;
    }
    // Lets time pass until the moment comes or the time limit runs out; whether the moment came.
    bool WaitFor(std::int64_t moment, int timeoutMs)
    {
        const std::int64_t now = Now();
        // The moment is compared, not added to, so kNever cannot overflow. At 100 with a limit of
        // 50, moment 120 ends the wait at 120, moment 90 ends it at once, and moment 200 ends it
        // at 150 as a time-out.
        const std::int64_t end = moment <= now + timeoutMs ? std::max(moment, now) : now + timeoutMs;
        if (State->RealTime)
            std::this_thread::sleep_for(std::chrono::milliseconds(end - now));
        else
            State->ClockMs = end;
        return end == moment || moment <= now;
    }

    std::shared_ptr<FakeUsbState> State;
    std::shared_ptr<FakeDeviceTimes> Times;
};

class FakeBus : public UsbBus {
public:
    explicit FakeBus(std::shared_ptr<FakeUsbState> state) : State(std::move(state)) {}
    std::unique_ptr<UsbDeviceHandle> OpenDevice(int, int) override
    {
        if (!State->DevicePresent)
            return nullptr;
        ++State->Opens;
        return std::make_unique<FakeDevice>(State, Times);
    }

private:
    std::shared_ptr<FakeUsbState> State;
    std::shared_ptr<FakeDeviceTimes> Times = std::make_shared<FakeDeviceTimes>();
};

} // namespace

std::vector<std::uint8_t> PanelReply(std::uint8_t function, const std::vector<std::uint8_t> &data)
{
    std::vector<std::uint8_t> frame{255, function, static_cast<std::uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    AppendCrc(frame);
    return frame;
}

std::vector<std::uint8_t> PanelException(std::uint8_t function, std::uint8_t code)
{
    // The high bit marks an exception, so function 101 goes out as 0xE5; the code follows without
    // a count byte.
    std::vector<std::uint8_t> frame{255, static_cast<std::uint8_t>(function | 0x80), code};
    AppendCrc(frame);
    return frame;
}

std::vector<std::uint8_t> IdentifyReply(const std::string &name, int number, int major, int minor,
                                        const std::string &text)
{
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(name.size())};
    data.insert(data.end(), name.begin(), name.end());
    data.push_back(static_cast<std::uint8_t>(number));
    data.push_back(static_cast<std::uint8_t>(major));
    data.push_back(static_cast<std::uint8_t>(minor));
    std::string padded = text;
    // The text field is eight bytes whatever the text: SIMUL gets three zeros, a longer text is
    // cut. With the name SOLVANE the data is 1 + 7 + 3 + 8 = 19 bytes.
    padded.resize(8, '\0');
    data.insert(data.end(), padded.begin(), padded.end());
    return PanelReply(17, data);
}

QByteArray MakeImage(int size, int seed)
{
    QByteArray image(size, '\0');
    // From one 32-byte block to the next a value grows by 32 * 7 + 13 = 237, modulo 256. As 237 is
    // odd, the pattern repeats only after 256 blocks.
    for (int i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 7 + i / 32 * 13 + seed * 31) & 0xFF);
    if (size >= 8) {
        const std::uint32_t words[2] = {64, static_cast<std::uint32_t>(size)};
        // Both words replace the pattern, high byte first: a size of 256 is written as 0 0 1 0.
        for (int w = 0; w < 2; ++w)
            for (int b = 0; b < 4; ++b)
                image[w * 4 + b] = static_cast<char>(words[w] >> (24 - 8 * b));
    }
    return image;
}

std::unique_ptr<PanelSimulator> StartPanel(SimOptions options)
{
    auto panel = std::make_unique<PanelSimulator>(std::move(options));
    std::string error;
    if (!panel->Start(&error))
        return nullptr;
    return panel;
}

bool WaitForPanelBytes(const PanelSimulator &panel, std::uint64_t bytes, int boundMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The count is read before the deadline is checked, so bytes that came during the last sleep
    // still give true.
    while (panel.BytesSent() < bytes) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::unique_ptr<UsbBus> MakeFakeUsbBus(std::shared_ptr<FakeUsbState> state)
{
    return std::make_unique<FakeBus>(std::move(state));
}

LinkClock FakeUsbClock(std::shared_ptr<FakeUsbState> state)
{
    // The clock shares ownership of the state, so it may outlive the test's own pointer. With
    // RealTime it stands still, as WaitFor then leaves ClockMs alone.
    return [state = std::move(state)] { return std::chrono::milliseconds(state->ClockMs); };
}
