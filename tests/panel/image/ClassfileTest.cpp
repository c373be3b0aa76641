/*
 * Checks TFichier, which writes bytes, words, longs, fills and strings either to a path or to
 * memory. Two tables of single writes run through both modes in checkCases, which compares the
 * return value, the bytes and the string counter. The other tests cover appending, block reads,
 * file copies, failed writes and Commit, which puts the bytes held in memory under a file name.
 * The fixture gives each test its own folder, so no file passes from one test to the next.
 */
#include "Classfile.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits. The result serves both as expected bytes and,
// in one string case, as input to WriteString.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

class TFichierTest : public ::testing::Test {
protected:
    // Declared first because members are initialized in declaration order and both paths below are
    // made from it.
    TempDir Dir;
    const QString Path = Dir.file(QStringLiteral("out.bin"));
    const QString Unwritable = Dir.file(QStringLiteral("absent/out.bin")); // its folder does not exist
};

// The callable takes the TFichier as an argument so that the same case can run on a file and in
// memory. Result and Counted are apart because a long returns 4 but adds 0 to the counter.
struct WriteCase {
    const char *Name;
    std::function<int(TFichier &)> Write;
    QByteArray Bytes;
    int Result;
    int Counted; // what GetStringBytes() gains
};

// Values too wide for their field lose their high bits: 0x1FF is written as ff, 0x12345 as 2345.
// 278 is 0x116, hence 00000116.
const WriteCase kIntegerCases[] = {
    {"byte", [](TFichier &f) { return f.WriteByte(0x41); }, hex("41"), 1, 1},
    {"byte keeps its low 8 bits", [](TFichier &f) { return f.WriteByte(0x1FF); }, hex("ff"), 1, 1},
    {"word", [](TFichier &f) { return f.WriteWord(0x1234); }, hex("1234"), 2, 2},
    {"word of -1", [](TFichier &f) { return f.WriteWord(-1); }, hex("ffff"), 2, 2},
    {"word keeps its low 16 bits", [](TFichier &f) { return f.WriteWord(0x12345); }, hex("2345"), 2, 2},
    {"long", [](TFichier &f) { return f.WriteLong(278); }, hex("00000116"), 4, 0},
    {"long high bit", [](TFichier &f) { return f.WriteLong(0x80000001u); }, hex("80000001"), 4, 0},
    {"fill", [](TFichier &f) { return f.Fill(0xAB, 3); }, hex("ababab"), 3, 3},
    {"fill of none", [](TFichier &f) { return f.Fill(7, 0); }, QByteArray(), 0, 0},
    {"fill of a negative count", [](TFichier &f) { return f.Fill(7, -2); }, QByteArray(), 0, 0},
};

// The lengths sit around the 40-byte limit of a label: 39 characters leave room for the NUL, 40 do
// not. The three different runs in k60 show that the cut keeps the first 40.
const QString k39 = QString(39, QLatin1Char('x'));
const QString k40 = QString(40, QLatin1Char('y'));
const QString k60 = QString(20, QLatin1Char('a')) + QString(20, QLatin1Char('b')) + QString(20, QLatin1Char('c'));

// A positive width gives exactly that many bytes, padded with NULs or cut without one. Width 0
// means a label: the text and a NUL, at most 40 bytes in all. Accents change code: ô becomes 93
// and é 82, and the Windows-1252 byte f4 also ends as 93.
const WriteCase kStringCases[] = {
    {"padded to its width", [](TFichier &f) { return f.WriteString(QStringLiteral("abc"), 4); }, hex("61626300"), 4, 4},
    {"cut at its width", [](TFichier &f) { return f.WriteString(QStringLiteral("abcdef"), 4); }, hex("61626364"), 4, 4},
    {"empty in a width", [](TFichier &f) { return f.WriteString(QString(), 4); }, hex("00000000"), 4, 4},
    {"empty label", [](TFichier &f) { return f.WriteString(QString(), 0); }, hex("00"), 1, 1},
    {"label of 39", [](TFichier &f) { return f.WriteString(k39, 0); }, QByteArray(39, 'x') + '\0', 40, 40},
    {"label of 40 has no NUL", [](TFichier &f) { return f.WriteString(k40, 0); }, QByteArray(40, 'y'), 40, 40},
    {"label of 60 is cut at 40", [](TFichier &f) { return f.WriteString(k60, 0); },
     QByteArray(20, 'a') + QByteArray(20, 'b'), 40, 40},
    {"label in code page 437", [](TFichier &f) { return f.WriteString(QStringLiteral("Côté"), 0); },
     hex("4393748200"), 5, 5},
    {"label with a blank", [](TFichier &f) { return f.WriteString(QStringLiteral("à l'étage"), 0); },
     hex("85206c27827461676500"), 10, 10},
    {"letters the panel lacks are blanks", [](TFichier &f) { return f.WriteString(QStringLiteral("ãø€"), 0); },
     hex("20202000"), 4, 4},
    {"Windows-1252 bytes", [](TFichier &f) { return f.WriteString(hex("43f4"), 3); }, hex("439300"), 3, 3},
    {"negative width writes nothing", [](TFichier &f) { return f.WriteString(QStringLiteral("abc"), -1); },
     QByteArray(), 0, 0},
};

