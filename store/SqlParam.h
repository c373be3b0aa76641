#pragma once

#include <QByteArray>

#include <variant>
#include <vector>

// A value bound to a '?' marker: an 8-bit (Windows-1252) text or an int. User texts always travel
// this way, never inside the SQL text.
using SqlParam = std::variant<QByteArray, int>;
using SqlParams = std::vector<SqlParam>;

// An integer written into a statement's text, as identifiers and numbers are.
inline QByteArray SqlInteger(int value)
{
    return QByteArray::number(value);
}
