// Two editors started on one data folder whose working database is damaged, as two installers on
// one machine might: both are asked whether to replace it, and both say yes, one after the other
// or at once. The real programs on a private X display, answered with real keys: one of them
// replaces the database and works in the fresh copy; the other one renames nothing, says so in a
// box and ends.

#include "DamagedDatabase.h"
#include "DatabaseFixture.h"
#include "TexteMulti.h"
#include "TempDir.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <array>
#include <csignal>
#include <memory>

namespace {

constexpr int kScenarioMs = 90000;
constexpr QSize kSplashSize(458, 81);

class TwoEditorsOnADamagedFolder : public ::testing::Test {
protected:
    TwoEditorsOnADamagedFolder()
    {
        for (const char *name : {"data", "lock", "home-a", "home-b"})
            QDir().mkpath(Folder.file(QString::fromLatin1(name)));
        EXPECT_TRUE(CopyBuiltDataFiles(Data()));
        EXPECT_TRUE(DamageDatabase(Working(), Damage::HeaderErased));
        Damaged = readFile(Working());
    }

    ~TwoEditorsOnADamagedFolder() override
    {
        for (auto &editor : Editors) {
            if (editor && editor->state() != QProcess::NotRunning) {
                editor->kill();
                editor->waitForFinished(5000);
            }
        }
    }

    QString Data() const { return Folder.file(QStringLiteral("data/")); }
    QString Working() const { return Data() + QStringLiteral("kaldorenDB.FDB"); }

    // Starts editor 0 or 1 on the shared data folder and engine lock folder, each with its own
    // settings, and waits for its question; 0 when none came.
    unsigned long StartAndWaitForQuestion(int which)
    {
        auto editor = std::make_unique<QProcess>();
        QProcessEnvironment env = X.Environment();
        const QString home = Folder.file(which == 0 ? QStringLiteral("home-a") : QStringLiteral("home-b"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("SOLVANE_DATA_DIR"), Data());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), Folder.file(QStringLiteral("lock")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        editor->setProcessEnvironment(env);
        editor->setProcessChannelMode(QProcess::ForwardedChannels);
        editor->start(BuildBinFolder() + QStringLiteral("SolvanePc"), QStringList());
        if (!editor->waitForStarted(10000))
            return 0;
        Editors[static_cast<std::size_t>(which)] = std::move(editor);
        unsigned long question = 0;
        X.WaitUntil([&] { return (question = BoxOf(which)) != 0; });
        return question;
    }

    // A box the editor shows (a question, a message), but not the one given; 0 when there is
    // none. The splash, shown while the databases are tried, is no box.
    unsigned long BoxOf(int which, unsigned long other = 0) const
    {
        for (unsigned long window : X.WindowsOf(Pid(which))) {
            if (window != other && X.Geometry(window).size() != kSplashSize)
                return window;
        }
        return 0;
    }

    qint64 Pid(int which) const { return Editors[static_cast<std::size_t>(which)]->processId(); }

    // Whether the editor's process holds the working database open (its engine's file).
    bool HoldsWorkingDatabase(int which) const
    {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(Pid(which));
        const QString working = QFileInfo(Working()).canonicalFilePath();
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget() == working)
                return true;
        }
        return false;
    }

    void SavePicture(const QString &name) const
    {
        const QString folder = QDir::currentPath() + QStringLiteral("/pictures/smoke/");
        QDir().mkpath(folder);
        X.Picture().save(folder + name + QStringLiteral(".png"));
    }

