#include "ColumnValue.h"

#include "Cp1252.h"

#include <QDate>

#include <algorithm>
#include <limits>

namespace {

int hexValue(char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// An exact number: ±Magnitude × 10^Exponent.
struct Decimal {
    bool Negative = false;
    quint64 Magnitude = 0;
    int Exponent = 0;
};

enum class NumberRead { Number, NotNumber, TooManyDigits };

// A text the engine turns into a number: "0x" and 1 to 16 hex digits (up to 8 read as a 32-bit
// integer, more as a 64-bit one, so 0xFFFFFFFF is -1), between blanks.
bool readHex(QByteArrayView text, Decimal &number)
{
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') || text.size() - 2 > 16)
        return false;
    quint64 bits = 0;
    for (qsizetype i = 2; i < text.size(); ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0)
            return false;
        bits = bits << 4 | quint64(digit);
    }
    const qint64 value = text.size() - 2 <= 8 ? qint64(qint32(quint32(bits))) : qint64(bits);
    number.Negative = value < 0;
    number.Magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    return true;
}

// Reads a number as the engine does: a sign right before its digits, digits with a decimal point
// anywhere, and, in a text, an exponent, blanks around it and the hex form. The digits, leading
// zeros apart, must fit a 64-bit integer whatever the exponent: the engine stops at more.
NumberRead readNumber(QByteArrayView text, bool inText, Decimal &number)
{
    number = Decimal();
    if (inText) {
        while (!text.isEmpty() && text.front() == ' ')
            text = text.sliced(1);
        while (!text.isEmpty() && text.back() == ' ')
            text.chop(1);
        if (readHex(text, number))
            return NumberRead::Number;
    }
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.Negative = text[i++] == '-';
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (number.Negative ? 1 : 0);
    bool anyDigit = false;
    bool tooMany = false;
    const auto digits = [&](bool fraction) {
        for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
            anyDigit = true;
            const unsigned d = unsigned(text[i] - '0');
            if (fraction)
                --number.Exponent;
            if (number.Magnitude > (limit - d) / 10)
                tooMany = true;
            else
                number.Magnitude = number.Magnitude * 10 + d;
        }
    };
    digits(false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits(true);
    }
    if (!anyDigit)
        return NumberRead::NotNumber;
    if (inText && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        const qsizetype start = i;
        int exponent = 0;
        for (; i < text.size() && IsAsciiDigit(text[i]); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
        if (i == start)
            return NumberRead::NotNumber;
        number.Exponent += negative ? -exponent : exponent;
    }
    if (i != text.size())
        return NumberRead::NotNumber;
    return tooMany ? NumberRead::TooManyDigits : NumberRead::Number;
}

// The number rounded to an integer as the engine stores it (half away from zero); false when it
// is beyond a 64-bit integer.
bool toInteger(const Decimal &number, qint64 &value)
{
    quint64 m = number.Magnitude;
    if (m != 0 && number.Exponent > 0) {
        for (int e = number.Exponent; e > 0; --e) {
            if (m > std::numeric_limits<quint64>::max() / 10)
                return false;
            m *= 10;
        }
    } else if (number.Exponent < 0) {
        const int places = -number.Exponent;
        if (places > 19) {
            m = 0; // a magnitude below 2^64 is below half of 10^20
        } else {
            quint64 power = 1;
            for (int p = 0; p < places; ++p)
                power *= 10;
            const quint64 rest = m % power;
            m = m / power + (rest >= power - rest ? 1 : 0);
        }
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (number.Negative ? 1 : 0);
    if (m > limit)
        return false;
    value = number.Negative ? qint64(quint64(0) - m) : qint64(m);
    return true;
}

// The text the engine stores for a number written without quotes: no sign on zero, no leading
// zeros, its decimals as written.
QByteArray numberAsText(const QByteArray &written)
{
    QByteArray digits = written;
    const bool negative = digits.startsWith('-');
    if (digits.startsWith('-') || digits.startsWith('+'))
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf('.');
    QByteArray whole = point < 0 ? digits : digits.left(point);
    const QByteArray decimals = point < 0 ? QByteArray() : digits.mid(point);
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    const bool zero = std::none_of(digits.cbegin(), digits.cend(), [](char c) { return c >= '1' && c <= '9'; });
    return (negative && !zero ? "-" : "") + whole + decimals;
}

enum class DateRead { Date, NotDate, LeftToEngine };

// A date as the engine reads a text: between blanks (spaces or tabs), a year of four digits, a
// month and a day of one or two digits, each part after one of - / . or a space, and a day the
// calendar has; or NOW, TODAY, TOMORROW, YESTERDAY. Three parts in another order or with a month
// name are the engine's to judge; anything else is no date.
DateRead readDate(QByteArrayView text, QDate &date)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    const QByteArray word = text.toByteArray().toUpper();
    if (word == "NOW" || word == "TODAY" || word == "TOMORROW" || word == "YESTERDAY")
        return DateRead::LeftToEngine;

    QByteArrayList parts;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!parts.isEmpty()) {
            if (text[i] != '-' && text[i] != '/' && text[i] != '.' && text[i] != ' ')
                return DateRead::NotDate;
            ++i;
        }
        const qsizetype start = i;
        const bool digits = i < text.size() && IsAsciiDigit(text[i]);
        while (i < text.size() && (digits ? IsAsciiDigit(text[i]) : IsAsciiLetter(text[i])))
            ++i;
        if (i == start)
            return DateRead::NotDate;
        parts.append(text.sliced(start, i - start).toByteArray());
    }
    if (parts.size() != 3)
        return DateRead::NotDate;
    const auto numeric = [](const QByteArray &part) { return IsAsciiDigit(part.front()); };
    if (!numeric(parts[0]) || parts[0].size() != 4) {
        if (numeric(parts[0]) && parts[0].size() > 4)
            return DateRead::NotDate;
        return DateRead::LeftToEngine;
    }
    if (!numeric(parts[1]) || !numeric(parts[2]))
        return DateRead::LeftToEngine;
    if (parts[1].size() > 2 || parts[2].size() > 2)
        return DateRead::NotDate;
    date = QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    return date.isValid() && date.year() >= 1 ? DateRead::Date : DateRead::NotDate;
}

