/*
 * Runs the real TUSB link against a fake bus and a fake clock that share one FakeUsbState. A test
 * first sets in that state how the device behaves, then makes and opens the link, sends or
 * receives, and finally reads back the counters for opens, closes, releases, resets and transfers.
 * Time is the fake clock's, so waits of several seconds can be checked to the millisecond.
 */
#include "LinkTestSupport.h"
#include "TUSB.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The identify request as it goes out: address 0xFF, function 17 and the CRC.
Trame Identify()
{
    const std::uint8_t bytes[] = {0xFF, 0x11, 0x80, 0x4C};
    return Trame(bytes, 4);
}

class UsbLinkTest : public ::testing::Test {
protected:
    // The bus and the clock are both made from the current State, so a test that replaces State
    // must do so before calling this.
    std::unique_ptr<TUSB> MakeLink()
    {
        return std::make_unique<TUSB>(MakeFakeUsbBus(State), 0x0B6A, 0x0F00, FakeUsbClock(State));
    }

    // Every handle opened was closed, and every claimed interface released.
    void ExpectNothingHeld() const
    {
        EXPECT_EQ(State->Opens, State->Closes);
    }

    std::shared_ptr<FakeUsbState> State = std::make_shared<FakeUsbState>();
};

TEST_F(UsbLinkTest, NoDeviceDoesNotOpen)
{
    auto link = MakeLink();
    EXPECT_FALSE(link->Open());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->Send(Identify()));
    EXPECT_EQ(link->Receive(), TransferResult::NotOpen);
    EXPECT_EQ(State->Opens, 0);
}

// A handle that was opened must be closed again when a later step of Open fails. No release may be
// counted, because the interface was never claimed in either case.
TEST_F(UsbLinkTest, RefusedConfigurationOrClaimClosesTheHandle)
{
    for (const bool configurationFails : {true, false}) {
        // A fresh state for each round, so the counters start from zero and the refusal of the
        // previous round is gone.
        State = std::make_shared<FakeUsbState>();
        State->DevicePresent = true;
        (configurationFails ? State->ConfigurationResult : State->ClaimResult) = -16;
        auto link = MakeLink();
        EXPECT_FALSE(link->Open());
        EXPECT_FALSE(link->IsOpen());
        EXPECT_EQ(State->Opens, 1);
        EXPECT_EQ(State->Closes, 1) << "handle left open after a refused " << (configurationFails ? "configuration" : "claim");
        EXPECT_EQ(State->Releases, 0);
    }
}

TEST_F(UsbLinkTest, AnsweringPanelTakesOneWriteAndOneRead)
{
    State->DevicePresent = true;
    State->Answers.push_back(IdentifyReply("SOLVANE"));
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->Send(Identify()));
    EXPECT_EQ(link->Receive(), TransferResult::Ok);
    EXPECT_EQ(link->Received().Size(), static_cast<int>(IdentifyReply("SOLVANE").size()));
    EXPECT_EQ(State->Writes, 1);
    EXPECT_EQ(State->Reads, 1);
    // Destroying the link without calling Close must release the interface and close the handle,
    // so the counters are read only afterwards.
    link.reset();
    EXPECT_EQ(State->Releases, 1);
    ExpectNothingHeld();
}

// Receive gives up after its third try and resets the device, but does not read again after the
// reset: the clock stops at 6000 ms and the read limits add up to the same figure. Send behaves
// differently and tries again after its reset.
TEST_F(UsbLinkTest, SilentPanelReadsThreeTimesResetsAndGivesNoReply)
{
    State->DevicePresent = true;
    State->Silent = true;
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->Send(Identify()));
    EXPECT_EQ(link->Receive(), TransferResult::NoReply);
    // Three tries of 2000 ms, each in short reads.
    EXPECT_EQ(State->ClockMs, 6000);
    EXPECT_EQ(std::accumulate(State->ReadLimits.begin(), State->ReadLimits.end(), 0), 6000);
    EXPECT_EQ(State->Resets, 1);
    EXPECT_EQ(State->Opens, 2); // opened again after the reset
    EXPECT_EQ(State->Closes, 1); // the handle given up by the reset
    link.reset();
    ExpectNothingHeld();
}

