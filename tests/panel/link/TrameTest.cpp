/*
 * Checks the rules of the 64-byte frame and of the replies carried in it. Text or raw bytes go
 * into a Trame, an address is put in front and a CRC behind, and the resulting bytes or size are
 * compared with fixed expectations. Input that does not fit is reported in different ways: text
 * raises an exception, raw bytes leave an empty frame, and prepending or appending leaves the
 * frame as it was. The last tests work on reply bytes, first for length and completeness, then for
 * whether a reply belongs to its request. The tests share no state.
 */
#include "LinkTestSupport.h"
#include "PanelProtocol.h"
#include "Trame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Copies the bytes out, so the result stays valid when the frame is a temporary. The braces pick
// the vector's range constructor, because pointers cannot convert to the byte elements of an
// initializer list.
std::vector<std::uint8_t> BytesOf(const Trame &frame)
{
    return {frame.Bytes(), frame.Bytes() + frame.Size()};
}

// Joins the numbers from 0 to count - 1, so value i is expected at index i. No separator follows
// the last number; tests that want one add it themselves.
QString Values(int count, const QString &separator = QStringLiteral(" "))
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(QString::number(i));
    return values.join(separator);
}

// The two bases treat bad pieces differently. In decimal an empty or unreadable piece becomes 0,
// so "1,,2" gives 1, 0, 2 and a trailing space adds a 0. In hexadecimal one bad piece empties the
// whole frame. Values too large for a byte keep their low eight bits: 300 - 256 = 44, -1 gives
// 0xFF, and hexadecimal 1FF gives 0xFF.
TEST(Trame, TextParsing)
{
    struct Case {
        const char *text;
        bool hexadecimal;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"", false, {}},
        {"", true, {}},
        {"255 17", false, {0xFF, 0x11}},
        {"FF,11", true, {0xFF, 0x11}},
        {"0xFF $11", true, {0xFF, 0x11}},
        {"ff.a", true, {0xFF, 0x0A}},
        {"1,,2", false, {1, 0, 2}},
        {"1,,2", true, {}},
        {"G1", true, {}},
        {"0X11", true, {}}, // only a lower-case x makes the prefix
        {"$", true, {}},
        {"300", false, {44}},
        {"1 ", false, {1, 0}},
        {"abc", false, {0}},
        {"-1", false, {0xFF}},
        {"1FF", true, {0xFF}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BytesOf(Trame(QString::fromLatin1(c.text), c.hexadecimal)), c.expected)
            << c.text << (c.hexadecimal ? " (hex)" : " (decimal)");
}

TEST(Trame, TextOfSixtyFourValuesFillsTheFrame)
{
    const Trame frame(Values(64), false);
    // An assertion that ends the test here, because At(63) has a byte to read only if all 64
    // values arrived.
    ASSERT_EQ(frame.Size(), 64);
    EXPECT_EQ(frame.At(63), 63);
}

TEST(Trame, TextPastSixtyFourValuesRaisesBufferOverflow)
{
    // The first text has 65 numbers. The other two have 64 and a trailing separator, and the empty
    // piece after it counts as the 65th value.
    for (const QString &text : {Values(65), Values(64) + u' ', Values(64, QStringLiteral(",")) + u','}) {
        try {
            Trame frame(text, false);
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const std::overflow_error &error) {
            EXPECT_STREQ(error.what(), "Buffer OverFlow");
        }
    }
}

// Raw bytes past the limit do not throw as text does. SetReceived also drops what the frame held
// before, so the 10 earlier bytes cannot be mistaken for the reply that was refused.
TEST(Trame, BytesBeyondAFrameGiveAnEmptyFrame)
{
    const std::vector<std::uint8_t> source(65, 0x42);
    EXPECT_EQ(Trame(source.data(), 64).Size(), 64);
    EXPECT_EQ(Trame(source.data(), 65).Size(), 0);
    Trame frame(source.data(), 10);
    frame.SetReceived(source.data(), 65);
    EXPECT_EQ(frame.Size(), 0);
    frame.SetReceived(source.data(), 0);
    EXPECT_EQ(frame.Size(), 0);
}

