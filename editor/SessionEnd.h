#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the editor cleanly when its session does (a logout, a kill): SIGTERM, SIGINT and SIGHUP
// reach the editor's thread as one call, through a pipe that the signal handler writes and a
// socket notifier reads. The database engine installs handlers of its own for SIGINT and SIGTERM
// when it attaches, which shut the engine down and leave the program running; these take their
// place, so they are made once the database is open. One object, made by the program entry.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // Holds the three signals back until the object is made: a session that ends while the editor
    // starts is then ended by it, not by the engine. Called first thing by the program.
    static void HoldSignals();

    // Installs the handlers and lets the signals through; the first one calls onEnd, once.
    explicit SessionEnd(std::function<void()> onEnd, QObject *parent = nullptr);
    // The three signals are ignored from then on: the editor is ending anyway.
    ~SessionEnd() override;
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;

    bool Ended() const { return Called; }

private:
    void Read();

    std::function<void()> OnEnd;
    QSocketNotifier *Notifier = nullptr;
    int ReadEnd = -1;
    bool Called = false;
};
