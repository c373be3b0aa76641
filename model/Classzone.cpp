/*
 * A detection zone as a tree node under its ECS, with a type text that depends on its Tempo flag;
 * a function or UGA dropped on it is linked to it, other nodes are ignored.
 */
#include "Classzone.h"

#include "Classecs.h"
#include "LinkBook.h"
#include "LinkRules.h"
#include "TexteMulti.h"

TZone::TZone(int number, TECS &ecs) : TAdresse(ecs.Form(), number, kType, &ecs)
{
    GetTreeNode()->SetImage(11);
}

TZone::~TZone() = default;

TECS *TZone::GetEcs() const
{
    return nodeAs<TECS>(GetParent());
}

QString TZone::GetTypeText() const
{
    return TexteMulti(Tempo ? 178 : 179);
}

bool TZone::CanAccept(const TZone &zone, const TAdresse &dragged)
{
    return LinkRules::Accepts(zone, dragged, false, false);
}

void TZone::AcceptDrop(TZone &zone, TAdresse &dragged)
{
    if (dragged.GetType() == NodeType::Fonction || dragged.GetType() == NodeType::UGA)
        LinkBook::Link(zone, dragged, kOutputSide);
}
