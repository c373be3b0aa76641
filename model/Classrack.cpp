/*
 * Places functions and UGAs in the positions of a rack, a UGA taking a block of four. An addition
 * checks the CMSI's unit limit, settles on a position, inserts the row, and only then places the
 * node, draws it and renumbers the rack. The position in the slot list and the display number
 * differ: the second counts functions and UGAs separately. The drop rules here also serve drops
 * made on a function.
 */
#include "Classrack.h"

#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classuga.h"
#include "TForm1.h"

#include <algorithm>

TRack::TRack(int number, TCMSI &cmsi) : TAdresse(cmsi.Form(), number, kType, &cmsi)
{
    GetTreeNode()->SetImage(8);
}

TRack::~TRack() = default;

TCMSI *TRack::GetCmsi() const
{
    return nodeAs<TCMSI>(GetParent());
}

bool TRack::FunctionUnitsAllow(bool uga) const
{
    // Rack 0 is not counted. A UGA is still accepted at exactly the limit.
    if (GetNumber() == 0)
        return true;
    const TCMSI *cmsi = GetCmsi();
    // A rack without a CMSI counts as zero units, so the limit does not stop it.
    const int units = cmsi ? cmsi->GetFunctionCount() : 0;
    return uga ? units <= TCMSI::kMaxFunctionUnits : units < TCMSI::kMaxFunctionUnits;
}

TAdresse &TRack::Place(int id, int p, bool uga)
{
    NodePtr node = uga ? NodePtr(new TUGA(p, *this)) : NodePtr(new TFonction(p, *this));
    node->SetId(id);
    // Adopt puts the same node in every position it covers: a UGA placed at 5 fills slots 5 to 8.
    return Adopt(std::move(node), p, uga ? p + TUGA::kUnits - 1 : p);
}

bool TRack::AddFonction(int n)
{
    if (n < 0 || n > GetCapacity() || !FunctionUnitsAllow(false))
        return false;
    const int length = GetChildCount();
    int p = n;
    if (p == 0) {
        // While there is room at the end the function goes after the last slot, even if there are
        // holes before it; holes are filled, lowest first, only once the list has reached its
        // capacity.
        if (length < GetCapacity()) {
            p = length + 1;
        } else {
            const auto &cells = GetSlots();
            const auto empty = std::find(cells.begin(), cells.end(), nullptr);
            if (empty == cells.end())
                return false;
            p = static_cast<int>(empty - cells.begin()) + 1;
        }
    } else if (GetChild(p)) {
        return false;
    }
    const int id = Form().Db().InsertFonction(p, GetId(), GetNumber(), false);
    if (id < 0)
        return false;
    TAdresse::CreateImage(Place(id, p, false));
    RenumberChildren();
    Form().MarkModified();
    return true;
}

bool TRack::AddUGA(int n)
{
    // Last position that leaves room for four: with a capacity of 32, position 29.
    const int lastStart = GetCapacity() - TUGA::kUnits + 1;
    if (n < 0 || n > lastStart || !FunctionUnitsAllow(true))
        return false;
    auto blockFree = [this](int first) {
        for (int p = first; p < first + TUGA::kUnits; ++p) {
            if (GetChild(p))
                return false;
        }
        return true;
    };
    int p = n;
    if (p == 0) {
        const int length = GetChildCount();
        // Rounds the length up to a whole block and takes the next position: a length of 5 gives
        // 9, a length of 8 also gives 9, and an empty rack gives 1.
        const int e = (length + TUGA::kUnits - 1) / TUGA::kUnits * TUGA::kUnits + 1;
        if (e <= lastStart) {
            p = e;
        } else {
            // No block is left at the end, so the first wholly free block from the start is taken.
            // A block with even one occupied position is passed over.
            for (int first = 1; first <= lastStart && p == 0; first += TUGA::kUnits) {
                if (blockFree(first))
                    p = first;
            }
            if (p == 0)
                return false;
        }
    } else if ((p - 1) % TUGA::kUnits != 0 || !blockFree(p)) {
        // A UGA starts at 1, 5, 9 ... on four free positions; nothing is overwritten.
        return false;
    }
    FireBEmbed &db = Form().Db();
    const int id = db.InsertFonction(p, GetId(), GetNumber(), true);
    if (id < 0)
        return false;
    // The delay is read back from the new row so that the node starts with the value the database
    // holds.
    const int delay = db.GetFonctionDelay(id);
    auto &uga = static_cast<TUGA &>(Place(id, p, true));
    uga.SetDelay(delay);
    TAdresse::CreateImage(uga);
    RenumberChildren();
    Form().MarkModified();
    return true;
}

int TRack::GetCardCount(int c) const
{
    const auto &cells = GetSlots();
    int count = 0;
    // Cards count from 0. The slot list can be shorter than the rack, hence the second bound, and
    // a UGA adds one for each position it fills.
    for (int p = c * kCardSize; p < (c + 1) * kCardSize && p < static_cast<int>(cells.size()); ++p)
        count += cells[static_cast<std::size_t>(p)] ? 1 : 0;
    return count;
}

int TRack::CountUsedCards() const
{
    int cards = 0;
    // Stops at the first empty card: with cards 0, 1 and 3 occupied the result is 2.
    while (cards < 8 && GetCardCount(cards) > 0)
        ++cards;
    return cards;
}

void TRack::RenumberChildren()
{
    int functions = 0;
    int ugas = 0;
    const auto &cells = GetSlots();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        TAdresse *node = cells[i];
        if (!node)
            continue;
        // A function at 1, a UGA at 5 to 8 and a function at 9 get the numbers 1, 1 and 2.
        const int position = node->GetType() == NodeType::UGA ? ++ugas : ++functions;
        if (node->GetType() == NodeType::UGA)
            i += TUGA::kUnits - 1;
        // An unchanged number needs no redraw, so only the nodes whose number moved are refreshed.
        if (node->GetPosition() == position)
            continue;
        node->SetPosition(position);
        if (Shown)
            TAdresse::RefreshLabel(*node);
        else
            node->RefreshTreeText();
    }
}

bool TRack::CanAccept(const TRack &rack, const TAdresse &dragged)
{
    if (dragged.GetType() != NodeType::Fonction && dragged.GetType() != NodeType::UGA)
        return false;
    const TAdresse *from = dragged.GetParent();
    // Nothing leaves rack 0 and nothing enters it, so its set of masks is not changed by drops.
    return from && from->GetNumber() != 0 && rack.GetNumber() != 0;
}

bool TRack::MoveAllowed(const TAdresse &placed, const TAdresse &dragged)
{
    const auto *rack = nodeAs<TRack>(placed.GetParent());
    return rack && CanAccept(*rack, dragged);
}

bool TRack::AcceptDrop(TRack &rack, TAdresse &dragged)
{
    if (!CanAccept(rack, dragged))
        return false;
    const int length = rack.GetChildCount();
    int p = length + 1;
    // A UGA needs the start of a block: with 6 slots in use it aims at 9, where a function would
    // aim at 7.
    if (dragged.GetType() == NodeType::UGA)
        p = (length + TUGA::kUnits - 1) / TUGA::kUnits * TUGA::kUnits + 1;
    return TAdresse::MoveTo(dragged, p, rack);
}
