/*
 * Checks how the settings and links of one channel become the bytes of its block for the panel.
 * Tables test the parts first, namely the device type, the device count and the configuration
 * code, and then whole blocks built from ChannelFacts. Cases start from a minimal set of facts and
 * change what they are about, and blocks are flattened into a vector so that one comparison covers
 * six values. A result carries a Problem text, empty when the block is accepted; the last tests
 * cover settings that must be refused that way.
 */
#include "ChannelConfig.h"
#include "Classvoietrans.h"

#include <gtest/gtest.h>

namespace {

using namespace VoieDirection;
using namespace VoieMode;

TEST(ChannelConfig, DeviceTypesAndTheirCounts)
{
    struct Case {
        const char *Type;
        int Code;
        int Devices;      // for 10 stored
    };
    // The 10 stored devices count 8, 2 or 4 times for gorn112, gorn212 and gorn412, and once for
    // the others. An unknown or empty type is taken as collectif, code 3.
    const Case cases[] = {{"kveb", 0, 10},     {"gorn112", 1, 80}, {"dm", 2, 10},      {"collectif", 3, 10},
                          {"puzo", 4, 10},     {"kvebnocp", 5, 10}, {"gorn212", 6, 20}, {"gorn412", 7, 40},
                          {"autre chose", 3, 10}, {"", 3, 10}};
    for (const Case &c : cases) {
        EXPECT_EQ(DeviceTypeCode(QString::fromLatin1(c.Type)), c.Code) << c.Type;
        TInfoVoie row;
        row.TypeAdr = QString::fromLatin1(c.Type);
        row.NbKveb = 10;
        EXPECT_EQ(ScaledDeviceCount(row), c.Devices) << c.Type;
    }
}

// The function code of each mode, then the direction's and the filter's additions.
TEST(ChannelConfig, ConfigurationCodeOfEveryMode)
{
    struct Case {
        int IdMode;
        int Mode;
        bool EntreeNO;
        int DeviceType;
        bool HasDevices;
        int Code;
    };
    // Neighbouring rows often differ in one setting, to show which one decides: EntreeNO turns
    // mode 10 from 7 into 6, device type 2 turns mode 11 from 8 into 9, and having devices turns
    // mode 3 with Impulsionnel from 9 into 8. A working mode of 7, and the ids 0 and 29, give 0.
    const Case cases[] = {
        {1, Rupture, false, 0, true, 4},       {1, Emission, false, 0, true, 1},     {1, Impulsionnel, false, 3, false, 2},
        {1, Impulsionnel, false, 5, true, 14}, {1, Impulsionnel, false, 0, true, 3}, {1, 7, false, 0, true, 0},
        {2, Rupture, false, 0, false, 5},      {3, Rupture, false, 0, false, 7},     {3, Emission, false, 0, false, 6},
        {3, Impulsionnel, false, 0, true, 8},  {3, Impulsionnel, false, 0, false, 9}, {4, Rupture, false, 0, true, 7},
        {4, Emission, false, 0, true, 6},      {4, Impulsionnel, false, 0, true, 9},  {5, Rupture, false, 0, true, 1},
        {6, Rupture, false, 0, true, 2},       {7, Rupture, false, 0, true, 3},       {8, Rupture, false, 0, true, 5},
        {9, Rupture, false, 0, true, 4},       {10, Rupture, false, 0, true, 7},      {10, Rupture, true, 0, true, 6},
        {11, Rupture, false, 0, true, 8},      {11, Rupture, false, 2, true, 9},      {12, Rupture, false, 0, true, 11},
        {12, Rupture, true, 0, true, 10},      {13, Rupture, false, 0, true, 12},     {13, Rupture, false, 4, true, 13},
        {14, Rupture, false, 0, true, 13},     {18, Emission, false, 0, true, 10},    {22, Impulsionnel, false, 0, true, 12},
        {22, Impulsionnel, false, 0, false, 11}, {23, Rupture, false, 0, true, 15},   {23, Rupture, true, 0, true, 14},
        {24, Rupture, false, 0, true, 17},     {24, Rupture, true, 0, true, 16},      {25, Rupture, false, 0, true, 21},
        {25, Rupture, true, 0, true, 20},      {26, Rupture, false, 0, true, 23},     {26, Rupture, true, 0, true, 22},
        {27, Rupture, false, 0, true, 18},     {28, Rupture, false, 0, true, 19},     {29, Rupture, false, 0, true, 0},
        {0, Rupture, false, 0, true, 0},
    };
    // An output with filter 0 adds nothing, so the table holds bare function codes.
    for (const Case &c : cases)
        EXPECT_EQ(GetConfigByte(c.IdMode, c.Mode, Sortie, c.EntreeNO, c.DeviceType, c.HasDevices, 0), c.Code)
            << "mode " << c.IdMode << " " << c.Mode;

    // Inputs and commands add 32, system channels add nothing. The filter fills the top two bits:
    // 1 adds 64, 2 adds 128, 3 adds 192. Filter 4 is ignored, leaving 1 + 32 = 33.
    EXPECT_EQ(GetConfigByte(5, Impulsionnel, Entree, false, 0, false, 1), 97); // 1 + 32 + 64
    EXPECT_EQ(GetConfigByte(23, Rupture, Systeme, false, 0, false, 2), 143);   // 15 + 128
    EXPECT_EQ(GetConfigByte(23, Rupture, Commande, false, 0, false, 3), 15 + 32 + 192);
    EXPECT_EQ(GetConfigByte(5, Rupture, Entree, false, 0, false, 4), 33); // no such filter
}

// The fields not set here keep their defaults, and the cases rely on these: no linked function, no
// linked duration, no loop-back.
ChannelFacts facts(int direction, int idMode)
{
    ChannelFacts f;
    f.Direction = direction;
    f.Row.IdMode = idMode;
    f.Row.TypeAdr = QStringLiteral("collectif");
    return f;
}

// Same order as the expected vectors in the cases, so both have to change together.
std::vector<int> bytesOf(const ChannelBlock &b)
{
    return {b.ConfigCode, b.DeviceByte, b.TempoByte, b.DureeByte, b.ReferenceA, b.ReferenceB};
}

TEST(ChannelConfig, BlocksFromSettingsAndLinks)
{
    struct Case {
        const char *Name;
        ChannelFacts Facts;
        std::vector<int> Block; // code, devices, tempo, duration, A, B
    };
    std::vector<Case> cases;
    // All zeros, although mode 1 has a function code: the direction alone decides.
    cases.push_back({"not configured", facts(NotConfigured, 1), {0, 0, 0, 0, 0, 0}});
    {
        // EntreeNO = 0 gives code 15, and filter 2 adds 128, which makes 143. The delay is 3 + 128
        // = 131. Mode 23 refers to 0xC010, and mode 28 further down to 0xC015: five modes on, five
        // higher.
        ChannelFacts f = facts(Systeme, 23);
        f.Row.EntreeNO = 0;
        f.Row.Filtrage = 2;
        f.Row.Temporisation = 3;
        cases.push_back({"system channel of mode 23, filter 2", f, {143, 0, 131, 0, 0xC010, 0}});
    }
    {
        // Here both timing bytes carry 128, even with a delay of 0, so the duration is 9 + 128 =
        // 137. In the case above only the delay byte carries it.
        ChannelFacts f = facts(Systeme, 14);
        f.Mode = Rupture;
        f.Row.Duree = 9;
        cases.push_back({"system channel of mode 14", f, {13, 0, 128, 9 + 128, 0xC000, 0}});
    }
    cases.push_back({"command channel of mode 28", facts(Commande, 28), {19 + 32, 0, 0, 0, 0xC015, 0}});
    cases.push_back({"command channel of another mode", facts(Commande, 5), {1 + 32, 0, 0, 0, 0, 0}});
    {
        // Record 300 is 0x12C; with 0x2000 added it becomes 0x212C and goes into reference B,
        // while A stays 0. An unshared contact puts its function's record into A instead, as
        // 0x2003 for record 3.
        ChannelFacts f = facts(Sortie, 4);
        f.Kind = VoieKind::ContactAux;
        f.SharedRecord = 300;
        cases.push_back({"shared contact auxiliaire", f, {9, 0, 0, 0, 0, 0x212C}});
    }
    {
        // An ordinary output takes the records of its two functions as they are, without the
        // 0x2000 of a contact auxiliaire.
        ChannelFacts f = facts(Sortie, 1);
        f.LinkRecords = {2, 7};
        f.Row.Temporisation = 5;
        f.Row.Duree = 8;
        cases.push_back({"unshared output of two functions", f, {2, 0, 5, 8, 2, 7}});
    }
    {
        ChannelFacts f = facts(Sortie, 4);
        f.Kind = VoieKind::ContactAux;
        f.LinkRecords = {3, 0};
        cases.push_back({"contact auxiliaire of one function", f, {9, 0, 0, 0, 0x2003, 0}});
    }
    {
        // The linked duration replaces the channel's own 40: 12 + 6 = 18. The delay byte gets 128
        // as well, 2 + 128 = 130.
        ChannelFacts f = facts(Sortie, 2);
        f.Kind = VoieKind::Sirene;
        f.LinkedDuree = 12;
        f.Row.Temporisation = 2;
        f.Row.Duree = 40;
        cases.push_back({"siren of a UGA: its duration + 6", f, {5, 0, 130, 18, 0, 0}});
    }
    {
        ChannelFacts f = facts(Sortie, 2);
        f.Kind = VoieKind::Sirene;
        f.Row.Duree = 40;
        cases.push_back({"siren without UGA keeps its own duration", f, {5, 0, 0, 40, 0, 0}});
    }
    {
        ChannelFacts f = facts(Sortie, 1);
        f.FilDeLEau = true;
        f.LinkRecords = {4, 0};
        cases.push_back({"output of a function in fil de l'eau", f, {2, 0, 128, 0, 4, 0}});
    }
    {
        ChannelFacts f = facts(Entree, 1);
        f.FilDeLEau = true;
        cases.push_back({"the fil de l'eau mark is for outputs only", f, {2 + 32, 0, 0, 0, 0, 0}});
    }
    {
        // Code 1 + 32 for an input + 64 for filter 1 = 97. The device byte is 10 x 2 = 20, plus
        // 128 for the loop-back.
        ChannelFacts f = facts(Entree, 5);
        f.Row.Filtrage = 1;
        f.Row.TypeAdr = QStringLiteral("gorn212");
        f.Row.NbKveb = 10;
        f.LoopBack = true;
        cases.push_back({"input with 10 double devices and loop-back", f, {97, 148, 0, 0, 0, 0}});
    }
    {
        // 15 x 8 = 120 stays below 128, the bit used by the loop-back; one device more is refused
        // further down.
        ChannelFacts f = facts(Sortie, 1);
        f.Row.TypeAdr = QStringLiteral("gorn112");
        f.Row.NbKveb = 15;
        cases.push_back({"120 devices still fit", f, {3, 120, 0, 0, 0, 0}});
    }
    for (const Case &c : cases) {
        const ChannelBlockResult result = MakeChannelBlock(c.Facts, true);
        EXPECT_TRUE(result.Problem.isEmpty()) << c.Name;
        EXPECT_EQ(bytesOf(result.Block), c.Block) << c.Name;
    }
}

TEST(ChannelConfig, ChannelFiveHasNoTimingBytes)
{
    ChannelFacts f = facts(Sortie, 2);
    f.Kind = VoieKind::Sirene;
    f.LinkedDuree = 125; // would not fit the duration byte, which channel 5 does not have
    f.Row.Temporisation = 200;
    // With false both timing bytes stay 0 and their ranges are not checked: neither 125 + 6 = 131
    // nor the delay of 200 causes a problem.
    const ChannelBlockResult result = MakeChannelBlock(f, false);
    EXPECT_TRUE(result.Problem.isEmpty());
    EXPECT_EQ(bytesOf(result.Block), (std::vector<int>{5, 0, 0, 0, 0, 0}));
}

// The panel knows the function codes of modes 1 to 28 only (1 to 4 outputs, 5 to 13 inputs, 14
// to 22 system outputs, 23 to 28 commands). Any other mode would reach it as code 0 and
// reference 0, a channel that does nothing: it is refused, whatever its direction.
TEST(ChannelConfig, ModesWithoutAFunctionCodeAreRefused)
{
    struct Case {
        int Direction;
        int IdMode;
        bool Coded;
    };
    const Case cases[] = {
        {Sortie, 1, true},    {Sortie, 4, true},    {Entree, 5, true},    {Entree, 13, true},
        {Systeme, 14, true},  {Systeme, 22, true},  {Commande, 23, true}, {Commande, 28, true},
        {Systeme, 29, false}, {Systeme, 30, false}, {Sortie, 31, false},  {Entree, 0, false},
        {Commande, -1, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HasFunctionCode(c.IdMode), c.Coded) << "mode " << c.IdMode;
        // The refusal must not depend on the timing bytes, so channels with and without them are
        // tried.
        for (const bool timingBytes : {true, false}) {
            const ChannelBlockResult result = MakeChannelBlock(facts(c.Direction, c.IdMode), timingBytes);
            EXPECT_EQ(result.Problem.isEmpty(), c.Coded) << "mode " << c.IdMode << ": " << result.Problem.toStdString();
        }
    }

    // A known mode name is added in parentheses; without one the message gives the number alone.
    ChannelFacts named = facts(Systeme, 30);
    named.ModeName = QStringLiteral("Active sur anomalie PS");
    EXPECT_EQ(MakeChannelBlock(named, true).Problem.toStdString(),
              "mode 30 (Active sur anomalie PS) inconnu de la centrale : la voie y resterait inactive");
    EXPECT_EQ(MakeChannelBlock(facts(Sortie, 31), true).Problem.toStdString(),
              "mode 31 inconnu de la centrale : la voie y resterait inactive");
}

// A value that reaches a byte's flag bit, or wraps, would be read by the panel as another
// setting: the block is refused instead.
TEST(ChannelConfig, ValuesBeyondTheirByteAreRefused)
{
    struct Case {
        const char *Name;
        const char *Type;
        int Devices;
        int Temporisation;
        int LinkedDuree;
    };
    // Most rows sit on the first value that fails: 16 x 8, 64 x 2, 128 x 1 and 122 + 6 all make
    // 128. 32 x 8 = 256 would be 0 in a byte, so the check has to precede the narrowing.
    const Case cases[] = {
        {"16 devices of 8 points reach the loop-back bit", "gorn112", 16, 0, -1},
        {"20 devices of 8 points", "gorn112", 20, 0, -1},
        {"32 devices of 8 points wrap to 0", "gorn112", 32, 0, -1},
        {"64 double devices", "gorn212", 64, 0, -1},
        {"128 single devices", "kveb", 128, 0, -1},
        {"a negative count", "kveb", -1, 0, -1},
        {"a delay of 128 steps", "kveb", 0, 128, -1},
        {"a UGA duration of 122 steps", "kveb", 0, 0, 122},
    };
    for (const Case &c : cases) {
        // Mode 2 has a function code, so a problem reported here comes from a value and not from
        // the mode.
        ChannelFacts f = facts(Sortie, 2);
        f.Kind = VoieKind::Sirene;
        f.Row.TypeAdr = QString::fromLatin1(c.Type);
        f.Row.NbKveb = c.Devices;
        f.Row.Temporisation = c.Temporisation;
        f.LinkedDuree = c.LinkedDuree;
        EXPECT_FALSE(MakeChannelBlock(f, true).Problem.isEmpty()) << c.Name;
    }
}

} // namespace
