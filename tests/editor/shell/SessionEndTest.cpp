#include "Classcmsi.h"
#include "Classecs.h"
#include "EditTelecharge.h"
#include "EditorFixture.h"
#include "EngineStartHeld.h"
#include "HeldAddButton.h"
#include "EnvironmentVariable.h"
#include "LinkTestSupport.h"
#include "SessionEnd.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <limits>
#include <optional>
#include <thread>

#include <unistd.h>

namespace {

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TEST(SessionEndTest, EachSignalOfTheSessionsEndCallsTheEditorOnce)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int calls = 0;
        const SessionEnd ending([&calls] { ++calls; }, nullptr);
        // Each wake-up of the editor's thread, counted once the object has read it.
        auto *wakeUp = ending.findChild<QSocketNotifier *>();
        ASSERT_TRUE(wakeUp);
        int wakeUps = 0;
        QObject::connect(wakeUp, &QSocketNotifier::activated, [&wakeUps] { ++wakeUps; });
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(waitUntil([&calls] { return calls > 0; }, 5000));
        ASSERT_EQ(::raise(signal), 0);
        // The second signal has been read, and called nobody.
        EXPECT_TRUE(waitUntil([&wakeUps] { return wakeUps >= 2; }, 5000));
        EXPECT_EQ(calls, 1);
    }
}

// Before the editor can end itself cleanly, a signal ends it at once: nothing of it is open yet,
// and no wait of its start (the engine's open among them) may outlast the session.
TEST(SessionEndDeathTest, ASignalWhileTheEditorStartsEndsItAtOnce)
{
    // The child of a death test starts over: Qt and the engine run threads of their own here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                SessionEnd::EndAtOnceUntilMade();
                ::raise(signal);
                ::sleep(20);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
    }
    // Also once the engine has put its own handlers in front of the editor's.
    EXPECT_EXIT(
        {
            SessionEnd::EndAtOnceUntilMade();
            DatabaseFixture attached;
            if (!attached.Db().Connected())
                std::_Exit(3);
            ::raise(SIGTERM);
            ::sleep(20);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// The main window at the end of the session, in this process. The end leaves every event loop;
// the test's own loops are given back afterwards.
class SessionEnding : public EditorFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
        State().LoadConfiguration();
        ASSERT_TRUE(State().AddEcs(7));
        ASSERT_FALSE(State().Saved);
        Ask.Clear();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        bool ran = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            ran = true;
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(ran) << "the event loops run again";
    }
    // The racks of CMSI 1.
    int Racks()
    {
        int count = 0;
        for (int r = 1; r <= TCMSI::kMaxRack; ++r)
            count += State().GetCmsi(1)->GetRack(r) ? 1 : 0;
        return count;
    }
};

TEST_F(SessionEnding, ModalWindowsUnwindAndTheWindowClosesWithoutAQuestion)
{
    Window().show();
    const QByteArrayList rows = Data.AllRows();
    QDialog editor;
    QTimer::singleShot(0, &Window(), [this] { Window().EndSession(); });
    // Never wait for a person: a loop that the end did not leave is closed here.
    QTimer::singleShot(5000, &editor, [&editor] { editor.done(42); });
    EXPECT_NE(editor.exec(), 42);
    EXPECT_TRUE(Window().SessionEnded());
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(Ask.Log.isEmpty()) << "no question at the session's end";
    EXPECT_FALSE(State().GetEcs(7)) << "the tree is gone with the window";
    // Every edit was already in the database, unsaved in a project or not.
    EXPECT_EQ(Data.AllRows(), rows);
}

TEST_F(SessionEnding, AHeldAddButtonStopsAddingAtTheEnd)
{
    TCMSI &cmsi = *State().GetCmsi(1);
    Window().SelectOnly(ItemOf(cmsi));
    Window().UpdateSelection(cmsi.GetTreeNode());
    HeldAddButton hold(Window().AddButtonOf(EditorHost::AddSlot::First));
    hold.Press();
    // Racks 2, 3 and 4 at 1000, 1100 and 1200 ms; then the session ends, the button still down.
    hold.HoldUntil(1200);
    ASSERT_EQ(Racks(), 4);
    Window().EndSession();
    // Three more periods of the repeat go by without a rack, and the release adds none.
    hold.HoldUntil(1550);
    EXPECT_FALSE(hold.FireRepeatTimer()) << "the repeat goes on after the end";
    EXPECT_EQ(Racks(), 4);
    hold.Release();
    EXPECT_EQ(Racks(), 4);
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(Ask.Log.isEmpty());
}

