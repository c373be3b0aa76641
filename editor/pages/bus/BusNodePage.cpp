/*
 * Passes a bus node's show and hide calls to the shared bus page, which holds the state.
 */
#include "BusNodePage.h"

#include "BusPage.h"
#include "Classbus.h"
#include "EditorHost.h"
#include "TexteMulti.h"

void BusNodePage::ShowPanel(bool)
{
    // The cast is unchecked: the node must be a TBus.
    Page.SwitchTo(static_cast<TBus &>(Bus));
    Host.SetAddButton(EditorHost::AddSlot::First, true, TexteMulti(50));
}

void BusNodePage::HidePanel()
{
    Host.SetAddButton(EditorHost::AddSlot::First, false, TexteMulti(10));
}

void BusNodePage::ShowPage()
{
    Page.ShowBus(static_cast<TBus &>(Bus));
}

void BusNodePage::HidePage()
{
    Page.HideBus(static_cast<TBus &>(Bus));
}
