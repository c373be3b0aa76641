/*
 * Registers the bus pictures, makes the bus page, the zone page and the rack link lists once each,
 * and hands them to the window's page makers. Buses, modules and channels share the one BusPage;
 * each maker captures a plain pointer to the object its node pages work on.
 */
#include "BusZoneLinkPages.h"

#include "BusNodePage.h"
#include "BusPage.h"
#include "BusPictures.h"
#include "ChannelNodePage.h"
#include "FunctionLinksPart.h"
#include "MainForm.h"
#include "ModuleNodePage.h"
#include "RackLinkLists.h"
#include "ZoneNodePage.h"
#include "ZonePage.h"

void RegisterBusZoneLinkPages(MainForm &window)
{
    // Comes first because the BusPage constructor already asks the factory for ImageRTX4.
    BusPictures::Register(window.Pictures());
    // Qt children of their pages: they outlive every node page, which the tree frees first.
    auto *bus = new BusPage(window);
    auto *zone = new ZonePage(window);
    auto *rackLists = new RackLinkLists(window);

    window.SetPageMaker(NodeType::Bus, [bus](TAdresse &node, MainForm &w) -> std::unique_ptr<NodePage> {
        return std::make_unique<BusNodePage>(node, w, *bus);
    });
    window.SetPageMaker(NodeType::RTX4, [bus](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ModuleNodePage>(node, *bus);
    });
    window.SetPageMaker(NodeType::Voie, [bus](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ChannelNodePage>(node, *bus);
    });
    window.SetPageMaker(NodeType::Zone, [zone](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ZoneNodePage>(node, *zone);
    });
    // These two types get an added part instead of a page maker, and both use the same rack lists.
    for (NodeType type : {NodeType::Fonction, NodeType::UGA}) {
        window.AddPagePart(type, [rackLists](TAdresse &node, MainForm &w) -> std::unique_ptr<NodePage> {
            return std::make_unique<FunctionLinksPart>(node, w, *rackLists);
        });
    }
}
