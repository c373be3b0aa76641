// probe_bench [--rounds N]
//     What the try of the working database adds to the editor's start: on a sound copy of the
//     built database, and on one holding the full-size configuration (5 CMSI of 4 buses x 32
//     modules x 5 channels with 8 line devices and 30 racks of 8 functions, 10 ECS of 512 zones),
//     times the probe as the editor runs it at start (SolvanePc beside this program with its hidden
//     argument, watched by WatchDatabaseProbe) for N rounds (default 10), best and median, and the
//     longest time the watch held the window's events, from the call to its first turn, between two
//     turns or from the last turn to its return: 50 ms or more fails the run. For scale, the
//     editor's own open of the same database in this process: its first open (with the engine's
//     start) and the median of later ones.
#include "BenchData.h"
#include "Classebd.h"
#include "DataFolder.h"
#include "DatabaseProbe.h"
#include "FullSizeProject.h"
#include "MessageSink.h"
#include "ProjectText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A database message goes to the standard error stream.
class ErrorStream : public MessageSink {
public:
    void ShowMessage(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

// The window's events may be held no longer than this.
constexpr double kMaxGapMs = 50.0;

struct Times {
    double Best = 0;
    double Median = 0;
    double LongestGap = 0; // without a turn of the window's events, over all rounds
    int Turns = 0;         // the median round's count
};

Times summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

// The window's turns while the probe is watched: the longest time without one.
class TimedTurns {
public:
    void Start() { Last.start(); }
    void Turn()
    {
        Note();
        ++Turns;
    }
    void Note()
    {
        LongestMs = std::max(LongestMs, Last.nsecsElapsed() / 1e6);
        Last.start();
    }

    QElapsedTimer Last;
    double LongestMs = 0;
    int Turns = 0;
};

// False, said on stderr, when the probe did not find the database sound.
bool probeRounds(const QString &database, int rounds, Times &times)
{
    const ProbeCommand command{QCoreApplication::applicationDirPath() + QStringLiteral("/SolvanePc"),
                               {QStringLiteral("--sonde-base"), database}};
    std::vector<double> ms;
    std::vector<double> turns;
    double longestGap = 0;
    for (int r = 0; r < rounds; ++r) {
        TimedTurns window;
        QElapsedTimer clock;
        clock.start();
        window.Start();
        const ProbeResult result = WatchDatabaseProbe(command, kProbeTimeLimit, [&window] {
            QCoreApplication::processEvents();
            window.Turn();
        });
        window.Note();
        ms.push_back(clock.nsecsElapsed() / 1e6);
        turns.push_back(window.Turns);
        longestGap = std::max(longestGap, window.LongestMs);
        if (result.Verdict != ProbeVerdict::Sound) {
            std::fprintf(stderr, "the probe did not find %s sound: %s\n", qPrintable(database),
                         qPrintable(result.Details));
            return false;
        }
    }
    times = summary(ms);
    times.LongestGap = longestGap;
    times.Turns = static_cast<int>(summary(turns).Median);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 10;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
    if (at > 0 && at + 1 < args.size())
        rounds = std::max(1, args[at + 1].toInt());
    const auto lockFolder = UsePrivateLockFolder();
    QTemporaryDir data;
    const QString folder = data.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder))
        return 1;
    const QString database = folder + QLatin1String(kDatabaseFileName);

    // The editor's own open, in this process: the first with the engine's start.
    ErrorStream window;
    std::vector<double> opens;
    for (int r = 0; r <= rounds; ++r) {
        QElapsedTimer clock;
        clock.start();
        FireBEmbed db(window, folder);
        if (!db.Connected())
            return 1;
        opens.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double firstOpen = opens.front();
    opens.erase(opens.begin());

    Times sound;
    if (!probeRounds(database, rounds, sound))
        return 1;

    const QString project = folder + QStringLiteral("full.slv");
    if (!WriteWholeFile(project, SealProjectLines(FullSizeProjectLines(
                                     ProjectStatementLines(ReadWholeFile(folder + QLatin1String(kDefaultScriptName))))))) {
        std::fprintf(stderr, "cannot write the full-size project\n");
        return 1;
    }
    {
        FireBEmbed db(window, folder);
        if (!IsLoaded(db.LoadProject(project, false, "1.01"))) {
            std::fprintf(stderr, "cannot load the full-size project\n");
            return 1;
        }
    }
    Times full;
    if (!probeRounds(database, rounds, full))
        return 1;

    std::printf("probe of the working database, %d rounds (best / median; the window's turns in the median round, "
                "and the longest time without one in any round, against %.0f ms):\n",
                rounds, kMaxGapMs);
    bool held = false;
    const std::pair<const char *, Times> rows[] = {{"built database         ", sound}, {"full-size configuration", full}};
    for (const auto &[label, times] : rows) {
        const bool tooLong = times.LongestGap >= kMaxGapMs;
        held = held || tooLong;
        std::printf("  %s %8.1f ms / %8.1f ms  %4d turns  longest gap %6.1f ms%s\n", label, times.Best, times.Median,
                    times.Turns, times.LongestGap, tooLong ? "  EVENTS HELD TOO LONG" : "");
    }
    std::printf("the editor's own open in one process: first %.1f ms (engine start), then median %.1f ms\n",
                firstOpen, summary(opens).Median);
    return held ? 1 : 0;
}
