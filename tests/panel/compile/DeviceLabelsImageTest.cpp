#include "Classbus.h"
#include "Classcmsi.h"
#include "Classebd.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "CompileConfigurations.h"
#include "ConfigCompile.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint32_t longAt(const QByteArray &image, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(image.at(offset + i));
    return value;
}

// The labels from `from` up to `to`: each ends with a NUL below 40 characters, else takes 40 bytes.
QByteArrayList labelsBetween(const QByteArray &image, std::uint32_t from, std::uint32_t to)
{
    QByteArrayList labels;
    std::uint32_t at = from;
    while (at < to) {
        const QByteArray rest = image.mid(static_cast<int>(at), 40);
        const int nul = rest.indexOf('\0');
        labels.append(nul >= 0 ? rest.left(nul) : rest);
        at += nul >= 0 ? nul + 1 : 40;
    }
    return labels;
}

struct Channel {
    int Module;
    int Number;
    QByteArray Settings;         // the voietrans row
    std::vector<int> DeviceRows; // device addresses that have a row, labelled by DeviceLabel
    int DeviceByte;              // as the block announces it
    QByteArrayList Expected;     // the labels after the channel's own, written by hand
    int OtherKindRow = 0;        // the device row at this address turned into another kind of node
};

QByteArray deviceLabel(int module, int channel, int device)
{
    return "M" + QByteArray::number(module) + "V" + QByteArray::number(channel) + " n" + QByteArray::number(device);
}

