// Download time through the serial link against the simulated panel paced at 19200 baud, beside
// the line time of the frames exchanged (request and reply bytes x 10 bits / 19200); a download
// slower than 1.2 times its line time fails the run. Each image goes twice: with the events let
// through as in the transfer window (the longest time without them is shown), and without, to
// show what letting them through costs.

#include "LinkWaits.h"
#include "MessageSink.h"
#include "PanelSimulator.h"
#include "SerialPorts.h"
#include "TelechargeSession.h"
#include "TransferView.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kBaud = 19200;
// The waits of the link (the frame separator before each request) may add this much to the line time.
constexpr double kMaxRatio = 1.2;

class QuietView : public TransferView {
public:
    void AddLine(const QString &line) override { Last = line; }
    void ClearMemo() override {}
    void SetTransferProgress(int, int) override {}
    void SetBusyCursor(bool) override {}
    QString Last;
};

class PrintedMessages : public MessageSink {
public:
    void ShowMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

// Lets the events through as the transfer window does, and keeps the longest time between two turns;
// when off, it does nothing.
class TimedPump : public MessagePump {
public:
    using Clock = std::chrono::steady_clock;
    void Start(bool on) { On = on, Last = Clock::now(), Longest = {}, Turns = 0; }
    void PumpMessages() override
    {
        if (!On)
            return;
        QCoreApplication::processEvents();
        Note();
        ++Turns;
    }
    void Note()
    {
        const Clock::time_point now = Clock::now();
        Longest = std::max(Longest, now - Last);
        Last = now;
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(Longest).count(); }

    bool On = true;
    Clock::time_point Last;
    Clock::duration Longest{};
    int Turns = 0;
};

QByteArray MakeImage(int size)
{
    QByteArray image(size, '\0');
    for (int i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 31 + i / 97) & 0xFF);
    const std::uint32_t words[2] = {64, static_cast<std::uint32_t>(size)};
    for (int w = 0; w < 2; ++w)
        for (int b = 0; b < 4; ++b)
            image[w * 4 + b] = static_cast<char>(words[w] >> (24 - 8 * b));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    SimOptions options;
    std::string error;
    if (!ParseSimOptions({"--baud", std::to_string(kBaud)}, options, error)) {
        std::fprintf(stderr, "transfer_bench: %s\n", error.c_str());
        return 1;
    }
    PanelSimulator panel(options);
    if (!panel.Start(&error)) {
        std::fprintf(stderr, "transfer_bench: cannot start the simulated panel: %s\n", error.c_str());
        return 1;
    }
    qputenv("SOLVANE_SERIAL_PORTS", QByteArray::fromStdString(panel.DevicePath()));

    QuietView view;
    PrintedMessages messages;
    SleepPause pause;
    LinkSetup setup;
    setup.SerialPorts = SerialPortList; // no USB: the simulated panel is on the serial line
    TimedPump pump;
    TelechargeSession session(std::move(setup), view, messages, pause, &pump);
    if (!session.Connect()) {
        std::fprintf(stderr, "transfer_bench: panel not found on %s\n", panel.DevicePath().c_str());
        return 1;
    }

    QTemporaryDir dir;
    std::printf("serial link at %d baud, simulated panel on %s\n", kBaud, panel.DevicePath().c_str());
    std::printf("%10s %7s %8s %12s %12s %8s %8s %14s\n", "image", "events", "frames", "measured s", "line s", "ratio",
                "pumps", "longest gap ms");
    int status = 0;
    struct Run {
        int Size;
        bool Events;
    };
    for (const auto [size, events] : {Run{10 * 1024, true}, Run{10 * 1024, false}, Run{100 * 1024, true},
                                      Run{100 * 1024, false}}) {
        const QByteArray image = MakeImage(size);
        const QString path = dir.filePath(QStringLiteral("image-%1.hex").arg(size));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
            std::fprintf(stderr, "transfer_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();

        const std::uint64_t bytesBefore = panel.BytesSent() + panel.BytesReceived();
        const std::size_t framesBefore = panel.Requests().size();
        const auto start = std::chrono::steady_clock::now();
        pump.Start(events);
        const int result = session.Download(path);
        pump.Note();
        const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::uint64_t lineBytes = panel.BytesSent() + panel.BytesReceived() - bytesBefore;
        const double lineTime = static_cast<double>(lineBytes) * 10.0 / kBaud;
        const std::size_t frames = panel.Requests().size() - framesBefore;

        const std::vector<std::uint8_t> stored = panel.Memory(0, static_cast<std::size_t>(size));
        const bool same = std::equal(stored.begin(), stored.end(), reinterpret_cast<const std::uint8_t *>(image.constData()));
        const double ratio = measured / lineTime;
        const QByteArray gap = events ? QByteArray::number(pump.LongestMs(), 'f', 1) : QByteArray("-");
        std::printf("%8d B %7s %8zu %12.3f %12.3f %8.3f %8d %14s%s%s\n", size, events ? "yes" : "held", frames, measured,
                    lineTime, ratio, pump.Turns, gap.constData(), result == 0 && same ? "" : "  FAILED",
                    ratio > kMaxRatio ? "  ABOVE THE BOUND" : "");
        if (ratio > kMaxRatio)
            status = 1;
        if (result != 0 || !same) {
            std::fprintf(stderr, "download of %d bytes: result %d, last line %s\n", size, result, qPrintable(view.Last));
            status = 1;
        }
    }
    return status;
}
