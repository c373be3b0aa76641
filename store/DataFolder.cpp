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

// Makes the folder and the missing ones above it; 0, or the system's error.
int makeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    struct stat info {};
    if (::stat(QFile::encodeName(clean).constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        if (const int error = makeFolder(parent); error != 0)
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

bool SeedDefaultScript(const QString &dataFolder, QString *why)
{
    if (const int error = makeFolder(dataFolder); error != 0) {
        if (why)
            *why = QStringLiteral("le dossier n'a pas pu être créé (%1)").arg(SystemErrorText(error));
        return false;
    }
    const QString source = FolderWithSlash(programFolder()) + QLatin1String(kDefaultScriptName);
    const QString target = FolderWithSlash(dataFolder) + QLatin1String(kDefaultScriptName);
    if (QFileInfo::exists(target) || source == target)
        return true;
    // Whole or not at all: a file cut short by a full disk would stay and never be seeded again.
    QString reason;
    if (!CopyWholeFile(source, target, &reason)) {
        if (why)
            *why = QStringLiteral("la copie de %1 a échoué (%2)").arg(QLatin1String(kDefaultScriptName), reason);
        return false;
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
