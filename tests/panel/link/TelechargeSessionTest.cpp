/*
 * Drives whole transfers through TelechargeSession, from the port search to the download and
 * read-back of an image, against simulated panels and a fake USB bus. The fixture owns the panels,
 * the port list and the recorders; a test starts its panels, connects, then transfers, and
 * compares the result with the memo lines, the requests the panel noted, its memory and the files
 * on disk. Faults planned in a panel's options make a chosen block or request fail. Tests of
 * events and of abandoned work give the session a pump of their own, since that is where control
 * comes back during a wait.
 */
#include "LinkTestSupport.h"
#include "RecordingMessages.h"
#include "TelechargeSession.h"
#include "TempDir.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>

namespace {

QString PathOf(const PanelSimulator &panel)
{
    return QString::fromStdString(panel.DevicePath());
}

// Result is the first line of the child's report, Lines the memo lines after it.
struct ChildOutcome {
    int Result;
    QStringList Lines;
};

// Runs the read-back in a child process whose files cannot grow past limitBytes, as on a disk that
// fills up; gives back its result and the memo it left. The simulated panel keeps answering from
// this process.
std::optional<ChildOutcome> UploadUnderFileSizeLimit(TelechargeSession &session, RecordingTransferView &view,
                                                     const QString &target, rlim_t limitBytes)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    // The child gets a copy of the session and the view but shares the open line to the panel. The
    // parent must not use the session until the child has ended, or both would talk on that line.
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // The child leaves by _exit on each path, so no destructor runs in it: the fixture and its
    // folders belong to the parent. A status other than 0 makes the parent give back nothing.
    if (child == 0) {
        ::close(channel[0]);
        // The limit holds for regular files, not for pipes, so the report still gets through
        // however long it is. It ends with the child; the parent can write files of full size
        // afterwards.
        const rlimit limit {limitBytes, limitBytes};
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing us
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        view.Lines.clear();
        const int result = session.Upload(target);
        const QByteArray report = QByteArray::number(result) + '\n' + view.Lines.join(u'\n').toUtf8();
        // A write to a pipe may take only part of the bytes, so the rest is sent from where the
        // last write stopped.
        for (qsizetype done = 0; done < report.size();) {
            const ssize_t n = ::write(channel[1], report.constData() + done, static_cast<size_t>(report.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The report is read to its end before waitpid: a child blocked on a full pipe would never
    // exit. The end is seen only because the parent has closed its own copy of the writing end.
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            report.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // The number stands before the first line break, as in "5\nline one\nline two", which gives 5
    // and two lines.
    QStringList lines = QString::fromUtf8(report).split(u'\n');
    bool ok = false;
    const int result = lines.takeFirst().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return ChildOutcome {result, lines};
}

QByteArray MemoryOf(const PanelSimulator &panel, int from, int count)
{
    const std::vector<std::uint8_t> bytes = panel.Memory(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The function codes counted in these tests are 17 for Identify, 100 for reading back, 101 for
// writing a block and 102 for the end of a download.
long CountOf(const std::vector<std::uint8_t> &requests, std::uint8_t function)
{
    return std::count(requests.begin(), requests.end(), function);
}

class SessionTest : public ::testing::Test {
protected:
    // Adds a panel to the end of the port list, so the order of the calls decides the COM numbers:
    // the first is COM1 unless the test put a port in the list before it. The reference stays good
    // when more panels are started, as the vector holds pointers.
    PanelSimulator &Start(SimOptions options = {})
    {
        Panels.push_back(StartPanel(std::move(options)));
        // Throws because the fatal assertions of GoogleTest need a function that returns void; the
        // framework reports the exception as a failure of the test.
        if (!Panels.back())
            throw std::runtime_error("the simulated panel did not start");
        Ports.append(PathOf(*Panels.back()));
        return *Panels.back();
    }

    // Made at the first call and kept, so that a download uses the link that Connect opened.
    TelechargeSession &Session()
    {
        if (!Made) {
            LinkSetup setup;
            setup.Usb = MakeFakeUsbBus(Usb);
            // The list is read when the session asks for it, not copied here, so ports added after
            // the session was made are seen too.
            setup.SerialPorts = [this] { return Ports; };
            setup.ScanTimeout = kPatientScan;
            Made = std::make_unique<TelechargeSession>(std::move(setup), View, Messages, Pause, nullptr);
        }
        return *Made;
    }

    // A session of its own on that panel alone, with the pump and the pause given; made anew at
    // each call.
    TelechargeSession &SessionWith(const PanelSimulator &panel, MessagePump &pump, TransferPause &pause)
    {
        Ports = QStringList{PathOf(panel)};
        LinkSetup setup;
        setup.SerialPorts = [this] { return Ports; };
        setup.ScanTimeout = kPatientScan;
        Made = std::make_unique<TelechargeSession>(std::move(setup), View, Messages, pause, &pump);
        return *Made;
    }

    // The default name is the same at each call, so a second image replaces the first on disk;
    // tests that need several at once give each its own name.
    QString ImageFile(const QByteArray &content, const QString &name = QStringLiteral("Config.hex"))
    {
        const QString path = Dir.file(name);
        if (!writeFile(path, content))
            throw std::runtime_error("cannot write the image");
        return path;
    }

    // Held in common with the fake bus: the test sets the device and its answers here and reads
    // the counters back after the session has used them.
    std::shared_ptr<FakeUsbState> Usb = std::make_shared<FakeUsbState>();
    RecordingTransferView View;
    RecordingMessages Messages;
    RecordingPause Pause;
    TempDir Dir;
    QStringList Ports;
    std::vector<std::unique_ptr<PanelSimulator>> Panels;
    // Declared last, so it is destroyed first: the session refers to the view, the messages, the
    // pause and, through its port callback, the list above.
    std::unique_ptr<TelechargeSession> Made;
};

TEST_F(SessionTest, ConnectFindsAndIdentifiesThePanelOnTheConfiguredPort)
{
    const PanelSimulator &panel = Start();
    ASSERT_TRUE(Session().Connect());
    EXPECT_EQ(View.Lines, (QStringList{QStringLiteral("Port COM1 (%1)").arg(PathOf(panel)),
                                       TexteMulti(198) + QStringLiteral("SOLVANE - 1"),
                                       TexteMulti(199) + QStringLiteral("1.0") + TexteMulti(200) + QStringLiteral("SIMUL")}));
    // USB is tried even with no device present; the search then goes on to the serial ports.
    EXPECT_TRUE(View.History.contains(QStringLiteral("Test ->USB")));
    EXPECT_TRUE(Session().LinkOpen());
    EXPECT_FALSE(Session().UsesUsb());
    EXPECT_EQ(View.BusyDepth, 0);
}

TEST_F(SessionTest, IdentityWithoutNumberShowsNothingAfterTheDash)
{
    SimOptions options;
    options.Number = 0;
    options.Major = 3;
    options.Minor = 7;
    options.Text = "ABCDEFGH";
    Start(options);
    ASSERT_TRUE(Session().Connect());
    ASSERT_EQ(View.Lines.size(), 3);
    EXPECT_EQ(View.Lines[1], TexteMulti(198) + QStringLiteral("SOLVANE - "));
    EXPECT_EQ(View.Lines[2], TexteMulti(199) + QStringLiteral("3.7") + TexteMulti(200) + QStringLiteral("ABCDEFGH"));
}

TEST_F(SessionTest, PanelOfAnotherNameIsRefusedAndItsPortClosed)
{
    SimOptions options;
    // Differs from the expected name by case alone, so the comparison must be exact.
    options.Name = "solvane";
    Start(options);
    EXPECT_FALSE(Session().Connect());
    EXPECT_EQ(View.Lines.last(), TexteMulti(196));
    EXPECT_FALSE(Session().LinkOpen());
}

TEST_F(SessionTest, ScanGoesPastMissingSilentAndOverflowingPorts)
{
    // COM numbers are places in the list, so the missing device still takes COM1, although no test
    // line is noted for it. The silent panel is COM2, the overflowing one COM3 and the good one
    // COM4.
    Ports.append(QStringLiteral("/dev/solvane-no-such-port"));
    SimOptions silent;
    silent.Fault.Kind = SimFault::Silent;
    Start(silent);
    SimOptions tooLong;
    tooLong.Fault.Kind = SimFault::Long;
    Start(tooLong);
    const PanelSimulator &panel = Start();
    ASSERT_TRUE(Session().Connect());
    EXPECT_EQ(View.Lines.first(), QStringLiteral("Port COM4 (%1)").arg(PathOf(panel)));
    const QStringList tried = View.History.filter(QStringLiteral("Test ->COM"));
    EXPECT_EQ(tried, (QStringList{QStringLiteral("Test ->COM2 (%1)").arg(Ports[1]),
                                  QStringLiteral("Test ->COM3 (%1)").arg(Ports[2]),
                                  QStringLiteral("Test ->COM4 (%1)").arg(Ports[3])}));
    EXPECT_TRUE(View.History.contains(QStringLiteral("Test Port série")));
    EXPECT_EQ(Pause.Waits, std::vector<int>{1000}); // the silent port's one retry
}

TEST_F(SessionTest, UsbPanelComesFirst)
{
    Start();
    Usb->DevicePresent = true;
    Usb->Answers.push_back(IdentifyReply("SOLVANE"));
    ASSERT_TRUE(Session().Connect());
    EXPECT_EQ(View.Lines.first(), QStringLiteral("Port USB"));
    EXPECT_TRUE(Session().UsesUsb());
    // The serial panel would have answered, so an empty request list proves the search stopped at
    // USB.
    EXPECT_TRUE(Panels.front()->Requests().empty());
}

TEST_F(SessionTest, UsbDeviceThatDoesNotIdentifyEndsTheSearch)
{
    Start();
    Usb->DevicePresent = true;
    // A well-formed reply with the wrong name: a device present on USB settles the search, and the
    // serial panel is never asked. The equal counts below show that each opening of the device was
    // closed again.
    Usb->Answers.push_back(IdentifyReply("AUTRE"));
    EXPECT_FALSE(Session().Connect());
    EXPECT_FALSE(View.History.contains(QStringLiteral("Test Port série")));
    EXPECT_TRUE(Panels.front()->Requests().empty());
    EXPECT_EQ(Usb->Opens, Usb->Closes);
}

// A USB panel that answers every request at once, whose link takes paceUs for each exchange on a
// clock of its own: the window's events must get through at least every 50 ms of the download,
// whatever that pace, although nothing in the link ever waits.
TEST_F(SessionTest, AFastLinkLetsTheWindowsEventsThroughAtLeastEvery50Ms)
{
    class ClockedPump : public MessagePump {
    public:
        explicit ClockedPump(const std::function<std::int64_t()> &now) : Now(now) {}
        void PumpMessages() override { At.push_back(Now()); }
        // A reference to the test's own std::function, which must outlive the pump. Passing a
        // lambda straight to the constructor would bind this to a temporary that is gone after
        // that statement.
        const std::function<std::int64_t()> &Now;
        std::vector<std::int64_t> At;
    };
    // 1024 blocks of 32 bytes, already a multiple of eight blocks. At the fastest pace, 100 µs,
    // the download then lasts about 102 ms, just long enough to require a pump.
    constexpr int kBlocks = 1024;
    const QString path = ImageFile(MakeImage(kBlocks * 32));
    // At 29 ms two exchanges take 58 ms, so the events must go through after each one; at 25 ms
    // two take exactly the 50 ms allowed; at 100 µs hundreds of blocks fit between two pumps.
    for (const int paceUs : {100, 1000, 7000, 25000, 29000}) {
        SCOPED_TRACE(paceUs);
        auto usb = std::make_shared<FakeUsbState>();
        usb->DevicePresent = true;
        usb->Answers.push_back(IdentifyReply("SOLVANE"));
        for (int block = 0; block < kBlocks; ++block)
            usb->Answers.push_back(PanelReply(101, {}));
        usb->Answers.push_back(PanelReply(102, {}));
        // Time is the number of replies read times the pace, cut to whole milliseconds: 10 reads
        // at 7000 µs make 70 ms. It stands still between reads, so the result doesn't depend on
        // the machine's speed.
        const std::function<std::int64_t()> now = [usb, paceUs] { return std::int64_t(usb->Reads) * paceUs / 1000; };
        ClockedPump pump(now);
        LinkSetup setup;
        setup.Usb = MakeFakeUsbBus(usb);
        TelechargeSession session(std::move(setup), View, Messages, Pause, &pump,
                                  [&now] { return std::chrono::milliseconds(now()); });
        ASSERT_TRUE(session.Connect());
        // Drops the turns taken while connecting; only those of the download are measured.
        pump.At.clear();
        const std::int64_t start = now();
        ASSERT_EQ(session.Download(path), 0);
        EXPECT_EQ(usb->Reads, kBlocks + 2);
        // The start and the end count as turns, so a long stretch before the first pump or after
        // the last one is caught as well.
        std::vector<std::int64_t> times{start};
        times.insert(times.end(), pump.At.begin(), pump.At.end());
        times.push_back(now());
        ASSERT_GT(times.back() - start, 50) << "the download lasts long enough to need a pump";
        std::int64_t longest = 0;
        for (std::size_t i = 1; i < times.size(); ++i)
            longest = std::max(longest, times[i] - times[i - 1]);
        EXPECT_LE(longest, 50);
        // Not after every frame: a fast link is not slowed by a pump per block.
        EXPECT_LT(pump.At.size(), std::size_t(times.back() - start) / 10 + 1);
    }
}

TEST_F(SessionTest, BlockCountIsWholeBlocksByEights)
{
    // Blocks hold 32 bytes and their count is rounded up to a multiple of eight, that is 256
    // bytes: 33 bytes need 2 blocks and give 8, 257 bytes need 9 and give 16.
    const std::pair<qint64, int> cases[] = {{0, 0}, {1, 8}, {32, 8}, {33, 8}, {256, 8}, {257, 16}, {1048576, 32768}};
    for (const auto &[size, blocks] : cases)
        EXPECT_EQ(TelechargeSession::BlockCount(size), blocks) << size;
}

TEST_F(SessionTest, DownloadWritesTheImageByteForByte)
{
    const PanelSimulator &panel = Start();
    ASSERT_TRUE(Session().Connect());
    const QByteArray image = MakeImage(1000);
    EXPECT_EQ(Session().Download(ImageFile(image)), 0);
    EXPECT_EQ(MemoryOf(panel, 0, image.size()), image);
    const std::vector<std::uint8_t> requests = panel.Requests();
    // 1000 bytes need 31.25 blocks, so 32 are sent. The bar's maximum of 33 is those blocks and
    // the request that ends the download.
    EXPECT_EQ(CountOf(requests, 101), 32);
    EXPECT_EQ(requests.back(), 102); // accepted: the check value over the memory matched
    EXPECT_EQ(View.Lines.last(), TexteMulti(205));
    EXPECT_EQ(View.Maximum, 33);
    EXPECT_EQ(View.Position, 33);
    // The frame separator at 19200 baud, 8N1, before every request that follows a reply.
    for (const std::int64_t quiet : panel.QuietBeforeRequests())
        EXPECT_GE(quiet, 1823);
}

TEST_F(SessionTest, BytesPastTheImageEndAreFixed)
{
    const PanelSimulator &panel = Start();
    ASSERT_TRUE(Session().Connect());
    // The first image fills 256 bytes with zeros after its first 8 bytes. The second has 100 bytes
    // but is sent as 8 blocks, which cover the same 256: bytes 100 to 255 must now be padding, and
    // one left unsent would still show a zero.
    QByteArray zeros = MakeImage(256);
    zeros.replace(8, 248, QByteArray(248, '\0'));
    ASSERT_EQ(Session().Download(ImageFile(zeros)), 0);
    ASSERT_EQ(Session().Download(ImageFile(MakeImage(100), QStringLiteral("small.hex"))), 0);
    EXPECT_EQ(MemoryOf(panel, 100, 156), QByteArray(156, char(TelechargeSession::kPadding)));
}

TEST_F(SessionTest, ImageOfTheWrongSizeIsNeverSent)
{
    QByteArray headerSaysMore = MakeImage(500);
    headerSaysMore[6] = 0x10; // states 4096 + 244 bytes
    struct Case {
        const char *what;
        QString path;
    };
    const Case cases[] = {
        {"empty file", ImageFile({}, QStringLiteral("empty.hex"))},
        {"shorter than its header", ImageFile(MakeImage(40), QStringLiteral("short.hex"))},
        {"header states another size", ImageFile(headerSaysMore, QStringLiteral("other.hex"))},
        {"above 1 MiB", ImageFile(MakeImage(1048577), QStringLiteral("big.hex"))},
        {"missing file", Dir.file(QStringLiteral("missing.hex"))},
    };
    const PanelSimulator &panel = Start();
    ASSERT_TRUE(Session().Connect());
    for (const Case &c : cases) {
        EXPECT_EQ(Session().Download(c.path), TelechargeSession::kBadImage) << c.what;
        EXPECT_TRUE(View.Lines.last().startsWith(TexteMulti(201))) << c.what;
    }
    // Identify is the only request the panel ever had: each image was refused before a block went
    // out.
    EXPECT_EQ(panel.Requests(), std::vector<std::uint8_t>{17});
}

TEST_F(SessionTest, FaultAtBlockStopsTheDownloadAndANewDownloadSucceeds)
{
    SimOptions options;
    // Exception code 2 at block 5, given once. As the fault is then used up, the second download
    // below goes through, on the same link and without a new Connect.
    options.Fault = {SimFault::Exception, 2, 5, 0, 1};
    const PanelSimulator &panel = Start(options);
    ASSERT_TRUE(Session().Connect());
    const QByteArray image = MakeImage(1000);
    const QString path = ImageFile(image);
    EXPECT_EQ(Session().Download(path), ToInt(TransferResult::PanelException));
    EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral(" Adresse Invalide!!")});
    EXPECT_EQ(View.Lines.mid(View.Lines.size() - 3),
              (QStringList{TexteMulti(202) + QStringLiteral("5"), TexteMulti(212) + TexteMulti(217), TexteMulti(204)}));
    // The end of the download is not sent after a failed block, so the panel is never asked to
    // accept a partial image.
    EXPECT_EQ(CountOf(panel.Requests(), 102), 0);

    EXPECT_EQ(Session().Download(path), 0);
    EXPECT_EQ(MemoryOf(panel, 0, image.size()), image);
}

// A panel that goes away in the middle of a download hangs the line up: that is no reply, not a
// damaged one. The block is sent once more after the pause, as after silence, and the download
// ends with "no reply".
TEST_F(SessionTest, PanelThatGoesAwayMidDownloadGaveNoReplyAndTheBlockWasTriedAgain)
{
    SimOptions options;
    options.Fault = {SimFault::HangUp, 0, 5, 0, 1};
    const PanelSimulator &panel = Start(options);
    ASSERT_TRUE(Session().Connect());
    // The frames sent are looked for in the history below, which needs the verbose mode; the
    // clearing removes the lines of the connection.
    Session().SetVerbose(true);
    View.History.clear();

    EXPECT_EQ(Session().Download(ImageFile(MakeImage(1000))), ToInt(TransferResult::NoReply));
    EXPECT_EQ(Pause.Waits, std::vector<int>{1000});
    // WriteBlock (0x65) of block 5, at address 160 (0xA0): sent, then sent again.
    const QString block5 = QStringLiteral("Tx->0xFF 0x65 0x00 0x00 0x00 0xA0 ");
    EXPECT_EQ(std::count_if(View.History.cbegin(), View.History.cend(),
                            [&](const QString &line) { return line.startsWith(block5); }),
              2);
    EXPECT_EQ(View.Lines.mid(View.Lines.size() - 3),
              (QStringList{TexteMulti(202) + QStringLiteral("5"), TexteMulti(211) + TexteMulti(214), TexteMulti(204)}));
    // The panel saw blocks 0 to 5 once each. The second sending of block 5 is in the history but
    // never reached it, as the line was already down.
    EXPECT_EQ(CountOf(panel.Requests(), 101), 6);
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(SessionTest, UploadReadsTheImageBack)
{
    Start();
    ASSERT_TRUE(Session().Connect());
    const QByteArray image = MakeImage(1000);
    ASSERT_EQ(Session().Download(ImageFile(image)), 0);
    const QString target = Dir.file(QStringLiteral("ImportConfig.hex"));
    View.Progress.clear();
    EXPECT_EQ(Session().Upload(target), 0);
    // Exactly 1000 bytes come back though the panel holds 1024: the padding of the last block must
    // not end up in the file.
    EXPECT_EQ(readFile(target), image);
    EXPECT_EQ(View.Lines.last(), TexteMulti(209));
    // The bar starts empty, whatever the download left on it, and fills block by block: 32 blocks.
    ASSERT_FALSE(View.Progress.empty());
    EXPECT_EQ(View.Progress.front(), std::make_pair(0, 32));
    EXPECT_EQ(View.Progress.back(), std::make_pair(32, 32));
    // The pairs are position then maximum. With the maximum fixed at 32, sorted pairs mean that
    // the bar never moves back.
    EXPECT_TRUE(std::is_sorted(View.Progress.begin(), View.Progress.end()));
}

TEST_F(SessionTest, FailedUploadKeepsThePreviousReadBack)
{
    // Requests: Identify, 32 blocks and the end of the download, the size, then blocks 0, 1, 2.
    SimOptions options;
    // The sum is 38, and the 38th request is the one for block 2, the number expected in the memo
    // line. The fault names no block (-1), as it is placed by the count of requests alone.
    options.Fault = {SimFault::Exception, 3, -1, 1 + 33 + 1 + 3, 1};
    Start(options);
    ASSERT_TRUE(Session().Connect());
    ASSERT_EQ(Session().Download(ImageFile(MakeImage(1000))), 0);
    const QString target = Dir.file(QStringLiteral("ImportConfig.hex"));
    ASSERT_TRUE(writeFile(target, "previous"));
    EXPECT_EQ(Session().Upload(target), ToInt(TransferResult::PanelException));
    EXPECT_EQ(readFile(target), QByteArray("previous"));
    EXPECT_TRUE(View.Lines.contains(TexteMulti(208) + QStringLiteral("2")));
}

TEST_F(SessionTest, ReadBackOnAFullDiskFailsAndKeepsThePreviousFile)
{
    Start();
    ASSERT_TRUE(Session().Connect());
    ASSERT_EQ(Session().Download(ImageFile(MakeImage(3000))), 0);
    const QString target = Dir.file(QStringLiteral("ImportConfig.hex"));
    ASSERT_TRUE(writeFile(target, "previous"));
    // 1024 bytes are fewer than the 3000 of the image, so the exchanges with the panel succeed and
    // only the writing of the file fails.
    const std::optional<ChildOutcome> outcome = UploadUnderFileSizeLimit(Session(), View, target, 1024);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->Result, TelechargeSession::kNotWritten);
    ASSERT_FALSE(outcome->Lines.isEmpty());
    EXPECT_TRUE(outcome->Lines.last().startsWith(QStringLiteral("ERREUR ECRITURE ") + target)) << outcome->Lines.last().toStdString();
    EXPECT_FALSE(outcome->Lines.contains(TexteMulti(209)));
    EXPECT_EQ(readFile(target), QByteArray("previous"));
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("Config.hex"), QStringLiteral("ImportConfig.hex")}));

    // The same read-back with room enough.
    EXPECT_EQ(Session().Upload(target), 0);
    EXPECT_EQ(readFile(target), MakeImage(3000));
}

TEST_F(SessionTest, BadImageAndClosedLinkGiveDifferentResultsAndLines)
{
    Start(); // never connected: the link is closed
    // The failure is reported at block 0, the first exchange tried. The short image further down
    // gives kBadImage on the same closed link, so the image is checked before the link is used.
    EXPECT_EQ(Session().Download(ImageFile(MakeImage(1000))), ToInt(TransferResult::NotOpen));
    EXPECT_EQ(View.Lines, (QStringList{TexteMulti(202) + QStringLiteral("0"), TexteMulti(211) + TexteMulti(213),
                                       TexteMulti(204)}));
    View.Lines.clear();
    EXPECT_EQ(Session().Download(ImageFile(MakeImage(30), QStringLiteral("short.hex"))), TelechargeSession::kBadImage);
    ASSERT_EQ(View.Lines.size(), 1);
    EXPECT_TRUE(View.Lines[0].startsWith(TexteMulti(201)));

    // The session's own outcomes share no value with each other or with an exchange's result.
    const int exchangeResults[] = {-1, 0, 1, 2, 3, 4};
    for (const int own : {TelechargeSession::kBadImage, TelechargeSession::kNotWritten})
        for (const int result : exchangeResults)
            EXPECT_NE(own, result);
    EXPECT_NE(TelechargeSession::kBadImage, TelechargeSession::kNotWritten);
}

// The pump of a window whose editor is ending: once armed, it abandons the work at its first turn
// after the panel has had that many more requests.
class EndingPump : public MessagePump {
public:
    explicit EndingPump(const PanelSimulator &panel) : Panel(panel) {}
    // Counted from the requests already made: after a Connect that took one, Arm(4) sets the mark
    // at 5, and the first pump once the panel has had the fifth request throws.
    void Arm(std::size_t moreRequests) { After = Panel.Requests().size() + moreRequests; }
    void PumpMessages() override
    {
        if (Panel.Requests().size() < After)
            return;
        ++Throws;
        throw TransferAbandoned();
    }

