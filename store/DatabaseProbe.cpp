#include "DatabaseProbe.h"

#include "DatabaseSettings.h"
#include "UserTables.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr char kTag[] = "solvane-sonde:";
constexpr char kEnd[] = "solvane-sonde:fin\n";

struct Word {
    ProbeVerdict Verdict;
    const char *Text;
};
constexpr Word kWords[] = {
    {ProbeVerdict::Sound, "saine"},
    {ProbeVerdict::Damaged, "endommagee"},
    {ProbeVerdict::InUse, "utilisee"},
    {ProbeVerdict::NotOpened, "non-ouverte"},
};

// The procedures a save reads: preparing them reads their compiled form from the file.
constexpr const char *kDumpSources[] = {
    "DUMPINFOBASE", "DUMPTYPEADRESSE", "DUMPTYPEFONCTION", "DUMPMODEDAS", "DUMPADRESSE", "DUMPCMSI",
    "DUMPFCT",      "DUMPVOIETRANS",   "DUMPECS",          "DUMPZONE",    "DUMPMATRICAGE",
};

// Reads what the editor reads first: a load's reads of the tables and their columns, then every
// row of every table it empties (the load's deletes visit them all), the header row, and the dump
// procedures.
void readFirst(fb::Statement &st)
{
    ReadUserColumns(st);
    for (const QByteArray &table : ReadUserTables(st)) {
        st.Execute("select count(*) from " + QuotedIdentifier(table) + ";");
        while (st.Fetch()) {
        }
    }
    st.Execute("select * from infobase;");
    while (st.Fetch()) {
    }
    for (const char *source : kDumpSources)
        st.Execute(QByteArray("select CHAINE from ") + source + ";");
    st.Close();
}

ProbeVerdict verdictOf(const fb::Error &error, bool opened)
{
    switch (error.Kind()) {
    case fb::Trouble::InUse:
        return ProbeVerdict::InUse;
    case fb::Trouble::Damaged:
        return ProbeVerdict::Damaged;
    case fb::Trouble::Unwritable:
    case fb::Trouble::Other:
        break;
    }
    // Once open, a file whose first reads fail cannot serve the editor, whatever the reason.
    return opened ? ProbeVerdict::Damaged : ProbeVerdict::NotOpened;
}

QByteArray findingText(const ProbeResult &result)
{
    QByteArray text = kTag;
    for (const Word &w : kWords) {
        if (w.Verdict == result.Verdict)
            text += w.Text;
    }
    return text + '\n' + result.Details.toUtf8() + '\n' + kEnd;
}

// The finding in the child's output, once the child has written all of it (whatever the engine
// may have written before it).
std::optional<ProbeResult> findingIn(const QByteArray &out)
{
    const qsizetype start = out.indexOf(kTag);
    const qsizetype end = out.indexOf(kEnd);
    if (start < 0 || end <= start)
        return std::nullopt;
    const qsizetype wordAt = start + qsizetype(sizeof kTag) - 1;
    const qsizetype lineEnd = out.indexOf('\n', wordAt);
    const QByteArray word = out.mid(wordAt, lineEnd - wordAt);
    for (const Word &w : kWords) {
        if (word == w.Text)
            return ProbeResult{w.Verdict, QString::fromUtf8(out.mid(lineEnd + 1, end - lineEnd - 1)).trimmed()};
    }
    return std::nullopt;
}

ProbeResult probe(const QString &file, const std::function<void(const ProbeResult &)> &found)
{
    // Declared outside the try: on a failure the finding is given while the engine's objects still
    // stand, for their release may hang on a damaged file.
    fb::Database db;
    std::optional<fb::Transaction> tr;
    std::optional<fb::Statement> st;
    ProbeResult result{ProbeVerdict::Sound, QString()};
    bool opened = false;
    try {
        db.Connect(file.toUtf8(), "SYSDBA", DatabasePassword());
        opened = true;
        tr.emplace(db);
        tr->Start();
        st.emplace(db, *tr);
        readFirst(*st);
        st.reset();
        tr->Commit();
        tr.reset();
        db.Disconnect();
    } catch (const fb::Error &e) {
        result = {verdictOf(e, opened), e.EngineText()};
    }
    if (found)
        found(result);
    return result;
}

} // namespace

