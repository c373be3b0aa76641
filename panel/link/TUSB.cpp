#include "TUSB.h"

#include <array>

TUSB::TUSB(std::unique_ptr<UsbBus> bus, int vendorId, int productId)
    : Bus(std::move(bus))
    , VendorId(vendorId)
    , ProductId(productId)
    , ReceivedFrame(QString(), false)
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

bool TUSB::WriteTries(const Trame &frame)
{
    for (int attempt = 0; attempt < kTries && IsOpen(); ++attempt)
        if (Device->BulkWrite(kWriteEndpoint, frame.Bytes(), frame.Size(), kTimeout) == frame.Size())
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
    int count = 0;
    for (int attempt = 0; attempt < kTries && count <= 0; ++attempt)
        count = Device->BulkRead(kReadEndpoint, buffer.data(), static_cast<int>(buffer.size()), kTimeout);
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
