#include "DataFolder.h"
#include "TempDir.h"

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

} // namespace
