#include "DataFolder.h"
#include "EnvironmentVariable.h"
#include "OtherUser.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DataFolder, EnvironmentChoosesTheFolderAndItEndsWithASlash)
{
    TempDir dir;
    QString withoutSlash = dir.path();
    withoutSlash.chop(1);
    const EnvironmentVariable variable("SOLVANE_DATA_DIR", withoutSlash);
    EXPECT_EQ(DataFolder(), dir.path());
}

TEST(DataFolder, TheProgramsDatabaseIsNeverTheWorkingOne)
{
    TempDir program;
    TempDir data;
    const QString untouched = program.file(QStringLiteral("kaldorenDB-origine.FDB"));
    const QString own = program.file(QStringLiteral("kaldorenDB.FDB"));
    ASSERT_TRUE(writeFile(own, "own"));
    EXPECT_EQ(ProgramDatabase(program.path(), data.path()), own) << "another data folder is seeded from it";
    EXPECT_EQ(ProgramDatabase(program.path(), program.path()), QString()) << "the working database itself";
    ASSERT_TRUE(writeFile(untouched, "untouched"));
    EXPECT_EQ(ProgramDatabase(program.path(), data.path()), untouched);
    EXPECT_EQ(ProgramDatabase(program.path(), program.path()), untouched);
    QFile::remove(own);
    QFile::remove(untouched);
    EXPECT_EQ(ProgramDatabase(program.path(), data.path()), QString());
}

// A folder named by SOLVANE_DATA_DIR that does not exist yet is made, with the folders above it,
// as the per-user folder is; one that cannot be made is said when the folder is seeded.
TEST(DataFolder, AFolderThatDoesNotExistYetIsMade)
{
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("données/solvane/"));
    {
        const EnvironmentVariable variable("SOLVANE_DATA_DIR", missing);
        EXPECT_EQ(DataFolder(), missing);
    }
    EXPECT_TRUE(QFileInfo(missing).isDir());

    ASSERT_TRUE(writeFile(dir.file(QStringLiteral("fichier")), "not a folder"));
    const QString underAFile = dir.file(QStringLiteral("fichier/solvane/"));
    const EnvironmentVariable variable("SOLVANE_DATA_DIR", underAFile);
    EXPECT_EQ(DataFolder(), underAFile);
    QString why;
    EXPECT_FALSE(SeedDefaultScript(underAFile, &why));
    EXPECT_EQ(why, QStringLiteral("le dossier n'a pas pu être créé (un élément du chemin n'est pas un dossier)"));
}

// What the user who runs the editor is told of a working database, or a data folder, that its
// rights keep from the editor: whose it is, its rights, and the command that mends it. Run as
// another user where the tests run as root (whom no right stops); elsewhere the cases that need a
// file of another owner are left out.
TEST(DataFolder, RightsThatKeepTheEditorOutAreSaidWithTheirFix)
{
    TempDir dir;
    const bool asOther = CanBecomeOtherUser();
    const uid_t self = asOther ? kOtherUserId : ::geteuid();
    const QString user = asOther ? QStringLiteral("nobody") : QString::fromLocal8Bit(::getpwuid(self)->pw_name);
    enum class Owner { User, Root, Daemon };
    enum class Kind { Database, Folder };
    struct Case {
        const char *what;
        Kind kind;
        Owner owner;
        mode_t mode;
        QString said; // %1 the path, %2 the user
    };
    const QString fileRights = QStringLiteral(
        "La base de données de travail %1 n'est pas accessible : ses droits (---------) ne permettent pas à son "
        "propriétaire, l'utilisateur %2, de la lire et de la modifier.\n\nRendez-lui ces droits avec la commande :\n"
        "chmod u+rw '%1'\npuis relancez SolvanePc.");
    const QString fileOfRoot = QStringLiteral(
        "La base de données de travail %1 n'est pas accessible à l'utilisateur %2, qui a lancé SolvanePc : elle "
        "appartient à l'utilisateur root (droits rw-------).\n\nFaites de %2 son propriétaire avec la commande :\n"
        "sudo chown %2 '%1'\npuis relancez SolvanePc.");
    const QString fileOfDaemon = QStringLiteral(
        "La base de données de travail %1 n'est pas accessible à l'utilisateur %2, qui a lancé SolvanePc : elle "
        "appartient à l'utilisateur daemon (droits rw-r-----).\n\nLancez SolvanePc en tant que daemon, ou faites de "
        "%2 son propriétaire avec la commande :\nsudo chown %2 '%1'\npuis relancez SolvanePc.");
    const QString folderRights = QStringLiteral(
        "Le dossier de données %1 n'est pas accessible en écriture : ses droits (r-xr-xr-x) ne permettent pas à son "
        "propriétaire, l'utilisateur %2, d'y écrire.\n\nRendez-lui ces droits avec la commande :\nchmod u+rwx '%1'\n"
        "puis relancez SolvanePc.");
    const QString folderOfRoot = QStringLiteral(
        "Le dossier de données %1 n'est pas accessible en écriture à l'utilisateur %2, qui a lancé SolvanePc : il "
        "appartient à l'utilisateur root (droits rwxr-xr-x).\n\nFaites de %2 son propriétaire avec la commande :\n"
        "sudo chown %2 '%1'\npuis relancez SolvanePc.");
    const std::vector<Case> all = {
        {"the user's database", Kind::Database, Owner::User, 0600, QString()},
        {"the user's database, rights 000", Kind::Database, Owner::User, 0000, fileRights},
        {"root's database", Kind::Database, Owner::Root, 0600, fileOfRoot},
        {"another user's database, readable by the group", Kind::Database, Owner::Daemon, 0640, fileOfDaemon},
        {"the user's folder", Kind::Folder, Owner::User, 0755, QString()},
        {"the user's folder, read only", Kind::Folder, Owner::User, 0555, folderRights},
        {"root's folder", Kind::Folder, Owner::Root, 0755, folderOfRoot},
    };
    // Each case in a folder of its own, which every user may go through.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    std::vector<Case> cases;
    std::vector<QString> paths;
    for (const Case &c : all) {
        if (!asOther && c.owner != Owner::User)
            continue;
        const QString folder = dir.file(QString::number(cases.size()));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = c.kind == Kind::Database ? folder + QStringLiteral("/kaldorenDB.FDB") : folder;
        if (c.kind == Kind::Database) {
            ASSERT_TRUE(writeFile(path, "database"));
        }
        const uid_t owner = c.owner == Owner::User ? self : c.owner == Owner::Root ? 0 : 1;
        if (asOther) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        cases.push_back(c);
        paths.push_back(path);
    }
    const auto check = [&] {
        bool right = true;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QString said = cases[i].kind == Kind::Database ? WorkingDatabaseAccessProblem(paths[i])
                                                                 : DataFolderWriteProblem(paths[i]);
            const QString expected = cases[i].said.isEmpty() ? QString() : cases[i].said.arg(paths[i], user);
            if (said != expected) {
                std::fprintf(stderr, "%s:\n  said     %s\n  expected %s\n", cases[i].what, said.toUtf8().constData(),
                             expected.toUtf8().constData());
                right = false;
            }
        }
        // No file at the name: nothing to say, the start seeds the folder.
        return right && WorkingDatabaseAccessProblem(dir.file(QStringLiteral("absent.FDB"))).isEmpty();
    };
    if (!asOther) {
        EXPECT_TRUE(check());
        for (const QString &path : paths)
            ::chmod(QFile::encodeName(path).constData(), 0700);
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithCheckAsOtherUser(check), ::testing::ExitedWithCode(0), "");
}

} // namespace
