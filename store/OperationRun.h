#pragma once

// Internal to the store: how every operation of FireBEmbed runs its statements.
#include "Classebd.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

// Runs one operation's statement work on the shared transaction. Outside a batch the transaction
// is committed at the end; a failure is shown and leaves it started (a failed statement has no
// effect), except a failed commit, which rolls it back. Inside a batch nothing commits and a
// failure marks the batch failed.
template <typename Work> bool FireBEmbed::Run(Work &&work, bool startAndCommit)
{
    if (!IsConnected)
        return false;
    try {
        if (startAndCommit)
            Tr->Start();
        fb::Statement statement(*Db, *Tr);
        work(statement);
        statement.Close();
        if (startAndCommit && BatchDepth == 0)
            CommitOrUndo();
        return true;
    } catch (const fb::Error &e) {
        if (BatchDepth > 0)
            BatchFailed = true;
        Report(e);
        return false;
    }
}

// The record readers' variant: a database error is not shown here but leaves as fb::Error.
template <typename Work> void FireBEmbed::Read(Work &&work)
{
    if (!IsConnected)
        return;
    try {
        Tr->Start();
        fb::Statement statement(*Db, *Tr);
        work(statement);
        statement.Close();
        if (BatchDepth == 0)
            CommitOrUndo();
    } catch (const fb::Error &) {
        if (BatchDepth > 0)
            BatchFailed = true;
        throw;
    }
}

// Statement work inside the open batch, whose failure the installer must understand: a database
// error is shown after the French line that says what could not be done, and fails the batch. A
// database that cannot be written, while an operation holds the errors, is left to it.
template <typename Work> bool FireBEmbed::RunExplained(const QString &what, Work &&work)
{
    if (!IsConnected || BatchDepth == 0)
        return false;
    try {
        fb::Statement statement(*Db, *Tr);
        work(statement);
        statement.Close();
        return true;
    } catch (const fb::Error &e) {
        BatchFailed = true;
        // A database that cannot be written is said once, by the operation that holds the errors.
        if (e.Kind() == fb::Trouble::Unwritable && HeldErrors) {
            Report(e);
            return false;
        }
        LastTrouble = e.Kind();
        Report(what + QStringLiteral("\n\n") +
               (e.Kind() == fb::Trouble::Other ? fb::IntroducedEngineText(e.EngineText()) : e.Message()));
        return false;
    }
}

// Keeps the errors of the operations run while it stands instead of showing them (the operations
// still fail as they would), and gives them to the operation that says once what happened.
class FireBEmbed::HoldErrors {
public:
    explicit HoldErrors(FireBEmbed &db) : Db(db), Previous(db.HeldErrors) { Db.HeldErrors = &Errors; }
    ~HoldErrors() { Release(); }
    HoldErrors(const HoldErrors &) = delete;
    HoldErrors &operator=(const HoldErrors &) = delete;

    // Ends the holding: the errors from now on are shown again.
    std::vector<fb::Error> Release()
    {
        if (Db.HeldErrors == &Errors)
            Db.HeldErrors = Previous;
        return std::move(Errors);
    }

private:
    FireBEmbed &Db;
    std::vector<fb::Error> *Previous;
    std::vector<fb::Error> Errors;
};
