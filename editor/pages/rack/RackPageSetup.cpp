#include "RackPageSetup.h"

#include "MainForm.h"
#include "RackMemberPage.h"
#include "RackPage.h"
#include "RackPageView.h"
#include "RackPictures.h"
#include "Prompts.h"
#include "VisuScenario.h"

void InstallRackPages(MainForm &window)
{
    RackPictures::Register(window.Pictures());
    // Owned by the rack page; the pages of the nodes go before it when the window closes.
    auto *view = new RackPageView(window);
    window.SetPageMaker(NodeType::Rack, [view](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<RackPage>(node, *view);
    });
    auto member = [view](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<RackMemberPage>(node, *view);
    };
    window.SetPageMaker(NodeType::Fonction, member);
    window.SetPageMaker(NodeType::UGA, member);
    window.SetScenarioOpener([](TAdresse &node, MainForm &main) {
        TVScenario viewer(nullptr, node, main.Pictures());
        main.Ask().RunModal(viewer);
    });
}
