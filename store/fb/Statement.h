#pragma once

#include "SqlParam.h"

#include <QByteArray>
#include <QDate>

#include <optional>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace fb {

class Database;
class Transaction;

// One SQL statement prepared, bound and run on a started transaction; for a query, its rows are
// fetched one by one. Column numbers are 1-based. Integer columns of any width read as int (a value
// an int cannot hold is an error) or as their full decimal text, text columns as their bytes, dates
// as QDate; a NULL column reads as an empty optional.
class Statement {
public:
    Statement(Database &db, Transaction &tr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text, binds the values in order to its '?' markers and runs it.
    void Execute(const QByteArray &sql, const SqlParams &params = {});
    bool Fetch();
    void Close();

    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    std::optional<int> Int(int column) const;
    std::optional<QByteArray> Text(int column) const;
    std::optional<QDate> Date(int column) const;

private:
    enum class Kind { Integer, Text, Date };
    struct Column {
        Kind ColumnKind;
        unsigned Offset;
        unsigned NullOffset;
    };
    const Column &At(int column) const;
    bool IsNull(const Column &c) const;
    std::optional<long long> Int64(const Column &c) const;

    Database &Db;
    Transaction &Tr;
    Firebird::IStatement *Prepared = nullptr;
    Firebird::IResultSet *Cursor = nullptr;
    Firebird::IMessageMetadata *OutMeta = nullptr;
    std::vector<Column> Columns;
    std::vector<unsigned char> Row;
};

} // namespace fb
