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

enum class NumberRead { Number, NotNumber, TooManyDigits, ExponentTooLarge, TooLong };

// The most bytes of a text the engine turns into a number, or into a date, once the spaces that
// end it are dropped; it refuses a longer one.
constexpr qsizetype kLongestNumberText = 52;
constexpr qsizetype kLongestDateText = 102;
// The engine reads no exponent from this one up.
constexpr int kExponentLimit = 3276;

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

QByteArrayView withoutTrailingSpaces(QByteArrayView text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// Reads a number as the engine does: a sign right before its digits, digits with a decimal point
// anywhere, and, in a text, spaces around it, an exponent and the hex form. The engine first
// gathers every digit, the point left out and leading zeros apart, into one integer, and stops
// when that integer passes `highest` (one more for a negative number), whatever the point and the
// exponent would then make of it: the 64-bit integer for a number written as such, the column's
// integer for a text (a SMALLINT's text is gathered as an INTEGER's).
NumberRead readNumber(QByteArrayView text, bool inText, quint64 highest, Decimal &number)
{
    number = Decimal();
    if (inText) {
        if (withoutTrailingSpaces(text).size() > kLongestNumberText)
            return NumberRead::TooLong;
        while (!text.isEmpty() && text.front() == ' ')
            text = text.sliced(1);
        text = withoutTrailingSpaces(text);
        if (readHex(text, number))
            return NumberRead::Number;
    }
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.Negative = text[i++] == '-';
    const quint64 limit = highest + (number.Negative ? 1 : 0);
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
    bool exponentTooLarge = false;
    if (inText && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        const qsizetype start = i;
        int exponent = 0;
        for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent >= kExponentLimit) {
                exponentTooLarge = true;
                exponent = kExponentLimit;
            }
        }
        if (i == start)
            return NumberRead::NotNumber;
        number.Exponent += negative ? -exponent : exponent;
    }
    if (i != text.size())
        return NumberRead::NotNumber;
    if (tooMany)
        return NumberRead::TooManyDigits;
    return exponentTooLarge ? NumberRead::ExponentTooLarge : NumberRead::Number;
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

// The digits of a number as the engine gathers them: the point and the exponent left out, no
// leading zeros.
QByteArray gatheredDigits(QByteArrayView text)
{
    QByteArray digits;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (IsAsciiDigit(c) && !(digits.isEmpty() && c == '0'))
            digits.append(c);
    }
    return digits.isEmpty() ? QByteArray("0") : digits;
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

enum class DateRead { Date, NotDate, FromTheClock, TooLong };

// In which order the engine took the parts of a date.
enum class DateOrder { YearMonthDay, DayMonthYear, MonthDayYear };

// The month a word names, as the engine reads it: at least three letters that begin its English
// name; 0 for none.
int monthNamed(const QByteArray &word)
{
    static const char *const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    for (int m = 0; m < 12; ++m) {
        if (QByteArrayView(kMonths[m]).startsWith(word))
            return m + 1;
    }
    return 0;
}

