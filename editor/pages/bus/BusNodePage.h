#pragma once

#include "NodePage.h"

class BusPage;
class EditorHost;
class TAdresse;

// The page of a bus: selected, it puts its modules on the bus page and the first add button adds a
// module. Owned by the bus's view.
class BusNodePage : public NodePage {
public:
    BusNodePage(TAdresse &bus, EditorHost &host, BusPage &page) : Bus(bus), Host(host), Page(page) {}

    void ShowPanel(bool multi) override;
    void HidePanel() override;
    void ShowPage() override;
    void HidePage() override;

private:
    TAdresse &Bus;
    EditorHost &Host;
    BusPage &Page;
};
