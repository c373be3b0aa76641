#include "LinkTestSupport.h"
#include "LinkWaits.h"
#include "PanelProtocol.h"
#include "com232.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

std::unique_ptr<com232> OpenOn(const PanelSimulator &panel, const QString &baud = QStringLiteral("19200"),
                               const QString &dataBits = QStringLiteral("8"), const QString &parity = QStringLiteral("n"),
                               const QString &stopBits = QStringLiteral("1"))
{
    auto link = std::make_unique<com232>(QString::fromStdString(panel.DevicePath()), baud, dataBits, parity, stopBits);
    link->Open();
    return link;
}

Trame Request(std::vector<std::uint8_t> pdu)
{
    Trame frame(pdu.data(), static_cast<int>(pdu.size()));
    frame.PrependAddress(kPanelAddress);
    frame.AppendCrc();
    return frame;
}

const Trame kIdentify = Request({17});

SimOptions WithFault(SimFault kind, int times = -1)
{
    SimOptions options;
    options.Fault.Kind = kind;
    options.Fault.Times = times;
    return options;
}

TEST(SerialLink, NewLinkIsClosed)
{
    com232 link(QString(), QStringLiteral("19200"), QStringLiteral("8"), QStringLiteral("n"), QStringLiteral("1"));
    EXPECT_FALSE(link.IsOpen());
    link.Close();
    EXPECT_FALSE(link.Send(kIdentify));
    EXPECT_EQ(link.Receive(), TransferResult::NotOpen);
    EXPECT_FALSE(link.ReadLineSettings().has_value());
}

