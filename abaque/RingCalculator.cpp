/*
 * Works out what a ring fed at both ends delivers to its modules and how long each channel's cable
 * may be. A setter stores one input, then reruns the chain: module loads, the current drawn from
 * either end alone, the lower voltage at each module, and from that the channel lengths. Inputs
 * and results share S, and each stage reads what earlier ones left there, so the order in
 * Recalculate matters.
 */
#include "RingCalculator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Resistance of one conductor per metre of the channel cables, whatever the ring's section.
constexpr double ChannelOhms25 = 0.0068;
constexpr double ChannelOhms15 = 0.0113;

double HeldWithinMetres(double metres)
{
    return std::clamp(metres, 0.0, double(TRingCalculator::MaxMetres));
}

} // namespace

float MaxOfFloats(std::span<const float> values)
{
    float largest = 0;
    for (const float value : values) {
        if (value > largest)
            largest = value;
    }
    return largest;
}

double MaxFloat(double a, double b)
{
    return a >= b ? a : b;
}

int MaxInt(int a, int b)
{
    return a < b ? b : a;
}

TRingCalculator::TRingCalculator()
{
    Recalculate();
}

void TRingCalculator::SetSupply(SupplyKind supply)
{
    const bool is48 = supply == SupplyKind::Volts48;
    // Set before the checks below, which take their power limit from Is48V. A typed 30 W is
    // refused at 24 V and accepted, without retyping, at 48 V.
    S.Is24V = !is48;
    S.Is48V = is48;
    S.SupplyVoltage = is48 ? 48 : 24;
    S.ChannelDropLimit = is48 ? 7.2 : 3.6;
    S.UMinMargin = is48 ? 4.8 : 2.4;
    // A power typed under the other voltage may no longer be allowed, or may be allowed now.
    for (int module = 0; module < ModuleCount; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            CheckChannelPower(module, channel);
    }
    Recalculate();
}

void TRingCalculator::SetSection(RingSection section)
{
    S.RingOhmsPerMetre = section == RingSection::Mm25 ? 0.0068 : 0.0113;
    ComputeSegmentResistances();
    Recalculate();
}

PowerEntryState TRingCalculator::SetChannelPowerText(int module, int channel, const QString &text,
                                                     const QLocale &locale)
{
    TypedPower &typed = Typed.at(module).at(channel);
    typed = TypedPower{};
    if (!text.isEmpty()) {
        typed.Empty = false;
        bool readable = false;
        typed.Value = locale.toDouble(text, &readable);
        typed.Readable = readable && std::isfinite(typed.Value);
    }
    CheckChannelPower(module, channel);
    Recalculate();
    return S.ChannelPowerState[module][channel];
}

void TRingCalculator::SetChannelMode(int module, int channel, ChannelModeKind mode)
{
    S.ChannelMode.at(module).at(channel) = mode;
    Recalculate();
}

void TRingCalculator::SetChannelKveb(int module, int channel, bool kveb)
{
    S.ChannelKveb.at(module).at(channel) = kveb;
    Recalculate();
}

int TRingCalculator::SetSegmentLength(int segment, int metres)
{
    // The limit comes from the loads of the last calculation; a module loaded later does not
    // shorten stored lengths.
    const int kept = LongestAllowedLength(segment, metres);
    S.SegmentLength.at(segment) = kept;
    ComputeSegmentResistances();
    Recalculate();
    return kept;
}

// Works from the stored entry, so it can be repeated when the limit changes. Power stays 0 unless
// the entry is accepted; the limit itself is allowed, such as 24 W at 24 V.
void TRingCalculator::CheckChannelPower(int module, int channel)
{
    const TypedPower &typed = Typed[module][channel];
    PowerEntryState &state = S.ChannelPowerState[module][channel];
    float &power = S.ChannelPower[module][channel];
    power = 0;
    if (typed.Empty) {
        state = PowerEntryState::Empty;
        return;
    }
    if (!typed.Readable || typed.Value < 0 || typed.Value > ChannelPowerLimit()) {
        state = PowerEntryState::Refused;
        return;
    }
    state = PowerEntryState::Accepted;
    power = float(typed.Value);
}