    const PanelSimulator &Panel;
    // No count of requests reaches this, so a pump that was never armed lets Connect run
    // undisturbed.
    std::size_t After = std::numeric_limits<std::size_t>::max();
    int Throws = 0;
};

// Work abandoned in any wait of a download (the pause after a busy reply, the wait for a reply,
// blocks flowing at the line's speed) stops there as on a cut line: the link is closed, no further
// request goes out, the end of the download among them, so the panel keeps the image it held; the
// result is that of a silent panel.
TEST_F(SessionTest, AnAbandonedDownloadLeavesTheLineAsCut)
{
    struct Case {
        const char *what;
        FaultPlan fault;
        int baud;
    };
    // The first two faults repeat without end (-1), so only the pump can stop the retries early.
    // The third case has no fault: the work is abandoned during ordinary exchanges.
    const Case cases[] = {
        {"panel busy at block 3", {SimFault::Busy, 0, 3, 0, -1}, 0},
        {"panel silent at block 3", {SimFault::Silent, 0, 3, 0, -1}, 0},
        {"blocks flowing at 19200 baud", {}, 19200},
    };
    const QString path = ImageFile(MakeImage(2000)); // 64 blocks
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimOptions options;
        options.Fault = c.fault;
        options.Baud = c.baud;
        const std::unique_ptr<PanelSimulator> panel = StartPanel(options);
        ASSERT_TRUE(panel);
        EndingPump pump(*panel);
        // The pause runs the same pump while it sleeps; without it the work could not be abandoned
        // between two tries of a block.
        SleepPause pause(&pump);
        TelechargeSession &session = SessionWith(*panel, pump, pause);
        ASSERT_TRUE(session.Connect());
        pump.Arm(4); // blocks 0 to 3
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(session.Download(path), ToInt(TransferResult::NoReply));
        // Less than one retry pause in all: the wait was cut short, not sat out before the session
        // gave up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(PanelExchange::kRetryPauseMs));
        EXPECT_EQ(pump.Throws, 1);
        EXPECT_FALSE(session.LinkOpen());
        EXPECT_EQ(View.Lines.last(), TexteMulti(204));
        const std::vector<std::uint8_t> requests = panel->Requests();
        EXPECT_EQ(CountOf(requests, 102), 0);
        // Some room above the 4 blocks armed for, as a few more may go out before the pump's next
        // turn; the whole image would take 64.
        EXPECT_LT(CountOf(requests, 101), 8) << "blocks kept going out";
        EXPECT_TRUE(Messages.Shown.isEmpty());
    }
}

