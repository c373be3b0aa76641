/*
 * Follows edits of channels, functions, UGAs and the CMSI logo all the way to the database and
 * back. The fixture's helpers open an editor logic on the stored row, a test changes it and hands
 * the result of Change to ElementEdit, and a second logic opened on the same element must show the
 * saved values. Some tests also reload the whole configuration, to prove that nothing depended on
 * objects still in memory.
 */
#include "ChannelEditorLogic.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "CmsiEditorLogic.h"
#include "Cp1252.h"
#include "ElementEdit.h"
#include "FunctionEditorLogic.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

// An edit made through an editor's logic, validated through the model, and the editor opened
// again on what the database then holds.
class EditorRoundTripTest : public ::testing::Test {
public:
    // The fixture must stay the first member: Form, Cmsi and Edit are initialised from it, and
    // members are initialised in the order they are declared.
    ModelFixture F;
    TForm1 &Form = F.Form();
    TCMSI &Cmsi = F.Cmsi(1);
    ElementEdit Edit{Form};

    ChannelEditorLogic::ModeSource Modes()
    {
        // The function returned captures this, so an editor logic that uses it must not outlive
        // the test object.
        return [this](const QByteArray &type, bool channel5) {
            // The table has a fixed size and starts zeroed, so slots the query does not fill reach
            // the logic as modes with id 0.
            std::array<TmodeDas, kModesDasSize> table{};
            F.Db().SelectModesDas(type, table, channel5);
            return std::vector<TmodeDas>(table.begin(), table.end());
        };
    }
    // The channel editor as the dialog opens it.
    ChannelEditorLogic OpenChannel(const TVoieTrans &channel)
    {
        ChannelEditorLogic logic(channel.GetNumber(), Modes());
        const bool configured = channel.GetDirection() != VoieDirection::NotConfigured;
        // A channel not configured yet has no mode type to look up, so it gets an empty one and
        // the false flag tells Load to treat it as new.
        logic.Load(configured, configured ? F.Db().GetVoieModeType(channel.GetId()) : QByteArray(),
                   F.Db().ReadVoieTrans(channel.GetId()), QStringLiteral("RTX4 n°-1   Voie n°-1"));
        return logic;
    }
    FunctionEditorLogic OpenFunction(const TAdresse &node, FunctionEditorLogic::Element element)
    {
        QByteArrayList names;
        F.Db().ListFunctionTypeNames(names);
        FunctionEditorLogic logic(element, names);
        logic.Load(F.Db().ReadFonction(node.GetId()));
        return logic;
    }
    QStringList StoredDeviceLabels(const TAdresse &channel)
    {
        QByteArrayList labels;
        F.Db().SelectChildLabels(channel.GetId(), labels);
        QStringList out;
        for (const QByteArray &label : labels)
            out.append(fromCp1252(label));
        return out;
    }
};

TEST_F(EditorRoundTripTest, GornChannelReopensAsSaved)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(3);
    ChannelEditorLogic logic = OpenChannel(channel);
    logic.SelectInput();
    ASSERT_EQ(logic.ModeType(), QByteArray("entree"));
    logic.SelectMode(static_cast<int>(logic.ModeNames().indexOf(QStringLiteral("Alarme technique adressable"))));
    ASSERT_EQ(logic.CurrentModeId(), 11);
    logic.SelectDevice(ChannelEditorLogic::Device::Gorn);
    // GORN type 1 has two devices per unit, which is why a count of 10 shows 20 devices below.
    logic.SelectGornType(1);
    logic.SetCount(10);
    logic.SetLabel(QStringLiteral("Local d'archives"));
    // Only the first of the 20 devices gets a typed label, yet all 20 rows must be stored. The
    // apostrophes and accents here and in the channel label also have to survive the trip through
    // SQL and code page 1252.
    logic.DeviceLabels().Accept({QStringLiteral("Détecteur l'entrée")});
    ASSERT_EQ(logic.ShownDevices(), 20);
    // Taken before the edit is applied, so that the reopened editors are compared with what was
    // asked for and not with what was stored.
    const QByteArray written = logic.Assignments();
    ASSERT_EQ(Edit.Apply(channel, logic.Change(), false), EditOutcome::Applied);

    EXPECT_EQ(channel.GetKind(), VoieKind::AlarmeTech);
    const QStringList stored = StoredDeviceLabels(channel);
    ASSERT_EQ(stored.size(), 20);
    EXPECT_EQ(stored[0], QStringLiteral("Détecteur l'entrée"));

    const ChannelEditorLogic again = OpenChannel(channel);
    EXPECT_EQ(again.Assignments(), written);
    EXPECT_EQ(again.Shown().Count.Position, 10);
    EXPECT_EQ(again.Shown().CountCaption, QStringLiteral("20"));
    EXPECT_EQ(again.Label(), QStringLiteral("Local d'archives"));
    EXPECT_EQ(again.DeviceLabels().Shown(20, stored)[0], QStringLiteral("Détecteur l'entrée"));

    // Kept after a reload of the whole configuration.
    ASSERT_TRUE(Form.LoadConfiguration());
    // The channel is looked up again from the form, because the reference obtained before the
    // reload may no longer name a node of the tree.
    TVoieTrans &reloaded = *Form.GetCmsi(1)->GetBus(1)->GetModule(1)->GetChannel(3);
    EXPECT_EQ(reloaded.GetKind(), VoieKind::AlarmeTech);
    EXPECT_EQ(OpenChannel(reloaded).Assignments(), written);
}

