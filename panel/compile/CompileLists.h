#pragma once

#include <array>
#include <unordered_map>
#include <vector>

class TAdresse;
class TCMSI;
class TRack;
class TRTX4;
class TVoieTrans;

// The order in which the image numbers a CMSI's elements, fixed once per compile: the functions
// and UGA (racks 1 to 30, then rack 0, each by position), the modules (bus by bus) and the shared
// channels (configured, more than two links; module by module). Record numbers run 1 to F for
// the functions and UGA, then F + 1 on for the shared channels.
class CompileLists {
public:
    explicit CompileLists(const TCMSI &cmsi);

    const std::vector<TAdresse *> &Fonctions() const { return FonctionList; }
    const std::vector<TRTX4 *> &Modules() const { return ModuleList; }
    const std::vector<TVoieTrans *> &SharedChannels() const { return SharedList; }
    // Modules of buses 1 to 4.
    const std::array<int, 4> &ModulesPerBus() const { return BusModules; }

    // Record number of a function, a UGA or a shared channel; 0 for anything else.
    int RecordOf(const TAdresse *node) const;
    // Record number of a function or UGA of the list; 0 otherwise.
    int FonctionRecordOf(const TAdresse *node) const;
    int SharedRecordOf(const TAdresse *node) const;

    // The number the panel knows a function or UGA by: rack 1 numbers its positions 1 to 4, the
    // cards of racks 2 to 30 follow one after the other; rack 0 gives 0.
    int GlobalNumber(const TAdresse &node) const;

private:
    std::vector<TAdresse *> FonctionList;
    std::vector<TRTX4 *> ModuleList;
    std::vector<TVoieTrans *> SharedList;
    std::array<int, 4> BusModules{};
    std::unordered_map<const TAdresse *, int> Records;
    // First global number of each rack, less its first position.
    std::array<int, 31> RackBase{};
};

// The cards of 8 positions a rack takes: up to its last card holding anything, so that a rack
// whose first card is empty still keeps its numbers apart from the next rack's.
int CardsInUse(const TRack &rack);

// Channel n of module m on bus b, counted from 0 across the CMSI.
int GlobalChannelNumber(const TVoieTrans &channel);

// The counts of the system table, over racks 1 to 30 (rack 0 is never counted).
struct RackCounts {
    int Fonctions = 0;
    int Uga = 0;
    int CatB = 0;   // kind code 3
    int AT = 0;     // kind code 9
    int UgaIgh = 0; // kind code 6
    int Cards = 0;  // cards in use in racks 2 to 30
};
RackCounts CountRacks(const TCMSI &cmsi);
