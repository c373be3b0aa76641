#pragma once

#include "DatabaseProbe.h"

#include <QString>

#include <functional>

class Prompts;

// The working database tried once at start, before the editor opens it: the editor runs itself
// with a hidden argument as the probe (WatchDatabaseProbe), so that an engine that hangs or
// crashes on a damaged file takes only the probe with it.
inline constexpr const char *kProbeArgument = "--sonde-base";

// Whether the program was started as the probe: "SolvanePc --sonde-base <database file>".
bool IsProbeCall(int argc, char **argv);

// The editor itself as the probe of the database file.
ProbeCommand SelfProbe(const QString &databaseFile);

// What the start shows while it tries the databases (the splash's line).
inline constexpr const char *kCheckingText = "Vérification de la base…";
inline constexpr const char *kPreparingText = "Préparation d'une base neuve…";

struct WorkingDatabaseCheck {
    QString DataFolder;      // holds the working database; ends with '/'
    QString ProgramDatabase; // the fresh copy's source (ProgramDatabase); empty when there is none
    std::function<ProbeCommand(const QString &file)> Probe = SelfProbe;
    std::chrono::milliseconds Limit = kProbeTimeLimit;
    // Says what the start is doing (kCheckingText, kPreparingText); an empty text: nothing more,
    // before every message and at the end.
    std::function<void(const QString &)> Tell;
    // Called at least every kProbeWaitStep while a probe runs or a fresh copy is made.
    std::function<void()> WhileWaiting;
    // The clock of the probes' waits; empty: the steady clock.
    WaitClock Clock;
};

// Tries the working database and returns whether the editor goes on to open it; false after
// anything that keeps it from doing so, said already.
//
// Copies that editors ended on the way left in the folder (fresh databases, the default
// configuration) are removed first, never one that another SolvanePc still holds. A folder without
// a working database (its first start) gets a fresh copy of the program's database. A working
// database this user may not read and write is said as the permission problem it is, with its fix,
// and nothing more is done. The editor goes on only with a file a probe has found sound: a probe
// that cannot be started is started once more, and when it still cannot, that is said with the
// system's reason and the start ends. A database the probe cannot use (damaged, refused by the
// engine, an engine that crashed or did not answer in time) is said in French and the installer is
// asked whether to replace it with a fresh copy, the old file kept aside under a dated name; the
// question is not asked when the replacement cannot succeed (no program database, one this user may
// not read, a data folder this user may not write in). A folder without a working database is not
// seeded either when the copy cannot succeed: what keeps it from succeeding is said with its fix.
// Either way the fresh copy is tried first: a damaged program database replaces and seeds nothing,
// and the installer is told to reinstall SolvanePc. A database in use by another SolvanePc is said,
// and so is another SolvanePc that has replaced the database or opened it while the question was
// asked.
bool CheckWorkingDatabase(Prompts &prompts, const WorkingDatabaseCheck &check);

// The same at the editor's start: the splash shows what is being done while it is done, and the
// window system's events keep flowing while a probe runs; hidden before every message.
bool CheckWorkingDatabaseWithSplash(Prompts &prompts, WorkingDatabaseCheck check);