TEST_F(SessionEnding, AnAddButtonReleasedAfterTheEndAddsNothing)
{
    TCMSI &cmsi = *State().GetCmsi(1);
    Window().SelectOnly(ItemOf(cmsi));
    Window().UpdateSelection(cmsi.GetTreeNode());
    QPushButton *button = Window().AddButtonOf(EditorHost::AddSlot::First);
    const int before = Racks();
    QTest::mousePress(button, Qt::LeftButton);
    Window().EndSession();
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(Racks(), before);
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(Ask.Log.isEmpty());
}

// A signal of the session's end while the transfer window downloads to the panel: whatever the
// download waits for at that moment, it stops there, and the window's loop ends with the others.
// The panel gets no further request, the end of the transfer among them, so it keeps the image it
// held.
struct SignalDuringDownload {
    const char *what;
    int signal;
    FaultPlan fault;
    int baud;
    bool waiting; // the download waits for the panel when the signal comes: no request follows
};

class DownloadAtTheSessionsEnd : public SessionEnding, public ::testing::WithParamInterface<SignalDuringDownload> {
};

TEST_P(DownloadAtTheSessionsEnd, StopsTheDownloadWhereItStands)
{
    const SignalDuringDownload &c = GetParam();
    SimOptions options;
    options.Fault = c.fault;
    options.Baud = c.baud;
    const std::unique_ptr<PanelSimulator> panel = StartPanel(options);
    ASSERT_TRUE(panel);
    const EnvironmentVariable ports("SOLVANE_SERIAL_PORTS", QString::fromStdString(panel->DevicePath()));
    const SessionEnd ending([this] { Window().EndSession(); }, nullptr);

    // The signal comes from outside the window's loop, as the system's does, once the panel has had
    // blocks 0 to 3 of the download.
    std::atomic<std::size_t> signalAt{std::numeric_limits<std::size_t>::max()};
    std::atomic<std::size_t> requestsAtTheSignal{0};
    std::atomic<bool> over{false};
    std::thread signaller([&] {
        while (!over) {
            const std::size_t requests = panel->Requests().size();
            if (requests >= signalAt) {
                requestsAtTheSignal = requests;
                ::kill(::getpid(), c.signal);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto joined = qScopeGuard([&] {
        over = true;
        signaller.join();
    });
    // Turns of the window's events once the end was taken: the transfer gives it no turn after
    // the one that brought the end, whatever it waited for.
    int turnsAfterTheEnd = 0;
    QTimer turning;
    turning.setInterval(2);
    QObject::connect(&turning, &QTimer::timeout, [&] { turnsAfterTheEnd += Window().SessionEnded() ? 1 : 0; });
    bool connected = false;
    Ask.Dialogs.push_back([&](QDialog &dialog) {
        auto *window = qobject_cast<TFormTelech *>(&dialog);
        if (!window)
            return -1;
        const auto button = [window](const char *name) {
            return window->findChild<QPushButton *>(QString::fromLatin1(name));
        };
        // The scan gives each port a short time; a panel busy starting is tried again.
        for (int attempt = 0; attempt < 3 && !window->IsConnected(); ++attempt)
            button("BtnConnect")->click();
        connected = window->IsConnected();
        if (connected) {
            signalAt = panel->Requests().size() + 4;
            turning.start();
            button("BtnTelecharge")->click();
        }
        turning.stop();
        return window->result();
    });
    Ask.YesNo.push_back(true); // the compile's remarks: send it all the same
    TCMSI &cmsi = *State().GetCmsi(1);
    Window().SelectOnly(ItemOf(cmsi));
    Window().UpdateSelection(cmsi.GetTreeNode());
    Window().OpenTransfer();

    ASSERT_TRUE(connected);
    ASSERT_GT(requestsAtTheSignal.load(), 0u) << "no signal was sent";
    EXPECT_TRUE(Window().SessionEnded());
    EXPECT_LE(turnsAfterTheEnd, 1) << "the download went on after the end";
    const std::vector<std::uint8_t> requests = panel->Requests();
    if (c.waiting) {
        EXPECT_EQ(requests.size(), requestsAtTheSignal.load()) << "a request went out after the end";
    }
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 102), 0) << "the panel was told the transfer ended";
    EXPECT_LT(std::count(requests.begin(), requests.end(), 101), 8) << "blocks kept going out";
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList{TexteMulti(220)});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DownloadAtTheSessionsEnd,
    ::testing::Values(SignalDuringDownload{"SIGTERM, in the pause after a busy reply", SIGTERM,
                                           FaultPlan{SimFault::Busy, 0, 3, 0, -1}, 0, true},
                      SignalDuringDownload{"SIGINT, waiting for a reply that never comes", SIGINT,
                                           FaultPlan{SimFault::Silent, 0, 3, 0, -1}, 0, true},
                      SignalDuringDownload{"SIGHUP, blocks flowing at 19200 baud", SIGHUP, FaultPlan{}, 19200, false}),
    [](const ::testing::TestParamInfo<SignalDuringDownload> &info) {
        return std::string(info.param.signal == SIGTERM ? "Terminate" : info.param.signal == SIGINT ? "Interrupt" : "HangUp");
    });

// Processes other than this one that hold the file open.
QStringList processesHolding(const QString &file)
{
    QStringList found;
    const QString self = QString::number(::getpid());
    const QString target = QFileInfo(file).canonicalFilePath();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid == self || !pid.front().isDigit())
            continue;
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget() == target) {
                found.append(pid);
                break;
            }
        }
    }
    return found;
}

