// How a project file's text splits into statements and its check line, and how a save writes
// that line.
#include "ProjectReader.h"
#include "ProjectText.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

namespace {

struct Read {
    QByteArrayList statements;
    bool hasTrailer = false;
};

// Reads the content to its end with the default limit, so that a case can compare the statements
// and the check line in one go.
Read readAll(const QByteArray &content)
{
    Read read;
    ProjectReader reader(content);
    QByteArray statement;
    while (reader.Next(statement))
        read.statements.append(statement);
    // Asked only after Next has returned false, when the text has been read past its last
    // statement.
    read.hasTrailer = reader.HasTrailer();
    return read;
}

TEST(ProjectReader, SplitsAtEachSemicolonAndPassesOverTheCharacterAfterIt)
{
    struct Case {
        const char *what;
        QByteArray content;
        QByteArrayList statements;
        bool hasTrailer;
    };
    // In "a;xb;yc;" the x and the y go with the semicolon before them, while a CR LF there goes as
    // one line end. In "a;|crc=1-2|" the opening bar is dropped the same way, which leaves the
    // closing bar to count as the start of a check line, so hasTrailer is still true.
    const Case cases[] = {
        {"CR LF line ends", "a;\r\nb;\r\n|crc=1-2|\r\n", {"a;", "b;"}, true},
        {"LF line ends", "a;\nb;\n|x|", {"a;", "b;"}, true},
        {"the character after ';' is dropped whatever it is", "a;xb;yc;", {"a;", "b;", "c;"}, false},
        {"a statement over two lines keeps one line end", "a\r\nb;\r\n", {"a\nb;"}, false},
        {"a lone CR stays", "a\rb;\n", {"a\rb;"}, false},
        {"text after the last ';' is no statement", "a;\nrest", {"a;"}, false},
        {"text before the bar is no statement", "a;\nrest|crc=1-2|", {"a;"}, true},
        {"a bar right after ';' is lost", "a;|crc=1-2|", {"a;"}, true},
        {"nothing", "", {}, false},
        {"only a check line", "|crc=0-0|\r\n", {}, true},
    };
    for (const Case &c : cases) {
        const Read read = readAll(c.content);
        EXPECT_EQ(read.statements, c.statements) << c.what;
        EXPECT_EQ(read.hasTrailer, c.hasTrailer) << c.what;
    }
}

TEST(ProjectReader, KeepsNoMoreOfAStatementThanAskedAndOneByte)
{
    // With a limit of 4, "abc;" fits whole and "abcdef;" comes back as its first 5 bytes, without
    // its semicolon. The rest of it is passed over, so the next call starts at "ab". The last text
    // has no semicolon and gives no statement.
    const QByteArray content = "abc;\nabcdef;\nab\r\nc;\nabcdefgh";
    ProjectReader reader(content, 4);
    QByteArray statement;
    ASSERT_TRUE(reader.Next(statement));
    EXPECT_EQ(statement, QByteArray("abc;"));
    ASSERT_TRUE(reader.Next(statement));
    EXPECT_EQ(statement, QByteArray("abcde")); // cut: too long to pass for a whole statement
    ASSERT_TRUE(reader.Next(statement));
    // The CR LF counts as one byte once folded, so these 5 bytes just fit and the semicolon is
    // kept.
    EXPECT_EQ(statement, QByteArray("ab\nc;"));
    EXPECT_FALSE(reader.Next(statement));
}

TEST(ProjectReader, CheckLineRunsFromItsBarToTheNextOrTheEnd)
{
    struct Case {
        const char *what;
        QByteArray content;
        QByteArray line;
        bool matches;
    };
    const Case cases[] = {
        {"as written", "a;\r\n|crc=1-215|\r\n", "|crc=1-215|", true},
        {"closing bar missing at the end", "a;\r\n|crc=1-215", "|crc=1-215|", true},
        {"text after the closing bar", "a;\r\n|crc=1-215|\r\nnotes", "|crc=1-215|", true},
        {"another value", "a;\r\n|crc=1-215|", "|crc=1-216|", false},
        {"a line end inside", "a;\r\n|crc=1-\r\n215|", "|crc=1-\n215|", true},
        {"a long tail", "a;\r\n|" + QByteArray(1000, 'x'), "|crc=1-215|", false},
        {"no bar at all", "a;\r\n", "|crc=1-215|", false},
    };
    for (const Case &c : cases) {
        ProjectReader reader(c.content);
        QByteArray statement;
        // The statements are read only to bring the reader to the check line.
        while (reader.Next(statement)) {
        }
        EXPECT_EQ(reader.TrailerIs(c.line), c.matches) << c.what;
    }
}

// The check line a save writes, from the figures alone: after the one statement "abc;" the check
// value is 0x01D7, written "|crc=1-215|".
TEST(ProjectText, CheckLineOfTheStatementAbc)
{
    EXPECT_EQ(ProjectLinesCrc({"abc;"}), 0x01D7);
    // The CR LF after the statement matters to the reader: it drops what follows a semicolon, and
    // would otherwise drop the opening bar.
    EXPECT_EQ(SealProjectLines({"abc;"}), QByteArray("abc;\r\n|crc=1-215|\r\n"));
    EXPECT_EQ(FormatCrcTrailer(0x01D7), QByteArray("|crc=1-215|"));
    // Both bytes in decimal without leading zeros.
    EXPECT_EQ(FormatCrcTrailer(0x0005), QByteArray("|crc=0-5|"));
    // The high byte comes first: 0xFF gives 255, then 0x00 gives 0.
    EXPECT_EQ(FormatCrcTrailer(0xFF00), QByteArray("|crc=255-0|"));
}

} // namespace
