#include "WorkingDatabase.h"

#include "DataFolder.h"
#include "FreshDatabase.h"
#include "MessageOuverture.h"
#include "Prompts.h"
#include "SystemError.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

#include <cstring>
#include <future>
#include <memory>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Solvane-PC");

// What the probe found, below what the installer reads: the engine's own text introduced as the
// engine's, or what the probe saw of the engine's end (a crash, no answer), which is French already.
QString engineLines(const ProbeResult &probe)
{
    if (probe.Details.isEmpty())
        return QString();
    switch (probe.Verdict) {
    case ProbeVerdict::Sound:
    case ProbeVerdict::Damaged:
    case ProbeVerdict::InUse:
    case ProbeVerdict::NotOpened:
        return QStringLiteral("\n\n") + fb::IntroducedEngineText(probe.Details);
    case ProbeVerdict::Crashed:
    case ProbeVerdict::TimedOut:
    case ProbeVerdict::NotRun:
        break;
    }
    return QStringLiteral("\n\n") + probe.Details;
}

// Why a probe could not be started, in French: Qt's text of the failure ends with the system's own
// words for its reason, which name the error.
QString startFailureReason(const QString &details)
{
    int found = 0;
    qsizetype longest = 0;
    for (int error = 1; error < 256; ++error) {
        const QString words = qt_error_string(error);
        if (words.size() > longest && details.endsWith(words)) {
            found = error;
            longest = words.size();
        }
    }
    return found == 0 ? details : SystemErrorText(found);
}

// A probe that did not start, as the installer reads it: "the program that tries it could not be
// started (why)".
QString probeNotStarted(const ProbeCommand &command, const ProbeResult &probe)
{
    return QStringLiteral("le programme qui l'essaie, %1, n'a pas pu être lancé (%2)")
        .arg(command.Program, startFailureReason(probe.Details));
}

// What the installer reads first of a working database the probe could not use: an engine that
// only did not answer in time says nothing of the file.
QString unusableHeadline(ProbeVerdict verdict)
{
    switch (verdict) {
    case ProbeVerdict::NotOpened:
        return QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être ouverte.");
    case ProbeVerdict::TimedOut:
        return QStringLiteral("Le moteur de base de données n'a pas répondu à temps en essayant la base de données de "
                              "travail de SolvanePc.");
    default:
        return fb::TroubleHeadline(fb::Trouble::Damaged);
    }
}

// One start's work on the data folder's databases, with what it shows.
class Start {
public:
    Start(Prompts &prompts, const WorkingDatabaseCheck &check)
        : Ask(prompts), Check(check), File(check.DataFolder + QLatin1String(kDatabaseFileName))
    {
    }

    bool Run()
    {
        const bool goesOn = Decide();
        Tell(QString());
        return goesOn;
    }

private:
    bool Decide();
    // Says what is done now, once.
    void Tell(const QString &text)
    {
        if (text == Told)
            return;
        Told = text;
        if (Check.Tell)
            Check.Tell(text);
    }
    bool Refuse(const QString &message)
    {
        Tell(QString());
        Ask.Inform(nullptr, kTitle, message, Prompts::Icon::Critical);
        return false;
    }
    bool InUse(const ProbeResult &probe = {})
    {
        return Refuse(fb::TroubleHeadline(fb::Trouble::InUse) + engineLines(probe));
    }
    ProbeResult Probe(const QString &file)
    {
        // A probe that could not be started (a busy system may lack a process or the memory for it)
        // is started once more: nothing is known of the file until one has run.
        ProbeResult probe;
        for (int attempt = 0; attempt < 2 && probe.Verdict == ProbeVerdict::NotRun; ++attempt) {
            Started = Check.Probe(file);
            probe = WatchDatabaseProbe(Started, Check.Limit, Check.WhileWaiting, Check.Clock);
        }
        return probe;
    }
    // A fresh copy of the program's database, made and tried; null after a failure, said with
    // `failure` ("…n'a pas pu être préparé", "…n'a pas pu être remplacée") as its first words.
    std::unique_ptr<FreshDatabase> TriedFreshCopy(const QString &failure);
    bool Seed(std::optional<FileIdentity> &found);
    bool Replace(const FileIdentity &found, const ProbeResult &probe);

    Prompts &Ask;
    const WorkingDatabaseCheck &Check;
    const QString File;
    QString Told;
    ProbeCommand Started; // the last probe started
};

