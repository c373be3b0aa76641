#pragma once

#include <QString>

// Damage done by a test to its own copy of the built database, page by page, as a disk or a
// crash might leave it. The pages are found by their kind in the file's page headers, so that a
// change of the schema moves them without changing what each damage does.
enum class Damage {
    HeaderErased,        // page 0 zeroed: the engine refuses the file as no database
    SchemaPagesErased,   // every data page of RDB$RELATION_FIELDS zeroed: the file opens, and the
                         // first read of the schema finds a page of the wrong kind
    IndexPagesScrambled, // the bodies of the index pages overwritten with fixed noise: the engine
                         // crashes on its first reads
    NextTransactionZero, // the header's next transaction set to 0: the engine stops its open on an
                         // internal check, then hangs in its own end
    RelationsScrambled,  // 40 bytes of the rows of RDB$RELATIONS overwritten with fixed noise (seed
                         // 1): the engine refuses the file at the attach itself, with a code it
                         // does not count as damage ("Malformed string")
};

// Damages the database file in place; false when it could not be read or written, or holds no
// page of the kind.
bool DamageDatabase(const QString &file, Damage damage);
