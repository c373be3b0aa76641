#pragma once

#include <cstdint>
#include <memory>

// The few libusb 0.1 calls the USB link makes, behind an interface so that a test double of the
// panel can stand in for the device. Results follow libusb: 0 or a byte count on success,
// negative on error.

// One opened device; destroying it closes the device.
class UsbDeviceHandle {
public:
    virtual ~UsbDeviceHandle() = default;
    virtual int SetConfiguration(int configuration) = 0;
    virtual int ClaimInterface(int interfaceNumber) = 0;
    virtual int ReleaseInterface(int interfaceNumber) = 0;
    virtual int BulkWrite(int endpoint, const std::uint8_t *bytes, int count, int timeoutMs) = 0;
    virtual int BulkRead(int endpoint, std::uint8_t *buffer, int size, int timeoutMs) = 0;
    // The device enumerates again: the handle is of no further use but must still be closed.
    virtual int Reset() = 0;
};

class UsbBus {
public:
    virtual ~UsbBus() = default;
    // Walks every bus and opens the first device with these ids that opens; null when none does.
    virtual std::unique_ptr<UsbDeviceHandle> OpenDevice(int vendorId, int productId) = 0;
};

// The real buses, through libusb 0.1.
std::unique_ptr<UsbBus> MakeLibUsbBus();