// Each loaded module caps the segment by what the others on the same side of it leave free. With
// only module [0] loaded and segment 1 at 700 m, a request of 500 for segment 2 gives 300, as
// segments 1..5 share one path.
int TRingCalculator::LongestAllowedLength(int segment, int metres) const
{
    int allowed = std::clamp(metres, 0, MaxMetres);
    for (int module = 0; module < ModuleCount; ++module) {
        if (S.LoadResistance[module] <= 0)
            continue;
        // Module k is reached through segments 0..k from the first end, k+1..5 from the last.
        int sameSide = 0;
        int otherSide = 0;
        for (int other = 0; other < SegmentCount; ++other) {
            if (other == segment)
                continue;
            const bool sameAsSegment = (other <= module) == (segment <= module);
            (sameAsSegment ? sameSide : otherSide) += S.SegmentLength[other];
        }
        // This segment is not part of the overlong path, so no length chosen here can bring it
        // back within the limit.
        if (otherSide > MaxMetres)
            return 0;
        allowed = std::min(allowed, MaxMetres - sameSide);
    }
    return std::max(allowed, 0);
}

void TRingCalculator::ComputeSegmentResistances()
{
    // Twice the length, for both conductors: 100 m at 0.0068 ohm per metre gives 1.36 ohm.
    for (int segment = 0; segment < SegmentCount; ++segment)
        S.SegmentResistance[segment] = 2 * S.SegmentLength[segment] * S.RingOhmsPerMetre;
}

void TRingCalculator::Recalculate()
{
    ComputeModulePowers();
    CurrentFromFirstEnd();
    CurrentFromLastEnd();
    S.SupplyCurrent = MaxFloat(S.FirstEndCurrent, S.LastEndCurrent);
    S.OverSupplyLimit = S.SupplyCurrent > SupplyCurrentLimit;
    S.SupplyPower = S.SupplyVoltage * S.SupplyCurrent;
    ComputeModuleVoltages();
    for (int module = 0; module < ModuleCount; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            UpdateChannelLengths(module, channel);
    }
    ComputePathLengths();
}

// Adds up power per time slot and keeps the busiest slot. Impulsion channels 1 and 2 at 10 W and 6
// W with channel 3 in Rupture at 4 W give 14, 10, 4 and 4 W, so 14 W. At 24 V that is 576 / 14,
// about 41 ohm; 0 ohm marks a module without load.
void TRingCalculator::ComputeModulePowers()
{
    const double u = S.SupplyVoltage;
    for (int module = 0; module < ModuleCount; ++module) {
        std::array<float, 4> slotSums{};
        for (int channel = 0; channel < ChannelCount; ++channel) {
            const float power = S.ChannelPower[module][channel];
            if (S.ChannelMode[module][channel] != ChannelModeKind::Impulsion) {
                for (float &slot : slotSums)
                    slot += power;
            } else if (S.ChannelKveb[module][channel]) {
                // With KVEB, channels 1 and 3 share time slots 1 and 3, channels 2 and 4 slots 2 and 4.
                const int first = channel % 2;
                slotSums[first] += 0.5f * power;
                slotSums[first + 2] += 0.5f * power;
            } else {
                slotSums[channel] += power;
            }
        }
        const float peak = MaxOfFloats(slotSums);
        S.ModulePower[module] = peak;
        S.LoadResistance[module] = peak > 0 ? u * u / peak : 0;
    }
}

void TRingCalculator::CurrentFromFirstEnd()
{
    S.FirstEndCurrent = FeedCurrent(S.SupplyVoltage, FeedFrom(true));
}

void TRingCalculator::CurrentFromLastEnd()
{
    S.LastEndCurrent = FeedCurrent(S.SupplyVoltage, FeedFrom(false));
}

void TRingCalculator::ComputeModuleVoltages()
{
    const double u = S.SupplyVoltage;
    const PerModule<double> fromFirst = FeedVoltages(u, S.FirstEndCurrent, FeedFrom(true));
    const PerModule<double> fromLast = FeedVoltages(u, S.LastEndCurrent, FeedFrom(false));
    for (int module = 0; module < ModuleCount; ++module) {
        const double lowest = fromFirst[module] < fromLast[module] ? fromFirst[module] : fromLast[module];
        S.ModuleVoltage[module] = lowest;
        S.ModuleTooLow[module] = u - S.UMinMargin > lowest;
    }
}

