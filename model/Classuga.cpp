#include "Classuga.h"

#include "Classfonction.h"
#include "Classrack.h"
#include "Classvoietrans.h"
#include "LinkBook.h"
#include "LinkRules.h"
#include "TForm1.h"
#include "TexteMulti.h"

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
        if (const auto side = LinkRules::TreeSide(uga, dragged))
            LinkBook::Link(uga, dragged, *side);
        break;
    }
}

bool TUGA::CheckLinkRules(TUGA &uga, TAdresse &partner, int side)
{
    if (side != kOutputSide)
        return true;
    const auto *channel = nodeAs<TVoieTrans>(&partner);
    if (!channel)
        return true;
    const auto &links = channel->GetLinks();
    if (links.size() >= 2 || (links.size() == 1 && links.front() != &uga)) {
        uga.Form().ShowMessage(TexteMulti(160));
        return false;
    }
    return true;
}
