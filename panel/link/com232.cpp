#include "com232.h"

#include "LinkWaits.h"
#include "PanelProtocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

namespace {

constexpr std::array<std::pair<int, speed_t>, 31> kSpeeds{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
    {0, B0},
}};

std::optional<speed_t> SpeedFor(int baud)
{
    for (const auto &[rate, speed] : kSpeeds)
        if (rate == baud && rate != 0)
            return speed;
    return std::nullopt;
}

int BaudOf(speed_t speed)
{
    for (const auto &[rate, code] : kSpeeds)
        if (code == speed)
            return rate;
    return 0;
}

std::optional<tcflag_t> SizeFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return std::nullopt;
    }
}

constexpr tcflag_t kParityFlags = PARENB | PARODD | CMSPAR;

tcflag_t ParityFlags(char parity)
{
    switch (parity) {
    case 'n': return 0;
    case 'e': return PARENB;
    case 'o': return PARENB | PARODD;
    default: return PARENB | PARODD | CMSPAR; // mark
    }
}


} // namespace

LineSettings ParseLineSettings(const QString &baud, const QString &dataBits, const QString &parity,
                               const QString &stopBits)
{
    LineSettings settings;
    bool ok = false;
    const int rate = baud.toInt(&ok);
    settings.Baud = ok ? rate : 115200;
    const int bits = dataBits.toInt(&ok);
    settings.DataBits = ok ? bits : 8;
    const QChar letter = parity.isEmpty() ? QChar() : parity.front().toLower();
    settings.Parity = letter == u'e' ? 'e' : letter == u'n' ? 'n' : letter == u'o' ? 'o' : 'm';
    settings.StopBits = stopBits.trimmed() == u"2" ? 2 : 1;
    return settings;
}

int FrameSilenceMicros(const LineSettings &settings)
{
    if (settings.Baud <= 0)
        return 0;
    const long long bits = 1 + settings.DataBits + (settings.Parity == 'n' ? 0 : 1) + settings.StopBits;
    // 3.5 characters = 7 half characters, over twice the baud, rounded up.
    const long long halfBaud = 2LL * settings.Baud;
    return static_cast<int>((7 * bits * 1'000'000 + halfBaud - 1) / halfBaud);
}

com232::com232(const QString &portName, const QString &baud, const QString &dataBits, const QString &parity,
               const QString &stopBits, LinkClock now)
    : PortName(portName)
    , Pending(ParseLineSettings(baud, dataBits, parity, stopBits))
    , Now(now ? std::move(now) : LinkClock(SteadyNow))
    , ReceivedFrame(QString(), false)
{
}

com232::~com232()
{
    Close();
}

