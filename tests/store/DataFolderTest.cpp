#include "DataFolder.h"
#include "EnvironmentVariable.h"
#include "OtherUser.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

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
    EXPECT_EQ(why, QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : le dossier n'a pas pu être créé "
                                  "(un élément du chemin n'est pas un dossier).")
                       .arg(underAFile));
}

// What the user who runs the editor is told of a working database, or a data folder, that its
// rights keep from the editor: whose it is, its rights, and the command that mends it. Run as
// another user where the tests run as root (whom no right stops); elsewhere the cases that need a
// file of another owner are left out.
TEST(DataFolder, RightsThatKeepTheEditorOutAreSaidWithTheirFix)
{
    TempDir dir;
    const TheEditorsUser user;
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
        if (!user.AsOther && c.owner != Owner::User)
            continue;
        const QString folder = dir.file(QString::number(cases.size()));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = c.kind == Kind::Database ? folder + QStringLiteral("/kaldorenDB.FDB") : folder;
        if (c.kind == Kind::Database) {
            ASSERT_TRUE(writeFile(path, "database"));
        }
        const uid_t owner = c.owner == Owner::User ? user.Id : c.owner == Owner::Root ? 0 : 1;
        if (user.AsOther) {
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
            const QString expected = cases[i].said.isEmpty() ? QString() : cases[i].said.arg(paths[i], user.Name);
            if (said != expected) {
                std::fprintf(stderr, "%s:\n  said     %s\n  expected %s\n", cases[i].what, said.toUtf8().constData(),
                             expected.toUtf8().constData());
                right = false;
            }
        }
        // No file at the name: nothing to say, the start seeds the folder.
        return right && WorkingDatabaseAccessProblem(dir.file(QStringLiteral("absent.FDB"))).isEmpty();
    };
    user.ExpectThat(check);
    for (const QString &path : paths)
        ::chmod(QFile::encodeName(path).constData(), 0700);
}

bool sameText(const char *what, const QString &said, const QString &expected)
{
    if (said == expected)
        return true;
    std::fprintf(stderr, "%s:\n  said     %s\n  expected %s\n", what, said.toUtf8().constData(),
                 expected.toUtf8().constData());
    return false;
}

// The program's database, which every fresh copy comes from, that the user may not read: whose it
// is, its rights and the command that mends it. A file of the installation is opened to every
// user, never given away. Cases of another owner only where the tests run as root.
TEST(DataFolder, AProgramDatabaseTheUserMayNotReadIsSaidWithItsFix)
{
    const TheEditorsUser user;
    enum class Owner { User, Root, Daemon };
    struct Case {
        const char *what;
        Owner owner;
        mode_t mode;
        QString said; // %1 the path, %2 the user
    };
    const std::vector<Case> all = {
        {"the user's, readable by its owner", Owner::User, 0400, QString()},
        {"the user's, rights 000", Owner::User, 0000,
         QStringLiteral("La base de données du programme %1 n'est pas accessible en lecture : ses droits (---------) ne "
                        "permettent pas à son propriétaire, l'utilisateur %2, de la lire.\n\nRendez-lui ces droits "
                        "avec la commande :\nchmod u+r '%1'\npuis relancez SolvanePc.")},
        {"root's, readable by all", Owner::Root, 0644, QString()},
        {"root's, its owner's alone", Owner::Root, 0600,
         QStringLiteral("La base de données du programme %1 n'est pas accessible en lecture à l'utilisateur %2, qui a "
                        "lancé SolvanePc : elle appartient à l'utilisateur root (droits rw-------).\n\nPermettez à tous "
                        "les utilisateurs de la lire avec la commande :\nsudo chmod a+r '%1'\npuis relancez "
                        "SolvanePc.")},
        {"another user's, readable by the group", Owner::Daemon, 0640,
         QStringLiteral("La base de données du programme %1 n'est pas accessible en lecture à l'utilisateur %2, qui a "
                        "lancé SolvanePc : elle appartient à l'utilisateur daemon (droits rw-r-----).\n\nPermettez à "
                        "tous les utilisateurs de la lire avec la commande :\nsudo chmod a+r '%1'\npuis relancez "
                        "SolvanePc.")},
    };
    TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    std::vector<Case> cases;
    std::vector<QString> paths;
    for (const Case &c : all) {
        if (!user.AsOther && c.owner != Owner::User)
            continue;
        const QString path = dir.file(QStringLiteral("%1-kaldorenDB-origine.FDB").arg(cases.size()));
        ASSERT_TRUE(writeFile(path, "program database"));
        const uid_t owner = c.owner == Owner::User ? user.Id : c.owner == Owner::Root ? 0 : 1;
        if (user.AsOther) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        cases.push_back(c);
        paths.push_back(path);
    }
    user.ExpectThat([&] {
        bool right = true;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const QString expected = cases[i].said.isEmpty() ? QString() : cases[i].said.arg(paths[i], user.Name);
            right = sameText(cases[i].what, ProgramDatabaseAccessProblem(paths[i]), expected) && right;
        }
        return right;
    });
    for (const QString &path : paths)
        ::chmod(QFile::encodeName(path).constData(), 0600);
}

