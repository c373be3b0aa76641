/*
 * Reads the engine's catalogue to list the database's own tables and to describe their columns.
 * Both readers run one select on the caller's statement, which ends whatever result it held, and
 * strip the blanks around the names. Each column's type codes pass through one function that sorts
 * them into the kinds whose values can be checked, and the rest fall to Other.
 */
#include "UserTables.h"

#include "fb/Statement.h"

namespace {

// The engine's codes for the kinds of RDB$FIELDS.RDB$FIELD_TYPE that the checks know.
constexpr int kSmallint = 7;
constexpr int kInteger = 8;
constexpr int kBigint = 16;
constexpr int kDate = 12;
constexpr int kChar = 14;
constexpr int kVarchar = 37;
constexpr int kOctets = 1; // the character set of bytes, padded with NUL rather than blanks

// Writes width only for Integer and Text; for the other kinds the caller's value stays, which is
// the 0 of a new UserColumn.
UserColumn::Kind kindOf(int type, int scale, int characterSet, int bytes, int characters, int &width)
{
    switch (type) {
    case kSmallint:
    case kInteger:
    case kBigint:
        if (scale != 0)
            return UserColumn::Kind::Other; // NUMERIC or DECIMAL
        width = type == kSmallint ? 2 : type == kInteger ? 4 : 8;
        return UserColumn::Kind::Integer;
    case kDate:
        return UserColumn::Kind::Date;
    case kChar:
    case kVarchar:
        // Equal byte and character lengths mean one byte per character: a CHAR(10) in UTF8 takes
        // 40 bytes and becomes Other. A NULL character length is passed as -1 and matches no
        // length either.
        if (characterSet == kOctets || characters != bytes)
            return UserColumn::Kind::Other;
        width = bytes;
        return UserColumn::Kind::Text;
    default:
        return UserColumn::Kind::Other;
    }
}

} // namespace

QByteArray QuotedIdentifier(const QByteArray &name)
{
    QByteArray quoted = name;
    // A name a"b ends up as "a""b".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QByteArrayList ReadUserTables(fb::Statement &st)
{
    QByteArrayList tables;
    // The catalogue holds one row per column, hence distinct to get each table once.
    st.Execute("select distinct RDB$RELATION_NAME from rdb$RELATION_FIELDS where RDB$VIEW_CONTEXT is null "
               "and RDB$SYSTEM_FLAG = 0;");
    while (st.Fetch())
        tables.append(st.Text(1).value_or(QByteArray()).trimmed());
    return tables;
}

UserColumns ReadUserColumns(fb::Statement &st)
{
    UserColumns columns;
    st.Execute("select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE, "
               "f.RDB$CHARACTER_SET_ID, f.RDB$FIELD_LENGTH, f.RDB$CHARACTER_LENGTH, "
               "iif(coalesce(rf.RDB$NULL_FLAG, 0) = 1 or coalesce(f.RDB$NULL_FLAG, 0) = 1, 1, 0), "
               "iif(rf.RDB$DEFAULT_SOURCE is null and f.RDB$DEFAULT_SOURCE is null, 0, 1), "
               "(select count(*) from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s "
               "on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME where rc.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
               "and rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME) "
               "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
               "where rf.RDB$VIEW_CONTEXT is null and rf.RDB$SYSTEM_FLAG = 0 "
               "order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION;");
    while (st.Fetch()) {
        UserColumn column;
        column.Name = st.Text(2).value_or(QByteArray()).trimmed();
        column.Type = kindOf(st.Int(3).value_or(0), st.Int(4).value_or(0), st.Int(5).value_or(0),
                             st.Int(6).value_or(0), st.Int(7).value_or(-1), column.Bytes);
        column.NotNull = st.Int(8).value_or(0) != 0;
        column.HasDefault = st.Int(9).value_or(0) != 0;
        column.InPrimaryKey = st.Int(10).value_or(0) != 0;
        // The hash does not keep the tables in order, but the select's ordering by
        // RDB$FIELD_POSITION puts each table's columns in theirs.
        columns[st.Text(1).value_or(QByteArray()).trimmed()].push_back(std::move(column));
    }
    return columns;
}
