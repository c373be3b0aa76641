/*
 * Exercises the link lists of the editor's pages, with their drops, removals, menu entries, zone
 * picking and captions, without opening a window. Tests build nodes through the shared fixture and
 * link them, mostly by a drop on a list, then compare three views of the same link: the rows a
 * list holds, the partners the model gives from both ends, and the rows of the link table. A shown
 * list is a snapshot, so tests show it first, change the model, then call Sync to learn what was
 * added or removed. Many tests end with a consistency check over the whole fixture.
 */
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "LinkBook.h"
#include "LinkList.h"
#include "LinkListEdit.h"
#include "PageCaptions.h"
#include "PageFixture.h"
#include "TexteMulti.h"
#include "ZoneAdding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Each test gets a fresh fixture, so counts and numbers such as "first function" start again in
// every test.
class LinkListTest : public ::testing::Test {
protected:
    PageFixture P;
    // Refers into P, so P must stay declared before it: members are initialised in declaration
    // order.
    TForm1 &Form = P.Form;

    void ExpectConsistent()
    {
        // The problems come back as text, and joining them into the failure message shows what
        // disagrees, not just that something does.
        const QStringList problems = checkConsistency(Form, P.F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
    // Drops the node on a list of the node's page as the window does: offered only when accepted.
    bool DropOn(TAdresse &current, LinkListKind kind, TAdresse &dragged, int channel = 0)
    {
        // The owner of the list is worked out from the current node, so it has to be set before
        // the drop. It stays set afterwards, and a later drop through this helper overwrites it.
        Form.CurrentNode = &current;
        return LinkListEdit::Drop(Form, kind, channel, &dragged);
    }
    // Reads the rows the list holds now, in row order, so a change in the model shows here only
    // after the list has synced. LinkList::Partners takes the owner and kind instead and needs no
    // list.
    static std::vector<TAdresse *> partnersOf(const LinkList &list)
    {
        std::vector<TAdresse *> out;
        for (const LinkListRow &row : list.Rows())
            out.push_back(row.Partner);
        return out;
    }
};

using Nodes = std::vector<TAdresse *>;

TEST_F(LinkListTest, RowsShowCaptionEachAncestorOncePathKindAndIcon)
{
    // f and g come from the same call, and g is the second one made, which is why its caption
    // below ends in "2-2". Only g gets a name, to show that the name is added to the path and not
    // to the caption.
    TFonction &f = P.Function(0);
    TVoieTrans &cp = P.Input(VoieKind::CP);
    TZone &zone = P.Zone();
    TVoieTrans &das = P.Output(VoieKind::Das);
    TFonction &g = P.Function(0);
    P.Name(g, QStringLiteral("Portes hall"));
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, cp));
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, zone));
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, das));
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, g));

    // Texts are built from TexteMulti numbers, so the expectations follow the text table instead
    // of repeating its wording.
    struct Expected {
        TAdresse *Partner;
        QString Caption, Path, Kind;
        int Icon;
    };
    // Shown after the four drops, so Show alone must fill the rows; no Sync is involved here.
    LinkList inputs(LinkListKind::Inputs);
    inputs.Show(&f);
    LinkList outputs(LinkListKind::Outputs);
    outputs.Show(&f);
    // Expected rows stand in drop order: cp before zone, das before g. Paths run from the nearest
    // ancestor outwards, and the node itself is left out because the caption already names it.
    const std::vector<std::pair<const LinkList *, std::vector<Expected>>> lists = {
        {&inputs,
         {{&cp, TexteMulti(44) + "1", "->" + TexteMulti(43) + "1->" + TexteMulti(42) + "1->" + TexteMulti(40) + "1",
           TexteMulti(168), 6},
          {&zone, TexteMulti(49) + "1", "->" + TexteMulti(41) + "1", TexteMulti(178), 11}}},
        {&outputs,
         {{&das, TexteMulti(44) + "1", "->" + TexteMulti(43) + "2->" + TexteMulti(42) + "1->" + TexteMulti(40) + "1",
           TexteMulti(163), 7},
          {&g, TexteMulti(47) + "2-2", "->" + TexteMulti(46) + "2->" + TexteMulti(40) + "1 : Portes hall",
           TexteMulti(144), 9}}},
    };
    for (const auto &[list, expected] : lists) {
        // Stops the test on a wrong row count, since the loop below indexes both sequences with
        // the same i.
        ASSERT_EQ(list->Rows().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const LinkListRow &row = list->Rows()[i];
            const Expected &e = expected[i];
            EXPECT_EQ(row.Partner, e.Partner) << "row " << i;
            EXPECT_EQ(row.Caption, e.Caption) << "row " << i;
            EXPECT_EQ(row.Path, e.Path) << "row " << i;
            EXPECT_EQ(row.Kind, e.Kind) << "row " << i;
            EXPECT_EQ(row.Icon, e.Icon) << "row " << i;
        }
    }
    // The other ends list the function too, each link on one row of the table.
    EXPECT_EQ(cp.GetLinks(), Nodes{&f});
    EXPECT_EQ(zone.GetLinks(), Nodes{&f});
    EXPECT_EQ(das.GetLinks(), Nodes{&f});
    EXPECT_EQ(g.GetInputs(), Nodes{&f});
    // The first argument of Rows is the master and the second the slave, so inputs have f second
    // and outputs have f first. Together with the total of 4 below, this rules out a mirrored or
    // duplicate row.
    EXPECT_EQ(P.Rows(cp, f) + P.Rows(zone, f) + P.Rows(f, das) + P.Rows(f, g), 4);
    EXPECT_EQ(P.AllRows(), 4);
    ExpectConsistent();
}

