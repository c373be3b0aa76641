/*
 * Finds a panel on USB, or else on a serial port, checks the name it answers with, then sends it
 * an image or reads one back. A successful Connect leaves the chosen link open, and the later
 * requests go through Exchange, which must point at the link LinkInUse gives. Download and Upload
 * both walk the panel's memory from address 0 in the blocks BlockCount gives. TransferAbandoned
 * unwinds to Connect, Download or Upload, which close the link and turn it into an ordinary
 * failure result.
 */
#include "TelechargeSession.h"

#include "Cp1252.h"
#include "Crc16.h"
#include "ImageHeader.h"
#include "PanelProtocol.h"
#include "SafeFile.h"
#include "SerialPorts.h"
#include "TexteMulti.h"
#include "TransferView.h"

#include <QFile>
#include <QScopeGuard>
#include <QSettings>

#include <vector>

namespace {

// Base 0 lets the prefix choose the base, so a leading 0 means octal: "010" gives 8. A missing key
// reads as an empty string, which does not convert and so gives the fallback.
int SettingId(const QSettings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toString().toInt(&ok, 0); // "0x0B6A" or "2922"
    return ok ? value : fallback;
}

// Appends the address high byte first: block 9 starts at 288, or 0x120, and goes out as 00 00 01
// 20.
void PutAddress(std::vector<std::uint8_t> &pdu, std::uint32_t address)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        pdu.push_back(static_cast<std::uint8_t>(address >> shift));
}

