#pragma once

#include "NodePage.h"

// A page that shows a list of its node's links: whatever the model says of them (a link added,
// removed, or all cleared), the list is brought in step with the model the same way.
class LinkFollowingPage : public NodePage {
public:
    void LinkAdded(TAdresse & /*partner*/) override { SyncLinks(); }
    void LinkRemoved(TAdresse & /*partner*/) override { SyncLinks(); }
    void LinksCleared() override { SyncLinks(); }

protected:
    // The shown list follows the model; nothing when the node's list is not on screen.
    virtual void SyncLinks() = 0;
};
