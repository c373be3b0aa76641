/*
 * Implements the USB bus and device interfaces on libusb's usb_* calls. OpenDevice scans the
 * buses, opens a device by vendor and product number and hands back an object that owns the
 * handle; transfers and claims then pass straight through it, their return codes unchanged.
 */
#include "UsbBus.h"

#include <usb.h>

namespace {

class LibUsbDevice : public UsbDeviceHandle {
public:
    explicit LibUsbDevice(usb_dev_handle *handle) : Handle(handle) {}
    ~LibUsbDevice() override { usb_close(Handle); }
    // One object owns the handle; a copy would close it a second time.
    LibUsbDevice(const LibUsbDevice &) = delete;
    LibUsbDevice &operator=(const LibUsbDevice &) = delete;

    int SetConfiguration(int configuration) override { return usb_set_configuration(Handle, configuration); }
    int ClaimInterface(int interfaceNumber) override { return usb_claim_interface(Handle, interfaceNumber); }
    int ReleaseInterface(int interfaceNumber) override { return usb_release_interface(Handle, interfaceNumber); }
    int BulkWrite(int endpoint, const std::uint8_t *bytes, int count, int timeoutMs) override
    {
        return usb_bulk_write(Handle, endpoint, reinterpret_cast<const char *>(bytes), count, timeoutMs);
    }
    int BulkRead(int endpoint, std::uint8_t *buffer, int size, int timeoutMs) override
    {
        return usb_bulk_read(Handle, endpoint, reinterpret_cast<char *>(buffer), size, timeoutMs);
    }
    int Reset() override { return usb_reset(Handle); }

private:
    usb_dev_handle *Handle;
};

class LibUsbBus : public UsbBus {
public:
    std::unique_ptr<UsbDeviceHandle> OpenDevice(int vendorId, int productId) override
    {
        // The bus and device lists must be refreshed before they are walked; doing it at each call
        // finds a device plugged in since the last one.
        usb_init();
        usb_find_busses();
        usb_find_devices();
        for (usb_bus *bus = usb_get_busses(); bus != nullptr; bus = bus->next) {
            for (struct usb_device *device = bus->devices; device != nullptr; device = device->next) {
                if (device->descriptor.idVendor != vendorId || device->descriptor.idProduct != productId)
                    continue;
                // A match that cannot be opened does not end the search, so a second identical
                // device still gets its chance.
                if (usb_dev_handle *handle = usb_open(device))
                    return std::make_unique<LibUsbDevice>(handle);
            }
        }
        return nullptr;
    }
};

} // namespace

std::unique_ptr<UsbBus> MakeLibUsbBus()
{
    return std::make_unique<LibUsbBus>();
}
