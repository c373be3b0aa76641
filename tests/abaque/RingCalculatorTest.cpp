/*
 * Drives TRingCalculator through its setters and compares the RingState it returns with figures
 * worked out by hand. The ring has six segments around five modules: module 1 is one segment from
 * the first end and five from the last, module 5 the reverse. Tables feed the parameterized tests
 * for whole rings, module peak power and typed powers; single tests cover supply changes, segment
 * limits and the supply current. Supply and lengths are set before loads, because the supply
 * decides which powers are accepted and a loaded module can shorten a requested length.
 */
#include "RingCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

using Mode = ChannelModeKind;
using Length = ChannelLengthState;

// A fixed locale with a decimal comma, so parsing does not depend on the machine's settings.
const QLocale French(QLocale::French, QLocale::France);

// Modules and channels count from 1 here, as the installer names them.
struct Load {
    int Module;
    int Channel;
    double Watts;
    // These defaults let a table row stop after the watts: a load that stays on in all time slots,
    // without KVEB.
    Mode ChannelMode = Mode::Rupture;
    bool Kveb = false;
};

// Must return void, as the fatal gtest assertions require. A failed ASSERT leaves only this
// function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void Apply(TRingCalculator &calc, const Load &load)
{
    const int module = load.Module - 1;
    const int channel = load.Channel - 1;
    calc.SetChannelMode(module, channel, load.ChannelMode);
    calc.SetChannelKveb(module, channel, load.Kveb);
    // QString::number writes a decimal point whatever the locale, so the text is read back with
    // the C locale. A power above the supply's limit fails here instead of silently counting as 0.
    ASSERT_EQ(calc.SetChannelPowerText(module, channel, QString::number(load.Watts), QLocale::c()),
              PowerEntryState::Accepted);
}

void SetAllSegments(TRingCalculator &calc, int metres)
{
    // The setter returns the length it really took. Call this before any load is applied: then
    // only the 0 to 1000 m range of a single segment applies, and a length inside it comes back
    // unchanged.
    for (int segment = 0; segment < SegmentCount; ++segment)
        ASSERT_EQ(calc.SetSegmentLength(segment, metres), metres);
}

// The precision the window shows: two decimals for currents, powers and voltages.
constexpr double Shown = 0.005;

TEST(RingCalculator, NothingLoadedDrawsNothingAndLeavesEveryModuleAtTheSupplyVoltage)
{
    for (const SupplyKind supply : {SupplyKind::Volts24, SupplyKind::Volts48}) {
        TRingCalculator calc;
        calc.SetSupply(supply);
        ASSERT_NO_FATAL_FAILURE(SetAllSegments(calc, 100));
        const RingState &s = calc.State();
        const double u = supply == SupplyKind::Volts48 ? 48 : 24;
        EXPECT_EQ(s.FirstEndCurrent, 0);
        // Exact comparisons are right here: without a load no current flows, so 100 m segments
        // cause no voltage drop and no rounding.
        EXPECT_EQ(s.LastEndCurrent, 0);
        EXPECT_EQ(s.SupplyPower, 0);
        for (int module = 0; module < ModuleCount; ++module) {
            EXPECT_EQ(s.ModulePower[module], 0);
            EXPECT_EQ(s.ModuleVoltage[module], u);
            EXPECT_FALSE(s.ModuleTooLow[module]);
            for (int channel = 0; channel < ChannelCount; ++channel)
                EXPECT_EQ(s.ChannelLength[module][channel], Length::NoLength);
        }
    }
}

TEST(RingCalculator, StartsAt24VoltsOnTheThinRingSection)
{
    // No setter is called, so these are the constructor's own values, which later tests rely on
    // when they leave out SetSupply or SetSection.
    const TRingCalculator calc;
    const RingState &s = calc.State();
    EXPECT_EQ(s.SupplyVoltage, 24);
    EXPECT_TRUE(s.Is24V);
    EXPECT_FALSE(s.Is48V);
    // Allows for the last bits of a computed value; 3.6 and 2.4 have no exact binary form.
    EXPECT_DOUBLE_EQ(s.RingOhmsPerMetre, 0.0113);
    EXPECT_DOUBLE_EQ(s.ChannelDropLimit, 3.6);
    EXPECT_DOUBLE_EQ(s.UMinMargin, 2.4);
}

