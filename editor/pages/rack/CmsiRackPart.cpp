#include "CmsiRackPart.h"

#include "Classcmsi.h"
#include "Classrack.h"
#include "EditorHost.h"
#include "RackPageView.h"
#include "TForm1.h"

void CmsiRackPart::ShowPanel(bool)
{
    const auto *cmsi = nodeAs<TCMSI>(&Cmsi);
    TRack *rack1 = cmsi ? cmsi->GetRack(1) : nullptr;
    TForm1 &state = View.Host().State();
    if (state.ShownRack && state.ShownRack != rack1)
        state.ShownRack->GetTreeNode()->HidePage();
    if (rack1)
        View.ShowRack(*rack1);
}
