#pragma once

#include <QString>

// How a channel's voietrans.TypeAdr word counts its line devices. One unit of a multi-point device
// is several line devices ("gorn112" 8, "gorn212" 2, "gorn412" 4); any other word counts them one
// by one. The channel editor's count caption, and so its device rows and its labels dialog, and
// the compile's device byte and device labels all take the number from here, so that the editor
// and the panel never count a channel differently. Stateless.

// The line devices of `count` units of the word's devices. Not capped: the compile sees a count
// that a damaged project holds as it is.
long long LineDeviceCount(long long count, const QString &typeAdr);

// The most units the channel editor lets the count reach for the word: 4 "gorn112", 16 "gorn212",
// 8 "gorn412" (32 line devices each), 15 "kveb" and "kvebnocp", 32 "dm" and any other word.
int LineDeviceMaximum(const QString &typeAdr);
