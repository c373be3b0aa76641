// The data-only rule of project files, case by case: what a project file may hold is one row of
// data per statement, and nothing that makes the engine do anything else; and each value one its
// column can hold, so that the engine never refuses a row halfway through a load. The verdict on
// each value is the engine's own, and is checked against the engine.
#include "DataStatementCheck.h"
#include "DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

using Kind = UserColumn::Kind;

// Builds a column from as little as its name: the defaults (Kind::Other, no bytes, nullable, no
// key) set no limit on the value, which is what formOnly() relies on. For an integer kind, bytes
// is its width, so 2, 4 and 8 stand for SMALLINT, INTEGER and BIGINT; for a text it is the
// greatest length.
UserColumn column(const char *name, Kind kind = Kind::Other, int bytes = 0, bool notNull = false,
                  bool primaryKey = false)
{
    UserColumn c;
    c.Name = name;
    c.Type = kind;
    c.Bytes = bytes;
    c.NotNull = notNull;
    c.InPrimaryKey = primaryKey;
    return c;
}

// Columns known by their names alone: only the form of a statement is judged.
DataStatementCheck formOnly()
{
    // Table and column names are in capitals here while the statements below mix cases, so a match
    // shows that unquoted names are compared without regard to case. No column is part of a
    // primary key, so one check can judge many rows that repeat the same values.
    return DataStatementCheck({
        {"ADRESSE", {column("IDADRESSE"), column("IDTYPE"), column("PARENT"), column("ADRESSE"), column("LIBELLE")}},
        {"MATRICAGE", {column("ADRESSEMAITRE"), column("ADRESSEESCLAVE")}},
        {"INFOBASE", {column("VERSION"), column("CREATION")}},
    });
}

// One statement and the label printed when its expectation fails. The statement is a QByteArray
// because it is judged as bytes: some rows hold single bytes above 127 or a NUL.
struct Case {
    const char *what;
    QByteArray statement;
};

// The form that passes: one INSERT into a known table, with literals alone as values and a closing
// ';'. A column list may name only some of the columns; without a list there is one value for each
// column of the table, as with the two of MATRICAGE.
TEST(DataStatementCheck, AcceptsOneRowOfLiterals)
{
    // The first row's literal is split after \xB0 because a hex escape in C++ takes every hex
    // digit that follows it, and the '1' would be swallowed. \xE9 needs no split, since the 't'
    // after it is not a hex digit.
    const Case accepted[] = {
        {"as the save writes it", "INSERT INTO adresse (IDAdresse,IdType,Parent,Adresse,Libelle) VALUES (12,9,3,1,'Zone-n\xB0" "1');"},
        {"without a column list", "INSERT INTO matricage VALUES (11, 22);"},
        {"some columns", "INSERT INTO adresse (IDAdresse, Libelle) VALUES (1, 'a');"},
        {"keywords and names in any case", "insert into Matricage (adresseMaitre, ADRESSEESCLAVE) values (1, 2);"},
        {"blanks, tabs and line ends between the parts", "INSERT\tINTO\nmatricage\r\n( AdresseMaitre ,AdresseEsclave )VALUES( 1 ,2 ) ;"},
        {"negative, signed and decimal numbers", "INSERT INTO matricage VALUES (-2147483648, +1.5);"},
        {"NULL", "INSERT INTO matricage VALUES (NULL, null);"},
        {"a quoted quote", "INSERT INTO adresse (Libelle) VALUES ('l''\xE9tage');"},
        {"an empty text", "INSERT INTO adresse (Libelle) VALUES ('');"},
        {"words that look like SQL inside a text", "INSERT INTO adresse (Libelle) VALUES ('SELECT * FROM x -- /* */ (');"},
        {"a hex text", "INSERT INTO adresse (Libelle) VALUES (X'3B7C22');"},
        {"a lower-case hex text", "INSERT INTO adresse (Libelle) VALUES (x'3b7c');"},
        {"an empty hex text", "INSERT INTO adresse (Libelle) VALUES (X'');"},
        {"a date as text", "INSERT INTO infobase (Version, Creation) VALUES ('1.01', '2026-12-17');"},
    };
    // The same check serves all the rows; with no key column in this schema, a row accepted
    // earlier cannot make a later one fail.
    DataStatementCheck check = formOnly();
    for (const Case &c : accepted)
        EXPECT_TRUE(check.Accepts(c.statement)) << c.what;
}

