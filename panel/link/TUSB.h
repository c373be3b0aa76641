#pragma once

#include "LinkWaits.h"
#include "PanelLink.h"
#include "UsbBus.h"

#include <functional>
#include <memory>

// The USB link to the panel: configuration 1, interface 0, requests on bulk endpoint 0x01, replies
// on 0x83, one frame per transfer. It is open only while it holds the interface it claimed, and
// every device handle it opened is closed on every path. Each try of a transfer lasts up to kTimeout,
// made of short transfers with the window's events let through between them.
class TUSB : public PanelLink {
public:
    static constexpr int kDefaultVendorId = 0x0B6A;
    static constexpr int kDefaultProductId = 0x0F00;
    static constexpr int kReadEndpoint = 0x83;
    static constexpr int kWriteEndpoint = 0x01;
    static constexpr int kTimeout = 2000;
    static constexpr int kTries = 3;

    // The clock times the tries; none: the steady clock.
    TUSB(std::unique_ptr<UsbBus> bus, int vendorId, int productId, LinkClock now = {});
    ~TUSB() override;
    TUSB(const TUSB &) = delete;
    TUSB &operator=(const TUSB &) = delete;

    bool Open();
    bool IsOpen() const override { return Device != nullptr && Claimed; }
    void Close() override;
    // Resets the device and opens it again; the old handle is closed either way.
    bool Reset();
    bool Send(const Trame &frame) override;
    TransferResult Receive() override;
    const Trame &Received() const override { return ReceivedFrame; }

    // Called between the short transfers of a try; null to wait without it.
    void SetMessagePump(MessagePump *pump) { Pump = pump; }

private:
    bool WriteTries(const Trame &frame);
    // One try of kTimeout: the transfer is made again with the time left, a slice at a time, for as
    // long as it runs out of time; gives its first other result, or the time-out.
    int Try(const std::function<int(int timeoutMs)> &transfer);

    std::unique_ptr<UsbBus> Bus;
    int VendorId;
    int ProductId;
    std::unique_ptr<UsbDeviceHandle> Device;
    bool Claimed = false;
    Trame ReceivedFrame;
    LinkClock Now;
    MessagePump *Pump = nullptr;
};
