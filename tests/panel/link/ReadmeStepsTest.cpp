// The README's steps for trying the link with the simulated panel, run as they are written in a
// stand-in of the project's root: the built panelsim at build/bin, and a run.sh that only notes the
// port the editor would have been given. They must reach the panel's terminal and leave nothing in
// the project, where `git status` would show it.
#include "TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The commands of the README's section: its first block of lines indented by four blanks.
QString stepsOf(const QString &readme, const QString &section)
{
    const qsizetype at = readme.indexOf(section);
    if (at < 0)
        return QString();
    QStringList steps;
    const QStringList lines = readme.mid(at).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("    ")))
            steps.append(line.mid(4));
        else if (!steps.isEmpty())
            break;
    }
    return steps.join(QLatin1Char('\n'));
}

// Every file and folder below the folder, by its path from there.
QStringList everythingIn(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    found.sort();
    return found;
}

TEST(ReadmeSteps, TheSimulatedPanelStepsLeaveNothingInTheProject)
{
    const QString steps = stepsOf(QString::fromUtf8(readFile(QStringLiteral(SOLVANE_SOURCE_DIR "/README.md"))),
                                  QStringLiteral("## Trying the link without a panel"));
    ASSERT_TRUE(steps.contains(QLatin1String("build/bin/panelsim"))) << steps.toStdString();

    TempDir root;  // the project
    TempDir temp;  // the system's temporary folder
    TempDir noted; // what run.sh was given
    ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("build/bin"))));
    ASSERT_TRUE(QFile::link(QStringLiteral(SOLVANE_BUILD_BIN "/panelsim"), root.file(QStringLiteral("build/bin/panelsim"))));
    const QString runScript = root.file(QStringLiteral("run.sh"));
    ASSERT_TRUE(writeFile(runScript, "#!/bin/sh\nprintf '%s' \"$SOLVANE_SERIAL_PORTS\" > \"$PORT_NOTED\"\n"));
    ASSERT_TRUE(QFile::setPermissions(runScript, QFile::permissions(runScript) | QFileDevice::ExeOwner));
    const QStringList before = everythingIn(root.path());

    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("PORT_NOTED"), noted.file(QStringLiteral("port")));
    env.remove(QStringLiteral("SOLVANE_SERIAL_PORTS"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(root.path());
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), steps});
    ASSERT_TRUE(shell.waitForStarted(10000));
    if (!shell.waitForFinished(30000)) {
        shell.kill();
        shell.waitForFinished(5000);
        FAIL() << "the steps did not end:\n" << steps.toStdString();
    }
    EXPECT_EQ(shell.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_TRUE(readFile(noted.file(QStringLiteral("port"))).startsWith("/dev/pts/"))
        << "the editor was given " << readFile(noted.file(QStringLiteral("port"))).constData();
    EXPECT_EQ(everythingIn(root.path()), before) << "the steps left files in the project";
    EXPECT_EQ(everythingIn(temp.path()), QStringList()) << "the steps left their temporary folder";
}

} // namespace
