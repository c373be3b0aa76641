/*
 * Adds and deletes the nodes of the model tree and checks that memory, database rows, views and
 * window state stay in step. A test starts from an empty tree, builds what it needs through the
 * fixture, calls an Add or Delete method, then compares numbers, labels or rows, and usually lets
 * checkConsistency compare the whole tree with the database. Children are deleted through their
 * parent, roots through the form. Failures are provoked in two ways, by making writes fail and by
 * loading a project that has nearly used up the identifiers; both must leave the tree as it was.
 */
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "ModelFixture.h"
#include "ProjectRows.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <functional>

#include <QSettings>
#include <QStandardPaths>

namespace {

// Makes no CMSI beforehand, so that each test chooses its own numbers and can look at the very
// first one. F has to be declared before Form, which is a reference into it.
class NodeTest : public ::testing::Test {
protected:
    ModelFixture F;
    TForm1 &Form = F.Form();

    void ExpectConsistent()
    {
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

// One entry per slot, 0 for an empty one. {1, 2, 0, 4} is a list of four slots with a hole at 3,
// so both the holes and the length of the list can be compared at once.
QList<int> numbers(const TAdresse &parent)
{
    QList<int> out;
    for (const TAdresse *child : parent.GetSlots())
        out.append(child ? child->GetNumber() : 0);
    return out;
}

TEST_F(NodeTest, NewCmsiHasFourBusesTheRackZeroPlaceAndRackOne)
{
    TCMSI &cmsi = F.Cmsi(2);
    // Buses take children 1 to 4, child 5 is the place kept for rack 0, and rack 1 is child 6. The
    // count covers slots, so the empty fifth place is included.
    ASSERT_EQ(cmsi.GetChildCount(), 6);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(cmsi.GetBus(b)->GetNumber(), b);
    EXPECT_EQ(cmsi.GetChild(5), nullptr);
    EXPECT_EQ(cmsi.GetRack(1)->GetNumber(), 1);
    EXPECT_EQ(cmsi.GetRack(1)->GetCapacity(), 4);
    // NbCMSI runs one ahead of the number of CMSI: it is 1 when there are none, as the test that
    // deletes the roots shows, and 2 with this one, whatever its own number.
    EXPECT_EQ(Form.NbCMSI, 2);
    EXPECT_FALSE(Form.Saved);
    EXPECT_EQ(viewOf(cmsi).Text, TexteMulti(40) + QStringLiteral("2"));
    EXPECT_EQ(viewOf(cmsi).Image, 1);
    EXPECT_EQ(cmsi.GetAccessCode2(), QStringLiteral("DCAD"));
    EXPECT_EQ(cmsi.GetAccessCode3(), QStringLiteral("ADAB"));
    ExpectConsistent();
}

// A new CMSI takes its access codes from the settings, in memory and in its row alike; a setting
// that is not four letters A to D gives way to the factory code.
TEST_F(NodeTest, NewCmsiTakesTheAccessCodesOfTheSettingsInItsRowToo)
{
    const TempDir settingsFolder;
    // Sends the settings to a temporary folder, so that the test neither reads nor overwrites
    // those of the user who runs it. It acts on QSettings objects made afterwards and therefore
    // has to come before the first of them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    struct Case {
        const char *what;
        QVariant code2, code3;
        const char *stored2, *stored3;
    };
    // The two codes are judged separately: in the last case "abcd" gives way to the factory code
    // while "DDDD" is kept. The third case covers both ways to fail, a letter beyond D and a code
    // that is too short.
    const Case cases[] = {
        {"unset", QVariant(), QVariant(), "DCAD", "ADAB"},
        {"set", QStringLiteral("ABCD"), QStringLiteral("BBBB"), "ABCD", "BBBB"},
        {"not four letters A to D", QStringLiteral("ABCE"), QStringLiteral("ABC"), "DCAD", "ADAB"},
        {"lower case", QStringLiteral("abcd"), QStringLiteral("DDDD"), "DCAD", "DDDD"},
    };
    int n = 1;
    for (const Case &c : cases) {
        {
            // The object lives in a block of its own: its destructor stores the values, so they
            // are in place when AddCmsi reads them.
            QSettings settings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
            settings.setValue(QStringLiteral("DefaultAccessCode2"), c.code2);
            settings.setValue(QStringLiteral("DefaultAccessCode3"), c.code3);
            // Storing an invalid QVariant still leaves an entry behind. Clearing makes the keys
            // truly absent, which is what the "unset" case is about.
            if (!c.code2.isValid())
                settings.clear();
        }
        TCMSI *cmsi = Form.AddCmsi(n++);
        ASSERT_NE(cmsi, nullptr) << c.what;
        EXPECT_EQ(cmsi->GetAccessCode2(), QLatin1String(c.stored2)) << c.what;
        EXPECT_EQ(cmsi->GetAccessCode3(), QLatin1String(c.stored3)) << c.what;
        EXPECT_EQ(F.Rows("SELECT CodNiv2, CodNiv3 FROM cmsi WHERE IdCMSI = " + QByteArray::number(cmsi->GetId())),
                  QByteArrayList{QByteArray(c.stored2) + '|' + c.stored3})
            << c.what;
    }
    // The path holds for the whole process, so it is put back for the tests that run later, and
    // before the temporary folder goes away.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// CMSI go from 1 to 5 and ECS from 1 to 10. ECS 10 is accepted although 1 to 9 do not exist: roots
// need not be made in order, unlike buses.
TEST_F(NodeTest, CmsiNumbersOutsideOneToFiveOrTakenAreRefused)
{
    F.Cmsi(1);
    EXPECT_EQ(Form.AddCmsi(1), nullptr);
    EXPECT_EQ(Form.AddCmsi(0), nullptr);
    EXPECT_EQ(Form.AddCmsi(6), nullptr);
    EXPECT_EQ(Form.AddEcs(11), nullptr);
    EXPECT_NE(Form.AddEcs(10), nullptr);
    ExpectConsistent();
}

// A CMSI made alone as a root, as the loader makes it before its children: its buses come in
// order after the last one, each with its row, up to four; a failed insert adds nothing.
TEST_F(NodeTest, BusesAreAddedInOrderUpToFour)
{
    // The row is inserted first because the node needs its identifier: the rows of the buses name
    // it as their parent. AddCmsi cannot be used here, since it would bring the four buses along;
    // so the table entry and the counter are set by hand as well.
    const int id = F.Db().InsertCmsi(3, "DCAD", "ADAB");
    ASSERT_GE(id, 0);
    auto *cmsi = new TCMSI(Form, 3);
    cmsi->SetId(id);
    Form.TabCMSI[3] = NodePtr(cmsi);
    ++Form.NbCMSI;
    // Read through the fixture's separate attachment, so a bus shows up once its row is committed
    // and not merely because the tree has it.
    const auto busRows = [&] {
        return F.Rows("SELECT Adresse FROM adresse WHERE IdType = 5 AND Parent = " + QByteArray::number(id) +
                      " ORDER BY Adresse");
    };

    EXPECT_FALSE(cmsi->AddBus(2)); // not the next one
    // Bus 1 is the right next number, so this refusal comes from the database alone. The same call
    // succeeds in the loop below, which shows that the failed try left nothing in the way.
    F.FailWrites("insert");
    Form.Saved = true;
    EXPECT_FALSE(cmsi->AddBus(1));
    F.FailWrites("");
    EXPECT_TRUE(Form.Saved);
    EXPECT_EQ(cmsi->GetChildCount(), 0);
    EXPECT_TRUE(busRows().isEmpty());

    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        ASSERT_TRUE(cmsi->AddBus(b));
        ASSERT_NE(cmsi->GetBus(b), nullptr);
        EXPECT_EQ(cmsi->GetBus(b)->GetNumber(), b);
        // The bus just added must hold the highest identifier in the database, which ties the node
        // to the newest row.
        EXPECT_EQ(cmsi->GetBus(b)->GetId(), F.Db().GetMaxAddressId());
    }
    EXPECT_FALSE(Form.Saved);
    EXPECT_FALSE(cmsi->AddBus(5));
    EXPECT_EQ(cmsi->GetChildCount(), 4);
    EXPECT_EQ(busRows(), (QByteArrayList{"1", "2", "3", "4"}));
}

TEST_F(NodeTest, RacksAreAddedAfterTheLastUpToThirty)
{
    TCMSI &cmsi = F.Cmsi(1);
    // Adds racks 2 to 29 one after the other, so that the next AddRack gives the last one allowed.
    F.Rack(cmsi, 29);
    ASSERT_TRUE(cmsi.AddRack());
    EXPECT_EQ(cmsi.GetRack(30)->GetNumber(), 30);
    EXPECT_FALSE(cmsi.AddRack());
    ASSERT_TRUE(cmsi.CreateRackZero());
    // Four buses, the place of rack 0 and thirty racks make 35. Rack 0 fills a place that was
    // already there, so it neither lengthens the list nor makes room for another rack.
    EXPECT_EQ(cmsi.GetChildCount(), 35);
    EXPECT_FALSE(cmsi.AddRack());
    ExpectConsistent();
}

TEST_F(NodeTest, RackZeroHoldsThirtyTwoMaskedFunctionsThatAreNotCounted)
{
    TCMSI &cmsi = F.Cmsi(1);
    ASSERT_TRUE(cmsi.CreateRackZero());
    TRack &zero = *cmsi.GetRack(0);
    ASSERT_EQ(zero.GetChildCount(), 32);
    // All 32 carry the mask kind, which is what keeps them out of the function units: the count
    // below stays at 0.
    for (const TAdresse *child : zero.GetSlots())
        EXPECT_EQ(nodeAs<TFonction>(child)->GetKind(), TFonction::kMaskKind);
    EXPECT_EQ(cmsi.GetFunctionCount(), 0);
    EXPECT_FALSE(cmsi.CreateRackZero());
    // The delete command leaves rack 0's functions in place.
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(zero, 3));
    EXPECT_EQ(zero.GetChildCount(), 32);
    ExpectConsistent();
    ASSERT_TRUE(removeRackZero(cmsi));
    // Removing rack 0 empties its place but does not close it up, so rack 1 is still child 6.
    EXPECT_EQ(cmsi.GetChild(5), nullptr);
    ExpectConsistent();
}

// The selection shows rack 0's page: its functions must be there by then, each with its picture.
TEST_F(NodeTest, RackZeroIsSelectedWithItsFunctionsInPlaceAndTheirPictures)
{
    TCMSI &cmsi = F.Cmsi(1);
    // Starts at -1, so that a selection that did not come, or came before the rack was in the
    // tree, can be told from a rack selected while empty, which would give 0.
    int heldWhenSelected = -1;
    F.Window.OnSelection = [&] {
        if (const TRack *zero = cmsi.GetRack(0))
            heldWhenSelected = zero->GetChildCount();
    };
    const int before = F.Window.Selections;
    ASSERT_TRUE(cmsi.CreateRackZero());
    // The callback holds references to locals of this test, while the window is part of the
    // fixture and outlives them. Left in place, it could be called after they are gone.
    F.Window.OnSelection = nullptr;
    // One selection for the whole rack, not one for each of its functions.
    EXPECT_EQ(F.Window.Selections, before + 1);
    EXPECT_EQ(heldWhenSelected, 32);
    const TRack &zero = *cmsi.GetRack(0);
    EXPECT_TRUE(viewOf(zero).Calls.contains(QStringLiteral("Select")));
    for (const TAdresse *function : zero.GetSlots())
        EXPECT_EQ(viewOf(*function).Calls.count(QStringLiteral("CreateImage")), 1) << function->GetNumber();
}

TEST_F(NodeTest, ZonesFillGapsPadAndFollowTheLast)
{
    TECS &ecs = F.Ecs(1);
    F.Zone(ecs, 1);
    F.Zone(ecs, 2);
    F.Zone(ecs, 7);
    // Zero asks for the place after the last zone, 8 here, and leaves the gap from 3 to 6 alone. A
    // number fills its gap, as 4 does, or lengthens the list: 10 adds an empty place for 9.
    ASSERT_TRUE(ecs.AddZone(0));
    EXPECT_NE(ecs.GetZone(8), nullptr);
    ASSERT_TRUE(ecs.AddZone(4));
    ASSERT_TRUE(ecs.AddZone(10));
    EXPECT_EQ(numbers(ecs), (QList<int>{1, 2, 0, 4, 0, 0, 7, 8, 0, 10}));
    // Zone 4 exists by now, and 513 lies beyond the last number allowed.
    EXPECT_FALSE(ecs.AddZone(4));
    EXPECT_FALSE(ecs.AddZone(513));
    ExpectConsistent();
}

TEST_F(NodeTest, NoZoneAfterFiveHundredTwelve)
{
    TECS &ecs = F.Ecs(1);
    // Only zone 512 is made, yet the count below is 512, because empty places are counted. All the
    // others are free, but zero means "after the last" and does not look for a gap, so the add is
    // refused.
    F.Zone(ecs, 512);
    EXPECT_FALSE(ecs.AddZone(0));
    EXPECT_EQ(ecs.GetChildCount(), 512);
}

// The default is set in two places, the new object and its row. Were they to differ, the zone
// would change its behaviour after a save and a reload.
TEST_F(NodeTest, NewZoneIsTemporisedInMemoryAndInItsRow)
{
    TZone &zone = F.Zone(F.Ecs(1), 3);
    EXPECT_TRUE(zone.IsTempo());
    EXPECT_EQ(zone.GetTypeText(), TexteMulti(178));
    EXPECT_EQ(F.Rows("SELECT Tempo FROM zone WHERE IdZone = " + QByteArray::number(zone.GetId())),
              QByteArrayList{"1"});
}

// Zones keep their numbers, unlike racks and modules. Deleting the last one shortens the list from
// 5 to 4; deleting 3 leaves a hole, and zone 4 is still zone 4.
TEST_F(NodeTest, DeletingAZoneByNumberLeavesAHoleOrShortensTheList)
{
    TECS &ecs = F.Ecs(1);
    for (int n = 1; n <= 5; ++n)
        F.Zone(ecs, n);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(ecs, 5));
    EXPECT_EQ(ecs.GetChildCount(), 4);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(ecs, 3));
    EXPECT_EQ(numbers(ecs), (QList<int>{1, 2, 0, 4}));
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingTheShownZoneClearsItFromTheState)
{
    TECS &ecs = F.Ecs(1);
    TZone &zone = F.Zone(ecs, 1);
    // The window state refers to the zone in three ways: as the one shown, as the current node and
    // through its tree node in the selection. The deletion must clear each, or it would point to a
    // destroyed object.
    Form.ShownZone = &zone;
    Form.CurrentNode = &zone;
    Form.SelectedTreeNodes.append(zone.GetTreeNode());
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(ecs, 1));
    EXPECT_EQ(Form.ShownZone, nullptr);
    EXPECT_EQ(Form.CurrentNode, nullptr);
    EXPECT_TRUE(Form.SelectedTreeNodes.isEmpty());
}