// The panel reads, after a channel's own label, as many device labels as the channel's block
// announces (its device byte, the loop-back bit aside), and shows them as that channel's devices.
// Read back from the image's bytes alone: the module records' device bytes and label offsets, and
// the label table up to the function-to-DAS table (no ECS follows the modules' labels here).
TEST(CompileDeviceLabels, EachChannelCarriesTheLabelsItsBlockAnnounces)
{
    const std::vector<int> twenty{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const Channel channels[] = {
        // A DAS with three labelled KVEB switched to Sirène: no device announced, the rows stay.
        {1, 1, "IdMode = 2, TypeAdr = 'collectif', NbKveb = 0", {1, 2, 3}, 0, {}},
        // KVEB supply fault and PUZO supply watch as the channel editor stores them: one device
        // and no row, which gets the editor's default label.
        {1, 2, "IdMode = 27, TypeAdr = 'kveb', NbKveb = 1", {}, 1, {"Equipement 1 - voie 2"}},
        {1, 3, "IdMode = 28, TypeAdr = 'puzo', NbKveb = 1", {}, 1, {"Equipement 1 - voie 3"}},
        // A GORN 212 x 10 switched to mode 27: twenty rows, one device announced.
        {1, 4, "IdMode = 27, TypeAdr = 'kveb', NbKveb = 1", twenty, 1, {"M1V4 n1"}},
        // Four addressable manual call points on channel 5, each with its row.
        {1, 5, "IdMode = 9, TypeAdr = 'dm', NbKveb = 4", {1, 2, 3, 4}, 4, {"M1V5 n1", "M1V5 n2", "M1V5 n3", "M1V5 n4"}},
        // GORN 212 x 10: twenty devices, each with its row.
        {2, 1, "IdMode = 11, TypeAdr = 'gorn212', NbKveb = 10", twenty, 20,
         {"M2V1 n1", "M2V1 n2", "M2V1 n3", "M2V1 n4", "M2V1 n5", "M2V1 n6", "M2V1 n7", "M2V1 n8", "M2V1 n9", "M2V1 n10",
          "M2V1 n11", "M2V1 n12", "M2V1 n13", "M2V1 n14", "M2V1 n15", "M2V1 n16", "M2V1 n17", "M2V1 n18", "M2V1 n19",
          "M2V1 n20"}},
        // The row of device 2 missing in the middle: the others keep their addresses.
        {2, 2, "IdMode = 5, TypeAdr = 'kveb', NbKveb = 3", {1, 3}, 3, {"M2V2 n1", "Equipement 2 - voie 2", "M2V2 n3"}},
        // A row of another kind under the channel (a hand-altered file) is no device: device 2
        // takes the default.
        {2, 3, "IdMode = 5, TypeAdr = 'kveb', NbKveb = 2", {1, 2}, 2, {"M2V3 n1", "Equipement 2 - voie 3"}, 2},
        // More rows than devices, the first missing: device 1 takes the default, row 2 and row 3
        // are beyond the count.
        {2, 4, "IdMode = 5, TypeAdr = 'kveb', NbKveb = 1", {2, 3}, 1, {"Equipement 1 - voie 4"}},
    };

    ModelFixture f;
    TCMSI *cmsi = f.Form().AddCmsi(1);
    ASSERT_TRUE(cmsi && cmsi->GetBus(1)->AddModule() && cmsi->GetBus(1)->AddModule());
    for (const Channel &c : channels) {
        const TVoieTrans &channel = *cmsi->GetBus(1)->GetModule(c.Module)->GetChannel(c.Number);
        ConfigureChannel(f, channel, c.Settings);
        SetLabel(f, channel, QStringLiteral("Voie %1.%2").arg(c.Module).arg(c.Number));
        for (const int device : c.DeviceRows)
            ASSERT_GE(f.Db().InsertKVEB(device, channel.GetId(), deviceLabel(c.Module, c.Number, device)), 0);
        if (c.OtherKindRow)
            f.Execute("UPDATE adresse SET IdType = 7 WHERE Parent = " + QByteArray::number(channel.GetId()) +
                      " AND Adresse = " + QByteArray::number(c.OtherKindRow) + ";");
    }
    Reload(f);
    cmsi = f.Form().GetCmsi(1);

    const CompileResult result = ConfigCompile(*cmsi).Build();
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QByteArray &image = result.Image;
    const std::uint32_t rtx4 = longAt(image, 76);
    const std::uint32_t labelEnd = longAt(image, 92); // the function-to-DAS table's start
    ASSERT_EQ(static_cast<std::uint8_t>(image.at(static_cast<int>(rtx4))), 2); // modules on bus 1

    // Every configured channel's label offset, in the order of the label table.
    struct Found {
        int Module;
        int Number;
        std::uint32_t Label;
        int DeviceByte;
    };
    std::vector<Found> found;
    for (int m = 1; m <= 2; ++m) {
        const int record = static_cast<int>(rtx4) + 4 + 60 * (m - 1);
        for (int n = 1; n <= 5; ++n) {
            const std::uint32_t label = longAt(image, record + 40 + 4 * (n - 1));
            if (label != 0)
                found.push_back({m, n, label, static_cast<std::uint8_t>(image.at(record + 8 * (n - 1) + 1)) & 0x7F});
        }
    }
    ASSERT_EQ(found.size(), std::size(channels));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Channel &c = channels[i];
        SCOPED_TRACE(QStringLiteral("module %1 channel %2").arg(c.Module).arg(c.Number).toStdString());
        ASSERT_EQ(found[i].Module, c.Module);
        ASSERT_EQ(found[i].Number, c.Number);
        EXPECT_EQ(found[i].DeviceByte, c.DeviceByte);
        const std::uint32_t next = i + 1 < found.size() ? found[i + 1].Label : labelEnd;
        QByteArrayList labels = labelsBetween(image, found[i].Label, next);
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.takeFirst(), QStringLiteral("Voie %1.%2").arg(c.Module).arg(c.Number).toLatin1());
        EXPECT_EQ(labels.size(), found[i].DeviceByte);
        EXPECT_EQ(labels, c.Expected);
    }

    // The rows beyond the counts stay in the database for the channel editor.
    const TVoieTrans &gorn = *cmsi->GetBus(1)->GetModule(1)->GetChannel(4);
    EXPECT_EQ(f.Db().ReadDeviceLabels(gorn.GetId()).size(), 20u);
}

} // namespace