TEST_F(LinkListTest, PathsFollowARenumberedRack)
{
    // The function sits in rack 3 so that removing a lower rack has a number to shift.
    TFonction &f = P.F.Function(P.F.Rack(P.Cmsi, 3), 1);
    TVoieTrans &das = P.Output(VoieKind::Das);
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, das));
    LinkList list(LinkListKind::Channel);
    list.Show(&das);
    // With child 2 gone, rack 3 becomes rack 2. The link itself is untouched, so the list keeps
    // its one row and only the texts are out of date.
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(P.Cmsi, 2));
    // Rebuilds caption and path of the rows already held; the caption must now end in "2-1" and
    // the path must name rack 2.
    list.RefreshTexts();
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].Caption, TexteMulti(47) + "2-1");
    EXPECT_EQ(list.Rows()[0].Path, "->" + TexteMulti(46) + "2->" + TexteMulti(40) + "1");
}

TEST_F(LinkListTest, ListsOfTwoFunctionsThatDriveEachOtherAreAskedOfTheModel)
{
    // Two links join the same pair in opposite directions, f to g and g to f. A partner alone
    // therefore does not identify a link; the kind of list has to supply the direction.
    TFonction &f = P.Function(0);
    TFonction &g = P.Function(0);
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, g));
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, g));
    EXPECT_TRUE(LinkList::Holds(f, LinkListKind::Inputs, g));
    EXPECT_TRUE(LinkList::Holds(f, LinkListKind::Outputs, g));
    EXPECT_EQ(P.Rows(f, g), 1);
    EXPECT_EQ(P.Rows(g, f), 1);

    // Both lists are shown before the removal so that each Sync has an earlier state to compare
    // with.
    LinkList inputs(LinkListKind::Inputs);
    inputs.Show(&f);
    LinkList outputs(LinkListKind::Outputs);
    outputs.Show(&f);
    // The input row's link is the one from g; the link to g stays, and so does its row.
    ASSERT_TRUE(LinkListEdit::Unlink(f, LinkListKind::Inputs, {&g}));
    EXPECT_EQ(P.Rows(g, f), 0);
    EXPECT_EQ(P.Rows(f, g), 1);
    EXPECT_EQ(inputs.Sync().Removed, Nodes{&g});
    // g is still an output of f, so the output list must report no change although the same
    // partner has just left the input list.
    EXPECT_TRUE(outputs.Sync().Empty());
    EXPECT_EQ(partnersOf(outputs), Nodes{&g});
    EXPECT_EQ(g.GetInputs(), Nodes{&f});
    EXPECT_TRUE(g.GetOutputs().empty());
    ExpectConsistent();
}

