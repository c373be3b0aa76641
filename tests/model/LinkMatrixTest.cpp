// The link rules as one matrix: every drop site against every kind of partner, each expected
// outcome written by hand from the rules below.
//
// A cell says what dropping the partner of its row on the drop site of its column comes to:
//   Y     offered while dragging, and the drop makes the link, its row naming the master that
//         masterOf gives
//   .     not offered; Link refuses it as well, without a message, when a list calls it anyway
//   M     offered as a move (a function or UGA between numbered racks); no link
//   f     offered; Link refuses it with "Choix incompatible avec le mode fil de l'eau"
//   153   offered; Link refuses it with text 153 (and so on for 154, 160, 173, 174 and 255)
//   154f  offered; Link refuses it with text 154 and then the fil de l'eau message
//
// The rules, functions named by their kind code:
// - Who drives whom. An input channel triggers functions: a DM channel one of code 3, a CP channel
//   those of codes 1 and 10 and one of code 7, an NS channel one of code 8, an AT channel one of
//   code 9; a DM, NS or AT channel, and a CP channel towards code 7, only while it has no link. A
//   channel of another kind or direction triggers nothing. An output channel is driven by
//   functions of codes 1, 2, 4, 8 and 10 unless it is a siren or a contact auxiliaire, and by a
//   function of code 6 or a UGA only when it is a siren, a relay or a contact; it reports to (so
//   drives) a function of code 7 unless it is a siren or a contact. A function of code u
//   triggers one of code d: d = 1, 2, 4 or 10 unless u is 5, 7 or 9; d = 5 unless u is 3, 5, 6,
//   7 or 9; d = 6 only from u = 3; d = 8 unless u is 5 or 7; nothing triggers codes 3, 7 or 9
//   but their channels. A function of code 3 triggers UGA. A UGA triggers functions of codes 1,
//   2, 4, 8 and 10; a zone those of codes 1, 2, 4, 6, 8 and 10, and UGA.
// - Refusals from what the ends hold already. A CP channel that triggers a function of code 7
//   triggers no function of code 1 (255). An output channel driven by a UGA or a function of
//   code 6 is theirs alone (174 from the channel's list and from a function of code 7, 154 from
//   another function's output list), and a UGA or a function of code 6 takes only an output
//   channel linked to nothing else (from the channel's list 173; from the UGA's list 160, from
//   the function's 153). A function in fil de l'eau mode and its channel keep to each other (f):
//   the function takes one input channel and no function or zone as input, triggers no
//   function, and takes no channel linked to another first; a channel whose first link is such
//   a function takes no other. Both of a function's messages can show for one drop; a function
//   of code 7 says the fil de l'eau message first, and 174 only without it.
// - Where a drop links. A function's tree item and picture link on the list that takes the
//   partner: the input list for an input channel and a zone, and for an output channel that
//   reports to a function of code 7; the output list for any other output channel. A function or
//   UGA dropped there is moved when both racks are numbered. A channel's tree item and picture
//   offer what its list offers.
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "DataFolder.h"
#include "LinkBook.h"
#include "ModelFixture.h"
#include "TexteMulti.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// The partners dropped, each in the state its name says. "Driven by" and "triggering" name a link
// the partner has already.
enum class P {
    InDm,
    InDmTriggering,      // a CatB function
    InCp,
    InCpTriggering,      // a kind-code-1 function
    InCpTriggeringReport, // a report function (kind code 7)
    InNs,
    InNsTriggering,      // a kind-code-8 function
    InAt,
    InAtTriggering,      // an AT function (kind code 9)
    InUnknownMode,       // an input whose mode gave no kind: kind 0
    OutDas,
    OutDasDriven,        // by a kind-code-1 function
    OutDasDrivenFde,     // by a kind-code-8 function in fil de l'eau mode
    OutSiren,
    OutRelay,
    OutRelayDriven,      // by a kind-code-1 function
    OutRelayDrivenTwice, // by two kind-code-1 functions
    OutRelayByUgaIgh,    // by a UGA IGH function (kind code 6)
    OutRelayByUga,
    OutContact,          // contact auxiliaire
    Command,
    System,
    NotConfigured,
    Fct1, Fct2, Fct3, Fct4, Fct5, Fct6, Fct7, Fct8, Fct9, Fct10, // by kind code
    Fct8Fde,             // kind code 8 in fil de l'eau mode
    Rack0Fct,            // a function of rack 0 (kind code 8)
    Uga,
    Zone,
    Count
};

