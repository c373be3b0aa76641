/*
 * Moves functions, UGA and modules about the model tree and compares the layouts, numbers, links
 * and unit counts that result. A MoveTest starts from a fresh database with CMSI 1 in place,
 * builds racks or buses through the fixture, calls MoveTo or an AcceptDrop, and as a rule ends by
 * comparing the tree with the database. Functions carry letters, so that a rack reads as a word
 * with dots for empty positions. Several tests of refusals set Saved to true after the building,
 * which clears it, and then expect it untouched. The RefusedMoves test stands apart: it loads a
 * small project into a new fixture for each of its cases.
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
#include "LinkBook.h"
#include "ModelEdit.h"
#include "ModelFixture.h"
#include "ProjectRows.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace {

// Members are initialised in the order they are declared: F has to stay first, because Form and
// Cmsi are references obtained from it. CMSI 1 therefore exists before the body of a test runs,
// and a test that needs a second one asks for number 2.
class MoveTest : public ::testing::Test {
protected:
    ModelFixture F;
    TForm1 &Form = F.Form();
    TCMSI &Cmsi = F.Cmsi(1);
    // Keyed by the node's address and not by its position, so a letter follows its function
    // through a move, to another rack as well. Entries are not removed: a test that deleted a
    // named function would leave a stale key here.
    std::map<const TAdresse *, QChar> Names;

    // Functions named by letters, so that a layout reads as a word.
    TFonction &Named(TRack &rack, int position, QChar name)
    {
        TFonction &function = F.Function(rack, position);
        Names[&function] = name;
        return function;
    }

    // Functions named by the letters of a layout at their positions ('.' empty); the one named
    // `wanted` is returned.
    TFonction *Fill(TRack &rack, const QString &layout, QChar wanted)
    {
        // Stays null when the layout lacks the wanted letter, which is why callers assert the
        // result before they use it.
        TFonction *found = nullptr;
        for (int p = 1; p <= layout.size(); ++p) {
            // Positions count from 1 and the string from 0: in "XB......C" X goes to position 1, B
            // to 2 and C to 9.
            const QChar name = layout.at(p - 1);
            if (name == u'.')
                continue;
            TFonction &function = Named(rack, p, name);
            if (name == wanted)
                found = &function;
        }
        return found;
    }

    // One character per slot, with nothing trimmed: the length of the word is the length of the
    // parent's slot list. An expected "YZ" thus also demands that the list end at Z, without empty
    // places behind it. A UGA fills four slots and reads "UUUU"; an unnamed node of another type
    // reads "?".
    QString Layout(const TAdresse &parent)
    {
        QString out;
        for (const TAdresse *cell : parent.GetSlots()) {
            if (!cell)
                out += QLatin1Char('.');
            else if (Names.count(cell))
                out += Names[cell];
            else
                out += cell->GetType() == NodeType::UGA ? QLatin1Char('U') : QLatin1Char('?');
        }
        return out;
    }

    // Joins the problems into one failure message. It is an expectation and not an assertion, so
    // the test goes on after it.
    void ExpectConsistent()
    {
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

// X enters at 2 and pushes B to 3 and C to 4. The hole at 4 absorbs the shift, so D keeps position
// 5: "ABC.D" becomes "AXBCD".
TEST_F(MoveTest, TheShiftStopsAtTheFirstEmptyPosition)
{
    TRack &two = F.Rack(Cmsi, 2);
    TRack &three = F.Rack(Cmsi, 3);
    Named(two, 1, u'A');
    Named(two, 2, u'B');
    Named(two, 3, u'C');
    Named(two, 5, u'D');
    TFonction &x = Named(three, 1, u'X');
    ASSERT_TRUE(TAdresse::MoveTo(x, 2, two));
    EXPECT_EQ(Layout(two), QStringLiteral("AXBCD"));
    EXPECT_EQ(three.GetChildCount(), 0);
    EXPECT_TRUE(Form.MovedByDrag);
    EXPECT_TRUE(viewOf(x).Calls.contains(QStringLiteral("MoveItem")));
    ExpectConsistent();
}

// The drop lands on the function at position 1, not on the rack, and so asks for that function's
// place. D leaves 4, and A, B and C each move up by one to make room.
TEST_F(MoveTest, AFunctionDroppedOnTheFirstTakesItsPlace)
{
    TRack &two = F.Rack(Cmsi, 2);
    Named(two, 1, u'A');
    Named(two, 2, u'B');
    Named(two, 3, u'C');
    TFonction &d = Named(two, 4, u'D');
    TAdresse::AcceptDrop(*two.GetChild(1), &d);
    EXPECT_EQ(Layout(two), QStringLiteral("DABC"));
    ExpectConsistent();
}

// Rack 1 has four positions. With A to D in place none is empty, and the one that D itself would
// free does not count, so even this exchange within the rack is refused. Saved must stay true, as
// nothing was written.
TEST_F(MoveTest, AFullRackOneRefusesAMoveWithinIt)
{
    TRack &one = F.Rack(Cmsi, 1);
    for (int p = 1; p <= 4; ++p)
        Named(one, p, QChar(u'A' + p - 1));
    Form.Saved = true;
    EXPECT_FALSE(TAdresse::MoveTo(*one.GetChild(4), 1, one));
    EXPECT_EQ(Layout(one), QStringLiteral("ABCD"));
    EXPECT_TRUE(Form.Saved);
}

// A UGA takes four positions and starts at 1, 5, 9 and so on. X dropped on the UGA at 5 takes
// position 5; the UGA cannot shift by one to 6, so it goes on to 9 to 12 and leaves 6 to 8 empty.
TEST_F(MoveTest, AUgaAheadIsPushedToTheNextAlignedBlock)
{
    TRack &two = F.Rack(Cmsi, 2);
    TRack &three = F.Rack(Cmsi, 3);
    for (int p = 1; p <= 4; ++p)
        Named(two, p, QChar(u'a' + p - 1));
    TUGA &uga = F.Uga(two, 5);
    TFonction &x = Named(three, 1, u'X');
    TAdresse::AcceptDrop(*two.GetChild(5), &x);
    EXPECT_EQ(Layout(two), QStringLiteral("abcdX...UUUU"));
    EXPECT_EQ(uga.GetNumber(), 9);
    ExpectConsistent();
}

// A function moved to another rack closes up the card it emptied when used cards follow; a card
// that still holds another stays where it is.
TEST_F(MoveTest, MovingAFunctionOutClosesUpTheCardItEmptied)
{
    struct Case {
        const char *what;
        QString before;
        QString after;
    };
    // A card is eight positions: card 0 is 1 to 8, card 1 is 9 to 16. In the first case X leaves
    // card 0 empty, so Y and Z come down by eight, from 9 and 10 to 1 and 2. In the second B keeps
    // card 0 in use, so C stays at 9 and position 1 is left as a hole.
    const Case cases[] = {
        {"the only function of card 0, card 1 used", QStringLiteral("X.......YZ"), QStringLiteral("YZ")},
        {"card 0 holds another", QStringLiteral("XB......C"), QStringLiteral(".B......C")},
    };
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
        const Case &c = cases[r];
        SCOPED_TRACE(c.what);
        // Each case has a pair of racks of its own, 3 and 4 and then 5 and 6, so that what one
        // leaves behind cannot disturb the next.
        TRack &from = F.Rack(Cmsi, 3 + 2 * r);
        TRack &to = F.Rack(Cmsi, 4 + 2 * r);
        TFonction *x = Fill(from, c.before, u'X');
        ASSERT_TRUE(x);
        ASSERT_TRUE(TRack::AcceptDrop(to, *x));
        EXPECT_EQ(Layout(from), c.after);
        EXPECT_EQ(Layout(to), QStringLiteral("X"));
    }
    ExpectConsistent();
}

// A move within a rack that empties one of its first three cards, used cards following, closes
// that card up.
TEST_F(MoveTest, AMoveWithinARackThatEmptiesACardClosesItUp)
{
    struct Case {
        const char *what;
        QString before; // letters at their positions, '.' empty
        QChar moved;
        int to;
        QString after;
    };
    // The target position is counted before the card closes up. In the first case A goes from 1 to
    // 10, beside B at 9; card 0 is then empty and both drop by eight, B to 1 and A to 2. In the
    // third A goes from 17 to 26, beside B at 25, and they end at 18 and 17, while X, Y and Z in
    // the cards before stay put.
    const Case cases[] = {
        {"card 0", QStringLiteral("A.......B"), u'A', 10, QStringLiteral("BA")},
        {"card 1", QStringLiteral("X......YA.......B"), u'A', 18, QStringLiteral("X......YBA")},
        {"card 2", QStringLiteral("X.......Y......ZA.......B"), u'A', 26, QStringLiteral("X.......Y......ZBA")},
    };
    for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
        const Case &c = cases[r];
        SCOPED_TRACE(c.what);
        TRack &rack = F.Rack(Cmsi, 2 + r);
        TFonction *moved = Fill(rack, c.before, c.moved);
        ASSERT_TRUE(moved);
        // Confirms the starting layout, so that a mismatch after the move can be put down to the
        // move.
        ASSERT_EQ(Layout(rack), c.before);
        ASSERT_TRUE(TAdresse::MoveTo(*moved, c.to, rack));
        EXPECT_EQ(Layout(rack), c.after);
    }
    ExpectConsistent();
}

// No position before the first, and no move of a root: nothing changes.
TEST_F(MoveTest, AMoveToNoPositionOrOfARootIsRefused)
{
    TRack &two = F.Rack(Cmsi, 2);
    Named(two, 1, u'A');
    TFonction &b = Named(two, 2, u'B');
    TBus &bus = *Cmsi.GetBus(1);
    F.Module(Cmsi, 1);
    TRTX4 &second = F.Module(Cmsi, 1);
    // Taken once the modules and functions exist, because the refused moves are compared with this
    // state and not with an empty tree.
    const QStringList before = describeTree(Form);
    Form.Saved = true;
    Form.MovedByDrag = false;
    // Zero means "after the last" to AddZone, but MoveTo takes it as no position at all. The
    // function and the module are both tried, since they live under different kinds of parent.
    EXPECT_FALSE(TAdresse::MoveTo(b, 0, two));
    EXPECT_FALSE(TAdresse::MoveTo(second, 0, bus));
    EXPECT_FALSE(TAdresse::MoveTo(b, -1, two));
    // A CMSI is a root and has no parent to leave, so it is refused even for a position that
    // exists in the rack.
    EXPECT_FALSE(TAdresse::MoveTo(Cmsi, 1, two));
    EXPECT_EQ(Layout(two), QStringLiteral("AB"));
    EXPECT_EQ(bus.GetModule(2), &second);
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    EXPECT_TRUE(Form.Saved);
    EXPECT_FALSE(Form.MovedByDrag);
    ExpectConsistent();
}

// An edit that changes nothing, run as one part of a larger edit, writes nothing and succeeds.
TEST_F(MoveTest, AnEditThatChangesNothingSucceedsWithoutWriting)
{
    TRack &two = F.Rack(Cmsi, 2);
    Named(two, 1, u'A');
    Named(two, 3, u'B');
    Form.Saved = true;
    // With updates of address rows made to fail, a successful Write shows that the edit issued
    // none of them.
    F.FailWrites("update");
    ModelEdit edit(Form);
    // The rack receives its own slots back, hole at position 2 included. An unchanged layout must
    // not be closed up to "AB" either.
    edit.SetLayout(two, two.GetSlots());
    EXPECT_TRUE(edit.Write());
    edit.Apply();
    F.FailWrites("");
    EXPECT_EQ(Layout(two), QStringLiteral("A.B"));
    EXPECT_TRUE(Form.Saved);
    ExpectConsistent();
}

// The module counterpart of dropping on a function: m3 takes number 1 and the two others shift to
// 2 and 3. Its number changed, so its view must be told to refresh the label.
TEST_F(MoveTest, ModuleDroppedOnTheFirstOfItsBus)
{
    TBus &bus = *Cmsi.GetBus(1);
    TRTX4 &m1 = F.Module(Cmsi, 1);
    TRTX4 &m2 = F.Module(Cmsi, 1);
    TRTX4 &m3 = F.Module(Cmsi, 1);
    TAdresse::AcceptDrop(m1, &m3);
    EXPECT_EQ(bus.GetModule(1), &m3);
    EXPECT_EQ(bus.GetModule(2), &m1);
    EXPECT_EQ(bus.GetModule(3), &m2);
    EXPECT_EQ(m3.GetNumber(), 1);
    EXPECT_TRUE(viewOf(m3).Calls.contains(QStringLiteral("RefreshLabel")));
    ExpectConsistent();
}

// A drop on the bus itself means "to the end". The module already counts among the three, so it
// must end at 3 and not at 4, with the two others closing up to 1 and 2.
TEST_F(MoveTest, ModuleDroppedOnItsOwnBusGoesToTheEndWithoutAHole)
{
    TBus &bus = *Cmsi.GetBus(1);
    TRTX4 &m1 = F.Module(Cmsi, 1);
    F.Module(Cmsi, 1);
    F.Module(Cmsi, 1);
    ASSERT_TRUE(TBus::AcceptDrop(bus, m1));
    EXPECT_EQ(bus.GetChildCount(), 3);
    EXPECT_EQ(bus.GetModule(3), &m1);
    ExpectConsistent();
}

TEST_F(MoveTest, ModuleDroppedOnABusOfAnotherCmsiGoesToItsEnd)
{
    TCMSI &other = F.Cmsi(2);
    TRTX4 &m1 = F.Module(Cmsi, 1);
    TRTX4 &m2 = F.Module(Cmsi, 1);
    F.Module(other, 3);
    ASSERT_TRUE(TBus::AcceptDrop(*other.GetBus(3), m1));
    EXPECT_EQ(other.GetBus(3)->GetModule(2), &m1);
    EXPECT_EQ(m2.GetNumber(), 1);
    // Nothing is asked here because the module's channels have no links; the confirmation belongs
    // to moves that would cut some.
    EXPECT_TRUE(F.Window.Questions.isEmpty());
    ExpectConsistent();
}

// A function counts for one unit and a UGA for four. CMSI 1 starts with 5: the function takes one
// along (4 and 1), then the UGA the remaining four (0 and 5).
TEST_F(MoveTest, MovesBetweenTwoCmsiCarryTheirFunctionUnits)
{
    TCMSI &other = F.Cmsi(2);
    TRack &from = F.Rack(Cmsi, 2);
    TRack &to = F.Rack(other, 2);
    TFonction &function = F.Function(from, 1);
    TUGA &uga = F.Uga(from, 5);
    ASSERT_TRUE(TRack::AcceptDrop(to, function));
    EXPECT_EQ(Cmsi.GetFunctionCount(), 4);
    EXPECT_EQ(other.GetFunctionCount(), 1);
    ASSERT_TRUE(TRack::AcceptDrop(to, uga));
    EXPECT_EQ(Cmsi.GetFunctionCount(), 0);
    EXPECT_EQ(other.GetFunctionCount(), 5);
    ExpectConsistent();
}

TEST_F(MoveTest, TheFunctionUnitLimitHoldsForNodesMovedIn)
{
    TCMSI &full = F.Cmsi(2);
    F.FillFunctionUnits(full);
    // The 64 UGA fill racks 2 to 9, so rack 10 is empty and the refusal below can only come from
    // the unit limit, not from a lack of room.
    TRack &spare = F.Rack(full, 10);
    TRack &from = F.Rack(Cmsi, 2);
    TFonction &function = F.Function(from, 1);
    TUGA &uga = F.Uga(from, 5);
    // Must be tried before the UGA, while the count stands at exactly 256: one more function would
    // make 257. The UGA is let in at that same count and takes it to 260.
    EXPECT_FALSE(TRack::AcceptDrop(spare, function));
    EXPECT_TRUE(TRack::AcceptDrop(spare, uga)); // a UGA still goes in at exactly 256
    EXPECT_EQ(full.GetFunctionCount(), 260);
    ExpectConsistent();
}

TEST_F(MoveTest, RackZeroNeitherGivesNorTakes)
{
    ASSERT_TRUE(Cmsi.CreateRackZero());
    TRack &zero = *Cmsi.GetRack(0);
    TRack &two = F.Rack(Cmsi, 2);
    TFonction &function = F.Function(two, 1);
    // Rack 2 has plenty of room, so it is the origin in rack 0 that bars the masked function, both
    // in the query made before a drop and in the move itself. Rack 0 is full here; RefusedMoves
    // below covers one that has room.
    EXPECT_FALSE(TAdresse::CanAccept(two, zero.GetChild(1), false, false));
    EXPECT_FALSE(TAdresse::MoveTo(*zero.GetChild(1), 1, two));
    EXPECT_FALSE(TAdresse::MoveTo(function, 1, zero));
    ExpectConsistent();
}

TEST_F(MoveTest, MovingALinkedFunctionToAnotherCmsiAsksAndDropsTheCrossingLinks)
{
    TCMSI &other = F.Cmsi(2);
    TRack &from = F.Rack(Cmsi, 2);
    TRack &to = F.Rack(other, 2);
    TFonction &function = F.Function(from, 1);
    TFonction &downstream = F.Function(from, 2);
    TRTX4 &module = F.Module(Cmsi, 1);
    TVoieTrans &das = *module.GetChannel(1);
    F.Configure(das, VoieDirection::Sortie, VoieKind::Das);
    TZone &zone = F.Zone(F.Ecs(1), 1);
    // Two links lead to nodes that stay in CMSI 1, a channel and a second function; the third
    // comes from a zone, which hangs under an ECS and belongs to neither CMSI.
    ASSERT_TRUE(TAdresse::Link(function, &das, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &downstream, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &zone, kInputSide));

    // The refusal comes first, on the same links: a "no" must leave the function in its rack with
    // both outputs, ready for the second try.
    F.Window.Answer = false;
    EXPECT_FALSE(TRack::AcceptDrop(to, function));
    EXPECT_EQ(F.Window.Questions, QStringList{TexteMulti(226)});
    EXPECT_EQ(function.GetParent(), &from);
    EXPECT_EQ(function.GetOutputs().size(), 2u);

    F.Window.Answer = true;
    ASSERT_TRUE(TRack::AcceptDrop(to, function));
    EXPECT_EQ(function.GetParent(), &to);
    EXPECT_TRUE(function.GetOutputs().empty());
    EXPECT_TRUE(das.GetLinks().empty());
    // The zone link does not tie the function to its old CMSI, so it survives the move while the
    // two others go.
    EXPECT_EQ(function.GetInputs(), std::vector<TAdresse *>{&zone});
    ExpectConsistent();
}

// The link hangs on a channel, one level below the module that moves, so the search for crossing
// links has to go down into the module's children. The window's answer is left at its default,
// which lets the move go on.
TEST_F(MoveTest, MovingALinkedModuleToAnotherCmsiDropsItsChannelsLinks)
{
    TCMSI &other = F.Cmsi(2);
    TRTX4 &module = F.Module(Cmsi, 1);
    TVoieTrans &cp = *module.GetChannel(2);
    F.Configure(cp, VoieDirection::Entree, VoieKind::CP);
    TFonction &function = F.Function(F.Rack(Cmsi, 2), 1);
    ASSERT_TRUE(TAdresse::Link(function, &cp, kInputSide));
    ASSERT_TRUE(TBus::AcceptDrop(*other.GetBus(1), module));
    EXPECT_EQ(F.Window.Questions, QStringList{TexteMulti(226)});
    EXPECT_TRUE(function.GetInputs().empty());
    ExpectConsistent();
}

TEST_F(MoveTest, AMoveWhoseWriteFailsChangesNothing)
{
    TRack &two = F.Rack(Cmsi, 2);
    TRack &three = F.Rack(Cmsi, 3);
    Named(two, 1, u'A');
    Named(two, 2, u'B');
    TFonction &x = Named(three, 1, u'X');
    const QStringList before = describeTree(Form);
    // Putting X at 1 would also push A to 2 and B to 3, so several rows change. Failing just the
    // function row numbered 2 makes the edit break on one of them: rows written by the same move
    // must be taken back as well, and the tree must not run ahead of the database.
    F.FailWrites("update", DbAdresseType::Fonction, 2);
    Form.Saved = true;
    Form.MovedByDrag = false;
    EXPECT_FALSE(TAdresse::MoveTo(x, 1, two));
    F.FailWrites("");
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    EXPECT_TRUE(Form.Saved);
    EXPECT_FALSE(Form.MovedByDrag);
    ExpectConsistent();
}

// Rack 0 holds the masked functions: nothing enters it and nothing leaves it, even where it has
// room (a project file whose rack 0 holds one masked function); a function or a UGA goes into no
// node but a numbered rack. Each refused move, and each drop of the same node on the same item,
// leaves the node where it was, the tree and the database as they were and nothing to save.
TEST(RefusedMoves, RackZeroAndItemsThatAreNoRackTakeNoFunction)
{
    using namespace projectrow;
    // Address takes the row's identifier, its type, the parent's identifier (0 for a root) and its
    // number there. So 21 is a function at position 1 of rack 2, which is row 13, and 22, of kind
    // 9, is a UGA at position 5. Rack 0 is row 11 and holds the single function 20, leaving
    // positions 2 to 32 free; bus 1 is empty and bus 2 has one module with one channel.
    const QByteArrayList project = {
        Address(10, 2, 0, 1), Cmsi(10),
        Address(11, 4, 10, 0), Address(20, 8, 11, 1, "M"), Fonction(20, 10),
        Address(12, 4, 10, 1),
        Address(13, 4, 10, 2), Address(21, 8, 13, 1, "F"), Fonction(21, 3), Address(22, 8, 13, 5, "U"), Fonction(22, 9),
        Address(14, 5, 10, 1),
        Address(15, 5, 10, 2), Address(16, 6, 15, 1), Address(17, 7, 16, 1),
        Address(30, 3, 0, 1), Ecs(30), Address(31, 9, 30, 1), Zone(31),
    };
    // Cases name their nodes by role instead of by pointer, because each case loads a tree of its
    // own and a node has a different address in each.
    enum class Item { Masked, Function, Uga, RackZero, RackTwo, Bus, Channel, Ecs };
    const auto item = [](TForm1 &form, Item which) -> TAdresse & {
        TCMSI &cmsi = *form.GetCmsi(1);
        switch (which) {
        case Item::Masked:
            return *cmsi.GetRack(0)->GetChild(1);
        case Item::Function:
            return *cmsi.GetRack(2)->GetChild(1);
        case Item::Uga:
            return *cmsi.GetRack(2)->GetChild(5);
        case Item::RackZero:
            return *cmsi.GetRack(0);
        case Item::RackTwo:
            return *cmsi.GetRack(2);
        case Item::Bus:
            return *cmsi.GetBus(1);
        case Item::Channel:
            return *cmsi.GetBus(2)->GetModule(1)->GetChannel(1);
        case Item::Ecs:
            break;
        }
        return *form.GetEcs(1);
    };

    struct Case {
        const char *what;
        Item node;
        Item target;
        // Used by MoveTo alone; a drop passes no position.
        int n;
        bool dropToo; // a drop on a channel links instead
        Item parent;  // where the node stays
        int number;
    };
    const Case cases[] = {
        {"a function into rack 0, where position 2 is free", Item::Function, Item::RackZero, 2, true, Item::RackTwo, 1},
        {"a UGA into rack 0, where positions 5 to 8 are free", Item::Uga, Item::RackZero, 5, true, Item::RackTwo, 5},
        {"rack 0's function into rack 2, where position 2 is free", Item::Masked, Item::RackTwo, 2, true,
         Item::RackZero, 1},
        {"a function onto an empty bus", Item::Function, Item::Bus, 1, true, Item::RackTwo, 1},
        {"a function onto a channel", Item::Function, Item::Channel, 1, false, Item::RackTwo, 1},
        {"a function onto an ECS, where zone 2 is free", Item::Function, Item::Ecs, 2, true, Item::RackTwo, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ModelFixture f;
        // A fatal failure inside the called function ends only that function. Without this wrapper
        // the test would run on with a tree that did not load and follow null pointers in item.
        ASSERT_NO_FATAL_FAILURE(f.LoadProjectRows(project));
        TForm1 &form = f.Form();
        // Guards the setup: the loader must have kept rack 0 with its one function and made a UGA
        // of row 22, or the cases would be testing something else.
        ASSERT_EQ(form.GetCmsi(1)->GetRack(0)->GetChildCount(), 1);
        ASSERT_EQ(item(form, Item::Uga).GetType(), NodeType::UGA);
        TAdresse &node = item(form, c.node);
        TAdresse &target = item(form, c.target);
        // Rack 0 short of its 32 functions is no tree the editor makes: the rows are compared
        // rather than checked against the tree.
        const QByteArrayList rows = f.Data.AllRows();
        const QStringList tree = describeTree(form);
        form.Saved = true;
        form.MovedByDrag = false;

        // The move and the drop run one after the other against the same snapshots, so a change
        // made by either shows below.
        EXPECT_FALSE(TAdresse::MoveTo(node, c.n, target));
        if (c.dropToo)
            TAdresse::AcceptDrop(target, &node);
        EXPECT_EQ(node.GetParent(), &item(form, c.parent));
        EXPECT_EQ(node.GetNumber(), c.number);
        EXPECT_EQ(treeDifference(tree, describeTree(form)), QString());
        EXPECT_EQ(f.Data.AllRows(), rows);
        EXPECT_TRUE(form.Saved);
        EXPECT_FALSE(form.MovedByDrag);
        // These moves are refused outright, before the user is asked about anything.
        EXPECT_TRUE(f.Window.Questions.isEmpty());
    }
}
} // namespace
