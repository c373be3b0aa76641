/*
 * Runs one SQL statement at a time inside a caller's transaction and reads its rows through typed
 * getters. Execute prepares the text, binds the parameters and, for a select, asks the engine to
 * deliver every column in one of three forms, keeping each column's position in the row buffer.
 * Fetch overwrites that single buffer with the next row, and the getters decode it by column
 * number, so a value must be read after a successful Fetch and before the next one. Close ends the
 * cursor and the statement, and runs before each Execute and at destruction.
 */
#include "Statement.h"

#include "Client.h"
#include "Database.h"
#include "Transaction.h"

#include <cstring>
#include <limits>

namespace fb {

using namespace detail;

namespace {

// Releases an interface of the engine when the scope ends.
template <typename T> struct Released {
    T *Ptr = nullptr;
    ~Released()
    {
        if (Ptr)
            Ptr->release();
    }
};

// Builds the input message for the bound values: texts as VARCHAR of character set NONE (bytes
// pass unchanged), ints as INTEGER; the engine converts to the markers' own types.
Firebird::IMessageMetadata *inputMetadata(Status &status, const SqlParams &params)
{
    Released<Firebird::IMetadataBuilder> builder{
        Master()->getMetadataBuilder(&status, static_cast<unsigned>(params.size()))};
    for (unsigned i = 0; i < params.size(); ++i) {
        if (const auto *text = std::get_if<QByteArray>(&params[i])) {
            // The added 1 sets the low bit, which marks the type as nullable; a null indicator
            // then goes with the field.
            builder.Ptr->setType(&status, i, SQL_VARYING + 1);
            // An empty text still declares one byte; its true length of 0 goes in the value's
            // prefix.
            builder.Ptr->setLength(&status, i, static_cast<unsigned>(std::max<qsizetype>(text->size(), 1)));
            builder.Ptr->setCharSet(&status, i, 0);
        } else {
            builder.Ptr->setType(&status, i, SQL_LONG + 1);
            builder.Ptr->setLength(&status, i, sizeof(ISC_LONG));
            builder.Ptr->setScale(&status, i, 0);
        }
    }
    return builder.Ptr->getMetadata(&status);
}

void fillInput(Status &status, Firebird::IMessageMetadata *meta, const SqlParams &params,
               std::vector<unsigned char> &buffer)
{
    buffer.assign(meta->getMessageLength(&status), 0);
    for (unsigned i = 0; i < params.size(); ++i) {
        unsigned char *field = buffer.data() + meta->getOffset(&status, i);
        const short notNull = 0;
        std::memcpy(buffer.data() + meta->getNullOffset(&status, i), &notNull, sizeof notNull);
        if (const auto *text = std::get_if<QByteArray>(&params[i])) {
            const auto length = static_cast<ISC_USHORT>(text->size());
            // A VARCHAR is a two-byte length followed by its bytes: "abc" is written as 3, then
            // three bytes.
            std::memcpy(field, &length, sizeof length);
            std::memcpy(field + sizeof length, text->constData(), length);
        } else {
            const ISC_LONG value = std::get<int>(params[i]);
            std::memcpy(field, &value, sizeof value);
        }
    }
}

} // namespace

Statement::Statement(Database &db, Transaction &tr)
    : Db(db), Tr(tr)
{
}

Statement::~Statement()
{
    try {
        Close();
    } catch (const Error &) {
        // Freed with the attachment.
    }
}

void Statement::Execute(const QByteArray &sql, const SqlParams &params)
{
    // Ends an earlier result first, even if the checks below then refuse to run.
    Close();
    if (!Db.IsConnected())
        throw Error(QStringLiteral("Base de données non connectée"));
    if (!Tr.Started())
        throw Error(QStringLiteral("Aucune transaction ouverte"));
    Guard([&] {
        Status status;
        // Held in a member at once, so if a later call throws, the next Close still frees it.
        Prepared = Db.Handle()->prepare(&status, Tr.Handle(), 0, sql.constData(), SQL_DIALECT_V6,
                                        Firebird::IStatement::PREPARE_PREFETCH_METADATA);

        Released<Firebird::IMessageMetadata> inMeta;
        std::vector<unsigned char> input;
        if (!params.empty()) {
            inMeta.Ptr = inputMetadata(status, params);
            fillInput(status, inMeta.Ptr, params, input);
        }

        const unsigned type = Prepared->getType(&status);
        // Anything but a select is run at once and leaves Cursor null, so a following Fetch
        // returns false.
        if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd) {
            Prepared->execute(&status, Tr.Handle(), inMeta.Ptr, input.empty() ? nullptr : input.data(),
                              nullptr, nullptr);
            return;
        }

        // Ask for every column in one of three forms: BIGINT for integers, VARCHAR for texts and
        // anything else, DATE for dates.
        Released<Firebird::IMessageMetadata> described{Prepared->getOutputMetadata(&status)};
        Released<Firebird::IMetadataBuilder> builder{described.Ptr->getBuilder(&status)};
        const unsigned count = described.Ptr->getCount(&status);
        std::vector<Kind> kinds(count);
        for (unsigned i = 0; i < count; ++i) {
            // Drops the nullable bit so that one comparison covers both forms: 496 and 497 are
            // both SQL_LONG.
            const unsigned sqlType = described.Ptr->getType(&status, i) & ~1u;
            const int scale = described.Ptr->getScale(&status, i);
            // A NUMERIC with decimals is stored as a scaled integer; its nonzero scale sends it to
            // Text so that the decimals survive.
            if ((sqlType == SQL_SHORT || sqlType == SQL_LONG || sqlType == SQL_INT64) && scale == 0) {
                kinds[i] = Kind::Integer;
                builder.Ptr->setType(&status, i, SQL_INT64 + 1);
                builder.Ptr->setLength(&status, i, sizeof(ISC_INT64));
                builder.Ptr->setScale(&status, i, 0);
            } else if (sqlType == SQL_TYPE_DATE) {
                kinds[i] = Kind::Date;
                builder.Ptr->setType(&status, i, SQL_TYPE_DATE + 1);
            } else {
                kinds[i] = Kind::Text;
                const unsigned length = described.Ptr->getLength(&status, i);
                builder.Ptr->setType(&status, i, SQL_VARYING + 1);
                // For a number or a timestamp the described length is that of its binary form, 8
                // bytes for a double, too short for its text; 64 leaves room. A VARCHAR(200) keeps
                // its 200.
                builder.Ptr->setLength(&status, i, std::max(length, 64u));
                if (sqlType != SQL_TEXT && sqlType != SQL_VARYING)
                    builder.Ptr->setCharSet(&status, i, 0);
            }
        }
        OutMeta = builder.Ptr->getMetadata(&status);
        Row.assign(OutMeta->getMessageLength(&status), 0);
        Columns.clear();
        for (unsigned i = 0; i < count; ++i)
            Columns.push_back({kinds[i], OutMeta->getOffset(&status, i), OutMeta->getNullOffset(&status, i)});
        // Opened with OutMeta, so the rows arrive in the layout whose offsets Columns holds.
        Cursor = Prepared->openCursor(&status, Tr.Handle(), inMeta.Ptr, input.empty() ? nullptr : input.data(),
                                      OutMeta, 0);
    });
}

