#pragma once

#include "Deadline.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QGuiApplication;

// A private virtual X display (Xvfb on a number the server picks itself), with real X input
// through xdotool and pictures of the screen through this process's own connection to it.
// Everything it started ends with it, the display last.
class XSession {
public:
    explicit XSession(const Deadline &deadline);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Why the session cannot run on this machine: Xvfb or xdotool is not installed; else empty.
    QString Missing() const { return Absent; }
    // Why the session did not start although it could; empty when it runs.
    QString StartFault() const { return Fault; }
    // The environment of the programs started on the display: this process's own as it came,
    // with the display.
    QProcessEnvironment Environment() const { return ProgramEnvironment; }

    // Runs xdotool with the arguments and returns what it printed; empty after a failure or when
    // the deadline passes (the call is ended then).
    QString Xdo(const QStringList &arguments, bool *ok = nullptr) const;

    // Waits for a shown window whose name matches the pattern (xdotool's extended regular
    // expression) and that is not among the ones given; 0 when none came in time.
    unsigned long WaitForWindow(const QString &namePattern, const QList<unsigned long> &known = {}) const;
    // Waits for a shown window of the process that is not among the ones given (a popup menu has
    // no name); 0 when none came in time.
    unsigned long WaitForNewWindowOf(qint64 pid, const QList<unsigned long> &known) const;
    // The shown windows of the process.
    QList<unsigned long> WindowsOf(qint64 pid) const;
    // A window's place on the screen and size.
    QRect Geometry(unsigned long window) const;

    // Gives the window the keyboard (no window manager does it here).
    bool Focus(unsigned long window) const;
    // Keys and text as a keyboard types them, to the window that has the keyboard.
    bool Key(const QStringList &keys) const;
    bool Type(const QString &text) const;
    // A click (button 1 left, 3 right) at a point of the window.
    bool Click(unsigned long window, const QPoint &at, int button = 1) const;

    // The screen, or a window's part of it.
    QImage Picture(unsigned long window = 0) const;
    // Polls the condition until it holds or the deadline passes.
    bool WaitUntil(const std::function<bool()> &done) const;

private:
    const Deadline &Time;
    QString Absent;
    QString Fault;
    QString Name;
    QProcessEnvironment ProgramEnvironment;
    QString XdoPath;
    std::unique_ptr<QProcess> Server;
    std::unique_ptr<QGuiApplication> Screen;
};

// A window name as an extended regular expression that matches it exactly.
QString exactly(const QString &name);

// The key that answers a question as a user does, whatever the order of the buttons (the desktop's
// layout puts No first and gives it the focus): Alt and the button's mnemonic, from the French Qt
// texts the editor shows, as "&Oui" for "&Yes".
QString answerKey(const char *button);
QString yesKey();
