/*
 * Checks that ElementEdit applies an edit to the database and the node tree as one unit, or
 * changes neither. A test builds a change record, calls Apply and compares the outcome, the stored
 * rows and the node. Tests of edits that must not go through first set up the refusal, then take a
 * snapshot, call Apply and compare against the snapshot, in that order. Edits that would drop
 * links are tried with and without the user's consent. The last tests check by hand the tables of
 * VoieKindRule, which turn stored modes and words into kinds, directions and output modes.
 */
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "ElementEdit.h"
#include "LinkBook.h"
#include "ModelFixture.h"
#include "VoieKindRule.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kFonctionDefaults =
    "Temporisation = 0,Mirroir = 0,Synthese = 0,NumInterdiction = 0,Duree = 0,ComUGA = 0,FDO = 0, IDTypeFonction = ";

// Type, fil de l'eau and delay each go into the change twice, as a field and inside the SQL
// assignments. Both come from the same arguments so that row and node can be compared: a delay of
// 31 with type 9 gives "Temporisation = 31, ..., IDTypeFonction = 9".
FonctionChange fonctionChange(const QString &label, int typeId, bool fdo = false, int delay = 0)
{
    FonctionChange change;
    change.Label = label;
    change.TypeId = typeId;
    change.Fdo = fdo;
    change.Delay = delay;
    change.Assignments = "Temporisation = " + QByteArray::number(delay) +
                         ",Mirroir = 0,Synthese = 0,NumInterdiction = 0,Duree = 0,ComUGA = 0,FDO = " +
                         QByteArray(fdo ? "1" : "0") + ", IDTypeFonction = " + QByteArray::number(typeId);
    return change;
}

// Devices are numbered from 1 and carry false as their second value, meaning that the user did not
// accept the label. With mode 5 and two devices the assignments read "NbKveb = 2, IdMode = 5", and
// the devices are "Equipement 1" and "Equipement 2".
ChannelChange channelChange(const QString &label, const QByteArray &word, int modeId, int devices = 0)
{
    ChannelChange change;
    change.Label = label;
    change.ModeType = word;
    change.ModeId = modeId;
    change.Assignments = "NbKveb = " + QByteArray::number(devices) + ", IdMode = " + QByteArray::number(modeId);
    for (int i = 1; i <= devices; ++i)
        change.Devices.push_back({QStringLiteral("Equipement %1").arg(i), false});
    return change;
}

class ElementEditTest : public ::testing::Test {
public:
    // Form, Cmsi and Edit are all built from F, so F has to be declared before them.
    ModelFixture F;
    TForm1 &Form = F.Form();
    TCMSI &Cmsi = F.Cmsi(1);
    ElementEdit Edit{Form};

    QByteArray One(const QByteArray &sql)
    {
        const QByteArrayList rows = F.Rows(sql);
        return rows.isEmpty() ? QByteArray("<none>") : rows.join('/');
    }
    QByteArray Label(const TAdresse &node)
    {
        return One("SELECT Libelle FROM adresse WHERE IDAdresse = " + QByteArray::number(node.GetId()));
    }
    // Looks for the node in both columns of matricage, because an element can be either end of a
    // link.
    int LinkRows(const TAdresse &node)
    {
        const QByteArray id = QByteArray::number(node.GetId());
        return F.Rows("SELECT AdresseMaitre FROM matricage WHERE AdresseMaitre = " + id + " OR AdresseEsclave = " + id)
            .size();
    }
    TFonction &Function(int kind, int position = 1) { return F.Function(F.Rack(Cmsi, 2), position, kind); }
    // Configures channel 1 of the module as an input of the given kind. ChannelEditTest works on
    // channel 2 of the same module, so the two do not collide.
    TVoieTrans &Input(int kind)
    {
        TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
        F.Configure(channel, VoieDirection::Entree, kind);
        return channel;
    }
    // Refuses every update of fonction rows.
    void RefuseFonctionUpdates()
    {
        // The exception has to exist before the trigger can name it. Raised before the update, it
        // makes the engine refuse the write in the middle of an edit.
        F.Execute("CREATE EXCEPTION edit_test_refused 'refused for the test'");
        F.Execute("CREATE TRIGGER refuse_fonction FOR fonction BEFORE UPDATE AS BEGIN EXCEPTION edit_test_refused; END");
    }
    // An applied edit clears the saved flag, so it is set beforehand to make that change visible.
    void Saved() { Form.SetSaved(true); }

