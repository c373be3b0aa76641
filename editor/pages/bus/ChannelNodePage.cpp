/*
 * Fills and clears the channel panel that matches the channel's number. Except when showing, it
 * reaches the panel through ShownPanel, so it leaves alone a panel that has gone over to another
 * channel.
 */
#include "ChannelNodePage.h"

#include "BusPage.h"
#include "ChannelPanel.h"
#include "Classvoietrans.h"
#include "EditorHost.h"
#include "LinkListView.h"

ChannelNodePage::~ChannelNodePage()
{
    if (ChannelPanel *panel = ShownPanel())
        panel->Hide();
}

ChannelPanel *ChannelNodePage::ShownPanel() const
{
    // Channels with the same number on different modules share this panel, so the number alone
    // does not tell whose content it holds.
    ChannelPanel &panel = Page.Panel(Channel.GetNumber());
    return panel.Shows(Channel) ? &panel : nullptr;
}

void ChannelNodePage::ShowPanel(bool)
{
    Page.Panel(Channel.GetNumber()).Show(static_cast<TVoieTrans &>(Channel));
}

void ChannelNodePage::HidePanel()
{
    if (ChannelPanel *panel = ShownPanel())
        panel->Hide();
}

void ChannelNodePage::RefreshLabel()
{
    if (ChannelPanel *panel = ShownPanel())
        panel->Refresh(static_cast<TVoieTrans &>(Channel));
    // The rows that show this channel as a partner.
    Page.Host().RefreshLinkLists();
}

void ChannelNodePage::SyncLinks()
{
    if (ChannelPanel *panel = ShownPanel())
        panel->Links().Sync();
}