TEST_F(LinkListTest, DropsOnEachListMakeOneRowThroughTheRules)
{
    // Master and Slave give the direction expected in the link table. Current and Owner differ
    // only where a channel is picked by number from its module's page.
    struct Case {
        const char *Name;
        LinkListKind Kind;
        int Channel;
        TAdresse *Current; // the page's current node
        TAdresse *Owner;   // the list's owner
        TAdresse *Dragged;
        TAdresse *Master; // none: the drop is refused
        TAdresse *Slave;
    };
    TFonction &f = P.Function(0);
    TFonction &g = P.Function(0);
    TFonction &catB = P.Function(2);
    TUGA &uga = P.Uga();
    TVoieTrans &cp = P.Input(VoieKind::CP);
    TVoieTrans &das = P.Output(VoieKind::Das);
    // The cast relies on the fixture placing output channels under a TRTX4. Its channels 3 and 4
    // are then configured as outputs, so that the channel lists below have owners that can take a
    // link.
    TRTX4 &module = *static_cast<TRTX4 *>(P.Output(VoieKind::Das).GetParent());
    TVoieTrans &third = *module.GetChannel(3);
    TVoieTrans &fourth = *module.GetChannel(4);
    P.F.Configure(third, VoieDirection::Sortie, VoieKind::Relais);
    P.F.Configure(fourth, VoieDirection::Sortie, VoieKind::Das);
    TZone &zone = P.Zone();
    TZone &other = P.Zone();
    // Cases run in order on one model and accepted links stay. When "zone on the output list"
    // runs, other already drives g through the zone list, so the refusal also shows that a link in
    // one direction does not count for the other list.
    const Case cases[] = {
        {"input channel on the input list", LinkListKind::Inputs, 0, &f, &f, &cp, &cp, &f},
        {"output channel on the output list", LinkListKind::Outputs, 0, &f, &f, &das, &f, &das},
        {"function on the output list", LinkListKind::Outputs, 0, &f, &f, &g, &f, &g},
        {"zone on the input list", LinkListKind::Inputs, 0, &f, &f, &zone, &zone, &f},
        {"function on the zone list", LinkListKind::Zone, 0, &other, &other, &g, &other, &g},
        {"UGA on the list of channel 3", LinkListKind::Channel, 3, &module, &third, &uga, &uga, &third},
        {"function on the list of channel 4, the channel current", LinkListKind::Channel, 4, &fourth, &fourth, &f, &f,
         &fourth},
        {"category B function on the zone list", LinkListKind::Zone, 0, &other, &other, &catB, nullptr, nullptr},
        {"zone on the output list", LinkListKind::Outputs, 0, &g, &g, &other, nullptr, nullptr},
        {"zone on the input list of a category B function", LinkListKind::Inputs, 0, &catB, &catB, &other, nullptr,
         nullptr},
        {"output channel on the input list of a UGA", LinkListKind::Inputs, 0, &uga, &uga, &das, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Form.CurrentNode = c.Current;
        EXPECT_EQ(LinkListEdit::OwnerOf(Form, c.Kind, c.Channel), c.Owner);
        // Counted anew for each case, because the accepted cases before it have left their rows
        // behind.
        const int before = P.AllRows();
        // Accepts is asked before Drop and must give the same answer. The row count is taken
        // before both, so an Accepts that made a link itself would make the Drop fail.
        const bool accepted = LinkListEdit::Accepts(Form, c.Kind, c.Channel, c.Dragged);
        EXPECT_EQ(accepted, c.Master != nullptr);
        EXPECT_EQ(LinkListEdit::Drop(Form, c.Kind, c.Channel, c.Dragged), c.Master != nullptr);
        // A refused case has no master or slave to look up, so it must leave the loop before those
        // pointers are dereferenced.
        if (!c.Master) {
            EXPECT_EQ(P.AllRows(), before);
            EXPECT_FALSE(LinkList::Holds(*c.Owner, c.Kind, *c.Dragged));
            continue;
        }
        EXPECT_EQ(P.AllRows(), before + 1);
        EXPECT_EQ(P.Rows(*c.Master, *c.Slave), 1);
        EXPECT_TRUE(LinkList::Holds(*c.Owner, c.Kind, *c.Dragged));
        // The dragged node lists the owner too.
        const Nodes theirs = LinkBook::Partners(*c.Dragged);
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), c.Owner), theirs.end());
        // A second drop of the same node makes nothing more.
        EXPECT_FALSE(LinkListEdit::Drop(Form, c.Kind, c.Channel, c.Dragged));
        EXPECT_EQ(P.AllRows(), before + 1);
    }
    ExpectConsistent();

    // Without a current node there is no owner, so even a zone that an input list could take is
    // refused.
    Form.CurrentNode = nullptr;
    EXPECT_EQ(LinkListEdit::OwnerOf(Form, LinkListKind::Inputs), nullptr);
    EXPECT_FALSE(LinkListEdit::Drop(Form, LinkListKind::Inputs, 0, &zone));
    Form.CurrentNode = &module;
    // A module as current node gives an owner only for a channel list with a channel it can
    // supply: 3 worked above, 6 does not, and a zone list has no owner here at all.
    EXPECT_EQ(LinkListEdit::OwnerOf(Form, LinkListKind::Channel, 6), nullptr);
    EXPECT_EQ(LinkListEdit::OwnerOf(Form, LinkListKind::Zone), nullptr);
}

