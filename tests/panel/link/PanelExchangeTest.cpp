/*
 * Checks how an exchange turns one request into a result when the panel answers, stays silent, is
 * busy or refuses. The fixture joins a PanelExchange to a scripted link and to recorders for the
 * view, messages and pauses. A test queues the panel's steps first, runs a transaction, then
 * compares the result with the frames sent and the pauses asked for. Pauses are only recorded, so
 * the one-second waits cost no time.
 */
#include "LinkTestSupport.h"
#include "PanelExchange.h"
#include "RecordingMessages.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::uint8_t> kIdentify = {17};
// Five leading bytes and 32 bytes of 0xAA make the 37. The address and the CRC are left out, as
// the exchange adds them.
const std::vector<std::uint8_t> kWriteBlock = [] {
    std::vector<std::uint8_t> pdu{101, 0, 0, 0, 0x40};
    pdu.resize(37, 0xAA);
    return pdu;
}();

class ExchangeTest : public ::testing::Test {
protected:
    ExchangeTest() { Exchange.SetLink(&Link); }

    TransferResult Run(const std::vector<std::uint8_t> &pdu) { return Exchange.Transaction(pdu, Reply); }

    ScriptedLink Link;
    RecordingTransferView View;
    RecordingMessages Messages;
    RecordingPause Pause;
    PanelExchange Exchange{View, Messages, Pause};
    ReplyBuffer Reply{};
};

TEST_F(ExchangeTest, SendsTheAddressedFrameAndKeepsTheReply)
{
    const std::vector<std::uint8_t> answer = IdentifyReply("SOLVANE");
    Link.Answer(answer);
    EXPECT_EQ(Run(kIdentify), TransferResult::Ok);
    ASSERT_EQ(Link.Sent.size(), 1u);
    EXPECT_EQ(Link.Sent[0], (std::vector<std::uint8_t>{0xFF, 0x11, 0x80, 0x4C}));
    EXPECT_TRUE(std::equal(answer.begin(), answer.end(), Reply.begin()));
    EXPECT_TRUE(Pause.Waits.empty());
}

TEST_F(ExchangeTest, NoReplyThenReplyGivesTheReply)
{
    Link.Silence();
    Link.Answer(PanelReply(101, {}));
    EXPECT_EQ(Run(kWriteBlock), TransferResult::Ok);
    EXPECT_EQ(Link.Sent.size(), 2u);
    EXPECT_EQ(Pause.Waits, std::vector<int>{1000});
}

// The third answer would turn a second retry into Ok, so NoReply shows that the exchange gave up
// after two sends.
TEST_F(ExchangeTest, NoReplyTwiceGivesNoReplyAfterOneRetry)
{
    Link.Silence();
    Link.Silence();
    Link.Answer(PanelReply(101, {})); // never asked for
    EXPECT_EQ(Run(kWriteBlock), TransferResult::NoReply);
    EXPECT_EQ(Link.Sent.size(), 2u);
    EXPECT_EQ(Link.Sent[0], Link.Sent[1]);
    EXPECT_EQ(Pause.Waits, std::vector<int>{1000});
}

TEST_F(ExchangeTest, EveryExceptionCodeFailsWithItsMessage)
{
    struct Case {
        std::uint8_t code;
        QString message;
    };
    const Case cases[] = {
        {1, QStringLiteral("Code Fonction inconnue")},
        {2, QStringLiteral(" Adresse Invalide!!")},
        {3, QStringLiteral("Débordement Flash!!")},
        {255, QStringLiteral(" ERREUR FATALE Transfert!!")},
        {7, QStringLiteral("Code exception inconnu : 7")}, // a code the editor does not know is no success
        {0, QStringLiteral("Code exception inconnu : 0")},
    };
    // Link, messages and pause are new for each code, so the counts start from zero. The exchange
    // pauses once after these exceptions but does not repeat the request, as it does for code 6.
    for (const Case &c : cases) {
        ScriptedLink link;
        RecordingMessages messages;
        RecordingPause pause;
        PanelExchange exchange(View, messages, pause);
        exchange.SetLink(&link);
        link.Answer(PanelException(101, c.code));
        EXPECT_EQ(exchange.Transaction(kWriteBlock, Reply), TransferResult::PanelException) << int(c.code);
        EXPECT_EQ(messages.Shown, QStringList{c.message}) << int(c.code);
        EXPECT_EQ(pause.Waits, std::vector<int>{1000}) << int(c.code);
        EXPECT_EQ(link.Sent.size(), 1u) << int(c.code);
    }
}

