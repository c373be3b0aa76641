#include "RackPageDrop.h"

#include "Classrack.h"
#include "RackPageGeometry.h"
#include "TForm1.h"

std::optional<int> RackPageDrop::DragOver(TForm1 &form, TAdresse *dragged, const QPoint &point)
{
    form.DraggedNode = dragged;
    form.RackDropPosition = 0;
    TRack *rack = form.ShownRack;
    if (!rack || !dragged || !TRack::CanAccept(*rack, *dragged))
        return std::nullopt;
    const bool uga = dragged->GetType() == NodeType::UGA;
    const auto position = RackPageGeometry::DropPosition(rack->GetNumber(), rack->GetChildCount(), uga, point);
    if (position)
        form.RackDropPosition = *position;
    return position;
}

bool RackPageDrop::Drop(TForm1 &form, TAdresse *dragged, const QPoint &point)
{
    const auto position = DragOver(form, dragged, point);
    if (!position)
        return false;
    return TAdresse::MoveTo(*dragged, *position, *form.ShownRack);
}
