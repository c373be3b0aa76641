/*
 * Gives the host a callback that builds a scenario viewer per opening and runs it modally.
 */
#include "ScenarioViewerSetup.h"

#include "EditorHost.h"
#include "Prompts.h"
#include "VisuScenario.h"

void RegisterScenarioViewer(EditorHost &host)
{
    host.SetScenarioOpener([](TAdresse &node, EditorHost &h) {
        TVScenario viewer(nullptr, node, h.Pictures());
        h.Ask().RunModal(viewer);
    });
}
