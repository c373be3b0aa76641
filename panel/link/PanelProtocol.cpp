/*
 * Judges the panel's reply bytes without touching the link: how long a reply should be, whether it
 * is complete with a matching CRC, and whether it belongs to the request.
 */
#include "PanelProtocol.h"

#include "Crc16.h"

int ExpectedReplyLength(const std::uint8_t *bytes, int count)
{
    if (count < 3)
        return 0;
    if (bytes[1] & kExceptionFlag)
        return -1;
    // Address, function code, count and two CRC bytes make 5; a block of 32 data bytes gives 37.
    const int length = 5 + bytes[2];
    return length <= Trame::kMaxBytes ? length : -1;
}

bool IsCompleteReply(const std::uint8_t *bytes, int count)
{
    if (ExpectedReplyLength(bytes, count) != count)
        return false;
    const std::uint16_t crc = Crc16(bytes, static_cast<unsigned>(count - 2));
    // The CRC travels low byte first.
    return bytes[count - 2] == (crc & 0xFFu) && bytes[count - 1] == (crc >> 8);
}

bool ReplyAnswersRequest(std::span<const std::uint8_t> pdu, const Trame &reply)
{
    if (pdu.empty() || reply.Size() < 4)
        return false;
    const std::uint8_t function = pdu[0];
    const std::uint8_t answered = reply.At(1);
    if (answered == (function | kExceptionFlag))
        return reply.Size() >= 5; // address, code + 128, exception code, CRC
    if (answered != function)
        return false;
    switch (static_cast<TrameFunction>(function)) {
    case TrameFunction::Identify: {
        if (reply.Size() < 5)
            return false;
        const int nameLength = reply.At(3);
        // A name of 10 bytes needs 4 + 10 + 3 + 8 + 2 = 27 bytes.
        return nameLength <= kMaxPanelNameLength && reply.Size() >= IdentifyReplyLength(nameLength);
    }
    case TrameFunction::ReadMemory: {
        if (pdu.size() < 7)
            return false;
        // The length asked for sits in bytes 5 and 6 of the request, high byte first.
        const int asked = (pdu[5] << 8) | pdu[6];
        return reply.Size() >= 3 + asked + 2;
    }
    default:
        return true; // only the function code is read from the other replies
    }
}