// Shows the hourglass for the life of the object.
class BusyCursor {
public:
    explicit BusyCursor(TransferView &view) : View(view) { View.SetBusyCursor(true); }
    ~BusyCursor() { View.SetBusyCursor(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    TransferView &View;
};

} // namespace

LinkSetup LinkSetup::FromSettings()
{
    const QSettings settings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    LinkSetup setup;
    setup.Usb = MakeLibUsbBus();
    setup.UsbVendorId = SettingId(settings, QStringLiteral("UsbVendorId"), TUSB::kDefaultVendorId);
    setup.UsbProductId = SettingId(settings, QStringLiteral("UsbProductId"), TUSB::kDefaultProductId);
    setup.SerialPorts = SerialPortList;
    return setup;
}

// Usb reads its arguments from the member Setup, since the parameter has already been moved from.
// The clock is copied into both links and moved only into Pacer, which is declared after them;
// changing the member order would break this.
TelechargeSession::TelechargeSession(LinkSetup setup, TransferView &view, MessageSink &messages,
                                     TransferPause &pause, MessagePump *pump, LinkClock clock)
    : Setup(std::move(setup))
    , View(view)
    , Serial(QString(), QStringLiteral("19200"), QStringLiteral("8"), QStringLiteral("n"), QStringLiteral("1"), clock)
    , Usb(std::move(Setup.Usb), Setup.UsbVendorId, Setup.UsbProductId, clock)
    , Exchange(view, messages, pause)
    , Pacer(pump, std::move(clock))
{
    // One pace for the waits of both links and for the turns between blocks.
    Serial.SetMessagePump(&Pacer);
    Usb.SetMessagePump(&Pacer);
    // Gives Exchange a link from the start, so that LinkInUse and Exchange agree before the first
    // Connect.
    UseLink(false);
}

PanelLink &TelechargeSession::LinkInUse()
{
    if (UseUsb)
        return Usb;
    return Serial;
}

// The flag and the exchange's link change together: otherwise requests would go out on one link
// while Identify and Disconnect close the other.
void TelechargeSession::UseLink(bool usb)
{
    UseUsb = usb;
    Exchange.SetLink(&LinkInUse());
}

// Rounds up twice, to whole blocks and then to a multiple of eight. 1025 bytes need 33 blocks and
// so give 40; 1024 bytes give exactly 32.
int TelechargeSession::BlockCount(qint64 size)
{
    const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
    return static_cast<int>((blocks + 7) / 8 * 8);
}

bool TelechargeSession::Connect()
{
    try {
        if (ConnectAndIdentify())
            return true;
    } catch (const TransferAbandoned &) {
        // The exception skipped the close in Identify, so the link is closed here; the failure
        // line below then serves both outcomes.
        Disconnect();
    }
    View.AddLine(TexteMulti(196));
    return false;
}

bool TelechargeSession::ConnectAndIdentify()
{
    QString portLabel;
    bool found = false;
    {
        // The inner scope ends the hourglass before the result is shown, and also when
        // TransferAbandoned passes through.
        const BusyCursor busy(View);
        View.AddLine(TexteMulti(197));
        View.AddLine(QStringLiteral("Test ->USB"));
        if (Usb.Open()) {
            // A USB panel that opens but does not identify ends the attempt.
            UseLink(true);
            if (!Identify()) {
                // Identify has already closed the USB link through LinkInUse, so the switch back
                // to serial must come after it.
                UseLink(false);
                return false;
            }
            found = true;
        } else {
            UseLink(false);
            View.AddLine(QStringLiteral("Test Port série"));
            found = IdentifyOnSerialPorts(portLabel);
        }
    }
    if (!found)
        return false;
    // The lines of the search are wiped only on success; after a failure they stay as a trace of
    // what was tried.
    View.ClearMemo();
    View.AddLine(UseUsb ? QStringLiteral("Port USB") : QStringLiteral("Port ") + portLabel);
    View.AddLine(TexteMulti(198) + Panel.Name + QStringLiteral(" - ") + Panel.Number);
    View.AddLine(TexteMulti(199) + Panel.Version + TexteMulti(200) + Panel.Text);
    return true;
}

bool TelechargeSession::IdentifyOnSerialPorts(QString &portLabel)
{
    const QStringList ports = Setup.SerialPorts ? Setup.SerialPorts() : QStringList();
    Serial.SetTimeout(Setup.ScanTimeout);
    // Also when the scan is abandoned at the session's end.
    const auto restore = qScopeGuard([this] { Serial.SetTimeout(com232::kDefaultTimeout); });
    bool found = false;
    // The label follows the position in the list, not the count of ports present: if the second
    // path does not exist, the third is still COM3.
    for (int i = 0; i < ports.size() && i < kMaxSerialPorts && !found; ++i) {
        if (!com232::PortExists(ports[i]))
            continue;
        const QString label = PortLabel(i + 1, ports[i]);
        View.AddLine(QStringLiteral("Test ->") + label);
        Serial.SetPortName(ports[i]);
        // Identify talks through the link in use, so the caller must have selected serial first.
        // It closes a port that does not answer as expected, and Open itself closes whatever was
        // open before.
        if (Serial.Open() && Identify()) {
            found = true;
            portLabel = label;
        }
    }
    return found;
}

// Asks the panel who it is and keeps the link open only if the name matches. After a false result,
// Panel may still hold what a device with another name answered.
bool TelechargeSession::Identify()
{
    Panel = PanelIdentity();
    ReplyBuffer reply{};
    const std::uint8_t pdu[] = {static_cast<std::uint8_t>(TrameFunction::Identify)};
    bool identified = false;
    if (Exchange.Transaction(pdu, reply) == TransferResult::Ok) {
        // The data start at reply[3] with the name's length, and the later fields shift with it.
        // For a name of 7 bytes the number is at reply[11], the version at 12 and 13, and the text
        // from 14.
        const int n = reply[3];
        // The length comes from the device and serves as an index, so it is bounded before any
        // field is read.
        if (n <= kMaxPanelNameLength) {
            const auto text = [&](int from, int length) {
                const QByteArray bytes(reinterpret_cast<const char *>(reply.data()) + from, length);
                // A field ends at its first zero byte, or at its full length when it has none.
                const qsizetype zero = bytes.indexOf('\0');
                return fromCp1252(zero < 0 ? bytes : bytes.left(zero));
            };
            Panel.Name = text(4, n);
            Panel.Number = reply[4 + n] == 0 ? QString() : QString::number(reply[4 + n]);
            Panel.Version = QStringLiteral("%1.%2").arg(reply[5 + n]).arg(reply[6 + n]);
            Panel.Text = text(7 + n, kIdentifyTextBytes);
            identified = Panel.Name == u"SOLVANE";
        }
    }
    if (!identified)
        LinkInUse().Close();
    return identified;
}

bool TelechargeSession::Disconnect()
{
    LinkInUse().Close();
    return true;
}

std::optional<QByteArray> TelechargeSession::ReadImage(const QString &imagePath)
{
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        View.AddLine(TexteMulti(201) + QStringLiteral(" (%1 : %2)").arg(imagePath, file.errorString()));
        return std::nullopt;
    }
    const qint64 size = file.size();
    // Checked before reading, so that an oversized file is never loaded into memory.
    if (size > kMaxImageBytes) {
        View.AddLine(TexteMulti(201) + QStringLiteral(" (%1 octets, au plus %2)").arg(size).arg(kMaxImageBytes));
        return std::nullopt;
    }
    const QByteArray image = file.readAll();
    // readAll reports an error only by giving fewer bytes, hence the comparison with the size
    // taken before.
    if (image.size() != size) {
        View.AddLine(TexteMulti(201) + QStringLiteral(" (%1 : %2)").arg(imagePath, file.errorString()));
        return std::nullopt;
    }
    // A truncated or foreign file must never reach the panel's memory.
    const std::optional<std::uint32_t> stated = ImageHeaderSize(image);
    if (!stated) {
        View.AddLine(TexteMulti(201)
                     + QStringLiteral(" (%1 octets, moins que l'en-tête de %2)").arg(size).arg(kImageHeaderBytes));
        return std::nullopt;
    }
    if (*stated != static_cast<std::uint64_t>(size)) {
        View.AddLine(TexteMulti(201) + QStringLiteral(" (%1 octets, l'en-tête en annonce %2)").arg(size).arg(*stated));
        return std::nullopt;
    }
    return image;
}