// A date as the engine reads a text, for a DATE column. Two or three parts between blanks
// (spaces or tabs), each after one of / - , : . or a blank, or right after a part of the other
// kind: numbers, and one month by its English name among the first two. A first part of three or
// four digits is the year, then the month and the day; otherwise the parts are day, month, year
// when the month is named after the day or when a point follows one of the first two parts, month,
// day, year when the month is named first or when none does. A year of one or two digits lies
// within 50 years of today, 25 being 2025 and 76 1976 in 2026; without a year, the date is this
// year's. A day the calendar has, from year 1. Or, in place of a part, a word the engine reads from
// its clock (NOW, TODAY, TOMORROW, YESTERDAY), whatever came before it, then any one character and
// blanks. No more than 102 bytes once the spaces that end it are dropped.
DateRead readDate(QByteArrayView text, const QDate &today, QDate &date, DateOrder &order)
{
    if (withoutTrailingSpaces(text).size() > kLongestDateText)
        return DateRead::TooLong;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    int values[3] = {};
    int digits[3] = {}; // how many digits a part has; 0 when it is missing, -1 for a month's name
    int namedMonthAt = -1;
    bool pointAfterDayOrMonth = false;
    qsizetype p = 0;
    const qsizetype end = text.size();
    // The engine reads up to seven parts (a time follows the date elsewhere), so that a word of
    // the clock among them still counts.
    int part = 0;
    for (; part < 7; ++part) {
        while (p < end && blank(text[p]))
            ++p;
        if (p == end)
            break;
        if (IsAsciiDigit(text[p])) {
            int value = 0;
            int count = 0;
            for (; p < end && IsAsciiDigit(text[p]); ++p, ++count)
                value = std::min(value * 10 + (text[p] - '0'), 100000);
            if (part < 3) {
                values[part] = value;
                digits[part] = count;
            }
        } else if (IsAsciiLetter(text[p]) && namedMonthAt < 0) {
            QByteArray word;
            for (; p < end && word.size() < 10 && IsAsciiLetter(text[p]); ++p)
                word.append(char(text[p] & ~0x20));
            if (word.size() < 3)
                return DateRead::NotDate;
            const int month = part < 2 ? monthNamed(word) : 0;
            if (month == 0) {
                if (p < end)
                    ++p; // the engine skips the character after the word unread
                for (; p < end; ++p) {
                    if (!blank(text[p]) && text[p] != '\0')
                        return DateRead::NotDate;
                }
                return word == "NOW" || word == "TODAY" || word == "TOMORROW" || word == "YESTERDAY"
                           ? DateRead::FromTheClock
                           : DateRead::NotDate;
            }
            values[part] = month;
            digits[part] = -1;
            namedMonthAt = part;
        } else {
            return DateRead::NotDate;
        }
        while (p < end && blank(text[p]))
            ++p;
        if (p == end)
            break;
        if (text[p] == '/' || text[p] == '-' || text[p] == ',' || text[p] == ':') {
            ++p;
        } else if (text[p] == '.') {
            if (part <= 1)
                pointAfterDayOrMonth = true;
            ++p;
        }
    }
    // Fewer than two parts, or a time after the date.
    if (part < 1 || part > 2)
        return DateRead::NotDate;

    int yearAt = 0;
    int monthAt = 1;
    int dayAt = 2;
    if (digits[0] >= 3) {
        order = DateOrder::YearMonthDay;
    } else if (namedMonthAt >= 0) {
        order = namedMonthAt == 0 ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
        monthAt = namedMonthAt;
        dayAt = namedMonthAt == 0 ? 1 : 0;
        yearAt = 2;
    } else if (pointAfterDayOrMonth) {
        order = DateOrder::DayMonthYear;
        dayAt = 0;
        monthAt = 1;
        yearAt = 2;
    } else {
        order = DateOrder::MonthDayYear;
        monthAt = 0;
        dayAt = 1;
        yearAt = 2;
    }
    if (digits[yearAt] > 4 || digits[monthAt] > 2 || digits[monthAt] == 0 || digits[dayAt] > 2 || digits[dayAt] <= 0)
        return DateRead::NotDate;
    int year = values[yearAt];
    if (digits[yearAt] == 0)
        year = today.year();
    else if (digits[yearAt] <= 2)
        year += year < (today.year() - 1950) % 100 ? 2000 : 1900;
    date = QDate(year, values[monthAt], values[dayAt]);
    return year >= 1 && date.isValid() ? DateRead::Date : DateRead::NotDate;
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
    const bool inText = literal.Kind == SqlLiteral::Form::Text;
    const quint64 gathered = inText && column.Bytes <= 4 ? quint64(std::numeric_limits<qint32>::max())
                                                         : quint64(std::numeric_limits<qint64>::max());
    const QByteArrayView text = inText ? QByteArrayView(literal.Bytes) : QByteArrayView(literal.Written);
    Decimal number;
    const NumberRead read = readNumber(text, inText, gathered, number);
    const QString range = QStringLiteral("%1 tient un nombre entier de %2 à %3 ; ")
                              .arg(columnOf(column, table))
                              .arg(lowest)
                              .arg(highest);
    switch (read) {
    case NumberRead::NotNumber:
        return refused(QStringLiteral("%1 tient un nombre entier ; la valeur %2 n'en est pas un.")
                           .arg(columnOf(column, table), shown(literal.Written)));
    case NumberRead::TooLong:
        return refused(QStringLiteral("%1 tient un nombre entier ; la valeur %2 a %3 caractères et la base de "
                                      "données n'en lit que %4 pour un nombre : retirez les blancs et les zéros "
                                      "du début.")
                           .arg(columnOf(column, table), shown(literal.Written))
                           .arg(withoutTrailingSpaces(text).size())
                           .arg(kLongestNumberText));
    case NumberRead::ExponentTooLarge:
        return refused(range + QStringLiteral("la base de données ne lit pas d'exposant au-delà de %1 dans la "
                                              "valeur %2 : écrivez ce nombre sans exposant.")
                                   .arg(kExponentLimit - 1)
                                   .arg(shown(literal.Written)));
    case NumberRead::TooManyDigits:
        // The digits of a text with a point or an exponent are gathered before either is applied.
        if (inText && (text.contains('.') || text.contains('e') || text.contains('E')))
            return refused(range + QStringLiteral("la base de données lit d'abord les chiffres de la valeur %1 sans "
                                                  "le point ni l'exposant, soit %2, et n'en lit pas plus de %3 : "
                                                  "écrivez ce nombre sans décimales ni exposant.")
                                       .arg(shown(literal.Written), QString::fromLatin1(gatheredDigits(text)))
                                       .arg(gathered + (number.Negative ? 1 : 0)));
        break;
    case NumberRead::Number:
        break;
    }
    qint64 value = 0;
    if (read == NumberRead::TooManyDigits || !toInteger(number, value) || value < lowest || value > highest)
        return refused(range + QStringLiteral("la valeur %1 en sort.").arg(shown(literal.Written)));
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

ColumnValue dateValue(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table,
                      const QDate &today)
{
    QDate date;
    DateOrder order = DateOrder::YearMonthDay;
    const DateRead read =
        literal.Kind == SqlLiteral::Form::Text ? readDate(literal.Bytes, today, date, order) : DateRead::NotDate;
    const QString notDate = QStringLiteral("%1 tient une date (AAAA-MM-JJ) ; la valeur %2 n'en est pas une")
                                .arg(columnOf(column, table), shown(literal.Written));
    switch (read) {
    case DateRead::NotDate:
        // Said when the engine read the parts in another order than the one asked.
        switch (order) {
        case DateOrder::DayMonthYear:
            return refused(notDate + QStringLiteral(" : la base de données la lit jour, mois, année."));
        case DateOrder::MonthDayYear:
            return refused(notDate + QStringLiteral(" : la base de données la lit mois, jour, année."));
        case DateOrder::YearMonthDay:
            break;
        }
        return refused(notDate + QLatin1Char('.'));
    case DateRead::TooLong:
        return refused(QStringLiteral("%1 tient une date (AAAA-MM-JJ) ; la valeur %2 a %3 caractères et la base de "
                                      "données n'en lit que %4 pour une date.")
                           .arg(columnOf(column, table), shown(literal.Written))
                           .arg(withoutTrailingSpaces(literal.Bytes).size())
                           .arg(kLongestDateText));
    case DateRead::FromTheClock:
        return {QString(), literal.Written};
    case DateRead::Date:
        break;
    }
    return {QString(), date.toString(Qt::ISODate).toLatin1()};
}

} // namespace

ColumnValue ValueInColumn(const SqlLiteral &literal, const UserColumn &column, const QByteArray &table,
                          const QDate &today)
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
        readNumber(literal.Written, false, quint64(std::numeric_limits<qint64>::max()), number) ==
            NumberRead::TooManyDigits)
        return refused(QStringLiteral("le nombre %1 donné à %2 a plus de chiffres que n'en lit la base de données.")
                           .arg(shown(literal.Written), columnOf(column, table)));
    switch (column.Type) {
    case UserColumn::Kind::Integer:
        return integerValue(literal, column, table);
    case UserColumn::Kind::Text:
        return textValue(literal, column, table);
    case UserColumn::Kind::Date:
        return dateValue(literal, column, table, today);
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