void checkCases(const WriteCase *begin, const WriteCase *end, const QString &path)
{
    for (const WriteCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(c->Name);
        // Constructing on the path empties what the previous case left, so the bytes read below
        // belong to this case alone.
        TFichier file(path);
        EXPECT_EQ(c->Write(file), c->Result);
        // Read while the TFichier still exists: a write must have reached the file by the time the
        // call returns.
        EXPECT_EQ(readFile(path), c->Bytes);
        EXPECT_EQ(file.GetStringBytes(), c->Counted);
        EXPECT_FALSE(file.Failed());

        TFichier memory;
        EXPECT_EQ(c->Write(memory), c->Result);
        EXPECT_EQ(memory.Bytes(), c->Bytes) << "in memory";
        EXPECT_EQ(memory.GetStringBytes(), c->Counted) << "in memory";
    }
}

TEST_F(TFichierTest, IntegersAreWrittenMostSignificantByteFirst)
{
    checkCases(std::begin(kIntegerCases), std::end(kIntegerCases), Path);
}

TEST_F(TFichierTest, StringsTakeTheirWidthOrAreLabels)
{
    checkCases(std::begin(kStringCases), std::end(kStringCases), Path);
}

TEST_F(TFichierTest, WritesAppendAndTheCounterAddsAllButLongs)
{
    TFichier file(Path);
    file.WriteByte(1);
    file.WriteWord(2);
    file.WriteLong(3);
    file.Fill(0, 3);
    file.WriteString(QStringLiteral("ab"), 0);
    EXPECT_EQ(readFile(Path), hex("01" "0002" "00000003" "000000" "616200"));
    // 1 + 2 + 3 + 3 = 9 for the byte, the word, the fill and the label with its NUL. The size adds
    // the 4 bytes of the long: 13.
    EXPECT_EQ(file.GetStringBytes(), 9);
    EXPECT_EQ(file.GetSize(), 13);
}

TEST_F(TFichierTest, ConstructingEmptiesAnExistingFileUnlessKept)
{
    ASSERT_TRUE(writeFile(Path, "old content"));
    {
        TFichier kept(Path, TFichier::Keep);
        EXPECT_EQ(kept.GetSize(), 11);
    }
    TFichier file(Path);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_TRUE(QFileInfo::exists(Path));
}

TEST_F(TFichierTest, GetSizeOfAMissingFileIsMinusOne)
{
    const TFichier file(Dir.file(QStringLiteral("missing")), TFichier::Keep);
    // Distinct from 0, which is the size of a file that exists but is empty.
    EXPECT_EQ(file.GetSize(), -1);
}

TEST_F(TFichierTest, ReadBlockStopsAtTheEndAndLeavesTheRestOfTheBuffer)
{
    QByteArray content;
    for (int i = 0; i < 40; ++i)
        content.append(static_cast<char>(i));
    ASSERT_TRUE(writeFile(Path, content));
    const TFichier file(Path, TFichier::Keep);

    std::uint8_t buffer[32];
    // 0xEE does not occur in the content, which runs from 0 to 39, so a byte left alone cannot
    // pass for one that was read.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Only 8 of the 32 bytes asked for remain after offset 32. The call still returns true, so the
    // result does not tell a caller that the block came up short.
    ASSERT_TRUE(file.ReadBlock(buffer, 32, 32));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer[i], i < 8 ? 32 + i : 0xEE) << i;

    ASSERT_TRUE(file.ReadBlock(buffer, 32, 0));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer[i], i) << i;

    ASSERT_TRUE(file.ReadBlock(buffer, 32, 40)); // at the end: nothing read
    // Still the 0 of the previous read, since this one touched nothing.
    EXPECT_EQ(buffer[0], 0);

    const TFichier missing(Dir.file(QStringLiteral("missing")), TFichier::Keep);
    EXPECT_FALSE(missing.ReadBlock(buffer, 32, 0));
}

TEST_F(TFichierTest, AppendFileCopiesEveryByte)
{
    const QString other = Dir.file(QStringLiteral("other.bin"));
    QByteArray content;
    // 7 is odd, so the pattern goes through all 256 byte values before repeating, NUL included.
    for (int i = 0; i < 200000; ++i)
        content.append(static_cast<char>(i * 7));
    ASSERT_TRUE(writeFile(other, content));
    const QString empty = Dir.file(QStringLiteral("empty.bin"));
    ASSERT_TRUE(writeFile(empty, QByteArray()));

    TFichier file(Path);
    file.WriteByte(0x55);
    EXPECT_TRUE(file.AppendFile(empty));
    EXPECT_TRUE(file.AppendFile(other));
    // The failed append must leave the bytes already there unchanged, as the next check shows.
    EXPECT_FALSE(file.AppendFile(Dir.file(QStringLiteral("missing"))));
    EXPECT_EQ(readFile(Path), QByteArray(1, 0x55) + content);
    // Only the WriteByte counts: the 200000 bytes copied by AppendFile do not move the counter.
    EXPECT_EQ(file.GetStringBytes(), 1);

    TFichier memory;
    EXPECT_TRUE(memory.AppendFile(other));
    EXPECT_EQ(memory.Bytes(), content);
}

