#pragma once

#include "NodePage.h"

class RackPageView;
class TAdresse;

// The rack page's part of a CMSI's page: the CMSI selected puts its rack 1 on the rack page (a
// CMSI without rack 1 shows no rack at all). It follows the CMSI's own panel
// (EditorHost::AddPagePart). Owned by the CMSI's view.
class CmsiRackPart : public NodePage {
public:
    // Made while the CMSI is being built: it is used as a CMSI from the first call on.
    CmsiRackPart(TAdresse &cmsi, RackPageView &view) : Cmsi(cmsi), View(view) {}

    void ShowPanel(bool multi) override;

private:
    TAdresse &Cmsi;
    RackPageView &View;
};
