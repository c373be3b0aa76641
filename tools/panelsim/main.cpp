// panelsim: a simulated Solvane panel on a pseudo-terminal. Prints the terminal's path, then
// answers the editor's frames until interrupted.

#include "PanelSimulator.h"

#include <csignal>
#include <cstdio>

namespace {

constexpr const char *kUsage =
    "usage: panelsim [--baud N] [--name NAME] [--number N] [--version MAJOR.MINOR] [--text TEXT]\n"
    "                [--fault KIND] [--at-block K] [--at-request N] [--times N] [--split-gap MS]\n"
    "KIND: silent | badcrc | busy | exception:CODE | garbage | split | long | chatter | hangup\n"
    "A fault spoils every reply unless --at-block (the WriteBlock of block K), --at-request (the\n"
    "N-th request) or --times (the first N matching requests) narrows it.\n";

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(args, options, error)) {
        std::fprintf(stderr, "panelsim: %s\n%s", error.c_str(), kUsage);
        return 2;
    }

    // The answering thread inherits this mask, so the signals come to sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PanelSimulator panel(options);
    if (!panel.Start(&error)) {
        std::fprintf(stderr, "panelsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", panel.DevicePath().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    panel.Stop();
    return 0;
}