TEST_F(TFichierTest, UnwritablePathWritesNothingAndIsRemembered)
{
    TFichier file(Unwritable);
    EXPECT_TRUE(file.Failed());
    EXPECT_TRUE(file.ErrorText().contains(Unwritable)) << file.ErrorText().toStdString();
    // When the file could not be opened, each write returns 0 and counts nothing, unlike a write
    // that fails after opening, as in the next test.
    EXPECT_EQ(file.WriteByte(1), 0);
    EXPECT_EQ(file.WriteWord(1), 0);
    EXPECT_EQ(file.WriteLong(1), 0);
    EXPECT_EQ(file.Fill(0, 4), 0);
    EXPECT_EQ(file.WriteString(QStringLiteral("abc"), 0), 0);
    EXPECT_EQ(file.GetStringBytes(), 0);
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_FALSE(file.AppendBytes("x"));
    EXPECT_FALSE(QFileInfo::exists(Unwritable));
}

TEST_F(TFichierTest, ShortWriteIsRemembered)
{
    // The device opens normally but refuses data for lack of space, which makes a write fail on an
    // open file. Systems without it skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TFichier file(QStringLiteral("/dev/full"), TFichier::Keep);
    EXPECT_EQ(file.WriteLong(1), 4); // opened: the result and the counter are as for a full write
    EXPECT_EQ(file.WriteByte(1), 1);
    EXPECT_EQ(file.GetStringBytes(), 1);
    // The return values above look like success, so after such writes only Failed() and
    // ErrorText() can reveal the loss.
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(file.AppendBytes("x"));
}

TEST_F(TFichierTest, InMemoryReadsWhatItHolds)
{
    TFichier memory;
    memory.Fill(3, 10);
    EXPECT_TRUE(memory.IsInMemory());
    EXPECT_EQ(memory.GetSize(), 10);
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    // Offset 8 of 10 leaves 2 bytes to read; the rest of the buffer keeps its 9s.
    EXPECT_TRUE(memory.ReadBlock(buffer, 4, 8));
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[1], 3);
    EXPECT_EQ(buffer[2], 9);
}

TEST_F(TFichierTest, CommitReplacesTheFileWhole)
{
    // The old file is longer than the new content, so any of its bytes surviving after the first
    // two would show.
    ASSERT_TRUE(writeFile(Path, QByteArray(100, 'o')));
    TFichier memory;
    memory.WriteWord(0x4142);
    ASSERT_TRUE(memory.Commit(Path));
    EXPECT_EQ(readFile(Path), QByteArray("AB"));
}

// A disk that fills up: an image written whole keeps the previous image, and a write appended to a
// file leaves none of its bytes; both are reported.
TEST_F(TFichierTest, WritesThatRunOutOfRoomAreReportedAndKeepThePreviousFile)
{
    constexpr long long kRoom = 8 * 1024;
    const QByteArray previous = "the image of the last compile";
    ASSERT_TRUE(writeFile(Path, previous));
    TFichier image;
    image.Fill(0x5A, 4 * kRoom);

    const QString appended = Dir.file(QStringLiteral("part.bin"));
    TFichier part(appended);
    part.WriteWord(0x4142);
    {
        // The limit holds until the end of this block, so the checks and the second Commit below
        // run without it.
        const FileSizeLimit limit(kRoom);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(image.Commit(Path));
        EXPECT_TRUE(image.Failed());
        EXPECT_TRUE(image.ErrorText().contains(Path)) << image.ErrorText().toStdString();

        EXPECT_FALSE(part.AppendBytes(QByteArray(2 * kRoom, 'x')));
        EXPECT_TRUE(part.Failed());
        // Returns the full 16384 although none of these bytes stay in the file, which still holds
        // only "AB" below.
        EXPECT_EQ(part.Fill(0, 2 * kRoom), 2 * kRoom); // opened: counted as written, and remembered
    }
    EXPECT_EQ(readFile(Path), previous);
    EXPECT_EQ(readFile(appended), QByteArray("AB"));
    // The failed Commit must leave no extra file in the folder either.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("out.bin"), QStringLiteral("part.bin")}));

    // The failure did not cost the image its bytes: the same object can be committed again and
    // writes all 32768.
    EXPECT_TRUE(image.Commit(Path)); // with room again
    EXPECT_EQ(readFile(Path), QByteArray(4 * kRoom, 0x5A));
}

TEST_F(TFichierTest, FailedCommitLeavesNothingUnderTheName)
{
    TFichier memory;
    memory.WriteWord(0x4142);
    EXPECT_FALSE(memory.Commit(Unwritable));
    EXPECT_TRUE(memory.ErrorText().contains(Unwritable));
    EXPECT_FALSE(QFileInfo::exists(Unwritable));

    TFichier onFile(Path);
    // Commit is refused for a TFichier opened on a path, even when the target folder is writable.
    EXPECT_FALSE(onFile.Commit(Dir.file(QStringLiteral("copy"))));
}

} // namespace
