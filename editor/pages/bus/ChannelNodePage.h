#pragma once

#include "LinkFollowingPage.h"

class BusPage;
class ChannelPanel;
class TAdresse;

// The page of a channel: the channel panel of its number while its module is selected alone, with
// the channel's picture and the functions and UGA linked to it, kept in step with its links. Owned
// by the channel's view.
class ChannelNodePage : public LinkFollowingPage {
public:
    ChannelNodePage(TAdresse &channel, BusPage &page) : Channel(channel), Page(page) {}
    ~ChannelNodePage() override;
    ChannelNodePage(const ChannelNodePage &) = delete;
    ChannelNodePage &operator=(const ChannelNodePage &) = delete;

    void RefreshLabel() override;
    void ShowPanel(bool multi) override;
    void HidePanel() override;

protected:
    void SyncLinks() override;

private:
    // The panel of the channel's number when it shows this channel, else none.
    ChannelPanel *ShownPanel() const;

    TAdresse &Channel;
    BusPage &Page;
};