TEST_F(LinkListTest, EffacerAndTheDeleteKeyUnlinkBothEndsOfEachSelectedRow)
{
    TFonction &f = P.Function(0);
    TVoieTrans &first = P.Output(VoieKind::Das);
    TVoieTrans &second = P.Output(VoieKind::Das);
    TFonction &g = P.Function(0);
    for (TAdresse *partner : Nodes{&first, &second, &g})
        ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, *partner));
    LinkList outputs(LinkListKind::Outputs);
    outputs.Show(&f);
    // The list at the other end of one link, shown beforehand to prove that a removal made from
    // f's side reaches it too.
    LinkList firstList(LinkListKind::Channel);
    firstList.Show(&first);

    // Picks the first and third rows and leaves the middle one, so removal has to go by partner
    // and not by a run of rows.
    ASSERT_TRUE(LinkListEdit::Unlink(f, LinkListKind::Outputs, {&first, &g}));
    EXPECT_EQ(P.Rows(f, first), 0);
    EXPECT_EQ(P.Rows(f, g), 0);
    EXPECT_EQ(P.Rows(f, second), 1);
    EXPECT_EQ(f.GetOutputs(), Nodes{&second});
    EXPECT_TRUE(first.GetLinks().empty());
    EXPECT_TRUE(g.GetInputs().empty());
    // Both lists learn it from the model.
    EXPECT_EQ(outputs.Sync().Removed, (Nodes{&first, &g}));
    EXPECT_EQ(partnersOf(outputs), Nodes{&second});
    EXPECT_EQ(firstList.Sync().Removed, Nodes{&f});
    EXPECT_TRUE(firstList.Rows().empty());
    ExpectConsistent();
}

TEST_F(LinkListTest, ViderLaListeEmptiesEveryKindOfList)
{
    struct Case {
        const char *Name;
        LinkListKind Kind;
        TAdresse *Owner;
        Nodes Partners;
    };
    // Seven links in all, some shared between the lists under test, so that emptying one list
    // shortens another.
    TFonction &f = P.Function(0);
    TFonction &g = P.Function(0);
    TFonction &h = P.Function(0);
    TVoieTrans &cp = P.Input(VoieKind::CP);
    TZone &zone = P.Zone();
    TVoieTrans &das = P.Output(VoieKind::Das);
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, cp));
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, zone));
    ASSERT_TRUE(DropOn(f, LinkListKind::Inputs, g));
    ASSERT_TRUE(DropOn(g, LinkListKind::Outputs, h));
    ASSERT_TRUE(DropOn(g, LinkListKind::Outputs, das));
    ASSERT_TRUE(DropOn(h, LinkListKind::Outputs, das));
    ASSERT_TRUE(DropOn(zone, LinkListKind::Zone, h));
    // Partners are those left when the case runs, so the order matters. Emptying f's inputs takes
    // f from g's outputs and from the zone's list; emptying g's outputs takes g from the das list,
    // leaving h alone. The cases remove 3, 2, 1 and 1 links, which is all seven.
    const Case cases[] = {
        {"inputs of a function", LinkListKind::Inputs, &f, {&cp, &zone, &g}},
        {"outputs of a function", LinkListKind::Outputs, &g, {&h, &das}},
        {"an output channel's list", LinkListKind::Channel, &das, {&h}},
        {"a zone's list", LinkListKind::Zone, &zone, {&h}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        LinkList list(c.Kind);
        list.Show(c.Owner);
        EXPECT_EQ(partnersOf(list), c.Partners);
        ASSERT_TRUE(LinkListEdit::UnlinkAll(*c.Owner, c.Kind));
        EXPECT_TRUE(LinkList::Partners(*c.Owner, c.Kind).empty());
        // Adds both directions, because the owner is the slave in an input or output channel list
        // and the master in the others.
        for (TAdresse *partner : c.Partners)
            EXPECT_EQ(P.Rows(*c.Owner, *partner) + P.Rows(*partner, *c.Owner), 0);
        EXPECT_EQ(list.Sync().Removed, c.Partners);
        EXPECT_TRUE(list.Rows().empty());
    }
    EXPECT_EQ(P.AllRows(), 0);
    ExpectConsistent();
}