ProbeResult ProbeDatabaseFile(const QString &file)
{
    return probe(file, nullptr);
}

int RunDatabaseProbe(const QString &file)
{
    probe(file, [](const ProbeResult &result) {
        const QByteArray text = findingText(result);
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);
        // A damaged file may hang the engine's release and its end: the finding is out, the
        // process goes without them.
        if (result.Verdict != ProbeVerdict::Sound)
            std::_Exit(2);
    });
    return 0;
}

ProbeResult WatchDatabaseProbe(const ProbeCommand &command, std::chrono::milliseconds limit,
                               const std::function<void()> &whileWaiting, WaitClock now)
{
    using std::chrono::microseconds;
    if (!now)
        now = SteadyNow;
    // Ends of waits on the clock; kNoEnd for a wait that goes on until what it waits for comes.
    static constexpr microseconds kNoEnd = microseconds::max();
    const auto after = [&now](std::chrono::milliseconds span) { return now() + span; };
    const auto passed = [&now](microseconds end) { return end != kNoEnd && now() >= end; };
    const microseconds deadline = after(limit);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t parent = ::getpid();
    child.setChildProcessModifier([parent] {
        // The child goes with the editor, whatever ends the editor (a signal while it waits).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    // Gives the caller its turn, and says how long the next wait may be: one step at most.
    const auto nextWait = [&](microseconds until) {
        if (whileWaiting)
            whileWaiting();
        const std::int64_t step = kProbeWaitStep.count();
        if (until == kNoEnd)
            return static_cast<int>(step);
        const std::int64_t left = std::chrono::ceil<std::chrono::milliseconds>(until - now()).count();
        return static_cast<int>(std::clamp<std::int64_t>(left, 1, step));
    };
    // Sliced like the other waits: the start of a large process may take a while on a busy machine.
    // The caller's turns may see the start through (and the child end): only a failed start is no run.
    child.start(command.Program, command.Arguments, QIODevice::ReadOnly);
    while (child.state() == QProcess::Starting)
        child.waitForStarted(nextWait(kNoEnd));
    if (child.error() == QProcess::FailedToStart)
        return {ProbeVerdict::NotRun, child.errorString()};

    // Kills the child and waits for its end, which may take a while for a large process.
    const auto killChild = [&] {
        child.kill();
        while (child.state() != QProcess::NotRunning)
            child.waitForFinished(nextWait(kNoEnd));
    };
    QByteArray out;
    std::optional<ProbeResult> found;
    while (!(found = findingIn(out)) && child.state() != QProcess::NotRunning && !passed(deadline)) {
        child.waitForReadyRead(nextWait(deadline));
        out += child.readAllStandardOutput();
    }
    if (!found) {
        out += child.readAllStandardOutput();
        found = findingIn(out);
    }
    if (!found && child.state() != QProcess::NotRunning) {
        killChild();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
        return {ProbeVerdict::TimedOut,
                QStringLiteral("Le moteur de base de données ne répond plus après %1 s.").arg(seconds)};
    }
    if (found) {
        // The child must be gone before the editor opens the file itself; one that does not end
        // soon (an engine that hangs on its way out) is ended here rather than hold the start.
        const microseconds endAfterFinding = after(std::chrono::seconds(3));
        while (child.state() != QProcess::NotRunning && !passed(endAfterFinding))
            child.waitForFinished(nextWait(endAfterFinding));
        if (child.state() != QProcess::NotRunning)
            killChild();
        return *found;
    }
    return {ProbeVerdict::Crashed,
            child.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("Le moteur de base de données s'est arrêté brutalement en la lisant.")
                : QStringLiteral("Le moteur de base de données s'est arrêté en la lisant sans rien dire (code %1).")
                      .arg(child.exitCode())};
}
