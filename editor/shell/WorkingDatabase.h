#pragma once

#include "DatabaseProbe.h"

#include <QString>

class Prompts;

// The working database tried once at start, before the editor opens it: the editor runs itself
// with a hidden argument as the probe (WatchDatabaseProbe), so that an engine that hangs or
// crashes on a damaged file takes only the probe with it.
inline constexpr const char *kProbeArgument = "--sonde-base";

// Whether the program was started as the probe: "SolvanePc --sonde-base <database file>".
bool IsProbeCall(int argc, char **argv);

// The editor itself as the probe of the database file.
ProbeCommand SelfProbe(const QString &databaseFile);

struct WorkingDatabaseCheck {
    QString DataFolder;      // holds the working database
    QString ProgramDatabase; // the fresh copy (ProgramDatabase); empty when there is none
    ProbeCommand Probe;
    std::chrono::milliseconds Limit = kProbeTimeLimit;
};

// Probes the working database. A damaged one (the engine refused it, crashed or hung on it) is said
// in French and the installer is asked whether to replace it with a fresh copy of the program's
// database, the damaged file kept aside under a dated name; a database in use by another SolvanePc
// is said. Returns whether the editor goes on to open its database: false after No, a failed
// replacement or a database in use, all said already.
bool CheckWorkingDatabase(Prompts &prompts, const WorkingDatabaseCheck &check);
