#include "DataFolder.h"

#include "EditorDataFolder.h"
#include "SafeFile.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// Makes the folder and the missing ones above it; 0, or the system's error. A link on the way
// whose target is gone is no folder to make (a drive not mounted, a folder moved): ENOENT, and
// `danglingLink` names it.
int makeFolder(const QString &folder, QString *danglingLink = nullptr)
{
    const QString clean = QDir::cleanPath(folder);
    struct stat info {};
    if (::stat(QFile::encodeName(clean).constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    if (::lstat(QFile::encodeName(clean).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (danglingLink)
            *danglingLink = clean;
        return ENOENT;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        if (const int error = makeFolder(parent, danglingLink); error != 0)
            return error;
    }
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

QString userName(uid_t uid)
{
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The rights as a listing shows them ("rw-r-----").
QString rightsText(mode_t mode)
{
    QString text;
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) ? QLatin1Char(letters[(8 - bit) % 3]) : QLatin1Char('-');
    return text;
}

// The path as one word of a shell command.
QString shellWord(const QString &path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// What is refused to whom, for one kind of thing (the database, the folder).
struct Subject {
    QString Named;        // "La base de données de travail /…/kaldorenDB.FDB"
    QString Refused;      // "n'est pas accessible" and to whom it is refused follows
    QString Pronoun;      // "elle", "il"
    QString Rights;       // what the user must be allowed: "de la lire et de la modifier"
    QString Letters;      // those rights for chmod: "rw"
    // A file of the installation, which every user of the editor reads: another owner's is opened
    // to all, never given away.
    bool Shared = false;
};

// Why the user who runs the editor is refused `wanted` on the path, with the way out; empty when
// the user is not.
QString refusal(const QString &path, int wanted, const Subject &subject)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), wanted, AT_EACCESS) == 0)
        return QString();
    const int error = errno;
    struct stat info {};
    if ((error != EACCES && error != EPERM) || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return subject.Named + QStringLiteral(" ") + subject.Refused + QStringLiteral(" (%1).").arg(SystemErrorText(error));
    const uid_t self = ::geteuid();
    const QString user = userName(self);
    const QString rights = rightsText(info.st_mode);
    if (info.st_uid == self) {
        return subject.Named + QStringLiteral(" %1 : ses droits (%2) ne permettent pas à son propriétaire, l'utilisateur "
                                              "%3, %4.\n\nRendez-lui ces droits avec la commande :\nchmod u+%5 %6\n"
                                              "puis relancez SolvanePc.")
                                   .arg(subject.Refused, rights, user, subject.Rights, subject.Letters, shellWord(path));
    }
    const QString owner = userName(info.st_uid);
    if (subject.Shared) {
        return subject.Named + QStringLiteral(" %1 à l'utilisateur %2, qui a lancé SolvanePc : %3 appartient à "
                                              "l'utilisateur %4 (droits %5).\n\nPermettez à tous les utilisateurs %6 "
                                              "avec la commande :\nsudo chmod a+%7 %8\npuis relancez SolvanePc.")
                                   .arg(subject.Refused, user, subject.Pronoun, owner, rights, subject.Rights,
                                        subject.Letters, shellWord(path));
    }
    // The editor is never to run as root: a file of root's is only given away.
    const QString runAsOwner =
        info.st_uid == 0 ? QStringLiteral("Faites") : QStringLiteral("Lancez SolvanePc en tant que %1, ou faites").arg(owner);
    return subject.Named + QStringLiteral(" %1 à l'utilisateur %2, qui a lancé SolvanePc : %3 appartient à l'utilisateur "
                                          "%4 (droits %5).\n\n%6 de %2 son propriétaire avec la commande :\nsudo chown "
                                          "%2 %7\npuis relancez SolvanePc.")
                               .arg(subject.Refused, user, subject.Pronoun, owner, rights, runAsOwner, shellWord(path));
}

} // namespace

QString DataFolder()
{
    const QString folder = EditorDataFolder(programFolder());
    // The editor's to make, at its first start: the per-user folder, or the one SOLVANE_DATA_DIR
    // names. A failure is said when the folder is seeded.
    makeFolder(folder);
    return folder;
}

bool SeedDefaultScript(const QString &dataFolder, QString *message)
{
    const QString failure = QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : ").arg(dataFolder);
    const auto fail = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    QString link;
    if (const int error = makeFolder(dataFolder, &link); error != 0) {
        // Every start would fail the same way without saying why; no folder is made in its stead.
        if (!link.isEmpty()) {
            return fail(failure + QStringLiteral("%1 est un lien vers %2, qui n'existe pas. Rétablissez sa cible ou "
                                                 "supprimez le lien.")
                                      .arg(link, QFileInfo(link).symLinkTarget()));
        }
        return fail(failure + QStringLiteral("le dossier n'a pas pu être créé (%1).").arg(SystemErrorText(error)));
    }
    const QString source = FolderWithSlash(programFolder()) + QLatin1String(kDefaultScriptName);
    const QString target = FolderWithSlash(dataFolder) + QLatin1String(kDefaultScriptName);
    if (QFileInfo::exists(target) || source == target)
        return true;
    // Said with its fix, as the copy would only fail with "accès refusé".
    if (const QString refused = DataFolderWriteProblem(dataFolder); !refused.isEmpty()) {
        return fail(failure + QStringLiteral("%1 n'a pas pu y être copié.\n\n").arg(QLatin1String(kDefaultScriptName)) +
                    refused);
    }
    // Whole or not at all: a file cut short by a full disk would stay and never be seeded again.
    QString reason;
    if (!CopyWholeFile(source, target, &reason)) {
        return fail(failure +
                    QStringLiteral("la copie de %1 a échoué (%2).").arg(QLatin1String(kDefaultScriptName), reason));
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString WorkingDatabaseAccessProblem(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 && errno == ENOENT)
        return QString();
    return refusal(file, R_OK | W_OK,
                   {QStringLiteral("La base de données de travail %1").arg(file), QStringLiteral("n'est pas accessible"),
                    QStringLiteral("elle"), QStringLiteral("de la lire et de la modifier"), QStringLiteral("rw")});
}

QString DataFolderWriteProblem(const QString &folder)
{
    return refusal(folder, W_OK | X_OK,
                   {QStringLiteral("Le dossier de données %1").arg(folder),
                    QStringLiteral("n'est pas accessible en écriture"), QStringLiteral("il"),
                    QStringLiteral("d'y écrire"), QStringLiteral("rwx")});
}

QString ProgramDatabaseAccessProblem(const QString &file)
{
    return refusal(file, R_OK,
                   {QStringLiteral("La base de données du programme %1").arg(file),
                    QStringLiteral("n'est pas accessible en lecture"), QStringLiteral("elle"), QStringLiteral("de la lire"),
                    QStringLiteral("r"), true});
}

QString ProgramDatabase(const QString &programFolder, const QString &dataFolder)
{
    const QString untouched = FolderWithSlash(programFolder) + QLatin1String(kProgramDatabaseName);
    if (QFileInfo::exists(untouched))
        return untouched;
    const QString own = FolderWithSlash(programFolder) + QLatin1String(kDatabaseFileName);
    const QString working = FolderWithSlash(dataFolder) + QLatin1String(kDatabaseFileName);
    if (!QFileInfo::exists(own) || QFileInfo(own).canonicalFilePath() == QFileInfo(working).canonicalFilePath())
        return QString();
    return own;
}