    // Both say yes: the second one a while after the first has opened its fresh copy, or at once.
    void BothSayYes(bool atOnce, const QString &pictures)
    {
        const std::array<unsigned long, 2> questions = {StartAndWaitForQuestion(0), 0};
        ASSERT_NE(questions[0], 0u) << "the first editor asked nothing";
        // The second starts once the first one's probe is over, which held the file for a moment.
        const unsigned long second = StartAndWaitForQuestion(1);
        ASSERT_NE(second, 0u) << "the second editor asked nothing";
        SavePicture(pictures + QStringLiteral("-1-both-asked"));
        const QString idText = QStringLiteral("%1");
        if (atOnce) {
            // One command, as fast as keys come.
            bool ok = false;
            X.Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), idText.arg(questions[0]),
                   QStringLiteral("key"), yesKey(), QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                   idText.arg(second), QStringLiteral("key"), yesKey()},
                  &ok);
            ASSERT_TRUE(ok);
        } else {
            ASSERT_TRUE(X.Focus(questions[0]));
            ASSERT_TRUE(X.Key({yesKey()}));
            ASSERT_NE(X.WaitForWindow(exactly(TexteMulti(66))), 0u) << "the first editor did not go on";
            ASSERT_TRUE(X.WaitUntil([&] { return HoldsWorkingDatabase(0); }));
            ASSERT_TRUE(X.Focus(second));
            ASSERT_TRUE(X.Key({yesKey()}));
        }

        // One goes on to its start screen, working in the fresh copy; the other says why it stops.
        int going = -1;
        unsigned long start = 0;
        unsigned long refusal = 0;
        ASSERT_TRUE(X.WaitUntil([&] {
            for (int which : {0, 1}) {
                for (unsigned long window : X.WindowsOf(Pid(which))) {
                    const QString name = X.Xdo({QStringLiteral("getwindowname"), QString::number(window)}).trimmed();
                    if (name == TexteMulti(66)) {
                        going = which;
                        start = window;
                    }
                }
            }
            if (going < 0)
                return false;
            refusal = BoxOf(1 - going, going == 0 ? second : questions[0]);
            return refusal != 0;
        })) << "no editor went on, or the other one said nothing";
        // Without a window manager the last window shown covers the others: the box comes up.
        X.Xdo({QStringLiteral("windowraise"), QString::number(refusal)});
        QThread::msleep(500); // its painting
        SavePicture(pictures + QStringLiteral("-2-one-goes-on"));
        // What it says is checked where its text can be read (WorkingDatabaseTest); here, that it
        // says something and stops.
        const int stopped = 1 - going;
        ASSERT_TRUE(X.Focus(refusal));
        ASSERT_TRUE(X.Key({QStringLiteral("Return")}));
        QProcess &stoppedEditor = *Editors[static_cast<std::size_t>(stopped)];
        ASSERT_TRUE(stoppedEditor.waitForFinished(std::max(1, Time.LeftMs())));
        EXPECT_EQ(stoppedEditor.exitCode(), 1);
        EXPECT_TRUE(HoldsWorkingDatabase(going));
        EXPECT_NE(start, 0u);

        // One damaged file kept aside, the fresh copy in place, nothing else left behind.
        QStringList files = QDir(Data()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_EQ(files.size(), 3) << files.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(files.at(0), QStringLiteral("000.sql"));
        EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("kaldorenDB-endommagee-"))) << files.at(1).toStdString();
        EXPECT_EQ(files.at(2), QStringLiteral("kaldorenDB.FDB"));
        EXPECT_EQ(readFile(Data() + files.at(1)), Damaged);

        QProcess &goingEditor = *Editors[static_cast<std::size_t>(going)];
        ASSERT_EQ(::kill(static_cast<pid_t>(goingEditor.processId()), SIGTERM), 0);
        ASSERT_TRUE(goingEditor.waitForFinished(std::max(1, Time.LeftMs())));
        EXPECT_EQ(goingEditor.exitCode(), 0);
        DatabaseFixture own; // a lock folder of this process's own
        RecordingMessages messages;
        FireBEmbed db(messages, Data());
        EXPECT_TRUE(db.Connected()) << messages.Shown.join('\n').toStdString();
    }

    Deadline Time{kScenarioMs};
    TempDir Folder;
    XSession X{Time};
    std::array<std::unique_ptr<QProcess>, 2> Editors;
    QByteArray Damaged;
};

TEST_F(TwoEditorsOnADamagedFolder, TheSecondYesComesWhileTheFirstEditorWorks)
{
    if (!X.Missing().isEmpty())
        GTEST_SKIP() << X.Missing().toStdString();
    ASSERT_TRUE(X.StartFault().isEmpty()) << X.StartFault().toStdString();
    BothSayYes(false, QStringLiteral("race-apart"));
}

TEST_F(TwoEditorsOnADamagedFolder, BothSayYesAtOnce)
{
    if (!X.Missing().isEmpty())
        GTEST_SKIP() << X.Missing().toStdString();
    ASSERT_TRUE(X.StartFault().isEmpty()) << X.StartFault().toStdString();
    BothSayYes(true, QStringLiteral("race-at-once"));
}

} // namespace