    // The database and the tree before an edit that must change nothing.
    struct Snapshot {
        QByteArrayList Rows;
        QStringList Tree;
    };
    // Take this after all preparation and just before the edit, since links, deleted rows and
    // other setup would otherwise count as changes. It also marks the form as saved, which
    // ExpectUnchanged relies on.
    Snapshot Take()
    {
        Saved();
        return {F.Data.AllRows(), describeTree(Form)};
    }
    // Compares rows, tree and saved flag, so it catches an edit undone in the database but not in
    // memory, and the reverse.
    void ExpectUnchanged(const Snapshot &before)
    {
        EXPECT_EQ(F.Data.AllRows(), before.Rows);
        EXPECT_EQ(treeDifference(before.Tree, describeTree(Form)), QString());
        EXPECT_TRUE(Form.Saved);
    }
};

TEST_F(ElementEditTest, FunctionEditWritesLabelRowAndKindTogether)
{
    // The kind each type gives a function, by hand.
    struct Case {
        int TypeId;
        int Kind;
    };
    // Several types share kind 0 (2, 4 and 14). They stand between types of other kinds, so a kind
    // left over from the previous case would show.
    const Case cases[] = {{1, 3}, {2, 0}, {3, 1}, {4, 0}, {5, 5}, {6, 2}, {7, 4}, {8, 6}, {12, 8}, {13, 9}, {14, 0}};
    TFonction &function = Function(0);
    for (const Case &c : cases) {
        // The edit of the previous round cleared the flag, so it is set again for each type.
        Saved();
        ASSERT_EQ(Edit.Apply(function, fonctionChange(QStringLiteral("Désenfumage d'escalier"), c.TypeId), false),
                  EditOutcome::Applied);
        EXPECT_EQ(function.GetKind(), c.Kind) << c.TypeId;
        EXPECT_EQ(One("SELECT IDTypeFonction FROM fonction WHERE IDFonction = " + QByteArray::number(function.GetId())),
                  QByteArray::number(c.TypeId));
        EXPECT_FALSE(Form.Saved);
    }
    // The database holds the label in Windows-1252, where é is the single byte E9. The apostrophe
    // in the label also checks that it reaches the SQL text intact.
    EXPECT_EQ(Label(function), QByteArray("D\xE9senfumage d'escalier"));
    EXPECT_EQ(function.GetNameSuffix(), QStringLiteral(" : Désenfumage d'escalier"));
    EXPECT_TRUE(viewOf(function).Calls.contains(QStringLiteral("RefreshLabel")));
}

TEST_F(ElementEditTest, UgaConformityFollowsTheDelayWritten)
{
    TUGA &uga = F.Uga(F.Rack(Cmsi, 2), 1);
    // The limit lies between 30 and 31: a delay of 31 is non-conform and 30 is conform. Going back
    // down to 30 shows that the mark is also removed.
    ASSERT_EQ(Edit.Apply(uga, fonctionChange(QStringLiteral("UGA hall"), 9, false, 31)), EditOutcome::Applied);
    EXPECT_TRUE(uga.IsNonConform());
    ASSERT_EQ(Edit.Apply(uga, fonctionChange(QStringLiteral("UGA hall"), 9, false, 30)), EditOutcome::Applied);
    EXPECT_FALSE(uga.IsNonConform());
    // And the loader agrees with the editor after a reload.
    ASSERT_EQ(Edit.Apply(uga, fonctionChange(QStringLiteral("UGA hall"), 9, false, 31)), EditOutcome::Applied);
    ASSERT_TRUE(Form.LoadConfiguration());
    // The UGA is looked up again from the form, because the reference taken before the load may no
    // longer name a node of the tree.
    EXPECT_TRUE(nodeAs<TUGA>(Form.GetCmsi(1)->GetRack(2)->GetChild(1))->IsNonConform());
}