// Many rows are an accepted statement with one thing changed, so that a refusal points at that one
// thing. They also fix the finer limits: the ';' must be there and be last, a sign must touch its
// digits, and the number of values must equal the number of columns listed, or of the table's
// columns when none are listed.
TEST(DataStatementCheck, RefusesEverythingElse)
{
    // The rows with a NUL are put together from QByteArray pieces, because a plain C string
    // converted to a QByteArray would end at the NUL and the bytes after it would never reach the
    // check.
    const Case refused[] = {
        {"a procedure's rows", "INSERT INTO matricage SELECT IDADRESSE,0 FROM INSERT_CMSI('evil',3);"},
        {"a sub-select as a value", "INSERT INTO matricage VALUES ((SELECT MAX(IDADRESSE) FROM adresse), 1);"},
        {"a function call as a value", "INSERT INTO matricage VALUES (GEN_ID(GEN_ADRESSE_ID, 100), 1);"},
        {"a function call on a text", "INSERT INTO adresse (Libelle) VALUES (UPPER('a'));"},
        {"an expression", "INSERT INTO matricage VALUES (1 + 1, 2);"},
        {"a concatenation", "INSERT INTO adresse (Libelle) VALUES ('a' || 'b');"},
        {"a procedure as the table", "INSERT INTO INSERT_CMSI VALUES ('x', 1);"},
        {"a table not of the schema", "INSERT INTO rdb$database VALUES (1);"},
        {"a column not of the table", "INSERT INTO matricage (AdresseMaitre, Libelle) VALUES (1, 'x');"},
        {"a column twice", "INSERT INTO matricage (AdresseMaitre, AdresseMaitre) VALUES (1, 2);"},
        {"fewer values than columns", "INSERT INTO matricage (AdresseMaitre, AdresseEsclave) VALUES (1);"},
        {"more values than the table's columns", "INSERT INTO matricage VALUES (1, 2, 3);"},
        {"a line comment hiding the end", "INSERT INTO matricage VALUES (1, 2) -- x;"},
        {"a block comment hiding a second statement", "INSERT INTO matricage VALUES (1, 2) /* ; DELETE FROM adresse */;"},
        {"a comment between the parts", "INSERT/**/INTO matricage VALUES (1, 2);"},
        {"a second statement", "INSERT INTO matricage VALUES (1, 2); DELETE FROM adresse;"},
        {"RETURNING", "INSERT INTO matricage VALUES (1, 2) RETURNING AdresseMaitre;"},
        {"DEFAULT VALUES", "INSERT INTO matricage DEFAULT VALUES;"},
        {"a quoted table name", "INSERT INTO \"MATRICAGE\" VALUES (1, 2);"},
        {"a double-quoted text", "INSERT INTO adresse (Libelle) VALUES (\"a\");"},
        {"a text never closed", "INSERT INTO adresse (Libelle) VALUES ('a);"},
        {"an odd hex text", "INSERT INTO adresse (Libelle) VALUES (X'3B7');"},
        {"a hex text with a non-hex digit", "INSERT INTO adresse (Libelle) VALUES (X'3G');"},
        {"a character-set introducer", "INSERT INTO adresse (Libelle) VALUES (_UTF8 'a');"},
        {"an alternative quoting", "INSERT INTO adresse (Libelle) VALUES (q'{a}');"},
        {"a hex number", "INSERT INTO matricage VALUES (0x10, 1);"},
        {"an exponent", "INSERT INTO matricage VALUES (1e3, 1);"},
        {"a sign apart from its number", "INSERT INTO matricage VALUES (- 1, 1);"},
        {"a NUL in a text", QByteArray("INSERT INTO adresse (Libelle) VALUES ('a") + '\0' + "b');"},
        {"a NUL before the end", QByteArray("INSERT INTO matricage VALUES (1, 2)") + '\0' + " DELETE FROM adresse;"},
        {"no closing ';'", "INSERT INTO matricage VALUES (1, 2)"},
        {"a lone ';'", ";"},
        {"UPDATE", "UPDATE adresse SET Libelle = 'x';"},
        {"DELETE", "DELETE FROM adresse;"},
        {"EXECUTE PROCEDURE", "EXECUTE PROCEDURE INSERT_CMSI('x', 1);"},
        {"EXECUTE BLOCK", "EXECUTE BLOCK AS BEGIN DELETE FROM adresse; END;"},
        {"DROP TABLE", "DROP TABLE adresse;"},
        {"keywords run together", "INSERTINTO matricage VALUES (1, 2);"},
        {"UPDATE OR INSERT", "UPDATE OR INSERT INTO matricage VALUES (1, 2);"},
    };
    // Columns of no particular kind are used on purpose: a refusal here cannot come from a value
    // that its column could not hold.
    DataStatementCheck check = formOnly();
    for (const Case &c : refused) {
        // Refusal() gives an empty string for an accepted statement, so the test on the beginning
        // of the text also fails if the statement gets through. Only the first line, common to
        // these refusals, is compared; what follows the line break is left free.
        const QString why = check.Refusal(c.statement);
        EXPECT_TRUE(why.startsWith(QStringLiteral("seules des insertions de données sont admises.\n"))) << c.what;
    }
}

