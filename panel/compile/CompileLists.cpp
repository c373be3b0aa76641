/*
 * Walks the CMSI tree and fixes the numbers its elements have in the image. The constructor lists
 * functions and UGA first, then modules, then shared channels, because shared channels are found
 * through the modules and numbered after the last function. It then works out the first number of
 * each rack, which GlobalNumber adds to a position. Records is keyed by node address, so the tree
 * must stay alive and unchanged while the lists are in use.
 */
#include "CompileLists.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"

namespace {

constexpr int kRackOnePositions = 4;
constexpr int kCards = 4;
constexpr int kChannelsPerBus = 32 * TRTX4::kChannelCount;

bool isFonctionOrUga(const TAdresse *node)
{
    return node && (node->GetType() == NodeType::Fonction || node->GetType() == NodeType::UGA);
}

// A rack's functions and UGA in position order, each once (a UGA fills four cells).
template <typename Visit> void forEachCard(const TRack &rack, Visit visit)
{
    // Comparing with the preceding cell alone is enough as long as the cells of a UGA are
    // adjacent.
    const TAdresse *previous = nullptr;
    for (const TAdresse *slot : rack.GetSlots()) {
        if (slot && slot != previous && isFonctionOrUga(slot))
            visit(const_cast<TAdresse *>(slot));
        previous = slot;
    }
}

} // namespace

int CardsInUse(const TRack &rack)
{
    const auto &cells = rack.GetSlots();
    // Searches from the last card down and stops at the first occupied cell: a rack holding
    // something in card 3 alone gives 3. The test against the size covers a rack with fewer cells
    // than four cards.
    for (int card = kCards; card > 0; --card) {
        for (int p = (card - 1) * TRack::kCardSize; p < card * TRack::kCardSize && p < static_cast<int>(cells.size()); ++p) {
            if (cells[static_cast<std::size_t>(p)])
                return card;
        }
    }
    return 0;
}

int GlobalChannelNumber(const TVoieTrans &channel)
{
    // A channel without a module, or a module without a bus, is numbered as if on the first one.
    const TRTX4 *module = channel.GetModule();
    const TAdresse *bus = module ? module->GetParent() : nullptr;
    const int b = bus ? bus->GetNumber() : 1;
    const int m = module ? module->GetNumber() : 1;
    // Each bus reserves room for 32 modules, however few it has. Channel 4 of module 3 on bus 2
    // gives 34 * kChannelCount + 3.
    return (b - 1) * kChannelsPerBus + (m - 1) * TRTX4::kChannelCount + (channel.GetNumber() - 1);
}

RackCounts CountRacks(const TCMSI &cmsi)
{
    RackCounts counts;
    for (int r = 1; r <= TCMSI::kMaxRack; ++r) {
        const TRack *rack = cmsi.GetRack(r);
        if (!rack)
            continue;
        // Rack 1 is left out because it is numbered by its four positions, not by cards.
        if (r >= 2)
            counts.Cards += CardsInUse(*rack);
        forEachCard(*rack, [&](TAdresse *node) {
            if (node->GetType() == NodeType::UGA) {
                ++counts.Uga;
                // Leaves the visit of this node, not the loop, so a UGA is not counted among the
                // functions as well.
                return;
            }
            ++counts.Fonctions;
            // These counts come on top of Fonctions: a function of kind 3 adds to both Fonctions
            // and CatB.
            switch (static_cast<const TFonction *>(node)->GetKindCode()) {
            case 3:
                ++counts.CatB;
                break;
            case 6:
                ++counts.UgaIgh;
                break;
            case 9:
                ++counts.AT;
                break;
            default:
                break;
            }
        });
    }
    return counts;
}

CompileLists::CompileLists(const TCMSI &cmsi)
{
    const auto collect = [this](const TRack *rack) {
        if (rack)
            forEachCard(*rack, [this](TAdresse *node) { FonctionList.push_back(node); });
    };
    for (int r = 1; r <= TCMSI::kMaxRack; ++r)
        collect(cmsi.GetRack(r));
    collect(cmsi.GetRack(0));
    // Record numbers start at 1, which leaves 0 to mean no record.
    for (std::size_t i = 0; i < FonctionList.size(); ++i)
        Records[FonctionList[i]] = static_cast<int>(i) + 1;

    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        const TBus *bus = cmsi.GetBus(b);
        if (!bus)
            continue;
        for (const TAdresse *slot : bus->GetSlots()) {
            if (auto *module = nodeAs<TRTX4>(const_cast<TAdresse *>(slot))) {
                ModuleList.push_back(module);
                ++BusModules[static_cast<std::size_t>(b - 1)];
            }
        }
    }
    // Taken once the function list is complete: with 10 functions and UGA the first shared channel
    // gets record 11.
    const int f = static_cast<int>(FonctionList.size());
    for (const TRTX4 *module : ModuleList) {
        for (int c = 1; c <= TRTX4::kChannelCount; ++c) {
            TVoieTrans *channel = module->GetChannel(c);
            // Two links still fit the two references of a channel's block, so sharing starts at
            // the third.
            if (channel && channel->GetDirection() != VoieDirection::NotConfigured && channel->GetLinks().size() > 2) {
                SharedList.push_back(channel);
                Records[channel] = f + static_cast<int>(SharedList.size());
            }
        }
    }

    int cardsBefore = 0;
    RackBase[1] = 0;
    for (int r = 2; r <= TCMSI::kMaxRack; ++r) {
        // Rack 2 starts at base 4, so its position 1 is number 5. If it uses two cards, rack 3
        // gets base 4 + 16 = 20 and starts at 21. A missing rack takes no numbers.
        RackBase[static_cast<std::size_t>(r)] = kRackOnePositions + TRack::kCardSize * cardsBefore;
        if (const TRack *rack = cmsi.GetRack(r))
            cardsBefore += CardsInUse(*rack);
    }
}

int CompileLists::RecordOf(const TAdresse *node) const
{
    const auto it = Records.find(node);
    return it != Records.end() ? it->second : 0;
}

int CompileLists::FonctionRecordOf(const TAdresse *node) const
{
    // The type is tested first because Records also holds shared channels, which must give 0 here.
    return isFonctionOrUga(node) ? RecordOf(node) : 0;
}

int CompileLists::SharedRecordOf(const TAdresse *node) const
{
    return node && node->GetType() == NodeType::Voie ? RecordOf(node) : 0;
}

int CompileLists::GlobalNumber(const TAdresse &node) const
{
    const TAdresse *rack = node.GetParent();
    const int r = rack ? rack->GetNumber() : 0;
    // Also keeps the index inside RackBase; a node without a parent counts as rack 0.
    if (r < 1 || r > TCMSI::kMaxRack)
        return 0;
    return RackBase[static_cast<std::size_t>(r)] + node.GetNumber();
}