// ---------------------------------------------------------------------------------------------
// Whole rings worked out by hand from the formulas.

struct ChannelResult {
    // Counted from 1 like Load, and turned into an index by the test.
    int Module;
    int Channel;
    Length State;
    // Whole metres of channel cable at 0.0068 ohm/m, then at 0.0113 ohm/m. The second is about 0.6
    // of the first, as in 459 and 276, unless a limit holds one of them.
    long Length25;
    long Length15;
};

// Rows are filled by position, so a new or moved field means changing every row of the table.
struct HandCase {
    const char *Name;
    SupplyKind Supply;
    RingSection Section;
    int SegmentMetres; // all six segments
    std::vector<Load> Loads;
    // Peak watts of each module over the time slots, not the sum of its channels: four Impulsion
    // channels of 10, 6, 8 and 4 W give 10.
    std::array<float, ModuleCount> ModulePowers;
    // Current when the ring is fed from this end alone. The two differ unless the loads and cables
    // are symmetrical, as in the overloaded case.
    double FirstEndCurrent;
    double LastEndCurrent;
    // The larger of the two end currents, to two decimals; the supply power is this current,
    // before rounding, times the supply voltage. For 1.43242 A at 48 V that is 68.76 W.
    double SupplyCurrent;
    double SupplyPower;
    // The lower of the voltages a module gets when the ring is fed from one end alone and then
    // from the other. In the two-load case module 3 has 45.44 V from the first end and 45.73 V
    // from the last, so 45.44 is listed.
    std::array<double, ModuleCount> Voltages;
    // Empty braces in a row mean false for all five modules.
    std::array<bool, ModuleCount> TooLow;
    std::vector<ChannelResult> Channels; // every other channel shows no length
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of HandCase.
// Failures then show the case name instead of the bytes of the struct.
void PrintTo(const HandCase &c, std::ostream *out) { *out << c.Name; }

// A channel length is also held at 1000 m. The 4 W channel of the Impulsion case works out at
// about 1090 m with 0.0068 ohm/m and is listed as 1000, while 0.0113 ohm/m gives 656 m, below the
// limit.
const HandCase HandCases[] = {
    // 10 m segments at 0.0113 ohm/m: 0.226 ohm each. 12 W at 24 V is 48 ohm.
    // First end: 24 / (48 + 0.226) = 0.4977 A. Last end: 24 / (48 + 5 x 0.226) = 0.4885 A.
    // Module 1 from the last end: 24 - 5 x 0.226 x 0.4885 = 23.448 V; its channel draws
    // 23.448 / 48 = 0.4885 A with 3.6 - 0.552 = 3.048 V to spare: 3.048 / (2 x 0.4885 x 0.0068) = 459 m.
    {"TwelveWattsOnModuleOne", SupplyKind::Volts24, RingSection::Mm15, 10,
     {{1, 1, 12}},
     {12, 0, 0, 0, 0}, 0.49766, 0.48850, 0.50, 11.94,
     {23.45, 23.56, 23.67, 23.78, 23.89}, {},
     {{1, 1, Length::Length, 459, 276}}},
    // 50 m at 0.0068: 0.68 ohm. Loads 48 x 48 / 24 = 96 ohm on module 2 and 48 ohm on module 4.
    // First end: 48 + 0.68 = 48.68, + 0.68 = 49.36, with 96 in parallel 32.598, + 0.68 + 0.68
    // = 33.958 ohm: 1.4135 A. Last end: 48.68, + 0.68, with 96 in parallel 32.30, + 3 x 0.68 = 33.51
    // ohm: 1.4324 A, the larger.
    {"TwoLoadsAt48VoltsOnTheThickSection", SupplyKind::Volts48, RingSection::Mm25, 50,
     {{2, 1, 24}, {4, 2, 48, Mode::Emission}},
     {0, 24, 0, 48, 0}, 1.41348, 1.43242, 1.43, 68.76,
     {45.41, 45.41, 45.44, 44.81, 44.81}, {},
     {{2, 1, Length::Length, 716, 431}, {4, 2, Length::Length, 316, 190}}},
    // Module 1 in Impulsion without KVEB: slots 10, 6, 8, 4, peak 10 W. Module 5 with KVEB:
    // slots 1 and 3 hold 10 + 10, slots 2 and 4 hold 6: peak 20 W; each KVEB channel draws half.
    {"ImpulsionWithAndWithoutKveb", SupplyKind::Volts24, RingSection::Mm15, 20,
     {{1, 1, 10, Mode::Impulsion}, {1, 2, 6, Mode::Impulsion}, {1, 3, 8, Mode::Impulsion},
      {1, 4, 4, Mode::Impulsion}, {5, 1, 20, Mode::Impulsion, true}, {5, 3, 20, Mode::Impulsion, true},
      {5, 2, 12, Mode::Impulsion, true}},
     {10, 0, 0, 0, 20}, 1.17422, 1.20914, 1.21, 29.02,
     {22.74, 22.92, 22.78, 22.43, 22.08}, {},
     {{1, 1, Length::Length, 436, 262}, {1, 2, Length::Length, 726, 437}, {1, 3, Length::Length, 545, 328},
      {1, 4, Length::Length, 1000, 656}, {5, 1, Length::Length, 323, 194}, {5, 2, Length::Length, 538, 324},
      {5, 3, Length::Length, 323, 194}}},
    // Every channel at 24 W over 150 m segments: the modules fall far below 24 - 3.6 V, so no
    // channel cable is possible and every length holds at 0 (shown as 0, not as unused).
    {"OverloadedRingClampsLengthsToZero", SupplyKind::Volts24, RingSection::Mm15, 150,
     {{1, 1, 24}, {1, 2, 24}, {1, 3, 24}, {1, 4, 24}, {2, 1, 24}, {2, 2, 24}, {2, 3, 24}, {2, 4, 24},
      {3, 1, 24}, {3, 2, 24}, {3, 3, 24}, {3, 4, 24}, {4, 1, 24}, {4, 2, 24}, {4, 3, 24}, {4, 4, 24},
      {5, 1, 24}, {5, 2, 24}, {5, 3, 24}, {5, 4, 24}},
     {96, 96, 96, 96, 96}, 3.68144, 3.68144, 3.68, 88.35,
     {0.90, 1.41, 2.71, 1.41, 0.90}, {true, true, true, true, true},
     {{1, 1, Length::Length, 0, 0}, {1, 2, Length::Length, 0, 0}, {1, 3, Length::Length, 0, 0},
      {1, 4, Length::Length, 0, 0}, {2, 1, Length::Length, 0, 0}, {2, 2, Length::Length, 0, 0},
      {2, 3, Length::Length, 0, 0}, {2, 4, Length::Length, 0, 0}, {3, 1, Length::Length, 0, 0},
      {3, 2, Length::Length, 0, 0}, {3, 3, Length::Length, 0, 0}, {3, 4, Length::Length, 0, 0},
      {4, 1, Length::Length, 0, 0}, {4, 2, Length::Length, 0, 0}, {4, 3, Length::Length, 0, 0},
      {4, 4, Length::Length, 0, 0}, {5, 1, Length::Length, 0, 0}, {5, 2, Length::Length, 0, 0},
      {5, 3, Length::Length, 0, 0}, {5, 4, Length::Length, 0, 0}}},
    // No ring cable: the module sees 24 V and 24 W draws 24 / (576 / 24) = 1 A exactly, over the
    // limit. With KVEB it draws 0.5 A: 3.6 / (2 x 0.5 x 0.0068) = 529 m.
    {"ChannelAtExactlyOneAmpereAt24Volts", SupplyKind::Volts24, RingSection::Mm15, 0,
     {{1, 1, 24}, {1, 2, 24, Mode::Rupture, true}},
     {48, 0, 0, 0, 0}, 2, 2, 2, 48,
     {24, 24, 24, 24, 24}, {},
     {{1, 1, Length::OverCurrent, 0, 0}, {1, 2, Length::Length, 529, 319}}},
    {"ChannelAtExactlyOneAmpereAt48Volts", SupplyKind::Volts48, RingSection::Mm25, 0,
     {{3, 4, 48, Mode::Emission}},
     {0, 0, 48, 0, 0}, 1, 1, 1, 48,
     {48, 48, 48, 48, 48}, {},
     {{3, 4, Length::OverCurrent, 0, 0}}},
    // The only load on module 5: from the first end through five segments, 24 / (48 + 5 x 0.136),
    // from the last end through one, 24 / (48 + 0.136).
    {"OnlyModuleFiveLoaded", SupplyKind::Volts24, RingSection::Mm25, 10,
     {{5, 1, 12}},
     {0, 0, 0, 0, 12}, 0.49302, 0.49859, 0.50, 11.97,
     {23.93, 23.87, 23.80, 23.73, 23.66}, {},
     {{5, 1, Length::Length, 487, 293}}},
};

class HandWorkedRing : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorkedRing, GivesTheFiguresWorkedOutByHand)
{
    const HandCase &c = GetParam();
    TRingCalculator calc;
    // Comes before the loads: the 48 W load of a 48 V case would be refused at the starting 24 V.
    calc.SetSupply(c.Supply);
    calc.SetSection(c.Section);
    ASSERT_NO_FATAL_FAILURE(SetAllSegments(calc, c.SegmentMetres));
    for (const Load &load : c.Loads)
        ASSERT_NO_FATAL_FAILURE(Apply(calc, load));
    const RingState &s = calc.State();

