#pragma once

#include "NodePage.h"

class EditorHost;

// The panel of a CMSI: the first add button adds a rack, the second opens the transfer window.
// (Rack 1 on the rack page is the rack page's part of the CMSI's page.) Owned by the CMSI's view.
class CmsiPanel : public NodePage {
public:
    explicit CmsiPanel(EditorHost &host) : Host(host) {}
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    EditorHost &Host;
};

// The panel of an ECS: the add button adds zones. (The zone page shown without a zone is the zone
// page's part of the ECS's page.) Owned by the ECS's view.
class EcsPanel : public NodePage {
public:
    explicit EcsPanel(EditorHost &host) : Host(host) {}
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    EditorHost &Host;
};