TEST_F(ExchangeTest, BusyTwiceThenOkSendsTheRequestThreeTimes)
{
    Link.Answer(PanelException(101, 6));
    Link.Answer(PanelException(101, 6));
    Link.Answer(PanelReply(101, {}));
    EXPECT_EQ(Run(kWriteBlock), TransferResult::Ok);
    EXPECT_EQ(Link.Sent.size(), 3u);
    EXPECT_EQ(Pause.Waits, (std::vector<int>{1000, 1000}));
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(ExchangeTest, RepeatedRequestAfterBusyHasItsOwnRetryAfterSilence)
{
    // The first frame is answered busy, its repeat meets silence, and the third gets the reply:
    // the busy answer has not used up the retry allowed after silence.
    Link.Answer(PanelException(101, 6));
    Link.Silence();
    Link.Answer(PanelReply(101, {}));
    EXPECT_EQ(Run(kWriteBlock), TransferResult::Ok);
    EXPECT_EQ(Link.Sent.size(), 3u);
}

TEST_F(ExchangeTest, BusyForeverEndsAfterTenRepeats)
{
    // The script holds more busy answers than the exchange accepts, so its limit ends the run and
    // not the silence past the script. The message is shown once, not for every busy answer.
    for (int i = 0; i < 50; ++i)
        Link.Answer(PanelException(101, 6));
    EXPECT_EQ(Run(kWriteBlock), TransferResult::PanelException);
    EXPECT_EQ(Link.Sent.size(), 1u + PanelExchange::kMaxBusyRetries);
    EXPECT_EQ(Messages.Shown.size(), 1);
}

TEST_F(ExchangeTest, ForeignOrShortReplyIsAFailureNotZeros)
{
    const std::vector<std::uint8_t> readSize = {100, 0, 0, 0, 4, 0, 4};
    struct Case {
        const char *what;
        std::vector<std::uint8_t> pdu;
        std::vector<std::uint8_t> reply;
    };
    // The first reply has the expected four bytes and fails by its function code alone. The
    // identify reply announces a name of 7 letters and brings 2. The exception carries 0xE4, where
    // function 101 would give 0xE5. The CRC is right in all four, so BadCrc here also covers a
    // reply that does not fit its request.
    const Case cases[] = {
        {"reply to another function", readSize, PanelReply(17, {0, 0, 1, 0})},
        {"read with two bytes of four", readSize, PanelReply(100, {0x12, 0x34})},
        {"identify without its fields", kIdentify, PanelReply(17, {7, 'S', 'O'})},
        {"exception of another function", kWriteBlock, PanelException(100, 2)},
    };
    for (const Case &c : cases) {
        ScriptedLink link;
        PanelExchange exchange(View, Messages, Pause);
        exchange.SetLink(&link);
        link.Answer(c.reply);
        // Filled beforehand, so that the zeros checked below can come only from the exchange.
        Reply.fill(0x77);
        EXPECT_EQ(exchange.Transaction(c.pdu, Reply), TransferResult::BadCrc) << c.what;
        EXPECT_TRUE(std::all_of(Reply.begin(), Reply.end(), [](std::uint8_t b) { return b == 0; })) << c.what;
    }
    EXPECT_TRUE(Messages.Shown.isEmpty());
}

TEST_F(ExchangeTest, ClosedLinkIsNotRetried)
{
    Link.Open = false;
    EXPECT_EQ(Run(kIdentify), TransferResult::NotOpen);
    EXPECT_TRUE(Pause.Waits.empty());
    // ScriptedLink records a frame even when closed, so the single entry is the refused try.
    EXPECT_EQ(Link.Sent.size(), 1u);
}

TEST_F(ExchangeTest, VerboseDumpsBothFrames)
{
    Exchange.SetVerbose(true);
    Link.Answer(PanelReply(102, {}));
    const std::vector<std::uint8_t> endWrite = {102, 0x12, 0x34};
    EXPECT_EQ(Run(endWrite), TransferResult::Ok);
    ASSERT_EQ(View.Lines.size(), 2);
    // The expected text stops before the CRC. In the reply below, 0x00 is the count of data bytes.
    EXPECT_TRUE(View.Lines[0].startsWith(QStringLiteral("Tx->0xFF 0x66 0x12 0x34 "))) << View.Lines[0].toStdString();
    EXPECT_TRUE(View.Lines[1].startsWith(QStringLiteral("Rx->0xFF 0x66 0x00 "))) << View.Lines[1].toStdString();
}

TEST_F(ExchangeTest, ErrorLineNamesTheResult)
{
    // Results -1 to 3 start with text 211 and result 4 with 212; result 0 has no second text.
    const std::pair<int, QString> cases[] = {
        {-1, TexteMulti(211) + TexteMulti(213)},
        {0, TexteMulti(211)},
        {1, TexteMulti(211) + TexteMulti(214)},
        {2, TexteMulti(211) + TexteMulti(215)},
        {3, TexteMulti(211) + TexteMulti(216)},
        {4, TexteMulti(212) + TexteMulti(217)},
    };
    for (const auto &[result, line] : cases) {
        View.Lines.clear();
        Exchange.ShowTransferError(result);
        EXPECT_EQ(View.Lines, QStringList{line}) << result;
    }
}

} // namespace