// Which edits of a function drop its links, and what No and Yes do.
TEST_F(ElementEditTest, FunctionConfirmationMatrix)
{
    struct Case {
        const char *Name;
        bool Linked;
        bool RackZero;
        int NewType; // 0: the stored type
        bool NewFdo;
        bool Asks;
    };
    // A type change asks only when links exist, whereas changing fil de l'eau on rack 0 asks even
    // without any. A new label alone does not ask, linked or not.
    const Case cases[] = {
        {"linked, type changed", true, false, 2, false, true},
        {"linked, label only", true, false, 0, false, false},
        {"not linked, type changed", false, false, 2, false, false},
        {"rack 0, fil de l'eau changed, not linked", false, true, 0, true, true},
        {"rack 0, fil de l'eau changed, linked", true, true, 0, true, true},
        {"rack 0, label only, linked", true, true, 0, false, false},
    };
    for (const Case &c : cases) {
        // Each case gets its own fixture, so links and edits from one case cannot affect the next.
        ModelFixture f;
        TCMSI &cmsi = f.Cmsi(1);
        // Rack 0 already has its functions, so one is picked by position; on rack 2 the function
        // is created with kind 0.
        TFonction &function =
            c.RackZero ? *nodeAs<TFonction>(f.Rack(cmsi, 0).GetChild(3)) : f.Function(f.Rack(cmsi, 2), 1, 0);
        if (c.Linked) {
            TVoieTrans &channel = *f.Module(cmsi, 1).GetChannel(1);
            // The input's kind is chosen to suit the function, so that Link accepts the pair:
            // EntreeNS for rack 0, CP for the other rack.
            f.Configure(channel, VoieDirection::Entree, c.RackZero ? VoieKind::EntreeNS : VoieKind::CP);
            ASSERT_TRUE(LinkBook::Link(function, channel, kInputSide)) << c.Name;
        }
        // These are the types the two functions start with. A case with NewType 0 sends the same
        // type back, so "label only" really changes nothing but the label: type 4 stays 4 on rack
        // 2, and 10 stays 10 on rack 0.
        const int storedType = c.RackZero ? 10 : 4;
        const FonctionChange change = fonctionChange(QStringLiteral("Nouveau"), c.NewType ? c.NewType : storedType, c.NewFdo);
        ElementEdit edit(f.Form());
        EXPECT_EQ(edit.NeedsConfirmation(function, change), c.Asks) << c.Name;
        if (!c.Asks)
            continue;

        // The snapshot is taken by hand because Take and ExpectUnchanged look at the fixture's own
        // F, not at this local one.
        f.Form().SetSaved(true);
        const QByteArrayList rows = f.Data.AllRows();
        const QStringList tree = describeTree(f.Form());
        // The last argument is the user's answer. No must leave rows, tree and saved flag as they
        // were, so that the same change can then be applied with Yes.
        EXPECT_EQ(edit.Apply(function, change, false), EditOutcome::Declined) << c.Name;
        EXPECT_EQ(f.Data.AllRows(), rows) << c.Name;
        EXPECT_EQ(treeDifference(tree, describeTree(f.Form())), QString()) << c.Name;
        EXPECT_TRUE(f.Form().Saved) << c.Name;

        EXPECT_EQ(edit.Apply(function, change, true), EditOutcome::Applied) << c.Name;
        // The links must be gone from the node and from both columns of matricage, or a reload
        // would bring them back.
        EXPECT_TRUE(function.GetInputs().empty() && function.GetOutputs().empty()) << c.Name;
        const QByteArray id = QByteArray::number(function.GetId());
        EXPECT_TRUE(f.Rows("SELECT * FROM matricage WHERE AdresseMaitre = " + id + " OR AdresseEsclave = " + id).isEmpty())
            << c.Name;
        EXPECT_TRUE(checkConsistency(f.Form(), f).isEmpty()) << c.Name;
    }
}

TEST_F(ElementEditTest, UgaNeverAsksAndKeepsItsLinks)
{
    TUGA &uga = F.Uga(F.Rack(Cmsi, 2), 1);
    TFonction &function = Function(0, 5);
    ASSERT_TRUE(LinkBook::Link(uga, function, kOutputSide));
    // This Apply takes no answer from the user, so a linked UGA has to be written at once with its
    // link kept in the tree and in the table.
    ASSERT_EQ(Edit.Apply(uga, fonctionChange(QStringLiteral("UGA"), 9)), EditOutcome::Applied);
    EXPECT_EQ(uga.GetOutputs().size(), 1u);
    EXPECT_EQ(LinkRows(uga), 1);
}

TEST_F(ElementEditTest, FunctionWithoutItsRowIsReportedAndUntouched)
{
    TFonction &function = Function(0);
    // The row is deleted behind the model's back, so the node still exists but has nothing to
    // update.
    F.Execute("DELETE FROM fonction WHERE IDFonction = " + QByteArray::number(function.GetId()));
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(function, fonctionChange(QStringLiteral("Perdue"), 6), false), EditOutcome::MissingRow);
    EXPECT_EQ(F.Window.Messages, QStringList{ElementEdit::MissingRowMessage()});
    ExpectUnchanged(before);
    // The address row still exists, so its label could have been written; the empty suffix shows
    // that the node did not take the new one.
    EXPECT_EQ(function.GetNameSuffix(), QString());
}

