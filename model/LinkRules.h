#pragma once

#include "LinkBook.h"

#include <QStringList>

#include <optional>

class TAdresse;

// The one set of link rules: which node may drive which, by the kinds of both ends and the
// conditions of the link lists (a function's and a UGA's input and output lists, a channel's
// list, a zone's list). Every drop site asks here while a node is dragged over it, and Link asks
// again when the node is dropped, so that a tree item, a picture and a list can never offer
// different links; Link then asks for the refusals, the rules that look at what both ends are
// linked to already and answer with a message. Static only; owned by nobody.
class LinkRules {
public:
    // Whether master may drive slave.
    static bool Allows(const TAdresse &master, const TAdresse &slave);

    // The link that dropping partner on node would make, or none when the rules refuse it. On a
    // function or a UGA the side names the list that takes the drop (kInputSide or kOutputSide);
    // a channel and a zone have one list, whose side follows from the partner.
    static std::optional<LinkBook::Pair> Offered(const TAdresse &node, const TAdresse &partner, int side);

    // The list that a drop on a function's or UGA's tree item or picture goes to: the input list
    // for an input channel, a zone, and an output channel that a report function reports to; the
    // output list for any other output channel. None for other partners: a function or UGA
    // dropped there is moved, not linked.
    static std::optional<int> TreeSide(const TAdresse &node, const TAdresse &partner);

    // What a node offers while another is dragged over it: over a function's or UGA's input list
    // (input), output list (output) or tree item and picture (neither flag: links, and the moves
    // between numbered racks); over a channel's or zone's list, tree item or picture (flags not
    // used).
    static bool Accepts(const TAdresse &node, const TAdresse &dragged, bool input, bool output);

    // Why a link that the tables allow may not be made now, from the links both ends hold
    // already: the messages in the order the end dropped on (node) shows them; empty when it may
    // be made.
    static QStringList Refusals(const TAdresse &node, const LinkBook::Pair &pair);
};
