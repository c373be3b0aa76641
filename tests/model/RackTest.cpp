/*
 * Checks how a rack places, counts, renumbers and removes functions and UGAs, with positions
 * counted from 1. The tests share a fixture holding one CMSI: they fill racks through it, call
 * AddFonction, AddUGA or DeleteChildConfirmed, and read the outcome from slots, counts, texts or
 * the return value. Many end with ExpectConsistent, which hands the form and the fixture to
 * checkConsistency.
 */
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "ModelFixture.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

class RackTest : public ::testing::Test {
protected:
    // Declaration order matters here: Form and Cmsi are both obtained from F.
    ModelFixture F;
    TForm1 &Form = F.Form();
    TCMSI &Cmsi = F.Cmsi(1);

    TRack &Rack(int r) { return F.Rack(Cmsi, r); }

    // The rack's slots as letters: f a function, U a UGA, . an empty slot.
    static QString Layout(const TRack &rack)
    {
        QString out;
        // A UGA shows up once per slot it covers, so a single one reads UUUU. Empty slots show
        // only as far as the rack's list reaches.
        for (const TAdresse *cell : rack.GetSlots())
            out += !cell ? QLatin1Char('.') : cell->GetType() == NodeType::UGA ? QLatin1Char('U') : QLatin1Char('f');
        return out;
    }

    // Both ends are included: Fill(rack, 9, 11) adds three functions.
    void Fill(TRack &rack, int from, int to)
    {
        for (int p = from; p <= to; ++p)
            F.Function(rack, p);
    }

    void ExpectConsistent()
    {
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

TEST_F(RackTest, RackOneTakesFourFunctionsOrOneUga)
{
    TRack &one = Rack(1);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(one.AddFonction(0));
    EXPECT_FALSE(one.AddFonction(0));
    EXPECT_FALSE(one.AddUGA(0));
    // The UGA needs all four positions, so it fits only after the last of these deletes.
    for (int p = 4; p >= 1; --p)
        ASSERT_TRUE(TAdresse::DeleteChildConfirmed(one, p));
    ASSERT_TRUE(one.AddUGA(0));
    EXPECT_EQ(Layout(one), QStringLiteral("UUUU"));
    ExpectConsistent();
}

TEST_F(RackTest, NextFreeUgaBlockFollowsTheTable)
{
    struct Case {
        std::vector<std::pair<int, int>> Functions; // ranges of positions
        bool Accepted;
        int Position;
    };
    // Blocks start at 1, 5, 9 and so on. With 1 to 5 taken, 6 to 8 are free but block 5 is not, so
    // 9 is next. In the second row block 5 to 8 is a hole and wins. In the third only 31 and 32
    // are left, too few for a UGA, and the position is not read.
    const Case cases[] = {
        {{{1, 5}}, true, 9},
        {{{1, 4}, {9, 30}}, true, 5},
        {{{1, 30}}, false, 0},
    };
    // Starts at 2 because rack 1 has room for just four functions.
    int r = 2;
    for (const Case &c : cases) {
        TRack &rack = Rack(r++);
        for (const auto &[from, to] : c.Functions)
            Fill(rack, from, to);
        ASSERT_EQ(rack.AddUGA(0), c.Accepted) << "rack " << rack.GetNumber();
        if (c.Accepted) {
            EXPECT_EQ(nodeAs<TUGA>(rack.GetChild(c.Position))->GetNumber(), c.Position);
        }
    }
    ExpectConsistent();
}

TEST_F(RackTest, FunctionAtZeroOnAFullLengthListTakesTheFirstHole)
{
    TRack &rack = Rack(2);
    Fill(rack, 1, 6);
    // Leaves 7 as the only gap in 32 positions, so the next function has to go there and the one
    // after it is refused.
    Fill(rack, 8, 32);
    ASSERT_TRUE(rack.AddFonction(0));
    EXPECT_NE(rack.GetChild(7), nullptr);
    EXPECT_FALSE(rack.AddFonction(0));
    ExpectConsistent();
}

TEST_F(RackTest, UgaNeedsAnAlignedFreeBlock)
{
    TRack &rack = Rack(2);
    F.Function(rack, 6);
    // 3 and 30 do not start a block of four; 5 does, but its block holds the function at 6. The
    // UGA at 9 then covers 9 to 12, which is why a function at 10 is refused.
    EXPECT_FALSE(rack.AddUGA(3));
    EXPECT_FALSE(rack.AddUGA(5));
    EXPECT_FALSE(rack.AddUGA(30));
    EXPECT_TRUE(rack.AddUGA(9));
    EXPECT_FALSE(rack.AddFonction(10));
    EXPECT_EQ(Layout(rack), QStringLiteral(".....f..UUUU"));
    ExpectConsistent();
}

TEST_F(RackTest, FunctionUnitLimitAcceptsAUgaAtExactlyTheLimit)
{
    F.FillFunctionUnits(Cmsi);
    ASSERT_EQ(Cmsi.GetFunctionCount(), 256);
    TRack &spare = Rack(10);
    EXPECT_FALSE(spare.AddFonction(0));
    // At 256 units a function is refused but a UGA still gets in and takes the count to 260. From
    // there on both are refused.
    EXPECT_TRUE(spare.AddUGA(0));
    EXPECT_EQ(Cmsi.GetFunctionCount(), 260);
    EXPECT_FALSE(spare.AddUGA(0));
    EXPECT_FALSE(spare.AddFonction(0));
    // Rack 0 is not counted.
    EXPECT_TRUE(Cmsi.CreateRackZero());
    EXPECT_EQ(Cmsi.GetFunctionCount(), 260);
}

TEST_F(RackTest, AddingThenDeletingAUgaLeavesTheCountWhereItWas)
{
    TRack &rack = Rack(2);
    F.Function(rack, 1);
    const int before = Cmsi.GetFunctionCount();
    ASSERT_TRUE(rack.AddUGA(5));
    EXPECT_EQ(Cmsi.GetFunctionCount(), before + 4);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, 5));
    EXPECT_EQ(Cmsi.GetFunctionCount(), before);
    // The four slots freed at the end disappear from the list instead of staying as dots.
    EXPECT_EQ(Layout(rack), QStringLiteral("f"));
    ExpectConsistent();
}