TEST_F(ElementEditTest, RefusedRowWriteUndoesTheLabelAndTheUnlinking)
{
    TFonction &function = Function(0);
    TVoieTrans &channel = Input(VoieKind::CP);
    ASSERT_TRUE(LinkBook::Link(function, channel, kInputSide));
    // The trigger goes in once the link is made and before the snapshot. Only the fonction update
    // is refused, so a label already written or a link already removed has to be put back.
    RefuseFonctionUpdates();
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(function, fonctionChange(QStringLiteral("Jamais"), 6), true), EditOutcome::Failed);
    EXPECT_FALSE(F.Window.Messages.isEmpty()); // the engine's message
    ExpectUnchanged(before);
}

TEST_F(ElementEditTest, RefusedUnlinkingUndoesTheRowWrites)
{
    TFonction &function = Function(0);
    TVoieTrans &channel = Input(VoieKind::CP);
    ASSERT_TRUE(LinkBook::Link(function, channel, kInputSide));
    // This is the counterpart of the test above: here the link rows refuse the write and the
    // fonction row has to be restored. Together they hold whichever of the two is written first.
    F.FailWrites("link");
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(function, fonctionChange(QStringLiteral("Jamais"), 6), true), EditOutcome::Failed);
    ExpectUnchanged(before);
}

// CMSI ---------------------------------------------------------------------------------------------

CmsiChange cmsiChange(bool rackZero)
{
    CmsiChange change;
    change.Label = QStringLiteral("Tour Sud");
    change.Sortie12 = true;
    change.MaskDgt = true;
    change.Code2 = QStringLiteral("ABCD");
    change.Code3 = QStringLiteral("DDCC");
    change.OptionLogo = 2;
    // Every value of the logo is 63, so the stored text is easy to predict: "63-" 48 times, with a
    // dash after the last value too.
    change.Logo.fill(63);
    change.RackZero = rackZero;
    return change;
}

TEST_F(ElementEditTest, CmsiEditWritesRowAndNode)
{
    ASSERT_EQ(Edit.Apply(Cmsi, cmsiChange(false), false), EditOutcome::Applied);
    const QByteArray id = QByteArray::number(Cmsi.GetId());
    // The columns come back separated by '|'. Sortie12 and MaskDgt are set and the two options
    // between them are not, so a swapped column would show.
    EXPECT_EQ(One("SELECT Sortie12, BlocETEhiver, MaskAno, MaskDgt, CodNiv2, CodNiv3, OptionLogo FROM cmsi WHERE IdCMSI = " + id),
              QByteArray("1|0|0|1|ABCD|DDCC|2"));
    EXPECT_EQ(One("SELECT ImageLogo FROM cmsi WHERE IdCMSI = " + id), QByteArray("63-").repeated(48));
    EXPECT_EQ(Label(Cmsi), QByteArray("Tour Sud"));
    EXPECT_EQ(Cmsi.GetOptionBits(), TCMSI::kSortie12 | TCMSI::kMaskDgt);
    EXPECT_EQ(Cmsi.GetAccessCode2(), QStringLiteral("ABCD"));
    EXPECT_EQ(Cmsi.GetAccessCode3(), QStringLiteral("DDCC"));
    EXPECT_FALSE(Form.Saved);
}

TEST_F(ElementEditTest, RackZeroComesAndGoesWithTheEdit)
{
    ASSERT_EQ(Edit.Apply(Cmsi, cmsiChange(true), false), EditOutcome::Applied);
    ASSERT_NE(Cmsi.GetRack(0), nullptr);
    // Rack 0 is created complete, with its 32 children, by the same edit that turns the option on.
    EXPECT_EQ(Cmsi.GetRack(0)->GetChildCount(), 32);
    TFonction &masked = *nodeAs<TFonction>(Cmsi.GetRack(0)->GetChild(1));
    TVoieTrans &channel = Input(VoieKind::EntreeNS);
    ASSERT_TRUE(LinkBook::Link(masked, channel, kInputSide));

    const CmsiChange without = cmsiChange(false);
    // Removing rack 0 would also remove the link made above, so the edit must ask first.
    ASSERT_TRUE(Edit.NeedsConfirmation(Cmsi, without));
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Cmsi, without, false), EditOutcome::Declined);
    ExpectUnchanged(before);

    EXPECT_EQ(Edit.Apply(Cmsi, without, true), EditOutcome::Applied);
    EXPECT_EQ(Cmsi.GetRack(0), nullptr);
    // The channel lies outside the removed rack, so its end of the link has to be cleared as well,
    // or it would point to a function that no longer exists.
    EXPECT_TRUE(channel.GetLinks().empty());
    EXPECT_TRUE(F.Rows("SELECT * FROM adresse WHERE IdType = 4 AND Adresse = 0").isEmpty());
    EXPECT_TRUE(checkConsistency(Form, F).isEmpty());
}

