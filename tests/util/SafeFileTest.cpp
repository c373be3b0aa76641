// The checked writes every file of the toolset goes through, against a real file system that runs
// out of room: this process's file-size limit stands in for a full disk.
#include "FileSizeLimit.h"
#include "SafeFile.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long kLimit = 16 * 1024;
// What a write past the file-size limit says, as the system's EFBIG.
const QString kTooLarge = QStringLiteral("fichier trop volumineux");

class SafeFile : public ::testing::Test {
protected:
    QByteArray bytes(qsizetype size, char fill = 'n') const { return QByteArray(size, fill); }
    // Every name in the folder: a write that failed must leave no temporary file behind.
    QStringList names() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    TempDir Dir;
    const QString Path = Dir.file(QStringLiteral("project.slv"));
    const QByteArray Previous = "the previous project\r\n|crc=1-2|\r\n";
};

TEST_F(SafeFile, WholeWriteWithinTheRoomReplacesTheFile)
{
    ASSERT_TRUE(writeFile(Path, Previous));
    const FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.Active());
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(kLimit)}) {
        QString why;
        EXPECT_TRUE(WriteWholeFile(Path, bytes(size), &why)) << size << why.toStdString();
        EXPECT_EQ(readFile(Path), bytes(size)) << size;
    }
    EXPECT_EQ(names(), QStringList{QStringLiteral("project.slv")});
}

TEST_F(SafeFile, WholeWriteThatRunsOutOfRoomFailsAndKeepsThePreviousFile)
{
    ASSERT_TRUE(writeFile(Path, Previous));
    const QString absent = Dir.file(QStringLiteral("new.slv"));
    struct Case {
        const char *what;
        qsizetype size;
    };
    // Just past the limit, past Qt's write buffer, and far past both.
    const Case cases[] = {{"one byte too many", kLimit + 1}, {"several buffers", 5 * kLimit}, {"a megabyte", 1 << 20}};
    const FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.Active());
    for (const Case &c : cases) {
        QString why;
        EXPECT_FALSE(WriteWholeFile(Path, bytes(c.size), &why)) << c.what;
        EXPECT_EQ(why, kTooLarge) << c.what;
        EXPECT_EQ(readFile(Path), Previous) << c.what;
        EXPECT_FALSE(WriteWholeFile(absent, bytes(c.size))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(absent)) << c.what;
        EXPECT_EQ(names(), QStringList{QStringLiteral("project.slv")}) << c.what;
    }
}

TEST_F(SafeFile, CopyThatRunsOutOfRoomFailsAndLeavesNoCopy)
{
    const QString source = Dir.file(QStringLiteral("big.slv"));
    ASSERT_TRUE(writeFile(source, bytes(4 * kLimit, 's')));
    const QString copy = Dir.file(QStringLiteral("big.slv.sav"));
    {
        const FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.Active());
        QString why;
        EXPECT_FALSE(CopyWholeFile(source, copy, &why));
        EXPECT_EQ(why, kTooLarge);
        EXPECT_FALSE(QFileInfo::exists(copy));
    }
    EXPECT_TRUE(CopyWholeFile(source, copy));
    EXPECT_EQ(readFile(copy), bytes(4 * kLimit, 's'));
    EXPECT_FALSE(CopyWholeFile(Dir.file(QStringLiteral("missing")), Dir.file(QStringLiteral("copy"))));
    EXPECT_FALSE(QFileInfo::exists(Dir.file(QStringLiteral("copy"))));
}

TEST_F(SafeFile, AppendThatRunsOutOfRoomLeavesNoneOfItsBytes)
{
    ASSERT_TRUE(writeFile(Path, Previous));
    const FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.Active());
    QString why;
    EXPECT_TRUE(AppendToFile(Path, "+1", &why)) << why.toStdString();
    EXPECT_FALSE(AppendToFile(Path, bytes(kLimit), &why));
    EXPECT_EQ(why, kTooLarge);
    EXPECT_EQ(readFile(Path), Previous + "+1");
    EXPECT_TRUE(AppendToFile(Path, "+2"));
    EXPECT_EQ(readFile(Path), Previous + "+1+2");

    const QString created = Dir.file(QStringLiteral("created.bin"));
    EXPECT_TRUE(AppendToFile(created, "abc"));
    EXPECT_EQ(readFile(created), QByteArray("abc"));
}