TEST_F(LinkListTest, AnUnlinkTheDatabaseRefusesLeavesEveryRowAndLink)
{
    TFonction &f = P.Function(0);
    TVoieTrans &first = P.Output(VoieKind::Das);
    TVoieTrans &second = P.Output(VoieKind::Das);
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, first));
    ASSERT_TRUE(DropOn(f, LinkListKind::Outputs, second));
    LinkList outputs(LinkListKind::Outputs);
    outputs.Show(&f);
    // While link writes fail, removing one row and emptying the list must both return false.
    // Neither may change the model first and leave it ahead of the database.
    P.F.FailWrites("link");
    EXPECT_FALSE(LinkListEdit::Unlink(f, LinkListKind::Outputs, {&first}));
    EXPECT_FALSE(LinkListEdit::UnlinkAll(f, LinkListKind::Outputs));
    P.F.FailWrites("");
    // An empty change means the model still holds both partners; the row count below checks the
    // same for the table.
    EXPECT_TRUE(outputs.Sync().Empty());
    EXPECT_EQ(partnersOf(outputs), (Nodes{&first, &second}));
    EXPECT_EQ(P.Rows(f, first) + P.Rows(f, second), 2);
    ExpectConsistent();
}

TEST_F(LinkListTest, ARowComesWhenTheModelLinksFromAnyDropSite)
{
    TFonction &f = P.Function(0);
    TZone &zone = P.Zone();
    TVoieTrans &das = P.Output(VoieKind::Das);
    // Both lists are shown while still empty, so whatever Sync reports as added comes from the two
    // drops that follow.
    LinkList inputs(LinkListKind::Inputs);
    inputs.Show(&f);
    LinkList outputs(LinkListKind::Outputs);
    outputs.Show(&f);
    // Dropped on the function's picture or tree item, and on the zone's.
    TAdresse::AcceptDrop(f, &das);
    // The zone is the target and f the dragged node, yet the row appears in f's input list: what
    // matters is the link made, not the end it was dropped on.
    TAdresse::AcceptDrop(zone, &f);
    const LinkList::Change in = inputs.Sync();
    const LinkList::Change out = outputs.Sync();
    // Added holds row positions, whereas Removed holds the partner nodes, whose rows are gone.
    EXPECT_EQ(in.Added, std::vector<int>{0});
    EXPECT_EQ(out.Added, std::vector<int>{0});
    EXPECT_EQ(partnersOf(inputs), Nodes{&zone});
    EXPECT_EQ(partnersOf(outputs), Nodes{&das});
    // The first Sync has already taken in the change, so asking again must report nothing.
    EXPECT_TRUE(inputs.Sync().Empty());
}