TEST_F(ElementEditTest, RackZeroThatCannotBeWrittenLeavesTheCmsiAsItWas)
{
    // Adding rack 0 means inserting its functions, so the refusal comes while the rack is being
    // built. The CMSI's new label, codes and options must not remain without it.
    F.FailWrites("insert", DbAdresseType::Fonction);
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Cmsi, cmsiChange(true), false), EditOutcome::Failed);
    ExpectUnchanged(before);
    EXPECT_EQ(Cmsi.GetRack(0), nullptr);
}

TEST_F(ElementEditTest, CmsiWithoutItsRowIsReported)
{
    // Only the cmsi row goes. The address row with the label stays, so a label written before the
    // missing row is noticed would show in the snapshot.
    F.Execute("DELETE FROM cmsi WHERE IdCMSI = " + QByteArray::number(Cmsi.GetId()));
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Cmsi, cmsiChange(false), false), EditOutcome::MissingRow);
    ExpectUnchanged(before);
}

// ECS and zone -----------------------------------------------------------------------------------

TEST_F(ElementEditTest, EcsAndZoneEditsWriteTheirRows)
{
    TECS &ecs = F.Ecs(1);
    TZone &zone = F.Zone(ecs, 3);
    // The double quotes in the label must come back unchanged from the database.
    ASSERT_EQ(Edit.Apply(ecs, EcsChange{QStringLiteral("ECS \"nord\""), 1}), EditOutcome::Applied);
    EXPECT_EQ(ecs.GetPort(), 1);
    EXPECT_EQ(One("SELECT NumPort FROM ecs WHERE IdECS = " + QByteArray::number(ecs.GetId())), QByteArray("1"));
    EXPECT_EQ(Label(ecs), QByteArray("ECS \"nord\""));

    // The two flags are Tempo, then NoBlocage. They are given opposite values so that an exchange
    // between them would show as 1|0 instead of 0|1.
    ASSERT_EQ(Edit.Apply(zone, ZoneChange{QStringLiteral("Parking"), false, true}), EditOutcome::Applied);
    EXPECT_FALSE(zone.IsTempo());
    EXPECT_EQ(One("SELECT Tempo, NoBlocage FROM zone WHERE IdZone = " + QByteArray::number(zone.GetId())),
              QByteArray("0|1"));
    EXPECT_EQ(zone.GetNameSuffix(), QStringLiteral(" : Parking"));
    EXPECT_TRUE(viewOf(zone).Calls.contains(QStringLiteral("RefreshLabel")));
}

TEST_F(ElementEditTest, EcsAndZoneWithoutTheirRowsAreReported)
{
    TECS &ecs = F.Ecs(1);
    TZone &zone = F.Zone(ecs, 1);
    F.Execute("DELETE FROM ecs WHERE IdECS = " + QByteArray::number(ecs.GetId()));
    F.Execute("DELETE FROM zone WHERE IdZone = " + QByteArray::number(zone.GetId()));
    // One snapshot serves both edits, since neither may change anything.
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(ecs, EcsChange{QStringLiteral("x"), 1}), EditOutcome::MissingRow);
    EXPECT_EQ(Edit.Apply(zone, ZoneChange{QStringLiteral("x"), false, false}), EditOutcome::MissingRow);
    ExpectUnchanged(before);
}

TEST_F(ElementEditTest, RefusedLabelLeavesTheZoneAsItWas)
{
    TZone &zone = F.Zone(F.Ecs(1), 2);
    // The refusal hits the label, which is kept in adresse, while Tempo and NoBlocage are in the
    // zone row. A failure on one table must leave the other as it was too.
    F.FailWrites("update", DbAdresseType::Zone);
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(zone, ZoneChange{QStringLiteral("x"), false, true}), EditOutcome::Failed);
    ExpectUnchanged(before);
}

// Channels ---------------------------------------------------------------------------------------

class ChannelEditTest : public ElementEditTest {
public:
    // Channel and Id rely on Cmsi and F of the base class, which is fully built before these
    // members.
    TVoieTrans &Channel = *F.Module(Cmsi, 1).GetChannel(2);
    QByteArray Id = QByteArray::number(Channel.GetId());

    // Gives the devices of the channel as "number|label" in order of number, so that a comparison
    // also shows gaps and duplicates.
    QByteArrayList Devices()
    {
        return F.Rows("SELECT Adresse, Libelle FROM adresse WHERE IdType = 10 AND Parent = " + Id + " ORDER BY Adresse");
    }
};

