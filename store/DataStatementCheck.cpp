#include "DataStatementCheck.h"

#include <QSet>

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
        if (Pos >= Text.size() || !isLetter(Text.at(Pos)))
            return false;
        const qsizetype start = Pos;
        while (Pos < Text.size() && (isLetter(Text.at(Pos)) || isDigit(Text.at(Pos)) || Text.at(Pos) == '_' ||
                                     Text.at(Pos) == '$'))
            ++Pos;
        name = Text.mid(start, Pos - start).toUpper();
        return true;
    }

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
    bool Literal()
    {
        SkipBlanks();
        if (Pos >= Text.size())
            return false;
        const char c = Text.at(Pos);
        if (c == '\'')
            return QuotedText();
        if ((c == 'X' || c == 'x') && Pos + 1 < Text.size() && Text.at(Pos + 1) == '\'')
            return HexText();
        if (c == '-' || c == '+' || isDigit(c))
            return Number();
        return Keyword("NULL");
    }

private:
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

    void SkipBlanks()
    {
        while (Pos < Text.size() &&
               (Text.at(Pos) == ' ' || Text.at(Pos) == '\t' || Text.at(Pos) == '\n' || Text.at(Pos) == '\r'))
            ++Pos;
    }

    qsizetype Digits()
    {
        const qsizetype start = Pos;
        while (Pos < Text.size() && isDigit(Text.at(Pos)))
            ++Pos;
        return Pos - start;
    }

    // Digits with an optional sign directly before them and an optional decimal part.
    bool Number()
    {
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
    bool QuotedText()
    {
        ++Pos;
        while (Pos < Text.size()) {
            const char c = Text.at(Pos++);
            if (c == '\0')
                return false;
            if (c != '\'')
                continue;
            if (Pos < Text.size() && Text.at(Pos) == '\'') {
                ++Pos;
                continue;
            }
            return true;
        }
        return false; // never closed
    }

    // X'...' holding an even count of hex digits.
    bool HexText()
    {
        Pos += 2;
        const qsizetype start = Pos;
        while (Pos < Text.size() && isHex(Text.at(Pos)))
            ++Pos;
        if (Pos >= Text.size() || Text.at(Pos) != '\'' || (Pos - start) % 2 != 0)
            return false;
        ++Pos;
        return true;
    }

    const QByteArray &Text;
    qsizetype Pos = 0;
};

} // namespace

bool DataStatementCheck::Accepts(const QByteArray &statement) const
{
    if (statement.size() > kMaxStatementBytes || statement.contains('\0'))
        return false;
    Tokens tokens(statement);
    QByteArray table;
    if (!tokens.Keyword("INSERT") || !tokens.Keyword("INTO") || !tokens.Name(table))
        return false;
    const auto found = Tables.constFind(table);
    if (found == Tables.constEnd())
        return false;
    const QByteArrayList &tableColumns = found.value();

    qsizetype columns = tableColumns.size();
    if (tokens.Symbol('(')) {
        QSet<QByteArray> named;
        do {
            QByteArray column;
            if (!tokens.Name(column) || !tableColumns.contains(column) || named.contains(column))
                return false;
            named.insert(column);
        } while (tokens.Symbol(','));
        if (!tokens.Symbol(')'))
            return false;
        columns = named.size();
    }

    if (!tokens.Keyword("VALUES") || !tokens.Symbol('('))
        return false;
    qsizetype values = 0;
    do {
        if (!tokens.Literal())
            return false;
        ++values;
    } while (tokens.Symbol(','));
    return values == columns && tokens.Symbol(')') && tokens.Symbol(';') && tokens.AtEnd();
}
