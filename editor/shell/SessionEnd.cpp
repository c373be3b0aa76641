#include "SessionEnd.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::chrono::seconds kExitBound(3);

// The pipe's write end while an object lives; the handler reads nothing else.
volatile std::sig_atomic_t writeEnd = -1;

// The object whose exit call is still due.
SessionEnd *living = nullptr;

extern "C" void onSessionSignal(int)
{
    const int saved = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void setAction(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

extern "C" void onSignalWhileStarting(int signal)
{
    // The standard action, for the signal is held while this runs: it ends the process as soon as
    // this handler (or the engine's, which called it) returns.
    setAction(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void SessionEnd::EndAtOnceUntilMade()
{
    for (int signal : kSignals)
        setAction(signal, onSignalWhileStarting);
}

SessionEnd::SessionEnd(std::function<void()> onEnd, std::function<void()> onExit, QObject *parent)
    : QObject(parent), OnEnd(std::move(onEnd)), OnExit(std::move(onExit))
{
    // Exit handlers run last registered first: this one before the engine's.
    living = this;
    ::on_exit(&SessionEnd::AtExit, nullptr);

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SessionEnd: no pipe for the end of the session (errno %d)", errno);
        return;
    }
    ReadEnd = ends[0];
    writeEnd = ends[1];
    Notifier = new QSocketNotifier(ReadEnd, QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] { Read(); });

    for (int signal : kSignals)
        setAction(signal, onSessionSignal);
}

SessionEnd::~SessionEnd()
{
    if (living == this)
        living = nullptr;
    // The editor is ending: a later signal ends the process as it would any program, and no
    // handler writes to a closed pipe.
    for (int signal : kSignals)
        setAction(signal, SIG_DFL);
    if (ReadEnd < 0)
        return;
    const int fd = writeEnd;
    writeEnd = -1;
    delete Notifier;
    ::close(ReadEnd);
    ::close(fd);
}

void SessionEnd::AtExit(int status, void *)
{
    SessionEnd *object = living;
    living = nullptr;
    if (!object || !object->OnExit)
        return;
    // The engine's detach and shutdown can spin for ever when the process ends this way: past the
    // bound the process ends without them (every edit is committed already).
    std::thread([status] {
        std::this_thread::sleep_for(kExitBound);
        std::_Exit(status);
    }).detach();
    object->OnExit();
}

void SessionEnd::Read()
{
    char bytes[16];
    while (::read(ReadEnd, bytes, sizeof bytes) > 0) {
    }
    if (Called)
        return;
    Called = true;
    if (OnEnd)
        OnEnd();
}
