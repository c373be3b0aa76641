#include "RackPageSetup.h"

#include "Classadresse.h"
#include "CmsiRackPart.h"
#include "EditorHost.h"
#include "FunctionLinksPart.h"
#include "PictureFactory.h"
#include "RackLinkLists.h"
#include "RackMemberPage.h"
#include "RackPage.h"
#include "RackPageView.h"
#include "RackPictures.h"

#include <QPointer>

void InstallRackPages(EditorHost &host)
{
    RackPictures::Register(host.Pictures());
    // Qt children of the rack page, which the pages of the nodes go before when the window closes.
    // The lists are made first: the keyboard goes from the tree to them before the print button.
    auto *lists = new RackLinkLists(host);
    auto *view = new RackPageView(host);
    host.SetPageMaker(NodeType::Rack, [view](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<RackPage>(node, *view);
    });
    auto member = [view](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<RackMemberPage>(node, *view);
    };
    host.SetPageMaker(NodeType::Fonction, member);
    host.SetPageMaker(NodeType::UGA, member);
    for (NodeType type : {NodeType::Fonction, NodeType::UGA}) {
        host.AddPagePart(type, [lists](TAdresse &node, EditorHost &h) -> std::unique_ptr<NodePage> {
            return std::make_unique<FunctionLinksPart>(node, h, *lists);
        });
    }
    host.AddPagePart(NodeType::CMSI, [view](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<CmsiRackPart>(node, *view);
    });
    host.OnLinkListsReset([lists = QPointer<RackLinkLists>(lists)] {
        if (lists)
            lists->Reset();
    });
}
