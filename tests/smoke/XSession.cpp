/*
 * Runs a private X server for a test and drives programs on it. Window searches, keys and clicks
 * each go through an xdotool process of their own, while pictures come from this process's own Qt
 * connection to the same display. The constructor either leaves a text in Absent or Fault and
 * stops, or brings up the server, the environment for xdotool and then the connection, in that
 * order. Waiting is done by polling in WaitUntil, bounded by the Deadline given at construction.
 * Free helpers build the title patterns and answer keys that callers pass in.
 */
#include "XSession.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>

namespace {

constexpr int kPollMs = 50;

// The arguments of this process's own connection to the display; they must outlive it.
int gArgc = 3;
// Writable arrays, as argv is a char ** and QGuiApplication may take the arguments it recognises
// out of it.
char gProgram[] = "smoke_tests";
char gPlatformFlag[] = "-platform";
char gPlatform[] = "xcb";
char *gArgv[] = {gProgram, gPlatformFlag, gPlatform, nullptr};

// One decimal id a line; a line that is no number is skipped, and empty output gives an empty
// list.
QList<unsigned long> windowIds(const QString &listed)
{
    QList<unsigned long> ids;
    for (const QString &line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const unsigned long id = line.trimmed().toULong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

} // namespace

XSession::XSession(const Deadline &deadline) : Time(deadline)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    XdoPath = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || XdoPath.isEmpty()) {
        Absent = QStringLiteral("Xvfb and xdotool are needed (scripts/packages-test.txt)");
        return;
    }
    // The server picks a free display and writes its number once it accepts clients. -noreset:
    // each xdotool call is a client of its own, and the server must not reset between them.
    Server = std::make_unique<QProcess>();
    // What the server says goes to the test's own output, nothing fills up unread.
    Server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QByteArray number;
    // The number may come in pieces, so it is gathered until its newline: a lone "1" could be the
    // start of "12". The wait also ends when the server dies, hence the second look for the
    // newline.
    const bool ready = Server->waitForStarted(10000) && WaitUntil([&] {
        Server->waitForReadyRead(kPollMs);
        number += Server->readAllStandardOutput();
        return number.contains('\n') || Server->state() == QProcess::NotRunning;
    }) && number.contains('\n');
    if (!ready) {
        Fault = QStringLiteral("Xvfb did not start");
        return;
    }
    Name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    ProgramEnvironment = QProcessEnvironment::systemEnvironment();
    // A copy taken before the changes below, which therefore touch this process alone.
    ProgramEnvironment.insert(QStringLiteral("DISPLAY"), Name);
    // This process looks at the screen through a connection of its own; it shows no window and
    // takes no desktop theme, whose libraries would only bring their own leaks.
    qputenv("DISPLAY", Name.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    for (const char *desktop : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(desktop);
    // Qt reads the variables set above while it is constructed, so they must come first. A process
    // can have only one application object at a time, so two sessions cannot both be connected.
    Screen = std::make_unique<QGuiApplication>(gArgc, gArgv);
}

XSession::~XSession()
{
    // The connection goes before the server it is connected to.
    Screen.reset();
    if (Server && Server->state() != QProcess::NotRunning) {
        Server->terminate();
        if (!Server->waitForFinished(5000)) {
            Server->kill();
            Server->waitForFinished(5000);
        }
    }
}

// Runs one command within the time left, or 1 ms once that is spent. A failure returns an empty
// string, just like a command that prints nothing; only ok tells them apart. A search without a
// match also counts as a failure, as xdotool then exits with 1.
QString XSession::Xdo(const QStringList &arguments, bool *ok) const
{
    QProcess xdo;
    xdo.setProcessEnvironment(ProgramEnvironment);
    xdo.start(XdoPath, arguments);
    const bool done = xdo.waitForStarted(5000) && xdo.waitForFinished(std::max(1, Time.LeftMs()));
    if (!done) {
        xdo.kill();
        xdo.waitForFinished(5000);
    }
    const bool success = done && xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
    if (ok)
        *ok = success;
    return success ? QString::fromLocal8Bit(xdo.readAllStandardOutput()) : QString();
}

// The pattern is a regular expression that may match anywhere in a title. Windows in known are
// passed over, which is how a question with the main window's own title is found. 0 when the
// deadline passes first.
unsigned long XSession::WaitForWindow(const QString &namePattern, const QList<unsigned long> &known) const
{
    unsigned long found = 0;
    WaitUntil([&] {
        for (unsigned long id :
             windowIds(Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            namePattern}))) {
            if (!known.contains(id)) {
                found = id;
                return true;
            }
        }
        return false;
    });
    return found;
}

