#include "WorkingDatabase.h"

#include "DataFolder.h"
#include "Prompts.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <cstring>

namespace {

const QString kTitle = QStringLiteral("Solvane-PC");

// The engine's text, or what the probe saw of the engine's end, below what the installer reads.
QString engineLines(const QString &details)
{
    return details.isEmpty() ? QString() : QStringLiteral("\n\n") + details;
}

} // namespace

bool IsProbeCall(int argc, char **argv)
{
    return argc == 3 && std::strcmp(argv[1], kProbeArgument) == 0;
}

ProbeCommand SelfProbe(const QString &databaseFile)
{
    return {QCoreApplication::applicationFilePath(), {QLatin1String(kProbeArgument), databaseFile}};
}

bool CheckWorkingDatabase(Prompts &prompts, const WorkingDatabaseCheck &check)
{
    const QString file = check.DataFolder + QLatin1String(kDatabaseFileName);
    const ProbeResult probe = WatchDatabaseProbe(check.Probe, check.Limit);
    if (probe.Verdict == ProbeVerdict::InUse) {
        prompts.Inform(nullptr, kTitle, fb::TroubleHeadline(fb::Trouble::InUse) + engineLines(probe.Details),
                       Prompts::Icon::Critical);
        return false;
    }
    // Anything else that kept the probe from opening the file, the editor's own open says.
    if (!IsDamaged(probe.Verdict))
        return true;

    const QString headline = fb::TroubleHeadline(fb::Trouble::Damaged) + QLatin1Char('\n') + file;
    if (check.ProgramDatabase.isEmpty()) {
        prompts.Inform(nullptr, kTitle,
                       headline + QStringLiteral("\n\nAucune copie neuve de la base du programme (%1) ne se trouve "
                                                 "à côté du programme : réinstallez SolvanePc.")
                                      .arg(QLatin1String(kProgramDatabaseName)) +
                           engineLines(probe.Details),
                       Prompts::Icon::Critical);
        return false;
    }
    const QString keptAs = DamagedDatabasePath(check.DataFolder, QDateTime::currentDateTime());
    const QString question =
        headline +
        QStringLiteral("\n\nElle ne contient rien qui ne soit aussi dans vos fichiers de projet : la remplacer par "
                       "une copie neuve de la base du programme ne perd aucun travail. La base endommagée est "
                       "gardée à côté sous le nom %1.\n\nRemplacer la base de données de travail par une copie "
                       "neuve ?")
            .arg(QFileInfo(keptAs).fileName()) +
        engineLines(probe.Details);
    if (!prompts.AskYesNo(nullptr, kTitle, question))
        return false;
    const QString why = ReplaceWorkingDatabase(check.DataFolder, check.ProgramDatabase, keptAs);
    if (!why.isEmpty()) {
        prompts.Inform(nullptr, kTitle,
                       QStringLiteral("La base de données de travail n'a pas pu être remplacée : %1").arg(why),
                       Prompts::Icon::Critical);
        return false;
    }
    return true;
}