bool Start::Decide()
{
    // Copies that editors ended on the way (a signal) left behind; never one another SolvanePc
    // still holds.
    FreshDatabase::RemoveLeftovers(Check.DataFolder);
    std::optional<FileIdentity> found = IdentityOf(File);
    // A link at the name whose target is gone (a drive not mounted, a folder moved): no copy takes
    // its place unasked, and every start would otherwise fail without saying why.
    const QFileInfo atName(File);
    if (!found && atName.isSymLink()) {
        return Refuse(QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : %2 est un lien vers %3, qui "
                                     "n'existe pas. Rétablissez sa cible ou supprimez le lien.")
                          .arg(Check.DataFolder, File, atName.symLinkTarget()));
    }
    if (!found && !Seed(found))
        return false;
    if (!found)
        return true; // the copy just tried is the working database
    // A file this user may not read and write is no damage: its rights are, and no copy would
    // take its place.
    if (const QString refused = WorkingDatabaseAccessProblem(File); !refused.isEmpty())
        return Refuse(refused);
    Tell(QString::fromUtf8(kCheckingText));
    const ProbeResult probe = Probe(File);
    if (probe.Verdict == ProbeVerdict::InUse)
        return InUse(probe);
    if (IsUnusable(probe.Verdict))
        return Replace(*found, probe);
    if (probe.Verdict == ProbeVerdict::Sound)
        return true;
    // The editor opens only a file a probe has found sound: a damaged one can stop the engine, and
    // the editor with it.
    return Refuse(QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être vérifiée : %1.\n%2\n\n"
                                 "SolvanePc ne l'ouvre pas sans l'avoir vérifiée. Fermez des programmes et relancez "
                                 "SolvanePc ; si cela se reproduit, réinstallez SolvanePc.")
                      .arg(probeNotStarted(Started, probe), File));
}

std::unique_ptr<FreshDatabase> Start::TriedFreshCopy(const QString &failure)
{
    Tell(QString::fromUtf8(kPreparingText));
    // The copy is written and flushed to the disk beside the window's thread, which a slow disk
    // would otherwise hold.
    std::future<std::unique_ptr<FreshDatabase>> making = std::async(std::launch::async, [this] {
        return std::make_unique<FreshDatabase>(Check.DataFolder, Check.ProgramDatabase);
    });
    while (making.wait_for(kProbeWaitStep) != std::future_status::ready) {
        if (Check.WhileWaiting)
            Check.WhileWaiting();
    }
    std::unique_ptr<FreshDatabase> fresh = making.get();
    if (fresh->Path().isEmpty()) {
        Refuse(failure + QStringLiteral(" : ") + fresh->Failure() + QLatin1Char('.'));
        return nullptr;
    }
    const ProbeResult probe = Probe(fresh->Path());
    if (probe.Verdict == ProbeVerdict::Sound)
        return fresh;
    if (probe.Verdict == ProbeVerdict::TimedOut) {
        Refuse(QStringLiteral("Le moteur de base de données n'a pas répondu à temps en essayant une copie neuve de la "
                              "base du programme, %1. Si l'ordinateur était très occupé, relancez SolvanePc plus tard ; "
                              "sinon, réinstallez SolvanePc.\n\n")
                   .arg(Check.ProgramDatabase) +
               failure + QLatin1Char('.') + engineLines(probe));
    } else if (IsUnusable(probe.Verdict)) {
        Refuse(QStringLiteral("La base de données du programme, %1, est endommagée : SolvanePc doit être réinstallé.\n\n")
                   .arg(Check.ProgramDatabase) +
               failure + QLatin1Char('.') + engineLines(probe));
    } else if (probe.Verdict == ProbeVerdict::NotRun) {
        Refuse(failure + QStringLiteral(" : la copie neuve de la base n'a pas pu être essayée : %1.")
                             .arg(probeNotStarted(Started, probe)));
    } else {
        Refuse(failure + QStringLiteral(" : la copie neuve de la base n'a pas pu être essayée.") + engineLines(probe));
    }
    return nullptr;
}

