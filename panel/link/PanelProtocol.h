#pragma once

#include "Trame.h"

#include <cstdint>
#include <span>

// Function codes of the panel's requests.
enum class TrameFunction : std::uint8_t {
    Identify = 17,
    ReadMemory = 100,
    WriteBlock = 101,
    EndWrite = 102,
};

// Codes in byte 2 of an exception reply (function code + 128).
enum class TrameException : std::uint8_t {
    UnknownFunction = 1,
    InvalidAddress = 2,
    FlashOverflow = 3,
    Busy = 6,
    FatalTransfer = 255,
};

constexpr std::uint8_t kPanelAddress = 255;
constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr int kBlockSize = 32; // image bytes per WriteBlock or ReadMemory
constexpr int kMaxPduBytes = Trame::kMaxBytes - 3; // room for the address and the CRC
constexpr int kMaxPanelNameLength = 47; // longest name whose Identify reply fits in a frame
constexpr int kIdentifyTextBytes = 8;

// The panel's normal replies carry the number of data bytes in byte 2, so a reply's length is known
// from its first three bytes: 5 + that count. Returns that length, 0 while fewer than three bytes
// are in, or -1 when the bytes cannot tell (an exception reply, a length past a frame's size).
int ExpectedReplyLength(const std::uint8_t *bytes, int count);

// Whether the first count bytes end exactly a reply of the length its bytes announce, with a
// correct CRC: then the link can stop reading without waiting for silence.
bool IsCompleteReply(const std::uint8_t *bytes, int count);

// Whether a reply with a correct CRC answers this request: the request's function code, or the
// code + 128 with an exception code, and every byte the editor reads from it present.
bool ReplyAnswersRequest(std::span<const std::uint8_t> pdu, const Trame &reply);

// Length of an Identify reply with a name of n bytes.
constexpr int IdentifyReplyLength(int nameLength)
{
    return 4 + nameLength + 3 + kIdentifyTextBytes + 2;
}
