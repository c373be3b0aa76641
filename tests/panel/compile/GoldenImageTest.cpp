#include "Classcmsi.h"
#include "CompileConfigurations.h"
#include "HandImage.h"
#include "ConfigCompile.h"
#include "ImageDecoder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The golden configuration's image, worked out from the format by hand.
//
// Functions and UGA in record order: 1 "Côté est" (rack 1), 2 the UGA and 3 "Fct rack 2"
// (rack 2), 4 to 35 the masked functions of rack 0; record 36 the shared channel 1. F + C = 36,
// one module, one ECS with three zone slots:
//   Rtx4Table 278 + 28 x 36 = 1286, EcsTable 1286 + 4 + 60 = 1350, ZoneTable 1362,
//   LabelTable 1362 + 33 = 1395.
// Labels (length + 1 each): CMSI 1395 (15), "Côté est" 1410, "UGA hall" 1419, "Fct rack 2" 1428
// (11), "Fonction" x 32 from 1439 (9 each), channel 1 1727 then "D1" 1739 and "D2" 1742,
// channel 2 1745, channel 3 1757, channel 5 1770, ECS 1782, "Hall" 1791, "Parking" 1796: L = 409,
// FctDasTable 1804.
// FctDas: "Côté est" drives the shared channel and a function (partners left out) and is driven
// by channel 3 (global number 2): 2, 0xFF00 at 1804; the UGA drives channel 2 (number 1) and a
// function: 1, 0xFF00 at 1808; the shared channel's entry 0, 0xFFFF at 1812. ScenarioTable 1816.
// Scenario: "Côté est" outputs 36, 3 (1816); UGA outputs 3 (1822; channel 2 is not shared);
// "Fct rack 2" outputs 36 (1826), inputs 1 (1830, "Côté est" has synthesis); masked function 1
// outputs 36 (1834); the shared channel's functions 1, 3, 4 (1838); zone 1's functions 1, 2
// (1846). The image ends at 1852.
std::vector<std::uint8_t> goldenImage()
{
    ByteBuilder b;
    b.U32(64).U32(1852).Zeros(56);
    b.At(64).U32(100).U32(182).U32(278).U32(1286).U32(1350).U32(1362).U32(1395).U32(1804).U32(1816);

    // System table: 1 ECS, 36 records, 1 card in rack 2, options 12 V outputs and defect masking,
    // access codes, 1 UGA, 2 zones, no CatB, AT or UGA IGH function, the imported logo, 2
    // functions in racks 1 to 30.
    b.At(100).U8(1).U16(36).U8(1).U8(5).Fixed("DCAD", 4).Fixed("ADAB", 4);
    b.U16(1).U16(2).U16(0).U16(0).U16(0).U8(2);
    for (unsigned i = 0; i < 48; ++i)
        b.U8(5 * i);
    b.U16(2).Zeros(8);

    b.At(182).Fixed("H\x93pital Nord", 40).Fixed("Ets Martin", 40);
    b.U8(25).U8(3).U8(11).U8(25).U8(4).U8(2).U8(1).U8(1).U16(0xFFC8).Zeros(6);

    // Records: number, global number, type, interdiction, delay, duration, flags, DasList, output
    // list, input list, label, rack, display position, 0.
    b.At(278).U16(1).U16(1).U8(1).U8(2).U8(3).U8(6).U8(5).U32(1804).U32(1816).U32(0).U32(1410).U8(1).U8(1).U8(0);
    b.At(306).U16(2).U16(5).U8(9).U8(0).U8(31).U8(12).U8(2).U32(1808).U32(1822).U32(0).U32(1419).U8(2).U8(1).U8(0);
    b.At(334).U16(3).U16(9).U8(1).U8(0).U8(0).U8(0).U8(8).U32(0).U32(1826).U32(1830).U32(1428).U8(2).U8(1).U8(0);
    b.At(362).U16(4).U16(0).U8(8).Zeros(4).U32(0).U32(1834).U32(0).U32(1439).U8(0).U8(1).U8(0);
    for (unsigned k = 2; k <= 32; ++k)
        b.U16(3 + k).U16(0).U8(8).Zeros(4).U32(0).U32(0).U32(0).U32(1439 + 9 * (k - 1)).U8(0).U8(k).U8(0);
    b.At(1258).U16(36).Zeros(2).U8(10).Zeros(4).U32(1812).Zeros(4).U32(1838).Zeros(7);

    // One module on bus 1. Channel 1: DAS output in emission (code 1), two devices and the
    // loop-back bit, delay 4, duration 5, shared: B is its record. Channel 2: siren (code 5)
    // driven by the UGA: the UGA's duration 12 + 6 and the delay's flag; A is the UGA. Channel 3:
    // position control input with filter 1 (1 + 32 + 64), A its function. Channel 4 not
    // configured. Channel 5: manual call point input (4 + 32).
    b.At(1286).U8(1).U8(0).U8(0).U8(0);
    ByteBuilder blocks;
    blocks.U8(1).U8(130).U8(4).U8(5).U16(0).U16(36);
    blocks.U8(5).U8(0).U8(128).U8(18).U16(2).U16(0);
    blocks.U8(97).U8(0).U8(0).U8(0).U16(1).U16(0);
    blocks.Zeros(8);
    blocks.U8(36).U8(0).U16(0).U16(0);
    b.At(1290).Bytes(blocks.Result()).U16(HandCrc(blocks.Result()));
    b.U32(1727).U32(1745).U32(1757).U32(0).U32(1770);

    // ECS 1 on port 2, its zones: 1 temporised, 2 empty, 3 without blocking.
    b.At(1350).U8(1).U8(1).U32(1782).U32(1362).U16(3);
    b.At(1362).U16(1).U8(1).U32(1791).U32(1846);
    b.At(1373).Zeros(11);
    b.At(1384).U16(3).U8(2).U32(1796).U32(0);

    b.At(1395).Label("CMSI principal").Label("C\x93t\x82 est").Label("UGA hall").Label("Fct rack 2");
    for (int k = 0; k < 32; ++k)
        b.Label("Fonction");
    b.At(1727).Label("Volets hall").Label("D1").Label("D2");
    b.At(1745).Label("Sir\x8Ane hall").Label("Entr\x82" "e porte").Label("DM escalier");
    b.At(1782).Label("ECS nord").Label("Hall").Label("Parking");

    b.At(1804).U16(2).U16(0xFF00).U16(1).U16(0xFF00).U16(0).U16(0xFFFF);
    b.At(1816).U16(36).U16(3).U16(0).U16(3).U16(0).U16(36).U16(0).U16(1).U16(0).U16(36).U16(0);
    b.At(1838).U16(1).U16(3).U16(4).U16(0).U16(1).U16(2).U16(0);
    b.At(1852);
    return b.Result();
}

