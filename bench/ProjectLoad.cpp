// project_load --data DIR FILE [--save OUT]
//     Loads FILE into DIR's database (no backup); prints "accepted" or "refused", the time, the
//     memory the process held before the load and its peak during the load.
// project_load --bench
//     Writes a full-size configuration, loads it, saves it, then runs the same statements through
//     isql-fb in one transaction, and prints the three times and the ratio load / isql-fb.
// project_load --memory
//     Loads, each in a process of its own, three hostile files just under the largest size a load
//     reads, a file of 4 GiB (sparse: it takes no room on the disk) and the full-size
//     configuration, and prints for each the time and the peak memory the load added over the
//     file's size.
#include "BenchData.h"
#include "Classebd.h"
#include "DataFolder.h"
#include "DatabaseSettings.h"
#include "FullSizeProject.h"
#include "MessageSink.h"
#include "ProjectReader.h"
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
#include <fstream>
#include <string>

namespace {

class PrintedMessages : public MessageSink {
public:
    void ShowMessage(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

// A field of /proc/self/status in kB (VmRSS: resident now, VmHWM: the peak since the last reset).
long long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + key.size());
    }
    return -1;
}

// Starts the peak over from what the process holds now, so that it measures one operation.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int loadOne(const QString &data, const QString &file, const QString &saveTo)
{
    PrintedMessages messages;
    FireBEmbed db(messages, data);
    if (!db.Connected())
        return 2;
    const long long beforeKb = statusKb("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const bool accepted = IsLoaded(db.LoadProject(file, false, "1.01"));
    std::printf("%s %lld ms, before %lld kB, peak %lld kB\n", accepted ? "accepted" : "refused",
                static_cast<long long>(timer.elapsed()), beforeKb, statusKb("VmHWM"));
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

// Writes `size` bytes of `unit` repeated, then `tail`, without holding the file in memory.
bool writeRepeated(const QString &path, const QByteArray &unit, qint64 size, const QByteArray &tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray block = unit.repeated((1 << 20) / unit.size());
    qint64 written = 0;
    while (written + block.size() <= size) {
        if (file.write(block) != block.size())
            return false;
        written += block.size();
    }
    return file.write(tail) == tail.size() && file.flush();
}

int memory()
{
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');
    if (!PrepareDataFolder(folder) || !QDir().mkpath(folder + QStringLiteral("lock")))
        return 2;
    // Just under the limit, so that the whole file is read and checked; past it a file is refused
    // unread, as the 4 GiB one shows.
    constexpr qint64 kHostileSize = kLargestProjectFile - (1LL << 20);
    constexpr qint64 kOversize = 4LL << 30;
    const QByteArray sound = "INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (1, 2);\r\n";
    struct Case {
        const char *what;
        QString file;
    };
    const Case cases[] = {
        {"63 MB of \";\" lines", folder + QStringLiteral("semicolons.slv")},
        {"63 MB of sound rows, wrong check line", folder + QStringLiteral("rows.slv")},
        {"63 MB without a \";\"", folder + QStringLiteral("endless.slv")},
        {"4 GiB, sparse", folder + QStringLiteral("oversized.slv")},
        {"full-size configuration", folder + QStringLiteral("full.slv")},
    };
    if (!writeRepeated(cases[0].file, ";\r\n", kHostileSize, "|crc=0-0|\r\n") ||
        !writeRepeated(cases[1].file, sound, kHostileSize, "|crc=0-0|\r\n") ||
        !writeRepeated(cases[2].file, "x", kHostileSize, QByteArray()) ||
        !writeRepeated(cases[3].file, sound, 1 << 20, QByteArray()) || !QFile::resize(cases[3].file, kOversize)) {
        std::fprintf(stderr, "cannot write the hostile files\n");
        return 2;
    }
    const QByteArrayList lines =
        FullSizeProjectLines(ProjectStatementLines(ReadWholeFile(folder + QLatin1String(kDefaultScriptName))));
    if (!WriteWholeFile(cases[4].file, SealProjectLines(lines))) {
        std::fprintf(stderr, "cannot write the full-size configuration\n");
        return 2;
    }

    std::printf("%-40s %10s %9s %9s %9s %9s %s\n", "file", "size MB", "result", "ms", "base MB", "peak MB",
                "added / size");
    for (const Case &c : cases) {
        if (!PrepareDataFolder(folder))
            return 2;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The engine's lock files of its own: a program holding the shared ones must not stall this.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), folder + QStringLiteral("lock"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--data"), folder, c.file});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "the load of %s did not finish\n", c.what);
            return 2;
        }
        // "accepted 123 ms, before 45678 kB, peak 98765 kB"
        const QByteArrayList words = child.readAllStandardOutput().simplified().replace(",", "").split(' ');
        if (words.size() < 8) {
            std::fprintf(stderr, "unexpected output for %s\n", c.what);
            return 2;
        }
        const double sizeMb = double(QFileInfo(c.file).size()) / (1 << 20);
        const double baseMb = words[4].toDouble() / 1024;
        const double peakMb = words[7].toDouble() / 1024;
        std::printf("%-40s %10.1f %9s %9s %9.1f %9.1f %.2f\n", c.what, sizeMb, words[0].constData(),
                    words[1].constData(), baseMb, peakMb, sizeMb > 0 ? (peakMb - baseMb) / sizeMb : 0.0);
        QFile::remove(c.file);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto lockFolder = UsePrivateLockFolder();
    QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--bench")})
        return bench();
    if (args == QStringList{QStringLiteral("--memory")})
        return memory();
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
        std::fprintf(stderr, "usage: project_load --data DIR FILE [--save OUT]\n       project_load --bench\n"
                             "       project_load --memory\n");
        return 2;
    }
    return loadOne(data, file, saveTo);
}