TEST_F(NodeTest, ADragPartnerIsClearedWhenItsNodeDies)
{
    TCMSI &cmsi = F.Cmsi(1);
    TRack &rack = F.Rack(cmsi, 2);
    TFonction &holder = F.Function(rack, 1);
    TFonction &other = F.Function(rack, 2);
    TFonction &dragged = F.Function(rack, 3);
    TRTX4 &module = F.Module(cmsi, 1);
    // Two holders point at the dragged function and a third at the module, so the deletion has to
    // find more than one holder while it leaves the unrelated partner alone.
    holder.SetDragPartner(&dragged);
    other.SetDragPartner(&module);
    module.SetDragPartner(&dragged);

    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, 3));
    EXPECT_EQ(holder.GetDragPartner(), nullptr);
    EXPECT_EQ(module.GetDragPartner(), nullptr);
    EXPECT_EQ(other.GetDragPartner(), &module);

    // A holder that dies first leaves nothing behind that its partner's death would touch.
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, 2));
    // Deletes the module after the function that held it as partner is gone: the module's end must
    // not reach back to that dead holder.
    ASSERT_TRUE(TAdresse::DeleteChildren(*cmsi.GetBus(1)));
    // A node that is its own partner is holder and partner at once, so clearing the link happens
    // while that very node is being destroyed.
    holder.SetDragPartner(&holder);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, 1));
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingARackRenumbersTheFollowingRacksAndTheirFunctions)
{
    TCMSI &cmsi = F.Cmsi(1);
    F.Rack(cmsi, 5);
    TFonction &function = F.Function(*cmsi.GetRack(4), 2);
    // The 3 is the rack's number, not its place among the children, which is 8. Racks 4 and 5 move
    // down to 3 and 4; the nodes stay the same objects, so their numbers, labels and rows have to
    // follow.
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(cmsi, 3));
    EXPECT_EQ(F.Window.Questions, QStringList{TexteMulti(252)});
    EXPECT_EQ(cmsi.GetRack(3)->GetNumber(), 3);
    EXPECT_EQ(cmsi.GetRack(4)->GetNumber(), 4);
    EXPECT_EQ(cmsi.GetRack(5), nullptr);
    EXPECT_EQ(viewOf(*cmsi.GetRack(4)).Text, TexteMulti(46) + QStringLiteral("4"));
    // The function that was in rack 4 now lives in rack 3 and says so.
    EXPECT_EQ(function.GetParent(), cmsi.GetRack(3));
    EXPECT_EQ(function.GetTypeLabel(), TexteMulti(47) + QStringLiteral("3-"));
    // The function sits at position 2 and its text ends in 1: the label counts positions from
    // zero.
    EXPECT_EQ(viewOf(function).Text, TexteMulti(47) + QStringLiteral("3-1"));
    ExpectConsistent();
}