// The same for the other exchanges: a connection attempt waiting on a silent port tries it no
// more, and a read-back stops without touching the previous file.
TEST_F(SessionTest, AnAbandonedConnectionOrReadBackLeavesTheLineAsCut)
{
    SimOptions silent;
    silent.Fault = {SimFault::Silent, 0, -1, 0, -1};
    {
        const std::unique_ptr<PanelSimulator> panel = StartPanel(silent);
        ASSERT_TRUE(panel);
        EndingPump pump(*panel);
        // Armed before Connect, so the mark is the Identify request itself. A silent port is
        // normally asked a second time after a pause, which would show as a second 17 below.
        pump.Arm(1);
        SleepPause pause(&pump);
        TelechargeSession &session = SessionWith(*panel, pump, pause);
        EXPECT_FALSE(session.Connect());
        EXPECT_EQ(View.Lines.last(), TexteMulti(196));
        EXPECT_FALSE(session.LinkOpen());
        EXPECT_EQ(panel->Requests(), std::vector<std::uint8_t>{17}) << "asked again after the end";
    }
    SimOptions paced;
    paced.Baud = 19200;
    const std::unique_ptr<PanelSimulator> panel = StartPanel(paced);
    ASSERT_TRUE(panel);
    EndingPump pump(*panel);
    SleepPause pause(&pump);
    TelechargeSession &session = SessionWith(*panel, pump, pause);
    ASSERT_TRUE(session.Connect());
    ASSERT_EQ(session.Download(ImageFile(MakeImage(1000))), 0);
    const QString target = Dir.file(QStringLiteral("ImportConfig.hex"));
    ASSERT_TRUE(writeFile(target, "previous"));
    pump.Arm(4); // the size and blocks 0 to 2
    EXPECT_EQ(session.Upload(target), ToInt(TransferResult::NoReply));
    EXPECT_FALSE(session.LinkOpen());
    EXPECT_EQ(readFile(target), QByteArray("previous"));
    // A complete read-back of this image takes 32 blocks, so a count below 8 shows that it stopped
    // soon after the pump threw.
    EXPECT_LT(CountOf(panel->Requests(), 100), 8);
}

TEST_F(SessionTest, UploadOfAnEmptyPanelReportsTheSize)
{
    Start();
    ASSERT_TRUE(Session().Connect());
    const QString target = Dir.file(QStringLiteral("ImportConfig.hex"));
    EXPECT_EQ(Session().Upload(target), TelechargeSession::kBadImage); // erased memory: no size
    EXPECT_EQ(View.Lines.last(), TexteMulti(207));
    // A failed read-back must not create the file either, not even an empty one.
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