TRingCalculator::Feed TRingCalculator::FeedFrom(bool firstEnd) const
{
    Feed feed{};
    for (int step = 0; step < ModuleCount; ++step) {
        const int module = firstEnd ? step : ModuleCount - 1 - step;
        // Seen from the last end, module [4] lies behind segment 5, module [3] behind segment 4,
        // and so on.
        const int segment = firstEnd ? module : module + 1;
        feed[step] = {module, S.SegmentResistance[segment], S.LoadResistance[module]};
    }
    return feed;
}

// Example at 24 V with two modules, both segments 10 ohm, the near load 100 and the far one 90.
// The far branch is 90 + 10 = 100, in parallel with 100 that makes 50, plus the near segment 60
// ohm, so 0.4 A.
double TRingCalculator::FeedCurrent(double supplyVoltage, const Feed &feed)
{
    // Walks in from the far end: loads in parallel, and each segment once the farthest load is met;
    // modules beyond the farthest load draw nothing.
    double equivalent = 0;
    bool farthestMet = false;
    for (auto step = feed.rbegin(); step != feed.rend(); ++step) {
        const bool metBefore = farthestMet;
        if (step->Load > 0) {
            if (equivalent == 0) {
                equivalent = step->Load + step->Segment;
                farthestMet = true;
            } else {
                equivalent = equivalent * step->Load / (equivalent + step->Load);
            }
        }
        // The farthest loaded module already had its segment added above; metBefore keeps it from
        // counting twice.
        if (metBefore)
            equivalent += step->Segment;
    }
    return equivalent > 0 ? supplyVoltage / equivalent : 0;
}

// Follows the current inwards from the supply, taking off each module's share. In the same example
// 0.4 A leaves 20 V at the near module, which draws 0.2 A; the remaining 0.2 A leaves 18 V at the
// far one.
PerModule<double> TRingCalculator::FeedVoltages(double supplyVoltage, double current, const Feed &feed)
{
    PerModule<double> voltages{};
    double voltage = supplyVoltage;
    for (const FeedStep &step : feed) {
        voltage -= step.Segment * current;
        voltages[step.Module] = voltage;
        current -= step.Load > 0 ? voltage / step.Load : 0;
    }
    return voltages;
}

void TRingCalculator::UpdateChannelLengths(int module, int channel)
{
    const double u = S.SupplyVoltage;
    const double voltage = S.ModuleVoltage[module];
    const double power = S.ChannelPower[module][channel];
    // A channel counts as the fixed resistance that takes its power at supply voltage, so its
    // current falls with the module voltage: 24 W at 24 V is 24 ohm, and 21.6 V gives 0.9 A.
    double current = power > 0 ? voltage / (u * u / power) : 0;
    if (S.ChannelKveb[module][channel])
        current /= 2;

    S.MaxLength25[module][channel] = 0;
    S.MaxLength15[module][channel] = 0;
    if (current <= 0) {
        S.ChannelLength[module][channel] = ChannelLengthState::NoLength;
        return;
    }
    if (current >= ChannelCurrentLimit) {
        S.ChannelLength[module][channel] = ChannelLengthState::OverCurrent;
        return;
    }
    // What the ring already lost comes off the channel's allowance. In that case 3.6 - 2.4 leaves
    // 1.2 V for both conductors: 1.2 / (2 * 0.9 * 0.0068) is about 98 m.
    const double drop = S.ChannelDropLimit - (u - voltage);
    S.ChannelLength[module][channel] = ChannelLengthState::Length;
    S.MaxLength25[module][channel] = HeldWithinMetres(drop / (2 * current * ChannelOhms25));
    S.MaxLength15[module][channel] = HeldWithinMetres(drop / (2 * current * ChannelOhms15));
}

void TRingCalculator::ComputePathLengths()
{
    const int total = std::accumulate(S.SegmentLength.begin(), S.SegmentLength.end(), 0);
    int fromFirst = 0;
    for (int module = 0; module < ModuleCount; ++module) {
        fromFirst += S.SegmentLength[module];
        // The longer way round counts. With six segments of 100 m, module 1 is 100 m from the
        // first end and 500 m from the last, so 500.
        S.PathLength[module] = MaxInt(fromFirst, total - fromFirst);
        S.PathTooLong[module] = S.LoadResistance[module] > 0 && S.PathLength[module] > MaxMetres;
    }
}