    for (int module = 0; module < ModuleCount; ++module) {
        SCOPED_TRACE(testing::Message() << "module " << module + 1);
        // Compared exactly, since the whole watts and their halves used here have exact float
        // values.
        EXPECT_EQ(s.ModulePower[module], c.ModulePowers[module]);
        EXPECT_NEAR(s.ModuleVoltage[module], c.Voltages[module], Shown);
        EXPECT_EQ(s.ModuleTooLow[module], c.TooLow[module]);
    }
    // Tighter than the shown precision because the two ends can be close: 0.49302 and 0.49859 A
    // when only module 5 is loaded, a gap hardly wider than 0.005.
    EXPECT_NEAR(s.FirstEndCurrent, c.FirstEndCurrent, 1e-4);
    EXPECT_NEAR(s.LastEndCurrent, c.LastEndCurrent, 1e-4);
    EXPECT_NEAR(s.SupplyCurrent, c.SupplyCurrent, Shown);
    EXPECT_NEAR(s.SupplyPower, c.SupplyPower, Shown);
    EXPECT_FALSE(s.OverSupplyLimit);

    // Starts all false and marks the channels a row names, so the last loop can check the rest.
    PerChannel<bool> listed{};
    for (const ChannelResult &expected : c.Channels) {
        SCOPED_TRACE(testing::Message() << "module " << expected.Module << " channel " << expected.Channel);
        const int module = expected.Module - 1;
        const int channel = expected.Channel - 1;
        listed[module][channel] = true;
        EXPECT_EQ(s.ChannelLength[module][channel], expected.State);
        // Checked in every state: a channel over its current limit must report 0 m as well, not a
        // leftover length.
        EXPECT_EQ(std::lround(s.MaxLength25[module][channel]), expected.Length25);
        EXPECT_EQ(std::lround(s.MaxLength15[module][channel]), expected.Length15);
    }
    for (int module = 0; module < ModuleCount; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            // Catches a load that leaks into another channel. A length of 0 with state Length is a
            // result, whereas NoLength means that the channel has no load.
            if (!listed[module][channel]) {
                EXPECT_EQ(s.ChannelLength[module][channel], Length::NoLength) << module + 1 << "/" << channel + 1;
            }
        }
    }
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RingCalculator, HandWorkedRing, ::testing::ValuesIn(HandCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Module power over the four time slots.

struct PowerCase {
    const char *Name;
    std::vector<Load> Loads; // all on module 3
    float ModulePower;
};

void PrintTo(const PowerCase &c, std::ostream *out) { *out << c.Name; }

class ModulePeakPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(ModulePeakPower, IsTheLargestTimeSlotSum)
{
    TRingCalculator calc;
    // The table has a 30 W channel, which 24 V would refuse.
    calc.SetSupply(SupplyKind::Volts48);
    for (const Load &load : GetParam().Loads)
        ASSERT_NO_FATAL_FAILURE(Apply(calc, load));
    // Index 2 is module 3, the module every row loads.
    EXPECT_EQ(calc.State().ModulePower[2], GetParam().ModulePower);
}

// An Impulsion channel is on in the slot of its own number. With KVEB it puts half its power into
// two slots, 1 and 3 or 2 and 4. So 30 and 10 W on channels 2 and 4 give 15 + 5 = 20 W in slots 2
// and 4, more than the 12 W of channel 1 in slot 1. Rupture and Emission count in full in all four
// slots, with or without KVEB.
const PowerCase PowerCases[] = {
    {"FourImpulsionsTakeTurns",
     {{3, 1, 10, Mode::Impulsion}, {3, 2, 10, Mode::Impulsion}, {3, 3, 10, Mode::Impulsion},
      {3, 4, 10, Mode::Impulsion}},
     10},
    {"RuptureStaysOnInEverySlot",
     {{3, 1, 10, Mode::Rupture}, {3, 2, 10, Mode::Impulsion}, {3, 3, 10, Mode::Impulsion},
      {3, 4, 10, Mode::Impulsion}},
     20},
    {"EmissionCountsLikeRupture", {{3, 1, 5, Mode::Emission}, {3, 4, 7, Mode::Rupture}}, 12},
    {"KvebChannelsOneAndThreeShareTheirSlots",
     {{3, 1, 20, Mode::Impulsion, true}, {3, 3, 20, Mode::Impulsion, true}}, 20},
    {"KvebChannelsTwoAndFourShareTheirSlots",
     {{3, 2, 30, Mode::Impulsion, true}, {3, 4, 10, Mode::Impulsion, true}, {3, 1, 12, Mode::Impulsion}}, 20},
    {"KvebRequiresImpulsionToShare", {{3, 1, 20, Mode::Rupture, true}, {3, 3, 20, Mode::Rupture, true}}, 40},
};

INSTANTIATE_TEST_SUITE_P(RingCalculator, ModulePeakPower, ::testing::ValuesIn(PowerCases),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Typed channel powers.

struct EntryCase {
    const char *Name;
    SupplyKind Supply;
    const char *Text;
    const QLocale *Locale;
    PowerEntryState State;
    // The power that counts afterwards: 0 for an empty or refused text, whatever was typed.
    float Power;
};

void PrintTo(const EntryCase &c, std::ostream *out) { *out << c.Name; }

// A named object, because the table keeps pointers to locales and QLocale::c() returns a
// temporary.
const QLocale C = QLocale::c();

// The limit itself is accepted at both voltages. "nan" needs its own row because it compares false
// with both bounds, so a plain range test would let it through; 1e400 lies beyond the range of a
// double.
const EntryCase EntryCases[] = {
    {"EmptyIsNeutral", SupplyKind::Volts24, "", &French, PowerEntryState::Empty, 0},
    {"ExactlyTheLimitAt24", SupplyKind::Volts24, "24", &French, PowerEntryState::Accepted, 24},
    {"AboveTheLimitAt24", SupplyKind::Volts24, "24,5", &French, PowerEntryState::Refused, 0},
    {"ExactlyTheLimitAt48", SupplyKind::Volts48, "48", &French, PowerEntryState::Accepted, 48},
    {"AboveTheLimitAt48", SupplyKind::Volts48, "48,5", &French, PowerEntryState::Refused, 0},
    {"NegativeAt24", SupplyKind::Volts24, "-1", &French, PowerEntryState::Refused, 0},
    {"NegativeAt48", SupplyKind::Volts48, "-1", &French, PowerEntryState::Refused, 0},
    {"FrenchDecimalComma", SupplyKind::Volts24, "12,5", &French, PowerEntryState::Accepted, 12.5f},
    {"DotIsNotTheFrenchSeparator", SupplyKind::Volts24, "12.5", &French, PowerEntryState::Refused, 0},
    {"DotInTheCLocale", SupplyKind::Volts24, "12.5", &C, PowerEntryState::Accepted, 12.5f},
    {"ZeroIsAccepted", SupplyKind::Volts24, "0", &French, PowerEntryState::Accepted, 0},
    {"LettersAreRefused", SupplyKind::Volts24, "abc", &French, PowerEntryState::Refused, 0},
    {"BlanksAreRefused", SupplyKind::Volts24, " ", &French, PowerEntryState::Refused, 0},
    {"InfinityIsRefused", SupplyKind::Volts48, "inf", &French, PowerEntryState::Refused, 0},
    {"NotANumberIsRefused", SupplyKind::Volts48, "nan", &French, PowerEntryState::Refused, 0},
    {"OutOfRangeIsRefused", SupplyKind::Volts48, "1e400", &C, PowerEntryState::Refused, 0},
};

class ChannelPowerEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ChannelPowerEntry, IsTakenOrRefused)
{
    const EntryCase &c = GetParam();
    TRingCalculator calc;
    calc.SetSupply(c.Supply);
    // 10 W is valid at both voltages, so a refused or empty text must be seen to clear it rather
    // than leave it counting.
    calc.SetChannelPowerText(1, 2, QStringLiteral("10"), C); // an earlier value is replaced
    EXPECT_EQ(calc.SetChannelPowerText(1, 2, QString::fromUtf8(c.Text), *c.Locale), c.State);
    EXPECT_EQ(calc.State().ChannelPowerState[1][2], c.State);
    EXPECT_EQ(calc.State().ChannelPower[1][2], c.Power);
    // The only loaded channel of module 2, so its power is also the module's peak.
    EXPECT_EQ(calc.State().ModulePower[1], c.Power);
}

INSTANTIATE_TEST_SUITE_P(RingCalculator, ChannelPowerEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(RingCalculator, SupplyChangeChecksEveryTypedPowerAgain)
{
    TRingCalculator calc;
    calc.SetSupply(SupplyKind::Volts48);
    calc.SetChannelPowerText(0, 0, QStringLiteral("40"), French);
    calc.SetChannelPowerText(4, 3, QStringLiteral("20"), French);
    ASSERT_EQ(calc.State().ChannelPowerState[0][0], PowerEntryState::Accepted);

    // 40 W is above the 24 V limit and 20 W is below it, so only the first entry changes state.
    calc.SetSupply(SupplyKind::Volts24);
    EXPECT_EQ(calc.State().ChannelPowerState[0][0], PowerEntryState::Refused);
    EXPECT_EQ(calc.State().ChannelPower[0][0], 0);
    EXPECT_EQ(calc.State().ModulePower[0], 0);
    EXPECT_EQ(calc.State().ChannelPower[4][3], 20);

    // Still typed: back at 48 V it counts again.
    calc.SetSupply(SupplyKind::Volts48);
    EXPECT_EQ(calc.State().ChannelPowerState[0][0], PowerEntryState::Accepted);
    EXPECT_EQ(calc.State().ChannelPower[0][0], 40);
    EXPECT_EQ(calc.State().ModulePower[0], 40);
}

TEST(RingCalculator, PowerRefusedAt24VoltsCountsOnceAt48Volts)
{
    TRingCalculator calc;
    // Typed at the starting 24 V, where 30 W is too much; the refused text must still be kept for
    // the next supply change.
    calc.SetChannelPowerText(2, 1, QStringLiteral("30"), French);
    ASSERT_EQ(calc.State().ChannelPowerState[2][1], PowerEntryState::Refused);
    calc.SetSupply(SupplyKind::Volts48);
    EXPECT_EQ(calc.State().ChannelPowerState[2][1], PowerEntryState::Accepted);
    EXPECT_EQ(calc.State().ChannelPower[2][1], 30);
}

// ---------------------------------------------------------------------------------------------
// Ring segments and paths.

TEST(RingCalculator, SegmentResistanceCountsBothConductorsOfTheChosenSection)
{
    TRingCalculator calc;
    calc.SetSegmentLength(0, 10);
    // Out and back: 2 x 10 m x 0.0113 ohm/m = 0.226 ohm.
    EXPECT_NEAR(calc.State().SegmentResistance[0], 0.226, 1e-9);
    // The length is not set again, so the change of section alone must recompute the resistance: 2
    // x 10 x 0.0068 = 0.136 ohm.
    calc.SetSection(RingSection::Mm25);
    EXPECT_NEAR(calc.State().SegmentResistance[0], 0.136, 1e-9);
    calc.SetSection(RingSection::Mm15);
    EXPECT_NEAR(calc.State().SegmentResistance[0], 0.226, 1e-9);
}

TEST(RingCalculator, PathIsTheLongerWayRoundFromTheSupply)
{
    TRingCalculator calc;
    const int lengths[SegmentCount] = {100, 200, 300, 50, 60, 70};
    for (int segment = 0; segment < SegmentCount; ++segment)
        calc.SetSegmentLength(segment, lengths[segment]);
    // The ring is 780 m long. Module 2 is 100 + 200 = 300 m from the first end and 480 m from the
    // last, so 480; module 3 is 600 m one way and 180 m the other, so 600.
    const PerModule<int> expected{680, 480, 600, 650, 710};
    EXPECT_EQ(calc.State().PathLength, expected);
}

TEST(RingCalculator, LengthsAreFreeWhileNothingIsLoaded)
{
    TRingCalculator calc;
    EXPECT_EQ(calc.SetSegmentLength(0, 1000), 1000);
    EXPECT_EQ(calc.SetSegmentLength(1, 1000), 1000);
    // Even without loads a single segment stays within 0 to 1000 m, though paths may be longer:
    // the first two segments already make 2000 m.
    EXPECT_EQ(calc.SetSegmentLength(2, 1500), 1000);
    EXPECT_EQ(calc.SetSegmentLength(3, -5), 0);
}

TEST(RingCalculator, SegmentStopsAtTheLongestLengthThatKeepsLoadedPathsWithin1000Metres)
{
    TRingCalculator calc;
    calc.SetChannelPowerText(2, 0, QStringLiteral("10"), French);
    calc.SetSegmentLength(0, 300);
    calc.SetSegmentLength(1, 300);
    // Module 3 already has 300 + 300 m on this side, which leaves 400 of the 1000.
    EXPECT_EQ(calc.SetSegmentLength(2, 700), 400);
    EXPECT_EQ(calc.State().SegmentLength[2], 400);
    EXPECT_EQ(calc.State().PathLength[2], 1000);
    EXPECT_NEAR(calc.State().SegmentResistance[2], 2 * 400 * 0.0113, 1e-9);
    EXPECT_FALSE(calc.State().PathTooLong[2]);
    // The other side of module 3 takes the rest of the ring: L4 + L5 + L6 up to 1000.
    EXPECT_EQ(calc.SetSegmentLength(3, 1000), 1000);
    // Segment 4 has used up all 1000 m on that side of module 3.
    EXPECT_EQ(calc.SetSegmentLength(4, 10), 0);
}

TEST(RingCalculator, LoadAddedAfterTheLengthsShowsItsPathTooLongAndHoldsFurtherLengthsAtZero)
{
    TRingCalculator calc;
    calc.SetSegmentLength(0, 600);
    calc.SetSegmentLength(1, 600);
    // The path is already 1200 m, but module 2 carries no load yet.
    EXPECT_FALSE(calc.State().PathTooLong[1]);

    calc.SetChannelPowerText(1, 0, QStringLiteral("10"), French);
    EXPECT_EQ(calc.State().PathLength[1], 1200);
    EXPECT_TRUE(calc.State().PathTooLong[1]);

    // Module 2's longer way is 1200 m whatever L3 is: nothing else can be added to the ring.
    EXPECT_EQ(calc.SetSegmentLength(2, 10), 0);
    EXPECT_EQ(calc.SetSegmentLength(5, 1), 0);
    // Shortening the too-long side is still allowed.
    EXPECT_EQ(calc.SetSegmentLength(1, 350), 350);
    // 600 + 350 = 950 m, back within the limit.
    EXPECT_FALSE(calc.State().PathTooLong[1]);

    // An empty text removes the load, so segment 2 can return to 600 m and the 1200 m path is no
    // longer marked.
    calc.SetChannelPowerText(1, 0, QString(), French);
    calc.SetSegmentLength(1, 600);
    EXPECT_FALSE(calc.State().PathTooLong[1]) << "an unloaded module has no path limit";
}

// ---------------------------------------------------------------------------------------------
// Supply current limit.

TEST(RingCalculator, SupplyCurrentOfExactly12AmperesIsWithinTheLimit)
{
    TRingCalculator calc;
    // Three modules of 96 W at 24 V with no ring cable: 3 x 4 A.
    for (int module = 0; module < 3; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            calc.SetChannelPowerText(module, channel, QStringLiteral("24"), French);
    }
    // Compared exactly: a tolerance could hide a sum just above 12 A, which would set the limit
    // flag.
    EXPECT_EQ(calc.State().SupplyCurrent, 12);
    EXPECT_FALSE(calc.State().OverSupplyLimit);

    // One more watt adds 1 / 24 A, about 0.04 A, enough to cross the limit.
    calc.SetChannelPowerText(3, 0, QStringLiteral("1"), French);
    EXPECT_GT(calc.State().SupplyCurrent, 12);
    EXPECT_TRUE(calc.State().OverSupplyLimit);
    EXPECT_NEAR(calc.State().SupplyPower, 24 * calc.State().SupplyCurrent, 1e-9);
}

TEST(RingCalculator, TinyPowersKeepEveryFigureFinite)
{
    TRingCalculator calc;
    calc.SetSegmentLength(2, 10);
    // The smallest float is about 1.4e-45, and 576 / 1.4e-45 is about 4e47 ohm, more than a float
    // can hold. Segment 3 lies between the two loads, so cable resistance is combined with these
    // huge values.
    calc.SetChannelPowerText(0, 0, QStringLiteral("1e-45"), C);
    calc.SetChannelPowerText(4, 0, QStringLiteral("1e-44"), C);
    const RingState &s = calc.State();
    EXPECT_TRUE(std::isfinite(s.SupplyCurrent));
    for (int module = 0; module < ModuleCount; ++module)
        EXPECT_TRUE(std::isfinite(s.ModuleVoltage[module]));
}

TEST(RingCalculator, MaxHelpers)
{
    const float values[] = {-3, 2, 7, 7, 1};
    EXPECT_EQ(MaxOfFloats(values), 7);
    const float negatives[] = {-3, -1};
    // The search has a floor of 0, so negative values alone give 0, the same as an empty list.
    EXPECT_EQ(MaxOfFloats(negatives), 0);
    EXPECT_EQ(MaxOfFloats({}), 0);
    EXPECT_EQ(MaxFloat(1.5, 1.5), 1.5);
    EXPECT_EQ(MaxFloat(1, 2), 2);
    EXPECT_EQ(MaxInt(3, 9), 9);
    EXPECT_EQ(MaxInt(9, 3), 9);
}

} // namespace
