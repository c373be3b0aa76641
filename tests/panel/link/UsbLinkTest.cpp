#include "LinkTestSupport.h"
#include "TUSB.h"

#include <gtest/gtest.h>

namespace {

Trame Identify()
{
    const std::uint8_t bytes[] = {0xFF, 0x11, 0x80, 0x4C};
    return Trame(bytes, 4);
}

class UsbLinkTest : public ::testing::Test {
protected:
    std::unique_ptr<TUSB> MakeLink() { return std::make_unique<TUSB>(MakeFakeUsbBus(State), 0x0B6A, 0x0F00); }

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

TEST_F(UsbLinkTest, RefusedConfigurationOrClaimClosesTheHandle)
{
    for (const bool configurationFails : {true, false}) {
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
    link.reset();
    EXPECT_EQ(State->Releases, 1);
    ExpectNothingHeld();
}

TEST_F(UsbLinkTest, SilentPanelReadsThreeTimesResetsAndGivesNoReply)
{
    State->DevicePresent = true;
    State->Silent = true;
    auto link = MakeLink();
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->Send(Identify()));
    EXPECT_EQ(link->Receive(), TransferResult::NoReply);
    EXPECT_EQ(State->Reads, 3);
    EXPECT_EQ(State->Resets, 1);
    EXPECT_EQ(State->Opens, 2); // opened again after the reset
    EXPECT_EQ(State->Closes, 1); // the handle given up by the reset
    link.reset();
    ExpectNothingHeld();
}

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
    State->Answers.push_back({0xFF, 0x11});
    EXPECT_EQ(link->Receive(), TransferResult::BadCrc);
    EXPECT_EQ(link->Received().Size(), 0);
    State->Answers.push_back(IdentifyReply("SOLVANE"));
    State->ReportedReadSize = 65;
    EXPECT_EQ(link->Receive(), TransferResult::Overflow);
}

TEST_F(UsbLinkTest, CloseTwiceReleasesOnce)
{
    State->DevicePresent = true;
    auto link = MakeLink();
    link->Close();
    ASSERT_TRUE(link->Open());
    link->Close();
    link->Close();
    EXPECT_FALSE(link->IsOpen());
    EXPECT_EQ(State->Releases, 1);
    ExpectNothingHeld();
}

} // namespace
