#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TAdresse;
class TForm1;

// Builds the equipment tree from the database: one node per adresse row of the kind its row
// names, in its parent's slots at its number, with labels, options and kinds from the per-kind
// tables, then the links of matricage. The rows are read table by table in a few queries and
// nothing is written. Nothing read is trusted: rows out of their kind's range, taken places,
// rows under the wrong kind of parent and links naming a missing or unlinkable node are left
// out, and one message says so at the end.
class ConfigurationLoader {
public:
    explicit ConfigurationLoader(TForm1 &form);
    ~ConfigurationLoader();

    // False (with a message) when the database could not be read; the tree is then empty.
    bool Load();
    int SkippedRows() const { return Skipped; }

private:
    struct AddressRow {
        int Id;
        int Type;
        int Number;
        QByteArray Label;
    };
    struct ChannelRow {
        int ModeId = -1;
        bool Reboucle = false;
        QByteArray ModeType;
        QByteArray OutputMode;
    };
    struct FonctionRow {
        int Type = 0;
        int Temporisation = 0;
    };
    struct CmsiRow {
        int Sortie12 = 0, BlocETEhiver = 0, MaskAno = 0, MaskDgt = 0;
        QByteArray Code2, Code3;
    };

    bool ReadTables();
    // Each row of the select split into count fields and handed over; a row that does not split
    // or that the handler refuses counts as skipped. False when the read failed.
    bool ReadRows(const QByteArray &select, int count, const std::function<bool(const QByteArrayList &)> &use);
    void LoadNode(int parentId, TAdresse *parent);
    bool LoadChild(const AddressRow &row, TAdresse *parent);
    void LinkNodes();

    TForm1 &Form;
    std::unordered_map<int, std::vector<AddressRow>> Children; // by parent id, database order
    std::unordered_map<int, ChannelRow> Channels;
    std::unordered_map<int, FonctionRow> Fonctions;
    std::unordered_map<int, bool> ZoneTempo;
    std::unordered_map<int, int> EcsPort;
    std::unordered_map<int, CmsiRow> Cmsi;
    std::vector<std::pair<int, int>> LinkRows; // master, slave
    int MaxId = -1;
    // Channels, functions, UGA and zones by identifier; identifiers come from the file and may be
    // anywhere in the range of an integer.
    std::unordered_map<int, TAdresse *> Table;
    std::unordered_set<int> Seen;
    int Skipped = 0;
};
