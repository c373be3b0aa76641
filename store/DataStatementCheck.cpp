/*
 * Parses one statement from left to right as a single INSERT row, then judges its values against
 * the table's columns and its primary key against those of the rows accepted before it. Tokens
 * does the reading and moves one position forward through the text; Refusal asks it for each part
 * in grammar order and stops at the first that does not fit. Only a statement read to its end has
 * its values passed to ValueInColumn. The keys kept per table live as long as the
 * DataStatementCheck, so the answer for a row depends on the rows it accepted earlier.
 */
#include "DataStatementCheck.h"

#include "ColumnValue.h"
#include "Cp1252.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A left-to-right reader of one statement's tokens. Any byte it does not know ends the parse.
class Tokens {
public:
    explicit Tokens(const QByteArray &text) : Text(text) {}

    bool AtEnd()
    {
        SkipBlanks();
        return Pos == Text.size();
    }

    // An unquoted name: a letter, then letters, digits, '_' or '$'; upper-cased.
    bool Name(QByteArray &name)
    {
        SkipBlanks();
        if (Pos >= Text.size() || !IsAsciiLetter(Text.at(Pos)))
            return false;
        const qsizetype start = Pos;
        while (Pos < Text.size() && (IsAsciiLetter(Text.at(Pos)) || IsAsciiDigit(Text.at(Pos)) || Text.at(Pos) == '_' ||
                                     Text.at(Pos) == '$'))
            ++Pos;
        name = Text.mid(start, Pos - start).toUpper();
        return true;
    }

    // Compares a whole name, so "INTOX" is not INTO. `word` must be in capitals, since Name
    // upper-cases what it reads. On a mismatch the position goes back, and the caller may try
    // something else there.
    bool Keyword(const char *word)
    {
        const qsizetype start = Pos;
        QByteArray name;
        if (Name(name) && name == word)
            return true;
        Pos = start;
        return false;
    }

    bool Symbol(char symbol)
    {
        SkipBlanks();
        if (Pos < Text.size() && Text.at(Pos) == symbol) {
            ++Pos;
            return true;
        }
        return false;
    }

    // A number, a quoted text, an X'...' text or NULL.
    bool Literal(SqlLiteral &literal)
    {
        SkipBlanks();
        if (Pos >= Text.size())
            return false;
        // Taken after the blanks, so that Written begins at the literal's own first character.
        const qsizetype start = Pos;
        const char c = Text.at(Pos);
        bool read = false;
        if (c == '\'') {
            literal.Kind = SqlLiteral::Form::Text;
            read = QuotedText(literal.Bytes);
        } else if ((c == 'X' || c == 'x') && Pos + 1 < Text.size() && Text.at(Pos + 1) == '\'') {
            literal.Kind = SqlLiteral::Form::Text;
            read = HexText(literal.Bytes);
        } else if (c == '-' || c == '+' || IsAsciiDigit(c)) {
            literal.Kind = SqlLiteral::Form::Number;
            read = Number();
        } else {
            // Any other first character can only begin NULL; another word, or an X parted from its
            // quote, makes Keyword fail and the literal with it.
            literal.Kind = SqlLiteral::Form::Null;
            read = Keyword("NULL");
        }
        literal.Written = Text.mid(start, Pos - start);
        return read;
    }

private:
    static bool isHex(char c) { return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

    void SkipBlanks()
    {
        while (Pos < Text.size() &&
               (Text.at(Pos) == ' ' || Text.at(Pos) == '\t' || Text.at(Pos) == '\n' || Text.at(Pos) == '\r'))
            ++Pos;
    }

    qsizetype Digits()
    {
        const qsizetype start = Pos;
        while (Pos < Text.size() && IsAsciiDigit(Text.at(Pos)))
            ++Pos;
        return Pos - start;
    }

    // Digits with an optional sign directly before them and an optional decimal part.
    bool Number()
    {
        // Literal has already seen a byte here, so no bounds test is needed. "-12.50" is read
        // whole; "1.", "-.5" and "- 5" fail. "1e5" stops after the 1, and the caller then finds
        // 'e' where it wants a comma or a parenthesis.
        if (Text.at(Pos) == '-' || Text.at(Pos) == '+')
            ++Pos;
        if (Digits() == 0)
            return false;
        if (Pos < Text.size() && Text.at(Pos) == '.') {
            ++Pos;
            if (Digits() == 0)
                return false;
        }
        return true;
    }

    // '...' with '' standing for one quote. Any byte but NUL inside.
    bool QuotedText(QByteArray &bytes)
    {
        bytes.clear();
        ++Pos;
        while (Pos < Text.size()) {
            const char c = Text.at(Pos++);
            if (c == '\0')
                return false;
            if (c == '\'') {
                // A quote not followed by another closes the text. In 'a''b' the first inner quote
                // is followed by a second, which is skipped, and one quote is appended: a'b.
                if (Pos >= Text.size() || Text.at(Pos) != '\'')
                    return true;
                ++Pos;
            }
            bytes.append(c);
        }
        return false; // never closed
    }

    // X'...' holding an even count of hex digits.
    bool HexText(QByteArray &bytes)
    {
        // Steps over the X and the quote, both checked by Literal. X'' has zero digits, an even
        // count, and gives an empty text.
        Pos += 2;
        const qsizetype start = Pos;
        while (Pos < Text.size() && isHex(Text.at(Pos)))
            ++Pos;
        if (Pos >= Text.size() || Text.at(Pos) != '\'' || (Pos - start) % 2 != 0)
            return false;
        bytes = QByteArray::fromHex(Text.mid(start, Pos - start));
        ++Pos;
        return true;
    }

    // A reference, not a copy: the statement must outlive the reader.
    const QByteArray &Text;
    qsizetype Pos = 0;
};

// The column of the table named so, or none.
const UserColumn *columnNamed(const std::vector<UserColumn> &columns, const QByteArray &name)
{
    for (const UserColumn &column : columns) {
        if (column.Name == name)
            return &column;
    }
    return nullptr;
}

// One part of a row's key, its length first so that no two keys run together.
// False when the set held the value already.
template <typename T> bool insertNew(QSet<T> &set, const T &value)
{
    // QSet::insert does not tell whether the value was new, but the size does.
    const qsizetype before = set.size();
    set.insert(value);
    return set.size() > before;
}

// The parts "1" and "23" give "1:12:23", while "12" and "3" give "2:121:3"; without the lengths
// both would be "123".
void appendKeyPart(QByteArray &key, const QByteArray &part)
{
    key += QByteArray::number(part.size()) + ':' + part;
}

} // namespace

