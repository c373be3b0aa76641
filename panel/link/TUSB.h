#pragma once

#include "PanelLink.h"
#include "UsbBus.h"

#include <memory>

// The USB link to the panel: configuration 1, interface 0, requests on bulk endpoint 0x01, replies
// on 0x83, one frame per transfer. It is open only while it holds the interface it claimed, and
// every device handle it opened is closed on every path.
class TUSB : public PanelLink {
public:
    static constexpr int kDefaultVendorId = 0x0B6A;
    static constexpr int kDefaultProductId = 0x0F00;
    static constexpr int kReadEndpoint = 0x83;
    static constexpr int kWriteEndpoint = 0x01;
    static constexpr int kTimeout = 2000;
    static constexpr int kTries = 3;

    TUSB(std::unique_ptr<UsbBus> bus, int vendorId, int productId);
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

private:
    bool WriteTries(const Trame &frame);

    std::unique_ptr<UsbBus> Bus;
    int VendorId;
    int ProductId;
    std::unique_ptr<UsbDeviceHandle> Device;
    bool Claimed = false;
    Trame ReceivedFrame;
};
