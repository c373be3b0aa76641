/*
 * Checks the remark lines built for a function, a UGA and a channel, and which lines count as
 * non-conforming. The calls under test take different arguments, so small factories wrap each one
 * in a closure without arguments. A single table can then hold them all and a single loop runs
 * them. Whole lists are compared, so the order and number of the remarks count as much as their
 * text.
 */
#include "Classvoietrans.h"
#include "NonConformity.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One table for every remark rule: a function's links, a UGA's links and stored delay, a channel's
// links.
TEST(NonConformity, RemarksOfFunctionsUgaAndChannels)
{
    const QString f = QStringLiteral("Fonction 1-1");
    const QString u = QStringLiteral("UGA 2-1");
    const QString noInput = f + QStringLiteral(" : aucune entrée");
    const QString noOutput = f + QStringLiteral(" : aucune sortie");
    const QString several = f + QStringLiteral(" : plusieurs sorties (une seule admise)");
    const QString cpInput = f + QStringLiteral(" : entrée de type CP non admise");
    const QString channelOutput = f + QStringLiteral(" : sortie vers une voie non admise");
    const QString restricted = QStringLiteral("NON CONFORME UGA 2-1 TEMPO ALARME RESTREINTE");
    // The two flags default to false, so a row gives them only when they matter. The inner closure
    // copies its values because it runs after the factory has returned.
    const auto fonction = [&](int kind, std::size_t in, std::size_t out, bool cpIn = false, bool channelOut = false) {
        return [=] { return FonctionRemarks(f, {kind, in, out, cpIn, channelOut}); };
    };
    // The delay remark is separate from the links: 30 passes, 31 adds it, after the link remarks.
    const auto uga = [&](std::size_t in, std::size_t out, int delay) {
        return [=] { return UgaRemarks(u, in, out, delay); };
    };
    // The fixed 5, 2 and 7 come back in the text as channel 5, BUS 2 and RTX4 7.
    const auto channel = [](int direction, std::size_t links) {
        return [=] { return ChannelRemarks(direction, links, 5, 2, 7); };
    };
    struct Case {
        const char *Name;
        std::function<QStringList()> Remarks;
        QStringList Expected;
    };
    // Rows sit on both sides of each rule. Kind 7 with no link at all is accepted, but linked on
    // one side only it lacks the other. Kind 4 may have 0 or 1 output, and 2 give the "plusieurs
    // sorties" line. Kind 1 with a CP input but no output gets only the missing output line.
    const Case cases[] = {
        {"linked Cp", fonction(0, 1, 1), {}},
        {"Cp without input", fonction(0, 0, 1), {noInput}},
        {"Cp without any link", fonction(0, 0, 0), {noInput, noOutput}},
        {"Rupt without output", fonction(3, 1, 0), {noOutput}},
        {"masked with inputs only", fonction(7, 2, 0), {noOutput}},
        {"masked with outputs only", fonction(7, 0, 1), {noInput}},
        {"masked without any link", fonction(7, 0, 0), {}},
        {"masked linked both ways", fonction(7, 1, 1), {}},
        {"SBtn may have no output", fonction(4, 1, 0), {}},
        {"SBtn with one output", fonction(4, 1, 1), {}},
        {"SBtn with two outputs", fonction(4, 1, 2), {several}},
        {"SBtn without input, two outputs", fonction(4, 0, 2), {noInput, several}},
        {"SCp with a CP input", fonction(1, 1, 1, true), {cpInput}},
        {"UGA IGH with a CP input", fonction(5, 1, 1, true), {cpInput}},
        {"Cp with a CP input", fonction(0, 1, 1, true), {}},
        {"SCp with a CP input and no output", fonction(1, 1, 0, true), {noOutput}},
        {"CatB driving a channel", fonction(2, 1, 1, false, true), {channelOutput}},
        {"CatB without input driving a channel", fonction(2, 0, 1, false, true), {noInput, channelOutput}},
        {"Cp driving a channel", fonction(0, 1, 1, false, true), {}},
        {"UGA linked, delay 30", uga(1, 1, 30), {}},
        {"UGA linked, delay 31", uga(1, 1, 31), {restricted}},
        {"UGA without output", uga(1, 0, 0), {u + QStringLiteral(" : aucune sortie")}},
        {"UGA without links, delay 31",
         uga(0, 0, 31),
         {u + QStringLiteral(" : aucune entrée"), u + QStringLiteral(" : aucune sortie"), restricted}},
        {"unlinked input channel", channel(VoieDirection::Entree, 0), {QStringLiteral("Voie n°5 sans liaison (BUS 2  RTX4 7)")}},
        {"unlinked output channel", channel(VoieDirection::Sortie, 0), {QStringLiteral("Voie n°5 sans liaison (BUS 2  RTX4 7)")}},
        {"linked output channel", channel(VoieDirection::Sortie, 1), {}},
        {"unlinked command channel", channel(VoieDirection::Commande, 0), {}},
        {"unlinked system channel", channel(VoieDirection::Systeme, 0), {}},
        {"channel not configured", channel(VoieDirection::NotConfigured, 0), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Remarks(), c.Expected) << c.Name;
}

// The prefix must match exactly from the first character: a leading blank or the missing final E
// is enough to fail.
TEST(NonConformity, OnlyLinesStartingNonConformBlock)
{
    EXPECT_TRUE(IsNonConformLine(QStringLiteral("NON CONFORME UGA 2-1 TEMPO ALARME RESTREINTE")));
    EXPECT_FALSE(IsNonConformLine(QStringLiteral("Fonction 1-1 : aucune entrée")));
    EXPECT_FALSE(IsNonConformLine(QStringLiteral(" NON CONFORME")));
    EXPECT_FALSE(IsNonConformLine(QStringLiteral("NON CONFORM")));
}

} // namespace