TEST_F(EditorRoundTripTest, StoredLoopBackSurvivesAValidation)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
    F.Configure(channel, VoieDirection::Sortie, VoieKind::Relais);
    // Written straight into the row, so the model does not know of it. The editor reads the row
    // when it opens, and changing only the delay must not reset the loop-back to 0.
    F.Execute("UPDATE voietrans SET Reboucle = 1 WHERE IDVoieTrans = " + QByteArray::number(channel.GetId()));
    ChannelEditorLogic logic = OpenChannel(channel);
    logic.SetDelay(4);
    ASSERT_EQ(Edit.Apply(channel, logic.Change(), false), EditOutcome::Applied);
    EXPECT_EQ(F.Db().ReadVoieTrans(channel.GetId()).Reboucle, 1);
    EXPECT_TRUE(channel.GetOption());
}

TEST_F(EditorRoundTripTest, FewerDevicesDeleteTheLastRows)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(2);
    ChannelEditorLogic logic = OpenChannel(channel);
    logic.SelectInput();
    logic.SelectMode(static_cast<int>(logic.ModeNames().indexOf(QStringLiteral("DM adressable"))));
    logic.SetCount(5);
    ASSERT_EQ(Edit.Apply(channel, logic.Change(), false), EditOutcome::Applied);
    ASSERT_EQ(StoredDeviceLabels(channel).size(), 5);

    ChannelEditorLogic fewer = OpenChannel(channel);
    // Going from five to three must delete rows 4 and 5, not merely lower the stored count.
    fewer.SetCount(3);
    ASSERT_EQ(Edit.Apply(channel, fewer.Change(), false), EditOutcome::Applied);
    EXPECT_EQ(StoredDeviceLabels(channel).size(), 3);

    // A mode without devices keeps the three rows the count still shows, labels and all.
    const QStringList labels = StoredDeviceLabels(channel);
    ChannelEditorLogic none = OpenChannel(channel);
    none.SelectMode(static_cast<int>(none.ModeNames().indexOf(QStringLiteral("DM conventionnel"))));
    ASSERT_EQ(Edit.Apply(channel, none.Change(), false), EditOutcome::Applied);
    EXPECT_EQ(StoredDeviceLabels(channel), labels);
    EXPECT_EQ(labels.size(), 3);
}

TEST_F(EditorRoundTripTest, UgaDelayAndConformityAcrossReloads)
{
    TUGA &uga = F.Uga(F.Rack(Cmsi, 2), 1);
    FunctionEditorLogic logic = OpenFunction(uga, FunctionEditorLogic::Element::Uga);
    ASSERT_TRUE(logic.ConformTicked()); // a new UGA has a delay of 30
    // This has to precede SetDelay: while the box is ticked the delay is capped at 30 and 31 would
    // be lost.
    logic.SetConformTicked(false);
    logic.SetDelay(31);
    ASSERT_EQ(Edit.Apply(uga, logic.Change()), EditOutcome::Applied);
    EXPECT_TRUE(uga.IsNonConform());

    ASSERT_TRUE(Form.LoadConfiguration());
    TUGA &reloaded = *nodeAs<TUGA>(Form.GetCmsi(1)->GetRack(2)->GetChild(1));
    EXPECT_TRUE(reloaded.IsNonConform());
    FunctionEditorLogic again = OpenFunction(reloaded, FunctionEditorLogic::Element::Uga);
    EXPECT_FALSE(again.ConformTicked());
    EXPECT_EQ(again.Delay(), 31);

    // No delay is set here; ticking alone must bring 31 down to 30, and that value must reach the
    // database.
    again.SetConformTicked(true);
    ASSERT_EQ(Edit.Apply(reloaded, again.Change()), EditOutcome::Applied);
    EXPECT_FALSE(reloaded.IsNonConform());
    EXPECT_EQ(F.Db().ReadFonction(reloaded.GetId()).Temporisation, 30);
}

