/*
 * Registers the pages and the scenario viewer on the window in a fixed order, then the element
 * editors, unless PagesOnly stops it after the viewer.
 */
#include "EditorParts.h"

#include "BusPageSetup.h"
#include "EcsZoneChannelEditors.h"
#include "FunctionAndCmsiEditors.h"
#include "RackPageSetup.h"
#include "ScenarioViewerSetup.h"
#include "ZonePageSetup.h"

void PlugEditorParts(EditorHost &window, EditorParts parts)
{
    InstallRackPages(window);
    RegisterBusPages(window);
    RegisterZonePages(window);
    RegisterScenarioViewer(window);
    if (parts == EditorParts::PagesOnly)
        return;
    RegisterFunctionAndCmsiEditors(window);
    RegisterEcsZoneChannelEditors(window);
}