TEST_F(NodeTest, RackOneAndRackZeroAreNotDeletedAndNoAnswersKeepRacks)
{
    TCMSI &cmsi = F.Cmsi(1);
    F.Rack(cmsi, 3);
    // Racks 1 and 0 are refused before the user is asked, hence the empty list of questions. Rack
    // 2 may be deleted, so there it is the answer "no" that keeps it.
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(cmsi, 1));
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(cmsi, 0));
    EXPECT_TRUE(F.Window.Questions.isEmpty());
    F.Window.Answer = false;
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(cmsi, 2));
    EXPECT_NE(cmsi.GetRack(3), nullptr);
    ExpectConsistent();
}

// Rack 1 has four positions: a rack renumbered down into its place would keep its 32, and a
// reload would then drop the functions beyond position 4.
TEST_F(NodeTest, RackOneIsNotDeletedAsANodeEither)
{
    TCMSI &cmsi = F.Cmsi(1);
    TRack &two = F.Rack(cmsi, 2);
    // Six functions, so that 5 and 6 would not fit into a rack of four positions if rack 2 were to
    // become rack 1.
    for (int p = 1; p <= 6; ++p)
        F.Function(two, p);
    TRack &one = *cmsi.GetRack(1);
    // DeleteNode reaches the rack directly, without going through its number in the CMSI, so the
    // rule for rack 1 has to hold on this way too.
    EXPECT_FALSE(TAdresse::DeleteNode(one));
    EXPECT_EQ(cmsi.GetRack(1), &one);
    EXPECT_EQ(cmsi.GetRack(2), &two);
    EXPECT_EQ(cmsi.GetRack(1)->GetCapacity(), 4);
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingAModuleRenumbersTheFollowingModules)
{
    TCMSI &cmsi = F.Cmsi(1);
    for (int i = 0; i < 4; ++i)
        F.Module(cmsi, 1);
    TBus &bus = *cmsi.GetBus(1);
    TRTX4 *third = bus.GetModule(3);
    // Modules close up as racks do: the third becomes number 2 and stays the same object, and its
    // view must refresh the label. The question is a text of its own, 253 where racks use 252.
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(bus, 2));
    EXPECT_EQ(F.Window.Questions, QStringList{TexteMulti(253)});
    EXPECT_EQ(numbers(bus), (QList<int>{1, 2, 3}));
    EXPECT_EQ(bus.GetModule(2), third);
    EXPECT_TRUE(viewOf(*third).Calls.contains(QStringLiteral("RefreshLabel")));
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingAChannelsModuleTakesItsVoietransRowAndLineDevices)
{
    TCMSI &cmsi = F.Cmsi(1);
    TRTX4 &module = F.Module(cmsi, 1);
    TVoieTrans &channel = *module.GetChannel(2);
    F.Configure(channel, VoieDirection::Sortie, VoieKind::Das);
    // Written straight to the database and not through the tree. Deleting the module must
    // therefore remove the device rows below its channels too, or they would stay behind with a
    // parent that no longer exists.
    ASSERT_GE(F.Db().InsertKVEB(1, channel.GetId(), "detecteur"), 0);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(*cmsi.GetBus(1), 1));
    EXPECT_TRUE(F.Rows("SELECT * FROM voietrans").isEmpty());
    EXPECT_TRUE(F.Rows("SELECT * FROM adresse WHERE IdType = 10").isEmpty());
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingABusDeletesItsModulesAndKeepsTheBus)
{
    TCMSI &cmsi = F.Cmsi(1);
    F.Module(cmsi, 2);
    F.Module(cmsi, 2);
    // DeleteChildren empties the bus without touching the bus itself; the four buses are a fixed
    // part of a CMSI, and the racks behind them are found by place.
    ASSERT_TRUE(TAdresse::DeleteChildren(*cmsi.GetBus(2)));
    EXPECT_EQ(cmsi.GetBus(2)->GetChildCount(), 0);
    ExpectConsistent();
}

