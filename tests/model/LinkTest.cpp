/*
 * Exercises the linking of functions, UGAs, channels and zones, and checks that the in-memory link
 * lists, the rows of the matricage table and the messages shown in the window agree. LinkTest
 * builds nodes on a ModelFixture and links them directly through TAdresse; LinkRuleTable adds a
 * driver that runs a table of drops, each with its expected outcome. A link is stored as one row,
 * master then slave, and both ends list it, so tests act from one end and look at the other. Most
 * tests end with a consistency check of the whole tree. Reloading the configuration rebuilds the
 * tree, so node references taken before it must not be used afterwards.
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
#include "ModelFixture.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Tells which side a slave node receives its master on. Functions and UGAs keep separate input and
// output lists, so a master goes on their input side; for a channel the test passes the output
// side instead.
bool isFunctionOrUgaNode(const TAdresse &node)
{
    return node.GetType() == NodeType::Fonction || node.GetType() == NodeType::UGA;
}

// Where a node is dropped: one of the rack page's two link lists, a module's channel list, or a
// tree item or picture.
enum class Site { InputList, OutputList, ChannelList, TreeOrPicture };

// Compared word for word with the window's messages, so a change to the wording in the model
// breaks the cases that expect it.
const QString kFilDeLEau = QStringLiteral("Choix incompatible avec le mode fil de l'eau");

// Members are public because the case builders are lambdas outside the class that receive a
// LinkTest and call its helpers.
class LinkTest : public ::testing::Test {
public:
    // Must stay declared before Form and Cmsi: members are initialised in declaration order, and
    // both of those are references obtained from this fixture.
    ModelFixture F;
    TForm1 &Form = F.Form();
    // Refers to a node of the first tree. After a LoadConfiguration, fetch the CMSI again from
    // Form, as the report function test does.
    TCMSI &Cmsi = F.Cmsi(1);

    // A new function of the given kind, in fil de l'eau mode when asked (kind 7).
    TFonction &Function(int kind, bool filDeLEau = false, TCMSI *cmsi = nullptr)
    {
        // A null cmsi means CMSI 1. Callers that need a second function simply call again and rely
        // on getting a different node.
        return F.NextFunction(cmsi ? *cmsi : Cmsi, kind, filDeLEau);
    }

    TUGA &Uga() { return F.NextUga(Cmsi); }

    TVoieTrans &Channel(int direction, int kind, TCMSI *cmsi = nullptr)
    {
        // Tests hold several channels at once, for instance a DAS and a CP, so each call has to
        // give a channel that no earlier call configured.
        TRTX4 &module = F.Module(cmsi ? *cmsi : Cmsi, 1);
        TVoieTrans &channel = *module.GetChannel(1);
        F.Configure(channel, direction, kind);
        return channel;
    }

    TVoieTrans &Input(int kind) { return Channel(VoieDirection::Entree, kind); }
    TVoieTrans &Output(int kind) { return Channel(VoieDirection::Sortie, kind); }

    TZone &Zone()
    {
        // The new zone takes the next free number and the count is read again to fetch it: with
        // two zones present, zone 3 is added and then GetZone(3) is returned.
        TECS &ecs = F.Ecs(1);
        F.Zone(ecs, ecs.GetChildCount() + 1);
        return *ecs.GetZone(ecs.GetChildCount());
    }

    // Drops the partner on the node at a site as the window would: offered only when accepted.
    bool Drop(TAdresse &node, TAdresse &partner, Site site)
    {
        // The two flags of CanAccept name the list dropped on: input list, output list, or neither
        // for the channel list and the tree. Because of the short-circuit, Link runs only after
        // CanAccept has agreed, so a refusal may come from either step.
        switch (site) {
        case Site::InputList:
            return TAdresse::CanAccept(node, &partner, true, false) && TAdresse::Link(node, &partner, kInputSide);
        case Site::OutputList:
            return TAdresse::CanAccept(node, &partner, false, true) && TAdresse::Link(node, &partner, kOutputSide);
        case Site::ChannelList:
            return TAdresse::CanAccept(node, &partner, false, false) && TAdresse::Link(node, &partner, kOutputSide);
        case Site::TreeOrPicture: {
            if (!TAdresse::CanAccept(node, &partner, false, false))
                return false;
            // The result is read from the partner count, since this path takes no outcome from
            // AcceptDrop. A drop that adds nothing leaves the count equal and is reported as
            // refused.
            const std::size_t before = LinkBook::Partners(node).size();
            TAdresse::AcceptDrop(node, &partner);
            return LinkBook::Partners(node).size() > before;
        }
        }
        // Each enumerator returns inside the switch; this line only serves a value outside the
        // enumeration.
        return false;
    }

    // A link the set-up of a case needs.
    void Given(TAdresse &node, TAdresse &partner, int side)
    {
        // Throws instead of using an ASSERT macro, because those return from the current function
        // only, and the builders that call this return a value. The exception ends the whole test,
        // so a table never goes on with a half-built case.
        if (!TAdresse::Link(node, &partner, side))
            throw std::runtime_error("set-up link refused");
    }

    static bool Linked(const TAdresse &a, const TAdresse &b)
    {
        // Tried both ways round, because the dropped partner may turn out to be the master or the
        // slave. A CP channel is master of its function, while a DAS is slave to it.
        return LinkBook::IsMaster(a, b) || LinkBook::IsMaster(b, a);
    }

    void ExpectConsistent()
    {
        // The problems are joined into the failure text, so one run shows the complete list and
        // not just the first mismatch.
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

// Each case builds fresh nodes: the node linked to, the partner dropped, and what came before.
struct Case {
    // Printed with each failed expectation; it is what tells the cases of a table apart, as they
    // run inside a single test.
    const char *Name;
    // Runs when its turn comes, not when the table is written, so set-up links exist only from
    // that case on. The pair is ordered: the node whose list or item receives the drop, then the
    // node being dropped.
    std::function<std::pair<TAdresse *, TAdresse *>(LinkTest &)> Build;
    Site Where;
    bool Linked;
    // The exact list of messages expected from the drop itself, in order. An empty list requires a
    // silent outcome, which matters for refusals that must not disturb the user.
    QStringList Messages;
};

// Cases of one table share the fixture, so nodes and accepted links pile up from case to case. A
// case must therefore build its own nodes and not count rows in absolute terms.
class LinkRuleTable : public LinkTest {
public:
    void Run(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            auto [node, partner] = c.Build(*this);
            // Cleared after Build, so a message raised by the set-up is not charged to the drop.
            F.Window.Messages.clear();
            // Also taken after Build: the baseline has to contain the set-up links, otherwise a
            // case with a Given would look as if the refused drop had written a row.
            const QByteArrayList rowsBefore = F.Rows("SELECT * FROM matricage");
            // EXPECT is used throughout so that one wrong case does not hide the results of those
            // after it.
            EXPECT_EQ(Drop(*node, *partner, c.Where), c.Linked) << c.Name;
            EXPECT_EQ(Linked(*node, *partner), c.Linked) << c.Name;
            EXPECT_EQ(F.Window.Messages, c.Messages) << c.Name;
            // A refused drop must leave the table as it was. For accepted drops the row is covered
            // by the consistency check at the end, which runs once over what the whole table left
            // behind.
            if (!c.Linked) {
                EXPECT_EQ(F.Rows("SELECT * FROM matricage"), rowsBefore) << c.Name;
            }
        }
        ExpectConsistent();
    }
};

// Functions of kinds 0 and 9 may share a CP channel, but a kind-6 function needs it free and then
// keeps others off. The order of linking decides the feedback: adding kind 6 to a used channel
// fails silently, while adding kind 0 to a channel held by kind 6 shows text 255, from either end.
TEST_F(LinkRuleTable, CpInputChannel)
{
    Run({
        {"second kind-0 function on a CP channel",
         [](LinkTest &t) {
             TVoieTrans &cp = t.Input(VoieKind::CP);
             t.Given(t.Function(0), cp, kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &cp};
         },
         Site::InputList, true, {}},
        {"kind-9 function on a linked CP channel",
         [](LinkTest &t) {
             TVoieTrans &cp = t.Input(VoieKind::CP);
             t.Given(t.Function(0), cp, kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(9), &cp};
         },
         Site::InputList, true, {}},
        {"kind-6 function on a free CP channel",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(6), &t.Input(VoieKind::CP)}; },
         Site::InputList, true, {}},
        {"kind-6 function on a linked CP channel",
         [](LinkTest &t) {
             TVoieTrans &cp = t.Input(VoieKind::CP);
             t.Given(t.Function(0), cp, kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(6), &cp};
         },
         Site::InputList, false, {}},
        {"kind-0 function on a CP channel that triggers a kind-6 function",
         [](LinkTest &t) {
             TVoieTrans &cp = t.Input(VoieKind::CP);
             t.Given(t.Function(6), cp, kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &cp};
         },
         Site::InputList, false, {TexteMulti(255)}},
        {"the same from the channel's list",
         [](LinkTest &t) {
             // Same set-up as the case before, with the pair reversed: the channel now receives
             // the drop, which checks that the rule does not depend on the end used.
             TVoieTrans &cp = t.Input(VoieKind::CP);
             t.Given(t.Function(6), cp, kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&cp, &t.Function(0)};
         },
         Site::ChannelList, false, {TexteMulti(255)}},
        {"a DM channel on a kind-0 function's tree item (the input list refuses it)",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &t.Input(VoieKind::DM)}; },
         Site::TreeOrPicture, false, {}},
        {"a DM channel on a kind-2 function's picture",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(2), &t.Input(VoieKind::DM)}; },
         Site::TreeOrPicture, true, {}},
    });
}

// A relay driven by a kind-5 function or a UGA accepts no other driver, and neither of these can
// join a relay already in use; functions of kinds 0 and 1 can share a DAS. The text depends on the
// end: a function dropped on a relay held by kind 5 gives 154 from the function's list but 174
// from the channel's.
TEST_F(LinkRuleTable, OutputChannel)
{
    Run({
        {"kind-5 function on an output channel linked to another node",
         [](LinkTest &t) {
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Function(0), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(5), &relais};
         },
         Site::OutputList, false, {TexteMulti(153)}},
        {"a function on an output channel a kind-5 function drives",
         [](LinkTest &t) {
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Function(5), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &relais};
         },
         Site::OutputList, false, {TexteMulti(154)}},
        {"the same from the channel's list",
         [](LinkTest &t) {
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Function(5), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&relais, &t.Function(0)};
         },
         Site::ChannelList, false, {TexteMulti(174)}},
        {"a function on an output channel a UGA drives",
         [](LinkTest &t) {
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Uga(), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &relais};
         },
         Site::OutputList, false, {TexteMulti(154)}},
        {"a UGA on an output channel linked to anything else",
         [](LinkTest &t) {
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Function(0), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Uga(), &relais};
         },
         Site::OutputList, false, {TexteMulti(160)}},
        {"a UGA on a free siren",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Uga(), &t.Output(VoieKind::Sirene)}; },
         Site::OutputList, true, {}},
        {"a second kind-0 function on a DAS",
         [](LinkTest &t) {
             TVoieTrans &das = t.Output(VoieKind::Das);
             t.Given(t.Function(0), das, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(1), &das};
         },
         Site::OutputList, true, {}},
        {"a UGA that drives a channel on the channel's list: another UGA (text 173)",
         [](LinkTest &t) {
             // The occupant and the newcomer are two different UGAs, since each call to Uga makes
             // one. Reusing the first would test a duplicate link instead.
             TVoieTrans &relais = t.Output(VoieKind::Relais);
             t.Given(t.Uga(), relais, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&relais, &t.Uga()};
         },
         Site::ChannelList, false, {TexteMulti(173)}},
        {"a kind-8 function on a DAS: the channel would, the function's outputs do not",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Output(VoieKind::Das), &t.Function(8)}; },
         Site::ChannelList, false, {}},
        {"an output channel on a kind-6 function's picture becomes one of its inputs",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(6), &t.Output(VoieKind::Das)}; },
         Site::TreeOrPicture, true, {}},
        {"a DAS on a kind-0 function's picture links it as an output",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &t.Output(VoieKind::Das)}; },
         Site::TreeOrPicture, true, {}},
    });
}

// The refusals here expect no message. Both ends have a say: the zone case with kind 2 fails on
// the function's side, the one with kind 4 on the zone's side, so testing a single end would miss
// one of them.
TEST_F(LinkRuleTable, FunctionsUgaAndZones)
{
    Run({
        {"kind-2 function drives a UGA",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(2), &t.Uga()}; },
         Site::OutputList, true, {}},
        {"kind-0 function may not drive a UGA",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &t.Uga()}; },
         Site::OutputList, false, {}},
        {"kind-5 function takes a kind-2 function as input",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(5), &t.Function(2)}; },
         Site::InputList, true, {}},
        {"kind-5 function refuses a kind-0 function as input",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(5), &t.Function(0)}; },
         Site::InputList, false, {}},
        {"kind-8 function drives a kind-7 function",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(8), &t.Function(7)}; },
         Site::OutputList, true, {}},
        {"a zone on a kind-0 function's list",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &t.Zone()}; },
         Site::InputList, true, {}},
        {"a kind-2 function on a zone: the function's input list takes no zone",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Zone(), &t.Function(2)}; },
         Site::TreeOrPicture, false, {}},
        {"a kind-5 function on a zone's tree item",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Zone(), &t.Function(5)}; },
         Site::TreeOrPicture, true, {}},
        {"a UGA on a zone",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Zone(), &t.Uga()}; },
         Site::TreeOrPicture, true, {}},
        {"a kind-4 function on a zone: the zone refuses it",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Zone(), &t.Function(4)}; },
         Site::TreeOrPicture, false, {}},
    });
}

// Each refusal here shows the same message, whichever end receives the drop. The restriction also
// spreads through a channel: once its first link is a function in this mode, a plain function is
// turned away.
TEST_F(LinkRuleTable, FilDeLEau)
{
    Run({
        {"fil de l'eau function takes one NS input channel",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(7, true), &t.Input(VoieKind::EntreeNS)}; },
         Site::InputList, true, {}},
        {"fil de l'eau function refuses a second input channel",
         [](LinkTest &t) {
             // The function is kept in a variable because the set-up link and the drop must
             // concern the same one, while the two input channels must differ.
             TFonction &f = t.Function(7, true);
             t.Given(f, t.Input(VoieKind::EntreeNS), kInputSide);
             return std::pair<TAdresse *, TAdresse *>{&f, &t.Input(VoieKind::EntreeNS)};
         },
         Site::InputList, false, {kFilDeLEau}},
        {"fil de l'eau function refuses a function input",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(7, true), &t.Function(0)}; },
         Site::InputList, false, {kFilDeLEau}},
        {"fil de l'eau function refuses a zone input",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(7, true), &t.Zone()}; },
         Site::InputList, false, {kFilDeLEau}},
        {"fil de l'eau function refuses a function output",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Function(7, true), &t.Function(0)}; },
         Site::OutputList, false, {kFilDeLEau}},
        {"a zone refuses a fil de l'eau function",
         [](LinkTest &t) { return std::pair<TAdresse *, TAdresse *>{&t.Zone(), &t.Function(7, true)}; },
         Site::TreeOrPicture, false, {kFilDeLEau}},
        {"a plain function refuses a channel whose first link is in fil de l'eau",
         [](LinkTest &t) {
             // The channel is an ordinary DAS that a plain kind-0 function could normally drive;
             // the earlier link alone makes the difference.
             TVoieTrans &das = t.Output(VoieKind::Das);
             t.Given(t.Function(7, true), das, kOutputSide);
             return std::pair<TAdresse *, TAdresse *>{&t.Function(0), &das};
         },
         Site::OutputList, false, {kFilDeLEau}},
    });
}

// Calls Link directly, without CanAccept, to show that the refusal lies in Link itself and holds
// for a channel as well as for a function partner.
TEST_F(LinkTest, LinksAcrossTwoCmsiAreRefusedWithAMessage)
{
    TCMSI &other = F.Cmsi(2);
    TFonction &function = Function(0);
    TVoieTrans &das = Channel(VoieDirection::Sortie, VoieKind::Das, &other);
    EXPECT_FALSE(TAdresse::Link(function, &das, kOutputSide));
    // Compared before the second attempt, since a further refusal could add to the list.
    EXPECT_EQ(F.Window.Messages, QStringList{LinkBook::CrossCmsiMessage()});
    EXPECT_FALSE(TAdresse::Link(function, &Function(2, false, &other), kInputSide));
    // A zone belongs to no CMSI.
    EXPECT_TRUE(TAdresse::Link(Function(0, false, &other), &Zone(), kInputSide));
    ExpectConsistent();
}

// The second attempt comes from the other end and with the other side, so the duplicate must be
// recognised as the same master and slave pair, not as the same call repeated.
TEST_F(LinkTest, LinkingTheSamePairTwiceAddsNothing)
{
    TFonction &function = Function(0);
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(zone, &function, kOutputSide));
    // Making the first link clears this flag. It is set again so that the check below proves the
    // duplicate did not mark the configuration as changed.
    Form.Saved = true;
    EXPECT_FALSE(TAdresse::Link(function, &zone, kInputSide));
    EXPECT_TRUE(Form.Saved);
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM matricage"), QByteArrayList{"1"});
    ExpectConsistent();
}

TEST_F(LinkTest, ALinkWritesOneRowMasterFirstAndBothEndsRecordIt)
{
    TFonction &function = Function(0);
    TVoieTrans &das = Output(VoieKind::Das);
    TVoieTrans &cp = Input(VoieKind::CP);
    // The side passed does not by itself name the master: called on the DAS with the output side,
    // Link still records the function as master.
    ASSERT_TRUE(TAdresse::Link(das, &function, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &cp, kInputSide));
    EXPECT_EQ(function.GetOutputs(), std::vector<TAdresse *>{&das});
    EXPECT_EQ(function.GetInputs(), std::vector<TAdresse *>{&cp});
    EXPECT_EQ(das.GetLinks(), std::vector<TAdresse *>{&function});
    // Builds the expected rows in the form F.Rows returns, columns joined by a bar. With ids 5 for
    // the function, 7 for the DAS and 8 for the CP, they are 5|7 and 8|5.
    const auto id = [](const TAdresse &n) { return QByteArray::number(n.GetId()); };
    QByteArrayList rows = F.Rows("SELECT AdresseMaitre, AdresseEsclave FROM matricage");
    QByteArrayList expected{id(function) + '|' + id(das), id(cp) + '|' + id(function)};
    // The query has no ORDER BY, so both lists are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(viewOf(function).Calls.contains(QStringLiteral("LinkAdded")));
    EXPECT_FALSE(Form.Saved);
    ExpectConsistent();
}

// Unlink removes the link at both ends at once and returns true only if it did something, so the
// second call of a pair returns false.
TEST_F(LinkTest, UnlinkingFromEitherEndDeletesTheRowOnce)
{
    TFonction &function = Function(0);
    TVoieTrans &cp = Input(VoieKind::CP);
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(function, &cp, kInputSide));
    ASSERT_TRUE(TAdresse::Link(function, &zone, kInputSide));
    // The list view's pair of calls: this end, then the other.
    EXPECT_TRUE(TAdresse::Unlink(function, &cp, true));
    EXPECT_FALSE(TAdresse::Unlink(cp, &function, false));
    // The zone is the master here, so its end is addressed with false, while the function reached
    // its own input with true in the call above.
    EXPECT_TRUE(TAdresse::Unlink(zone, &function, false));
    EXPECT_TRUE(function.GetInputs().empty());
    EXPECT_TRUE(F.Rows("SELECT * FROM matricage").isEmpty());
    ExpectConsistent();
}

// A plain function's output list: the function's own call deletes the row it drives, the
// partner's call from the other end then finds nothing left; the output side never reaches a
// partner of the input list.
TEST_F(LinkTest, APlainFunctionsOutputLinkGoesFromItsOutputSide)
{
    TFonction &function = Function(0);
    TVoieTrans &das = Output(VoieKind::Das);
    TFonction &next = Function(0);
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(function, &das, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &next, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &zone, kInputSide));

    // The zone is an input, so asking for the output side must change nothing: the call returns
    // false, and both the list entry and the row stay.
    EXPECT_FALSE(TAdresse::Unlink(function, &zone, false));
    EXPECT_EQ(function.GetInputs(), std::vector<TAdresse *>{&zone});
    EXPECT_EQ(F.Rows(linkRowsQuery(zone, function)), QByteArrayList{"1"});

    struct Partner {
        TAdresse *Node;
        bool PartnerFlag; // the partner's call: a channel deletes no row, a function its input
    };
    // The DAS and the next function need different flags for the return call, because the next
    // function holds this one among its inputs. The zone link stays in place throughout to show
    // that neither removal touches it.
    for (const Partner &p : {Partner{&das, false}, Partner{&next, true}}) {
        SCOPED_TRACE(p.Node->GetTypeLabel().toStdString());
        EXPECT_TRUE(TAdresse::Unlink(function, p.Node, false));
        EXPECT_EQ(F.Rows(linkRowsQuery(function, *p.Node)), QByteArrayList{"0"});
        EXPECT_FALSE(TAdresse::Unlink(*p.Node, &function, p.PartnerFlag));
        EXPECT_TRUE(LinkBook::Partners(*p.Node).empty());
    }
    EXPECT_TRUE(function.GetOutputs().empty());
    EXPECT_EQ(function.GetInputs(), std::vector<TAdresse *>{&zone});
    ExpectConsistent();
}

// Which ends report, by hand: an output channel of any kind to a report function; nothing else,
// whichever way round.
TEST_F(LinkTest, OnlyAnOutputChannelReportsAndOnlyToAReportFunction)
{
    TFonction &report = Function(FonctionKind::RepInf);
    TFonction &plain = Function(FonctionKind::Cp);
    TUGA &uga = Uga();
    TVoieTrans &das = Output(VoieKind::Das);
    TVoieTrans &siren = Output(VoieKind::Sirene);
    TVoieTrans &cp = Input(VoieKind::CP);
    TVoieTrans &command = Channel(VoieDirection::Commande, VoieKind::Alimentation);
    TZone &zone = Zone();
    // Hides the outer Case inside this test. Its members are references, so the table describes
    // the nodes above without copying them.
    struct Case {
        const char *Name;
        TAdresse &Channel;
        TAdresse &Function;
        bool Reports;
    };
    const Case cases[] = {
        {"DAS to the report function", das, report, true},
        {"siren to the report function", siren, report, true},
        {"CP input to the report function", cp, report, false},
        {"command channel to the report function", command, report, false},
        {"DAS to a plain function", das, plain, false},
        {"DAS to a UGA", das, uga, false},
        {"the report function to the DAS", report, das, false},
        {"a zone to the report function", zone, report, false},
    };
    // No link is made first: the answer must follow from the two nodes alone, so it can be asked
    // before a link exists.
    for (const Case &c : cases)
        EXPECT_EQ(LinkBook::ReportsTo(c.Channel, c.Function), c.Reports) << c.Name;
}

// A null partner means every link of the node. The flag is false, yet the DM channel on the input
// side is released too, so the flag does not narrow this form of the call.
TEST_F(LinkTest, UnlinkAllRemovesEveryLinkOnBothEnds)
{
    TFonction &function = Function(2);
    TVoieTrans &dm = Input(VoieKind::DM);
    TUGA &uga = Uga();
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(function, &dm, kInputSide));
    ASSERT_TRUE(TAdresse::Link(function, &uga, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(uga, &zone, kInputSide));
    EXPECT_TRUE(TAdresse::Unlink(function, nullptr, false));
    EXPECT_TRUE(dm.GetLinks().empty());
    EXPECT_EQ(uga.GetInputs(), std::vector<TAdresse *>{&zone});
    // Of three rows, the two that involve the function go. The link from the zone to the UGA
    // remains, as it belongs to a partner and not to the function.
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM matricage"), QByteArrayList{"1"});
    ExpectConsistent();
}

TEST_F(LinkTest, DeletingALinkedFunctionUnlinksItsPartners)
{
    TFonction &function = Function(0);
    TVoieTrans &das = Output(VoieKind::Das);
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(function, &das, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(function, &zone, kInputSide));
    // The rack is looked up while the function still exists. After the delete the function
    // reference is not used again; the checks look at its former partners.
    TRack &rack = *nodeAs<TRack>(function.GetParent());
    ASSERT_TRUE(TAdresse::DeleteChildConfirmed(rack, function.GetNumber()));
    EXPECT_TRUE(das.GetLinks().empty());
    EXPECT_TRUE(zone.GetLinks().empty());
    // Partners' views must be told as well, or an open list would still show the deleted function.
    EXPECT_TRUE(viewOf(das).Calls.contains(QStringLiteral("LinkRemoved")));
    ExpectConsistent();
}

// The database write decides: when it fails, memory must stay as it was, both for a new link and
// for a removal. The zone link has to be made before the failure is switched on, so that there is
// something to try to remove.
TEST_F(LinkTest, AFailedRowLeavesBothEndsUnlinked)
{
    TFonction &function = Function(0);
    TVoieTrans &das = Output(VoieKind::Das);
    TZone &zone = Zone();
    ASSERT_TRUE(TAdresse::Link(function, &zone, kInputSide));
    F.FailWrites("link");
    // Set so that the check after the failed calls shows that none of them marked the
    // configuration as changed.
    Form.Saved = true;
    EXPECT_FALSE(TAdresse::Link(function, &das, kOutputSide));
    EXPECT_FALSE(TAdresse::Unlink(function, &zone, true));
    EXPECT_FALSE(TAdresse::Unlink(function, nullptr, false));
    F.FailWrites("");
    EXPECT_TRUE(Form.Saved);
    EXPECT_TRUE(das.GetLinks().empty());
    EXPECT_EQ(function.GetInputs(), std::vector<TAdresse *>{&zone});
    EXPECT_FALSE(F.Window.Messages.isEmpty());
    ExpectConsistent();
}

// A report function holds the output channels it reports to among its inputs; the row names the
// channel as master, whichever end the link was made or is removed from.
TEST_F(LinkTest, AReportFunctionsOutputChannelComesAndGoesFromEitherEnd)
{
    TFonction &report = Function(6);
    TVoieTrans &relais = Output(VoieKind::Relais);
    // Channel first, then function, although the relay is an output channel. With a relay of id 12
    // and a function of id 9 the row reads 12|9, the reverse of a plain function driving a relay.
    const QByteArrayList row{QByteArray::number(relais.GetId()) + '|' + QByteArray::number(report.GetId())};
    const auto rows = [this] { return F.Rows("SELECT AdresseMaitre, AdresseEsclave FROM matricage"); };

    ASSERT_TRUE(TAdresse::Link(relais, &report, kOutputSide)); // dropped on the channel's list
    EXPECT_EQ(report.GetInputs(), std::vector<TAdresse *>{&relais});
    EXPECT_TRUE(report.GetOutputs().empty());
    EXPECT_EQ(rows(), row);
    // The position is saved before the reload, because it is needed to find the function again in
    // the new tree.
    const int position = report.GetNumber();
    const QStringList linked = describeTree(Form);
    ASSERT_TRUE(Form.LoadConfiguration());
    EXPECT_EQ(treeDifference(linked, describeTree(Form)), QString());
    TCMSI &cmsi = *Form.GetCmsi(1); // the tree was built anew
    TFonction &loaded = *nodeAs<TFonction>(cmsi.GetRack(2)->GetChild(position));
    TVoieTrans &loadedRelais = *cmsi.GetBus(1)->GetModule(1)->GetChannel(1);
    ASSERT_EQ(loaded.GetInputs(), std::vector<TAdresse *>{&loadedRelais});

    // The channel's list removes it as an output channel's list does: its own row, then the partner.
    EXPECT_TRUE(TAdresse::Unlink(loadedRelais, &loaded, true));
    EXPECT_FALSE(TAdresse::Unlink(loaded, &loadedRelais, false));
    EXPECT_TRUE(loaded.GetInputs().empty());
    EXPECT_TRUE(rows().isEmpty());

    // The function's input list, the other way round.
    ASSERT_TRUE(TAdresse::Link(loaded, &loadedRelais, kInputSide));
    // The expected row was built from the ids of the first tree, so this also shows that the ids
    // survive the reload.
    EXPECT_EQ(rows(), row);
    EXPECT_TRUE(TAdresse::Unlink(loaded, &loadedRelais, true));
    EXPECT_FALSE(TAdresse::Unlink(loadedRelais, &loaded, false));
    EXPECT_TRUE(loadedRelais.GetLinks().empty());
    EXPECT_TRUE(rows().isEmpty());
    ExpectConsistent();
}

// A project file may hold links that the rules refuse: they load as they are, each end holding
// its partner on the side the link table gives.
TEST_F(LinkTest, RowsTheRulesRefuseStillLoad)
{
    TFonction &cp = Function(0);
    TFonction &at = Function(8);
    TUGA &uga = Uga();
    TUGA &other = Uga();
    TVoieTrans &dm = Input(VoieKind::DM);
    TVoieTrans &das = Output(VoieKind::Das);
    TVoieTrans &siren = Output(VoieKind::Sirene);
    TZone &zone = Zone();
    // This link is legitimate and has to come first: it occupies the siren, which is the reason
    // the second UGA is refused in the last pair.
    ASSERT_TRUE(TAdresse::Link(uga, &siren, kOutputSide));
    // Pairs are written master first, in the column order of the table, so the same pair serves
    // the refused call and the inserted row.
    const std::pair<TAdresse *, TAdresse *> refused[] = {
        {&dm, &cp},       // a DM triggers CatB functions only
        {&uga, &das},     // a UGA drives sirens, relays and contacts only
        {&zone, &at},     // a zone does not trigger an AT function
        {&at, &das},      // an AT function drives masked functions only
        {&other, &siren}, // a siren takes one UGA
    };
    for (const auto &[master, slave] : refused) {
        // Link is called on the slave, so the side is the slave's: input for the DM and function
        // pair, output for the UGA and DAS pair.
        const int side = isFunctionOrUgaNode(*slave) ? kInputSide : kOutputSide;
        EXPECT_FALSE(TAdresse::Link(*slave, master, side)) << master->TreeText().toStdString();
        // Written straight to the table, bypassing the rules, to imitate a file that already holds
        // such a link. Nothing in memory knows of it until the reload.
        F.Execute("INSERT INTO matricage VALUES (" + QByteArray::number(master->GetId()) + ", " +
                  QByteArray::number(slave->GetId()) + ");");
    }
    ASSERT_TRUE(Form.LoadConfiguration());
    // One accepted link plus five forced rows: loading must neither drop a refused row nor add
    // one.
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM matricage"), QByteArrayList{"6"});
    ExpectConsistent(); // every row is a link in memory, seen from both ends
}

// Builds a chain of three links, DM to function to UGA to relay, so that the function and the UGA
// each have a master and a slave. A loader that confused the two columns would swap their input
// and output lists.
TEST_F(LinkTest, AfterLoadingInputsAreTheMastersAndOutputsTheSlaves)
{
    TFonction &function = Function(2);
    TVoieTrans &dm = Input(VoieKind::DM);
    TUGA &uga = Uga();
    TVoieTrans &relais = Output(VoieKind::Relais);
    ASSERT_TRUE(TAdresse::Link(function, &dm, kInputSide));
    ASSERT_TRUE(TAdresse::Link(function, &uga, kOutputSide));
    ASSERT_TRUE(TAdresse::Link(uga, &relais, kOutputSide));
    // Kept as text because the nodes themselves are replaced by the reload; comparing descriptions
    // is what makes the two trees comparable.
    const QStringList before = describeTree(Form);
    ASSERT_TRUE(Form.LoadConfiguration());
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    ExpectConsistent();
}

} // namespace
