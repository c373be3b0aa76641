/*
 * An alarm unit of a rack as a tree node: a dropped function or UGA is moved to this unit's number
 * in the rack if TRack allows it, and other nodes are linked to it.
 */
#include "Classuga.h"

#include "Classrack.h"
#include "LinkBook.h"
#include "LinkRules.h"
#include "TForm1.h"

TUGA::TUGA(int position, TRack &rack) : TAdresse(rack.Form(), position, kType, &rack)
{
    GetTreeNode()->SetImage(10);
}

TUGA::~TUGA() = default;

TRack *TUGA::GetRack() const
{
    return nodeAs<TRack>(GetParent());
}

int TUGA::GetDuree() const
{
    return Form().Db().GetFonctionDuration(GetId());
}

bool TUGA::CanAccept(const TUGA &uga, const TAdresse &dragged, bool input, bool output)
{
    return LinkRules::Accepts(uga, dragged, input, output);
}

void TUGA::AcceptDrop(TUGA &uga, TAdresse &dragged)
{
    switch (dragged.GetType()) {
    case NodeType::Fonction:
    case NodeType::UGA:
        if (TRack::MoveAllowed(uga, dragged))
            TAdresse::MoveTo(dragged, uga.GetNumber(), *uga.GetParent());
        break;
    default:
        // LinkRules chooses the side of the link; without one the drop does nothing.
        if (const auto side = LinkRules::TreeSide(uga, dragged))
            LinkBook::Link(uga, dragged, *side);
        break;
    }
}
