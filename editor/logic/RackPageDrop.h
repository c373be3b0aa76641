#pragma once

#include <QPoint>

#include <optional>

class TAdresse;
class TForm1;

// A function or UGA dragged over the rack page's group and dropped there: it lands in the rack
// the page shows, at the position under the mouse, and only where the rack's own rules take it
// (no move into or out of rack 0). Reads and writes the state the model shares with the window
// (the shown rack, the dragged node, the drop position). Stateless.
class RackPageDrop {
public:
    // The position the dragged node would take at the point of the group, or none where the
    // page refuses it; remembered as the state's drop position.
    static std::optional<int> DragOver(TForm1 &form, TAdresse *dragged, const QPoint &point);
    // Moves the dragged node there; true when it moved.
    static bool Drop(TForm1 &form, TAdresse *dragged, const QPoint &point);
};