// The folder's first start, or a working database that was removed.
bool Start::Seed(std::optional<FileIdentity> &found)
{
    const QString failure = QStringLiteral("Le dossier de données %1 n'a pas pu être préparé").arg(Check.DataFolder);
    if (Check.ProgramDatabase.isEmpty()) {
        return Refuse(failure + QStringLiteral(" : aucune base du programme (%1) ne se trouve à côté du programme ; "
                                               "réinstallez SolvanePc.")
                                    .arg(QLatin1String(kProgramDatabaseName)));
    }
    // Said with their fix: the copy would only fail with "accès refusé", at every start.
    for (const QString &refused :
         {DataFolderWriteProblem(Check.DataFolder), ProgramDatabaseAccessProblem(Check.ProgramDatabase)}) {
        if (!refused.isEmpty())
            return Refuse(failure + QStringLiteral(" : la base du programme ne peut pas y être copiée.\n\n") + refused);
    }
    const std::unique_ptr<FreshDatabase> fresh = TriedFreshCopy(failure);
    if (!fresh)
        return false;
    const FreshDatabase::Result placed = fresh->PlaceAsWorking();
    switch (placed.Done) {
    case FreshDatabase::Outcome::Placed:
        return true;
    case FreshDatabase::Outcome::InUse:
        // Another SolvanePc seeded the folder meanwhile: its copy is tried like any other.
        found = IdentityOf(File);
        return found.has_value() || Refuse(failure + QLatin1Char('.'));
    case FreshDatabase::Outcome::Failed:
        break;
    }
    return Refuse(failure + QStringLiteral(" : ") + placed.Why + QLatin1Char('.'));
}

bool Start::Replace(const FileIdentity &found, const ProbeResult &probe)
{
    const QString headline = unusableHeadline(probe.Verdict) + QLatin1Char('\n') + File;
    Tell(QString());
    // A replacement that cannot succeed is not offered: the installer would meet the same
    // question, and the same failure, at every start.
    if (Check.ProgramDatabase.isEmpty()) {
        return Refuse(headline +
                      QStringLiteral("\n\nAucune copie neuve de la base du programme (%1) ne se trouve à côté du "
                                     "programme : réinstallez SolvanePc.")
                          .arg(QLatin1String(kProgramDatabaseName)) +
                      engineLines(probe));
    }
    if (const QString refused = DataFolderWriteProblem(Check.DataFolder); !refused.isEmpty()) {
        return Refuse(headline +
                      QStringLiteral("\n\nElle ne peut pas être remplacée par une copie neuve tant que son dossier "
                                     "n'est pas accessible en écriture.\n\n") +
                      refused + engineLines(probe));
    }
    if (const QString refused = ProgramDatabaseAccessProblem(Check.ProgramDatabase); !refused.isEmpty()) {
        return Refuse(headline +
                      QStringLiteral("\n\nElle ne peut pas être remplacée par une copie neuve tant que la base du "
                                     "programme n'est pas accessible en lecture.\n\n") +
                      refused + engineLines(probe));
    }
    const QString mayWait =
        probe.Verdict == ProbeVerdict::TimedOut
            ? QStringLiteral("\n\nElle n'est peut-être pas endommagée : un ordinateur très occupé retarde aussi le "
                             "moteur. Dans ce cas, répondez Non et relancez SolvanePc plus tard.")
            : QString();
    const QString question =
        headline + mayWait +
        QStringLiteral("\n\nElle peut contenir du travail qui n'a pas encore été enregistré dans un fichier de projet : "
                       "la copie neuve de la base du programme ne le reprend pas. L'ancienne base est gardée à côté "
                       "sous le nom kaldorenDB-endommagee-AAAAMMJJ-HHMMSS.FDB (date et heure du remplacement).\n\n"
                       "Remplacer la base de données de travail par une copie neuve ?") +
        engineLines(probe);
    if (!Ask.AskYesNo(nullptr, kTitle, question))
        return false;

    const QString failure = QStringLiteral("La base de données de travail n'a pas pu être remplacée");
    const std::unique_ptr<FreshDatabase> fresh = TriedFreshCopy(failure);
    if (!fresh)
        return false;
    const FreshDatabase::Result replaced = fresh->ReplaceWorking(found, QDateTime::currentDateTime());
    switch (replaced.Done) {
    case FreshDatabase::Outcome::Placed:
        return true;
    case FreshDatabase::Outcome::InUse:
        return InUse();
    case FreshDatabase::Outcome::Failed:
        break;
    }
    return Refuse(failure + QStringLiteral(" : ") + replaced.Why + QLatin1Char('.'));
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
    return Start(prompts, check).Run();
}

bool CheckWorkingDatabaseWithSplash(Prompts &prompts, WorkingDatabaseCheck check)
{
    TForm2 splash(nullptr, QString());
    check.Tell = [&splash](const QString &text) {
        if (text.isEmpty()) {
            splash.hide();
            return;
        }
        splash.Label1->setText(text);
        splash.ShowNow();
    };
    check.WhileWaiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return CheckWorkingDatabase(prompts, check);
}
