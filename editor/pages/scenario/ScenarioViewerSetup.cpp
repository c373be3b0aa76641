#include "ScenarioViewerSetup.h"

#include "MainForm.h"
#include "Prompts.h"
#include "VisuScenario.h"

void RegisterScenarioViewer(MainForm &window)
{
    window.SetScenarioOpener([](TAdresse &node, MainForm &main) {
        TVScenario viewer(nullptr, node, main.Pictures());
        main.Ask().RunModal(viewer);
    });
}
