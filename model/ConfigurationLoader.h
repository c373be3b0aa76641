#pragma once

#include "TableRows.h"

#include <QString>
#include <QStringList>

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class TAdresse;
class TForm1;

// Builds the equipment tree from the database: one node per adresse row of the kind its row
// names, in its parent's slots at its number, with labels, options and kinds from the per-kind
// tables, then the links of matricage. The rows are read whole, table by table, in one
// transaction. Nothing read is trusted: rows out of their kind's range, taken places (the lower
// IDAdresse keeps the place), rows under the wrong kind of parent and links naming a missing or
// unlinkable node are left out, and so are the rows of the per-kind tables and the line devices
// that belong to no loaded node of their kind.
//
// What the tree leaves out is then taken out of the database, in one transaction, so that what a
// later save writes and a later add or move finds is what the tree shows: rows an older file kept
// of deleted elements would otherwise come back to life under a new element that takes their
// identifier. New identifiers then follow the highest that stays, whatever a leftover held. One
// message names what the installer had configured and loses (an element with its subtree, a
// link); the leftovers of old deletions go without a word.
class ConfigurationLoader {
public:
    enum class Result {
        Loaded,
        Unreadable,   // the database could not be read: the tree is empty (said)
        LeftRowsStay, // the rows left out could not be taken out of the database (said)
    };

    explicit ConfigurationLoader(TForm1 &form);
    ~ConfigurationLoader();

    Result Load();

private:
    // Why a row is not loaded; None when it was.
    enum class Refusal { None, BadIdentifier, OutOfRange, PlaceTaken, WrongKind, UnknownPort, UgaOffSlots };

    // Indexes the rows by parent and by identifier; false when the database could not be read.
    bool ReadTables();
    void LoadNode(int parentId, TAdresse *parent);
    // Whether the row's number lies in low to high and the parent's slot is free.
    static Refusal CheckPlace(const AddressRow &row, int low, int high, const TAdresse &parent, int slot);
    Refusal LoadChild(const AddressRow &row, TAdresse *parent);
    Refusal LoadRoot(const AddressRow &row);
    Refusal LoadInCmsi(const AddressRow &row, TAdresse &cmsi);
    Refusal LoadModule(const AddressRow &row, TAdresse &bus);
    Refusal LoadChannel(const AddressRow &row, TAdresse &module);
    Refusal LoadRackMember(const AddressRow &row, TAdresse &rack);
    Refusal LoadZone(const AddressRow &row, TAdresse &ecs);
    // Rows of the per-kind tables and line devices whose node was not loaded.
    void FindRowsOfNoNode();
    void LinkNodes();
    void ShowWhatIsLeftOut() const;

    // The installer's name of a row that was not loaded, with where it stood.
    QString RowName(const AddressRow &row, const TAdresse *parent) const;

    // An element the installer configured that the tree cannot hold. Named once the tree is
    // whole: the place of a function is its position in its rack, known only then.
    struct LostElement {
        AddressRow Row;
        const TAdresse *Parent;
        Refusal Why;
        bool HoldsMore; // elements or line devices below it go with it
    };

    TForm1 &Form;
    std::unordered_map<int, std::vector<AddressRow>> Children; // by parent id, by ascending id
    std::unordered_map<int, ChannelModeRow> Channels;
    std::unordered_map<int, FonctionTypeRow> Fonctions;
    std::unordered_map<int, bool> ZoneTempo;
    std::unordered_map<int, int> EcsPort;
    std::unordered_map<int, CmsiOptionsRow> Cmsi;
    std::vector<LinkRow> LinkRows;
    std::unordered_map<int, int> DevicesOf; // line devices by parent id
    // Channels, functions, UGA and zones by identifier; identifiers come from the file and may be
    // anywhere in the range of an integer.
    std::unordered_map<int, TAdresse *> Table;
    // Every loaded node's identifier with its adresse.IdType.
    std::unordered_map<int, int> Loaded;

    // What the tree leaves out.
    LeftOutRows LeftOut;
    // Rows that need no word: the per-kind rows, line devices and links that belong to no loaded
    // element, rows under no loaded parent.
    int Leftovers = 0;
    // What the installer configured and the tree cannot hold.
    std::vector<LostElement> LostElements;
    QStringList LostLinks;
};
