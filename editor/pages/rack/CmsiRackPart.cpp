#include "CmsiRackPart.h"

#include "Classcmsi.h"
#include "Classrack.h"
#include "EditorHost.h"
#include "RackPageView.h"

void CmsiRackPart::ShowPanel(bool)
{
    const auto *cmsi = nodeAs<TCMSI>(&Cmsi);
    TRack *rack1 = cmsi ? cmsi->GetRack(1) : nullptr;
    if (rack1) {
        View.ShowRack(*rack1);
        return;
    }
    // A CMSI without rack 1: no rack stays on the page.
    if (TRack *shown = View.Host().ShownRack())
        shown->GetTreeNode()->HidePage();
}