// The columns as the built database's catalogue gives them, and a table of a SMALLINT and a BIGINT.
DataStatementCheck::Schema typedSchema()
{
    // The order of the columns counts, since rows without a column list, such as those into
    // COMPTEUR, are matched to it by position. The widths give the limits the messages below
    // quote: 4 bytes is -2147483648 to 2147483647 and 2 bytes is -32768 to 32767. COMPTEUR must
    // agree with the CREATE TABLE in EngineVerdict, or the check and the engine would be judging
    // different tables.
    return {
        {"ADRESSE",
         {column("IDADRESSE", Kind::Integer, 4, true, true), column("IDTYPE", Kind::Integer, 4),
          column("PARENT", Kind::Integer, 4), column("ADRESSE", Kind::Integer, 4), column("LIBELLE", Kind::Text, 40)}},
        {"INFOBASE",
         {column("VERSION", Kind::Text, 10), column("NUMERO", Kind::Integer, 4), column("VERSIONCONFIG", Kind::Text, 10),
          column("NOMCONFIG", Kind::Text, 40), column("NOMINSTALLATEUR", Kind::Text, 40),
          column("CREATION", Kind::Date, 0, true), column("MODIFICATION", Kind::Date, 0, true),
          column("ID", Kind::Integer, 4, true, true)}},
        {"COMPTEUR", {column("PETIT", Kind::Integer, 2), column("GRAND", Kind::Integer, 8)}},
    };
}
// Gives no date of its own for today, unlike the test of dates without a century. Each call
// returns a check that has seen no key yet.
DataStatementCheck typed()
{
    return DataStatementCheck(typedSchema());
}

// The built database with the tables above empty, to ask the engine what it makes of a row.
class EngineVerdict {
public:
    // The two tables are emptied so that a test row with key 1 cannot collide with a row the built
    // database came with, and COMPTEUR is created because only these tests have it.
    EngineVerdict()
    {
        for (const char *statement :
             {"DELETE FROM adresse;", "DELETE FROM infobase;", "CREATE TABLE compteur (Petit SMALLINT, Grand BIGINT);"}) {
            // GoogleTest's ASSERT macros return from the function and cannot be used in a
            // constructor, so a failed preparation throws, with the messages the fixture
            // collected. The test then stops there instead of reporting each row as a wrong
            // verdict.
            if (!F.Db().ExecuteSql(statement))
                throw std::runtime_error(F.Messages.Shown.join('\n').toStdString());
        }
    }

    // Whether the engine stores the row; what it stored is taken back.
    bool Takes(const QByteArray &statement)
    {
        // The batch must be open before the statement runs and stays in scope until the result is
        // known. Taking the row back matters because most rows use the same key: one left behind
        // would make the engine refuse the next row as a duplicate, whatever its value.
        FireBEmbed::Batch batch(F.Db());
        return F.Db().ExecuteInOpenTransaction(statement);
    }

private:
    // One database for the life of the object, so the rows of a test share it and depend on
    // Takes() leaving nothing behind.
    DatabaseFixture F;
};

// The literal goes in exactly as given, with its quotes or X'' prefix supplied by the caller, so a
// test decides the spelling as well as the value. IDADRESSE is filled because it is the key and
// may not be NULL; the columns left out may be.
QByteArray label(const QByteArray &literal)
{
    return "INSERT INTO adresse (IDAdresse, Libelle) VALUES (1, " + literal + ");";
}
// Aims at IDTYPE, a nullable INTEGER outside the key, so the verdict depends on the value alone
// and not on a rule about NULL or duplicates.
QByteArray type(const QByteArray &literal)
{
    return "INSERT INTO adresse (IDAdresse, IdType) VALUES (1, " + literal + ");";
}
// MODIFICATION and ID may not be NULL, so they always get a valid value here; a refusal can then
// come only from the version or the creation date under test.
QByteArray header(const QByteArray &version, const QByteArray &creation)
{
    return "INSERT INTO infobase (Version, Creation, Modification, ID) VALUES (" + version + ", " + creation +
           ", '2026-12-17', 1);";
}
// The version is a fixed text that fits its column, which leaves the creation date as the only
// thing to judge.
QByteArray created(const QByteArray &literal)
{
    return header("'1.01'", literal);
}
// GRAND is left out, which is allowed as it may be NULL, so that only the SMALLINT is judged.
QByteArray small(const QByteArray &literal)
{
    return "INSERT INTO compteur (Petit) VALUES (" + literal + ");";
}
// The BIGINT counterpart of small(), with PETIT left out.
QByteArray big(const QByteArray &literal)
{
    return "INSERT INTO compteur (Grand) VALUES (" + literal + ");";
}

