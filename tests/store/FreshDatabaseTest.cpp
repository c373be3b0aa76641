// The fresh copy of the program's database put in a data folder: at the folder's first start, and
// in place of a working database found damaged, never over a database another SolvanePc holds or
// has put there meanwhile. Plain files stand in for the databases: no engine opens them here.
#include "DataFolder.h"
#include "FileSizeLimit.h"
#include "FreshDatabase.h"
#include "SafeFile.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kWhen(QDate(2026, 12, 17), QTime(17, 25, 0));

class FreshDatabaseTest : public ::testing::Test {
protected:
    FreshDatabaseTest()
    {
        EXPECT_TRUE(writeFile(Program, "fresh"));
        QFile::setPermissions(Program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ReadOther);
    }

    QString Working() const { return Data.file(QStringLiteral("kaldorenDB.FDB")); }
    QStringList Files() const { return QDir(Data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static mode_t ModeOf(const QString &path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    TempDir ProgramFolder;
    TempDir Data;
    const QString Program = ProgramFolder.file(QStringLiteral("kaldorenDB-origine.FDB"));
};

TEST_F(FreshDatabaseTest, TheCopyIsMadeBesideTheWorkingDatabaseForItsOwnerOnly)
{
    FreshDatabase fresh(Data.path(), Program);
    ASSERT_FALSE(fresh.Path().isEmpty()) << fresh.Failure().toStdString();
    EXPECT_EQ(QFileInfo(fresh.Path()).path() + QLatin1Char('/'), Data.path());
    EXPECT_EQ(readFile(fresh.Path()), QByteArray("fresh"));
    EXPECT_EQ(ModeOf(fresh.Path()), mode_t(0600));
    EXPECT_FALSE(QFileInfo::exists(Working())) << "nothing is in place before it is asked";
}

TEST_F(FreshDatabaseTest, AtTheFirstStartTheCopyBecomesTheWorkingDatabase)
{
    {
        FreshDatabase fresh(Data.path(), Program);
        const FreshDatabase::Result placed = fresh.PlaceAsWorking();
        EXPECT_EQ(placed.Done, FreshDatabase::Outcome::Placed) << placed.Why.toStdString();
    }
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kaldorenDB.FDB")});
    EXPECT_EQ(readFile(Working()), QByteArray("fresh"));
    EXPECT_EQ(ModeOf(Working()), mode_t(0600));
}

// Two SolvanePc at the first start of one folder: the second one's copy finds the name taken and
// leaves the first one's database alone.
TEST_F(FreshDatabaseTest, ADatabasePutInPlaceMeanwhileIsKept)
{
    {
        FreshDatabase fresh(Data.path(), Program);
        ASSERT_TRUE(writeFile(Working(), "theirs"));
        EXPECT_EQ(fresh.PlaceAsWorking().Done, FreshDatabase::Outcome::InUse);
    }
    EXPECT_EQ(readFile(Working()), QByteArray("theirs"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kaldorenDB.FDB")}) << "the unused copy is gone";
}

TEST_F(FreshDatabaseTest, TheDamagedFileIsKeptUnderADatedNameThatIsFree)
{
    ASSERT_TRUE(writeFile(Working(), "damaged"));
    const QString older = QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB");
    ASSERT_TRUE(writeFile(Data.file(older), "kept at the same second"));
    const std::optional<FileIdentity> found = IdentityOf(Working());
    ASSERT_TRUE(found);
    {
        FreshDatabase fresh(Data.path(), Program);
        const FreshDatabase::Result replaced = fresh.ReplaceWorking(*found, kWhen);
        EXPECT_EQ(replaced.Done, FreshDatabase::Outcome::Placed) << replaced.Why.toStdString();
        EXPECT_EQ(replaced.KeptAs, QStringLiteral("kaldorenDB-endommagee-20261217-172500-2.FDB"));
    }
    EXPECT_EQ(Files(), QStringList({QStringLiteral("kaldorenDB-endommagee-20261217-172500-2.FDB"), older,
                                    QStringLiteral("kaldorenDB.FDB")}));
    EXPECT_EQ(readFile(Data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500-2.FDB"))), QByteArray("damaged"));
    EXPECT_EQ(readFile(Data.file(older)), QByteArray("kept at the same second"));
    EXPECT_EQ(readFile(Working()), QByteArray("fresh"));
    EXPECT_EQ(ModeOf(Working()), mode_t(0600));
    EXPECT_EQ(readFile(Program), QByteArray("fresh"));
}

// Something that is no database at the name, a pipe, is set aside like a damaged file: its open
// waits for no writer.
TEST_F(FreshDatabaseTest, APipeAtTheNameIsSetAsideWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Working()).constData(), 0600), 0);
    const std::optional<FileIdentity> found = IdentityOf(Working());
    ASSERT_TRUE(found);
    {
        FreshDatabase fresh(Data.path(), Program);
        const FreshDatabase::Result replaced = fresh.ReplaceWorking(*found, kWhen);
        EXPECT_EQ(replaced.Done, FreshDatabase::Outcome::Placed) << replaced.Why.toStdString();
        EXPECT_EQ(replaced.KeptAs, QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB"));
    }
    EXPECT_EQ(readFile(Working()), QByteArray("fresh"));
    struct stat kept {};
    ASSERT_EQ(::lstat(QFile::encodeName(Data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB"))).constData(),
                      &kept),
              0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
}

// Only the file found damaged is set aside, and only while nobody holds it: another SolvanePc's
// engine holds its database with an exclusive lock on the file, and another SolvanePc may have
// replaced the file already (and works in its copy) or be setting it aside at this moment.
TEST_F(FreshDatabaseTest, NothingIsRenamedButTheFreeFileFoundDamaged)
{
    enum class Other { HoldsIt, ReplacedIt, IsSettingItAside };
    struct Case {
        const char *what;
        Other other;
    };
    const Case cases[] = {
        {"another SolvanePc holds it open", Other::HoldsIt},
        {"another SolvanePc has replaced it", Other::ReplacedIt},
        {"another SolvanePc is setting it aside", Other::IsSettingItAside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &name : Files())
            QFile::remove(Data.file(name));
        ASSERT_TRUE(writeFile(Working(), "damaged"));
        const std::optional<FileIdentity> found = IdentityOf(Working());
        ASSERT_TRUE(found);
        int held = -1;
        switch (c.other) {
        case Other::HoldsIt:
            held = ::open(QFile::encodeName(Working()).constData(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
            break;
        case Other::ReplacedIt:
            ASSERT_TRUE(QFile::rename(Working(), Data.file(QStringLiteral("kaldorenDB-endommagee-x.FDB"))));
            ASSERT_TRUE(writeFile(Working(), "their fresh copy"));
            break;
        case Other::IsSettingItAside:
            ASSERT_TRUE(QFile::rename(Working(), Data.file(QStringLiteral("kaldorenDB-endommagee-x.FDB"))));
            break;
        }
        const QStringList before = Files();
        const QByteArray there = readFile(Working());
        {
            FreshDatabase fresh(Data.path(), Program);
            const FreshDatabase::Result replaced = fresh.ReplaceWorking(*found, kWhen);
            EXPECT_EQ(replaced.Done, FreshDatabase::Outcome::InUse) << replaced.Why.toStdString();
            EXPECT_EQ(replaced.KeptAs, QString());
        }
        if (held >= 0)
            ::close(held);
        EXPECT_EQ(Files(), before);
        EXPECT_EQ(readFile(Working()), there);
    }
}

// Copies left behind by editors ended on the way (a signal while the first start or a replacement
// made or tried them) are removed by the next start; a copy another SolvanePc is still making,
// trying or about to put in place stays, and goes in place whole.
TEST_F(FreshDatabaseTest, LeftoverCopiesGoButNeverOneAnotherSolvanePcHolds)
{
    const QStringList leftovers = {QStringLiteral("kaldorenDB-neuve.FDB.Ab12Cd"), QStringLiteral("kaldorenDB-neuve.FDB.zz99ZZ")};
    for (const QString &name : leftovers)
        ASSERT_TRUE(writeFile(Data.file(name), "half a copy"));
    ASSERT_TRUE(writeFile(Data.file(QStringLiteral("kaldorenDB-neuve.FDB.notes")), "not a copy"));
    {
        FreshDatabase theirs(Data.path(), Program); // the other SolvanePc's, being tried
        ASSERT_FALSE(theirs.Path().isEmpty()) << theirs.Failure().toStdString();
        const QString theirName = QFileInfo(theirs.Path()).fileName();

        EXPECT_EQ(FreshDatabase::RemoveLeftovers(Data.path()), 2);
        QStringList left{QStringLiteral("kaldorenDB-neuve.FDB.notes"), theirName};
        left.sort();
        EXPECT_EQ(Files(), left);
        EXPECT_EQ(FreshDatabase::RemoveLeftovers(Data.path()), 0) << "nothing more goes";

        EXPECT_EQ(theirs.PlaceAsWorking().Done, FreshDatabase::Outcome::Placed);
    }
    EXPECT_EQ(readFile(Working()), QByteArray("fresh"));
    EXPECT_EQ(Files(), QStringList({QStringLiteral("kaldorenDB-neuve.FDB.notes"), QStringLiteral("kaldorenDB.FDB")}));
    EXPECT_EQ(FreshDatabase::RemoveLeftovers(Data.path()), 0) << "the working database is no leftover";
}

// What the cleanup does while a copy of the default configuration reaches the disk: set by the
// test, called by the copy's sync (a plain function, as the sync is).
struct CleanupDuringTheCopy {
    static inline QString Folder;
    static inline int Removed = -1;
    static int Sync(int fd)
    {
        Removed = FreshDatabase::RemoveLeftovers(Folder);
        return ::fsync(fd);
    }
};

// The first start of a folder copies the default configuration ("000.sql") there the same way: the
// copies that editors ended on the way left go too, never the one another SolvanePc is writing at
// this moment, which lands whole.
TEST_F(FreshDatabaseTest, LeftoverCopiesOfTheDefaultScriptGoButNeverOneBeingWritten)
{
    for (const char *name : {"000.sql.Ab12Cd", "000.sql.zz99ZZ"})
        ASSERT_TRUE(writeFile(Data.file(QLatin1String(name)), "half a script"));
    ASSERT_TRUE(writeFile(Data.file(QStringLiteral("000.sql.notes")), "not a copy"));
    const QString script = ProgramFolder.file(QStringLiteral("000.sql"));
    ASSERT_TRUE(writeFile(script, "default configuration"));

    // Another SolvanePc's start cleans the folder while this one's copy is on its way.
    CleanupDuringTheCopy::Folder = Data.path();
    SetFileSystemCalls({CleanupDuringTheCopy::Sync});
    QString why;
    const bool copied = CopyWholeFile(script, Data.file(QStringLiteral("000.sql")), &why);
    SetFileSystemCalls({});
    EXPECT_TRUE(copied) << why.toStdString();
    EXPECT_EQ(CleanupDuringTheCopy::Removed, 2) << "the leftovers, and not the copy on its way";
    EXPECT_EQ(readFile(Data.file(QStringLiteral("000.sql"))), QByteArray("default configuration"));
    EXPECT_EQ(Files(), QStringList({QStringLiteral("000.sql"), QStringLiteral("000.sql.notes")}));
    EXPECT_EQ(FreshDatabase::RemoveLeftovers(Data.path()), 0) << "the script itself is no leftover";
}

TEST_F(FreshDatabaseTest, ACopyThatCannotBeMadeSaysWhyInFrench)
{
    {
        FreshDatabase missing(Data.path(), ProgramFolder.file(QStringLiteral("absent.FDB")));
        EXPECT_TRUE(missing.Path().isEmpty());
        EXPECT_EQ(missing.Failure(), QStringLiteral("la base du programme %1 n'a pas pu être lue (fichier ou dossier "
                                                    "introuvable)")
                                         .arg(ProgramFolder.file(QStringLiteral("absent.FDB"))));
        EXPECT_EQ(missing.PlaceAsWorking().Done, FreshDatabase::Outcome::Failed);
    }
    // A pipe at the program database's name: refused at once, where its open would wait for ever.
    {
        const QString pipe = ProgramFolder.file(QStringLiteral("pipe-origine.FDB"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FreshDatabase fromPipe(Data.path(), pipe);
        EXPECT_TRUE(fromPipe.Path().isEmpty());
        EXPECT_EQ(fromPipe.Failure(),
                  QStringLiteral("la base du programme %1 n'a pas pu être lue (ce n'est pas un fichier ordinaire)").arg(pipe));
    }
    // A full disk, as this process's file-size limit makes it.
    ASSERT_TRUE(writeFile(Program, QByteArray(64 * 1024, 'f')));
    ASSERT_TRUE(writeFile(Working(), "damaged"));
    const std::optional<FileIdentity> found = IdentityOf(Working());
    {
        const FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Active());
        FreshDatabase full(Data.path(), Program);
        EXPECT_TRUE(full.Path().isEmpty());
        EXPECT_EQ(full.Failure(), QStringLiteral("la copie de kaldorenDB-origine.FDB a échoué (fichier trop volumineux)"));
        const FreshDatabase::Result replaced = full.ReplaceWorking(*found, kWhen);
        EXPECT_EQ(replaced.Done, FreshDatabase::Outcome::Failed);
        EXPECT_EQ(replaced.Why, full.Failure());
    }
    EXPECT_EQ(Files(), QStringList{QStringLiteral("kaldorenDB.FDB")});
    EXPECT_EQ(readFile(Working()), QByteArray("damaged"));
}

// Whether this process may mount in a mount namespace of its own (root with the right to do it):
// tried in a throwaway one.
bool canMountPrivately(const QString &folder)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (::geteuid() != 0 || unshare.isEmpty())
        return false;
    QProcess trial;
    trial.start(unshare, {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                          QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\""), folder});
    return trial.waitForFinished(10000) && trial.exitStatus() == QProcess::NormalExit && trial.exitCode() == 0;
}

// A data folder on a disk mounted read-only (or, for a user other than root, a folder its owner
// cannot write): the copy is never begun, and the reason reads in French.
TEST_F(FreshDatabaseTest, AReadOnlyDataFolderIsSaidInFrench)
{
    ASSERT_TRUE(writeFile(Working(), "damaged"));
    const QString expected = QStringLiteral("le dossier de données %1 n'est pas accessible en écriture (").arg(Data.path());
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(Data.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const FreshDatabase fresh(Data.path(), Program);
        QFile::setPermissions(Data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(fresh.Failure(), expected + QStringLiteral("accès refusé)"));
        return;
    }
    if (!canMountPrivately(Data.path()))
        GTEST_SKIP() << "root here cannot mount in a namespace of its own";
    // In a child of its own (which runs the test again up to here, on folders of its own), whose
    // mounts nobody else sees; it checks what it finds and says so by its exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray folder = QFile::encodeName(Data.path());
    EXPECT_EXIT(
        {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                std::_Exit(3);
            const FreshDatabase fresh(Data.path(), Program);
            const QString said = fresh.Failure();
            const bool right = fresh.Path().isEmpty() &&
                               said == expected + QStringLiteral("le disque n'est accessible qu'en lecture)") &&
                               readFile(Working()) == "damaged" && Files() == QStringList{QStringLiteral("kaldorenDB.FDB")};
            std::fprintf(stderr, "%s\n", said.toUtf8().constData());
            std::_Exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
