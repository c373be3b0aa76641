/*
 * Carries one request to the panel and brings its reply back, deciding what to repeat and what to
 * report. Transaction builds the frame once, and its loop sends it through SendAndReceive, checks
 * the answer with ReplyAnswersRequest and leaves exceptions to OnException, which either ends the
 * exchange or asks for another round. The link is set separately and may be null, which gives
 * NotOpen.
 */
#include "PanelExchange.h"

#include "LinkWaits.h"
#include "MessageSink.h"
#include "PanelProtocol.h"
#include "TexteMulti.h"
#include "TransferView.h"

#include <stdexcept>

PanelExchange::PanelExchange(TransferView &view, MessageSink &messages, TransferPause &pause)
    : View(view)
    , Messages(messages)
    , Pause(pause)
{
}

TransferResult PanelExchange::SendAndReceive(const Trame &request, ReplyBuffer &reply)
{
    // A request that did not go out shows up as silence.
    Link->Send(request);
    if (Verbose)
        View.AddLine(QStringLiteral("Tx->") + request.ToText(true));
    const TransferResult result = Link->Receive();
    if (result != TransferResult::Ok)
        return result;
    Link->Received().CopyTo(reply.data(), static_cast<int>(reply.size()));
    if (Verbose)
        View.AddLine(QStringLiteral("Rx->") + Link->Received().ToText(true));
    return result;
}

TransferResult PanelExchange::Transaction(std::span<const std::uint8_t> pdu, ReplyBuffer &reply)
{
    // With an address byte in front and two CRC bytes behind, 61 bytes fill a frame of 64.
    if (pdu.empty() || pdu.size() > static_cast<std::size_t>(kMaxPduBytes))
        throw std::invalid_argument("request of 1 to 61 bytes expected");
    Trame request(pdu.data(), static_cast<int>(pdu.size()));
    // The address goes in before the CRC is appended, so that the CRC covers it too.
    request.PrependAddress(kPanelAddress);
    request.AppendCrc();

    // Counted over the whole transaction, while the retry after a silence is granted anew in each
    // round.
    int busyReplies = 0;
    for (;;) {
        reply.fill(0);
        if (Link == nullptr)
            return TransferResult::NotOpen;
        TransferResult result = SendAndReceive(request, reply);
        if (result == TransferResult::NoReply) {
            Pause.Wait(kRetryPauseMs);
            reply.fill(0);
            result = SendAndReceive(request, reply);
        }
        if (result != TransferResult::Ok)
            return result;
        if (!ReplyAnswersRequest(pdu, Link->Received())) {
            reply.fill(0);
            return TransferResult::BadCrc;
        }
        // Exception replies carry the function code with its top bit set: 100 comes back as 228.
        if (reply[1] != (pdu[0] | kExceptionFlag))
            return TransferResult::Ok;
        // The pause comes before the code is looked at, so a final exception is also reported only
        // after it.
        Pause.Wait(kRetryPauseMs);
        if (const std::optional<TransferResult> failed = OnException(reply[2], busyReplies))
            return *failed;
    }
}

namespace {

QString ExceptionMessage(std::uint8_t code)
{
    switch (static_cast<TrameException>(code)) {
    case TrameException::UnknownFunction: return QStringLiteral("Code Fonction inconnue");
    case TrameException::InvalidAddress: return QStringLiteral(" Adresse Invalide!!");
    case TrameException::FlashOverflow: return QStringLiteral("Débordement Flash!!");
    case TrameException::FatalTransfer: return QStringLiteral(" ERREUR FATALE Transfert!!");
    case TrameException::Busy: return QStringLiteral("Centrale occupée!!");
    }
    return QStringLiteral("Code exception inconnu : %1").arg(code);
}

} // namespace

// Busy replies 1 to 10 return nothing and the request goes out again; the eleventh falls through
// to the message, like any other code.
std::optional<TransferResult> PanelExchange::OnException(std::uint8_t code, int &busyReplies)
{
    // A panel that stays busy would hold the window for ever.
    if (static_cast<TrameException>(code) == TrameException::Busy && ++busyReplies <= kMaxBusyRetries)
        return std::nullopt;
    Messages.ShowMessage(ExceptionMessage(code));
    return TransferResult::PanelException;
}

void PanelExchange::ShowTransferError(int result)
{
    // The opening text depends on the numeric order of TransferResult: values below PanelException
    // take 211, the rest 212.
    QString line = TexteMulti(result < ToInt(TransferResult::PanelException) ? 211 : 212);
    switch (static_cast<TransferResult>(result)) {
    case TransferResult::NotOpen: line += TexteMulti(213); break;
    case TransferResult::NoReply: line += TexteMulti(214); break;
    case TransferResult::BadCrc: line += TexteMulti(215); break;
    case TransferResult::Overflow: line += TexteMulti(216); break;
    case TransferResult::PanelException: line += TexteMulti(217); break;
    case TransferResult::Ok: break;
    }
    View.AddLine(line);
}
