#pragma once

#include "NodePage.h"

class MainForm;
class TAdresse;

// The panel of a CMSI: the first add button adds a rack, the second opens the transfer window,
// and the CMSI's rack 1 goes on the rack page. Owned by the CMSI's view.
class CmsiPanel : public NodePage {
public:
    CmsiPanel(TAdresse &node, MainForm &window) : Node(node), Window(window) {}
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    TAdresse &Node;
    MainForm &Window;
};

// The panel of an ECS: the add button adds zones and the zone page is shown without a zone.
// Owned by the ECS's view.
class EcsPanel : public NodePage {
public:
    EcsPanel(TAdresse &node, MainForm &window) : Node(node), Window(window) {}
    void ShowPanel(bool multi) override;
    void HidePanel() override;

private:
    TAdresse &Node;
    MainForm &Window;
};