// Each row must pass twice, in the check and in the engine. A row that only the check accepted
// would be one the engine refuses in the middle of a load.
TEST(DataStatementCheck, AcceptsEveryValueItsColumnHolds)
{
    // Many rows sit exactly on a limit. 39 letters and a doubled quote make 40 characters;
    // -1234567.5 is 10 characters for a column of 10; 2147483647.4 rounds down to the largest
    // INTEGER. Three blanks, 48 zeros and a 7 make the 52 characters read for a number, the blanks
    // after them not counting, and 92 blanks before a 10-character date make 102. '3276.70'
    // gathers 327670, too large for a SMALLINT but within the INTEGER used for gathering, and its
    // value then rounds to 3277.
    const Case accepted[] = {
        {"a label of 40 characters", label("'" + QByteArray(40, 'a') + "'")},
        {"a label of 40 characters and blanks, which the engine drops", label("'" + QByteArray(40, 'a') + "   '")},
        {"a label of 40 bytes in hex", label("X'" + QByteArray(40, 'a').toHex() + "'")},
        {"a doubled quote counts once", label("'" + QByteArray(39, 'a') + "'''")},
        {"a number as a text, as the engine writes it", header("-1234567.5", "'2026-12-17'")},
        {"the integer's limits", "INSERT INTO adresse (IDAdresse, IdType, Parent) VALUES (2147483647, -2147483648, 0);"},
        {"decimals rounded within the limits",
         "INSERT INTO adresse (IDAdresse, IdType, Parent) VALUES (1, 2147483647.4, -2147483648.4);"},
        {"numbers as texts", "INSERT INTO adresse (IDAdresse, IdType, Parent, Adresse) VALUES ('12', ' +12 ', '1e3', '-1.5');"},
        {"hex numbers as texts", "INSERT INTO adresse (IDAdresse, IdType, Parent) VALUES ('0x10', '0xFFFFFFFF', ' 0x7FFFFFFF ');"},
        {"NULL where it is allowed", "INSERT INTO adresse VALUES (1, NULL, NULL, NULL, NULL);"},
        {"a SMALLINT and a BIGINT at their limits", "INSERT INTO compteur VALUES (-32768, 9223372036854775807);"},
        {"the date as the save writes it", created("'2026-12-17'")},
        {"a leap day", created("'2024-02-29'")},
        {"a date between blanks", created("' 2026-1-5\t'")},
        {"a date in hex", created("X'323032362D31322D3137'")},
        {"a date with slashes", created("'2026/12/17'")},
        {"a day first", created("'17.12.2026'")},
        {"a month first", created("'12/17/2026'")},
        {"a month by its name", created("'17-DEC-2026'")},
        {"a date by a word", created("'today'")},
        // The digits of a number in a text are gathered, point left out, into the column's integer
        // before the point and the exponent apply: these stay within it.
        {"a text with decimals whose digits stay within the integer", type("'214748364.0'")},
        {"a text with an exponent", type("'1e9'")},
        {"a text with decimals, rounded", type("'1.5'")},
        {"a negative text whose digits reach the integer's lowest", type("'-214748364.8'")},
        {"a point with no digit before it", type("'-.5'")},
        {"leading zeros, which gather nothing", type("'0000000000000000000000000000000000000000000000000001'")},
        {"a text of 52 characters and spaces after them", type("'   " + QByteArray(48, '0') + "7" + QByteArray(20, ' ') + "'")},
        {"the largest exponent the engine reads", type("'0e3275'")},
        {"the largest negative exponent the engine reads", type("'1e-3275'")},
        {"a SMALLINT's text, gathered as an INTEGER's", small("'3276.70'")},
        {"a BIGINT's text whose digits reach its largest", big("'922337203685477580.7'")},
        {"a BIGINT's text whose digits reach its lowest", big("'-922337203685477580.8'")},
        {"a BIGINT's text past an INTEGER", big("'2147483647.4'")},
        // Dates in the other spellings the engine reads.
        {"a month first, after a point", created("'17/12.2026'")},
        {"a month by its whole name", created("'17-December-2026'")},
        {"a month by its name, first", created("'DEC-17-2026'")},
        {"a month by its name after the year", created("'2026-DEC-17'")},
        {"parts between blanks", created("'17 Dec 2026'")},
        {"parts run together", created("'17DEC2026'")},
        {"commas and colons", created("'2026,12:17'")},
        {"blanks around a separator", created("'2026 -12- 17'")},
        {"no year: this year's", created("'12/17'")},
        {"no year, after a point", created("'17.12.'")},
        {"a year of two digits", created("'12/17/26'")},
        {"a year of one digit", created("'1.1.1'")},
        {"a year of three digits", created("'999-12-17'")},
        {"a word of the clock and one character", created("'TODAY.'")},
        {"a word of the clock after parts", created("'12-17-tomorrow'")},
        {"a date of 102 characters", created("'" + QByteArray(92, ' ') + "2026-12-17'")},
    };
    EngineVerdict engine;
    for (const Case &c : accepted) {
        // A new check for every row, because a check remembers the keys it accepted and most rows
        // use key 1: with a shared one the second row would be refused as a duplicate.
        DataStatementCheck check = typed();
        // Comparing the reason with an empty string, rather than calling Accepts(), makes a
        // failure print why the row was refused.
        EXPECT_EQ(check.Refusal(c.statement), QString()) << c.what;
        EXPECT_TRUE(engine.Takes(c.statement)) << c.what;
    }
}

