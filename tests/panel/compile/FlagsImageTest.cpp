// The flags bytes of the image, each flag alone and all together, with the bytes worked out by
// hand from the format: a function's record, a UGA's (bits 0 and 1 only) and a zone's.
#include "Classcmsi.h"
#include "Classebd.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classzone.h"
#include "ConfigCompile.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::uint8_t byteAt(const QByteArray &image, int offset)
{
    return static_cast<std::uint8_t>(image.at(offset));
}

std::uint32_t longAt(const QByteArray &image, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | byteAt(image, offset + i);
    return value;
}

// CMSI 1 with a function at position 1 of rack 1 (record 1) and a UGA at positions 1 to 4 of
// rack 2 (record 2), no module, ECS 1 with zone 1. F + C = 2, M = 0, E = 1:
//   record 1 at 278, its flags at 286; record 2 at 306, its flags at 314;
//   Rtx4Table 278 + 28 x 2 = 334, EcsTable 334 + 4 = 338, ZoneTable 338 + 12 = 350;
//   zone 1's record at 350, its flags at 352.
class FlagsImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TCMSI *cmsi = F.Form().AddCmsi(1);
        ASSERT_TRUE(cmsi && cmsi->AddRack());
        ASSERT_TRUE(cmsi->GetRack(1)->AddFonction(1) && cmsi->GetRack(2)->AddUGA(1));
        TECS *ecs = F.Form().AddEcs(1);
        ASSERT_TRUE(ecs && ecs->AddZone(1));
        Cmsi = cmsi;
        Function = cmsi->GetRack(1)->GetChild(1);
        Uga = cmsi->GetRack(2)->GetChild(1);
        Zone = ecs->GetZone(1);
    }

    void SetFlags(const TAdresse &node, int synthese, int mirroir, int comUga, int fdo)
    {
        F.Execute("UPDATE fonction SET Synthese = " + QByteArray::number(synthese) +
                  ", Mirroir = " + QByteArray::number(mirroir) + ", ComUGA = " + QByteArray::number(comUga) +
                  ", FDO = " + QByteArray::number(fdo) + " WHERE IDFonction = " + QByteArray::number(node.GetId()) +
                  ";");
    }

    QByteArray Image()
    {
        const CompileResult result = ConfigCompile(*Cmsi).Build();
        if (!result.Ok)
            throw std::runtime_error("compile: " + result.Error.toStdString());
        return result.Image;
    }

    ModelFixture F;
    TCMSI *Cmsi = nullptr;
    TAdresse *Function = nullptr;
    TAdresse *Uga = nullptr;
    TAdresse *Zone = nullptr;
};

TEST_F(FlagsImage, FunctionAndUgaFlagsEachAloneAndAllTogether)
{
    struct Case {
        const char *what;
        int Synthese, Mirroir, ComUga, Fdo;
        int FunctionFlags, UgaFlags;
    };
    const Case cases[] = {
        {"none", 0, 0, 0, 0, 0, 0},
        {"synthesis", 1, 0, 0, 0, 1, 1},
        {"mirror", 0, 1, 0, 0, 2, 2},
        {"UGA command: a UGA has no such bit", 0, 0, 1, 0, 4, 0},
        {"fil de l'eau: a UGA has no such bit", 0, 0, 0, 1, 8, 0},
        {"all four", 1, 1, 1, 1, 15, 3},
        {"a column holding 2 sets no flag", 2, 2, 2, 2, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetFlags(*Function, c.Synthese, c.Mirroir, c.ComUga, c.Fdo);
        SetFlags(*Uga, c.Synthese, c.Mirroir, c.ComUga, c.Fdo);
        const QByteArray image = Image();
        ASSERT_EQ(longAt(image, 72), 278u); // FonctionTable
        ASSERT_EQ(longAt(image, 76), 334u); // Rtx4Table: two records before it
        EXPECT_EQ(byteAt(image, 278 + 1), 1);  // record 1, the function
        EXPECT_EQ(byteAt(image, 278 + 4), 1);  // its type code: Cp
        EXPECT_EQ(byteAt(image, 278 + 8), c.FunctionFlags);
        EXPECT_EQ(byteAt(image, 306 + 1), 2);  // record 2, the UGA
        EXPECT_EQ(byteAt(image, 306 + 4), 9);  // its type code
        EXPECT_EQ(byteAt(image, 306 + 8), c.UgaFlags);
    }
}

TEST_F(FlagsImage, ZoneFlagsEachAloneAndBoth)
{
    struct Case {
        const char *what;
        int Tempo, NoBlocage;
        int Flags;
    };
    const Case cases[] = {
        {"none", 0, 0, 0},
        {"temporised", 1, 0, 1},
        {"no blocking", 0, 1, 2},
        {"both", 1, 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(F.Db().UpdateZone(Zone->GetId(), c.Tempo, c.NoBlocage));
        const QByteArray image = Image();
        ASSERT_EQ(longAt(image, 84), 350u); // ZoneTable
        EXPECT_EQ(byteAt(image, 350 + 1), 1); // zone number 1
        EXPECT_EQ(byteAt(image, 350 + 2), c.Flags);
    }
}

} // namespace