// The program itself, ended as a session ends it: a signal, the display going away. It must end
// within the bound, the database whole; on a signal through its normal path: exit code 0 and the
// engine left cleanly (its lock files gone).
class SessionEndProgram : public ::testing::Test {
protected:
    static constexpr int kBoundMs = 15000;

    SessionEndProgram()
    {
        EXPECT_TRUE(CopyBuiltDataFiles(Folder.path()));
        EXPECT_TRUE(QFile::copy(BuildBinFolder() + QStringLiteral("000.sql"), Folder.file(QStringLiteral("site.slv"))));
        QDir().mkpath(LockFolder());
        QDir().mkpath(Folder.file(QStringLiteral("settings")));
    }
    ~SessionEndProgram() override
    {
        if (Editor.state() != QProcess::NotRunning) {
            Editor.kill();
            Editor.waitForFinished(5000);
        }
        // Asked to end, the server takes its lock and socket away; killed, it leaves them to the
        // next server on the same display number.
        if (Display.state() != QProcess::NotRunning) {
            Display.terminate();
            if (!Display.waitForFinished(5000)) {
                Display.kill();
                Display.waitForFinished(5000);
            }
        }
    }

    QString LockFolder() const { return Folder.file(QStringLiteral("lock")); }
    QStringList EngineLocks() const
    {
        return QDir(LockFolder()).entryList({QStringLiteral("fb_lock_*")}, QDir::Files);
    }

    // A private display for the editor (":N"); empty, with the test skipped, where there is none.
    QString StartDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return QString();
        // The server picks a free display and tells its number once it is ready. -noreset: the
        // xdotool calls are clients of their own, and the server must not reset when one leaves.
        Display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!Display.waitForStarted(10000))
            return QString();
        QByteArray number;
        waitUntil([&] {
            number += Display.readAllStandardOutput();
            return number.contains('\n') || Display.state() == QProcess::NotRunning;
        }, 10000);
        if (!number.contains('\n'))
            return QString();
        const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        // The number comes once the server listens; a client must reach it all the same before
        // the editor is started on it.
        waitUntil([&] { return Answers(display); }, 10000);
        return display;
    }

    // Whether a client reaches the display.
    static bool Answers(const QString &display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        const bool reached = client.waitForFinished(5000) && client.exitStatus() == QProcess::NormalExit &&
                             client.exitCode() == 0;
        if (client.state() != QProcess::NotRunning) {
            client.kill();
            client.waitForFinished(5000);
        }
        return reached;
    }

    // Starts the editor on the project (or on its start screen) on the display and waits until its
    // main window or start screen shows (the splash of the start comes before them): its start is
    // over, and the end of the session is in its hands.
    void StartEditor(bool project, const QString &display)
    {
        ASSERT_TRUE(Answers(display)) << "the display " << display.toStdString() << " answers no client";
        ASSERT_NO_FATAL_FAILURE(LaunchEditor(project, display));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        // xdotool gives up with an X error when a window it is reading vanishes meanwhile (the
        // splash closes while the main window opens): such a search is only asked again.
        const auto searchOnce = [&] {
            QProcess search;
            search.setProcessEnvironment(env);
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--all"),
                          QStringLiteral("--pid"), QString::number(Editor.processId()), QStringLiteral("--name"),
                          QStringLiteral("^Solvane-PC (: |- Choix de la configuration$)")});
            const bool found = search.waitForFinished(10000) && search.exitCode() == 0;
            if (search.state() != QProcess::NotRunning) {
                search.kill();
                search.waitForFinished(5000);
            }
            return found;
        };
        const bool shown = waitUntil([&] { return Editor.state() != QProcess::Running || searchOnce(); }, 60000);
        ASSERT_EQ(Editor.state(), QProcess::Running) << "the editor ended before its window showed";
        ASSERT_TRUE(shown) << "no window of the editor showed";
    }

    void LaunchEditor(bool project, const QString &display = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SOLVANE_DATA_DIR"), Folder.path());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), LockFolder());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.file(QStringLiteral("settings")));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        Editor.setProcessEnvironment(env);
        Editor.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments;
        if (project)
            arguments.append(Folder.file(QStringLiteral("site.slv")));
        Editor.start(BuildBinFolder() + QStringLiteral("SolvanePc"), arguments);
        ASSERT_TRUE(Editor.waitForStarted(10000));
    }

    // Waits for the editor's end within the bound; false when it had to be killed.
    bool EndsWithinBound()
    {
        if (Editor.waitForFinished(kBoundMs))
            return true;
        Editor.kill();
        Editor.waitForFinished(5000);
        return false;
    }

    void ExpectDatabaseWhole()
    {
        DatabaseFixture own; // this process's own lock folder
        RecordingMessages messages;
        FireBEmbed db(messages, Folder.path());
        ASSERT_TRUE(db.Connected());
        EXPECT_FALSE(db.ReadInfoBase().Version.isEmpty());
    }

    TempDir Folder;
    QProcess Editor;
    QProcess Display;
};

