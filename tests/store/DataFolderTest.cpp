#include "DataFolder.h"
#include "EnvironmentVariable.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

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

} // namespace
