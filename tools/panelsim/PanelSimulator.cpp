/*
 * Plays a panel at the far end of a serial line, on a pseudo-terminal, with planned faults. A
 * worker thread in Run gathers bytes into frames; HandleFrame logs each request and picks the
 * fault, Execute works on the in-memory flash, and SendReply paces the answer. Lock guards the
 * flash, the log and the timings, which other threads read as copies. Start must succeed before
 * anything is answered, and Stop ends the thread before closing the descriptors it uses.
 */
#include "PanelSimulator.h"

#include "Crc16.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint8_t kIdentify = 17;
constexpr std::uint8_t kReadMemory = 100;
constexpr std::uint8_t kWriteBlock = 101;
constexpr std::uint8_t kEndWrite = 102;
constexpr int kBlock = 32;
// Bounds a whole reply: address, function, count and two CRC bytes take 5, leaving 59 for data.
constexpr int kFrameMax = 64;
// A request left incomplete this long is dropped, as a receiver resynchronises on a pause.
constexpr int kResyncMs = 50;

// Whole frame length, with address, function and CRC taking 4 bytes: a block write is 4 + 4 of
// memory address + 32 of data = 40. An unknown function gives -1, as only a pause can show where
// its frame ends.
int RequestLength(std::uint8_t function)
{
    switch (function) {
    case kIdentify: return 4;
    case kReadMemory: return 10;
    case kWriteBlock: return 40;
    case kEndWrite: return 6;
    default: return -1;
    }
}

