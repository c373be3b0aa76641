#pragma once

#include "Records.h"

#include <QByteArray>

#include <vector>

// The channel modes of the default configuration, written out by hand: identifier, name, direction
// word and whether channel 5 may take it. EditorStoredRowsTest holds it against the database.
std::vector<TmodeDas> modesOf(const QByteArray &type, bool channel5);

// A channel's voietrans record as the channel editor's tests load it: the mode, the device type
// and count, an input's output word; every other column 0.
TInfoVoie channelRecord(int mode, const char *type = "collectif", int count = 0);