const QStringList kGoldenLines = {
    QStringLiteral("NON CONFORME UGA 2-1 TEMPO ALARME RESTREINTE"),
    QStringLiteral("Fonction 0-1 : aucune entrée"),
    QStringLiteral("Voie n°5 sans liaison (BUS 1  RTX4 1)"),
};

std::vector<std::uint8_t> bytesOf(const QByteArray &image)
{
    return {image.begin(), image.end()};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class GoldenImage : public ::testing::Test {
protected:
    ModelFixture F;
    TCMSI *Cmsi = &BuildGoldenConfiguration(F);
};

TEST_F(GoldenImage, CompiledByteForByteAsTheFormatGives)
{
    const CompileResult result = ConfigCompile(*Cmsi).Compile(F.Folder());
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const std::vector<std::uint8_t> expected = goldenImage();
    EXPECT_EQ(bytesOf(result.Image), expected) << FirstDifference(bytesOf(result.Image), expected);
    EXPECT_EQ(result.Lines, kGoldenLines);
    EXPECT_TRUE(result.HasNonConformLine());
    EXPECT_EQ(fileBytes(F.Folder() + QStringLiteral("/Config.hex")), result.Image);
    EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GoldenImage, ReadBackByTheViewerTableByTable)
{
    const CompileResult result = ConfigCompile(*Cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const std::vector<std::uint8_t> image = bytesOf(result.Image);
    const ImageListing listing = DecodeImage(image.data(), image.size());
    const std::string rule(26, '_');
    const std::string dashes(16, '-');

    EXPECT_EQ(listing[ImageList::Pointeurs],
              (Lines{"Table Systeme  = 100", "Table Config   = 182", "Table Fonction = 278", "Table RTX4     = 1286",
                     "Table ECS      = 1350", "Table Zone     = 1362", "Table Libellé  = 1395",
                     "Table Fct->Das = 1804", "Table Scenario = 1816"}));
    EXPECT_EQ(listing[ImageList::InfoConfig],
              (Lines{"Hôpital Nord", "Ets Martin", "25/3/11/", "25/4/2/", "1.1.", "65480"}));

    Lines fonctions = {rule, "Fonction 1", "Position = 1", "1.2.3.6.5.", "Pointeur 1  1804", "Pointeur 2  1816",
                       "Pointeur 3  0", "Pointeur 4  1410", "Position 1.1.",
                       rule, "Fonction 2", "Position = 5", "9.0.31.12.2.", "Pointeur 1  1808", "Pointeur 2  1822",
                       "Pointeur 3  0", "Pointeur 4  1419", "Position 2.1.",
                       rule, "Fonction 3", "Position = 9", "1.0.0.0.8.", "Pointeur 1  0", "Pointeur 2  1826",
                       "Pointeur 3  1830", "Pointeur 4  1428", "Position 2.1.",
                       rule, "Fonction 4", "Position = 0", "8.0.0.0.0.", "Pointeur 1  0", "Pointeur 2  1834",
                       "Pointeur 3  0", "Pointeur 4  1439", "Position 0.1."};
    for (int k = 2; k <= 32; ++k) {
        const Lines masked = {rule, "Fonction " + std::to_string(3 + k), "Position = 0", "8.0.0.0.0.", "Pointeur 1  0",
                              "Pointeur 2  0", "Pointeur 3  0", "Pointeur 4  " + std::to_string(1439 + 9 * (k - 1)),
                              "Position 0." + std::to_string(k) + "."};
        fonctions.insert(fonctions.end(), masked.begin(), masked.end());
    }
    const Lines shared = {rule, "Fonction 36", "Position = 0", "10.0.0.0.0.", "Pointeur 1  1812", "Pointeur 2  0",
                          "Pointeur 3  1838", "Pointeur 4  0", "Position 0.0."};
    fonctions.insert(fonctions.end(), shared.begin(), shared.end());
    EXPECT_EQ(listing[ImageList::Fonctions], fonctions);

    const ByteBuilder crcBlocks = [] {
        ByteBuilder blocks;
        blocks.U8(1).U8(130).U8(4).U8(5).U16(0).U16(36).U8(5).U8(0).U8(128).U8(18).U16(2).U16(0);
        blocks.U8(97).U8(0).U8(0).U8(0).U16(1).U16(0).Zeros(8).U8(36).U8(0).U16(0).U16(0);
        return blocks;
    }();
    const std::uint16_t crc = HandCrc(crcBlocks.Result());
    EXPECT_EQ(listing[ImageList::Rtx4],
              (Lines{"Nb RTX4/BUS 1.0.0.0.", dashes, "RTX 4 n°1", dashes, "Config voie 1 1.130.4.5.0.36.",
                     "Config voie 2 5.0.128.18.2.0.", "Config voie 3 97.0.0.0.1.0.", "Config voie 4 0.0.0.0.0.0.",
                     "Config voie 5 36.0.0.0.",
                     "Crc : " + std::to_string(crc >> 8) + "." + std::to_string(crc & 0xFF) + ".",
                     "Pointeur Libellé 1  1727", "Pointeur Libellé 2  1745", "Pointeur Libellé 3  1757",
                     "Pointeur Libellé 4  0", "Pointeur Libellé 5  1770"}));
    EXPECT_EQ(listing[ImageList::Ecs],
              (Lines{dashes, "ECS n° 1", "Port n° 1", "Pointeur 1  1782", "Pointeur 2  1362", "NbZone 3"}));
    EXPECT_EQ(listing[ImageList::Zones],
              (Lines{dashes, "Zone 1", "Temporisée =1", "Pointeur 1  1791", "Pointeur 2  1846",
                     dashes, "Zone 0", "Temporisée =0", "Pointeur 1  0", "Pointeur 2  0",
                     dashes, "Zone 3", "Temporisée =2", "Pointeur 1  1796", "Pointeur 2  0"}));

    Lines labels = {"1395 = CMSI principal", "1410 = Côté est", "1419 = UGA hall", "1428 = Fct rack 2"};
    for (int k = 0; k < 32; ++k)
        labels.push_back(std::to_string(1439 + 9 * k) + " = Fonction");
    const Lines tail = {"1727 = Volets hall", "1739 = D1", "1742 = D2", "1745 = Sirène hall", "1757 = Entrée porte",
                        "1770 = DM escalier", "1782 = ECS nord", "1791 = Hall", "1796 = Parking"};
    labels.insert(labels.end(), tail.begin(), tail.end());
    EXPECT_EQ(listing[ImageList::Labels], labels);
    EXPECT_EQ(listing[ImageList::FctDas], (Lines{"1804 = 2.", "1808 = 1.", "1812 = 0."}));
    EXPECT_EQ(listing[ImageList::Scenarios], (Lines{"1816 = 36.3.", "1822 = 3.", "1826 = 36.", "1830 = 1.",
                                                    "1834 = 36.", "1838 = 1.3.4.", "1846 = 1.2."}));
    EXPECT_EQ(listing.Problem, "");
}

} // namespace
