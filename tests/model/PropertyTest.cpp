/*
 * Drives a form through 180 random edits per seed and checks after each one that tree and database
 * still agree. The test body sets the window's answer, now and then a write failure, and takes a
 * snapshot; then it calls Step, which draws an edit and finds its nodes through Nodes, OneOf and
 * Any. Form.Saved connects the two: it is set to true before the edit, and if it is still true
 * afterwards the tree must equal the snapshot. At the end the configuration is loaded again and
 * compared with the tree that the edits built.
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

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace {

// Seeded random sequences of edits, as an installer would make them, each followed by the
// consistency check; at the end the tree is rebuilt from the database and must come back the same.
class PropertyTest : public ::testing::TestWithParam<unsigned> {
protected:
    // F must stay ahead of Form: members are initialised in declaration order, and Form is bound
    // to an object that F supplies.
    ModelFixture F;
    TForm1 &Form = F.Form();
    // The choices all draw from this one generator, so a seed replays the same sequence in a given
    // build. Adding or removing a draw shifts the choices after it.
    std::mt19937 Random{GetParam()};

    // Both bounds are included, and low must not exceed high.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    // Collects matching nodes depth first, a parent before its children, CMSI trees before ECS
    // trees. The order follows the slots and not pointer values, so an index from Pick means the
    // same node on a replay.
    std::vector<TAdresse *> Nodes(std::initializer_list<NodeType> types)
    {
        std::vector<TAdresse *> out;
        std::function<void(TAdresse &)> walk = [&](TAdresse &node) {
            if (std::find(types.begin(), types.end(), node.GetType()) != types.end())
                out.push_back(&node);
            // A UGA fills four slots of its rack with the same pointer; the set makes the walk
            // enter it once. A fresh set per node is enough, as it covers repeats within one
            // parent's slots.
            std::set<TAdresse *> seen;
            for (TAdresse *child : node.GetSlots()) {
                if (child && seen.insert(child).second)
                    walk(*child);
            }
        };
        for (const NodePtr &root : Form.TabCMSI)
            if (root)
                walk(*root);
        for (const NodePtr &root : Form.TabECS)
            if (root)
                walk(*root);
        return out;
    }

    TAdresse *OneOf(const std::vector<TAdresse *> &nodes)
    {
        // Null stands for "no candidate"; without the test, Pick would be given the range 0 to -1.
        return nodes.empty() ? nullptr : nodes[static_cast<std::size_t>(Pick(0, static_cast<int>(nodes.size()) - 1))];
    }

    TAdresse *Any(std::initializer_list<NodeType> types) { return OneOf(Nodes(types)); }

    // A kind first, then a node of it: channels outnumber everything else.
    TAdresse *AnyLinkable()
    {
        static const NodeType kinds[] = {NodeType::Fonction, NodeType::UGA, NodeType::Voie, NodeType::Zone};
        // A kind without nodes costs one try, so the result can be null although another kind has
        // nodes. Callers have to check for it.
        for (int tries = 0; tries < 4; ++tries) {
            if (TAdresse *node = Any({kinds[Pick(0, 3)]}))
                return node;
        }
        return nullptr;
    }

    // One random edit; returns its name for the failure report.
    QString Step()
    {
        using T = NodeType;
        // Eighteen equally likely values. Repeated labels give an edit more weight: linking gets 4
        // of 18 and adding a function 2 of 18. Value 17 lands in default.
        switch (Pick(0, 17)) {
        case 0:
            Form.AddCmsi(Pick(1, 5));
            return QStringLiteral("add CMSI");
        case 1:
            Form.AddEcs(Pick(1, 10));
            return QStringLiteral("add ECS");
        case 2:
            if (auto *cmsi = nodeAs<TCMSI>(Any({T::CMSI}))) {
                if (Chance(70))
                    cmsi->AddRack();
                else if (cmsi->GetRack(0))
                    removeRackZero(*cmsi);
                else
                    cmsi->CreateRackZero();
            }
            return QStringLiteral("rack");
        case 3:
            if (auto *bus = nodeAs<TBus>(Any({T::Bus})))
                bus->AddModule();
            return QStringLiteral("add module");
        case 4:
        case 5:
            if (auto *rack = nodeAs<TRack>(Any({T::Rack}))) {
                const int capacity = rack->GetCapacity();
                // Position 0 leaves the choice to the rack. Otherwise the start is the first slot
                // of a block of four: a capacity of 32 gives Pick(0, 7) * 4 + 1, so 1, 5 and so on
                // up to 29. The capacity must be at least 4 for the range to be valid.
                if (Chance(30))
                    rack->AddUGA(Chance(50) ? 0 : Pick(0, capacity / 4 - 1) * 4 + 1);
                else
                    rack->AddFonction(Chance(50) ? 0 : Pick(1, capacity));
            }
            return QStringLiteral("add function");
        case 6:
            if (auto *ecs = nodeAs<TECS>(Any({T::ECS})))
                ecs->AddZone(Chance(50) ? 0 : Pick(1, 40));
            return QStringLiteral("add zone");
        case 7:
            if (TAdresse *node = Any({T::RTX4, T::Rack, T::Fonction, T::UGA, T::Zone}))
                TAdresse::DeleteChildConfirmed(*node->GetParent(), node->GetNumber());
            return QStringLiteral("delete");
        case 8:
            if (Chance(20)) {
                if (TAdresse *root = Any({T::CMSI, T::ECS}))
                    Form.DeleteRoot(*root);
            } else if (TAdresse *bus = Any({T::Bus})) {
                TAdresse::DeleteChildren(*bus);
            }
            return QStringLiteral("delete subtree");
        case 9:
            if (TAdresse *module = Any({T::RTX4})) {
                if (Chance(50)) {
                    if (TAdresse *bus = Any({T::Bus}))
                        TAdresse::AcceptDrop(*bus, module);
                } else if (TAdresse *target = Any({T::RTX4})) {
                    // Target and module are drawn independently, so a module can also be dropped
                    // on itself.
                    TAdresse::AcceptDrop(*target, module);
                }
            }
            return QStringLiteral("move module");
        case 10:
            // A function or UGA dropped where a drop is offered: a rack, a function or a UGA.
            if (TAdresse *unit = Any({T::Fonction, T::UGA})) {
                std::vector<TAdresse *> targets;
                for (TAdresse *target : Nodes({T::Rack, T::Fonction, T::UGA})) {
                    if (TAdresse::CanAccept(*target, unit, false, false))
                        targets.push_back(target);
                }
                if (!targets.empty())
                    TAdresse::AcceptDrop(*OneOf(targets), unit);
            }
            return QStringLiteral("move function");
        case 11:
            // The channel editor: unlink, then the new mode.
            if (auto *channel = nodeAs<TVoieTrans>(Any({T::Voie}))) {
                static const std::pair<int, int> modes[] = {
                    {VoieDirection::Entree, VoieKind::DM},   {VoieDirection::Entree, VoieKind::CP},
                    {VoieDirection::Entree, VoieKind::EntreeNS}, {VoieDirection::Entree, VoieKind::AlarmeTech},
                    {VoieDirection::Sortie, VoieKind::Das},  {VoieDirection::Sortie, VoieKind::Sirene},
                    {VoieDirection::Sortie, VoieKind::Relais}, {VoieDirection::Sortie, VoieKind::ContactAux},
                    {VoieDirection::Commande, VoieKind::Alimentation},
                };
                if (TAdresse::Unlink(*channel, nullptr, false)) {
                    // The upper bound 8 matches the nine modes above; a mode added to the list is
                    // not drawn until the bound is raised.
                    const auto &[direction, kind] = modes[Pick(0, 8)];
                    F.Configure(*channel, direction, kind, Pick(0, 2));
                    // The test demands an unchanged tree while Form.Saved is still true, so a
                    // change made through the fixture has to be reported here.
                    Form.MarkModified();
                }
            }
            return QStringLiteral("configure channel");
        case 12:
            // The function editor: unlink, then the new kind.
            if (auto *function = nodeAs<TFonction>(Any({T::Fonction}))) {
                // Unlink is evaluated first, so a function in rack 0 still goes through it and
                // only the change of kind is held back.
                if (TAdresse::Unlink(*function, nullptr, false) && function->GetParent()->GetNumber() != 0)
                {
                    F.SetKind(*function, Pick(0, 9));
                    Form.MarkModified();
                }
            }
            return QStringLiteral("function kind");
        case 13:
        case 14:
        case 15:
        case 16: {
            // Mostly a drop the site offers; now and then any pair, for the refusals.
            TAdresse *node = AnyLinkable();
            if (!node)
                return QStringLiteral("link");
            const int site = Pick(0, 2);
            const bool input = site == kInputSide;
            const bool output = site == kOutputSide;
            std::vector<TAdresse *> partners;
            for (TAdresse *partner : Nodes({T::Fonction, T::UGA, T::Voie, T::Zone})) {
                // Chance comes first, so about one partner in ten gets in without CanAccept being
                // asked, possibly the node itself. The draw is made per candidate.
                if (Chance(10) || TAdresse::CanAccept(*node, partner, input, output))
                    partners.push_back(partner);
            }
            if (partners.empty())
                return QStringLiteral("link");
            TAdresse *partner = OneOf(partners);
            if (site == 2)
                TAdresse::AcceptDrop(*node, partner);
            else
                TAdresse::Link(*node, partner, site);
            return QStringLiteral("link");
        }
        default:
            if (TAdresse *node = AnyLinkable()) {
                const auto partners = LinkBook::Partners(*node);
                // A null partner is passed in 20 of 100 cases and also when the node has no links,
                // so unlinking an unlinked node is exercised too.
                if (Chance(20) || partners.empty())
                    TAdresse::Unlink(*node, nullptr, false);
                else
                    TAdresse::Unlink(*node, OneOf(partners), Chance(50));
            }
            return QStringLiteral("unlink");
        }
    }
};

TEST_P(PropertyTest, RandomEditsKeepTreeAndDatabaseInStep)
{
    static const QByteArray failures[] = {"insert", "update", "delete", "link"};
    // One root of each sort exists from the start, so the first edits already have something to
    // work on.
    F.Cmsi(1);
    F.Ecs(1);
    for (int i = 0; i < 180; ++i) {
        F.Window.Answer = Chance(80);
        // Now and then the database refuses a kind of write for one edit.
        const bool failing = Chance(8);
        if (failing)
            F.FailWrites(failures[Pick(0, 3)]);
        const QStringList before = describeTree(Form);
        // Set after the snapshot and right before the edit, so that a false value afterwards can
        // only come from Step.
        Form.Saved = true;
        const QString step = Step();
        if (failing)
            F.FailWrites("");
        // Whatever changed the tree wrote to the database and marked the configuration unsaved;
        // a refused write changed nothing.
        if (Form.Saved) {
            // The check runs one way only: an edit that marked the form as unsaved may still have
            // left the tree as it was.
            EXPECT_EQ(treeDifference(before, describeTree(Form)), QString())
                << "step " << i << ": " << step.toStdString();
        }
        const QStringList problems = checkConsistency(Form, F);
        // Stops at the first inconsistency, since later edits would build on a broken state. The
        // step number and name tell which edit caused it.
        ASSERT_TRUE(problems.isEmpty()) << "step " << i << " (" << step.toStdString()
                                        << "):\n" << problems.join(u'\n').toStdString();
    }
    // Must be taken before LoadConfiguration, which rebuilds the tree that describeTree reads.
    const QStringList built = describeTree(Form);
    // Messages from the random edits are dropped, so whatever is found after the load comes from
    // the load itself.
    F.Window.Messages.clear();
    ASSERT_TRUE(Form.LoadConfiguration());
    EXPECT_TRUE(F.Window.Messages.isEmpty()) << F.Window.Messages.join(u'\n').toStdString();
    EXPECT_EQ(treeDifference(built, describeTree(Form)), QString());
    const QStringList problems = checkConsistency(Form, F);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Each seed is a test of its own with a new fixture, which makes 4 times 180, or 720 edits.
INSTANTIATE_TEST_SUITE_P(Seeds, PropertyTest, ::testing::Values(11u, 23u, 37u, 51u));

} // namespace
