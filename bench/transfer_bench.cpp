// Download time through the serial link against the simulated panel paced at 19200 baud, beside
// the line time of the frames exchanged (request and reply bytes x 10 bits / 19200) and the waits
// the protocol itself prescribes (the pause after a busy reply; the reply time-out and the pause
// after a silence). A download slower than 1.2 times its line time and those waits fails the run,
// and so does a download with the events let through that holds them 50 ms or more. Each image goes
// twice to a panel that answers: with the events let through as in the transfer window (the longest
// time without them is shown), and without, to show what letting them through costs; then once to
// a panel that answers busy three times, and once to one that stays silent once.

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
#include <string>
#include <vector>

namespace {

constexpr int kBaud = 19200;
// The link's own waits (the frame separator before each request) may add this much to the line time
// and the protocol's waits.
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

constexpr double kMaxGapMs = 50.0;

struct Row {
    int Size;
    bool Events;
};

// One simulated panel, with the faults of its panelsim options, and the waits they cost a download.
struct Panel {
    std::vector<std::string> Options;
    double WaitsSeconds;
    std::vector<Row> Rows;
};

class Bench {
public:
    Bench()
    {
        std::printf("%10s  %-38s %6s %7s %11s %9s %8s %7s %6s %14s\n", "image", "panel's faults (panelsim options)",
                    "events", "frames", "measured s", "line s", "waits s", "ratio", "pumps", "longest gap ms");
    }

    // False when the panel could not be run at all.
    bool Run(const Panel &panel)
    {
        SimOptions options;
        std::vector<std::string> args{"--baud", std::to_string(kBaud)};
        args.insert(args.end(), panel.Options.begin(), panel.Options.end());
        std::string error;
        if (!ParseSimOptions(args, options, error)) {
            std::fprintf(stderr, "transfer_bench: %s\n", error.c_str());
            return false;
        }
        PanelSimulator simulator(options);
        if (!simulator.Start(&error)) {
            std::fprintf(stderr, "transfer_bench: cannot start the simulated panel: %s\n", error.c_str());
            return false;
        }
        qputenv("SOLVANE_SERIAL_PORTS", QByteArray::fromStdString(simulator.DevicePath()));

        QuietView view;
        PrintedMessages messages;
        TimedPump pump;
        SleepPause pause(&pump); // as the transfer window's
        LinkSetup setup;
        setup.SerialPorts = SerialPortList; // no USB: the simulated panel is on the serial line
        TelechargeSession session(std::move(setup), view, messages, pause, &pump);
        if (!session.Connect()) {
            std::fprintf(stderr, "transfer_bench: panel not found on %s\n", simulator.DevicePath().c_str());
            return false;
        }
        std::string label;
        for (const std::string &option : panel.Options)
            label += (label.empty() ? "" : " ") + option;
        if (label.empty())
            label = "none";
        for (const Row &row : panel.Rows)
            if (!Download(simulator, session, view, pump, row, label, panel.WaitsSeconds))
                return false;
        return true;
    }

    int Status = 0;

private:
    bool Download(const PanelSimulator &panel, TelechargeSession &session, const QuietView &view, TimedPump &pump,
                  const Row &row, const std::string &label, double waits)
    {
        const QByteArray image = MakeImage(row.Size);
        const QString path = Dir.filePath(QStringLiteral("image-%1.hex").arg(row.Size));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
            std::fprintf(stderr, "transfer_bench: cannot write %s\n", qPrintable(path));
            return false;
        }
        file.close();

        const std::uint64_t bytesBefore = panel.BytesSent() + panel.BytesReceived();
        const std::size_t framesBefore = panel.Requests().size();
        const auto start = std::chrono::steady_clock::now();
        pump.Start(row.Events);
        const int result = session.Download(path);
        pump.Note();
        const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::uint64_t lineBytes = panel.BytesSent() + panel.BytesReceived() - bytesBefore;
        const double lineTime = static_cast<double>(lineBytes) * 10.0 / kBaud;
        const std::size_t frames = panel.Requests().size() - framesBefore;

        const std::vector<std::uint8_t> stored = panel.Memory(0, static_cast<std::size_t>(row.Size));
        const bool same = std::equal(stored.begin(), stored.end(), reinterpret_cast<const std::uint8_t *>(image.constData()));
        const double ratio = measured / (lineTime + waits);
        const bool slow = ratio > kMaxRatio;
        const bool held = row.Events && pump.LongestMs() >= kMaxGapMs;
        const QByteArray gap = row.Events ? QByteArray::number(pump.LongestMs(), 'f', 1) : QByteArray("-");
        std::printf("%8d B  %-38s %6s %7zu %11.3f %9.3f %8.3f %7.3f %6d %14s%s%s%s\n", row.Size, label.c_str(),
                    row.Events ? "yes" : "held", frames, measured, lineTime, waits, ratio, pump.Turns, gap.constData(),
                    result == 0 && same ? "" : "  FAILED", slow ? "  ABOVE THE BOUND" : "",
                    held ? "  EVENTS HELD TOO LONG" : "");
        if (slow || held)
            Status = 1;
        if (result != 0 || !same) {
            std::fprintf(stderr, "download of %d bytes: result %d, last line %s\n", row.Size, result, qPrintable(view.Last));
            Status = 1;
        }
        return true;
    }

    QTemporaryDir Dir;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    constexpr double kPause = PanelExchange::kRetryPauseMs / 1000.0;
    constexpr double kReplyTimeout = com232::kDefaultTimeout / 1000.0;
    const Panel panels[] = {
        {{}, 0.0, {{10 * 1024, true}, {10 * 1024, false}, {100 * 1024, true}, {100 * 1024, false}}},
        {{"--fault", "busy", "--at-block", "10", "--times", "3"}, 3 * kPause, {{10 * 1024, true}}},
        {{"--fault", "silent", "--at-block", "10", "--times", "1"}, kReplyTimeout + kPause, {{10 * 1024, true}}},
    };
    std::printf("serial link at %d baud, simulated panel\n", kBaud);
    Bench bench;
    for (const Panel &panel : panels)
        if (!bench.Run(panel))
            return 1;
    return bench.Status;
}