TEST(SerialLink, SettingsTexts)
{
    struct Case {
        const char *baud, *bits, *parity, *stop;
        LineSettings expected;
    };
    const Case cases[] = {
        {"19200", "8", "n", "1", {19200, 8, 'n', 1}},
        {"9600", "7", "N", "2", {9600, 7, 'n', 2}},
        {"9600", "8", "none", "1", {9600, 8, 'n', 1}},
        {"9600", "8", "Even", "1", {9600, 8, 'e', 1}},
        {"9600", "8", "odd", "1", {9600, 8, 'o', 1}},
        {"9600", "8", "x", "1", {9600, 8, 'm', 1}},
        {"9600", "8", "", "1", {9600, 8, 'm', 1}},
        {"fast", "", "n", "1.5", {115200, 8, 'n', 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseLineSettings(QString::fromLatin1(c.baud), QString::fromLatin1(c.bits),
                                    QString::fromLatin1(c.parity), QString::fromLatin1(c.stop)),
                  c.expected)
            << c.baud << ' ' << c.bits << ' ' << c.parity << ' ' << c.stop;
}

TEST(SerialLink, LineSettingsReadBackFromTheDriver)
{
    const auto panel = StartPanel();
    ASSERT_TRUE(panel);
    {
        const auto link = OpenOn(*panel);
        ASSERT_TRUE(link->IsOpen());
        EXPECT_EQ(link->ReadLineSettings(), (LineSettings{19200, 8, 'n', 1}));
    }
    // Closed, the port is free for the next opener.
    const auto other = OpenOn(*panel, QStringLiteral("9600"), QStringLiteral("8"), QStringLiteral("n"), QStringLiteral("2"));
    ASSERT_TRUE(other->IsOpen());
    EXPECT_EQ(other->ReadLineSettings(), (LineSettings{9600, 8, 'n', 2}));
}

TEST(SerialLink, FrameSeparatorIsThreeAndAHalfCharacterTimes)
{
    struct Case {
        LineSettings settings;
        int micros; // 3.5 x (start + data + parity + stop bits) / baud, rounded up
    };
    const Case cases[] = {
        {{19200, 8, 'n', 1}, 1823}, // 35 bits: 1822.9
        {{9600, 8, 'n', 1}, 3646}, // 3645.8
        {{19200, 8, 'e', 1}, 2006}, // 38.5 bits: 2005.2
        {{19200, 8, 'n', 2}, 2006},
        {{19200, 7, 'n', 1}, 1641}, // 31.5 bits: 1640.6
        {{115200, 8, 'm', 2}, 365}, // 42 bits: 364.6
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameSilenceMicros(c.settings), c.micros) << c.settings.Baud << ' ' << c.settings.DataBits << ' '
                                                           << c.settings.Parity << ' ' << c.settings.StopBits;
}

TEST(SerialLink, RequestWaitsForTheFrameSeparatorAfterTheLastByteReceived)
{
    struct Case {
        const char *baud, *stop;
        std::int64_t quietMicros;
    };
    const Case cases[] = {
        {"19200", "1", 1823},
        {"9600", "2", 4011}, // 11 bits a character: 4010.4
    };
    for (const Case &c : cases) {
        const auto panel = StartPanel();
        ASSERT_TRUE(panel) << c.baud;
        const auto link = OpenOn(*panel, QString::fromLatin1(c.baud), QStringLiteral("8"), QStringLiteral("n"),
                                 QString::fromLatin1(c.stop));
        ASSERT_TRUE(link->IsOpen()) << c.baud;
        // Each request goes out as soon as the reply before it is complete.
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(link->Send(kIdentify));
            ASSERT_EQ(link->Receive(), TransferResult::Ok);
        }
        const std::vector<std::int64_t> quiet = panel->QuietBeforeRequests();
        ASSERT_EQ(quiet.size(), 19u) << c.baud;
        for (std::size_t i = 0; i < quiet.size(); ++i)
            EXPECT_GE(quiet[i], c.quietMicros) << c.baud << " baud, request " << i + 2;
    }
}

TEST(SerialLink, PortWhoseSettingsCannotBeAppliedIsNotOpen)
{
    const auto panel = StartPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(OpenOn(*panel, QStringLiteral("12345"))->IsOpen());
    EXPECT_FALSE(OpenOn(*panel, QStringLiteral("19200"), QStringLiteral("9"))->IsOpen());
    // A pseudo-terminal keeps 8 bits without parity whatever it is asked: the driver refuses them.
    EXPECT_FALSE(OpenOn(*panel, QStringLiteral("19200"), QStringLiteral("7"), QStringLiteral("e"))->IsOpen());
    com232 missing(QStringLiteral("/dev/solvane-no-such-port"), QStringLiteral("19200"), QStringLiteral("8"),
                   QStringLiteral("n"), QStringLiteral("1"));
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(com232::PortExists(QStringLiteral("/dev/solvane-no-such-port")));
    EXPECT_TRUE(com232::PortExists(QString::fromStdString(panel->DevicePath())));
}

TEST(SerialLink, OneIdentifyAgainstEachKindOfReply)
{
    SimOptions longestName;
    longestName.Name = std::string(kMaxPanelNameLength, 'S');
    SimOptions pieces = WithFault(SimFault::Split);
    pieces.SplitGapMs = 120; // below the silence that ends a reply
    SimOptions exception = WithFault(SimFault::Exception);
    exception.Fault.Code = 2;
    struct Case {
        const char *what;
        SimOptions options;
        TransferResult result;
        int size; // of the reply kept
    };
    const Case cases[] = {
        {"valid reply of 64 bytes", longestName, TransferResult::Ok, 64},
        {"reply in pieces", pieces, TransferResult::Ok, IdentifyReplyLength(7)},
        {"exception, ended by silence", exception, TransferResult::Ok, 5},
        {"bad CRC", WithFault(SimFault::BadCrc), TransferResult::BadCrc, 0},
        {"garbage", WithFault(SimFault::Garbage), TransferResult::BadCrc, 0},
        {"reply of 65 bytes", WithFault(SimFault::Long), TransferResult::Overflow, 0},
        {"no reply", WithFault(SimFault::Silent), TransferResult::NoReply, 0},
        {"half a reply, then the line hangs up", WithFault(SimFault::HangUp), TransferResult::NoReply, 0},
    };
    for (const Case &c : cases) {
        const auto panel = StartPanel(c.options);
        ASSERT_TRUE(panel) << c.what;
        const auto link = OpenOn(*panel);
        link->SetTimeout(300);
        ASSERT_TRUE(link->Send(kIdentify)) << c.what;
        EXPECT_EQ(link->Receive(), c.result) << c.what;
        EXPECT_EQ(link->Received().Size(), c.size) << c.what;
        EXPECT_TRUE(link->IsOpen()) << c.what;
    }
}

TEST(SerialLink, ExchangeAfterAnOverflowWorks)
{
    const auto panel = StartPanel(WithFault(SimFault::Long, 1));
    ASSERT_TRUE(panel);
    const auto link = OpenOn(*panel);
    ASSERT_TRUE(link->Send(kIdentify));
    ASSERT_EQ(link->Receive(), TransferResult::Overflow);
    ASSERT_TRUE(link->Send(kIdentify));
    EXPECT_EQ(link->Receive(), TransferResult::Ok);
}

TEST(SerialLink, LateBytesOfAnEarlierReplyAreDiscardedBeforeTheNextRequest)
{
    SimOptions options = WithFault(SimFault::Split, 1);
    options.SplitGapMs = 300; // the silence ends the reply after its first piece
    const auto panel = StartPanel(options);
    ASSERT_TRUE(panel);
    const auto link = OpenOn(*panel);
    ASSERT_TRUE(link->Send(kIdentify));
    EXPECT_EQ(link->Receive(), TransferResult::BadCrc);
    // The rest of that reply is now waiting in the input.
    ASSERT_TRUE(WaitForPanelBytes(*panel, static_cast<std::uint64_t>(IdentifyReplyLength(7))));
    ASSERT_TRUE(link->Send(kIdentify));
    EXPECT_EQ(link->Receive(), TransferResult::Ok);
    EXPECT_EQ(link->Received().Size(), IdentifyReplyLength(7));
}

TEST(SerialLink, PeerThatNeverStopsTalkingCannotHoldTheLink)
{
    const auto panel = StartPanel(WithFault(SimFault::Chatter));
    ASSERT_TRUE(panel);
    const auto link = OpenOn(*panel);
    ASSERT_TRUE(WaitForPanelBytes(*panel, 1024));
    // Both return: the discard reads a bounded amount, the reply stops at one byte past a frame.
    EXPECT_TRUE(link->Send(kIdentify));
    EXPECT_EQ(link->Receive(), TransferResult::Overflow);
}

// Whether the condition holds within two seconds, asked every millisecond.
template <typename Condition> bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A pseudo-terminal: the link opens its end by name, the test plays the panel on the master and
// sees through a descriptor of its own on the link's end the bytes the line holds for the link.
struct Pty {
    UniqueFd Master{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
    char Name[128] = {};
    UniqueFd Probe;

    void Open()
    {
        ASSERT_TRUE(Master.Valid());
        ASSERT_EQ(::grantpt(Master.Get()), 0);
        ASSERT_EQ(::unlockpt(Master.Get()), 0);
        ASSERT_EQ(::ptsname_r(Master.Get(), Name, sizeof Name), 0);
        Probe.Reset(::open(Name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(Probe.Valid());
    }
    std::unique_ptr<com232> Link(const QString &baud = QStringLiteral("19200"), LinkClock now = {}) const
    {
        return std::make_unique<com232>(QString::fromLocal8Bit(Name), baud, QStringLiteral("8"), QStringLiteral("n"),
                                         QStringLiteral("1"), std::move(now));
    }
    bool Write(const std::uint8_t *bytes, std::size_t size) const
    {
        return ::write(Master.Get(), bytes, size) == static_cast<ssize_t>(size);
    }
    int Waiting() const
    {
        int n = -1;
        return ::ioctl(Probe.Get(), FIONREAD, &n) == 0 ? n : -1;
    }
};

// The far end of the line closes (a panel unplugged, a pseudo-terminal's master closed): the line
// hangs up, which is no reply, whether the panel had begun its reply or not, and it stays so: the
// link waits for nothing more.
TEST(SerialLink, LineThatHangsUpGivesNoReply)
{
    struct Case {
        const char *what;
        std::vector<std::uint8_t> sentFirst;
    };
    const std::vector<std::uint8_t> reply = IdentifyReply("SOLVANE");
    const Case cases[] = {
        {"before any byte", {}},
        {"after part of its reply", {reply.begin(), reply.begin() + 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        ASSERT_NO_FATAL_FAILURE(pty.Open());
        const std::unique_ptr<com232> owned = pty.Link();
        com232 &link = *owned;
        ASSERT_TRUE(link.Open());
        ASSERT_TRUE(link.Send(kIdentify));
        const auto waiting = [&pty] { return pty.Waiting(); };
        // The part of a reply is on the line before the link waits for it, and the line goes down
        // only once the link has taken it.
        const int sent = static_cast<int>(c.sentFirst.size());
        if (sent > 0) {
            ASSERT_TRUE(pty.Write(c.sentFirst.data(), c.sentFirst.size()));
            ASSERT_TRUE(eventually([&] { return waiting() == sent; })) << "the line never held the bytes";
        }
        const auto started = std::chrono::steady_clock::now();
        auto received = std::async(std::launch::async, [&] { return link.Receive(); });
        if (sent > 0) {
            ASSERT_TRUE(eventually([&] { return waiting() == 0; })) << "the link never read the bytes";
        }
        pty.Probe.Reset();
        pty.Master.Reset();
        EXPECT_EQ(received.get(), TransferResult::NoReply);
        EXPECT_EQ(link.Received().Size(), 0);
        EXPECT_FALSE(link.Send(kIdentify));
        EXPECT_EQ(link.Receive(), TransferResult::NoReply);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(com232::kDefaultTimeout));
    }
}

// Every wait of the link lasts its time on the link's clock, cut into slices with the window's
// events let through before each: on a clock that moves only while they go through, a wait of known
// length lets them through a known number of times.
TEST(SerialLink, EachWaitLetsTheEventsThroughBeforeEachSliceOfIt)
{
    const std::vector<std::uint8_t> reply = IdentifyReply("SOLVANE");
    struct Case {
        const char *what;
        std::vector<std::uint8_t> sentFirst; // on the line before the link waits
        TransferResult received;
        int turns;
    };
    const Case cases[] = {
        {"the first byte of a reply that never comes, 300 ms", {}, TransferResult::NoReply, 30},
        // Its first bytes are there at once, then 200 ms of silence end it.
        {"the rest of a reply that stops halfway", {reply.begin(), reply.begin() + 6}, TransferResult::BadCrc, 1 + 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        ASSERT_NO_FATAL_FAILURE(pty.Open());
        PumpedClock clock;
        const std::unique_ptr<com232> link = pty.Link(QStringLiteral("19200"), clock.Clock());
        link->SetMessagePump(&clock);
        link->SetTimeout(300);
        ASSERT_TRUE(link->Open());
        if (!c.sentFirst.empty()) {
            ASSERT_TRUE(pty.Write(c.sentFirst.data(), c.sentFirst.size()));
            ASSERT_TRUE(eventually([&] { return pty.Waiting() == int(c.sentFirst.size()); }));
        }
        EXPECT_EQ(link->Receive(), c.received);
        EXPECT_EQ(clock.Pumps, c.turns);
    }

    // Before a request the line must have been quiet for the frame separator; at 50 baud that is
    // 700 ms, longer than the 200 ms a request is held back at most: just after a byte came, the
    // request goes out once those 200 ms have passed.
    Pty pty;
    ASSERT_NO_FATAL_FAILURE(pty.Open());
    PumpedClock clock;
    const std::unique_ptr<com232> link = pty.Link(QStringLiteral("50"), clock.Clock());
    link->SetMessagePump(&clock);
    ASSERT_TRUE(link->Open());
    const std::uint8_t filler = 0;
    ASSERT_TRUE(pty.Write(&filler, 1));
    ASSERT_TRUE(eventually([&] { return pty.Waiting() == 1; }));
    EXPECT_TRUE(link->Send(kIdentify));
    EXPECT_EQ(clock.Pumps, 20);
}

// The line's silence before a request is measured on the link's clock, whatever time passes on the
// machine meanwhile. Just after a byte came, the request waits for the frame separator (3.646 ms at
// 9600 baud 8N1, 116.667 ms at 300 baud), the window's events let through before each slice of the
// wait; each turn of them moves the link's clock (the first may take its own time, on the clock and
// on the machine).
TEST(SerialLink, ARequestWaitsForTheLinesSilenceOnTheLinksClock)
{
    struct Case {
        const char *what;
        const char *baud;
        std::int64_t turnMs;      // each turn of the events on the link's clock
        std::int64_t firstTurnMs; // the first one
        int firstTurnMachineMs;   // the first one on the machine
        int turns;
    };
    const Case cases[] = {
        {"9600 baud, turns of 1 ms", "9600", 1, 1, 0, 4},
        {"300 baud, turns of 10 ms", "300", 10, 10, 0, 12},
        {"300 baud, a first turn of 10 ms that takes 150 ms on the machine", "300", 10, 10, 150, 12},
        {"300 baud, a first turn of 120 ms that takes no time on the machine", "300", 10, 120, 0, 1},
    };
    class Window : public MessagePump {
    public:
        explicit Window(const Case &c) : C(c) {}
        void PumpMessages() override
        {
            NowMs += Turns++ == 0 ? C.firstTurnMs : C.turnMs;
            if (Turns == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(C.firstTurnMachineMs));
        }
        const Case &C;
        std::int64_t NowMs = 1000; // any start
        int Turns = 0;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        ASSERT_NO_FATAL_FAILURE(pty.Open());
        Window window(c);
        const std::unique_ptr<com232> link =
            pty.Link(QString::fromLatin1(c.baud), [&window] { return std::chrono::milliseconds(window.NowMs); });
        link->SetMessagePump(&window);
        ASSERT_TRUE(link->Open());
        const std::uint8_t filler = 0;
        ASSERT_TRUE(pty.Write(&filler, 1));
        ASSERT_TRUE(eventually([&] { return pty.Waiting() == 1; }));
        EXPECT_TRUE(link->Send(kIdentify));
        EXPECT_EQ(window.Turns, c.turns);
    }
}

// The window's events, let through while the link waits for the rest of a reply, may take longer
// than the silence that ends it: the bytes that came meanwhile still belong to the reply.
TEST(SerialLink, AReplyWhoseRestCameWhileTheWindowWasBusyIsReadWhole)
{
    class BusyWindow : public MessagePump {
    public:
        explicit BusyWindow(std::function<void()> work) : Work(std::move(work)) {}
        void PumpMessages() override { Work(); }

    private:
        std::function<void()> Work;
    };
    const std::vector<std::uint8_t> reply = IdentifyReply("SOLVANE");
    const std::size_t first = 6;
    Pty pty;
    ASSERT_NO_FATAL_FAILURE(pty.Open());
    const std::unique_ptr<com232> link = pty.Link();
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->Send(kIdentify));
    ASSERT_TRUE(pty.Write(reply.data(), first));
    ASSERT_TRUE(eventually([&] { return pty.Waiting() == int(first); })) << "the line never held the bytes";
    // Once the link has taken the first part, the rest comes while the window is busy for longer
    // than the silence that ends a reply.
    bool restSent = false;
    BusyWindow window([&] {
        if (restSent || pty.Waiting() != 0)
            return;
        restSent = pty.Write(reply.data() + first, reply.size() - first);
        std::this_thread::sleep_for(std::chrono::milliseconds(com232::kSilenceMs + 50));
    });
    link->SetMessagePump(&window);
    EXPECT_EQ(link->Receive(), TransferResult::Ok);
    EXPECT_TRUE(restSent);
    EXPECT_EQ(link->Received().Size(), static_cast<int>(reply.size()));
}

} // namespace