TEST(Trame, CopyToCopiesOnlyWhenTheTargetHoldsTheFrame)
{
    const std::uint8_t source[] = {1, 2, 3, 4};
    const Trame frame(source, 4);
    std::uint8_t target[4] = {9, 9, 9, 9};
    // A target one byte too small gets nothing at all: the result is 0 and the first byte keeps
    // its 9, so no caller sees part of a frame.
    EXPECT_EQ(frame.CopyTo(target, 3), 0);
    EXPECT_EQ(target[0], 9);
    EXPECT_EQ(frame.CopyTo(target, 4), 4);
    EXPECT_EQ(target[3], 4);
}

// The address must go in before the CRC is appended, since the CRC covers it. PDU 17 (0x11)
// becomes FF 11, then the two CRC bytes follow.
TEST(Trame, IdentifyRequestOnTheWire)
{
    const std::uint8_t pdu[] = {17};
    Trame frame(pdu, 1);
    frame.PrependAddress(kPanelAddress);
    frame.AppendCrc();
    EXPECT_EQ(BytesOf(frame), (std::vector<std::uint8_t>{0xFF, 0x11, 0x80, 0x4C}));
    EXPECT_TRUE(frame.CheckCrc());
}

TEST(Trame, PrependAndAppendKeepTheFrameWithinSixtyFourBytes)
{
    const std::vector<std::uint8_t> source(64, 7);
    struct Case {
        const char *what;
        int size;
        unsigned address;
        int afterPrepend;
    };
    // An empty frame takes no address, a full one has no room for it, and 256 does not fit in a
    // byte; in these three cases the size stays unchanged.
    const Case prepends[] = {
        {"empty frame", 0, 255, 0},
        {"one byte", 1, 255, 2},
        {"63 bytes", 63, 255, 64},
        {"full frame", 64, 255, 64},
        {"address above 255", 5, 256, 5},
    };
    for (const Case &c : prepends) {
        Trame frame(source.data(), c.size);
        frame.PrependAddress(c.address);
        EXPECT_EQ(frame.Size(), c.afterPrepend) << c.what;
    }
    // The CRC goes in whole or not at all: 62 + 2 fills the frame exactly, while 63 leaves room
    // for only one of the two bytes and stays 63. Unlike the address, it is also added to an empty
    // frame.
    const std::pair<int, int> appends[] = {{0, 2}, {62, 64}, {63, 63}, {64, 64}};
    for (const auto &[size, after] : appends) {
        Trame frame(source.data(), size);
        frame.AppendCrc();
        EXPECT_EQ(frame.Size(), after) << size << " bytes";
    }
}

TEST(Trame, CheckCrc)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool valid;
    };
    // The two bytes FF 11 leave nothing for a CRC and fail. The last two cases start from the
    // valid frame, one with its CRC bytes swapped and one with a changed data byte, so both the
    // order and the content count.
    const Case cases[] = {
        {{}, false},
        {{0xFF}, false},
        {{0xFF, 0x11}, false},
        {{0xFF, 0x11, 0x80, 0x4C}, true},
        {{0xFF, 0x11, 0x4C, 0x80}, false},
        {{0xFF, 0x12, 0x80, 0x4C}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Trame(c.bytes.data(), static_cast<int>(c.bytes.size())).CheckCrc(), c.valid) << c.bytes.size();
}

// Each value is followed by a space, the last one too, and hexadecimal is padded to two capital
// digits.
TEST(Trame, ToText)
{
    const std::uint8_t bytes[] = {0xFF, 0x11, 0x0A};
    EXPECT_EQ(Trame(bytes, 2).ToText(true), QStringLiteral("0xFF 0x11 "));
    EXPECT_EQ(Trame(bytes, 2).ToText(false), QStringLiteral("255 17 "));
    EXPECT_EQ(Trame(bytes + 2, 1).ToText(true), QStringLiteral("0x0A "));
    EXPECT_EQ(Trame().ToText(true), QString());
    const std::vector<std::uint8_t> full(64, 1);
    // Skipping empty parts drops the piece after the final space; otherwise the count would be 65.
    EXPECT_EQ(Trame(full.data(), 64).ToText(false).split(u' ', Qt::SkipEmptyParts).size(), 64);
}