TEST_F(RackTest, EmptiedFirstCardClosesUpAndFollowersMoveDown)
{
    TRack &rack = Rack(2);
    Fill(rack, 1, 3);
    Fill(rack, 9, 11);
    TAdresse *ninth = rack.GetChild(9);
    // A card covers eight positions. Only the third delete empties card 0, so positions 1 to 3
    // stay valid during the loop; then 9, 10 and 11 become 1, 2 and 3.
    for (int p = 1; p <= 3; ++p)
        ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, p));
    EXPECT_EQ(Layout(rack), QStringLiteral("fff"));
    // The same object must have moved, not a copy made at the new place.
    EXPECT_EQ(rack.GetChild(1), ninth);
    EXPECT_EQ(ninth->GetNumber(), 1);
    EXPECT_EQ(rack.GetCardCount(0), 3);
    EXPECT_EQ(rack.GetCardCount(1), 0);
    EXPECT_EQ(rack.CountUsedCards(), 1);
    ExpectConsistent();
}

TEST_F(RackTest, EmptiedLastCardIsNotRemoved)
{
    TRack &rack = Rack(2);
    Fill(rack, 1, 3);
    Fill(rack, 9, 11);
    for (int p = 9; p <= 11; ++p)
        ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, p));
    EXPECT_EQ(Layout(rack), QStringLiteral("fff"));
    ExpectConsistent();
}

TEST_F(RackTest, DeletingAnEmptyPositionChangesNothing)
{
    TRack &rack = Rack(2);
    F.Function(rack, 1);
    F.Function(rack, 9);
    const QStringList before = describeTree(Form);
    Form.Saved = true;
    // Position 4 lies on a card that is in use but is empty itself. The delete must report false
    // and leave Form.Saved alone.
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(rack, 4));
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    EXPECT_TRUE(Form.Saved);
    EXPECT_EQ(rack.GetCardCount(0), 1);
    EXPECT_EQ(rack.GetCardCount(1), 1);
}

