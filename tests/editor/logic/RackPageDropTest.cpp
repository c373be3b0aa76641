/*
 * Drops nodes on the rack page of a real model and checks where they end up in the tree.
 * RackPageDrop turns the mouse point into a position and then moves the node, or refuses and
 * leaves everything as it was. DragOver answers the same question without moving, so the tests ask
 * it first and expect both to agree.
 */
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "PageFixture.h"
#include "RackPageDrop.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class RackPageDropTest : public ::testing::Test {
protected:
    PageFixture P;
    // Bound to P's form, so P has to be declared first.
    TForm1 &Form = P.Form;

    TRack &Rack(int r) { return P.F.Rack(P.Cmsi, r); }
    void ExpectConsistent()
    {
        const QStringList problems = checkConsistency(Form, P.F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

TEST_F(RackPageDropTest, ADropLandsInTheRackShownAtThePositionUnderTheMouse)
{
    // With a at position 1 and b at 2, a drop on 2 has to push b down to 3 rather than replace it.
    TRack &shown = Rack(2);
    TFonction &a = P.F.Function(shown, 1);
    TFonction &b = P.F.Function(shown, 2);
    TFonction &moved = P.F.Function(Rack(3), 1);
    // The CMSI is the current node while it shows its rack.
    Form.CurrentNode = &P.Cmsi;

    // y 50 is in the second row, (50 - 6) / 38 = 1, so the position is 2.
    EXPECT_EQ(RackPageDrop::DragOver(&shown, &moved, QPoint(10, 50)), std::optional<int>(2));
    ASSERT_TRUE(RackPageDrop::Drop(&shown, &moved, QPoint(10, 50)));
    EXPECT_EQ(moved.GetParent(), &shown);
    EXPECT_EQ(shown.GetChild(1), &a);
    EXPECT_EQ(shown.GetChild(2), &moved);
    EXPECT_EQ(shown.GetChild(3), &b);
    EXPECT_EQ(Rack(3).GetChildCount(), 0);

    // A UGA goes to the block of four under the mouse.
    TUGA &uga = P.F.Uga(Rack(3), 1);
    // x 200 is in the second column, which starts at position 9, and y 160 is past 158 in its
    // lower block, so the UGA gets 9 + 4 = 13.
    ASSERT_TRUE(RackPageDrop::Drop(&shown, &uga, QPoint(200, 160)));
    EXPECT_EQ(uga.GetParent(), &shown);
    EXPECT_EQ(uga.GetNumber(), 13);
    ExpectConsistent();
}

TEST_F(RackPageDropTest, ThePageRefusesWhatTheRackRulesRefuse)
{
    TRack &two = Rack(2);
    TRack &zero = Rack(0);
    TFonction &function = P.F.Function(Rack(3), 1);
    TAdresse &masked = *zero.GetChild(1);
    TRTX4 &module = P.F.Module(P.Cmsi, 1);
    struct Case {
        const char *Name;
        TRack *Shown;
        TAdresse *Dragged;
        QPoint Point;
    };
    // The last two cases fail on the point alone: y 310 is one row below rack 1's positions, and
    // (400, 50) is position 18, while rack 2, with nothing placed in it, takes drops up to 16.
    const Case cases[] = {
        {"into rack 0", &zero, &function, {10, 50}},
        {"out of rack 0", &two, &masked, {10, 50}},
        {"a module", &two, &module, {10, 50}},
        {"nothing dragged", &two, nullptr, {10, 50}},
        {"no rack shown", nullptr, &function, {10, 50}},
        {"below rack 1's positions", P.Cmsi.GetRack(1), &function, {400, 310}},
        {"beyond the card after the last used one", &two, &function, {400, 50}},
    };
    // The tree is described before and after the whole series, so a refusal that changed something
    // on the way is caught as well.
    const QStringList before = describeTree(Form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RackPageDrop::DragOver(c.Shown, c.Dragged, c.Point), std::nullopt);
        EXPECT_FALSE(RackPageDrop::Drop(c.Shown, c.Dragged, c.Point));
    }
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
}

} // namespace