// The literal as the message shows it: on one line, and cut when long.
QString shown(const QByteArray &written)
{
    constexpr qsizetype kLongest = 60;
    QString text = fromCp1252(written.size() > kLongest ? written.left(kLongest - 1) : written);
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    return written.size() > kLongest ? text + QStringLiteral("…") : text;
}

QString columnOf(const UserColumn &column, const QByteArray &table)
{
    return QStringLiteral("la colonne %1 de la table %2").arg(fromCp1252(column.Name), fromCp1252(table));
}

ColumnValue refused(const QString &why)
{
    return {why, QByteArray()};
}

ColumnValue integerValue(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table)
{
    const qint64 highest = column.Bytes == 2   ? std::numeric_limits<qint16>::max()
                           : column.Bytes == 4 ? std::numeric_limits<qint32>::max()
                                               : std::numeric_limits<qint64>::max();
    const qint64 lowest = -highest - 1;
    Decimal number;
    const NumberRead read =
        readNumber(literal.Kind == SqlLiteral::Form::Text ? literal.Bytes : literal.Written,
                   literal.Kind == SqlLiteral::Form::Text, number);
    if (read == NumberRead::NotNumber)
        return refused(QStringLiteral("%1 tient un nombre entier ; la valeur %2 n'en est pas un.")
                           .arg(columnOf(column, table), shown(literal.Written)));
    qint64 value = 0;
    if (read == NumberRead::TooManyDigits || !toInteger(number, value) || value < lowest || value > highest)
        return refused(QStringLiteral("%1 tient un nombre entier de %2 à %3 ; la valeur %4 en sort.")
                           .arg(columnOf(column, table))
                           .arg(lowest)
                           .arg(highest)
                           .arg(shown(literal.Written)));
    return {QString(), QByteArray::number(value)};
}

ColumnValue textValue(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table)
{
    QByteArray stored = literal.Bytes;
    if (literal.Kind == SqlLiteral::Form::Number)
        stored = numberAsText(literal.Written);
    // The engine drops the blanks that do not fit; any other byte past the length is refused.
    while (stored.size() > column.Bytes && stored.endsWith(' '))
        stored.chop(1);
    if (stored.size() > column.Bytes)
        return refused(QStringLiteral("%1 tient au plus %2 caractères ; la valeur %3 en a %4.")
                           .arg(columnOf(column, table))
                           .arg(column.Bytes)
                           .arg(shown(literal.Written))
                           .arg(stored.size()));
    while (stored.endsWith(' '))
        stored.chop(1); // compared without its padding
    return {QString(), stored};
}

ColumnValue dateValue(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table)
{
    QDate date;
    const DateRead read =
        literal.Kind == SqlLiteral::Form::Text ? readDate(literal.Bytes, date) : DateRead::NotDate;
    if (read == DateRead::NotDate)
        return refused(QStringLiteral("%1 tient une date (AAAA-MM-JJ) ; la valeur %2 n'en est pas une.")
                           .arg(columnOf(column, table), shown(literal.Written)));
    return {QString(), read == DateRead::Date ? date.toString(Qt::ISODate).toLatin1() : literal.Written};
}

} // namespace

ColumnValue ValueInColumn(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table)
{
    if (literal.Kind == SqlLiteral::Form::Null) {
        if (column.NotNull)
            return refused(QStringLiteral("%1 ne peut pas rester vide ; la ligne lui donne NULL.")
                               .arg(columnOf(column, table)));
        return {QString(), QByteArrayLiteral("\x01NULL")};
    }
    // A number of more digits than the engine reads is refused whatever its column.
    Decimal number;
    if (literal.Kind == SqlLiteral::Form::Number && column.Type != UserColumn::Kind::Integer &&
        readNumber(literal.Written, false, number) == NumberRead::TooManyDigits)
        return refused(QStringLiteral("le nombre %1 donné à %2 a plus de chiffres que n'en lit la base de données.")
                           .arg(shown(literal.Written), columnOf(column, table)));
    switch (column.Type) {
    case UserColumn::Kind::Integer:
        return integerValue(literal, column, table);
    case UserColumn::Kind::Text:
        return textValue(literal, column, table);
    case UserColumn::Kind::Date:
        return dateValue(literal, column, table);
    case UserColumn::Kind::Other:
        break;
    }
    return {QString(), literal.Written};
}

QString MissingValueRefusal(const UserColumn &column, const QByteArray &table)
{
    return QStringLiteral("%1 ne peut pas rester vide ; la ligne ne lui donne aucune valeur.")
        .arg(columnOf(column, table));
}