int TelechargeSession::Download(const QString &imagePath)
{
    const std::optional<QByteArray> image = ReadImage(imagePath);
    if (!image)
        return kBadImage;
    try {
        return SendImage(*image);
    } catch (const TransferAbandoned &) {
        // Without its end the panel keeps the image it held.
        Disconnect();
        View.AddLine(TexteMulti(204));
        return ToInt(TransferResult::NoReply);
    }
}

// Sends the blocks in address order, then the end request with a CRC over all the data sent,
// padding included. Progress has one step more than there are blocks, for that last request. A
// failed block returns without sending the end.
int TelechargeSession::SendImage(const QByteArray &image)
{
    const int blocks = BlockCount(image.size());
    View.SetTransferProgress(0, blocks + 1);
    std::uint16_t crc = 0xFFFF;
    ReplyBuffer reply{};
    for (int i = 0; i < blocks; ++i) {
        Pacer.Turn();
        View.SetTransferProgress(i, blocks + 1);
        const qsizetype offset = static_cast<qsizetype>(i) * kBlockSize;
        std::vector<std::uint8_t> pdu{static_cast<std::uint8_t>(TrameFunction::WriteBlock)};
        PutAddress(pdu, static_cast<std::uint32_t>(offset));
        // The last blocks are filled up: a 40-byte image gives 8 blocks, where block 1 holds 8
        // image bytes and 24 of padding, and blocks 2 to 7 are padding alone.
        for (qsizetype k = offset; k < offset + kBlockSize; ++k)
            pdu.push_back(k < image.size() ? static_cast<std::uint8_t>(image.at(k)) : kPadding);
        // Skips the function code and the four address bytes, and carries the CRC on from the
        // previous block.
        crc = Crc16Bytes(pdu.data() + 5, kBlockSize, crc);
        const TransferResult result = Exchange.Transaction(pdu, reply);
        if (result != TransferResult::Ok) {
            View.AddLine(TexteMulti(202) + QString::number(i));
            Exchange.ShowTransferError(ToInt(result));
            View.AddLine(TexteMulti(204));
            return ToInt(result);
        }
    }
    // The last point where the pump can abandon the download before the end request is made.
    Pacer.Turn();
    // This CRC goes high byte first, unlike the CRC that closes each frame.
    const std::uint8_t end[] = {static_cast<std::uint8_t>(TrameFunction::EndWrite), static_cast<std::uint8_t>(crc >> 8),
                                static_cast<std::uint8_t>(crc & 0xFFu)};
    const TransferResult result = Exchange.Transaction(end, reply);
    View.SetTransferProgress(blocks + 1, blocks + 1);
    if (result != TransferResult::Ok) {
        View.AddLine(TexteMulti(203));
        Exchange.ShowTransferError(ToInt(result));
        View.AddLine(TexteMulti(204));
        return ToInt(result);
    }
    View.AddLine(TexteMulti(205));
    return ToInt(result);
}

