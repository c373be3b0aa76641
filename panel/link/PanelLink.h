#pragma once

#include "Trame.h"
#include "TransferResult.h"

// One request, one reply: what the exchange needs of the serial and the USB link alike.
class PanelLink {
public:
    virtual ~PanelLink() = default;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    virtual bool Send(const Trame &frame) = 0;
    // Waits for one reply and keeps it in Received(); empty unless the result is Ok.
    virtual TransferResult Receive() = 0;
    virtual const Trame &Received() const = 0;
};
