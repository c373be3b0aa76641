// What the compile writes for each function kind code: a small configuration with one function
// of every kind code, linked so that each routing rule shows, and its image worked out by hand;
// and a channel 5 with more than two links, shared through a record of its own.
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "CompileConfigurations.h"
#include "ConfigCompile.h"
#include "HandImage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

void require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("routing configuration: ") + what);
}

QByteArray id(const TAdresse &node)
{
    return QByteArray::number(node.GetId());
}

// - CMSI 1 "Routage"; rack 1: UGA "U" (duration 12); rack 2: functions "F1" to "F10" at positions
//   1 to 10, the function at position c of kind code c, and "F9b" of kind code 9 at position 11.
//   F10 has synthesis; F1 a duration of 50 and F6 one of 20.
// - Bus 1, module 1: channel 1 "V1" a CP input; channel 2 "V2" a DAS output (impulsionnel, delay
//   3, duration 4); channel 3 "V3" a siren (delay 1, duration 2); channel 4 "V4" a contact
//   auxiliaire (rupture, duration 9); channel 5 "V5" a CP input.
// - Links made through the rules: V1 -> F1, F1 -> F5, F2 -> F5, F2 -> F4, F10 -> F4, F3 -> F6,
//   F3 -> UGA, UGA -> F1, UGA -> V3, V5 -> F7, V2 -> F7 (the output channel reports to the report
//   function), F9 -> F8. Two rows the rules refuse today but a project file may hold, read as the
//   loader reads them: F6 -> V3 (a second partner on the siren) and F1 -> V4.
TCMSI &BuildRoutingConfiguration(ModelFixture &f)
{
    TForm1 &form = f.Form();
    f.Execute("UPDATE infobase SET Version = '2.03', VersionConfig = '5', NomConfig = 'Routage', "
              "NomInstallateur = 'Atelier', Creation = '2024-01-15', Modification = '2024-06-30' WHERE ID = 1;");
    TCMSI *cmsi = form.AddCmsi(1);
    require(cmsi && cmsi->AddRack() && cmsi->GetRack(1)->AddUGA(1), "racks");
    for (int p = 1; p <= 11; ++p)
        require(cmsi->GetRack(2)->AddFonction(p), "function");
    require(cmsi->GetBus(1)->AddModule(), "module");
    f.Execute("UPDATE cmsi SET Sortie12 = 0, BlocETEhiver = 0, MaskAno = 0, MaskDgt = 0, CodNiv2 = 'DCAD', "
              "CodNiv3 = 'ADAB', OptionLogo = 0 WHERE IdCMSI = " + id(*cmsi) + ";");
    SetLabel(f, *cmsi, QStringLiteral("Routage"));

    TAdresse &uga = *cmsi->GetRack(1)->GetChild(1);
    SetLabel(f, uga, QStringLiteral("U"));
    f.Execute("UPDATE fonction SET Duree = 12 WHERE IDFonction = " + id(uga) + ";");
    // fonction.IDTypeFonction of kind codes 1 to 10.
    const int types[] = {2, 3, 6, 1, 7, 5, 8, 10, 12, 13};
    for (int c = 1; c <= 11; ++c) {
        const TAdresse &function = *cmsi->GetRack(2)->GetChild(c);
        SetLabel(f, function, c <= 10 ? QStringLiteral("F%1").arg(c) : QStringLiteral("F9b"));
        const int duree = c == 1 ? 50 : c == 6 ? 20 : 0;
        f.Execute("UPDATE fonction SET IDTypeFonction = " + QByteArray::number(types[c <= 10 ? c - 1 : 8]) +
                  ", Synthese = " + QByteArray(c == 10 ? "1" : "0") + ", Duree = " + QByteArray::number(duree) +
                  " WHERE IDFonction = " + id(function) + ";");
    }
    const TRTX4 &module = *cmsi->GetBus(1)->GetModule(1);
    ConfigureChannel(f, *module.GetChannel(1), "IdMode = 5");
    ConfigureChannel(f, *module.GetChannel(2), "IdMode = 1, ModeSortie = 'impulsionnel', Temporisation = 3, Duree = 4");
    ConfigureChannel(f, *module.GetChannel(3), "IdMode = 2, ModeSortie = 'impulsionnel', Temporisation = 1, Duree = 2");
    ConfigureChannel(f, *module.GetChannel(4), "IdMode = 4, ModeSortie = 'rupture', Duree = 9");
    ConfigureChannel(f, *module.GetChannel(5), "IdMode = 5");
    for (int c = 1; c <= TRTX4::kChannelCount; ++c)
        SetLabel(f, *module.GetChannel(c), QStringLiteral("V%1").arg(c));

    Reload(f);
    cmsi = form.GetCmsi(1);
    TAdresse &u = *cmsi->GetRack(1)->GetChild(1);
    const auto fct = [cmsi](int p) { return cmsi->GetRack(2)->GetChild(p); };
    const auto voie = [cmsi](int c) { return cmsi->GetBus(1)->GetModule(1)->GetChannel(c); };
    const auto link = [](TAdresse &node, TAdresse *partner, int side, const char *what) {
        require(TAdresse::Link(node, partner, side), what);
    };
    link(*fct(1), voie(1), kInputSide, "V1 -> F1");
    link(*fct(1), fct(5), kOutputSide, "F1 -> F5");
    link(*fct(5), fct(2), kInputSide, "F2 -> F5");
    link(*fct(4), fct(2), kInputSide, "F2 -> F4");
    link(*fct(4), fct(10), kInputSide, "F10 -> F4");
    link(*fct(6), fct(3), kInputSide, "F3 -> F6");
    link(u, fct(3), kInputSide, "F3 -> UGA");
    link(u, fct(1), kOutputSide, "UGA -> F1");
    link(u, voie(3), kOutputSide, "UGA -> V3");
    link(*fct(7), voie(5), kInputSide, "V5 -> F7");
    link(*fct(7), voie(2), kInputSide, "V2 -> F7");
    link(*fct(9), fct(8), kOutputSide, "F9 -> F8");
    const auto loaded = [&f](TAdresse &master, TAdresse &slave) {
        f.Execute("INSERT INTO matricage VALUES (" + id(master) + ", " + id(slave) + ");");
        TAdresse::AddLinkEntry(master, slave, kOutputSide);
        TAdresse::AddLinkEntry(slave, master, kInputSide);
    };
    require(!TAdresse::Link(*fct(6), voie(3), kOutputSide), "the rules refuse a second partner on a siren");
    loaded(*fct(6), *voie(3));
    require(!TAdresse::Link(*fct(1), voie(4), kOutputSide), "the rules keep contacts from kind code 1");
    loaded(*fct(1), *voie(4));
    f.Window.Messages.clear();
    return *cmsi;
}

