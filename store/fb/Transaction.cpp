/*
 * Starts and ends one engine transaction, with a non-null handle as the sign that it is started. A
 * failed commit keeps the handle, so Rollback or the destructor can still end it, while a failed
 * rollback gives it up.
 */
#include "Transaction.h"

#include "Client.h"
#include "Database.h"

namespace fb {

using namespace detail;

Transaction::~Transaction()
{
    try {
        Rollback();
    } catch (const Error &) {
        // The engine rolls back what a lost attachment left open.
    }
}

void Transaction::Start()
{
    if (Handle_)
        return;
    if (!Db.IsConnected())
        throw Error(QStringLiteral("Base de données non connectée"));
    Guard([&] {
        Status status;
        Handle_ = Db.Handle()->startTransaction(&status, 0, nullptr);
    });
}

void Transaction::Commit()
{
    if (!Handle_)
        return;
    Guard([&] {
        Status status;
        Handle_->commit(&status); // frees the interface on success
    });
    Handle_ = nullptr;
}

void Transaction::Rollback()
{
    if (!Handle_)
        return;
    Firebird::ITransaction *handle = Handle_;
    // Cleared before the engine call, so even a rollback that throws leaves the object ready for
    // Start.
    Handle_ = nullptr;
    try {
        Guard([&] {
            Status status;
            handle->rollback(&status);
        });
    } catch (const Error &) {
        handle->release();
        throw;
    }
}

} // namespace fb
