/*
 * Forwards one zone's selection, hiding, edits and link changes to the shared ZonePage, refreshing
 * caption or links only while that page shows this zone.
 */
#include "ZoneNodePage.h"

#include "Classzone.h"
#include "EditorHost.h"
#include "LinkListView.h"
#include "ZonePage.h"

ZoneNodePage::~ZoneNodePage()
{
    Page.Release(Zone);
}

void ZoneNodePage::ShowPanel(bool)
{
    TZone *shown = Page.Host().ShownZone();
    // Another zone still recorded as shown gives up its panel before this one takes the page.
    if (shown && shown != &Zone)
        shown->GetTreeNode()->HidePanel();
    Page.Show(static_cast<TZone &>(Zone));
}

void ZoneNodePage::HidePanel()
{
    Page.Hide(Zone);
}

void ZoneNodePage::HidePage()
{
    Page.Hide(Zone);
}

void ZoneNodePage::RefreshLabel()
{
    if (Page.Shows(Zone))
        Page.RefreshCaption(static_cast<TZone &>(Zone));
    Page.Host().RefreshLinkLists();
}

void ZoneNodePage::SyncLinks()
{
    if (Page.Shows(Zone))
        Page.Links().Sync();
}