// A device that is always full answers every write as a full disk does.
TEST_F(SafeFile, FullDiskIsNamedAsTheReason)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    QString why;
    EXPECT_FALSE(AppendToFile(QStringLiteral("/dev/full"), "x", &why));
    EXPECT_EQ(why, QStringLiteral("plus de place sur le disque"));
}

// The reasons end French messages: the system's own texts are English.
TEST_F(SafeFile, UnreachableFolderIsReportedInFrench)
{
    const QString unreachable = Dir.file(QStringLiteral("no-such-folder/file"));
    const QString reason = QStringLiteral("fichier ou dossier introuvable");
    QString why;
    EXPECT_FALSE(WriteWholeFile(unreachable, "x", &why));
    EXPECT_EQ(why, reason);
    why.clear();
    EXPECT_FALSE(AppendToFile(unreachable, "x", &why));
    EXPECT_EQ(why, reason);
    why.clear();
    ASSERT_TRUE(writeFile(Path, Previous));
    EXPECT_FALSE(CopyWholeFile(Path, unreachable, &why));
    EXPECT_EQ(why, reason);
    why.clear();
    EXPECT_FALSE(CopyWholeFile(unreachable, Path, &why));
    EXPECT_EQ(why, reason);
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

// Something at the name that is no regular file (a pipe) is refused at once: its open would
// otherwise wait for a writer that never comes.
TEST_F(SafeFile, APipeIsNeverReadNorWaitedOn)
{
    const QString pipe = Dir.file(QStringLiteral("kaldorenDB-origine.FDB"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
    QByteArray content;
    QString why;
    EXPECT_FALSE(ReadWholeFile(pipe, content, &why));
    EXPECT_EQ(why, notRegular);
    why.clear();
    EXPECT_FALSE(CopyWholeFile(pipe, Path, &why));
    EXPECT_EQ(why, notRegular);
    EXPECT_FALSE(QFileInfo::exists(Path));
}

// Files written beside a name by makers that may be ended on the way: a cleanup finds them by
// their names, and removes only those whose maker no longer holds them.
TEST_F(SafeFile, ALeftoverGoesOnlyOnceItsMakerNoLongerHoldsIt)
{
    const QString near = Dir.file(QStringLiteral("kaldorenDB-neuve.FDB"));
    // Names a maker may have given, and names it never gives.
    struct Name {
        const char *name;
        bool written; // found by FilesWrittenBeside
    };
    const Name candidates[] = {
        {"kaldorenDB-neuve.FDB.a1B2c3", true},  {"kaldorenDB-neuve.FDB.ZZZZZZ", true},
        {"kaldorenDB-neuve.FDB.a1B2c", false},  {"kaldorenDB-neuve.FDB.a1B2c34", false},
        {"kaldorenDB-neuve.FDB.a1-2c3", false}, {"kaldorenDB-neuve.FDB", false},
        {"xkaldorenDB-neuve.FDB.a1B2c3", false}, {"kaldorenDB.FDB.a1B2c3", false},
    };
    QStringList expected;
    for (const Name &n : candidates) {
        ASSERT_TRUE(writeFile(Dir.file(QLatin1String(n.name)), "x"));
        if (n.written)
            expected.append(Dir.file(QLatin1String(n.name)));
    }
    expected.sort();
    EXPECT_EQ(FilesWrittenBeside(near), expected);
    for (const QString &name : names())
        QFile::remove(Dir.file(name));

    // One maker still at work, one that has gone, one file written without a hold.
    std::optional<UniqueFd> working(std::in_place);
    const QString held = WriteNewFileBeside(near, "being tried", nullptr, &*working);
    ASSERT_FALSE(held.isEmpty());
    ASSERT_TRUE(working->Valid());
    UniqueFd gone;
    const QString left = WriteNewFileBeside(near, "left behind", nullptr, &gone);
    ASSERT_FALSE(left.isEmpty());
    gone.Reset();
    const QString unheld = WriteNewFileBeside(near, "never held");
    ASSERT_FALSE(unheld.isEmpty());
    QStringList all{held, left, unheld};
    all.sort();
    EXPECT_EQ(FilesWrittenBeside(near), all);

    EXPECT_FALSE(RemoveUnlessHeld(held));
    EXPECT_TRUE(RemoveUnlessHeld(left));
    EXPECT_TRUE(RemoveUnlessHeld(unheld));
    EXPECT_EQ(FilesWrittenBeside(near), QStringList{held});
    EXPECT_EQ(readFile(held), QByteArray("being tried")) << "the held file is whole";
    working.reset();
    EXPECT_TRUE(RemoveUnlessHeld(held)) << "its maker has let it go";
    EXPECT_EQ(names(), QStringList());

    // Only a regular file goes: a pipe or a link of such a name stays, and nothing waits.
    const QString pipe = Dir.file(QStringLiteral("kaldorenDB-neuve.FDB.pipe00"));
    const QString link = Dir.file(QStringLiteral("kaldorenDB-neuve.FDB.link00"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(writeFile(Path, "the link's target"));
    ASSERT_TRUE(QFile::link(Path, link));
    EXPECT_FALSE(RemoveUnlessHeld(pipe));
    EXPECT_FALSE(RemoveUnlessHeld(link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(Path), QByteArray("the link's target"));
}

// The system calls a test makes fail, put back when it ends.
class FailingCalls {
public:
    explicit FailingCalls(const FileSystemCalls &calls) { SetFileSystemCalls(calls); }
    ~FailingCalls() { SetFileSystemCalls({}); }
    FailingCalls(const FailingCalls &) = delete;
    FailingCalls &operator=(const FailingCalls &) = delete;
};

int SyncError = 0;
int failingSync(int)
{
    errno = SyncError;
    return -1;
}

// The sync is where a disk that gives out its blocks late turns out full, or fails: the write
// fails then, and the previous file stays whole. A file system that cannot sync at all (EINVAL)
// takes the file all the same.
TEST_F(SafeFile, AFailedSyncFailsTheWriteAndKeepsThePreviousFile)
{
    struct Case {
        int error;
        bool written;
        QString why;
    };
    const Case cases[] = {
        {EIO, false, QStringLiteral("erreur d'entrée-sortie")},
        {ENOSPC, false, QStringLiteral("plus de place sur le disque")},
        {EINVAL, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(writeFile(Path, Previous));
        SyncError = c.error;
        const FailingCalls failing({failingSync, nullptr, nullptr});
        QString why;
        EXPECT_EQ(WriteWholeFile(Path, "the new project", &why), c.written);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(readFile(Path), c.written ? QByteArray("the new project") : Previous);
        EXPECT_EQ(names(), QStringList{QStringLiteral("project.slv")});
    }
}

int RenameError = 0;
int failingRename(const char *, const char *)
{
    errno = RenameError;
    return -1;
}
int noLink(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

// A rename that must never replace a file, on file systems that have no such rename: a hard link
// refuses the taken name in its place, and where there are no links either (FAT) the name is looked
// at first. Any other failure of the rename is its own.
TEST_F(SafeFile, RenameWithoutReplacingRefusesATakenNameWhereTheFileSystemCannot)
{
    struct Case {
        const char *what;
        int renameError; // what the rename that refuses a taken name says
        bool links;      // the file system has hard links
        bool taken;      // a file is at the new name
        int result;
    };
    const Case cases[] = {
        {"no such rename, links: a taken name", EINVAL, true, true, EEXIST},
        {"no such rename, links: a free name", ENOSYS, true, false, 0},
        {"no such rename nor links: a taken name", EOPNOTSUPP, false, true, EEXIST},
        {"no such rename nor links: a free name", EINVAL, false, false, 0},
        {"a rename refused for another reason", EACCES, true, false, EACCES},
    };
    const QString from = Dir.file(QStringLiteral("copy.FDB"));
    const QString to = Dir.file(QStringLiteral("working.FDB"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(to);
        ASSERT_TRUE(writeFile(from, "fresh"));
        if (c.taken) {
            ASSERT_TRUE(writeFile(to, "in use"));
        }
        RenameError = c.renameError;
        {
            const FailingCalls failing({nullptr, failingRename, c.links ? nullptr : noLink});
            EXPECT_EQ(RenameNoReplace(from, to), c.result);
        }
        const bool renamed = c.result == 0;
        EXPECT_EQ(QFileInfo::exists(from), !renamed);
        EXPECT_EQ(readFile(to), renamed ? QByteArray("fresh") : c.taken ? QByteArray("in use") : QByteArray());
    }
    // Where the file system has the rename, the same.
    ASSERT_TRUE(writeFile(to, "in use"));
    EXPECT_EQ(RenameNoReplace(from, to), EEXIST);
    EXPECT_EQ(readFile(to), QByteArray("in use"));
    ASSERT_TRUE(QFile::remove(to));
    EXPECT_EQ(RenameNoReplace(from, to), 0);
    EXPECT_EQ(readFile(to), QByteArray("fresh"));
}

} // namespace
