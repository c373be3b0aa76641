#pragma once

#include <QPoint>

#include <optional>

class TAdresse;
class TRack;

// A function or UGA dragged over the rack page's group and dropped there: it lands in the rack
// the page shows, at the position under the mouse, and only where the rack's own rules take it
// (no move into or out of rack 0). Stateless.
class RackPageDrop {
public:
    // The position the dragged node would take at the point of the group of the rack shown (none
    // when no rack is shown), or none where the page refuses it.
    static std::optional<int> DragOver(TRack *shown, TAdresse *dragged, const QPoint &point);
    // Moves the dragged node there; true when it moved.
    static bool Drop(TRack *shown, TAdresse *dragged, const QPoint &point);
};