int TelechargeSession::Upload(const QString &targetPath)
{
    try {
        return ReadBack(targetPath);
    } catch (const TransferAbandoned &) {
        Disconnect();
        return ToInt(TransferResult::NoReply);
    }
}

int TelechargeSession::ReadBack(const QString &targetPath)
{
    View.ClearMemo();
    ReplyBuffer reply{};
    std::vector<std::uint8_t> sizeRequest{static_cast<std::uint8_t>(TrameFunction::ReadMemory)};
    PutAddress(sizeRequest, 4);
    sizeRequest.insert(sizeRequest.end(), {0, 4});
    // Stays 0 when the request fails, so that case falls into the refusal below and returns
    // kBadImage, not the exchange's result.
    qint64 size = 0;
    const TransferResult sizeResult = Exchange.Transaction(sizeRequest, reply);
    if (sizeResult != TransferResult::Ok) {
        View.AddLine(TexteMulti(206));
        Exchange.ShowTransferError(ToInt(sizeResult));
    } else {
        // Widened before the shift, so a high first byte cannot turn the size negative: four 0xFF
        // bytes give 4294967295, which the limit refuses.
        size = (qint64(reply[3]) << 24) | (reply[4] << 16) | (reply[5] << 8) | reply[6];
    }
    if (size < 1 || size > kMaxImageBytes) {
        View.AddLine(TexteMulti(207));
        return kBadImage;
    }

    // The blocks are gathered first and written whole: the previous read-back stays as it was
    // until this one is complete, and a full disk is a failure, never a cut-off file.
    QByteArray image;
    image.reserve(size);
    const int blocks = BlockCount(size);
    View.SetTransferProgress(0, blocks);
    for (int i = 0; i < blocks; ++i) {
        Pacer.Turn();
        View.SetTransferProgress(i, blocks);
        const qint64 offset = qint64(i) * kBlockSize;
        std::vector<std::uint8_t> pdu{static_cast<std::uint8_t>(TrameFunction::ReadMemory)};
        PutAddress(pdu, static_cast<std::uint32_t>(offset));
        pdu.insert(pdu.end(), {0, static_cast<std::uint8_t>(kBlockSize)});
        const TransferResult result = Exchange.Transaction(pdu, reply);
        if (result != TransferResult::Ok) {
            View.AddLine(TexteMulti(208) + QString::number(i));
            Exchange.ShowTransferError(ToInt(result));
            return ToInt(result);
        }
        // For a size of 1025, block 32 starts at 1024 and gives one byte; for blocks 33 to 39 the
        // difference is negative, so they are read but not kept.
        const qint64 wanted = std::min<qint64>(kBlockSize, size - offset);
        if (wanted > 0)
            image.append(reinterpret_cast<const char *>(reply.data()) + 3, wanted);
    }
    QString why;
    if (!WriteWholeFile(targetPath, image, &why)) {
        View.AddLine(QStringLiteral("ERREUR ECRITURE %1 : %2").arg(targetPath, why));
        return kNotWritten;
    }
    View.AddLine(TexteMulti(209));
    View.SetTransferProgress(blocks, blocks);
    return ToInt(TransferResult::Ok);
}