TEST_F(NodeTest, DeletingARootTakesItsWholeSubtreeAndRows)
{
    TCMSI &cmsi = F.Cmsi(1);
    F.Module(cmsi, 1);
    F.Function(*cmsi.GetRack(1), 1);
    F.Zone(F.Ecs(2), 4);
    ASSERT_TRUE(Form.DeleteRoot(cmsi));
    ASSERT_TRUE(Form.DeleteRoot(*Form.GetEcs(2)));
    EXPECT_EQ(Form.NbCMSI, 1);
    EXPECT_EQ(Form.NbECS, 1);
    // The roots were the only ones in the database, so a single address row left over would be a
    // descendant that the deletion missed.
    EXPECT_TRUE(F.Rows("SELECT * FROM adresse").isEmpty());
    ExpectConsistent();
}

TEST_F(NodeTest, EverySuccessfulWriteMarksTheConfigurationUnsaved)
{
    TCMSI &cmsi = F.Cmsi(1);
    struct Step {
        const char *What;
        std::function<bool()> Run;
    };
    // The order matters: the last two steps delete what earlier ones made, rack 2 from the first
    // and the function at position 1 of rack 1 from the third.
    const std::vector<Step> steps = {
        {"add rack", [&] { return cmsi.AddRack(); }},
        {"add module", [&] { return cmsi.GetBus(1)->AddModule(); }},
        {"add function", [&] { return cmsi.GetRack(1)->AddFonction(0); }},
        {"add zone", [&] { return F.Ecs(1).AddZone(0); }},
        {"delete rack", [&] { return TAdresse::DeleteChildConfirmed(cmsi, 2); }},
        {"delete function", [&] { return TAdresse::DeleteChildConfirmed(*cmsi.GetRack(1), 1); }},
    };
    for (const Step &step : steps) {
        // Set again before each step, because the one before has cleared it.
        Form.Saved = true;
        ASSERT_TRUE(step.Run()) << step.What;
        EXPECT_FALSE(Form.Saved) << step.What;
    }
    ExpectConsistent();
}