// False means no more rows or no cursor; an engine failure throws instead.
bool Statement::Fetch()
{
    if (!Cursor)
        return false;
    return Guard([&] {
        Status status;
        return Cursor->fetchNext(&status, Row.data()) == Firebird::IStatus::RESULT_OK;
    });
}

void Statement::Close()
{
    // The members are emptied before anything can throw, so a second Close, the destructor's
    // included, finds nothing to free twice.
    Firebird::IResultSet *cursor = Cursor;
    Firebird::IStatement *prepared = Prepared;
    Cursor = nullptr;
    Prepared = nullptr;
    if (OutMeta) {
        OutMeta->release();
        OutMeta = nullptr;
    }
    Columns.clear();
    // The cursor goes before its statement. Either is released even when the engine refuses to
    // end it: the call is over and the error is the caller's to report.
    std::optional<Error> failure;
    const auto end = [&failure](auto *object, auto method) {
        if (!object)
            return;
        try {
            Guard([&] {
                Status status;
                (object->*method)(&status); // frees the interface on success
            });
        } catch (const Error &e) {
            object->release();
            // The first error is the one kept; the statement is still freed after the cursor's
            // close fails.
            if (!failure)
                failure = e;
        }
    };
    end(cursor, &Firebird::IResultSet::close<Firebird::ThrowStatusWrapper>);
    end(prepared, &Firebird::IStatement::free<Firebird::ThrowStatusWrapper>);
    if (failure)
        throw *failure;
}

