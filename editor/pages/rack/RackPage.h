#pragma once

#include "NodePage.h"

class RackPageView;
class TRack;

// The page of a rack: selecting it puts it on the rack page (its functions' and UGA's pictures,
// rack 1's backgrounds, its number) and captions the add buttons for a function and a UGA; at most
// one rack is on the page, the one the window calls shown. Owned by the rack's view.
class RackPage : public NodePage {
public:
    // Made while the rack is being built: it is used as a rack from the first call on.
    RackPage(TAdresse &rack, RackPageView &view) : Node(rack), View(view) {}
    ~RackPage() override;

    void ShowPanel(bool multi) override;
    void HidePanel() override;
    void ShowPage() override;
    void HidePage() override;

private:
    TRack &Rack() const;

    TAdresse &Node;
    RackPageView &View;
};