// Low byte first, so a CRC of 0x4B37 goes out as 37 4B. It must be computed before either byte is
// appended.
void AppendCrc(std::vector<std::uint8_t> &frame)
{
    const std::uint16_t crc = Crc16(frame.data(), static_cast<unsigned>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool CrcHolds(const std::vector<std::uint8_t> &frame)
{
    // Also keeps size() - 2 below from wrapping round on a shorter frame.
    if (frame.size() < 3)
        return false;
    const std::uint16_t crc = Crc16(frame.data(), static_cast<unsigned>(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

// The count field is one byte, so data must stay below 256 bytes.
std::vector<std::uint8_t> Reply(std::uint8_t function, const std::vector<std::uint8_t> &data)
{
    std::vector<std::uint8_t> frame(3 + data.size());
    frame[0] = PanelSimulator::kAddress;
    frame[1] = function;
    frame[2] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    AppendCrc(frame);
    return frame;
}

// The function's high bit marks a refusal: 100 (0x64) comes back as 0xE4, followed by the code.
std::vector<std::uint8_t> ExceptionReply(std::uint8_t function, std::uint8_t code)
{
    std::vector<std::uint8_t> frame{PanelSimulator::kAddress, static_cast<std::uint8_t>(function | 0x80), code};
    AppendCrc(frame);
    return frame;
}

// High byte first, unlike the CRC. The caller must make sure that the frame reaches at + 3.
std::uint32_t Word32(const std::vector<std::uint8_t> &frame, std::size_t at)
{
    return (std::uint32_t(frame[at]) << 24) | (std::uint32_t(frame[at + 1]) << 16) | (std::uint32_t(frame[at + 2]) << 8)
        | frame[at + 3];
}

int MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

} // namespace

// Flash starts as all 0xFF, as erased flash memory reads. It is sized from the member, since the
// parameter has been moved from.
PanelSimulator::PanelSimulator(SimOptions options)
    : Options(std::move(options))
    , Flash(Options.MemorySize, 0xFF)
    , FaultsLeft(Options.Fault.Times)
{
}

// Destroying a std::thread that is still joinable would end the program.
PanelSimulator::~PanelSimulator()
{
    Stop();
}

bool PanelSimulator::Start(std::string *error)
{
    const auto fail = [&](const char *what) {
        // The message is built before Stop, whose close calls may change errno. Stop then releases
        // whatever had been opened so far.
        if (error)
            *error = std::string(what) + ": " + std::strerror(errno);
        Stop();
        return false;
    };
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Master < 0)
        return fail("posix_openpt");
    if (::grantpt(Master) != 0 || ::unlockpt(Master) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (::ptsname_r(Master, name, sizeof name) != 0)
        return fail("ptsname");
    Path = name;
    // Held open for the simulator's lifetime, so that the master does not see a hang-up whenever
    // the editor closes its own end.
    Slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Slave < 0)
        return fail("open slave");
    // Raw until the editor sets the line itself: no echo of what it writes.
    termios tio{};
    if (::tcgetattr(Slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(Slave, TCSANOW, &tio);
    }
    // WriteAll and Chatter count on a full line returning at once instead of blocking the worker.
    if (::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK) != 0)
        return fail("fcntl");
    if (::pipe2(StopPipe, O_CLOEXEC) != 0)
        return fail("pipe");
    // Set before the thread starts, because Run leaves its loop when it reads false.
    Running = true;
    Worker = std::thread([this] { Run(); });
    return true;
}

void PanelSimulator::Stop()
{
    // The byte in the pipe wakes a waiting poll at once. The join must precede the closing, or the
    // worker could use a closed descriptor. A repeated call finds no thread and only -1
    // descriptors, so it does nothing.
    if (Worker.joinable()) {
        Running = false;
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(StopPipe[1], &stop, 1);
        Worker.join();
    }
    for (int *fd : {&Master, &Slave, &StopPipe[0], &StopPipe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// A start past the end gives an empty result, and a range running past the end is cut there.
std::vector<std::uint8_t> PanelSimulator::Memory(std::size_t from, std::size_t count) const
{
    const std::lock_guard guard(Lock);
    if (from >= Flash.size())
        return {};
    const std::size_t end = std::min(Flash.size(), from + count);
    return {Flash.begin() + static_cast<std::ptrdiff_t>(from), Flash.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Function codes in order of arrival, including requests a fault left unanswered; frames with a
// bad CRC are not in it.
std::vector<std::uint8_t> PanelSimulator::Requests() const
{
    const std::lock_guard guard(Lock);
    return Log;
}

// Microseconds from the last reply to the next request's first byte. Requests before the first
// reply add no entry, so this can be shorter than Requests.
std::vector<std::int64_t> PanelSimulator::QuietBeforeRequests() const
{
    const std::lock_guard guard(Lock);
    return Quiet;
}

void PanelSimulator::Run()
{
    std::vector<std::uint8_t> pending;
    Clock::time_point firstByte{};
    Clock::time_point lastByte{};
    const bool chatter = Options.Fault.Kind == SimFault::Chatter;
    while (Running && Master >= 0) {
        pollfd fds[2] = {{Master, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        // With a partial request pending, waking every 5 ms notices the 50 ms pause soon after it
        // is reached.
        const int wait = chatter ? 1 : pending.empty() ? 100 : 5;
        if (::poll(fds, 2, wait) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN)
            break;
        if (fds[0].revents & POLLIN) {
            std::uint8_t bytes[256];
            const ssize_t n = ::read(Master, bytes, sizeof bytes);
            if (n > 0) {
                if (pending.empty())
                    firstByte = Clock::now();
                lastByte = Clock::now();
                pending.insert(pending.end(), bytes, bytes + n);
                ReceivedBytes += static_cast<std::uint64_t>(n);
            }
        }
        if (chatter)
            Chatter();

        // One read can bring several requests, so whole frames are taken until too little is left.
        // Master is tested again because a HangUp fault closes it inside HandleFrame.
        while (Master >= 0 && pending.size() >= 2) {
            const int length = RequestLength(pending[1]);
            const bool quiet = MsBetween(lastByte, Clock::now()) >= kResyncMs;
            if (length < 0 || static_cast<int>(pending.size()) < length) {
                // An unknown function: its frame ends with the pause after it.
                if (quiet && length < 0 && CrcHolds(pending) && pending[0] == kAddress)
                    HandleFrame(pending, firstByte);
                if (quiet)
                    pending.clear();
                break;
            }
            const std::vector<std::uint8_t> frame(pending.begin(), pending.begin() + length);
            pending.erase(pending.begin(), pending.begin() + length);
            // A damaged request gets no answer, as on any shared line.
            if (frame[0] == kAddress && CrcHolds(frame))
                HandleFrame(frame, firstByte);
            // Bytes left over belong to the next request; their own arrival time was not kept, so
            // the present time serves.
            firstByte = Clock::now();
        }
    }
}

// Needs Lock held and RequestNumber already raised, so AtRequest counts from 1. AtBlock 3 matches
// a block write to address 96. A negative FaultsLeft never runs out; a positive one drops by one
// with each fault.
bool PanelSimulator::FaultApplies(const std::vector<std::uint8_t> &frame)
{
    const FaultPlan &fault = Options.Fault;
    if (fault.Kind == SimFault::None || fault.Kind == SimFault::Chatter || FaultsLeft == 0)
        return false;
    if (fault.AtBlock >= 0
        && (frame[1] != kWriteBlock || Word32(frame, 2) != static_cast<std::uint32_t>(fault.AtBlock) * kBlock))
        return false;
    if (fault.AtRequest > 0 && RequestNumber != fault.AtRequest)
        return false;
    if (FaultsLeft > 0)
        --FaultsLeft;
    return true;
}

void PanelSimulator::HandleFrame(const std::vector<std::uint8_t> &frame, Clock::time_point firstByte)
{
    bool faulty = false;
    {
        const std::lock_guard guard(Lock);
        Log.push_back(frame[1]);
        if (LastReplyByteAt)
            Quiet.push_back(std::chrono::duration_cast<std::chrono::microseconds>(firstByte - *LastReplyByteAt).count());
        ++RequestNumber;
        faulty = FaultApplies(frame);
    }
    if (Options.Fault.Kind == SimFault::Chatter)
        return;
    // Ten bits per byte on the line: at 9600 baud a byte takes 1041 µs, so a 40-byte request is
    // held until 41.64 ms after its first byte.
    if (Options.Baud > 0) {
        // The request has not all arrived before its last byte's time on the line.
        const auto byteTime = std::chrono::microseconds(10'000'000 / Options.Baud);
        std::this_thread::sleep_until(firstByte + byteTime * static_cast<int>(frame.size()));
    }
    const SimFault kind = faulty ? Options.Fault.Kind : SimFault::None;
    // The faults answered in this switch return before Execute, so the flash stays untouched. The
    // later ones act on a request that has already taken effect: a block write with a BadCrc reply
    // is stored all the same.
    switch (kind) {
    case SimFault::Silent:
        return;
    case SimFault::Busy:
        SendReply(ExceptionReply(frame[1], 6), false);
        return;
    case SimFault::Exception:
        SendReply(ExceptionReply(frame[1], static_cast<std::uint8_t>(Options.Fault.Code)), false);
        return;
    case SimFault::Garbage: {
        const std::vector<std::uint8_t> garbage{0x13, 0x37, 0x42, 0x00, 0x99, 0xAB, 0x5A};
        SendReply(garbage, false);
        return;
    }
    default:
        break;
    }
    const std::optional<std::vector<std::uint8_t>> answer = Execute(frame);
    if (!answer)
        return;
    std::vector<std::uint8_t> reply = *answer;
    if (kind == SimFault::HangUp) {
        WriteAll(reply.data(), reply.size() / 2);
        HangUp();
        return;
    }
    // Flipping bits with a nonzero mask always changes the byte, so the check is sure to fail.
    if (kind == SimFault::BadCrc)
        reply.back() ^= 0x5A;
    // 60 data bytes make a frame of 65, one over kFrameMax, with a valid CRC.
    if (kind == SimFault::Long)
        reply = Reply(frame[1], std::vector<std::uint8_t>(kFrameMax + 1 - 5, 0x33));
    SendReply(reply, kind == SimFault::Split);
}

std::optional<std::vector<std::uint8_t>> PanelSimulator::Execute(const std::vector<std::uint8_t> &frame)
{
    const std::uint8_t function = frame[1];
    const std::lock_guard guard(Lock);
    switch (function) {
    case kIdentify: {
        std::vector<std::uint8_t> data{static_cast<std::uint8_t>(Options.Name.size())};
        data.insert(data.end(), Options.Name.begin(), Options.Name.end());
        data.push_back(static_cast<std::uint8_t>(Options.Number));
        data.push_back(static_cast<std::uint8_t>(Options.Major));
        data.push_back(static_cast<std::uint8_t>(Options.Minor));
        // The text field has a fixed width: longer text is cut to 8 bytes, shorter text filled
        // with zeros.
        std::string text = Options.Text.substr(0, 8);
        text.resize(8, '\0');
        data.insert(data.end(), text.begin(), text.end());
        return Reply(function, data);
    }
    case kReadMemory: {
        const std::uint32_t address = Word32(frame, 2);
        const int count = (frame[6] << 8) | frame[7];
        // At most 59 bytes fit a reply. The 64-bit sum keeps an address near the top of the 32-bit
        // range from wrapping past the check.
        if (count + 5 > kFrameMax || std::uint64_t(address) + std::uint64_t(count) > Flash.size())
            return ExceptionReply(function, 2);
        return Reply(function, {Flash.begin() + address, Flash.begin() + address + count});
    }
    case kWriteBlock: {
        const std::uint32_t address = Word32(frame, 2);
        if (std::uint64_t(address) + kBlock > Flash.size())
            return ExceptionReply(function, 3);
        std::copy(frame.begin() + 6, frame.begin() + 6 + kBlock, Flash.begin() + address);
        // Keeps the highest end reached, whatever the order of the blocks: writes at 64 and then 0
        // leave 96.
        WrittenEnd = std::max<std::size_t>(WrittenEnd, address + kBlock);
        return Reply(function, {});
    }
    case kEndWrite: {
        // Sent high byte first, unlike the frame's own CRC. It covers the flash from 0 to
        // WrittenEnd, gaps included.
        const std::uint16_t expected = static_cast<std::uint16_t>((frame[2] << 8) | frame[3]);
        const std::uint16_t actual = Crc16(Flash.data(), static_cast<unsigned>(WrittenEnd));
        // Cleared on a mismatch too, so the next transfer is measured afresh.
        WrittenEnd = 0;
        return actual == expected ? Reply(function, {}) : ExceptionReply(function, 255);
    }
    default:
        return ExceptionReply(function, 1);
    }
}

// Gives up after two seconds or on Stop, so a reader that takes nothing cannot hold the worker;
// the rest of the bytes is then dropped.
void PanelSimulator::WriteAll(const std::uint8_t *bytes, std::size_t count)
{
    std::size_t done = 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(2);
    while (done < count && Running && Clock::now() < giveUp) {
        const ssize_t n = ::write(Master, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            Sent += static_cast<std::uint64_t>(n);
            continue;
        }
        pollfd out{Master, POLLOUT, 0};
        ::poll(&out, 1, 10);
    }
}

void PanelSimulator::SendReply(const std::vector<std::uint8_t> &reply, bool split)
{
    // Noted before the write: the editor cannot have the last byte any earlier.
    const auto writeLast = [this](const std::uint8_t *bytes, std::size_t count) {
        {
            const std::lock_guard guard(Lock);
            LastReplyByteAt = Clock::now();
        }
        WriteAll(bytes, count);
    };
    if (split) {
        // A 37-byte reply goes out as 12, 12, 12 and 1; one under 3 bytes still advances by 1.
        const std::size_t third = std::max<std::size_t>(1, reply.size() / 3);
        for (std::size_t at = 0; at < reply.size(); at += third) {
            if (at > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(Options.SplitGapMs));
            const std::size_t count = std::min(third, reply.size() - at);
            if (at + count < reply.size())
                WriteAll(reply.data() + at, count);
            else
                writeLast(reply.data() + at, count);
        }
        return;
    }
    if (Options.Baud <= 0) {
        writeLast(reply.data(), reply.size());
        return;
    }
    const auto byteTime = std::chrono::microseconds(10'000'000 / Options.Baud);
    // Each byte's time is counted from the start, so a late wake-up does not add to the delays
    // after it.
    Clock::time_point next = Clock::now();
    for (std::size_t i = 0; i < reply.size(); ++i) {
        std::this_thread::sleep_until(next);
        if (i + 1 < reply.size())
            WriteAll(&reply[i], 1);
        else
            writeLast(&reply[i], 1);
        next += byteTime;
    }
}

void PanelSimulator::HangUp()
{
    // Closing the master end hangs the terminal up: the editor's end reads nothing more, ever, and
    // polls as hung up. The panel answers no more.
    for (int *fd : {&Master, &Slave}) {
        ::close(*fd);
        *fd = -1;
    }
}

void PanelSimulator::Chatter()
{
    // Fills what the line takes without waiting, so that the loop still sees the stop request.
    const std::uint8_t filler[64] = {};
    // A full line makes the write fail or fall short; what did not fit is dropped.
    const ssize_t n = ::write(Master, filler, sizeof filler);
    if (n > 0)
        Sent += static_cast<std::uint64_t>(n);
}