bool com232::PortExists(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool com232::Open()
{
    Close();
    const QByteArray path = PortName.toLocal8Bit();
    for (int attempt = 0; attempt < 2 && !Fd.Valid(); ++attempt)
        Fd.Reset(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!Fd.Valid())
        return false;
    // Like the panel's other users, nobody else may open the port while it is ours.
    ::ioctl(Fd.Get(), TIOCEXCL);
    if (!Configure()) {
        Close();
        return false;
    }
    return true;
}

bool com232::Configure()
{
    const std::optional<speed_t> speed = SpeedFor(Pending.Baud);
    const std::optional<tcflag_t> size = SizeFlag(Pending.DataBits);
    termios tio {};
    if (!speed || !size || ::tcgetattr(Fd.Get(), &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | kParityFlags | CSTOPB | CRTSCTS);
    tio.c_cflag |= *size | ParityFlags(Pending.Parity) | CLOCAL | CREAD;
    if (Pending.StopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, *speed) != 0 || ::cfsetospeed(&tio, *speed) != 0
        || ::tcsetattr(Fd.Get(), TCSANOW, &tio) != 0)
        return false;
    // tcsetattr succeeds when any one change was made: only the settings read back count.
    if (ReadLineSettings() != Pending)
        return false;
    FrameSilence = std::chrono::microseconds(FrameSilenceMicros(Pending));
    return true;
}

std::optional<LineSettings> com232::ReadLineSettings() const
{
    termios tio {};
    if (!Fd.Valid() || ::tcgetattr(Fd.Get(), &tio) != 0)
        return std::nullopt;
    LineSettings settings;
    settings.Baud = BaudOf(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5: settings.DataBits = 5; break;
    case CS6: settings.DataBits = 6; break;
    case CS7: settings.DataBits = 7; break;
    default: settings.DataBits = 8; break;
    }
    const tcflag_t parity = tio.c_cflag & kParityFlags;
    settings.Parity = !(parity & PARENB) ? 'n' : (parity & CMSPAR) ? ((parity & PARODD) ? 'm' : 's')
                                         : (parity & PARODD) ? 'o' : 'e';
    settings.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return settings;
}

void com232::Close()
{
    // The exclusive mark belongs to the terminal, not to our descriptor: give it back.
    if (Fd.Valid())
        ::ioctl(Fd.Get(), TIOCNXCL);
    Fd.Reset();
}

int com232::DiscardInput()
{
    // Read rather than flushed, so that the time of the last byte is known. A bounded read, so a
    // peer that never stops cannot hold us here.
    std::array<std::uint8_t, 256> sink{};
    for (int round = 0; round < 16; ++round) {
        const int n = ReadAvailable(sink.data(), static_cast<int>(sink.size()));
        if (n <= 0)
            return n;
    }
    return 0;
}

void com232::AwaitLineSilence()
{
    // On a two-wire line the panel hears its own reply: a request that follows it at once runs
    // into it. A line that never falls quiet holds the request back kSilenceMs at most.
    EventWait wait(Pump, kSilenceMs, Now);
    for (;;) {
        // A line that hung up never falls quiet: it reports itself readable at once.
        if (DiscardInput() == kHungUp || !LastByteAt)
            return;
        const std::chrono::microseconds quietAt = *LastByteAt + FrameSilence;
        const std::chrono::microseconds now = Now();
        if (now >= quietAt)
            return;
        const int slice = wait.NextSlice();
        if (slice == 0)
            return;
        WaitReadable(std::min<std::chrono::microseconds>(std::chrono::milliseconds(slice), quietAt - now));
    }
}

bool com232::Send(const Trame &frame)
{
    if (!IsOpen())
        return false;
    AwaitLineSilence();
    int written = 0;
    EventWait wait(Pump, kDefaultTimeout, Now);
    while (written < frame.Size()) {
        const ssize_t n = ::write(Fd.Get(), frame.Bytes() + written, static_cast<size_t>(frame.Size() - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const int slice = wait.NextSlice();
        if (slice == 0)
            return false;
        pollfd out {Fd.Get(), POLLOUT, 0};
        ::poll(&out, 1, slice);
    }
    return true;
}

bool com232::AwaitReadable(int limitMs)
{
    EventWait wait(Pump, limitMs, Now);
    for (int slice = wait.NextSlice(); slice > 0; slice = wait.NextSlice()) {
        if (WaitReadable(std::chrono::milliseconds(slice)))
            return true;
        // A device that went away reports hang-up at once, never anything to read.
        if (HungUp())
            return false;
    }
    // The window's events may have taken the rest of the time while bytes came in: the line is
    // looked at once more before the wait ends.
    return WaitReadable(std::chrono::microseconds::zero());
}

bool com232::WaitReadable(std::chrono::microseconds wait) const
{
    pollfd in {Fd.Get(), POLLIN, 0};
    const std::chrono::microseconds end = Now() + wait;
    for (;;) {
        // Rounded up to whole milliseconds: a wait for a silence may last a little longer, never
        // shorter.
        const auto left = std::max(std::chrono::microseconds::zero(), end - Now());
        const int n = ::poll(&in, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        if (n > 0)
            return (in.revents & POLLIN) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

int com232::ReadAvailable(std::uint8_t *buffer, int size)
{
    for (;;) {
        const ssize_t n = ::read(Fd.Get(), buffer, static_cast<size_t>(size));
        if (n > 0) {
            LastByteAt = Now();
            return static_cast<int>(n);
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing waiting reads as 0 bytes (the port has neither a minimum nor a time) or as
        // EAGAIN; a line that hung up reads as 0 bytes too, and only poll tells them apart. Any
        // other error (EIO once the other end has gone) is a line that hung up as well.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return kHungUp;
        return HungUp() ? kHungUp : 0;
    }
}

bool com232::HungUp() const
{
    pollfd probe {Fd.Get(), POLLIN, 0};
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

TransferResult com232::Receive()
{
    ReceivedFrame.Clear();
    if (!IsOpen())
        return TransferResult::NotOpen;

    // The first byte. A device that went away is silence too.
    if (!AwaitReadable(Timeout))
        return TransferResult::NoReply;

    // One byte more than a frame holds tells a reply that is too long.
    std::array<std::uint8_t, Trame::kMaxBytes + 1> bytes{};
    int count = 0;
    for (bool more = true; more;) {
        const int n = ReadAvailable(bytes.data() + count, static_cast<int>(bytes.size()) - count);
        // The panel went away: whatever it had begun to send is no reply, and the exchange tries
        // again after the usual pause as after silence.
        if (n == kHungUp)
            return TransferResult::NoReply;
        count += n;
        if (count > Trame::kMaxBytes)
            return TransferResult::Overflow;
        // A port that reports bytes but gives none is failing: what came so far is the reply.
        more = n > 0 && !IsCompleteReply(bytes.data(), count) && AwaitReadable(kSilenceMs);
    }
    ReceivedFrame.SetReceived(bytes.data(), count);
    if (!ReceivedFrame.CheckCrc()) {
        ReceivedFrame.Clear();
        return TransferResult::BadCrc;
    }
    return TransferResult::Ok;
}
