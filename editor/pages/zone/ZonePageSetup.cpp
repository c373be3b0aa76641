#include "ZonePageSetup.h"

#include "MainForm.h"
#include "ZoneNodePage.h"
#include "ZonePage.h"

void RegisterZonePages(MainForm &window)
{
    // A Qt child of its page: it outlives every node page, which the tree frees first.
    auto *zone = new ZonePage(window);
    window.SetPageMaker(NodeType::Zone, [zone](TAdresse &node, MainForm &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ZoneNodePage>(node, *zone);
    });
}