TEST_F(LinkListTest, MenuEntriesFollowTheListAndTheSelection)
{
    using Menu = LinkListEdit::MenuEntries;
    struct Case {
        LinkListKind Kind;
        int Selected;
        Menu Expected; // Effacer, Editer, Selectionner, Vider la liste, Ajouter zones
    };
    // Effacer needs at least one selected row and Selectionner exactly one. Vider la liste is on
    // even with no selection, Ajouter zones depends only on the list being the input list, and
    // Editer is off in all these cases.
    const Case cases[] = {
        {LinkListKind::Inputs, 0, {false, false, false, true, true}},
        {LinkListKind::Inputs, 1, {true, false, true, true, true}},
        {LinkListKind::Inputs, 2, {true, false, false, true, true}},
        {LinkListKind::Outputs, 0, {false, false, false, true, false}},
        {LinkListKind::Outputs, 1, {true, false, true, true, false}},
        {LinkListKind::Zone, 3, {true, false, false, true, false}},
        {LinkListKind::Channel, 1, {true, false, true, true, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkListEdit::Menu(c.Kind, c.Selected), c.Expected)
            << static_cast<int>(c.Kind) << " with " << c.Selected << " selected";
}

TEST(ZoneAdding, PickerEntriesGiveTheirEcsAndZone)
{
    using Ref = ZoneAdding::ZoneRef;
    struct Case {
        const char *Entry;
        std::optional<Ref> Expected;
    };
    // The whole entry has to match: a trailing space, a doubled space, a missing number or a
    // letter in place of one gives no zone instead of a partial result.
    const Case cases[] = {
        {"ECS 10 Zone 512", Ref{10, 512}}, {"ECS 1 Zone 1", Ref{1, 1}},     {"ECS 3 Zone 40", Ref{3, 40}},
        {"ECS 10 Zone", std::nullopt},     {"ECS x Zone 2", std::nullopt},  {"Zone 1", std::nullopt},
        {"ECS 1 Zone 1 ", std::nullopt},   {"ECS 1  Zone 1", std::nullopt}, {"", std::nullopt},
        {"-- Choisir --", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoneAdding::Parse(QString::fromUtf8(c.Entry)), c.Expected) << c.Entry;
}

TEST_F(LinkListTest, AjouterZonesLinksThePickedZonesAsInputsInOrder)
{
    // Zone 512 of ECS 10 is picked first, so the expected order below can only come from the
    // picking order, not from sorting by ECS.
    TECS &ten = P.F.Ecs(10);
    TZone &last = P.F.Zone(ten, 512);
    TZone &first = P.Zone();
    TZone &second = P.Zone();
    TFonction &f = P.Function(0);
    LinkList inputs(LinkListKind::Inputs);
    inputs.Show(&f);
    // Five entries but two links: zone 7 of ECS 1 and the zone of ECS 3 are not made by this test,
    // and the last entry repeats the second.
    const QStringList picked = {QStringLiteral("ECS 10 Zone 512"), QStringLiteral("ECS 1 Zone 2"),
                                QStringLiteral("ECS 1 Zone 7"), QStringLiteral("ECS 3 Zone 1"),
                                QStringLiteral("ECS 1 Zone 2")};
    // The result counts links made, not entries picked.
    EXPECT_EQ(ZoneAdding::Add(Form, f, picked), 2);
    EXPECT_EQ(f.GetInputs(), (Nodes{&last, &second}));
    EXPECT_EQ(P.Rows(last, f), 1);
    EXPECT_EQ(P.Rows(second, f), 1);
    EXPECT_EQ(P.Rows(first, f), 0);
    EXPECT_EQ(inputs.Sync().Added, (std::vector<int>{0, 1}));

    // A category B function takes no zone; a UGA does.
    TFonction &catB = P.Function(2);
    EXPECT_EQ(ZoneAdding::Add(Form, catB, {QStringLiteral("ECS 1 Zone 1")}), 0);
    TUGA &uga = P.Uga();
    EXPECT_EQ(ZoneAdding::Add(Form, uga, {QStringLiteral("ECS 1 Zone 1")}), 1);
    EXPECT_EQ(uga.GetInputs(), Nodes{&first});
    // A zone as target takes no zone as input, so nothing is added even though the entry names an
    // existing one.
    EXPECT_EQ(ZoneAdding::Add(Form, first, {QStringLiteral("ECS 1 Zone 2")}), 0);
    ExpectConsistent();
}

TEST_F(LinkListTest, ZoneLabelSaysWhetherTheAlarmIsDelayed)
{
    TZone &zone = P.Zone();
    P.Name(zone, QStringLiteral("Cuisine"));
    // The last text alone tells the two states apart: 176 for the zone as the fixture makes it,
    // 177 once SetTempo(false) has been called.
    EXPECT_EQ(PageCaptions::ZoneLabel(zone), TexteMulti(49) + "1 : Cuisine" + TexteMulti(176));
    zone.SetTempo(false);
    EXPECT_EQ(PageCaptions::ZoneLabel(zone), TexteMulti(49) + "1 : Cuisine" + TexteMulti(177));
}

} // namespace
