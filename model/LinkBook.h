#pragma once

#include "Classadresse.h"

#include <QString>

#include <optional>
#include <vector>

// The links between nodes: a row of matricage (master drives slave) and, in memory, an entry at
// both ends. Functions and UGA keep their masters among their inputs and their slaves among
// their outputs; channels and zones keep every partner in one list.
//
// Every drop site reaches Link, which makes a link only when the link rules (LinkRules) offer it,
// the two ends do not lie in different CMSI, and the links both ends hold already leave room for
// it (else the rules' messages show); the row is written first and memory follows only when it
// was written.
class LinkBook {
public:
    struct Pair {
        TAdresse *Master;
        TAdresse *Slave;
        bool operator==(const Pair &) const = default;
    };

    static bool IsLinkable(const TAdresse &node);
    // Every partner of the node, each once, in list order.
    static std::vector<TAdresse *> Partners(const TAdresse &node);
    // Whether memory holds the link master -> slave.
    static bool IsMaster(const TAdresse &master, const TAdresse &slave);
    // The link that node would make with partner on the given side (1 input, 0 output), or none
    // when the two kinds cannot be linked that way.
    static std::optional<Pair> Direction(const TAdresse &node, const TAdresse &partner, int side);
    // Whether master -> slave is a kind of link that exists at all.
    static bool IsValidPair(const TAdresse &master, const TAdresse &slave);
    // Whether the channel reports to the function: an output channel linked with a report
    // function drives it (the row names the channel as master) and the function holds it among
    // its inputs, while what the function does is report that channel's state, so that its
    // report and its remarks count the channel among what it drives. By the kinds of both ends
    // alone; whether they are linked is the caller's question.
    static bool ReportsTo(const TAdresse &channel, const TAdresse &function);
    static bool CrossesCmsi(const TAdresse &a, const TAdresse &b);

    // The whole link operation; true when a new link was made.
    static bool Link(TAdresse &node, TAdresse &partner, int side);
    // Removes the link the node holds with the partner on the flagged side (both ends, one row).
    static bool Unlink(TAdresse &node, TAdresse &partner, bool flag);
    static bool RemoveLink(TAdresse &master, TAdresse &slave);
    static bool UnlinkAll(TAdresse &node);
    // A link read from the database: no rule, no row, no view. False when it was there already.
    static bool AddEntry(TAdresse &node, TAdresse &partner, int side);

    // Memory only: master and slave forget the link; the views are told.
    static void Forget(TAdresse &master, TAdresse &slave);

    static QString FilDeLEauMessage();
    static QString CrossCmsiMessage();

private:
    // The lists that hold a node's masters and its slaves (one list for a channel or a zone).
    struct Lists {
        std::vector<TAdresse *> *In = nullptr;
        std::vector<TAdresse *> *Out = nullptr;
    };
    static Lists ListsOf(const TAdresse &node);
};

// The node's list holds the partner.
bool holds(const std::vector<TAdresse *> &list, const TAdresse *node);