TEST_F(SessionEndProgram, ASignalEndsTheEditorCleanly)
{
    struct Case {
        const char *what;
        bool project;
        int signal;
    };
    const Case cases[] = {
        {"start screen, SIGTERM", false, SIGTERM},
        {"main window, SIGTERM", true, SIGTERM},
        {"main window, SIGINT", true, SIGINT},
        {"main window, SIGHUP", true, SIGHUP},
    };
    const QString display = StartDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "no Xvfb and xdotool to see the editor's window";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartEditor(c.project, display));
        ASSERT_EQ(::kill(static_cast<pid_t>(Editor.processId()), c.signal), 0);
        ASSERT_TRUE(EndsWithinBound()) << "still running after the signal";
        EXPECT_EQ(Editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Editor.exitCode(), 0);
        EXPECT_EQ(EngineLocks(), QStringList()) << "the engine was not left cleanly";
    }
    ASSERT_NO_FATAL_FAILURE(ExpectDatabaseWhole());
}

TEST_F(SessionEndProgram, ASignalEndsTheEditorWhileTheEngineHangsOnItsDatabase)
{
    // The engine's start waits for a lock that the test holds, as it waits for ever on some damaged
    // files; it opens the lock file first.
    std::optional<EngineStartHeld> held(std::in_place, LockFolder());
    ASSERT_TRUE(held->Held());
    const QString engineStart = held->File();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_NO_FATAL_FAILURE(LaunchEditor(true));
        ASSERT_TRUE(waitUntil([&] { return !processesHolding(engineStart).isEmpty(); }, 60000))
            << "the engine never waited";
        ASSERT_EQ(::kill(static_cast<pid_t>(Editor.processId()), signal), 0);
        EXPECT_TRUE(EndsWithinBound()) << "still running after the signal";
        EXPECT_TRUE(waitUntil([&] { return processesHolding(engineStart).isEmpty(); }, 5000))
            << "a process of the editor still waits on the engine";
    }
    held.reset();
    // Ended before it loaded anything: the database is as the program's, and opens.
    DatabaseFixture own;
    RecordingMessages messages;
    FireBEmbed db(messages, Folder.path());
    ASSERT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
    QByteArrayList tables;
    EXPECT_TRUE(db.ListUserTables(tables));
    EXPECT_FALSE(tables.isEmpty());
}

TEST_F(SessionEndProgram, TheEditorEndsWhenItsDisplayGoesAway)
{
    struct Case {
        const char *what;
        bool project;
        bool signal; // SIGTERM sent with the display's end, as a logout does
    };
    const Case cases[] = {
        {"main window, display gone", true, false},
        {"start screen, display gone with SIGTERM", false, true},
        {"main window, display gone with SIGTERM", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString display = StartDisplay();
        if (display.isEmpty())
            GTEST_SKIP() << "no Xvfb and xdotool for a display that can go away";
        ASSERT_NO_FATAL_FAILURE(StartEditor(c.project, display));
        if (c.signal)
            ::kill(static_cast<pid_t>(Editor.processId()), SIGTERM);
        Display.terminate();
        ASSERT_TRUE(Display.waitForFinished(10000));
        ASSERT_TRUE(EndsWithinBound()) << "still running without its display";
        EXPECT_EQ(Editor.exitStatus(), QProcess::NormalExit);
        // The engine's own teardown, run by the window system's exit, may not end: the editor
        // then ends without it, its lock files left as after any abrupt end.
    }
    ASSERT_NO_FATAL_FAILURE(ExpectDatabaseWhole());
}

} // namespace