// Records: 1 the UGA (rack 1), 2 to 11 F1 to F10, 12 F9b; F + C = 12, one module, no ECS:
//   Rtx4Table 278 + 28 x 12 = 614, EcsTable, ZoneTable and LabelTable 614 + 4 + 60 = 678.
// Labels: "Routage" 678 (8), "U" 686 (2), "F1" to "F9" from 688 (3 each), "F10" 715 and "F9b"
// 719 (4 each), "V1" to "V5" from 723 (3 each): L = 60, FctDasTable 738.
// Global numbers: the UGA 1 (rack 1), position p of rack 2 is p + 4. Channels V1 to V5 are
// 0 to 4.
// FctDas, in record order:
//   UGA: V3 (2), then 0xFF00 since its output F1 is left out: 738;
//   F1: its output V4 (3), its input V1 (0), 0xFF00 for its output F5: 742;
//   F6: V3 (2), 0xFFFF: 748;
//   F7: V5 (4) and V2 (1), both among its inputs, 0xFFFF: 752. ScenarioTable 758.
// Scenario, each record's output list then its input list:
//   UGA outputs F1 (2) at 758 (V3 is not shared); UGA inputs F3 (4) at 762, no record points at it;
//   F1: no output list (F5, of kind code 5, goes to its input list; V4 is not shared); inputs 6
//       at 766 (V1 unshared, the UGA left out);
//   F2: outputs F4 (5) at 770, F5 again in its input list (6) at 774;
//   F3: outputs F6 (7) and the UGA (1) at 778;
//   F4: inputs F10 (11), which has synthesis, at 784; F2 without synthesis left out;
//   F5 (kind code 5): inputs F1 and F2 (2, 3) at 788, with or without synthesis;
//   F6: its input F3 has no synthesis: no list; F7, F8: none;
//   F9: outputs F8 (9) at 794; F10: outputs F4 (5) at 798. The image ends at 802.
std::vector<std::uint8_t> routingImage()
{
    ByteBuilder b;
    b.U32(64).U32(802).Zeros(56);
    b.At(64).U32(100).U32(182).U32(278).U32(614).U32(678).U32(678).U32(678).U32(738).U32(758);

    // System table: no ECS, 12 records, 2 cards in rack 2, no option, the access codes, 1 UGA, no
    // zone, 1 CatB function (kind code 3), 2 AT functions (kind code 9), 1 UGA IGH function (kind
    // code 6), no logo, 11 functions.
    b.At(100).U8(0).U16(12).U8(2).U8(0).Fixed("DCAD", 4).Fixed("ADAB", 4);
    b.U16(1).U16(0).U16(1).U16(2).U16(1).U8(0).Zeros(48).U16(11).Zeros(8);
    b.At(182).Fixed("Routage", 40).Fixed("Atelier", 40);
    b.U8(24).U8(1).U8(15).U8(24).U8(6).U8(30).U8(2).U8(3).U16(5).Zeros(6);

    // Records: number, global number, type code (kind codes 9 and 10 give 11 and 12, a UGA 9),
    // interdiction, delay, duration, flags, DasList, output list, input list (a UGA: 0), label,
    // rack, display position, 0.
    b.At(278).U16(1).U16(1).U8(9).U8(0).U8(0).U8(12).U8(0).U32(738).U32(758).U32(0).U32(686).U8(1).U8(1).U8(0);
    b.U16(2).U16(5).U8(1).U8(0).U8(0).U8(50).U8(0).U32(742).U32(0).U32(766).U32(688).U8(2).U8(1).U8(0);
    b.U16(3).U16(6).U8(2).Zeros(4).U32(0).U32(770).U32(774).U32(691).U8(2).U8(2).U8(0);
    b.U16(4).U16(7).U8(3).Zeros(4).U32(0).U32(778).U32(0).U32(694).U8(2).U8(3).U8(0);
    b.U16(5).U16(8).U8(4).Zeros(4).U32(0).U32(0).U32(784).U32(697).U8(2).U8(4).U8(0);
    b.U16(6).U16(9).U8(5).Zeros(4).U32(0).U32(0).U32(788).U32(700).U8(2).U8(5).U8(0);
    b.U16(7).U16(10).U8(6).U8(0).U8(0).U8(20).U8(0).U32(748).U32(0).U32(0).U32(703).U8(2).U8(6).U8(0);
    b.U16(8).U16(11).U8(7).Zeros(4).U32(752).U32(0).U32(0).U32(706).U8(2).U8(7).U8(0);
    b.U16(9).U16(12).U8(8).Zeros(4).U32(0).U32(0).U32(0).U32(709).U8(2).U8(8).U8(0);
    b.U16(10).U16(13).U8(11).Zeros(4).U32(0).U32(794).U32(0).U32(712).U8(2).U8(9).U8(0);
    b.U16(11).U16(14).U8(12).Zeros(3).U8(1).U32(0).U32(798).U32(0).U32(715).U8(2).U8(10).U8(0);
    b.U16(12).U16(15).U8(11).Zeros(4).U32(0).U32(0).U32(0).U32(719).U8(2).U8(11).U8(0);

    // The module. V1: CP input (1 + 32), A its function F1. V2: DAS impulsionnel without devices
    // (2), delay 3, duration 4, A the report function F7 it reports to. V3: siren (5); its
    // duration is the largest of its UGA's (12) and its UGA IGH function's (20), + 6, with the
    // delay's flag: 1 + 128 and 26; A the UGA, B F6. V4: contact auxiliaire in rupture (7); F1 is
    // neither a UGA nor a UGA IGH function, so its own duration 9 stands; A is F1 with bit 13.
    // V5: CP input, A F7.
    b.At(614).U8(1).U8(0).U8(0).U8(0);
    ByteBuilder blocks;
    blocks.U8(33).U8(0).U8(0).U8(0).U16(2).U16(0);
    blocks.U8(2).U8(0).U8(3).U8(4).U16(8).U16(0);
    blocks.U8(5).U8(0).U8(129).U8(26).U16(1).U16(7);
    blocks.U8(7).U8(0).U8(0).U8(9).U16(0x2002).U16(0);
    blocks.U8(33).U8(0).U16(8).U16(0);
    b.At(618).Bytes(blocks.Result()).U16(HandCrc(blocks.Result()));
    b.U32(723).U32(726).U32(729).U32(732).U32(735);

    b.At(678).Label("Routage").Label("U");
    for (int c = 1; c <= 10; ++c)
        b.Label("F" + std::to_string(c));
    b.Label("F9b").Label("V1").Label("V2").Label("V3").Label("V4").Label("V5");

    b.At(738).U16(2).U16(0xFF00).U16(3).U16(0).U16(0xFF00).U16(2).U16(0xFFFF).U16(4).U16(1).U16(0xFFFF);
    b.At(758).U16(2).U16(0).U16(4).U16(0).U16(6).U16(0).U16(5).U16(0).U16(6).U16(0).U16(7).U16(1).U16(0);
    b.At(784).U16(11).U16(0).U16(2).U16(3).U16(0).U16(9).U16(0).U16(5).U16(0);
    b.At(802);
    return b.Result();
}

