#pragma once

#include "TableRows.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class TAdresse;
class TForm1;

// Builds the equipment tree from the database: one node per adresse row of the kind its row
// names, in its parent's slots at its number, with labels, options and kinds from the per-kind
// tables, then the links of matricage. The rows are read whole, table by table, in one
// transaction, and nothing is written. Nothing read is trusted: rows out of their kind's range,
// taken places, rows under the wrong kind of parent and links naming a missing or unlinkable node
// are left out, and so are the rows of the per-kind tables and the line devices that belong to no
// loaded node of their kind; one message says how many rows were left out, at the end.
class ConfigurationLoader {
public:
    explicit ConfigurationLoader(TForm1 &form);
    ~ConfigurationLoader();

    // False (with a message) when the database could not be read; the tree is then empty.
    bool Load();

private:
    // Indexes the rows by parent and by identifier; false when the database could not be read.
    bool ReadTables();
    void LoadNode(int parentId, TAdresse *parent);
    bool LoadChild(const AddressRow &row, TAdresse *parent);
    // Rows of the per-kind tables and line devices whose node was not loaded.
    void CountRowsOfNoNode();
    void LinkNodes();

    TForm1 &Form;
    std::unordered_map<int, std::vector<AddressRow>> Children; // by parent id, database order
    std::unordered_map<int, ChannelModeRow> Channels;
    std::unordered_map<int, FonctionTypeRow> Fonctions;
    std::unordered_map<int, bool> ZoneTempo;
    std::unordered_map<int, int> EcsPort;
    std::unordered_map<int, CmsiOptionsRow> Cmsi;
    std::vector<LinkRow> LinkRows;
    std::vector<int> DeviceParents;
    // Channels, functions, UGA and zones by identifier; identifiers come from the file and may be
    // anywhere in the range of an integer.
    std::unordered_map<int, TAdresse *> Table;
    // Every loaded node's identifier with its adresse.IdType.
    std::unordered_map<int, int> Loaded;
    int Skipped = 0;
};
