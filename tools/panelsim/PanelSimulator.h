#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A simulated panel on a pseudo-terminal: it answers Identify, WriteBlock into its memory, EndWrite
// (checking the CRC over the memory written) and ReadMemory, and can spoil its replies on purpose.
// Its frames are built here from the protocol's rules, not with the editor's frame code, so that a
// fault in one does not hide in the other.

enum class SimFault {
    None,
    Silent, // no reply
    BadCrc, // the reply's CRC is wrong
    Busy, // exception Busy, the request is not executed
    Exception, // exception with FaultPlan::Code, the request is not executed
    Garbage, // bytes that make no frame
    Split, // the reply comes in three pieces, SplitGapMs apart
    Long, // a well-formed reply of 65 bytes
    Chatter, // the line never stops: filler bytes all the time, no reply
    HangUp, // the panel goes away after the first half of its reply: the line hangs up for good
};

// Which replies the panel spoils, how and how often.
struct FaultPlan {
    SimFault Kind = SimFault::None;
    int Code = 0; // exception code for SimFault::Exception
    int AtBlock = -1; // only the WriteBlock of this block (its address / 32); -1: any request
    int AtRequest = 0; // only the n-th request received, from 1; 0: any request
    int Times = -1; // replies spoiled before the panel behaves again; -1: no end
};

struct SimOptions {
    std::string Name = "SOLVANE";
    int Number = 1;
    int Major = 1;
    int Minor = 0;
    std::string Text = "SIMUL";
    int Baud = 0; // paces requests and replies at this line's byte time (10 bits a byte); 0: at once
    int SplitGapMs = 100;
    std::size_t MemorySize = 1u << 20;
    FaultPlan Fault;
};

class PanelSimulator {
public:
    static constexpr std::uint8_t kAddress = 255;

    explicit PanelSimulator(SimOptions options);
    ~PanelSimulator();
    PanelSimulator(const PanelSimulator &) = delete;
    PanelSimulator &operator=(const PanelSimulator &) = delete;

    // Opens the pseudo-terminal and starts answering on a thread of its own.
    bool Start(std::string *error = nullptr);
    void Stop();
    const std::string &DevicePath() const { return Path; }

    std::vector<std::uint8_t> Memory(std::size_t from, std::size_t count) const;
    // The function code of every well-formed request received, in order.
    std::vector<std::uint8_t> Requests() const;
    // For every well-formed request that followed a reply, in order: microseconds from the moment
    // the panel began to write the last byte of its latest reply to the moment it read the
    // request's first byte. Both ends are taken on the safe side, so the line was quiet at least
    // this long.
    std::vector<std::int64_t> QuietBeforeRequests() const;
    // Bytes the panel has sent and received on the line.
    std::uint64_t BytesSent() const { return Sent; }
    std::uint64_t BytesReceived() const { return ReceivedBytes; }

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void HandleFrame(const std::vector<std::uint8_t> &frame, Clock::time_point firstByte);
    std::optional<std::vector<std::uint8_t>> Execute(const std::vector<std::uint8_t> &frame);
    bool FaultApplies(const std::vector<std::uint8_t> &frame);
    void SendReply(const std::vector<std::uint8_t> &reply, bool split);
    void WriteAll(const std::uint8_t *bytes, std::size_t count);
    void Chatter();
    void HangUp();

    SimOptions Options;
    std::string Path;
    int Master = -1; // -1 once the panel has hung up
    int Slave = -1; // kept open so that the line stays up between the editor's opens
    int StopPipe[2] = {-1, -1};
    std::thread Worker;
    std::atomic<bool> Running{false};
    std::atomic<std::uint64_t> Sent{0};
    std::atomic<std::uint64_t> ReceivedBytes{0};

    mutable std::mutex Lock;
    std::vector<std::uint8_t> Flash;
    std::vector<std::uint8_t> Log;
    std::vector<std::int64_t> Quiet;
    std::optional<Clock::time_point> LastReplyByteAt;
    std::size_t WrittenEnd = 0;
    int RequestNumber = 0;
    int FaultsLeft = -1;
};

// Reads the program's options; false with a message for anything it does not know.
bool ParseSimOptions(const std::vector<std::string> &args, SimOptions &options, std::string &error);