TEST(DataStatementCheck, RefusesAValueItsColumnCannotHoldAndSaysWhere)
{
    // The expected reason is the whole message, so a change of wording in the check must be
    // repeated here.
    struct Refused {
        const char *what;
        QByteArray statement;
        QString why;
    };
    // The messages quote the literal back as the statement writes it, so the same 41 letters are
    // needed in the statement and in the expected text.
    const QString fortyOne = QString(41, QLatin1Char('a'));
    // For a value that is a number but lies outside the column once rounded: 2147483647.5 becomes
    // 2147483648, one too many. The %1 takes the literal with its quotes if it has them, so
    // 2147483648 and '2147483648' give different texts.
    const QString integer = QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier de "
                                           "-2147483648 à 2147483647 ; la valeur %1 en sort.");
    // For a text that cannot be read as a number at all. A tab in the value is shown as a blank,
    // which is why the row with '\t5' expects ' 5'. Blanks around a number are accepted, but a tab
    // before it is not, although a date may have one after it.
    const QString notInteger =
        QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier ; la valeur %1 n'en est pas un.");
    // The plain message, for a value that cannot be split into a date's parts, or one that starts
    // with the year and names a day that does not exist.
    const QString notDate = QStringLiteral(
        "la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur %1 n'en est pas une.");
    // Given when the parts were read day first, which a point as either separator brings about: in
    // '12.17/2026' the 17 is then the month. A month's name after the day has the same effect, as
    // in '17-DEC-02026'.
    const QString dayFirst = QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la "
                                            "valeur %1 n'en est pas une : la base de données la lit jour, mois, année.");
    // Given when three numbers without a point and without the year in front were read month
    // first: '17/12/2026' fails on month 17, while '17/12.2026' is accepted in the test above
    // because of its point.
    const QString monthFirst = QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; "
                                              "la valeur %1 n'en est pas une : la base de données la lit mois, jour, "
                                              "année.");
    // For a number in a text whose value may fit but whose digits, taken without point and
    // exponent, do not. '5000000000e-9' is worth 5, yet its digits make 5000000000, above
    // 2147483647. %3 and %4 are the column's limits and %7 the limit of the gathering, which
    // differ for a SMALLINT as its digits are gathered as an INTEGER's.
    const QString gathered =
        QStringLiteral("la colonne %1 de la table %2 tient un nombre entier de %3 à %4 ; la base de données lit "
                       "d'abord les chiffres de la valeur %5 sans le point ni l'exposant, soit %6, et n'en lit pas "
                       "plus de %7 : écrivez ce nombre sans décimales ni exposant.");
    // The limit is a parameter because it depends on the sign: the digits of a negative number may
    // reach 2147483648, one more than those of a positive one. So '-214748364.9', which gathers
    // 2147483649, is refused, while '-214748364.8' is among the accepted rows. The digits are
    // given without their sign.
    const auto gatheredInteger = [&gathered](const char *value, const char *digits, const char *most) {
        return gathered.arg("IDTYPE", "ADRESSE", "-2147483648", "2147483647", value, digits, most);
    };
    // 52 zeros and a 1 make 53 characters, the quotes not counted. The value is only 1, so nothing
    // but the length can cause the refusal.
    const QString longNumber = QLatin1Char('\'') + QString(52, QLatin1Char('0')) + QStringLiteral("1'");
    // Blanks are dropped from a label only at its very end: 40 letters, two blanks and a point
    // count as 43. A long value is cut in the message, so the date of 103 characters is quoted as
    // its opening quote, 58 blanks and an ellipsis, whereas the number of 53 characters is still
    // quoted whole. '0e3276' is zero and is refused for its exponent alone, and '0xFFFF' is 65535,
    // above the 32767 of a SMALLINT.
    const Refused cases[] = {
        {"a label of 41 characters", label("'" + QByteArray(41, 'a') + "'"),
         QStringLiteral("la colonne LIBELLE de la table ADRESSE tient au plus 40 caractères ; la valeur '%1' en a 41.")
             .arg(fortyOne)},
        {"a label of 40 characters and a byte that is no blank", label("'" + QByteArray(40, 'a') + "  .'"),
         QStringLiteral("la colonne LIBELLE de la table ADRESSE tient au plus 40 caractères ; la valeur '%1  .' en a "
                        "43.")
             .arg(QString(40, QLatin1Char('a')))},
        {"a number longer than its text column", header("12345678901", "'2026-12-17'"),
         QStringLiteral("la colonne VERSION de la table INFOBASE tient au plus 10 caractères ; la valeur 12345678901 "
                        "en a 11.")},
        {"a number of more digits than the engine reads, given to a text",
         header("12345678901234567890123", "'2026-12-17'"),
         QStringLiteral("le nombre 12345678901234567890123 donné à la colonne VERSION de la table INFOBASE a plus de "
                        "chiffres que n'en lit la base de données.")},
        {"an integer of 23 digits", type("12345678901234567890123"), integer.arg("12345678901234567890123")},
        {"one past the integer", type("2147483648"), integer.arg("2147483648")},
        {"one below it", type("-2147483649"), integer.arg("-2147483649")},
        {"a decimal that rounds past it", type("2147483647.5"), integer.arg("2147483647.5")},
        {"a text past it", type("'2147483648'"), integer.arg("'2147483648'")},
        {"a hex text past it", type("'0x1234567890'"), integer.arg("'0x1234567890'")},
        {"an exponent past it", type("'1e10'"), integer.arg("'1e10'")},
        {"a SMALLINT one past", "INSERT INTO compteur (Petit) VALUES (32768);",
         QStringLiteral("la colonne PETIT de la table COMPTEUR tient un nombre entier de -32768 à 32767 ; la valeur "
                        "32768 en sort.")},
        {"a BIGINT of 23 digits", "INSERT INTO compteur (Grand) VALUES (-12345678901234567890123);",
         QStringLiteral("la colonne GRAND de la table COMPTEUR tient un nombre entier de -9223372036854775808 à "
                        "9223372036854775807 ; la valeur -12345678901234567890123 en sort.")},
        {"text in a number column", type("'not a number'"), notInteger.arg("'not a number'")},
        {"an empty text in a number column", type("''"), notInteger.arg("''")},
        {"a decimal comma", type("'1,5'"), notInteger.arg("'1,5'")},
        {"a sign apart from its digits", type("'- 5'"), notInteger.arg("'- 5'")},
        {"a tab before the digits", type("'\t5'"), notInteger.arg("' 5'")},
        {"a month 13", created("'2026-13-45'"), notDate.arg("'2026-13-45'")},
        {"February 30th", created("'2026-02-30'"), notDate.arg("'2026-02-30'")},
        {"a leap day of a common year", created("'2023-02-29'"), notDate.arg("'2023-02-29'")},
        {"year 0", created("'0000-01-01'"), notDate.arg("'0000-01-01'")},
        {"a year of five digits", created("'02026-12-17'"), notDate.arg("'02026-12-17'")},
        {"a month of three digits", created("'2026-012-17'"), notDate.arg("'2026-012-17'")},
        {"a time after the date", created("'2026-12-17 10:11:12'"), notDate.arg("'2026-12-17 10:11:12'")},
        {"a date in words", created("'hier'"), notDate.arg("'hier'")},
        {"an empty date", created("''"), notDate.arg("''")},
        {"a number as a date", created("20261217"), notDate.arg("20261217")},
        {"a day that is no day, read day first", created("'32.12.2026'"), dayFirst.arg("'32.12.2026'")},
        {"a month that is no month, read month first", created("'13/13/2026'"), monthFirst.arg("'13/13/2026'")},
        {"a day first, read month first", created("'17/12/2026'"), monthFirst.arg("'17/12/2026'")},
        {"a month first, read day first after a point", created("'12.17/2026'"), dayFirst.arg("'12.17/2026'")},
        {"a word that names no month", created("'Foo-12-2026'"), notDate.arg("'Foo-12-2026'")},
        {"a month's name of two letters", created("'17-DE-2026'"), notDate.arg("'17-DE-2026'")},
        {"a month's name too long", created("'17-DECEMBERX-2026'"), notDate.arg("'17-DECEMBERX-2026'")},
        {"a leap day of a common year, read month first", created("'02/29/2023'"), monthFirst.arg("'02/29/2023'")},
        {"a year of five digits after the month's name", created("'17-DEC-02026'"), dayFirst.arg("'17-DEC-02026'")},
        {"a year alone", created("'2026'"), notDate.arg("'2026'")},
        {"no day after the year", created("'2026-12'"), notDate.arg("'2026-12'")},
        {"a separator after the day", created("'2026-12-17-'"), notDate.arg("'2026-12-17-'")},
        {"a word of the clock and more", created("'TODAY x'"), notDate.arg("'TODAY x'")},
        {"a word of the clock after a month's name", created("'17-DEC-TODAY'"), notDate.arg("'17-DEC-TODAY'")},
        {"a date of 103 characters", created("'" + QByteArray(93, ' ') + "2026-12-17'"),
         QStringLiteral("la colonne CREATION de la table INFOBASE tient une date (AAAA-MM-JJ) ; la valeur '%1… a 103 "
                        "caractères et la base de données n'en lit que 102 pour une date.")
             .arg(QString(58, QLatin1Char(' ')))},
        {"a text with decimals whose digits pass the integer", type("'2147483647.4'"),
         gatheredInteger("'2147483647.4'", "21474836474", "2147483647")},
        {"a text with a zero decimal whose digits pass the integer", type("'2147483646.0'"),
         gatheredInteger("'2147483646.0'", "21474836460", "2147483647")},
        {"a small number with many decimals", type("'100000.00000'"),
         gatheredInteger("'100000.00000'", "10000000000", "2147483647")},
        {"a small number with a negative exponent", type("'5000000000e-9'"),
         gatheredInteger("'5000000000e-9'", "5000000000", "2147483647")},
        {"a negative text with a zero decimal at the integer's lowest", type("'-2147483648.0'"),
         gatheredInteger("'-2147483648.0'", "21474836480", "2147483648")},
        {"a negative text whose digits pass the integer's lowest", type("'-214748364.9'"),
         gatheredInteger("'-214748364.9'", "2147483649", "2147483648")},
        {"a SMALLINT's text, gathered as an INTEGER's", small("'100000.00000'"),
         gathered.arg("PETIT", "COMPTEUR", "-32768", "32767", "'100000.00000'", "10000000000", "2147483647")},
        {"a BIGINT's text whose digits pass its largest", big("'922337203685477580.8'"),
         gathered.arg("GRAND", "COMPTEUR", "-9223372036854775808", "9223372036854775807", "'922337203685477580.8'",
                      "9223372036854775808", "9223372036854775807")},
        {"a number in a text of 53 characters", type(longNumber.toLatin1()),
         QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier ; la valeur %1 a 53 caractères "
                        "et la base de données n'en lit que 52 pour un nombre : retirez les blancs et les zéros du "
                        "début.")
             .arg(longNumber)},
        {"an exponent the engine does not read", type("'0e3276'"),
         QStringLiteral("la colonne IDTYPE de la table ADRESSE tient un nombre entier de -2147483648 à 2147483647 ; la "
                        "base de données ne lit pas d'exposant au-delà de 3275 dans la valeur '0e3276' : écrivez ce "
                        "nombre sans exposant.")},
        {"a SMALLINT's hex text past it", small("'0xFFFF'"),
         QStringLiteral("la colonne PETIT de la table COMPTEUR tient un nombre entier de -32768 à 32767 ; la valeur "
                        "'0xFFFF' en sort.")},
        {"NULL where none is allowed", created("NULL"),
         QStringLiteral("la colonne CREATION de la table INFOBASE ne peut pas rester vide ; la ligne lui donne NULL.")},
        {"no value where none is allowed", "INSERT INTO infobase (Version, Modification, ID) VALUES ('1.01', '2026-12-17', 1);",
         QStringLiteral("la colonne CREATION de la table INFOBASE ne peut pas rester vide ; la ligne ne lui donne "
                        "aucune valeur.")},
    };
    EngineVerdict engine;
    for (const Refused &c : cases) {
        // Here too each row gets its own check, so that the reason given is never a key seen in an
        // earlier row.
        DataStatementCheck check = typed();
        EXPECT_EQ(check.Refusal(c.statement), c.why) << c.what;
        // The other half of the agreement: if the engine took the row, the check would be keeping
        // out data that loads.
        EXPECT_FALSE(engine.Takes(c.statement)) << c.what;
    }
}

