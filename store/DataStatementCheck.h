#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

// The data-only rule of project files. A project file is run as it stands, so each of its
// statements must be one row of data and nothing else:
//
//     INSERT INTO <table> [(<column>, ...)] VALUES (<literal>, ...);
//
// where the table is one of the database's own, the columns are columns of that table, as many
// values as columns, and each literal is a number, a quoted text ('' for a quote), an X'...' text
// of hex digits, or NULL. Keywords and names in any case, blanks and line ends between the parts.
// Anything else is refused: another statement, a SELECT or sub-query, a procedure or function
// call, an expression, a comment, a second statement, a NUL byte, a text longer than the engine
// takes. The statement is checked by parsing it whole, not by looking at how it starts.
//
// Widget-free; the project load builds one from the schema it reads and owns it for the load.
class DataStatementCheck {
public:
    // Table name in upper case -> its column names in upper case, in the table's order.
    using Schema = QHash<QByteArray, QByteArrayList>;

    // The longest statement the engine prepares; nothing the save writes comes near it.
    static constexpr qsizetype kMaxStatementBytes = 65535;

    explicit DataStatementCheck(Schema schema) : Tables(std::move(schema)) {}

    bool Accepts(const QByteArray &statement) const;

private:
    Schema Tables;
};