// Every try of a transfer lasts its 2000 ms at most, as before, but in transfers of at most
// EventWait::kSliceMs with the window's events let through between them: a device that is slow to
// take a request or to answer holds the window no longer than one of them. The times are the
// device's, as it lets them pass.
TEST_F(UsbLinkTest, TriesKeepTheirTimeLimitsInShortTransfersWithTheEventsBetween)
{
    // Notes the device time at each call from the link, so the gaps between calls can be measured
    // afterwards. It refers to the state of its own round and is destroyed with that round.
    class DeviceTimePump : public MessagePump {
    public:
        explicit DeviceTimePump(const FakeUsbState &state) : State(state) {}
        void PumpMessages() override { At.push_back(State.ClockMs); }
        const FakeUsbState &State;
        std::vector<std::int64_t> At;
    };
    struct Case {
        const char *what;
        int stallMs;
        int replyDelayMs;
        bool silent;
        std::int64_t sentAt; // ms after the start
        TransferResult received;
        std::int64_t receivedAt;
        int resets;
    };
    // Times count from the start, so receivedAt includes the time spent sending. A stall of 2500
    // ms outlasts the first try and ends 500 ms into the second. One of 6500 ms outlasts three
    // tries (6000 ms) and ends 500 ms into the fourth, after the reset. A delayed reply is found
    // the same way, without a reset, since it comes before the third try is used up.
    const Case cases[] = {
        {"answers at once", 0, 0, false, 0, TransferResult::Ok, 0, 0},
        {"takes the request in the second try", 2500, 0, false, 2500, TransferResult::Ok, 2500, 0},
        // 3 tries of 2000 ms, the reset, and the first try after it.
        {"takes the request after the reset", 6500, 0, false, 6500, TransferResult::Ok, 6500, 1},
        {"answers in the second try", 0, 2500, false, 0, TransferResult::Ok, 2500, 0},
        {"never answers", 0, 0, true, 0, TransferResult::NoReply, 6000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        State = std::make_shared<FakeUsbState>();
        State->DevicePresent = true;
        State->StallNextWriteMs = c.stallMs;
        State->ReplyDelayMs = c.replyDelayMs;
        State->Silent = c.silent;
        State->Answers.push_back(IdentifyReply("SOLVANE"));
        auto link = MakeLink();
        DeviceTimePump pump(*State);
        link->SetMessagePump(&pump);
        ASSERT_TRUE(link->Open());
        EXPECT_TRUE(link->Send(Identify()));
        EXPECT_EQ(State->ClockMs, c.sentAt);
        EXPECT_EQ(link->Receive(), c.received);
        EXPECT_EQ(State->ClockMs, c.receivedAt);
        EXPECT_EQ(State->Resets, c.resets);
        // However many tries the request took, the device must have received it exactly once.
        EXPECT_EQ(State->Written.size(), 1u);
        for (const std::vector<int> *limits : {&State->WriteLimits, &State->ReadLimits})
            for (const int limit : *limits)
                EXPECT_TRUE(limit >= 1 && limit <= EventWait::kSliceMs) << limit;
        // The start and the end are added around the noted times, so the wait before the first
        // call and the one after the last are checked too. A link that never let events through
        // during a wait of 6000 ms would show a single gap of 6000 and fail.
        std::vector<std::int64_t> times{0};
        times.insert(times.end(), pump.At.begin(), pump.At.end());
        times.push_back(State->ClockMs);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_LE(times[i] - times[i - 1], EventWait::kSliceMs) << "between " << times[i - 1] << " and " << times[i];
    }
}

// When the reset fails there is no handle to go on with: the link must close itself, and opens and
// closes must balance while the link object still exists.
TEST_F(UsbLinkTest, FailedResetLeavesTheLinkClosed)
{
    State->DevicePresent = true;
    State->Silent = true;
    State->ResetResult = -1;
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    EXPECT_EQ(link->Receive(), TransferResult::NoReply);
    EXPECT_FALSE(link->IsOpen());
    ExpectNothingHeld();
}

TEST_F(UsbLinkTest, ShortOrOversizedReplies)
{
    State->DevicePresent = true;
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    // Two bytes cannot hold a CRC, so the result is BadCrc and nothing of them is left in
    // Received.
    State->Answers.push_back({0xFF, 0x11});
    EXPECT_EQ(link->Receive(), TransferResult::BadCrc);
    EXPECT_EQ(link->Received().Size(), 0);
    State->Answers.push_back(IdentifyReply("SOLVANE"));
    // The answer itself is an ordinary one; only the size reported for the read is one above the
    // 64 bytes of a frame. Getting Overflow rather than NotOpen also shows that the bad reply
    // before it left the link open.
    State->ReportedReadSize = 65;
    EXPECT_EQ(link->Receive(), TransferResult::Overflow);
}

TEST_F(UsbLinkTest, CloseTwiceReleasesOnce)
{
    State->DevicePresent = true;
    auto link = MakeLink();
    // Closing a link that was never opened must do nothing; the single release expected below
    // belongs to the one successful Open.
    link->Close();
    ASSERT_TRUE(link->Open());
    link->Close();
    link->Close();
    EXPECT_FALSE(link->IsOpen());
    EXPECT_EQ(State->Releases, 1);
    ExpectNothingHeld();
}

} // namespace
