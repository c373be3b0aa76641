#pragma once

#include "ImageRecords.h"
#include "Records.h"

#include <QString>

#include <array>

// The block a channel takes in its module's record, from the channel's settings and links. Plain
// values in, bytes out, so that every rule can be checked without a database.

// What the block of one channel is made from.
struct ChannelFacts {
    // From the model.
    int Direction = 2; // VoieDirection
    int Mode = 2;      // VoieMode
    int Kind = 0;      // VoieKind
    bool LoopBack = false;
    // From the voietrans row: IdMode, TypeAdr, EntreeNO, Temporisation, Duree, Filtrage, NbKveb.
    TInfoVoie Row;
    // The mode's name from modedas, only for the message when the panel has no code for the mode.
    QString ModeName;
    // From the links: the largest Duree of the linked UGA and UGA IGH functions (-1: none), the
    // fil de l'eau mark, the channel's own record number when it is shared (0: not shared) and
    // the record numbers of its first two links (0: none, or not a function of the image).
    int LinkedDuree = -1;
    bool FilDeLEau = false;
    int SharedRecord = 0;
    std::array<int, 2> LinkRecords{};
};

struct ChannelBlockResult {
    ChannelBlock Block;
    // Empty when every value fits its byte; else why not, in French.
    QString Problem;
};

// Device-type code of voietrans.TypeAdr: "kveb" 0, "gorn112" 1, "dm" 2, "puzo" 4, "kvebnocp" 5,
// "gorn212" 6, "gorn412" 7, anything else ("collectif") 3.
int DeviceTypeCode(const QString &typeAdr);

// The line devices the channel announces to the panel, from its voietrans row: NbKveb counted as
// the channel editor counts it (LineDeviceCount). Its block's device byte, the device labels that
// follow its own label and the count of the bus's devices asked about before a compile all take
// this count, from the rows CompileRows reads, so that the three never differ.
long long ScaledDeviceCount(const TInfoVoie &row);

// The panel has a function code for modes 1 to 28 only; a channel in any other mode would do
// nothing there.
bool HasFunctionCode(int idMode);

// Configuration code: the function code of the mode, + 32 for an input or command channel, + 64,
// 128 or 192 for filter 1, 2 or 3.
int GetConfigByte(int idMode, int voieMode, int direction, bool entreeNO, int deviceType, bool hasDevices, int filter);

// The whole block. Channel 5 has no temporisation and duration bytes (timingBytes false). A
// channel whose direction is not configured gives the all-zero block. A mode without a function
// code, or a value beyond its byte, gives a Problem instead.
ChannelBlockResult MakeChannelBlock(const ChannelFacts &facts, bool timingBytes);
