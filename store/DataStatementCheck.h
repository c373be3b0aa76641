#pragma once

#include "UserTables.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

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
// Each value must also be one its column can hold (ColumnValue), every column that may not be NULL
// must get a value unless it has a default, and no two rows of a file may give a table the same
// primary key (a load empties every table first). So a file the engine would refuse halfway is
// refused before the database is touched, with a reason the installer can read.
//
// Widget-free; the project load builds one from the columns it reads and owns it for the load.
class DataStatementCheck {
public:
    // Table name in upper case -> its columns, in the table's order.
    using Schema = UserColumns;

    // The longest statement the engine prepares; nothing the save writes comes near it.
    static constexpr qsizetype kMaxStatementBytes = 65535;

    // Today's date, as the engine's clock gives it, places a date written without its year or with
    // a year of two digits.
    explicit DataStatementCheck(Schema schema, QDate today = QDate::currentDate())
        : Tables(std::move(schema)), Today(today)
    {
    }

    // Why the statement cannot be a row of the file, in French, after "Fichier refusé : "; empty
    // when it is one. The key of every row accepted is kept, to refuse it when given again.
    QString Refusal(const QByteArray &statement);
    bool Accepts(const QByteArray &statement) { return Refusal(statement).isEmpty(); }

private:
    Schema Tables;
    QDate Today;
    // The primary keys of a table's rows so far. A key of one integer, as every table of the
    // configuration has, is kept as a number: a file of millions of rows keeps millions of keys.
    struct TableKeys {
        QSet<qint64> Numbers;
        QSet<QByteArray> Others;
    };
    QHash<QByteArray, TableKeys> Keys; // by table
};
