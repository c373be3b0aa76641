#pragma once

#include "NodePage.h"

class ZonePage;

// The zone page's part of an ECS's page: the ECS selected shows the zone page without a zone. It
// follows the ECS's own panel (EditorHost::AddPagePart). Owned by the ECS's view.
class EcsZonePart : public NodePage {
public:
    explicit EcsZonePart(ZonePage &page) : Page(page) {}

    void ShowPanel(bool multi) override;

private:
    ZonePage &Page;
};
