#include "TUSB.h"

#include <array>
#include <cerrno>

namespace {

// What libusb 0.1 gives for a transfer that ran out of time; any other failure ends a try at once.
constexpr int kTimedOut = -ETIMEDOUT;

} // namespace

TUSB::TUSB(std::unique_ptr<UsbBus> bus, int vendorId, int productId, LinkClock now)
    : Bus(std::move(bus))
    , VendorId(vendorId)
    , ProductId(productId)
    , ReceivedFrame(QString(), false)
    , Now(std::move(now))
{
}

TUSB::~TUSB()
{
    Close();
}

bool TUSB::Open()
{
    Close();
    if (!Bus)
        return false;
    Device = Bus->OpenDevice(VendorId, ProductId);
    if (!Device)
        return false;
    if (Device->SetConfiguration(1) != 0 || Device->ClaimInterface(0) != 0) {
        Device.reset();
        return false;
    }
    Claimed = true;
    return true;
}

void TUSB::Close()
{
    if (Device && Claimed)
        Device->ReleaseInterface(0);
    Claimed = false;
    Device.reset();
}

bool TUSB::Reset()
{
    if (!Device)
        return false;
    const int reset = Device->Reset();
    // The device enumerates again: its interface is gone with the old handle.
    Claimed = false;
    Device.reset();
    return reset == 0 && Open();
}

int TUSB::Try(const std::function<int(int timeoutMs)> &transfer)
{
    // A frame is one packet, which goes or comes whole or not at all: a transfer that runs out of
    // time loses nothing, and the next one takes it up.
    EventWait wait(Pump, kTimeout, Now);
    for (int slice = wait.NextSlice(); slice > 0; slice = wait.NextSlice()) {
        const int result = transfer(slice);
        if (result != kTimedOut)
            return result;
    }
    return kTimedOut;
}

bool TUSB::WriteTries(const Trame &frame)
{
    const auto write = [this, &frame](int timeoutMs) {
        return Device->BulkWrite(kWriteEndpoint, frame.Bytes(), frame.Size(), timeoutMs);
    };
    for (int attempt = 0; attempt < kTries && IsOpen(); ++attempt)
        if (Try(write) == frame.Size())
            return true;
    return false;
}

bool TUSB::Send(const Trame &frame)
{
    if (!IsOpen() || frame.Size() > Trame::kMaxBytes)
        return false;
    if (WriteTries(frame))
        return true;
    Reset();
    return WriteTries(frame);
}

TransferResult TUSB::Receive()
{
    ReceivedFrame.Clear();
    if (!IsOpen())
        return TransferResult::NotOpen;
    std::array<std::uint8_t, Trame::kMaxBytes> buffer{};
    const auto read = [this, &buffer](int timeoutMs) {
        return Device->BulkRead(kReadEndpoint, buffer.data(), static_cast<int>(buffer.size()), timeoutMs);
    };
    int count = 0;
    for (int attempt = 0; attempt < kTries && count <= 0; ++attempt)
        count = Try(read);
    if (count <= 0) {
        Reset();
        return TransferResult::NoReply;
    }
    if (count > Trame::kMaxBytes)
        return TransferResult::Overflow;
    ReceivedFrame.SetReceived(buffer.data(), count);
    if (!ReceivedFrame.CheckCrc()) {
        ReceivedFrame.Clear();
        return TransferResult::BadCrc;
    }
    return TransferResult::Ok;
}
