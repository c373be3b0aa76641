#include "FreshDatabase.h"

#include "DataFolder.h"
#include "EditorDataFolder.h"
#include "SafeFile.h"
#include "SystemError.h"
#include "UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the copies are made under, with a random suffix.
constexpr char kCopyName[] = "kaldorenDB-neuve.FDB";

FileIdentity identityOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino};
}

QString renameFailure(const QString &from, int error)
{
    return QStringLiteral("le fichier %1 n'a pas pu être renommé (%2)").arg(from, SystemErrorText(error));
}

} // namespace

std::optional<FileIdentity> IdentityOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

FreshDatabase::FreshDatabase(const QString &dataFolder, const QString &programDatabase)
    : Folder(FolderWithSlash(dataFolder)), ProgramName(QFileInfo(programDatabase).fileName())
{
    if (::access(QFile::encodeName(Folder).constData(), W_OK) != 0) {
        Why = QStringLiteral("le dossier de données %1 n'est pas accessible en écriture (%2)")
                  .arg(Folder, SystemErrorText(errno));
        return;
    }
    QByteArray content;
    QString why;
    if (!ReadWholeFile(programDatabase, content, &why)) {
        Why = QStringLiteral("la base du programme %1 n'a pas pu être lue (%2)").arg(programDatabase, why);
        return;
    }
    Copy = WriteNewFileBeside(Folder + QLatin1String(kCopyName), content, &why, &Held);
    if (Copy.isEmpty())
        Why = QStringLiteral("la copie de %1 a échoué (%2)").arg(ProgramName, why);
}

FreshDatabase::~FreshDatabase()
{
    // Removed while still held, so that no cleanup meets it unheld.
    if (!Copy.isEmpty())
        QFile::remove(Copy);
}

int FreshDatabase::RemoveLeftovers(const QString &dataFolder)
{
    const QString folder = FolderWithSlash(dataFolder);
    // The fresh copies, and the default script's copies of the folder's first start (CopyWholeFile).
    QStringList copies = FilesWrittenBeside(folder + QLatin1String(kCopyName));
    copies += FilesWrittenBeside(folder + QLatin1String(kDefaultScriptName));
    int removed = 0;
    for (const QString &copy : copies)
        removed += RemoveUnlessHeld(copy) ? 1 : 0;
    return removed;
}

QString FreshDatabase::Working() const
{
    return Folder + QLatin1String(kDatabaseFileName);
}

FreshDatabase::Result FreshDatabase::PlaceAsWorking()
{
    if (Copy.isEmpty())
        return {Outcome::Failed, QString(), Why};
    const int error = RenameNoReplace(Copy, Working());
    if (error == EEXIST)
        return {Outcome::InUse, QString(), QString()};
    if (error != 0)
        return {Outcome::Failed, QString(), renameFailure(Copy, error)};
    Copy.clear();
    Held.Reset();
    return {Outcome::Placed, QString(), QString()};
}

FreshDatabase::Result FreshDatabase::ReplaceWorking(const FileIdentity &foundDamaged, const QDateTime &when)
{
    if (Copy.isEmpty())
        return {Outcome::Failed, QString(), Why};
    const QString working = Working();
    // Closing it also releases its lock. Not waiting: a pipe at the name would hold the open.
    const UniqueFd damaged(::open(QFile::encodeName(working).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (damaged.Get() < 0) {
        const int error = errno;
        struct stat there {};
        // Nothing at the name: another SolvanePc is setting it aside at this moment.
        if (error == ENOENT && ::lstat(QFile::encodeName(working).constData(), &there) != 0)
            return {Outcome::InUse, QString(), QString()};
        return {Outcome::Failed, QString(),
                QStringLiteral("le fichier %1 n'a pas pu être ouvert (%2)").arg(working, SystemErrorText(error))};
    }
    // The lock an engine takes on the database it opens: held by another SolvanePc's engine, or by
    // another SolvanePc replacing the same file.
    if (::flock(damaged.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return {Outcome::InUse, QString(), QString()};
        return {Outcome::Failed, QString(),
                QStringLiteral("le fichier %1 n'a pas pu être verrouillé (%2)").arg(working, SystemErrorText(errno))};
    }
    // With the lock held, the file at the name must still be the one found damaged: another
    // SolvanePc may have replaced it already, and works in its fresh copy.
    struct stat opened {};
    struct stat named {};
    if (::fstat(damaged.Get(), &opened) != 0 || ::stat(QFile::encodeName(working).constData(), &named) != 0 ||
        !(identityOf(opened) == foundDamaged) || !(identityOf(named) == foundDamaged))
        return {Outcome::InUse, QString(), QString()};

    const QString stem = Folder + QStringLiteral("kaldorenDB-endommagee-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keptAs = stem + QStringLiteral(".FDB");
    int error = RenameNoReplace(working, keptAs);
    for (int n = 2; error == EEXIST && n < 1000; ++n) {
        keptAs = stem + QStringLiteral("-%1.FDB").arg(n);
        error = RenameNoReplace(working, keptAs);
    }
    if (error != 0)
        return {Outcome::Failed, QString(), renameFailure(working, error)};
    error = RenameNoReplace(Copy, working);
    if (error == EEXIST) {
        // Another SolvanePc, at its first start, saw no database and put its own copy there: that
        // one is the working database, and the damaged one stays aside.
        return {Outcome::InUse, QFileInfo(keptAs).fileName(), QString()};
    }
    if (error != 0) {
        RenameNoReplace(keptAs, working);
        return {Outcome::Failed, QString(), renameFailure(Copy, error)};
    }
    Copy.clear();
    Held.Reset();
    return {Outcome::Placed, QFileInfo(keptAs).fileName(), QString()};
}