TEST_F(NodeTest, AFailedInsertLeavesTheTreeAsItWasAndReports)
{
    TCMSI &cmsi = F.Cmsi(1);
    TECS &ecs = F.Ecs(1);
    const QStringList before = describeTree(Form);
    F.FailWrites("insert");
    // Set after the fixture's own adds, which clear it. It must survive all eight failed adds
    // below, since none of them changed the configuration.
    Form.Saved = true;
    EXPECT_FALSE(cmsi.AddRack());
    EXPECT_FALSE(cmsi.GetBus(1)->AddModule());
    EXPECT_FALSE(cmsi.GetRack(1)->AddFonction(0));
    EXPECT_FALSE(cmsi.GetRack(1)->AddUGA(0));
    EXPECT_FALSE(cmsi.CreateRackZero());
    EXPECT_FALSE(ecs.AddZone(0));
    EXPECT_EQ(Form.AddCmsi(2), nullptr);
    EXPECT_EQ(Form.AddEcs(2), nullptr);
    EXPECT_FALSE(F.Window.Messages.isEmpty());
    EXPECT_TRUE(Form.Saved);
    F.FailWrites("");
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    ExpectConsistent();
}

// Once the counter of identifiers has given the largest there is (an element loaded holds it), an
// add is refused before it writes, with one French message: the element lands with its children or
// not at all, and the tree shows nothing of it.
TEST_F(NodeTest, AnAddThatFindsNoIdentifierLeftIsRefusedWholeWithOneFrenchMessage)
{
    using namespace projectrow;
    constexpr int kLast = 2147483647;
    const QString refusal = QStringLiteral("Rien n'est ajouté : la base de données n'a plus d'identifiant libre pour "
                                           "un nouvel élément (le plus grand, 2147483647, est atteint).");
    // CMSI 1 with bus 1 and rack 1, ECS 1 whose zone 1 holds the highest identifier.
    const auto load = [this](int highest) {
        // The zone is there for its identifier: once loaded, it moves the counter up to that
        // value, so kLast minus highest is what remains for new elements.
        F.LoadProjectRows({Address(10, 2, 0, 1), Cmsi(10), Address(11, 5, 10, 1), Address(12, 4, 10, 1),
                           Address(30, 3, 0, 1), Ecs(30), Address(highest, 9, 30, 1), Zone(highest, 1)});
    };
    struct Case {
        const char *what;
        int highest;
        std::function<bool(TForm1 &)> add;
    };
    // A module needs six identifiers, one for itself and five for its channels, a CMSI six with
    // its buses and rack 1, and rack 0 thirty-three. Cases with a few left check that the whole
    // need is weighed before the first row is written; those at kLast have none left even for a
    // single node.
    const Case cases[] = {
        {"a module and its five channels, none left", kLast,
         [](TForm1 &f) { return f.GetCmsi(1)->GetBus(1)->AddModule(); }},
        {"a module and its five channels, three left", kLast - 3,
         [](TForm1 &f) { return f.GetCmsi(1)->GetBus(1)->AddModule(); }},
        {"a CMSI with its four buses and rack 1, five left", kLast - 5,
         [](TForm1 &f) { return f.AddCmsi(2) != nullptr; }},
        {"rack 0 with its 32 functions, 31 left", kLast - 31, [](TForm1 &f) { return f.GetCmsi(1)->CreateRackZero(); }},
        {"a rack", kLast, [](TForm1 &f) { return f.GetCmsi(1)->AddRack(); }},
        {"a function", kLast, [](TForm1 &f) { return f.GetCmsi(1)->GetRack(1)->AddFonction(0); }},
        {"a UGA", kLast, [](TForm1 &f) { return f.GetCmsi(1)->GetRack(1)->AddUGA(0); }},
        {"a zone", kLast, [](TForm1 &f) { return f.GetEcs(1)->AddZone(0); }},
        {"an ECS", kLast, [](TForm1 &f) { return f.AddEcs(2) != nullptr; }},
        {"a CMSI", kLast, [](TForm1 &f) { return f.AddCmsi(2) != nullptr; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(load(c.highest));
        ASSERT_TRUE(F.Window.Messages.isEmpty());
        const QStringList tree = describeTree(Form);
        const QByteArrayList rows = F.Data.AllRows();
        // A node created and destroyed again would leave the tree text unchanged, but its view
        // would have added to this log. Comparing the sizes shows that the refusal came before
        // anything was made.
        const int views = static_cast<int>(F.Views.Log.size());
        EXPECT_FALSE(c.add(Form));
        EXPECT_EQ(F.Window.Messages, QStringList{refusal});
        EXPECT_EQ(F.Data.AllRows(), rows);
        EXPECT_EQ(treeDifference(tree, describeTree(Form)), QString());
        EXPECT_EQ(F.Views.Log.size(), views) << "a node was made and thrown away";
        EXPECT_TRUE(Form.Saved);
        ExpectConsistent();
    }

    // Six left: the module and its channels take the last six, and nothing more can come.
    ASSERT_NO_FATAL_FAILURE(load(kLast - 6));
    TBus &bus = *Form.GetCmsi(1)->GetBus(1);
    ASSERT_TRUE(bus.AddModule());
    const TRTX4 &module = *bus.GetModule(1);
    // With kLast - 6 taken, the module gets kLast - 5 and its channels the five after it, so the
    // fifth lands on kLast itself. The largest identifier can thus be used; it is the next add,
    // the zone below, that is refused.
    EXPECT_EQ(module.GetId(), kLast - 5);
    EXPECT_EQ(module.GetChannel(5)->GetId(), kLast);
    EXPECT_TRUE(F.Window.Messages.isEmpty());
    EXPECT_FALSE(Form.GetEcs(1)->AddZone(0));
    EXPECT_EQ(F.Window.Messages, QStringList{refusal});
    ExpectConsistent();
}

} // namespace