// A data folder whose first start cannot copy the default configuration into it says what is
// wrong with the folder and how to mend it, as no copy alone would: a link to nothing where the
// folder or one above it should be (a drive not mounted, a folder moved), which is never made in
// its stead, and a folder the user may not write in. A folder already seeded asks nothing more.
TEST(DataFolder, AFolderItsFirstStartCannotSeedIsSaidWithItsFix)
{
    const TheEditorsUser user;
    enum class Kind { LinkToNothing, LinkToNothingAbove, Folder, SeededFolder };
    struct Case {
        const char *what;
        Kind kind;
        bool rootsFolder; // else the user's
        mode_t mode;
        QString said; // %1 the data folder, then %2 the user; for a link %2 the link, %3 its target
    };
    const QString failure = QStringLiteral("Le dossier de données %1 n'a pas pu être préparé : ");
    const QString toNothing =
        failure + QStringLiteral("%2 est un lien vers %3, qui n'existe pas. Rétablissez sa cible ou supprimez le lien.");
    const std::vector<Case> all = {
        {"the folder is a link to nothing", Kind::LinkToNothing, false, 0, toNothing},
        {"a folder above it is a link to nothing", Kind::LinkToNothingAbove, false, 0, toNothing},
        {"the user's folder, read only", Kind::Folder, false, 0555,
         failure + QStringLiteral("000.sql n'a pas pu y être copié.\n\nLe dossier de données %1 n'est pas accessible "
                                  "en écriture : ses droits (r-xr-xr-x) ne permettent pas à son propriétaire, "
                                  "l'utilisateur %2, d'y écrire.\n\nRendez-lui ces droits avec la commande :\nchmod "
                                  "u+rwx '%1'\npuis relancez SolvanePc.")},
        {"root's folder", Kind::Folder, true, 0755,
         failure + QStringLiteral("000.sql n'a pas pu y être copié.\n\nLe dossier de données %1 n'est pas accessible "
                                  "en écriture à l'utilisateur %2, qui a lancé SolvanePc : il appartient à "
                                  "l'utilisateur root (droits rwxr-xr-x).\n\nFaites de %2 son propriétaire avec la "
                                  "commande :\nsudo chown %2 '%1'\npuis relancez SolvanePc.")},
        {"root's folder, seeded already", Kind::SeededFolder, true, 0755, QString()},
    };
    TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    struct Made {
        QString folder; // as the data folder is named: ending with '/'
        QString link;
        QString target;
    };
    std::vector<Case> cases;
    std::vector<Made> made;
    for (const Case &c : all) {
        if (!user.AsOther && c.rootsFolder)
            continue;
        const QString at = dir.file(QString::number(cases.size()));
        Made m;
        switch (c.kind) {
        case Kind::LinkToNothing:
        case Kind::LinkToNothingAbove:
            m.link = at;
            m.target = dir.file(QStringLiteral("absent-%1").arg(cases.size()));
            ASSERT_TRUE(QFile::link(m.target, m.link));
            m.folder = c.kind == Kind::LinkToNothing ? at + QLatin1Char('/') : at + QStringLiteral("/solvane/");
            break;
        case Kind::Folder:
        case Kind::SeededFolder:
            ASSERT_TRUE(QDir().mkdir(at));
            m.folder = at + QLatin1Char('/');
            if (c.kind == Kind::SeededFolder) {
                ASSERT_TRUE(writeFile(m.folder + QStringLiteral("000.sql"), "seeded"));
            }
            if (user.AsOther && !c.rootsFolder) {
                ASSERT_EQ(::chown(QFile::encodeName(at).constData(), user.Id, user.Id), 0);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), c.mode), 0);
            break;
        }
        cases.push_back(c);
        made.push_back(m);
    }
    user.ExpectThat([&] {
        bool right = true;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            QString said;
            const bool seeded = SeedDefaultScript(made[i].folder, &said);
            QString expected = cases[i].said;
            if (!made[i].link.isEmpty())
                expected = expected.arg(made[i].folder, made[i].link, made[i].target);
            else if (!expected.isEmpty())
                expected = expected.arg(made[i].folder, user.Name);
            right = sameText(cases[i].what, said, expected) && seeded == expected.isEmpty() && right;
        }
        // Nothing was made in a link's stead.
        return right && !QFileInfo::exists(made[0].target) && QFileInfo(made[0].link).isSymLink();
    });
    for (const Made &m : made)
        ::chmod(QFile::encodeName(m.folder).constData(), 0700);
}

} // namespace
