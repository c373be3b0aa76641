#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

#include <vector>

namespace fb {
class Statement;
}

// The database's own tables (no system table, no view) as the engine's catalogue describes them,
// read the one way by every part that needs them: the project load, which empties them and checks
// a file's rows against their columns, and the probe, which reads them as the load would.

// A name read from the database file, made safe to write into a statement: quoted, with its quotes
// doubled, so that it names exactly the table the engine stores, whatever characters it holds.
QByteArray QuotedIdentifier(const QByteArray &name);

// What a column may hold, as its catalogue says.
struct UserColumn {
    // The kinds whose values a project file's rows are checked for; any other is left to the engine.
    enum class Kind {
        Integer, // SMALLINT, INTEGER or BIGINT without decimals
        Text,    // CHAR or VARCHAR of a one-byte character set
        Date,
        Other,
    };
    QByteArray Name; // as the engine stores it, without its padding
    Kind Type = Kind::Other;
    int Bytes = 0;   // an integer's width (2, 4 or 8), a text's most bytes
    bool NotNull = false;
    bool HasDefault = false;
    bool InPrimaryKey = false;
};

// Table name -> its columns in the table's order.
using UserColumns = QHash<QByteArray, std::vector<UserColumn>>;

// The names of the database's own tables, without the blanks that pad them, in the order the
// engine gives them. The statement runs in the caller's transaction; an error leaves as fb::Error.
QByteArrayList ReadUserTables(fb::Statement &st);

// The columns of every table of the database's own, as above.
UserColumns ReadUserColumns(fb::Statement &st);
