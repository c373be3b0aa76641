#include "RackPageSetup.h"

#include "FunctionLinksPart.h"
#include "MainForm.h"
#include "RackLinkLists.h"
#include "RackMemberPage.h"
#include "RackPage.h"
#include "RackPageView.h"
#include "RackPictures.h"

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
    // A Qt child of the rack page too, after the view: it outlives every node page.
    auto *lists = new RackLinkLists(window);
    for (NodeType type : {NodeType::Fonction, NodeType::UGA}) {
        window.AddPagePart(type, [lists](TAdresse &node, MainForm &w) -> std::unique_ptr<NodePage> {
            return std::make_unique<FunctionLinksPart>(node, w, *lists);
        });
    }
}
