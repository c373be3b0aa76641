// The data-only rule of project files, case by case: what a project file may hold is one row of
// data per statement, and nothing that makes the engine do anything else.
#include "DataStatementCheck.h"

#include <gtest/gtest.h>

namespace {

const DataStatementCheck kCheck({
    {"ADRESSE", {"IDADRESSE", "IDTYPE", "PARENT", "ADRESSE", "LIBELLE"}},
    {"MATRICAGE", {"ADRESSEMAITRE", "ADRESSEESCLAVE"}},
    {"INFOBASE", {"VERSION", "CREATION"}},
});

struct Case {
    const char *what;
    QByteArray statement;
};

TEST(DataStatementCheck, AcceptsOneRowOfLiterals)
{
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
    for (const Case &c : accepted)
        EXPECT_TRUE(kCheck.Accepts(c.statement)) << c.what;
}

TEST(DataStatementCheck, RefusesEverythingElse)
{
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
    for (const Case &c : refused)
        EXPECT_FALSE(kCheck.Accepts(c.statement)) << c.what;
}

TEST(DataStatementCheck, RefusesAStatementLongerThanTheEngineTakes)
{
    const QByteArray head = "INSERT INTO adresse (Libelle) VALUES ('";
    const QByteArray tail = "');";
    const qsizetype fits = DataStatementCheck::kMaxStatementBytes - head.size() - tail.size();
    EXPECT_TRUE(kCheck.Accepts(head + QByteArray(fits, 'a') + tail));
    EXPECT_FALSE(kCheck.Accepts(head + QByteArray(fits + 1, 'a') + tail));
}

} // namespace
