/*
 * Brings up the zone page with its caption and list hidden.
 */
#include "EcsZonePart.h"

#include "ZonePage.h"

void EcsZonePart::ShowPanel(bool)
{
    Page.ShowEmpty();
}