QString DataStatementCheck::Refusal(const QByteArray &statement)
{
    const auto notData = [&statement] {
        return QStringLiteral("seules des insertions de données sont admises.\n%1")
            .arg(fromCp1252(statement.left(80).replace('\0', ' ').trimmed()));
    };
    if (statement.size() > kMaxStatementBytes || statement.contains('\0'))
        return notData();
    Tokens tokens(statement);
    QByteArray table;
    if (!tokens.Keyword("INSERT") || !tokens.Keyword("INTO") || !tokens.Name(table))
        return notData();
    const auto found = Tables.constFind(table);
    if (found == Tables.constEnd())
        return notData();
    const std::vector<UserColumn> &tableColumns = found.value();

    // The column each value goes to, in the order of the values.
    std::vector<const UserColumn *> targets;
    if (tokens.Symbol('(')) {
        do {
            QByteArray name;
            // An empty list, an unknown column and a column named twice all end here. Pointers are
            // enough to spot the repeat, as each points into the table's own column list.
            const UserColumn *column = tokens.Name(name) ? columnNamed(tableColumns, name) : nullptr;
            if (!column || std::find(targets.cbegin(), targets.cend(), column) != targets.cend())
                return notData();
            targets.push_back(column);
        } while (tokens.Symbol(','));
        if (!tokens.Symbol(')'))
            return notData();
    } else {
        for (const UserColumn &column : tableColumns)
            targets.push_back(&column);
    }

    if (!tokens.Keyword("VALUES") || !tokens.Symbol('('))
        return notData();
    std::vector<SqlLiteral> values;
    do {
        SqlLiteral literal;
        if (!tokens.Literal(literal))
            return notData();
        values.push_back(std::move(literal));
    } while (tokens.Symbol(','));
    // Equal counts keep the index into `values` below in range. After the semicolon only blanks
    // may follow, which shuts out a second statement.
    if (values.size() != targets.size() || !tokens.Symbol(')') || !tokens.Symbol(';') || !tokens.AtEnd())
        return notData();

    // Every value its column can hold, every column that may not be NULL given a value.
    QByteArray key;
    QStringList keyShown;
    std::optional<qint64> number; // the key when it is one integer
    // Goes through the table's columns rather than the statement's, so the key parts come in table
    // order: (A, B) with (1, 2) and (B, A) with (2, 1) build the same key.
    for (const UserColumn &column : tableColumns) {
        const auto target = std::find(targets.cbegin(), targets.cend(), &column);
        if (target == targets.cend()) {
            if (column.NotNull && !column.HasDefault)
                return MissingValueRefusal(column, table);
            if (column.InPrimaryKey) {
                appendKeyPart(key, QByteArray()); // its default, the same for every row
                keyShown.append(fromCp1252(column.Name) + QStringLiteral(" par défaut"));
            }
            continue;
        }
        const SqlLiteral &literal = values[size_t(target - targets.cbegin())];
        const ColumnValue value = ValueInColumn(literal, column, table, Today);
        if (!value.Refusal.isEmpty())
            return value.Refusal;
        if (column.InPrimaryKey) {
            bool isNumber = false;
            const qint64 n = value.Key.toLongLong(&isNumber);
            // Only the first key column can set the number. If another key column follows,
            // keyShown grows to two and the composed key is used instead.
            if (isNumber && column.Type == UserColumn::Kind::Integer && keyShown.isEmpty())
                number = n;
            appendKeyPart(key, value.Key);
            keyShown.append(fromCp1252(column.Name) + QStringLiteral(" = ") + fromCp1252(literal.Written.left(60)));
        }
    }
    // A table without a primary key has nothing to compare, so repeated rows pass.
    if (keyShown.isEmpty())
        return QString();
    TableKeys &keys = Keys[table];
    // The test also records the key, and comes last so that a row refused for another reason
    // leaves none behind. Checking the same keyed row twice therefore refuses it the second time.
    const bool taken = number && keyShown.size() == 1 ? !insertNew(keys.Numbers, *number) : !insertNew(keys.Others, key);
    if (taken)
        return QStringLiteral("la table %1 reçoit deux lignes de même clé : %2.")
            .arg(fromCp1252(table), keyShown.join(QStringLiteral(", ")));
    return QString();
}
