#pragma once

#include "LinkWaits.h"
#include "PanelExchange.h"
#include "TUSB.h"
#include "com232.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Where the panel is looked for: the USB buses, then the serial ports in order.
struct LinkSetup {
    std::unique_ptr<UsbBus> Usb; // null: no USB at all
    int UsbVendorId = TUSB::kDefaultVendorId;
    int UsbProductId = TUSB::kDefaultProductId;
    std::function<QStringList()> SerialPorts; // asked at each connection; empty: no serial port
    int ScanTimeout = 250; // ms to wait for the first byte of each port's reply while scanning

    // libusb with the settings UsbVendorId and UsbProductId, and SerialPortList().
    static LinkSetup FromSettings();
};

struct PanelIdentity {
    QString Name;
    QString Number; // empty when the panel has no number
    QString Version;
    QString Text;
};

// The transfer window's work without the window: finding and identifying the panel, downloading
// an image to it and reading it back. Everything it shows goes to a TransferView.
class TelechargeSession {
public:
    static constexpr qint64 kMaxImageBytes = 1048576;
    // Download and Upload give these beside the exchange results, each a value of its own: none is
    // a TransferResult (NotOpen is -1).
    static constexpr int kBadImage = -2; // an image refused: unreadable, or of a size the panel cannot hold
    static constexpr int kNotWritten = -3; // the read-back could not be written to its file
    static constexpr std::uint8_t kPadding = 0xFF; // past the image's end, as erased flash

    // The pump keeps the window running, at the pace of PacedPump on the given clock: the links
    // pump while they wait (their waits measured on that clock too), and the transfers between
    // their blocks. When it throws
    // TransferAbandoned, the work in hand stops as on a cut line: the link is closed, no further
    // request goes out (a download's end among them), and the result is that of a silent panel.
    TelechargeSession(LinkSetup setup, TransferView &view, MessageSink &messages, TransferPause &pause,
                      MessagePump *pump, LinkClock clock = {});

    bool Connect();
    bool ConnectAndIdentify();
    bool Identify();
    bool Disconnect();
    int Download(const QString &imagePath);
    int Upload(const QString &targetPath);

    void SetVerbose(bool verbose) { Exchange.SetVerbose(verbose); }
    bool UsesUsb() const { return UseUsb; }
    bool LinkOpen() const { return UseUsb ? Usb.IsOpen() : Serial.IsOpen(); }
    const PanelIdentity &Identity() const { return Panel; }

    // Blocks sent for an image of this size: whole 32-byte blocks, by eights.
    static int BlockCount(qint64 size);

private:
    PanelLink &LinkInUse();
    void UseLink(bool usb);
    bool IdentifyOnSerialPorts(QString &portLabel);
    std::optional<QByteArray> ReadImage(const QString &imagePath);
    int SendImage(const QByteArray &image);
    int ReadBack(const QString &targetPath);

    LinkSetup Setup;
    TransferView &View;
    com232 Serial;
    TUSB Usb;
    PanelExchange Exchange;
    PacedPump Pacer;
    bool UseUsb = false;
    PanelIdentity Panel;
};