// Columns are numbered from 1 as in the select list: column 1 is Columns[0], and 0 is refused.
const Statement::Column &Statement::At(int column) const
{
    if (column < 1 || column > ColumnCount())
        throw Error(QStringLiteral("Colonne %1 absente du résultat").arg(column));
    return Columns[static_cast<std::size_t>(column - 1)];
}

bool Statement::IsNull(const Column &c) const
{
    short indicator = 0;
    // Copied out rather than read through a cast pointer, which would break the aliasing rules of
    // C++ on a buffer of bytes.
    std::memcpy(&indicator, Row.data() + c.NullOffset, sizeof indicator);
    return indicator != 0;
}

std::optional<long long> Statement::Int64(const Column &c) const
{
    if (IsNull(c))
        return std::nullopt;
    ISC_INT64 value = 0;
    std::memcpy(&value, Row.data() + c.Offset, sizeof value);
    return static_cast<long long>(value);
}

std::optional<int> Statement::Int(int column) const
{
    const Column &c = At(column);
    if (c.ColumnKind != Kind::Integer)
        throw Error(QStringLiteral("La colonne %1 n'est pas un entier").arg(column));
    const std::optional<long long> value = Int64(c);
    if (!value)
        return std::nullopt;
    // A BIGINT beyond an int is refused rather than wrapped round into another number.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("La valeur %1 de la colonne %2 dépasse un entier").arg(*value).arg(column));
    return static_cast<int>(*value);
}

// Accepts each of the three kinds: an integer comes as decimal digits, so 3000000000, which Int
// refuses, reads as its ten digits here, and a date comes as yyyy-MM-dd.
std::optional<QByteArray> Statement::Text(int column) const
{
    const Column &c = At(column);
    if (c.ColumnKind == Kind::Integer) {
        const std::optional<long long> value = Int64(c);
        return value ? std::optional<QByteArray>(QByteArray::number(*value)) : std::nullopt;
    }
    if (c.ColumnKind == Kind::Date) {
        const std::optional<QDate> date = Date(column);
        return date ? std::optional<QByteArray>(date->toString(Qt::ISODate).toLatin1()) : std::nullopt;
    }
    if (IsNull(c))
        return std::nullopt;
    ISC_USHORT length = 0;
    std::memcpy(&length, Row.data() + c.Offset, sizeof length);
    // Copies the bytes after the two-byte length, so the result outlives the next Fetch; with
    // Offset 8 and length 3 they are bytes 10 to 12.
    return QByteArray(reinterpret_cast<const char *>(Row.data() + c.Offset + sizeof length), length);
}

std::optional<QDate> Statement::Date(int column) const
{
    const Column &c = At(column);
    if (c.ColumnKind != Kind::Date)
        throw Error(QStringLiteral("La colonne %1 n'est pas une date").arg(column));
    if (IsNull(c))
        return std::nullopt;
    ISC_DATE date = 0;
    std::memcpy(&date, Row.data() + c.Offset, sizeof date);
    unsigned year = 0, month = 0, day = 0;
    // The engine holds a date as a count of days; its own utility splits it into year, month and
    // day.
    Master()->getUtilInterface()->decodeDate(date, &year, &month, &day);
    return QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

} // namespace fb