const char *const kNames[] = {
    "input DM", "input DM triggering", "input CP", "input CP triggering", "input CP triggering a report",
    "input NS", "input NS triggering", "input AT", "input AT triggering", "input of unknown mode", "output DAS",
    "output DAS driven", "output DAS driven in fil de l'eau", "output siren", "output relay",
    "output relay driven", "output relay driven twice", "output relay driven by a UGA IGH",
    "output relay driven by a UGA",
    "output contact auxiliaire", "command channel", "system channel", "channel not configured",
    "function 1", "function 2", "function 3", "function 4", "function 5", "function 6", "function 7",
    "function 8", "function 9", "function 10", "function 8 fil de l'eau", "function of rack 0", "UGA", "zone"};
static_assert(std::size(kNames) == static_cast<std::size_t>(P::Count));

struct Row {
    P Who;
    const char *Cells;
};

// Dropped on a function's input list: the partner drives the function.
// Columns: the function's kind code, then a kind-code-8 function in fil de l'eau mode.
const Row kFunctionInputList[] = {
    //                           1    2    3    4    5    6    7    8    9    10   8fde
    {P::InDm,                   ".    .    Y    .    .    .    .    .    .    .    .   "},
    {P::InDmTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCp,                   "Y    .    .    .    .    .    Y    .    .    Y    .   "},
    {P::InCpTriggering,         "Y    .    .    .    .    .    .    .    .    Y    .   "},
    {P::InCpTriggeringReport,   "255  .    .    .    .    .    .    .    .    Y    .   "},
    {P::InNs,                   ".    .    .    .    .    .    .    Y    .    .    Y   "},
    {P::InNsTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InAt,                   ".    .    .    .    .    .    .    .    Y    .    .   "},
    {P::InAtTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InUnknownMode,          ".    .    .    .    .    .    .    .    .    .    .   "},
    // Code 7: an output channel reports to the function, but a siren or a contact, which only a
    // UGA or a function of code 6 drives.
    {P::OutDas,                 ".    .    .    .    .    .    Y    .    .    .    .   "},
    {P::OutDasDriven,           ".    .    .    .    .    .    Y    .    .    .    .   "},
    {P::OutDasDrivenFde,        ".    .    .    .    .    .    f    .    .    .    .   "},
    {P::OutSiren,               ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::OutRelay,               ".    .    .    .    .    .    Y    .    .    .    .   "},
    {P::OutRelayDriven,         ".    .    .    .    .    .    Y    .    .    .    .   "},
    {P::OutRelayDrivenTwice,    ".    .    .    .    .    .    Y    .    .    .    .   "},
    {P::OutRelayByUgaIgh,       ".    .    .    .    .    .    174  .    .    .    .   "},
    {P::OutRelayByUga,          ".    .    .    .    .    .    174  .    .    .    .   "},
    {P::OutContact,             ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Command,                ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::System,                 ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::NotConfigured,          ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct1,                   "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Fct2,                   "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Fct3,                   "Y    Y    .    Y    .    Y    .    Y    .    Y    f   "},
    {P::Fct4,                   "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Fct5,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct6,                   "Y    Y    .    Y    .    .    .    Y    .    Y    f   "},
    {P::Fct7,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct8,                   "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Fct9,                   ".    .    .    .    .    .    .    Y    .    .    f   "},
    {P::Fct10,                  "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Fct8Fde,                "f    f    .    f    f    .    .    f    .    f    f   "},
    {P::Rack0Fct,               "Y    Y    .    Y    Y    .    .    Y    .    Y    f   "},
    {P::Uga,                    "Y    Y    .    Y    .    .    .    Y    .    Y    Y   "},
    // Code 9: an AT function is triggered by its AT channel only, never by a zone.
    {P::Zone,                   "Y    Y    .    Y    .    Y    .    Y    .    Y    f   "},
};

// Dropped on a function's output list: the function drives the partner.
const Row kFunctionOutputList[] = {
    //                           1    2    3    4    5    6    7    8    9    10   8fde
    {P::InDm,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InDmTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCp,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCpTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCpTriggeringReport,   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InNs,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InNsTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InAt,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InAtTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InUnknownMode,          ".    .    .    .    .    .    .    .    .    .    .   "},
    // Code 9: an AT function drives no output channel.
    {P::OutDas,                 "Y    Y    .    Y    .    .    .    Y    .    Y    Y   "},
    {P::OutDasDriven,           "Y    Y    .    Y    .    .    .    Y    .    Y    f   "},
    {P::OutDasDrivenFde,        "f    f    .    f    .    .    .    f    .    f    f   "},
    {P::OutSiren,               ".    .    .    .    .    Y    .    .    .    .    .   "},
    {P::OutRelay,               "Y    Y    .    Y    .    Y    .    Y    .    Y    Y   "},
    {P::OutRelayDriven,         "Y    Y    .    Y    .    153  .    Y    .    Y    f   "},
    {P::OutRelayDrivenTwice,    "Y    Y    .    Y    .    153  .    Y    .    Y    f   "},
    {P::OutRelayByUgaIgh,       "154  154  .    154  .    153  .    154  .    154  154f"},
    {P::OutRelayByUga,          "154  154  .    154  .    153  .    154  .    154  154f"},
    {P::OutContact,             ".    .    .    .    .    Y    .    .    .    .    .   "},
    {P::Command,                ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::System,                 ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::NotConfigured,          ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct1,                   "Y    Y    Y    Y    .    Y    .    Y    .    Y    f   "},
    {P::Fct2,                   "Y    Y    Y    Y    .    Y    .    Y    .    Y    f   "},
    {P::Fct3,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct4,                   "Y    Y    Y    Y    .    Y    .    Y    .    Y    f   "},
    {P::Fct5,                   "Y    Y    .    Y    .    .    .    Y    .    Y    f   "},
    {P::Fct6,                   ".    .    Y    .    .    .    .    .    .    .    .   "},
    {P::Fct7,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct8,                   "Y    Y    Y    Y    .    Y    .    Y    Y    Y    f   "},
    {P::Fct9,                   ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct10,                  "Y    Y    Y    Y    .    Y    .    Y    .    Y    f   "},
    {P::Fct8Fde,                "f    f    f    f    .    f    .    f    f    f    f   "},
    {P::Rack0Fct,               "Y    Y    Y    Y    .    Y    .    Y    Y    Y    f   "},
    {P::Uga,                    ".    .    Y    .    .    .    .    .    .    .    .   "},
    {P::Zone,                   ".    .    .    .    .    .    .    .    .    .    .   "},
};

// Dropped on a function's tree item or picture: channels and zones go to the list the drop links
// them on (an output channel to the input list of a report function), functions and UGA are moved.
const Row kFunctionTreeItem[] = {
    //                           1    2    3    4    5    6    7    8    9    10   8fde
    {P::InDm,                   ".    .    Y    .    .    .    .    .    .    .    .   "},
    {P::InDmTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCp,                   "Y    .    .    .    .    .    Y    .    .    Y    .   "},
    {P::InCpTriggering,         "Y    .    .    .    .    .    .    .    .    Y    .   "},
    {P::InCpTriggeringReport,   "255  .    .    .    .    .    .    .    .    Y    .   "},
    {P::InNs,                   ".    .    .    .    .    .    .    Y    .    .    Y   "},
    {P::InNsTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InAt,                   ".    .    .    .    .    .    .    .    Y    .    .   "},
    {P::InAtTriggering,         ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::InUnknownMode,          ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::OutDas,                 "Y    Y    .    Y    .    .    Y    Y    .    Y    Y   "},
    {P::OutDasDriven,           "Y    Y    .    Y    .    .    Y    Y    .    Y    f   "},
    {P::OutDasDrivenFde,        "f    f    .    f    .    .    f    f    .    f    f   "},
    {P::OutSiren,               ".    .    .    .    .    Y    .    .    .    .    .   "},
    {P::OutRelay,               "Y    Y    .    Y    .    Y    Y    Y    .    Y    Y   "},
    {P::OutRelayDriven,         "Y    Y    .    Y    .    153  Y    Y    .    Y    f   "},
    {P::OutRelayDrivenTwice,    "Y    Y    .    Y    .    153  Y    Y    .    Y    f   "},
    {P::OutRelayByUgaIgh,       "154  154  .    154  .    153  174  154  .    154  154f"},
    {P::OutRelayByUga,          "154  154  .    154  .    153  174  154  .    154  154f"},
    {P::OutContact,             ".    .    .    .    .    Y    .    .    .    .    .   "},
    {P::Command,                ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::System,                 ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::NotConfigured,          ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Fct1,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct2,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct3,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct4,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct5,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct6,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct7,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct8,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct9,                   "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct10,                  "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Fct8Fde,                "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Rack0Fct,               ".    .    .    .    .    .    .    .    .    .    .   "},
    {P::Uga,                    "M    M    M    M    M    M    M    M    M    M    M   "},
    {P::Zone,                   "Y    Y    .    Y    .    Y    .    Y    .    Y    f   "},
};

// Dropped on a UGA. Columns: its input list, its output list, its tree item or picture.
const Row kUga[] = {
    //                           in   out  tree
    {P::InDm,                   ".    .    .   "},
    {P::InDmTriggering,         ".    .    .   "},
    {P::InCp,                   ".    .    .   "},
    {P::InCpTriggering,         ".    .    .   "},
    {P::InCpTriggeringReport,   ".    .    .   "},
    {P::InNs,                   ".    .    .   "},
    {P::InNsTriggering,         ".    .    .   "},
    {P::InAt,                   ".    .    .   "},
    {P::InAtTriggering,         ".    .    .   "},
    {P::InUnknownMode,          ".    .    .   "},
    {P::OutDas,                 ".    .    .   "},
    {P::OutDasDriven,           ".    .    .   "},
    {P::OutDasDrivenFde,        ".    .    .   "},
    {P::OutSiren,               ".    Y    Y   "},
    {P::OutRelay,               ".    Y    Y   "},
    {P::OutRelayDriven,         ".    160  160 "},
    {P::OutRelayDrivenTwice,    ".    160  160 "},
    {P::OutRelayByUgaIgh,       ".    160  160 "},
    {P::OutRelayByUga,          ".    160  160 "},
    {P::OutContact,             ".    Y    Y   "},
    {P::Command,                ".    .    .   "},
    {P::System,                 ".    .    .   "},
    {P::NotConfigured,          ".    .    .   "},
    {P::Fct1,                   ".    Y    M   "},
    {P::Fct2,                   ".    Y    M   "},
    {P::Fct3,                   "Y    .    M   "},
    {P::Fct4,                   ".    Y    M   "},
    {P::Fct5,                   ".    .    M   "},
    {P::Fct6,                   ".    .    M   "},
    {P::Fct7,                   ".    .    M   "},
    {P::Fct8,                   ".    Y    M   "},
    {P::Fct9,                   ".    .    M   "},
    {P::Fct10,                  ".    Y    M   "},
    {P::Fct8Fde,                ".    Y    M   "},
    {P::Rack0Fct,               ".    Y    .   "},
    {P::Uga,                    ".    .    M   "},
    {P::Zone,                   "Y    .    Y   "},
};

// Dropped on a zone. Columns: its list, its tree item.
const Row kZone[] = {
    //                           list tree
    {P::InDm,                   ".    .   "},
    {P::InDmTriggering,         ".    .   "},
    {P::InCp,                   ".    .   "},
    {P::InCpTriggering,         ".    .   "},
    {P::InCpTriggeringReport,   ".    .   "},
    {P::InNs,                   ".    .   "},
    {P::InNsTriggering,         ".    .   "},
    {P::InAt,                   ".    .   "},
    {P::InAtTriggering,         ".    .   "},
    {P::InUnknownMode,          ".    .   "},
    {P::OutDas,                 ".    .   "},
    {P::OutDasDriven,           ".    .   "},
    {P::OutDasDrivenFde,        ".    .   "},
    {P::OutSiren,               ".    .   "},
    {P::OutRelay,               ".    .   "},
    {P::OutRelayDriven,         ".    .   "},
    {P::OutRelayDrivenTwice,    ".    .   "},
    {P::OutRelayByUgaIgh,       ".    .   "},
    {P::OutRelayByUga,          ".    .   "},
    {P::OutContact,             ".    .   "},
    {P::Command,                ".    .   "},
    {P::System,                 ".    .   "},
    {P::NotConfigured,          ".    .   "},
    {P::Fct1,                   "Y    Y   "},
    {P::Fct2,                   "Y    Y   "},
    {P::Fct3,                   ".    .   "},
    {P::Fct4,                   "Y    Y   "},
    {P::Fct5,                   ".    .   "},
    {P::Fct6,                   "Y    Y   "},
    {P::Fct7,                   ".    .   "},
    {P::Fct8,                   "Y    Y   "},
    {P::Fct9,                   ".    .   "}, // an AT function is triggered by no zone
    {P::Fct10,                  "Y    Y   "},
    {P::Fct8Fde,                "f    f   "},
    {P::Rack0Fct,               "Y    Y   "},
    {P::Uga,                    "Y    Y   "},
    {P::Zone,                   ".    .   "},
};

// Dropped on a channel: its list, and its tree item and picture, which offer the same. Here each
// row is the channel dropped on, in the state its name says, and each column the partner dropped:
// functions by kind code, a kind-code-8 function in fil de l'eau mode, a function of rack 0, a
// UGA and a zone.
constexpr P kChannelColumns[] = {P::Fct1, P::Fct2, P::Fct3, P::Fct4,    P::Fct5,     P::Fct6, P::Fct7,
                                 P::Fct8, P::Fct9, P::Fct10, P::Fct8Fde, P::Rack0Fct, P::Uga,  P::Zone};
const Row kChannel[] = {
    //                           1    2    3    4    5    6    7    8    9    10   8fde r0   UGA  zone
    {P::InDm,                   ".    .    Y    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::InDmTriggering,         ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::InCp,                   "Y    .    .    .    .    .    Y    .    .    Y    .    .    .    .   "},
    {P::InCpTriggering,         "Y    .    .    .    .    .    .    .    .    Y    .    .    .    .   "},
    {P::InCpTriggeringReport,   "255  .    .    .    .    .    .    .    .    Y    .    .    .    .   "},
    {P::InNs,                   ".    .    .    .    .    .    .    Y    .    .    Y    Y    .    .   "},
    {P::InNsTriggering,         ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::InAt,                   ".    .    .    .    .    .    .    .    Y    .    .    .    .    .   "},
    {P::InAtTriggering,         ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::InUnknownMode,          ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    // Code 7: a DAS or a relay reports to the function. Code 9: an AT function drives no output
    // channel.
    {P::OutDas,                 "Y    Y    .    Y    .    .    Y    Y    .    Y    Y    Y    .    .   "},
    {P::OutDasDriven,           "Y    Y    .    Y    .    .    Y    Y    .    Y    f    Y    .    .   "},
    {P::OutDasDrivenFde,        "f    f    .    f    .    .    f    f    .    f    f    f    .    .   "},
    {P::OutSiren,               ".    .    .    .    .    Y    .    .    .    .    .    .    Y    .   "},
    {P::OutRelay,               "Y    Y    .    Y    .    Y    Y    Y    .    Y    Y    Y    Y    .   "},
    {P::OutRelayDriven,         "Y    Y    .    Y    .    173  Y    Y    .    Y    f    Y    173  .   "},
    {P::OutRelayDrivenTwice,    "Y    Y    .    Y    .    173  Y    Y    .    Y    f    Y    173  .   "},
    {P::OutRelayByUgaIgh,       "174  174  .    174  .    173  174  174  .    174  174  174  173  .   "},
    {P::OutRelayByUga,          "174  174  .    174  .    173  174  174  .    174  174  174  173  .   "},
    {P::OutContact,             ".    .    .    .    .    Y    .    .    .    .    .    .    Y    .   "},
    {P::Command,                ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::System,                 ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
    {P::NotConfigured,          ".    .    .    .    .    .    .    .    .    .    .    .    .    .   "},
};

enum class Site { InputList, OutputList, TreeItem, ChannelList, ZoneList };

const char *siteName(Site site)
{
    switch (site) {
    case Site::InputList:
        return "input list";
    case Site::OutputList:
        return "output list";
    case Site::TreeItem:
        return "tree item or picture";
    case Site::ChannelList:
        return "channel's list";
    case Site::ZoneList:
        return "zone's list";
    }
    return "";
}

bool isFunctionOrUga(const TAdresse &node)
{
    return node.GetType() == NodeType::Fonction || node.GetType() == NodeType::UGA;
}

bool isReportFunction(const TAdresse &node)
{
    const auto *function = nodeAs<TFonction>(&node);
    return function && function->GetKindCode() == 7;
}

// The master of the link a drop makes: an input channel and a zone drive their partner; an output
// channel is driven by its partner, except by a function of code 7, which it reports to.
TAdresse *masterOf(TAdresse &node, TAdresse &partner, Site site)
{
    const auto channelMaster = [](TVoieTrans &channel, TAdresse &function) -> TAdresse * {
        if (channel.IsOutput() && !isReportFunction(function))
            return &function;
        return &channel;
    };
    switch (site) {
    case Site::InputList:
        return &partner;
    case Site::OutputList:
        return &node;
    case Site::TreeItem:
        if (node.GetType() == NodeType::Zone)
            return &node;
        if (auto *channel = nodeAs<TVoieTrans>(&node))
            return channelMaster(*channel, partner);
        if (auto *channel = nodeAs<TVoieTrans>(&partner))
            return channelMaster(*channel, node);
        return &partner; // a zone dropped on a function or UGA
    case Site::ChannelList:
        return channelMaster(static_cast<TVoieTrans &>(node), partner);
    case Site::ZoneList:
        return &node;
    }
    return nullptr;
}

QStringList tokens(const char *cells)
{
    return QString::fromLatin1(cells).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The link rows, read through an attachment of their own opened once, since the matrix reads them
// before and after every drop; each read is a transaction of its own, so that it sees every
// commit.
class LinkRows {
public:
    explicit LinkRows(const QString &databaseFile)
    {
        Db.Connect(QFile::encodeName(databaseFile), "SYSDBA", "quillbend");
    }

    std::set<QByteArray> Read()
    {
        fb::Transaction tr(Db);
        tr.Start();
        fb::Statement st(Db, tr);
        st.Execute("SELECT AdresseMaitre, AdresseEsclave FROM matricage");
        std::set<QByteArray> rows;
        while (st.Fetch())
            rows.insert(st.Text(1).value_or("?") + '>' + st.Text(2).value_or("?"));
        return rows;
    }

private:
    fb::Database Db;
};

class LinkMatrix : public ::testing::Test {
public:
    LinkMatrix()
    {
        for (int kind = 0; kind <= 9; ++kind)
            FunctionNodes.push_back(&NewFunction(kind));
        FunctionNodes.push_back(&NewFunction(FonctionKind::Mask, true));
        for (int kind = 0; kind <= 9; ++kind)
            Partner[static_cast<int>(P::Fct1) + kind] = &NewFunction(kind);
        Partner[static_cast<int>(P::Fct8Fde)] = &NewFunction(FonctionKind::Mask, true);
        Partner[static_cast<int>(P::Rack0Fct)] = F.Rack(Cmsi, 0).GetChild(1);
        UgaNode = &NewUga();
        Partner[static_cast<int>(P::Uga)] = &NewUga();
        TECS &ecs = F.Ecs(1);
        ZoneNode = &F.Zone(ecs, 1);
        Partner[static_cast<int>(P::Zone)] = &F.Zone(ecs, 2);

        using D = std::pair<int, int>; // direction, kind
        const std::map<P, D> channels = {
            {P::InDm, {VoieDirection::Entree, VoieKind::DM}},
            {P::InDmTriggering, {VoieDirection::Entree, VoieKind::DM}},
            {P::InCp, {VoieDirection::Entree, VoieKind::CP}},
            {P::InCpTriggering, {VoieDirection::Entree, VoieKind::CP}},
            {P::InCpTriggeringReport, {VoieDirection::Entree, VoieKind::CP}},
            {P::InNs, {VoieDirection::Entree, VoieKind::EntreeNS}},
            {P::InNsTriggering, {VoieDirection::Entree, VoieKind::EntreeNS}},
            {P::InAt, {VoieDirection::Entree, VoieKind::AlarmeTech}},
            {P::InAtTriggering, {VoieDirection::Entree, VoieKind::AlarmeTech}},
            {P::InUnknownMode, {VoieDirection::Entree, VoieKind::Das}},
            {P::OutDas, {VoieDirection::Sortie, VoieKind::Das}},
            {P::OutDasDriven, {VoieDirection::Sortie, VoieKind::Das}},
            {P::OutDasDrivenFde, {VoieDirection::Sortie, VoieKind::Das}},
            {P::OutSiren, {VoieDirection::Sortie, VoieKind::Sirene}},
            {P::OutRelay, {VoieDirection::Sortie, VoieKind::Relais}},
            {P::OutRelayDriven, {VoieDirection::Sortie, VoieKind::Relais}},
            {P::OutRelayDrivenTwice, {VoieDirection::Sortie, VoieKind::Relais}},
            {P::OutRelayByUgaIgh, {VoieDirection::Sortie, VoieKind::Relais}},
            {P::OutRelayByUga, {VoieDirection::Sortie, VoieKind::Relais}},
            {P::OutContact, {VoieDirection::Sortie, VoieKind::ContactAux}},
            {P::Command, {VoieDirection::Commande, VoieKind::Alimentation}},
            {P::System, {VoieDirection::Systeme, VoieKind::Das}},
            {P::NotConfigured, {VoieDirection::NotConfigured, VoieKind::Das}},
        };
        TRTX4 *module = nullptr;
        int next = TRTX4::kChannelCount;
        for (const auto &[who, setting] : channels) {
            if (next == TRTX4::kChannelCount) {
                module = &F.Module(Cmsi, 1);
                next = 0;
            }
            TVoieTrans &channel = *module->GetChannel(++next);
            if (setting.first != VoieDirection::NotConfigured)
                F.Configure(channel, setting.first, setting.second);
            Partner[static_cast<int>(who)] = &channel;
        }

        Given(NewFunction(FonctionKind::CatB), P::InDmTriggering, kInputSide);
        Given(NewFunction(FonctionKind::Cp), P::InCpTriggering, kInputSide);
        Given(NewFunction(FonctionKind::RepInf), P::InCpTriggeringReport, kInputSide);
        Given(NewFunction(FonctionKind::Mask), P::InNsTriggering, kInputSide);
        Given(NewFunction(FonctionKind::AT), P::InAtTriggering, kInputSide);
        Given(NewFunction(FonctionKind::Cp), P::OutDasDriven, kOutputSide);
        Given(NewFunction(FonctionKind::Mask, true), P::OutDasDrivenFde, kOutputSide);
        Given(NewFunction(FonctionKind::Cp), P::OutRelayDriven, kOutputSide);
        Given(NewFunction(FonctionKind::Cp), P::OutRelayDrivenTwice, kOutputSide);
        Given(NewFunction(FonctionKind::Cp), P::OutRelayDrivenTwice, kOutputSide);
        Given(NewFunction(FonctionKind::UgaIgh), P::OutRelayByUgaIgh, kOutputSide);
        Given(NewUga(), P::OutRelayByUga, kOutputSide);
        F.Window.Messages.clear();
    }

    TAdresse &Of(P who) { return *Partner.at(static_cast<int>(who)); }

    // Checks a table whose rows are partners and whose columns are the given nodes and sites.
    void CheckPartnerRows(const char *table, const Row *rows, std::size_t count,
                          const std::vector<std::pair<TAdresse *, Site>> &columns, const QStringList &columnNames)
    {
        std::set<P> seen;
        for (std::size_t r = 0; r < count; ++r) {
            const Row &row = rows[r];
            seen.insert(row.Who);
            const QStringList expected = tokens(row.Cells);
            ASSERT_EQ(expected.size(), static_cast<qsizetype>(columns.size())) << table << ": " << kNames[int(row.Who)];
            for (std::size_t c = 0; c < columns.size(); ++c)
                Check(table, kNames[int(row.Who)], columnNames[qsizetype(c)], *columns[c].first, Of(row.Who),
                      columns[c].second, expected[qsizetype(c)]);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(P::Count)) << table << ": a partner has no row";
    }

    // One cell: the partner dropped on the node at the site as the window would do it, and, when
    // the site does not offer it, Link (or the drop) called all the same.
    void Check(const char *table, const char *rowName, const QString &columnName, TAdresse &node, TAdresse &partner,
               Site site, const QString &expected)
    {
        const QString where =
            QStringLiteral("%1, %2, %3").arg(QLatin1String(table), QLatin1String(rowName), columnName);
        const bool input = site == Site::InputList;
        const bool output = site == Site::OutputList || site == Site::ZoneList;
        const bool offered = TAdresse::CanAccept(node, &partner, input, output);
        if (site == Site::TreeItem && isFunctionOrUga(node) && isFunctionOrUga(partner)) {
            // A move, not a link: only whether it is offered belongs here.
            Expect(where, expected, offered ? QStringLiteral("M") : QStringLiteral("."));
            return;
        }

        F.Window.Messages.clear();
        const std::set<QByteArray> before = Rows.Read();
        switch (site) {
        case Site::InputList:
            TAdresse::Link(node, &partner, kInputSide);
            break;
        case Site::OutputList:
        case Site::ChannelList:
            TAdresse::Link(node, &partner, kOutputSide);
            break;
        case Site::ZoneList:
            TAdresse::Link(node, &partner, kInputSide);
            break;
        case Site::TreeItem:
            TAdresse::AcceptDrop(node, &partner);
            break;
        }
        const std::set<QByteArray> after = Rows.Read();
        std::vector<QByteArray> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));

        QString actual;
        if (after.size() != before.size() + added.size() || added.size() > 1) {
            actual = QStringLiteral("rows %1 -> %2").arg(before.size()).arg(after.size());
        } else if (added.size() == 1) {
            TAdresse *master = masterOf(node, partner, site);
            TAdresse *slave = master == &node ? &partner : &node;
            const QByteArray row = QByteArray::number(master->GetId()) + '>' + QByteArray::number(slave->GetId());
            if (added.front() != row || !LinkBook::IsMaster(*master, *slave))
                actual = QStringLiteral("linked the wrong way");
            else
                actual = offered ? QStringLiteral("Y") : QStringLiteral("linked without being offered");
            if (!LinkBook::RemoveLink(*master, *slave) && !LinkBook::RemoveLink(*slave, *master))
                throw std::runtime_error("a link of the matrix could not be undone");
        } else if (!F.Window.Messages.isEmpty()) {
            actual = offered ? MessageCode() : QStringLiteral("refused with a message, not offered");
        } else {
            actual = offered ? QStringLiteral("offered, nothing made") : QStringLiteral(".");
        }
        Expect(where, expected, actual);
    }

    void Expect(const QString &where, const QString &expected, const QString &actual)
    {
        if (actual != expected)
            Mismatches.append(where + QStringLiteral(": expected ") + expected + QStringLiteral(", got ") + actual);
    }

    // The refusal's messages in the cells' notation.
    QString MessageCode() const
    {
        QString code;
        for (const QString &message : F.Window.Messages) {
            if (message == LinkBook::FilDeLEauMessage()) {
                code += QLatin1Char('f');
                continue;
            }
            bool known = false;
            for (int text : {153, 154, 160, 173, 174, 255}) {
                if (message == TexteMulti(text)) {
                    code += QString::number(text);
                    known = true;
                }
            }
            if (!known)
                code += QStringLiteral("[%1]").arg(message);
        }
        return code;
    }

    void ExpectAllHeld()
    {
        EXPECT_TRUE(Mismatches.isEmpty()) << Mismatches.size() << " cells differ:\n"
                                          << Mismatches.join(QLatin1Char('\n')).toStdString();
        const QStringList problems = checkConsistency(F.Form(), F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    std::vector<std::pair<TAdresse *, Site>> FunctionColumns(Site site) const
    {
        std::vector<std::pair<TAdresse *, Site>> columns;
        for (TFonction *function : FunctionNodes)
            columns.emplace_back(function, site);
        return columns;
    }

    static QStringList FunctionColumnNames()
    {
        QStringList names;
        for (int code = 1; code <= 10; ++code)
            names.append(QStringLiteral("kind code %1").arg(code));
        names.append(QStringLiteral("kind code 8 in fil de l'eau mode"));
        return names;
    }

    ModelFixture F;
    LinkRows Rows{F.Data.File(QLatin1String(kDatabaseFileName))};
    TCMSI &Cmsi = F.Cmsi(1);
    std::vector<TFonction *> FunctionNodes; // kind codes 1 to 10, then 8 in fil de l'eau mode
    TUGA *UgaNode = nullptr;
    TZone *ZoneNode = nullptr;
    std::map<int, TAdresse *> Partner;
    QStringList Mismatches;

private:
    TFonction &NewFunction(int kind, bool filDeLEau = false) { return F.NextFunction(Cmsi, kind, filDeLEau); }
    TUGA &NewUga() { return F.NextUga(Cmsi); }

    void Given(TAdresse &driver, P channel, int side)
    {
        if (!TAdresse::Link(driver, &Of(channel), side))
            throw std::runtime_error(std::string("set-up link refused: ") + kNames[int(channel)]);
    }
};

TEST_F(LinkMatrix, FunctionInputList)
{
    ASSERT_NO_FATAL_FAILURE(CheckPartnerRows("function's input list", kFunctionInputList,
                                             std::size(kFunctionInputList), FunctionColumns(Site::InputList),
                                             FunctionColumnNames()));
    ExpectAllHeld();
}

TEST_F(LinkMatrix, FunctionOutputList)
{
    ASSERT_NO_FATAL_FAILURE(CheckPartnerRows("function's output list", kFunctionOutputList,
                                             std::size(kFunctionOutputList), FunctionColumns(Site::OutputList),
                                             FunctionColumnNames()));
    ExpectAllHeld();
}

TEST_F(LinkMatrix, FunctionTreeItemOrPicture)
{
    ASSERT_NO_FATAL_FAILURE(CheckPartnerRows("function's tree item", kFunctionTreeItem,
                                             std::size(kFunctionTreeItem), FunctionColumns(Site::TreeItem),
                                             FunctionColumnNames()));
    ExpectAllHeld();
}

TEST_F(LinkMatrix, Uga)
{
    ASSERT_NO_FATAL_FAILURE(CheckPartnerRows(
        "UGA", kUga, std::size(kUga),
        {{UgaNode, Site::InputList}, {UgaNode, Site::OutputList}, {UgaNode, Site::TreeItem}},
        {QStringLiteral("input list"), QStringLiteral("output list"), QStringLiteral("tree item")}));
    ExpectAllHeld();
}

TEST_F(LinkMatrix, Zone)
{
    ASSERT_NO_FATAL_FAILURE(CheckPartnerRows("zone", kZone, std::size(kZone),
                                             {{ZoneNode, Site::ZoneList}, {ZoneNode, Site::TreeItem}},
                                             {QStringLiteral("list"), QStringLiteral("tree item")}));
    ExpectAllHeld();
}

// The channel's list and its tree item and picture, cell by cell the same.
TEST_F(LinkMatrix, ChannelListTreeItemAndPicture)
{
    std::set<P> seen;
    for (const Row &row : kChannel) {
        seen.insert(row.Who);
        const QStringList expected = tokens(row.Cells);
        ASSERT_EQ(expected.size(), static_cast<qsizetype>(std::size(kChannelColumns))) << kNames[int(row.Who)];
        for (std::size_t c = 0; c < std::size(kChannelColumns); ++c) {
            const P partner = kChannelColumns[c];
            for (Site site : {Site::ChannelList, Site::TreeItem}) {
                const QString column = QLatin1String(kNames[int(partner)]) + QStringLiteral(" on its ") +
                                       QLatin1String(siteName(site));
                Check("channel", kNames[int(row.Who)], column, Of(row.Who), Of(partner), site, expected[qsizetype(c)]);
            }
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(P::Fct1)) << "a channel has no row";
    ExpectAllHeld();
}

} // namespace
