#include "DataFolder.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DataFolder, EnvironmentChoosesTheFolderAndItEndsWithASlash)
{
    TempDir dir;
    QString withoutSlash = dir.path();
    withoutSlash.chop(1);
    ::setenv("SOLVANE_DATA_DIR", withoutSlash.toLocal8Bit().constData(), 1);
    EXPECT_EQ(DataFolder(), dir.path());
    ::unsetenv("SOLVANE_DATA_DIR");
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

TEST(DataFolder, ADamagedDatabaseIsKeptAsideUnderADatedName)
{
    TempDir data;
    const QDateTime when(QDate(2026, 12, 17), QTime(17, 25, 0));
    EXPECT_EQ(DamagedDatabasePath(data.path(), when), data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB")));
    ASSERT_TRUE(writeFile(data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB")), "first"));
    EXPECT_EQ(DamagedDatabasePath(data.path(), when),
              data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500-2.FDB")));
}

TEST(DataFolder, AReplacedDatabaseIsAFreshCopyAndTheDamagedOneStays)
{
    TempDir program;
    TempDir data;
    const QString fresh = program.file(QStringLiteral("kaldorenDB-origine.FDB"));
    const QString working = data.file(QStringLiteral("kaldorenDB.FDB"));
    const QString kept = data.file(QStringLiteral("kaldorenDB-endommagee-20261217-172500.FDB"));
    ASSERT_TRUE(writeFile(working, "damaged"));

    // No fresh copy to take: the damaged file stays where it was.
    const QString why = ReplaceWorkingDatabase(data.path(), fresh, kept);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readFile(working), "damaged");
    EXPECT_FALSE(QFile::exists(kept));

    ASSERT_TRUE(writeFile(fresh, "fresh"));
    EXPECT_EQ(ReplaceWorkingDatabase(data.path(), fresh, kept), QString());
    EXPECT_EQ(readFile(working), "fresh");
    EXPECT_EQ(readFile(kept), "damaged");
    EXPECT_EQ(readFile(fresh), "fresh");
    // Like a seeded database: the owner's alone.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(working) & (others | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace
