/*
 * Turns a mouse point into a rack position and moves the dragged node there, with the same test
 * while dragging and on dropping.
 */
#include "RackPageDrop.h"

#include "Classrack.h"
#include "RackPageGeometry.h"

std::optional<int> RackPageDrop::DragOver(TRack *shown, TAdresse *dragged, const QPoint &point)
{
    // The null tests must come first, as CanAccept takes references.
    if (!shown || !dragged || !TRack::CanAccept(*shown, *dragged))
        return std::nullopt;
    const bool uga = dragged->GetType() == NodeType::UGA;
    return RackPageGeometry::DropPosition(shown->GetNumber(), shown->GetChildCount(), uga, point);
}

bool RackPageDrop::Drop(TRack *shown, TAdresse *dragged, const QPoint &point)
{
    const auto position = DragOver(shown, dragged, point);
    if (!position)
        return false;
    return TAdresse::MoveTo(*dragged, *position, *shown);
}
