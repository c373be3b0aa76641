#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

// A transaction on one database that can be started and ended again and again, with the engine's
// defaults: read-write, snapshot isolation, wait on lock conflicts. Rolled back when destroyed
// while started.
class Transaction {
public:
    explicit Transaction(Database &db) : Db(db) {}
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Start(); // does nothing when already started
    void Commit(); // does nothing when not started
    void Rollback(); // does nothing when not started
    bool Started() const { return Handle_ != nullptr; }
    Firebird::ITransaction *Handle() const { return Handle_; }

private:
    Database &Db;
    Firebird::ITransaction *Handle_ = nullptr;
};

} // namespace fb
