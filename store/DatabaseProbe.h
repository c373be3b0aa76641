#pragma once

#include "WaitClock.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The first open of the working database and its first reads, tried where a hang or a crash of
// the embedded engine cannot take the editor with it: in a child process (the editor itself,
// called with a hidden argument) that the editor watches with a time limit. The engine's faults
// are not ours to mend; this keeps them from leaving the installer with a frozen or vanished
// editor.
//
// The child writes its finding on its standard output as one line "solvane-sonde:<word>", then the
// engine's text; the parent reads it, or judges by the child's end when no finding came.
enum class ProbeVerdict {
    Sound,     // opened and read
    Damaged,   // the engine said the file is damaged, or no database, or failed to read it
    InUse,     // another SolvanePc holds it
    NotOpened, // the engine refused it at the open for another reason (a damage it does not name
               // as such: "BLOB not found", "invalid request BLR"...; a file it cannot read)
    Crashed,   // the child ended without a finding: the engine crashed on the file
    TimedOut,  // no finding within the time limit: the engine hangs on the file
    NotRun,    // the child could not be started: nothing is known
};

struct ProbeResult {
    ProbeVerdict Verdict = ProbeVerdict::NotRun;
    // The engine's text, or what the parent saw of the child's end, in French.
    QString Details;
};

// Whether the editor cannot use the database: the probe failed on it for any reason but another
// SolvanePc holding it. Such a database is offered to be replaced, the old file kept aside with
// whatever work not yet saved in a project file it holds; a fresh copy is put in place only when
// it is sound.
inline bool IsUnusable(ProbeVerdict verdict)
{
    return verdict == ProbeVerdict::Damaged || verdict == ProbeVerdict::NotOpened ||
           verdict == ProbeVerdict::Crashed || verdict == ProbeVerdict::TimedOut;
}

// In this process: opens the file, reads what the editor reads first (the schema, every row of
// every table of its own, the header row, the dump procedures of a save), and detaches.
ProbeResult ProbeDatabaseFile(const QString &file);

// The child's whole work: ProbeDatabaseFile, its finding written on the standard output. Returns
// the child's exit code. When the file is not sound, the child ends without the engine's own
// end, which may hang on a damaged file once it has said so.
int RunDatabaseProbe(const QString &file);

// The command that starts the child, and how long it may take to give its finding.
struct ProbeCommand {
    QString Program;
    QStringList Arguments;
};
inline constexpr std::chrono::milliseconds kProbeTimeLimit{20000};

// In the parent: runs the command and waits for the finding, at most the limit from the call; a
// child that runs on past it is killed. The child is killed too when the parent dies. Every wait,
// the child's start included, is cut into slices of at most kProbeWaitStep, with whileWaiting
// (when given) called before each, so that a window can stay alive. The limit and the other waits'
// lengths are measured on the given clock (the steady clock when none is given).
inline constexpr std::chrono::milliseconds kProbeWaitStep{10};
ProbeResult WatchDatabaseProbe(const ProbeCommand &command, std::chrono::milliseconds limit = kProbeTimeLimit,
                               const std::function<void()> &whileWaiting = nullptr, WaitClock now = {});
