// project_load --data DIR FILE [--save OUT]
//     Loads FILE into DIR's database (no backup); prints "accepted" or "refused" and the time.
// project_load --bench
//     Writes a full-size configuration, loads it, saves it, then runs the same statements through
//     isql-fb in one transaction, and prints the three times and the ratio load / isql-fb.
#include "BenchData.h"
#include "Classebd.h"
#include "DataFolder.h"
#include "DatabaseSettings.h"
#include "FullSizeProject.h"
#include "MessageSink.h"
#include "ProjectText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

class PrintedMessages : public MessageSink {
public:
    void ShowMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

int loadOne(const QString &data, const QString &file, const QString &saveTo)
{
    PrintedMessages messages;
    FireBEmbed db(messages, data);
    if (!db.Connected())
        return 2;
    QElapsedTimer timer;
    timer.start();
    const bool accepted = IsLoaded(db.LoadProject(file, false, "1.01"));
    std::printf("%s %lld ms\n", accepted ? "accepted" : "refused", static_cast<long long>(timer.elapsed()));
    if (accepted && !saveTo.isEmpty() && !db.SaveProject(saveTo))
        return 2;
    return accepted ? 0 : 1;
}

int bench()
{
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder))
        return 2;
    const QByteArrayList lines = FullSizeProjectLines(ProjectStatementLines(ReadWholeFile(folder + QLatin1String(kDefaultScriptName))));
    const QString project = folder + QStringLiteral("full.slv");
    WriteWholeFile(project, SealProjectLines(lines));
    std::printf("full-size project: %lld statements, %lld bytes\n", static_cast<long long>(lines.size()),
                static_cast<long long>(QFileInfo(project).size()));

    qint64 loadMs = 0;
    qint64 saveMs = 0;
    {
        PrintedMessages messages;
        FireBEmbed db(messages, folder);
        if (!db.Connected())
            return 2;
        QElapsedTimer timer;
        timer.start();
        if (!IsLoaded(db.LoadProject(project, false, "1.01"))) {
            std::fprintf(stderr, "the full-size project was refused\n");
            return 1;
        }
        loadMs = timer.elapsed();
        timer.restart();
        if (!db.SaveProject(folder + QStringLiteral("saved.slv")))
            return 1;
        saveMs = timer.elapsed();
    }

    // The same statements through isql-fb, in one transaction, on a fresh copy of the database.
    if (!PrepareDataFolder(folder))
        return 2;
    // The password travels in isql-fb's environment, never in a file.
    QByteArray script = "CONNECT '" + QFile::encodeName(folder + QLatin1String(kDatabaseFileName)) + "';\n";
    for (const QByteArray &line : lines)
        script += line + '\n';
    script += "COMMIT;\n";
    const QString scriptPath = folder + QStringLiteral("isql.sql");
    WriteWholeFile(scriptPath, script);
    QElapsedTimer timer;
    timer.start();
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(DatabasePassword()));
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    isql.start(QStringLiteral(ISQL_FB_PATH), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), scriptPath});
    if (!isql.waitForFinished(-1) || isql.exitCode() != 0) {
        std::fprintf(stderr, "isql-fb failed\n");
        return 2;
    }
    const qint64 isqlMs = timer.elapsed();

    std::printf("load %lld ms\nsave %lld ms\nisql-fb %lld ms\nratio load / isql-fb %.2f (target at most 1.5)\n",
                static_cast<long long>(loadMs), static_cast<long long>(saveMs), static_cast<long long>(isqlMs),
                isqlMs > 0 ? double(loadMs) / double(isqlMs) : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--bench")})
        return bench();
    QString data, file, saveTo;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--data") && !args.isEmpty())
            data = args.takeFirst();
        else if (arg == QLatin1String("--save") && !args.isEmpty())
            saveTo = args.takeFirst();
        else if (file.isEmpty() && !arg.startsWith(QLatin1String("--")))
            file = arg;
        else
            file.clear(), data.clear(), args.clear();
    }
    if (data.isEmpty() || file.isEmpty()) {
        std::fprintf(stderr, "usage: project_load --data DIR FILE [--save OUT]\n       project_load --bench\n");
        return 2;
    }
    return loadOne(data, file, saveTo);
}
