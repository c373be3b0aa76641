#pragma once

#include "Records.h"

#include <QByteArray>

#include <vector>

// The channel modes of the default configuration, written out by hand: identifier, name, direction
// word and whether channel 5 may take it.
std::vector<TmodeDas> modesOf(const QByteArray &type, bool channel5);