TEST_F(ChannelEditTest, FirstSaveCreatesTheRowAndConfiguresTheNode)
{
    ChannelChange change = channelChange(QStringLiteral("Clapet R+1"), "sortie", 1);
    change.Mode = VoieMode::Rupture;
    change.LoopBack = true;
    // The channel has no voietrans row yet, so this save has to insert one instead of updating it.
    ASSERT_EQ(Edit.Apply(Channel, change, false), EditOutcome::Applied);
    EXPECT_EQ(One("SELECT IdMode FROM voietrans WHERE IDVoieTrans = " + Id), QByteArray("1"));
    EXPECT_EQ(Channel.GetDirection(), VoieDirection::Sortie);
    EXPECT_EQ(Channel.GetMode(), VoieMode::Rupture);
    // The kind is not part of the change: it follows from the direction and the mode, here output
    // mode 1, which gives Das.
    EXPECT_EQ(Channel.GetKind(), VoieKind::Das);
    EXPECT_TRUE(Channel.GetOption());
    EXPECT_EQ(Channel.GetNameSuffix(), QStringLiteral(" : Clapet R+1"));
    EXPECT_EQ(Label(Channel), QByteArray("Clapet R+1"));
}

TEST_F(ChannelEditTest, ModeWithoutAKindGivesTheOtherKind)
{
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Réarmement"), "commande", 23), false),
              EditOutcome::Applied);
    EXPECT_EQ(Channel.GetDirection(), VoieDirection::Commande);
    // Command mode 23 has no kind of its own. The editor then sets Other instead of keeping the
    // kind the node had before.
    EXPECT_EQ(Channel.GetKind(), VoieKind::Other);
}

TEST_F(ChannelEditTest, DeviceRowsFollowTheCount)
{
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("CP"), "entree", 5, 5), false), EditOutcome::Applied);
    EXPECT_EQ(Devices().size(), 5);

    // Fewer: devices 4 and 5 go.
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("CP"), "entree", 5, 3), false), EditOutcome::Applied);
    EXPECT_EQ(Devices(), (QByteArrayList{"1|Equipement 1", "2|Equipement 2", "3|Equipement 3"}));

    // More, and relabelled: only a label the user accepted replaces a stored one.
    F.Execute("UPDATE adresse SET Libelle = 'stored' WHERE IdType = 10 AND Parent = " + Id + " AND Adresse = 3");
    ChannelChange more = channelChange(QStringLiteral("CP"), "entree", 5, 5);
    // Device 1 carries an accepted label, which replaces the stored one. Device 3 arrives as
    // "Equipement 3" without acceptance, so "stored" stays. Device 5 has no row any more, so it is
    // inserted with its label "Dernier" although that was not accepted either.
    more.Devices[0] = {QStringLiteral("Porte l'atelier"), true};
    more.Devices[4] = {QStringLiteral("Dernier"), false};
    ASSERT_EQ(Edit.Apply(Channel, more, false), EditOutcome::Applied);
    EXPECT_EQ(Devices(), (QByteArrayList{"1|Porte l'atelier", "2|Equipement 2", "3|stored", "4|Equipement 4",
                                         "5|Dernier"}));

    // None left when the edit keeps none.
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("CP"), "entree", 6, 0), false), EditOutcome::Applied);
    // A count of 0 removes the remaining rows, including those whose labels the user had accepted.
    EXPECT_TRUE(Devices().isEmpty());
}

TEST_F(ChannelEditTest, RefusedDeviceInsertLeavesEverythingAsItWas)
{
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Avant"), "entree", 5, 2), false), EditOutcome::Applied);
    // Going from two devices to four needs new rows. When the insert is refused, the label "Après"
    // and mode 9 must be withdrawn with it.
    F.FailWrites("insert", DbAdresseType::LineDevice, 3);
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Après"), "entree", 9, 4), false), EditOutcome::Failed);
    ExpectUnchanged(before);
    EXPECT_EQ(Channel.GetNameSuffix(), QStringLiteral(" : Avant"));
}

