#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the editor cleanly when its session does (a logout, a kill, the display gone): SIGTERM,
// SIGINT and SIGHUP reach the editor's thread as one call, through a pipe that the signal handler
// writes and a socket notifier reads. The database engine installs handlers of its own for SIGINT
// and SIGTERM when it attaches, which shut the engine down and leave the program running; these
// take their place, so they are made once the database is open. Until then the three signals end
// the editor at once (EndAtOnceUntilMade): nothing is open yet that must be closed, and a start
// that waits on the engine must never outlast the session. A library that ends the process with
// exit() (the window system's, when its display connection is lost) gets a last call too: the
// engine's own exit handlers, registered at its attach, shut it down over a live attachment and
// may spin for ever. One object, made by the program entry.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // Until the object is made, each of the three signals ends the process as its standard action
    // does, also once the engine has put its own handlers in front (it calls the handlers it finds
    // before its own). Called first thing by the program.
    static void EndAtOnceUntilMade();

    // Installs the handlers; the first signal calls onEnd, once. onExit
    // runs when the process is ended by exit() while the object lives, before the exit handlers
    // that were registered before the object was made; the process then ends within seconds,
    // whatever those handlers do.
    SessionEnd(std::function<void()> onEnd, std::function<void()> onExit, QObject *parent = nullptr);
    // The three signals take their standard action again: the editor is ending anyway.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

private:
    void Read();
    static void AtExit(int status, void *);

    std::function<void()> OnEnd;
    std::function<void()> OnExit;
    QSocketNotifier *Notifier = nullptr;
    int ReadEnd = -1;
    bool Called = false;
};