// A date without a year is this year's, and a year of two digits lies within 50 years of today, as
// the engine's clock places them: on the day the check is given, February 29th is a date or none.
TEST(DataStatementCheck, PlacesADateWithoutItsCenturyByToday)
{
    // The day is part of the case, so the result does not change with the date on which the tests
    // run. The engine is not asked here, since it goes by its own clock.
    struct Dated {
        const char *what;
        QDate today;
        QByteArray date;
        bool accepted;
    };
    // February 29th reveals which year was chosen, as it exists only in leap years. 2000 is one,
    // being divisible by 400, and 1900 is not, so '02/29/00' tells the two apart. The years 76 and
    // 77 give the same answer in either century: 1976 and 2076 are both leap years, 1977 and 2077
    // are not.
    const Dated cases[] = {
        {"no year, in a common year", QDate(2026, 12, 18), "'02/29'", false},
        {"no year, in a leap year", QDate(2028, 1, 1), "'02/29'", true},
        {"no year, day first, in a leap year", QDate(2028, 1, 1), "'29.02'", true},
        {"00 is 2000 until 2050", QDate(2049, 12, 31), "'02/29/00'", true},
        {"00 is 1900 from 2050", QDate(2050, 1, 1), "'02/29/00'", false},
        {"00 is 2000 again from 2051", QDate(2051, 1, 1), "'29.02.00'", true},
        {"a leap year of two digits", QDate(2026, 12, 18), "'29.02.76'", true},
        {"a common year of two digits", QDate(2026, 12, 18), "'29.02.77'", false},
    };
    for (const Dated &c : cases) {
        // Calls the constructor directly because typed() has no way to pass a day.
        DataStatementCheck check(typedSchema(), c.today);
        EXPECT_EQ(check.Accepts(created(c.date)), c.accepted) << c.what;
    }
}

