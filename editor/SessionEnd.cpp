#include "SessionEnd.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end while an object lives; the handler reads nothing else.
volatile std::sig_atomic_t writeEnd = -1;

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

void maskSignals(int how)
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals)
        sigaddset(&set, signal);
    pthread_sigmask(how, &set, nullptr);
}

} // namespace

void SessionEnd::HoldSignals()
{
    // Threads started from now on (the engine's, the window system's) hold them back too, so the
    // signal waits for this thread.
    maskSignals(SIG_BLOCK);
}

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject *parent) : QObject(parent), OnEnd(std::move(onEnd))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SessionEnd: no pipe for the end of the session (errno %d)", errno);
        maskSignals(SIG_UNBLOCK);
        return;
    }
    ReadEnd = ends[0];
    writeEnd = ends[1];
    Notifier = new QSocketNotifier(ReadEnd, QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] { Read(); });

    struct sigaction action {};
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    // A signal that came while the editor started is delivered now.
    maskSignals(SIG_UNBLOCK);
}

SessionEnd::~SessionEnd()
{
    // The editor is ending: a later signal changes nothing, and no handler writes to a closed pipe.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &ignore, nullptr);
    if (ReadEnd < 0)
        return;
    const int fd = writeEnd;
    writeEnd = -1;
    delete Notifier;
    ::close(ReadEnd);
    ::close(fd);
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