// The length is the address, function and count bytes, the counted data and two CRC bytes. A count
// of 0 gives 3 + 0 + 2 = 5. Two bytes do not reach the count yet, so the result is 0. A count of
// 60 would need 65 bytes, over the frame limit, and gives -1, as does the exception reply, whose
// function byte is 101 with the top bit set (0xE5).
TEST(PanelProtocol, ReplyLengthFromItsCountByte)
{
    const std::vector<std::uint8_t> write = {255, 101, 0, 0x12, 0x34};
    const std::vector<std::uint8_t> exception = {255, 0xE5, 2, 0, 0};
    const std::vector<std::uint8_t> tooLong = {255, 100, 60};
    EXPECT_EQ(ExpectedReplyLength(write.data(), 2), 0);
    EXPECT_EQ(ExpectedReplyLength(write.data(), 3), 5);
    EXPECT_EQ(ExpectedReplyLength(exception.data(), 3), -1);
    EXPECT_EQ(ExpectedReplyLength(tooLong.data(), 3), -1);

    const std::vector<std::uint8_t> reply = PanelReply(100, {1, 2, 3, 4});
    EXPECT_TRUE(IsCompleteReply(reply.data(), static_cast<int>(reply.size())));
    EXPECT_FALSE(IsCompleteReply(reply.data(), static_cast<int>(reply.size()) - 1));
    std::vector<std::uint8_t> damaged = reply;
    // Flips one bit of the CRC and keeps the length right, so only the CRC check can refuse this
    // reply.
    damaged.back() ^= 1;
    EXPECT_FALSE(IsCompleteReply(damaged.data(), static_cast<int>(damaged.size())));
}

TEST(PanelProtocol, ReplyMustAnswerItsRequest)
{
    // Requests are held without address and CRC, while the replies below are whole frames starting
    // with the address.
    const std::vector<std::uint8_t> identify = {17};
    const std::vector<std::uint8_t> readFour = {100, 0, 0, 0, 4, 0, 4};
    const std::vector<std::uint8_t> writeBlock = {101, 0, 0, 0, 0};
    struct Case {
        const char *what;
        std::vector<std::uint8_t> request;
        std::vector<std::uint8_t> reply;
        bool answers;
    };
    // A reply must carry the request's function, or be an exception for that same function. A read
    // must also return as many bytes as were asked for, here four, and an identify reply must hold
    // as many characters as its first data byte announces: 7 with three following is refused.
    const Case cases[] = {
        {"identify", identify, IdentifyReply("SOLVANE"), true},
        {"identify cut short", identify, PanelReply(17, {7, 'S', 'O', 'L'}), false},
        {"name longer than a frame holds", identify, PanelReply(17, {48, 0, 0, 0}), false},
        {"read of four bytes", readFour, PanelReply(100, {0, 0, 1, 0}), true},
        {"read that gives three bytes", readFour, PanelReply(100, {0, 0, 1}), false},
        {"another function's reply", readFour, PanelReply(101, {0, 0, 1, 0}), false},
        {"exception of the request", writeBlock, PanelException(101, 2), true},
        {"exception of another request", writeBlock, PanelException(100, 2), false},
        {"write acknowledged", writeBlock, PanelReply(101, {}), true},
        {"four bytes of nothing", writeBlock, {255, 101, 0x00, 0x00}, true},
        {"too short to be a frame", writeBlock, {255, 101, 0x00}, false},
    };
    for (const Case &c : cases) {
        const Trame reply(c.reply.data(), static_cast<int>(c.reply.size()));
        EXPECT_EQ(ReplyAnswersRequest(c.request, reply), c.answers) << c.what;
    }
}

} // namespace
