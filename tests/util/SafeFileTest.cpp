// The checked writes every file of the toolset goes through, against a real file system that runs
// out of room: this process's file-size limit stands in for a full disk.
#include "FileSizeLimit.h"
#include "SafeFile.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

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

} // namespace
