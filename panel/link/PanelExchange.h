#pragma once

#include "PanelLink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class MessageSink;
class TransferPause;
class TransferView;

using ReplyBuffer = std::array<std::uint8_t, Trame::kMaxBytes>;

// One request and its reply over the link in use, with the panel's rules: one retry after a
// silence, a pause after an exception, the exception's message, Busy replies sent again up to a
// bound. A reply must answer its request: another function code or a reply too short for what the
// command reads is a failure, never a reply of zeros.
class PanelExchange {
public:
    static constexpr int kRetryPauseMs = 1000;
    static constexpr int kMaxBusyRetries = 10;

    PanelExchange(TransferView &view, MessageSink &messages, TransferPause &pause);

    void SetLink(PanelLink *link) { Link = link; }
    // Every frame goes into the memo ("Tx->", "Rx->").
    void SetVerbose(bool verbose) { Verbose = verbose; }

    // The PDU is the function code and its data, 1 to 61 bytes. The reply is cleared first; on Ok
    // it holds the reply frame from the address byte on.
    TransferResult Transaction(std::span<const std::uint8_t> pdu, ReplyBuffer &reply);

    // The memo line for a failed exchange.
    void ShowTransferError(int result);

private:
    TransferResult SendAndReceive(const Trame &request, ReplyBuffer &reply);
    // The result the exception ends the exchange with; none when the request goes again (Busy).
    std::optional<TransferResult> OnException(std::uint8_t code, int &busyReplies);

    TransferView &View;
    MessageSink &Messages;
    TransferPause &Pause;
    PanelLink *Link = nullptr;
    bool Verbose = false;
};
