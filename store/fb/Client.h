#pragma once

// Internal to the fb layer: the engine's master interface, a status object that frees itself, and
// the conversion of the engine's exceptions into fb::Error.
#include "Error.h"

#include <firebird/Interface.h>

namespace fb::detail {

Firebird::IMaster *Master();
QString FormatStatus(const Firebird::IStatus *status);
std::vector<long> StatusCodes(const Firebird::IStatus *status);
int SystemErrorNumber(const Firebird::IStatus *status); // the failed system call's, 0 when none

// One status object for the calls of one operation; the engine throws through it.
class Status {
public:
    Status() : Wrapper(Master()->getStatus()) {}
    ~Status() { Wrapper.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &Wrapper; }

private:
    Firebird::ThrowStatusWrapper Wrapper;
};

// Runs calls of the engine's interface; an engine exception leaves as fb::Error.
template <typename Call> auto Guard(Call &&call)
{
    try {
        return call();
    } catch (const Firebird::FbException &e) {
        throw Error(FormatStatus(e.getStatus()), StatusCodes(e.getStatus()), SystemErrorNumber(e.getStatus()));
    }
}

} // namespace fb::detail
