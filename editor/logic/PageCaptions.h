#pragma once

#include <QString>

class TZone;

// The texts the pages write besides the link lists: the module group's caption, the channel
// panels' captions, the module number on its picture, the rack's number, the captions on function
// and UGA pictures and the zone page's label. Stateless; the texts follow the numbers and the
// zone's state, so a page asks again after an edit.
class PageCaptions {
public:
    // "Modules du bus n° 2"
    static QString BusGroup(int busNumber);
    // The panel of channel c of module m.
    static QString ChannelPanel(int moduleNumber, int channelNumber);
    static QString ModuleNumber(int moduleNumber);
    static QString RackNumber(int rackNumber);
    // On a function's picture: "Fonction" followed by rack, dash and position; a UGA's likewise.
    static QString FunctionPicture(int rackNumber, int position);
    static QString UgaPicture(int rackNumber, int position);
    // The zone page's label: the zone's tree text and whether its alarm is delayed.
    static QString ZoneLabel(const TZone &zone);
};
