#pragma once

#include "UserTables.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// One literal of a project file's row, as the data-only check reads it.
// The characters of the statement text's numbers and names, whatever the locale.
inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct SqlLiteral {
    enum class Form { Number, Text, Null };
    Form Kind = Form::Null;
    QByteArray Written; // as the file writes it
    QByteArray Bytes;   // a text's bytes: its quotes undone, or its hex digits decoded
};

// What a column makes of a literal, judged as the engine would store it, so that a row the engine
// would refuse is refused first, in French: a text longer than the column, a number beyond the
// column's integer or that is no number, a date that is none, a NULL where none is allowed. The
// engine's own reading is followed to its quirks (the digits of a number in a text gathered before
// its point, the orders and month names of a date), so that a value it accepts is never refused and
// one it refuses never reaches it. Today's date is the year of a date written without one, and
// where a year of two digits falls.
struct ColumnValue {
    QString Refusal; // why the column cannot hold it, naming the table and the column; empty when it can
    QByteArray Key;  // the stored value as a key compares it (an integer's value, a text without its
                     // trailing blanks), or as written where the judgement stops short
};
ColumnValue ValueInColumn(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table,
                          const QDate &today);

// The refusal of a row that gives a column without a default no value at all: it would be NULL.
QString MissingValueRefusal(const UserColumn &column, const QByteArray &table);
