#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// The remarks the compile adds to its list about functions, UGA and channels. Lines that start
// with "NON CONFORME" break the French standard and must be accepted before a download; the
// others only inform.

inline constexpr char kNonConformPrefix[] = "NON CONFORME";

// What a function's remarks look at.
struct FonctionLinkFacts {
    int Kind = 0; // FonctionKind
    std::size_t Inputs = 0;
    std::size_t Outputs = 0;
    bool CpChannelInput = false; // an input is a channel of kind CP
    bool ChannelOutput = false;  // an output is a channel
};

// name is the function's type label and display position ("Fonction 2-5").
QStringList FonctionRemarks(const QString &name, const FonctionLinkFacts &facts);

// storedDelay is the UGA's restricted-alarm delay as stored, in steps of 10 s.
QStringList UgaRemarks(const QString &name, std::size_t inputs, std::size_t outputs, int storedDelay);

// A channel's remark: an input or output channel without any link.
QStringList ChannelRemarks(int direction, std::size_t links, int channel, int bus, int module);

bool IsNonConformLine(const QString &line);
