#include "SafeFile.h"

#include "SystemError.h"
#include "UniqueFd.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

FileSystemCalls Calls;

int syncCall(int fd)
{
    return Calls.Sync ? Calls.Sync(fd) : ::fsync(fd);
}

int renameNoReplaceCall(const char *from, const char *to)
{
    if (Calls.RenameNoReplace)
        return Calls.RenameNoReplace(from, to);
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int linkCall(const char *from, const char *to)
{
    return Calls.Link ? Calls.Link(from, to) : ::link(from, to);
}

void tell(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// Says the system's reason for the last failed call; always false, for the callers' returns.
bool fail(QString *why, int error)
{
    tell(why, SystemErrorText(error));
    return false;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Writes every byte through the descriptor itself: a short write is how a full disk shows, and
// only the system call's own error says which it was.
bool writeAll(int fd, const QByteArray &content, QString *why)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (written > 0) {
            done += written;
            continue;
        }
        const int error = written < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        return fail(why, error);
    }
    return true;
}

// Where the blocks are given out only at the sync, that is where the disk turns out full: the
// reason is said here, in the words of writeAll. A file system that cannot sync at all says EINVAL:
// the file is written all the same.
bool syncAll(int fd, QString *why)
{
    if (syncCall(fd) == 0 || errno == EINVAL)
        return true;
    return fail(why, errno);
}

// A temporary file of ours: closed, and removed unless it was renamed into its place.
class TemporaryFile {
public:
    TemporaryFile(int fd, QString path) : File(fd), Path(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!Path.isEmpty())
            ::unlink(encoded(Path).constData());
    }
    TemporaryFile(TemporaryFile &&other) noexcept : File(std::move(other.File)), Path(std::exchange(other.Path, {})) {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    TemporaryFile &operator=(TemporaryFile &&) = delete;

    int Handle() const { return File.Get(); }
    bool Close(QString *why)
    {
        const int error = File.Close();
        return error == 0 || fail(why, error);
    }
    // Renames it over the target: it is the target now, and nothing of it is removed.
    bool RenameTo(const QString &target, QString *why)
    {
        if (::rename(encoded(Path).constData(), encoded(target).constData()) != 0)
            return fail(why, errno);
        Path.clear();
        return true;
    }
    // Keeps it where it is, under its own name, which is returned.
    QString Keep()
    {
        const QString kept = Path;
        Path.clear();
        return kept;
    }
    // Keeps it the same, still open (with whatever lock it holds) in `held`.
    QString KeepOpen(UniqueFd &held)
    {
        held = std::move(File);
        return Keep();
    }

private:
    UniqueFd File;
    QString Path;
};

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kRandomLength = 6;

// Takes or tries an open file description's lock on the whole file: its own, apart from the
// engine's (flock) and from the process's other descriptors, and gone with the descriptor.
bool lockWhole(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do {
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether the name still names the open file.
bool stillNamed(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(encoded(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A new file beside `target` under a free name that fits its folder: the target's name with a
// random suffix. Created with `mode` less the user's mask; nullopt with the reason on failure.
// When `hold`, it is held before anything goes in: a cleanup that found it between its creation
// and the lock has removed it, and another name is taken.
std::optional<TemporaryFile> createBeside(const QString &target, mode_t mode, bool hold, QString *why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString suffix = QStringLiteral(".");
        for (int i = 0; i < kRandomLength; ++i)
            suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        const QString candidate = NameWithSuffix(target, suffix);
        const int fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            std::optional<TemporaryFile> file(std::in_place, fd, candidate);
            // A file system without such locks: nothing can be held, and no cleanup removes it.
            if (!hold || !lockWhole(fd, F_WRLCK, true) || stillNamed(fd, candidate))
                return file;
            file->Keep(); // the name is no longer ours
            continue;
        }
        if (errno != EEXIST) {
            fail(why, errno);
            return std::nullopt;
        }
    }
    fail(why, EEXIST);
    return std::nullopt;
}

// The content written, flushed and closed in a new file beside the target. The file is created
// with `creation` (less the user's mask) and given `mode`, when set, before any byte goes in. A
// held file stays open, its lock with it.
std::optional<TemporaryFile> writtenBeside(const QString &target, const QByteArray &content, mode_t creation,
                                           std::optional<mode_t> mode, bool hold, QString *why)
{
    std::optional<TemporaryFile> file = createBeside(target, creation, hold, why);
    if (!file)
        return std::nullopt;
    if (mode && ::fchmod(file->Handle(), *mode) != 0) {
        fail(why, errno);
        return std::nullopt;
    }
    if (!(writeAll(file->Handle(), content, why) && syncAll(file->Handle(), why) && (hold || file->Close(why))))
        return std::nullopt;
    return file;
}

// Writes the content into a new file beside the target and renames it over the target. A
// symbolic link at the target is replaced itself, never followed. A held file is held until it
// has the target's name.
bool writeReplacing(const QString &target, const QByteArray &content, mode_t creation, std::optional<mode_t> mode,
                    QString *why, bool hold = false)
{
    std::optional<TemporaryFile> file = writtenBeside(target, content, creation, mode, hold, why);
    return file && file->RenameTo(target, why);
}

// Reads a whole file, with its permissions when asked. Not waiting at the open: a pipe would hold
// it there until some writer came.
bool readWhole(const QString &path, QByteArray &content, mode_t *mode, QString *why)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(why, errno);
    const UniqueFd source(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(why, errno);
    if (!S_ISREG(info.st_mode)) {
        tell(why, QStringLiteral("ce n'est pas un fichier ordinaire"));
        return false;
    }
    if (mode)
        *mode = info.st_mode & 0777;
    content.clear();
    content.reserve(static_cast<qsizetype>(info.st_size));
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(why, errno);
        }
        content.append(block, got);
    }
}

// The longest file name the folder's file system takes, in bytes.
qsizetype longestName(const QString &folder)
{
    const long longest = ::pathconf(encoded(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

} // namespace

QString NameWithSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const qsizetype room = longestName(info.path()) - encoded(suffix).size();
    QByteArray stem = encoded(fileName);
    if (stem.size() <= room)
        return path + suffix;
    // Names that differ only past the cut would otherwise be cut alike: what is kept beside one
    // would be taken for the other's.
    const QByteArray tag =
        '~' + QCryptographicHash::hash(stem, QCryptographicHash::Sha1).toHex().left(8);
    // The stem is cut, so that the name still shows its extension ("….slv.sav").
    QByteArray extension;
    const qsizetype dot = stem.lastIndexOf('.');
    if (dot > 0 && stem.size() - dot + tag.size() < room) {
        extension = stem.mid(dot);
        stem.truncate(dot);
    }
    qsizetype cut = std::max<qsizetype>(room - extension.size() - tag.size(), 0);
    // Never in the middle of a character: its continuation bytes go with it.
    while (cut > 0 && (static_cast<unsigned char>(stem.at(cut)) & 0xC0) == 0x80)
        --cut;
    stem.truncate(cut);
    return path.left(path.size() - fileName.size()) + QFile::decodeName(stem + tag + extension) + suffix;
}

bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why)
{
    // Through symbolic links to the file they name, which is the one replaced.
    QFileInfo existing(path);
    QString target = path;
    int depth = 128;
    while (--depth > 0 && existing.isSymLink())
        existing.setFile(existing.symLinkTarget());
    if (depth > 0)
        target = existing.filePath();
    struct stat info {};
    if (::stat(encoded(target).constData(), &info) != 0)
        return writeReplacing(target, content, 0666, std::nullopt, why);
    if (S_ISDIR(info.st_mode))
        return fail(why, EISDIR);
    if (::access(encoded(target).constData(), W_OK) != 0)
        return fail(why, errno);
    return writeReplacing(target, content, 0600, info.st_mode & 0777, why);
}

bool CopyWholeFile(const QString &from, const QString &to, QString *why)
{
    QByteArray content;
    mode_t mode = 0;
    return readWhole(from, content, &mode, why) && writeReplacing(to, content, 0600, mode, why, true);
}

bool ReadWholeFile(const QString &path, QByteArray &content, QString *why)
{
    return readWhole(path, content, nullptr, why);
}

QString WriteNewFileBeside(const QString &near, const QByteArray &content, QString *why, UniqueFd *held)
{
    std::optional<TemporaryFile> file = writtenBeside(near, content, 0600, 0600, held != nullptr, why);
    if (!file)
        return QString();
    return held ? file->KeepOpen(*held) : file->Keep();
}

QStringList FilesWrittenBeside(const QString &near)
{
    // The name a random suffix gives, less the suffix's letters: what every such name begins with.
    const QString model = QFileInfo(NameWithSuffix(near, QStringLiteral(".") + QString(kRandomLength, 'x'))).fileName();
    const QString start = model.left(model.size() - kRandomLength);
    const QFileInfo info(near);
    QStringList found;
    for (const QString &name : QDir(info.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name)) {
        if (name.size() != model.size() || !name.startsWith(start))
            continue;
        const QString random = name.mid(start.size());
        const bool letters = std::all_of(random.begin(), random.end(), [](QChar c) {
            return c.unicode() < 128 && std::strchr(kLetters, c.toLatin1()) != nullptr;
        });
        if (letters)
            found.append(QDir(info.path()).filePath(name));
    }
    return found;
}

bool RemoveUnlessHeld(const QString &path)
{
    // Not waiting at the open, and never through a link: only a regular file of that name goes.
    const UniqueFd file(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat info {};
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Its maker's lock refuses this one; held until the name is gone, it keeps a maker that
    // created the file just now from taking the name back meanwhile.
    if (!lockWhole(file.Get(), F_RDLCK, false) || !stillNamed(file.Get(), path))
        return false;
    return ::unlink(encoded(path).constData()) == 0;
}

bool AppendToFile(const QString &path, const QByteArray &bytes, QString *why)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(why, errno);
    const UniqueFd file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(why, errno);
    if (writeAll(fd, bytes, why))
        return true;
    // Cut back to the length it had: it never keeps part of the bytes. A file that cannot be cut
    // (a device) has kept none of them.
    [[maybe_unused]] const int cut = ::ftruncate(fd, info.st_size);
    return false;
}

int RenameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (renameNoReplaceCall(source.constData(), target.constData()) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot refuse a taken name on a rename: a hard link refuses it too.
    if (linkCall(source.constData(), target.constData()) == 0)
        return ::unlink(source.constData()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT): the name is looked at first. The lock on the working database keeps other
    // SolvanePc out of the replacement meanwhile.
    struct stat taken {};
    if (::lstat(target.constData(), &taken) == 0)
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

void SetFileSystemCalls(const FileSystemCalls &calls)
{
    Calls = calls;
}