TEST_F(EditorRoundTripTest, FunctionTypeAndLabelAsTyped)
{
    TFonction &function = F.Function(F.Rack(Cmsi, 2), 1);
    FunctionEditorLogic logic = OpenFunction(function, FunctionEditorLogic::Element::Function);
    EXPECT_EQ(logic.TypeIndex(), 3);
    // Positions in the type list start at 0, so position 4 is type 5. That type has a minimum
    // duration of 30, which is the duration read back at the end.
    logic.SelectType(4);
    logic.SetLabel(QStringLiteral("Désenfumage \"hall\" l'escalier"));
    ASSERT_EQ(Edit.Apply(function, logic.Change(), false), EditOutcome::Applied);
    EXPECT_EQ(function.GetKind(), 5);
    const FunctionEditorLogic again = OpenFunction(function, FunctionEditorLogic::Element::Function);
    EXPECT_EQ(again.TypeIndex(), 4);
    EXPECT_EQ(again.Label(), QStringLiteral("Désenfumage \"hall\" l'escalier"));
    EXPECT_EQ(again.Duration(), 30);
}

TEST_F(EditorRoundTripTest, ImportedLogoIsStoredAndShownAgain)
{
    // A logo with a diagonal, made here.
    QByteArray file(126, '\0');
    // A one-bit bitmap of 18 by 16 pixels. The pixels start at byte 62, after 14 + 40 bytes of
    // headers and two palette entries of 4 bytes. Each row takes 4 bytes, because 18 bits need 3
    // and rows are padded to a multiple of 4, so 62 + 16 * 4 gives the 126 bytes.
    file[0] = 'B';
    file[1] = 'M';
    file[10] = 62;
    file[14] = 40;
    file[18] = 18;
    file[22] = 16;
    file[26] = 1;
    file[28] = 1;
    file[34] = 64;
    for (int i = 58; i < 61; ++i)
        file[i] = static_cast<char>(0xFF);
    for (int top = 0; top < 16; ++top) {
        // Bitmap rows are stored from the bottom up, so the top row is the last one, at 62 + 4 *
        // 15 = 122. For top = 9 the row starts at 86 and the pixel is bit 0x40 of byte 87.
        const int row = 62 + 4 * (15 - top);
        file[row + top / 8] = static_cast<char>(file[row + top / 8] | (0x80 >> (top % 8)));
    }
    CmsiEditorLogic logic;
    logic.Load(QStringLiteral("CMSI"), false, F.Db().ReadCmsi(Cmsi.GetId()));
    ASSERT_TRUE(logic.Import(file));
    const QImage shown = logic.ImportedPicture();
    ASSERT_EQ(Edit.Apply(Cmsi, logic.Change(), false), EditOutcome::Applied);

    const TInfoCMSI stored = F.Db().ReadCmsi(Cmsi.GetId());
    EXPECT_EQ(stored.OptionLogo, 2);
    // Each row of 18 pixels becomes three values of 6 bits, the leftmost pixel being worth 32. The
    // diagonal moves one pixel right per row, hence 32, 16 and 8 at the start of the first three
    // rows.
    EXPECT_TRUE(stored.ImageLogo.startsWith(QStringLiteral("32-0-0-16-0-0-8-0-0-")));
    CmsiEditorLogic again;
    again.Load(QStringLiteral("CMSI"), false, stored);
    EXPECT_EQ(again.LogoChoice(), CmsiEditorLogic::Logo::Imported);
    EXPECT_EQ(again.ImportedPicture(), shown);
}
