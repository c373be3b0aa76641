/*
 * Registers the bus pictures, makes one BusPage and sets the page makers for buses, modules and
 * channels. Each maker captures the same BusPage pointer, so all these node pages work on one
 * shared page.
 */
#include "BusPageSetup.h"

#include "BusNodePage.h"
#include "BusPage.h"
#include "BusPictures.h"
#include "ChannelNodePage.h"
#include "Classadresse.h"
#include "EditorHost.h"
#include "ModuleNodePage.h"
#include "PictureFactory.h"

void RegisterBusPages(EditorHost &host)
{
    // Must come before the BusPage, whose constructor already asks for ImageRTX4.
    BusPictures::Register(host.Pictures());
    // A Qt child of its page: it outlives every node page, which the tree frees first.
    auto *bus = new BusPage(host);

    host.SetPageMaker(NodeType::Bus, [bus](TAdresse &node, EditorHost &h) -> std::unique_ptr<NodePage> {
        return std::make_unique<BusNodePage>(node, h, *bus);
    });
    host.SetPageMaker(NodeType::RTX4, [bus](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ModuleNodePage>(node, *bus);
    });
    host.SetPageMaker(NodeType::Voie, [bus](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ChannelNodePage>(node, *bus);
    });
}
