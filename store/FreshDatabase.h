#pragma once

#include "UniqueFd.h"

#include <QDateTime>
#include <QString>

#include <optional>

#include <sys/types.h>

// Which file a path named when it was looked at: a file put at the same name since is another
// file, whatever it holds.
struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
std::optional<FileIdentity> IdentityOf(const QString &path);

// A copy of the program's database made in a data folder under a name of its own, to be tried
// (by the caller's probe) before it takes the working database's place: at the first start of the
// folder, or in place of a working database found damaged. The copy is removed with the object
// unless it was put in place. Until then the object holds it with a lock of its own, which the
// engine that tries it does not meet: an editor ended on the way (a signal) leaves its copy
// behind, and the next start removes the copies nobody holds (RemoveLeftovers), never one that
// another SolvanePc is still making, trying or about to put in place.
//
// Every SolvanePc's engine holds its working database with an exclusive lock on the file (flock)
// for as long as it has it open; the replacement takes the same lock on the file it found damaged,
// so that it never renames a database another SolvanePc works in, and two SolvanePc that replace
// at once do it one after the other.
class FreshDatabase {
public:
    FreshDatabase(const QString &dataFolder, const QString &programDatabase);
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase &) = delete;
    FreshDatabase &operator=(const FreshDatabase &) = delete;

    // Removes the copies left in the data folder by editors that were ended before they put theirs
    // in place or removed it, the default script's ("000.sql.Ab12Cd") with the database's, never one
    // still held by its maker; the number removed.
    static int RemoveLeftovers(const QString &dataFolder);

    // The copy, to be tried; empty when it could not be made, which Failure says in French.
    QString Path() const { return Copy; }
    QString Failure() const { return Why; }

    enum class Outcome {
        Placed,   // the copy is the working database now
        InUse,    // another SolvanePc holds the folder's database, or has put its own in place
        Failed,   // said in Why; the working database is as it was
    };
    struct Result {
        Outcome Done = Outcome::Failed;
        QString KeptAs; // the damaged database's new name, when it was set aside
        QString Why;
    };

    // The first start of the folder: the copy becomes the working database, unless a file came
    // to that name meanwhile (another SolvanePc seeded it: InUse, and that file stays).
    Result PlaceAsWorking();

    // Sets the working database aside under a dated name chosen as it is renamed (never one that
    // is taken: "kaldorenDB-endommagee-20261217-172500.FDB", then "-2", "-3"...) and puts the copy
    // in its place; only when the file at the working name is still the one found damaged and no
    // other SolvanePc holds it (InUse otherwise, and nothing is renamed). When the copy cannot be
    // put in place, the damaged file goes back to its name.
    Result ReplaceWorking(const FileIdentity &foundDamaged, const QDateTime &when);

private:
    QString Working() const;

    QString Folder;
    QString ProgramName;
    QString Copy;
    UniqueFd Held; // the copy, with its lock, until it is put in place or removed
    QString Why;
};