// The remarks, function by function in record order. F7 reports to V2 and is triggered by V5: it
// has an input and an output, and no remark.
const QStringList kRoutingLines = {
    QStringLiteral("Fonction 2-2 : aucune entrée"),  QStringLiteral("Fonction 2-3 : aucune entrée"),
    QStringLiteral("Fonction 2-4 : aucune sortie"),  QStringLiteral("Fonction 2-8 : aucune sortie"),
    QStringLiteral("Fonction 2-9 : aucune entrée"),  QStringLiteral("Fonction 2-10 : aucune entrée"),
    QStringLiteral("Fonction 2-11 : aucune entrée"), QStringLiteral("Fonction 2-11 : aucune sortie"),
};

TEST(RoutingImage, EveryKindCodeRoutedAsTheFormatGives)
{
    ModelFixture f;
    TCMSI &cmsi = BuildRoutingConfiguration(f);
    const CompileResult result = ConfigCompile(cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const std::vector<std::uint8_t> image(result.Image.begin(), result.Image.end());
    const std::vector<std::uint8_t> expected = routingImage();
    EXPECT_EQ(image, expected) << FirstDifference(image, expected);
    EXPECT_EQ(result.Lines, kRoutingLines) << result.Lines.join(QLatin1Char('|')).toStdString();
}

// - CMSI 1 "C"; rack 1: functions "F1" and "F2" of kind code 1 and "F3" of kind code 10 at
//   positions 1 to 3.
// - Bus 1, module 1: channels 1 to 4 not configured; channel 5 "V5" a CP input triggering F1, F2
//   and F3: three links, so a shared channel.
TCMSI &BuildSharedChannelFive(ModelFixture &f)
{
    TForm1 &form = f.Form();
    f.Execute("UPDATE infobase SET Version = '2.03', VersionConfig = '5', NomConfig = 'Partage', "
              "NomInstallateur = 'Atelier', Creation = '2024-01-15', Modification = '2024-06-30' WHERE ID = 1;");
    TCMSI *cmsi = form.AddCmsi(1);
    require(cmsi && cmsi->GetBus(1)->AddModule(), "CMSI");
    for (int p = 1; p <= 3; ++p)
        require(cmsi->GetRack(1)->AddFonction(p), "function");
    f.Execute("UPDATE cmsi SET Sortie12 = 0, BlocETEhiver = 0, MaskAno = 0, MaskDgt = 0, CodNiv2 = 'DCAD', "
              "CodNiv3 = 'ADAB', OptionLogo = 0 WHERE IdCMSI = " + id(*cmsi) + ";");
    SetLabel(f, *cmsi, QStringLiteral("C"));
    for (int p = 1; p <= 3; ++p) {
        const TAdresse &function = *cmsi->GetRack(1)->GetChild(p);
        SetLabel(f, function, QStringLiteral("F%1").arg(p));
        f.Execute("UPDATE fonction SET IDTypeFonction = " + QByteArray(p == 3 ? "13" : "2") +
                  ", Synthese = 0, Duree = 0 WHERE IDFonction = " + id(function) + ";");
    }
    const TVoieTrans &five = *cmsi->GetBus(1)->GetModule(1)->GetChannel(5);
    ConfigureChannel(f, five, "IdMode = 5");
    SetLabel(f, five, QStringLiteral("V5"));

    Reload(f);
    cmsi = form.GetCmsi(1);
    TVoieTrans *channel = cmsi->GetBus(1)->GetModule(1)->GetChannel(5);
    for (int p = 1; p <= 3; ++p)
        require(TAdresse::Link(*cmsi->GetRack(1)->GetChild(p), channel, kInputSide), "V5 -> function");
    return *cmsi;
}

// Records: F1 to F3 are 1 to 3, the shared V5 is 4 (F + 1): Rtx4Table 278 + 28 x 4 = 390; EcsTable,
// ZoneTable and LabelTable 390 + 4 + 60 = 454. Labels: "C" 454 (2), "F1" to "F3" from 456 (3
// each), "V5" 465 (3), none for the channels not configured: FctDasTable 468.
// FctDas: the functions have none (their one channel is shared); V5's entry, its global channel
// number 4 and 0xFFFF: 468. ScenarioTable 472.
// Scenario: F1, F2, F3 have no outputs; each input list names V5 (4): 472, 476, 480. V5's
// function list 1, 2, 3 at 484. The image ends at 492.
std::vector<std::uint8_t> sharedChannelFiveImage()
{
    ByteBuilder b;
    b.U32(64).U32(492).Zeros(56);
    b.At(64).U32(100).U32(182).U32(278).U32(390).U32(454).U32(454).U32(454).U32(468).U32(472);

    // No ECS, 4 records, no card beyond rack 1, no option, the access codes, no UGA, zone, CatB,
    // AT or UGA IGH function, no logo, 3 functions.
    b.At(100).U8(0).U16(4).U8(0).U8(0).Fixed("DCAD", 4).Fixed("ADAB", 4);
    b.U16(0).U16(0).U16(0).U16(0).U16(0).U8(0).Zeros(48).U16(3).Zeros(8);
    b.At(182).Fixed("Partage", 40).Fixed("Atelier", 40);
    b.U8(24).U8(1).U8(15).U8(24).U8(6).U8(30).U8(2).U8(3).U16(5).Zeros(6);

    // The functions: global numbers 1 to 3 in rack 1; type codes 1, 1 and 12 (kind code 10).
    b.At(278).U16(1).U16(1).U8(1).Zeros(4).U32(0).U32(0).U32(472).U32(456).U8(1).U8(1).U8(0);
    b.U16(2).U16(2).U8(1).Zeros(4).U32(0).U32(0).U32(476).U32(459).U8(1).U8(2).U8(0);
    b.U16(3).U16(3).U8(12).Zeros(4).U32(0).U32(0).U32(480).U32(462).U8(1).U8(3).U8(0);
    // The shared channel: type code 10, its FctDas entry and its function list.
    b.U16(4).Zeros(2).U8(10).Zeros(4).U32(468).Zeros(4).U32(484).Zeros(7);

    // The module: four empty blocks, then channel 5's six bytes: CP input (1 + 32), no devices,
    // A 0 and B the shared record 4.
    b.At(390).U8(1).U8(0).U8(0).U8(0);
    ByteBuilder blocks;
    blocks.Zeros(32).U8(33).U8(0).U16(0).U16(4);
    b.At(394).Bytes(blocks.Result()).U16(HandCrc(blocks.Result()));
    b.U32(0).U32(0).U32(0).U32(0).U32(465);

    b.At(454).Label("C").Label("F1").Label("F2").Label("F3").Label("V5");
    b.At(468).U16(4).U16(0xFFFF);
    b.At(472).U16(4).U16(0).U16(4).U16(0).U16(4).U16(0);
    b.At(484).U16(1).U16(2).U16(3).U16(0);
    b.At(492);
    return b.Result();
}

TEST(RoutingImage, ChannelFiveWithMoreThanTwoLinksIsShared)
{
    ModelFixture f;
    TCMSI &cmsi = BuildSharedChannelFive(f);
    const CompileResult result = ConfigCompile(cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const std::vector<std::uint8_t> image(result.Image.begin(), result.Image.end());
    const std::vector<std::uint8_t> expected = sharedChannelFiveImage();
    EXPECT_EQ(image, expected) << FirstDifference(image, expected);
    // Each function drives nothing; the channel has its links.
    EXPECT_EQ(result.Lines, (QStringList{QStringLiteral("Fonction 1-1 : aucune sortie"),
                                         QStringLiteral("Fonction 1-2 : aucune sortie"),
                                         QStringLiteral("Fonction 1-3 : aucune sortie")}))
        << result.Lines.join(QLatin1Char('|')).toStdString();
}

} // namespace
