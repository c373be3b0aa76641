#include "ZonePageSetup.h"

#include "Classadresse.h"
#include "EcsZonePart.h"
#include "EditorHost.h"
#include "ZoneNodePage.h"
#include "ZonePage.h"

#include <QPointer>

void RegisterZonePages(EditorHost &host)
{
    // A Qt child of its page: it outlives every node page, which the tree frees first.
    auto *zone = new ZonePage(host);
    host.SetPageMaker(NodeType::Zone, [zone](TAdresse &node, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<ZoneNodePage>(node, *zone);
    });
    host.AddPagePart(NodeType::ECS, [zone](TAdresse &, EditorHost &) -> std::unique_ptr<NodePage> {
        return std::make_unique<EcsZonePart>(*zone);
    });
    host.OnLinkListsReset([page = QPointer<ZonePage>(zone)] {
        if (page)
            page->Reset();
    });
}
