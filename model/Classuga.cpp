#include "Classuga.h"

#include "Classfonction.h"
#include "Classrack.h"
#include "Classvoietrans.h"
#include "LinkBook.h"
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
    const NodeType type = dragged.GetType();
    const int c = TFonction::KindCodeOf(dragged);
    if (input)
        return (type == NodeType::Fonction && c == 3) || type == NodeType::Zone;
    if (output) {
        if (const auto *channel = nodeAs<TVoieTrans>(&dragged)) {
            const int kind = channel->GetKind();
            return kind == VoieKind::Sirene || kind == VoieKind::Relais || kind == VoieKind::ContactAux;
        }
        return type == NodeType::Fonction && c != 3 && c != 5 && c != 6 && c != 7 && c != 9;
    }
    // On the tree or the picture: a function or UGA is moved here.
    if (type == NodeType::Fonction || type == NodeType::UGA)
        return TRack::MoveAllowed(uga, dragged);
    return false;
}

void TUGA::AcceptDrop(TUGA &uga, TAdresse &dragged)
{
    switch (dragged.GetType()) {
    case NodeType::Voie: {
        const auto &channel = static_cast<const TVoieTrans &>(dragged);
        if (channel.IsInput())
            LinkBook::Link(uga, dragged, kInputSide);
        else if (channel.IsOutput())
            LinkBook::Link(uga, dragged, kOutputSide);
        break;
    }
    case NodeType::Fonction:
    case NodeType::UGA:
        if (TRack::MoveAllowed(uga, dragged))
            TAdresse::MoveTo(dragged, uga.GetNumber(), *uga.GetParent());
        break;
    case NodeType::Zone:
        LinkBook::Link(uga, dragged, kInputSide);
        break;
    default:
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