// Line devices take their identifiers from the same counter: with none left, the save is refused
// whole, said once in French.
TEST_F(ChannelEditTest, DevicesWithNoIdentifierLeftLeaveEverythingAsItWas)
{
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Avant"), "entree", 5, 2), false), EditOutcome::Applied);
    // 2147483647 is the largest 32-bit signed integer, so the counter has no further identifier to
    // give to the new devices.
    F.Execute("SET GENERATOR GEN_ADRESSE_ID TO 2147483647");
    // Messages from the setup are dropped, so the comparison below also proves that the refusal is
    // reported only once.
    F.Window.Messages.clear();
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Après"), "entree", 9, 4), false), EditOutcome::Failed);
    ExpectUnchanged(before);
    EXPECT_EQ(Channel.GetNameSuffix(), QStringLiteral(" : Avant"));
    EXPECT_EQ(F.Window.Messages, QStringList{QStringLiteral("Rien n'est ajouté : la base de données n'a plus "
                                                            "d'identifiant libre pour un nouvel élément (le plus "
                                                            "grand, 2147483647, est atteint).")});
}

TEST_F(ChannelEditTest, ConfiguredChannelWithoutItsRowIsReported)
{
    F.Configure(Channel, VoieDirection::Entree, VoieKind::CP);
    F.Execute("DELETE FROM voietrans WHERE IDVoieTrans = " + Id);
    const Snapshot before = Take();
    // The direction makes the difference: an unconfigured channel without a row gets one on its
    // first save, but a configured channel should have one, so its absence is reported and no row
    // is inserted.
    EXPECT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("x"), "entree", 9), false), EditOutcome::MissingRow);
    ExpectUnchanged(before);
}

TEST_F(ChannelEditTest, ModeChangeOfALinkedChannelAsksAndNoWritesNothing)
{
    F.Configure(Channel, VoieDirection::Entree, VoieKind::CP); // mode 5
    TFonction &function = Function(0);
    ASSERT_TRUE(LinkBook::Link(function, Channel, kInputSide));

    // The change carries another label but the same mode 5, so there is nothing to confirm. Mode 9
    // below changes the kind from CP to DM and would drop the link.
    EXPECT_FALSE(Edit.NeedsConfirmation(Channel, channelChange(QStringLiteral("x"), "entree", 5)));
    const ChannelChange dm = channelChange(QStringLiteral("x"), "entree", 9);
    ASSERT_TRUE(Edit.NeedsConfirmation(Channel, dm));
    const Snapshot before = Take();
    EXPECT_EQ(Edit.Apply(Channel, dm, false), EditOutcome::Declined);
    ExpectUnchanged(before);

    EXPECT_EQ(Edit.Apply(Channel, dm, true), EditOutcome::Applied);
    EXPECT_TRUE(Channel.GetLinks().empty());
    // The link has to disappear from the function's inputs as well as from the channel.
    EXPECT_TRUE(function.GetInputs().empty());
    EXPECT_EQ(LinkRows(Channel), 0);
    EXPECT_EQ(Channel.GetKind(), VoieKind::DM);
}

TEST_F(ChannelEditTest, SameModeKeepsTheLinks)
{
    F.Configure(Channel, VoieDirection::Entree, VoieKind::CP);
    TFonction &function = Function(0);
    ASSERT_TRUE(LinkBook::Link(function, Channel, kInputSide));
    // The answer passed is No, yet the edit is applied: without a mode change no consent is needed
    // and the link stays.
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("renamed"), "entree", 5), false), EditOutcome::Applied);
    EXPECT_EQ(Channel.GetLinks().size(), 1u);
    EXPECT_EQ(LinkRows(Channel), 1);
}

TEST_F(ChannelEditTest, ClearingKeepsLabelAndDevices)
{
    ASSERT_EQ(Edit.Apply(Channel, channelChange(QStringLiteral("Gardé"), "entree", 5, 2), false), EditOutcome::Applied);
    TFonction &function = Function(0);
    ASSERT_TRUE(LinkBook::Link(function, Channel, kInputSide));
    // Clearing deletes the voietrans row and the links, but not the address row or the device
    // rows, so label and devices are still there if the channel is configured again.
    ASSERT_EQ(Edit.ClearChannel(Channel), EditOutcome::Applied);
    EXPECT_EQ(Channel.GetDirection(), VoieDirection::NotConfigured);
    // As the channel loads again without its row.
    EXPECT_EQ(Channel.GetKind(), VoieKind::Das);
    EXPECT_EQ(Channel.GetMode(), VoieMode::Impulsionnel);
    EXPECT_FALSE(Channel.GetOption());
    // The node shows no label while it is unconfigured, although the database still holds "Gardé",
    // as checked below.
    EXPECT_EQ(Channel.GetNameSuffix(), QString());
    EXPECT_TRUE(function.GetInputs().empty());
    EXPECT_TRUE(F.Rows("SELECT * FROM voietrans WHERE IDVoieTrans = " + Id).isEmpty());
    EXPECT_EQ(Label(Channel), QByteArray("Gard\xE9"));
    EXPECT_EQ(Devices().size(), 2);
}