// For windows without a title to search by, such as menus. The caller must list known before the
// input that opens the window, or the new one may already be in it.
unsigned long XSession::WaitForNewWindowOf(qint64 pid, const QList<unsigned long> &known) const
{
    unsigned long found = 0;
    WaitUntil([&] {
        for (unsigned long id : WindowsOf(pid)) {
            if (!known.contains(id)) {
                found = id;
                return true;
            }
        }
        return false;
    });
    return found;
}

QList<unsigned long> XSession::WindowsOf(qint64 pid) const
{
    return windowIds(Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(pid)}));
}

QRect XSession::Geometry(unsigned long window) const
{
    // "X=..", "Y=..", "WIDTH=..", "HEIGHT=..", one a line.
    const QString shell =
        Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    // Moving keeps the size and setting the size keeps the corner, so the lines may come in any
    // order. A failed call leaves the rectangle null, at 0,0.
    QRect place;
    for (const QString &line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            place.moveLeft(value);
        else if (key == QLatin1String("Y"))
            place.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            place.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            place.setHeight(value);
    }
    return place;
}

// Key and Type name no window, so their input goes to whichever has the focus; --sync returns once
// this one has it.
bool XSession::Focus(unsigned long window) const
{
    bool ok = false;
    Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)}, &ok);
    return ok;
}

bool XSession::Key(const QStringList &keys) const
{
    bool ok = false;
    Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys, &ok);
    return ok;
}

bool XSession::Type(const QString &text) const
{
    bool ok = false;
    Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, &ok);
    return ok;
}

bool XSession::Click(unsigned long window, const QPoint &at, int button) const
{
    // No --sync on the move: it waits for a motion, which never comes when the pointer is there
    // already. The server takes the motion before the click that follows it.
    bool ok = false;
    Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(at.x()),
         QString::number(at.y()), QStringLiteral("click"), QString::number(button)},
        &ok);
    return ok;
}

// Window 0 stands for the whole screen. Without a connection the image is null.
QImage XSession::Picture(unsigned long window) const
{
    QScreen *screen = Screen ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    return screen->grabWindow(static_cast<WId>(window)).toImage();
}

// The condition is tried before the clock is read, so it runs at least once even with no time
// left. The deadline is not looked at while it runs.
bool XSession::WaitUntil(const std::function<bool()> &done) const
{
    while (!done()) {
        if (Time.Passed())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// "site.slv" becomes "^site\.slv$". Unescaped, the dot would match any character; without the
// anchors, a title would also match longer ones that contain it.
QString exactly(const QString &name)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : name) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

QString answerKey(const char *button)
{
    QTranslator qtTexts;
    QString text = QString::fromLatin1(button);
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        const QString translated = qtTexts.translate("QPlatformTheme", button);
        if (!translated.isEmpty())
            text = translated;
    }
    // The letter after the ampersand is the button's shortcut: "&Oui" gives "alt+o", and "&Yes",
    // kept when no translation is found, "alt+y". Without an ampersand amp is -1 and the first
    // letter is taken.
    const int amp = text.indexOf(QLatin1Char('&'));
    return QStringLiteral("alt+") + text.mid(amp + 1, 1).toLower();
}

QString yesKey()
{
    return answerKey("&Yes");
}
