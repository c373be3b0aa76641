#include "Cp1252.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

struct Range {
    int first;
    int last;
};

// Every number some window, message or list line of the editor asks for.
constexpr Range kInUse[] = {{0, 11},    {13, 14},   {16, 89},   {91, 99},
                            {101, 102}, {107, 122}, {125, 160}, {163, 186}, {188, 256}};

std::set<int> numbersInUse()
{
    std::set<int> numbers;
    for (const Range r : kInUse)
        for (int n = r.first; n <= r.last; ++n)
            numbers.insert(n);
    return numbers;
}

bool isSeparator(QChar ch)
{
    return !ch.isLetterOrNumber();
}

TEST(TexteMulti, EveryNumberInUseGivesAnEncodableText)
{
    for (const int n : numbersInUse()) {
        const QString text = TexteMulti(n);
        EXPECT_TRUE(isCp1252Encodable(text)) << n;
        EXPECT_FALSE(text.trimmed().isEmpty()) << n;
    }
}

TEST(TexteMulti, NumbersNoWindowAsksForAreEmpty)
{
    const std::set<int> inUse = numbersInUse();
    for (int n = 0; n <= kLastTextNumber; ++n) {
        if (!inUse.contains(n)) {
            EXPECT_TRUE(TexteMulti(n).isEmpty()) << n;
        }
    }
}

TEST(TexteMulti, NumbersOutOfRangeGiveAnEmptyText)
{
    for (const int n : {-1, kLastTextNumber + 1, INT_MIN, INT_MAX})
        EXPECT_TRUE(TexteMulti(n).isEmpty()) << n;
}

// A number, a label or another text is written straight after these, so they must end in a blank
// or a sign, or the two would run together ("Voie3").
TEST(TexteMulti, TextsFollowedDirectlyByAValueEndWithASeparator)
{
    const int numbers[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49,  // type labels, then the number
                           28, 29, 31, 32, 33, 34, 35, 36, 51, 52, 53, 79, 84, 101, 102,
                           180, 181, 182, 208, 218};
    for (const int n : numbers) {
        const QString text = TexteMulti(n);
        ASSERT_FALSE(text.isEmpty()) << n;
        EXPECT_TRUE(isSeparator(text.back())) << n << ": " << text.toStdString();
    }
}

// These are written straight after a number or a name.
TEST(TexteMulti, TextsFollowingAValueStartWithASeparator)
{
    const int numbers[] = {53, 82, 84, 102, 155, 156, 157, 158, 159, 175, 176, 177, 219};
    for (const int n : numbers) {
        const QString text = TexteMulti(n);
        ASSERT_FALSE(text.isEmpty()) << n;
        EXPECT_TRUE(isSeparator(text.front())) << n << ": " << text.toStdString();
    }
}

TEST(TexteMulti, TextsFitTheirFields)
{
    // Initial contents of the title and author edits of a new configuration (15 characters).
    EXPECT_LE(TexteMulti(59).size(), 15);
    EXPECT_LE(TexteMulti(57).size(), 15);

    // The longest default label of a line device must fit its 39-character edit.
    const QString longest =
        TexteMulti(101) + QStringLiteral("32") + TexteMulti(102) + QStringLiteral("5");
    EXPECT_LE(longest.size(), 39) << longest.toStdString();

    // The zero positions of the delay and duration bars read like any other position.
    EXPECT_EQ(TexteMulti(93), QStringLiteral("0") + TexteMulti(82));
}

// A compile line beginning with these words blocks the download until the user accepts it; the
// line that says all is well must not.
TEST(TexteMulti, CleanCompileLineIsNotANonConformity)
{
    EXPECT_FALSE(TexteMulti(224).startsWith(QStringLiteral("NON CONFORME")));
}

} // namespace