// A load empties every table first, so no two rows of one file may share a primary key, whichever
// way the file writes it.
TEST(DataStatementCheck, RefusesAPrimaryKeyGivenTwice)
{
    // This test shares one check on purpose: the keys remembered from one call to the next are
    // what it examines, so the order of the calls matters.
    DataStatementCheck check = typed();
    // Key 12 is the one every spelling in the loop below must collide with. ASSERT stops the test
    // if it is not accepted, as the refusals expected later would then have no cause.
    ASSERT_TRUE(check.Accepts("INSERT INTO adresse (IDAdresse, Libelle) VALUES (12, 'a');"));
    // The label is the same as in the row before, which shows that only the key column is
    // compared.
    EXPECT_TRUE(check.Accepts("INSERT INTO adresse (IDAdresse, Libelle) VALUES (13, 'a');")) << "another key";
    // ID is the key of INFOBASE and receives 12 as well: keys are remembered for each table apart.
    EXPECT_TRUE(check.Accepts("INSERT INTO infobase (Version, Creation, Modification, ID) VALUES ('1.01', '2026-12-17', "
                              "'2026-12-17', 12);"))
        << "another table";
    // COMPTEUR has no key column, so this row and its exact copy after it must both pass.
    EXPECT_TRUE(check.Accepts("INSERT INTO compteur VALUES (1, 1);"));
    EXPECT_TRUE(check.Accepts("INSERT INTO compteur VALUES (1, 1);")) << "a table without a key";
    // A row refused for another reason keeps no key.
    EXPECT_FALSE(check.Accepts("INSERT INTO adresse (IDAdresse, IdType) VALUES (14, 'x');"));
    // Passes only if the refused row before it did not leave 14 behind; a key recorded before all
    // the values were judged would make this a duplicate.
    EXPECT_TRUE(check.Accepts("INSERT INTO adresse (IDAdresse, IdType) VALUES (14, 1);"));

    // Every spelling ends as the integer 12 once converted for the column: 12.4 rounds down, 11.5
    // rounds up, '0xC' is hexadecimal and '1.2e1' is 1.2 times 10. Comparing the literals as
    // written would miss all but the first.
    for (const char *twelve : {"12", "+012", "'12'", "' 12 '", "12.4", "11.5", "'0xC'", "'1.2e1'"}) {
        // The message names the key as this row spells it, not as the integer it became.
        EXPECT_EQ(check.Refusal(QByteArray("INSERT INTO adresse (IDAdresse, Libelle) VALUES (") + twelve + ", 'b');"),
                  QStringLiteral("la table ADRESSE reçoit deux lignes de même clé : IDADRESSE = %1.").arg(twelve))
            << twelve;
    }
}

TEST(DataStatementCheck, RefusesAStatementLongerThanTheEngineTakes)
{
    // The statement is built around a label of variable length, so that its total size can be
    // placed exactly on the limit.
    const QByteArray head = "INSERT INTO adresse (Libelle) VALUES ('";
    const QByteArray tail = "');";
    // The limit covers the whole statement, from INSERT to the ';', so the label gets what remains
    // after the head and the tail.
    const qsizetype fits = DataStatementCheck::kMaxStatementBytes - head.size() - tail.size();
    // The schema without types is needed here: in typed() LIBELLE holds 40 characters, and the
    // long label would be refused for that instead of for the size of the statement.
    DataStatementCheck check = formOnly();
    // Exactly kMaxStatementBytes bytes still pass; the next line adds a single byte and must fail.
    EXPECT_TRUE(check.Accepts(head + QByteArray(fits, 'a') + tail));
    EXPECT_FALSE(check.Accepts(head + QByteArray(fits + 1, 'a') + tail));
}

} // namespace