TEST_F(RackTest, FunctionsAndUgaAreNumberedApartInSlotOrder)
{
    TRack &rack = Rack(2);
    F.Function(rack, 1);
    F.Function(rack, 2);
    F.Function(rack, 5);
    F.Uga(rack, 9);
    // The function in slot 5 is the third function, while the UGA in slot 9 is the first UGA. The
    // texts join the rack number and this count, hence 2-3 and 2-1.
    EXPECT_EQ(rack.GetChild(5)->GetPosition(), 3);
    EXPECT_EQ(rack.GetChild(9)->GetPosition(), 1);
    EXPECT_EQ(viewOf(*rack.GetChild(5)).Text, TexteMulti(47) + QStringLiteral("2-3"));
    EXPECT_EQ(viewOf(*rack.GetChild(9)).Text, TexteMulti(48) + QStringLiteral("2-1"));
    ExpectConsistent();
}

TEST_F(RackTest, KindTextsOfSevenAndEightAreCrossed)
{
    TRack &rack = Rack(2);
    // The last argument is the kind: 8 gives text 151 and 7 gives text 152, while the kind code
    // for 8 is 9.
    TFonction &at = F.Function(rack, 1, 8);
    TFonction &mask = F.Function(rack, 2, 7);
    EXPECT_EQ(at.GetTypeText(), TexteMulti(151));
    EXPECT_EQ(mask.GetTypeText(), TexteMulti(152));
    EXPECT_EQ(at.GetKindCode(), 9);
}

// Whether a function's synthesis is set is read from its row each time: 1 only.
TEST_F(RackTest, SynthesisComesFromTheFunctionsRow)
{
    TFonction &function = F.Function(Rack(2), 1);
    const QByteArray id = QByteArray::number(function.GetId());
    EXPECT_FALSE(function.IsSynthese());
    F.Execute("UPDATE fonction SET Synthese = 1 WHERE IDFonction = " + id);
    EXPECT_TRUE(function.IsSynthese());
    F.Execute("UPDATE fonction SET Synthese = 2 WHERE IDFonction = " + id);
    EXPECT_FALSE(function.IsSynthese());
    // Back to 1 first, so that the final false is due to the missing row and not to the value 2.
    F.Execute("UPDATE fonction SET Synthese = 1 WHERE IDFonction = " + id);
    F.Execute("DELETE FROM fonction WHERE IDFonction = " + id);
    EXPECT_FALSE(function.IsSynthese()); // no row: the record's start value
}

TEST_F(RackTest, DeletingARackWithAUgaDestroysTheUgaOnce)
{
    TRack &rack = Rack(3);
    F.Uga(rack, 5);
    F.Function(rack, 1);
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(Cmsi, 3));
    EXPECT_EQ(Cmsi.GetRack(3), nullptr);
    // The UGA sits in slots 5 to 8, so destroying children slot by slot would reach it four times.
    // Its label may appear in the log only once.
    EXPECT_EQ(F.Views.Log.filter(TexteMulti(48)).size(), 1);
    ExpectConsistent();
}

TEST_F(RackTest, NewUgaIsConformAndAStoredLongDelayIsNot)
{
    TRack &rack = Rack(2);
    TUGA &uga = F.Uga(rack, 1);
    EXPECT_FALSE(uga.IsNonConform());
    ASSERT_TRUE(F.Db().UpdateFonction(uga.GetId(), "Temporisation = 31"));
    ASSERT_TRUE(Form.LoadConfiguration());
    // The load rebuilds the tree, so the UGA is looked up again from the form; rack and uga must
    // not be used after it.
    auto *loaded = nodeAs<TUGA>(Form.GetCmsi(1)->GetRack(2)->GetChild(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsNonConform());
}

TEST_F(RackTest, AFailedRenumberLeavesTheDeletedFunctionInPlace)
{
    TRack &rack = Rack(2);
    F.Function(rack, 1);
    F.Function(rack, 9);
    const QStringList before = describeTree(Form);
    // Deleting position 1 closes up card 0 and renumbers position 9; that write fails, and the
    // whole delete with it.
    F.FailWrites("update");
    Form.Saved = true;
    EXPECT_FALSE(TAdresse::DeleteChildConfirmed(rack, 1));
    F.FailWrites("");
    EXPECT_FALSE(F.Window.Messages.isEmpty());
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    EXPECT_TRUE(Form.Saved);
    ExpectConsistent();
}

} // namespace
