#pragma once

#include <QLocale>
#include <QString>

#include <array>
#include <span>

// Output mode of a module channel; Impulsion channels take turns over the module's time slots.
enum class ChannelModeKind { Rupture, Emission, Impulsion };

// How a typed channel power was taken.
enum class PowerEntryState { Empty, Accepted, Refused };

// What a channel's cable length fields show.
enum class ChannelLengthState { NoLength, Length, OverCurrent };

enum class SupplyKind { Volts24, Volts48 };
enum class RingSection { Mm15, Mm25 };

inline constexpr int ModuleCount = 5;
inline constexpr int ChannelCount = 4;
inline constexpr int SegmentCount = 6;

template <typename T> using PerModule = std::array<T, ModuleCount>;
template <typename T> using PerChannel = std::array<std::array<T, ChannelCount>, ModuleCount>;
template <typename T> using PerSegment = std::array<T, SegmentCount>;

// The inputs of the ring and every figure the window shows. Indexes count from 0: module 1 is [0].
struct RingState {
    double SupplyVoltage = 24;
    bool Is24V = true;
    bool Is48V = false;
    double RingOhmsPerMetre = 0.0113;
    double ChannelDropLimit = 3.6;
    double UMinMargin = 2.4;

    PerChannel<float> ChannelPower{};
    PerChannel<PowerEntryState> ChannelPowerState{};
    PerChannel<ChannelModeKind> ChannelMode{};
    PerChannel<bool> ChannelKveb{};
    PerSegment<int> SegmentLength{};
    PerSegment<double> SegmentResistance{};

    PerModule<float> ModulePower{};
    PerModule<double> LoadResistance{};
    double FirstEndCurrent = 0;
    double LastEndCurrent = 0;
    double SupplyCurrent = 0;
    double SupplyPower = 0;
    bool OverSupplyLimit = false;
    PerModule<double> ModuleVoltage{};
    PerModule<bool> ModuleTooLow{};
    PerChannel<double> MaxLength25{};
    PerChannel<double> MaxLength15{};
    PerChannel<ChannelLengthState> ChannelLength{};
    PerModule<int> PathLength{};
    PerModule<bool> PathTooLong{};
};

// The largest of the values, never below 0; a tie keeps the earlier.
float MaxOfFloats(std::span<const float> values);
double MaxFloat(double a, double b);
int MaxInt(int a, int b);

// Supply current, module voltages and channel cable lengths of a ring of five remote modules fed
// at both ends. Every input setter runs the whole calculation again, so the state always holds the
// results of the current inputs.
class TRingCalculator {
public:
    static constexpr double SupplyCurrentLimit = 12;
    static constexpr double ChannelCurrentLimit = 1;
    static constexpr int MaxMetres = 1000;

    TRingCalculator();

    const RingState &State() const { return S; }

    // Checks every typed channel power again against the new limit.
    void SetSupply(SupplyKind supply);
    void SetSection(RingSection section);
    // Reads the text with the locale's decimal separator; text that is not a number is refused.
    PowerEntryState SetChannelPowerText(int module, int channel, const QString &text, const QLocale &locale);
    void SetChannelMode(int module, int channel, ChannelModeKind mode);
    void SetChannelKveb(int module, int channel, bool kveb);
    // Keeps the largest length up to metres that holds every loaded module's path within 1000 m
    // (0 when none does) and returns it.
    int SetSegmentLength(int segment, int metres);

private:
    // One module as the current from one end of the ring reaches it: the segment on that side first.
    struct FeedStep {
        int Module = 0;
        double Segment = 0;
        double Load = 0;
    };
    using Feed = std::array<FeedStep, ModuleCount>; // nearest module first

    struct TypedPower {
        bool Empty = true;
        bool Readable = false;
        double Value = 0;
    };

    double ChannelPowerLimit() const { return S.Is48V ? 48 : 24; }
    void CheckChannelPower(int module, int channel);
    int LongestAllowedLength(int segment, int metres) const;
    void ComputeSegmentResistances();

    void Recalculate();
    void ComputeModulePowers();
    void CurrentFromFirstEnd();
    void CurrentFromLastEnd();
    void ComputeModuleVoltages();
    Feed FeedFrom(bool firstEnd) const;
    static double FeedCurrent(double supplyVoltage, const Feed &feed);
    static PerModule<double> FeedVoltages(double supplyVoltage, double current, const Feed &feed);
    void UpdateChannelLengths(int module, int channel);
    void ComputePathLengths();

    RingState S;
    PerChannel<TypedPower> Typed{};
};
