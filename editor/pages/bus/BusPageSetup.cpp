#include "BusPageSetup.h"

#include "BusNodePage.h"
#include "BusPage.h"
#include "BusPictures.h"
#include "ChannelNodePage.h"
#include "MainForm.h"
#include "ModuleNodePage.h"

void RegisterBusPages(MainForm &window)
{
    BusPictures::Register(window.Pictures());
    // A Qt child of its page: it outlives every node page, which the tree frees first.
    auto *bus = new BusPage(window);

    window.SetPageMaker(NodeType::Bus, [bus](TAdresse &node, MainForm &w) -> std::unique_ptr<NodePage> {
        return std::make_unique<BusNodePage>(node, w, *bus);
    });
    window.SetPageMaker(NodeType::RTX4, [bus](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ModuleNodePage>(node, *bus);
    });
    window.SetPageMaker(NodeType::Voie, [bus](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ChannelNodePage>(node, *bus);
    });
}
