#pragma once

// Result of one exchange with the panel and of each link's receive.
enum class TransferResult : int {
    Ok = 0,
    NoReply = 1, // silence until the timeout, or a line that hung up: the panel is not there
    BadCrc = 2, // a reply came but its CRC or its form is wrong
    Overflow = 3, // the reply was longer than a frame can be
    PanelException = 4,
    NotOpen = -1,
};

constexpr int ToInt(TransferResult result)
{
    return static_cast<int>(result);
}
