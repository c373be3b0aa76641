#pragma once

#include "LinkFollowingPage.h"

class TAdresse;
class ZonePage;

// The page of a zone: selected alone, the zone page shows its caption and the functions and UGA
// it triggers, kept in step with its links and with its editor. Owned by the zone's view.
class ZoneNodePage : public LinkFollowingPage {
public:
    ZoneNodePage(TAdresse &zone, ZonePage &page) : Zone(zone), Page(page) {}
    ~ZoneNodePage() override;
    ZoneNodePage(const ZoneNodePage &) = delete;
    ZoneNodePage &operator=(const ZoneNodePage &) = delete;

    void RefreshLabel() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;
    void HidePage() override;

protected:
    void SyncLinks() override;

private:
    TAdresse &Zone;
    ZonePage &Page;
};