// The kind of a channel's mode, by hand: what the loader and the editor both give.
TEST(VoieKindRuleTest, ModesGiveKindsPerDirection)
{
    struct Case {
        int Direction;
        int ModeId;
        int Loaded; // -1: the loader keeps the kind the channel had
        int Edited;
    };
    const int O = VoieKind::Other;
    // The same mode number can mean different things: 5 gives kind 5 for an input but no kind for
    // an output. Where no kind exists, KindOf returns nothing and the loader keeps the old kind,
    // while EditorKindOf returns Other.
    const Case cases[] = {
        {VoieDirection::Sortie, 1, 0, 0},   {VoieDirection::Sortie, 2, 1, 1},   {VoieDirection::Sortie, 3, 2, 2},
        {VoieDirection::Sortie, 4, 3, 3},   {VoieDirection::Sortie, 5, -1, O},  {VoieDirection::Entree, 5, 5, 5},
        {VoieDirection::Entree, 6, 5, 5},   {VoieDirection::Entree, 7, 5, 5},   {VoieDirection::Entree, 8, 4, 4},
        {VoieDirection::Entree, 9, 4, 4},   {VoieDirection::Entree, 10, 7, 7},  {VoieDirection::Entree, 11, 7, 7},
        {VoieDirection::Entree, 12, 6, 6},  {VoieDirection::Entree, 13, 6, 6},  {VoieDirection::Entree, 14, -1, O},
        {VoieDirection::Entree, 1, -1, O},  {VoieDirection::Commande, 23, -1, O}, {VoieDirection::Commande, 24, -1, O},
        {VoieDirection::Commande, 25, 8, 8}, {VoieDirection::Commande, 28, 8, 8}, {VoieDirection::Commande, 29, -1, O},
        {VoieDirection::Systeme, 14, -1, O}, {VoieDirection::Systeme, 22, -1, O},
    };
    for (const Case &c : cases) {
        // -1 can stand for "no kind" because the kinds in the table start at 0.
        EXPECT_EQ(VoieKindRule::KindOf(c.Direction, c.ModeId).value_or(-1), c.Loaded) << c.Direction << "/" << c.ModeId;
        EXPECT_EQ(VoieKindRule::EditorKindOf(c.Direction, c.ModeId), c.Edited) << c.Direction << "/" << c.ModeId;
    }
    EXPECT_EQ(VoieKindRule::DirectionOf("entree"), VoieDirection::Entree);
    EXPECT_EQ(VoieKindRule::DirectionOf("sortie"), VoieDirection::Sortie);
    EXPECT_EQ(VoieKindRule::DirectionOf("commande"), VoieDirection::Commande);
    EXPECT_EQ(VoieKindRule::DirectionOf("systeme"), VoieDirection::Systeme);
    // The words are case-sensitive: a capital letter makes the direction unknown, which counts as
    // not configured.
    EXPECT_EQ(VoieKindRule::DirectionOf("Sortie"), VoieDirection::NotConfigured);
}

// The output mode of a voietrans.ModeSortie word and back, by hand: what the loader reads and
// the channel editor writes.
TEST(VoieKindRuleTest, OutputModeWordsBothWays)
{
    struct Case {
        QByteArray Word;
        int Mode; // -1: no output mode
    };
    // Blanks around a word are ignored, as " emission " shows, but case is not: "Rupture" gives no
    // mode. Neither do the empty word and "entree".
    const Case read[] = {
        {"rupture", VoieMode::Rupture}, {"emission", VoieMode::Emission}, {"impulsionnel", VoieMode::Impulsionnel},
        {"entree", -1},                 {"", -1},                          {"Rupture", -1},
        {" emission ", VoieMode::Emission},
    };
    for (const Case &c : read)
        EXPECT_EQ(VoieKindRule::ModeOf(c.Word).value_or(-1), c.Mode) << c.Word.constData();
    // A channel without an output mode is written as "entree", which reads back as no mode, so
    // each of these words survives a save and a reload.
    const Case written[] = {
        {"rupture", VoieMode::Rupture}, {"emission", VoieMode::Emission}, {"impulsionnel", VoieMode::Impulsionnel},
        {"entree", -1},
    };
    for (const Case &c : written) {
        // The table's -1 has to become an empty optional, since ModeSortieOf expects the absence
        // of a mode and not a negative number.
        const std::optional<int> mode = c.Mode < 0 ? std::nullopt : std::optional<int>(c.Mode);
        EXPECT_EQ(VoieKindRule::ModeSortieOf(mode), c.Word) << c.Mode;
    }
}

} // namespace
