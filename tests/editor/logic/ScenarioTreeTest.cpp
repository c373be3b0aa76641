/*
 * Builds small link graphs and compares the two trees that ScenarioTree makes from a start node:
 * effects follow links from master to slave, causes follow them back. The trees are compared as
 * text, one line per row, indented by depth. Wiring goes through the fixture without the editor's
 * rules, so cycles and repeated diamonds are possible. The order of the Wire calls matters, since
 * children are expected in the order their links were made. Functions are numbered as they are
 * created, the first being 2-1, so creation order matters too.
 */
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "PageFixture.h"
#include "ScenarioTree.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Small link graphs, wired as a load would make them, and the two trees of the viewer as text.
class ScenarioTreeTest : public ::testing::Test {
protected:
    PageFixture P;

    TFonction &Function(const char *name, int kind = 0)
    {
        TFonction &function = P.Function(kind);
        P.Name(function, QString::fromUtf8(name));
        return function;
    }
    // "[icon] caption" at a depth, with the kind text after three blanks.
    static QString Line(int depth, int icon, const QString &caption, const QString &kind)
    {
        // Must match the format of ScenarioTree::Dump character for character. Depth 1, icon 9
        // gives two blanks, "[9] ", the caption, three blanks and the kind. The icons expected in
        // these tests are 12 for the start node, 9 for a function, 10 for a UGA, 11 for a zone, 6
        // for an input channel and 7 for an output channel.
        return QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("[%1] ").arg(icon) + caption +
               QStringLiteral("   ") + kind + QLatin1Char('\n');
    }
    // Only the first line of a tree carries this prefix; the lines below show the bare caption.
    static QString Effects(const QString &caption) { return TexteMulti(181) + caption; }
    static QString Causes(const QString &caption) { return TexteMulti(182) + caption; }

    const QString Fn = TexteMulti(144); // the kind text of a kind-0 function
};

QString fn(const char *rest)
{
    // The rest is the number and, for a named node, the label after " : ", as in "2-1 : F".
    return TexteMulti(47) + QString::fromUtf8(rest);
}

QString voie(const char *rest)
{
    return TexteMulti(44) + QString::fromUtf8(rest);
}

// The graph is input to F, F to output and UGA, UGA to G. The output comes before the UGA because
// it was wired first, and G is one level deeper because it is reached only through the UGA.
TEST_F(ScenarioTreeTest, AnInputChannelLeadsThroughItsFunctionToOutputsAndUga)
{
    TVoieTrans &input = P.Input(VoieKind::DM);
    P.Name(input, QStringLiteral("Bouton"));
    TFonction &f = Function("F");
    TFonction &g = Function("G");
    TVoieTrans &output = P.Output(VoieKind::Das);
    P.Name(output, QStringLiteral("Volet"));
    TUGA &uga = P.Uga();
    P.Wire(input, f);
    P.Wire(f, output);
    P.Wire(f, uga);
    P.Wire(uga, g);

    const ScenarioTree tree(input);
    EXPECT_EQ(tree.Title(), TexteMulti(180) + voie("1 : Bouton"));
    EXPECT_EQ(ScenarioTree::Dump(tree.Effects()),
              Line(0, 12, Effects(voie("1 : Bouton")), TexteMulti(167)) + Line(1, 9, fn("2-1 : F"), Fn) +
                  Line(2, 7, voie("1 : Volet"), TexteMulti(163)) + Line(2, 10, TexteMulti(48) + "2-1", "UGA") +
                  Line(3, 9, fn("2-2 : G"), Fn));
    // Nothing drives the input channel, so its causes are just its own line, which is not the same
    // as an empty tree.
    EXPECT_EQ(ScenarioTree::Dump(tree.Causes()), Line(0, 12, Causes(voie("1 : Bouton")), TexteMulti(167)));
    EXPECT_FALSE(tree.EffectsCut());
    EXPECT_FALSE(tree.CausesCut());

    // From the UGA: G below it; its causes the function and the channel above that.
    const ScenarioTree fromUga(uga);
    // Starting in the middle shows that each direction is followed separately: the output channel,
    // another effect of F, appears in neither tree.
    EXPECT_EQ(ScenarioTree::Dump(fromUga.Effects()),
              Line(0, 12, Effects(TexteMulti(48) + "2-1"), "UGA") + Line(1, 9, fn("2-2 : G"), Fn));
    EXPECT_EQ(ScenarioTree::Dump(fromUga.Causes()), Line(0, 12, Causes(TexteMulti(48) + "2-1"), "UGA") +
                                                        Line(1, 9, fn("2-1 : F"), Fn) +
                                                        Line(2, 6, voie("1 : Bouton"), TexteMulti(167)));
}

// The link to F exists, yet the effects stop at the channel's own line and the causes have no line
// at all. F leaves the channel out of its causes too, so the link is ignored from both ends.
TEST_F(ScenarioTreeTest, APositionCheckInputShowsItselfAndNothingBelow)
{
    TVoieTrans &cp = P.Input(VoieKind::CP);
    TFonction &f = Function("F");
    P.Wire(cp, f);
    const ScenarioTree tree(cp);
    EXPECT_EQ(ScenarioTree::Dump(tree.Effects()), Line(0, 12, Effects(voie("1")), TexteMulti(168)));
    EXPECT_TRUE(tree.Causes().empty());
    // Seen from the function, a position check is no cause either.
    EXPECT_EQ(ScenarioTree::Dump(ScenarioTree(f).Causes()), Line(0, 12, Causes(fn("2-1 : F")), Fn));
}

// The zone's functions have depth 0, the same as the zone's own line, and what they drive starts
// at depth 1. The zone's rows are therefore several top-level rows and not one root with children.
TEST_F(ScenarioTreeTest, AZonesFunctionsFollowItAtItsOwnLevel)
{
    TZone &zone = P.Zone();
    P.Name(zone, QStringLiteral("Hall"));
    TFonction &a = Function("A");
    TFonction &b = Function("B");
    TVoieTrans &output = P.Output(VoieKind::Sirene);
    P.Wire(zone, a);
    P.Wire(zone, b);
    P.Wire(a, output);
    const QString zoneLine = TexteMulti(49) + "1 : Hall";
    const ScenarioTree tree(zone);
    EXPECT_EQ(ScenarioTree::Dump(tree.Effects()), Line(0, 12, Effects(zoneLine), TexteMulti(178)) +
                                                      Line(0, 9, fn("2-1 : A"), Fn) +
                                                      Line(1, 7, voie("1"), TexteMulti(164)) +
                                                      Line(0, 9, fn("2-2 : B"), Fn));
    EXPECT_EQ(ScenarioTree::Dump(tree.Causes()), Line(0, 12, Causes(zoneLine), TexteMulti(178)));
}

// The zone is wired before the input channel and so is listed first, although its kind and icon
// differ.
TEST_F(ScenarioTreeTest, AFunctionsCausesFollowItsInputList)
{
    TFonction &f = Function("F");
    TZone &zone = P.Zone();
    TVoieTrans &input = P.Input(VoieKind::EntreeNS);
    P.Wire(zone, f);
    P.Wire(input, f);
    EXPECT_EQ(ScenarioTree::Dump(ScenarioTree(f).Causes()), Line(0, 12, Causes(fn("2-1 : F")), Fn) +
                                                                Line(1, 11, TexteMulti(49) + "1", TexteMulti(178)) +
                                                                Line(1, 6, voie("1"), TexteMulti(169)));
}

TEST_F(ScenarioTreeTest, AnOutputChannelsCausesAreTheNodesThatDriveIt)
{
    // The report function is driven by the output channel: an effect of it, never a cause.
    TFonction &f = Function("F");
    TFonction &report = Function("R", 6);
    TVoieTrans &output = P.Output(VoieKind::Das);
    P.Wire(f, output);
    P.Wire(output, report);
    // The effects of the output end at its own line although a link leads on to R. Seen from R the
    // same link is followed, through the output and back to F, so the two directions are not
    // mirror images.
    const ScenarioTree tree(output);
    EXPECT_EQ(ScenarioTree::Dump(tree.Causes()),
              Line(0, 12, Causes(voie("1")), TexteMulti(163)) + Line(1, 9, fn("2-1 : F"), Fn));
    EXPECT_EQ(ScenarioTree::Dump(tree.Effects()), Line(0, 12, Effects(voie("1")), TexteMulti(163)));
    EXPECT_EQ(ScenarioTree::Dump(ScenarioTree(report).Causes()), Line(0, 12, Causes(fn("2-2 : R")), TexteMulti(150)) +
                                                                      Line(1, 7, voie("1"), TexteMulti(163)) +
                                                                      Line(2, 9, fn("2-1 : F"), Fn));
}

// A node is left out only when it is already on the path from the start, not because it was shown
// elsewhere. The effects run F, G, H, and both links back to F end there. In the causes G appears
// twice, once above H and once directly above F, because those are two different paths.
TEST_F(ScenarioTreeTest, ACycleEndsWhereItCloses)
{
    TFonction &f = Function("F");
    TFonction &g = Function("G");
    TFonction &h = Function("H");
    P.Wire(f, g);
    P.Wire(g, h);
    P.Wire(h, f);
    P.Wire(g, f);
    const ScenarioTree tree(f);
    EXPECT_EQ(ScenarioTree::Dump(tree.Effects()), Line(0, 12, Effects(fn("2-1 : F")), Fn) +
                                                      Line(1, 9, fn("2-2 : G"), Fn) + Line(2, 9, fn("2-3 : H"), Fn));
    EXPECT_EQ(ScenarioTree::Dump(tree.Causes()), Line(0, 12, Causes(fn("2-1 : F")), Fn) +
                                                     Line(1, 9, fn("2-3 : H"), Fn) + Line(2, 9, fn("2-2 : G"), Fn) +
                                                     Line(1, 9, fn("2-2 : G"), Fn));
}

TEST_F(ScenarioTreeTest, ADiamondShowsEachPathUntilTheLineLimitThenAMarker)
{
    TFonction &top = Function("T");
    TFonction &left = Function("L");
    TFonction &right = Function("R");
    TFonction &bottom = Function("B");
    P.Wire(top, left);
    P.Wire(top, right);
    P.Wire(left, bottom);
    P.Wire(right, bottom);
    const QString full = Line(0, 12, Effects(fn("2-1 : T")), Fn) + Line(1, 9, fn("2-2 : L"), Fn) +
                         Line(2, 9, fn("2-4 : B"), Fn) + Line(1, 9, fn("2-3 : R"), Fn) + Line(2, 9, fn("2-4 : B"), Fn);
    // The full tree has five lines, with B shown under both L and R, so a limit of 5 is just
    // enough and nothing is cut.
    EXPECT_EQ(ScenarioTree::Dump(ScenarioTree(top, 5).Effects()), full);
    EXPECT_FALSE(ScenarioTree(top, 5).EffectsCut());

    const ScenarioTree cut(top, 4);
    EXPECT_TRUE(cut.EffectsCut());
    // Four lines fit, and the marker takes the place of the second B, at its depth, with icon 0
    // and no kind text. It comes on top of the limit, so five lines are printed in all.
    EXPECT_EQ(ScenarioTree::Dump(cut.Effects()),
              Line(0, 12, Effects(fn("2-1 : T")), Fn) + Line(1, 9, fn("2-2 : L"), Fn) + Line(2, 9, fn("2-4 : B"), Fn) +
                  Line(1, 9, fn("2-3 : R"), Fn) + QStringLiteral("    [0] ") + ScenarioTree::CutCaption(4) +
                  QLatin1Char('\n'));
    // Each tree is measured against the limit by itself: T has no causes, so its one line fits
    // even though the effects were cut.
    EXPECT_FALSE(cut.CausesCut());
}

// Lines of a tree, the marker included.
int countLines(const std::vector<ScenarioRow> &rows)
{
    int lines = 0;
    // Counts each row once and adds the rows below it, to any depth.
    for (const ScenarioRow &row : rows)
        lines += 1 + countLines(row.Children);
    return lines;
}

TEST_F(ScenarioTreeTest, DiamondsThatMultiplyPathsStopAtTheLimit)
{
    // Fourteen diamonds in a row: 16384 paths from the first function to the last.
    TFonction *join = &Function("J");
    TFonction &start = *join;
    // Each round adds a left, a right and a next function, so 43 functions are enough for 2 to the
    // power of 14 paths. Without a limit the tree would grow with the paths and not with the
    // nodes.
    for (int layer = 0; layer < 14; ++layer) {
        TFonction &left = P.Function(0);
        TFonction &right = P.Function(0);
        TFonction &next = P.Function(0);
        P.Wire(*join, left);
        P.Wire(*join, right);
        P.Wire(left, next);
        P.Wire(right, next);
        join = &next;
    }
    const ScenarioTree tree(start);
    EXPECT_TRUE(tree.EffectsCut());
    // The extra line is the marker, which countLines includes and the limit does not.
    EXPECT_EQ(countLines(tree.Effects()), ScenarioTree::kDefaultLineLimit + 1);
    const ScenarioTree fromEnd(*join);
    EXPECT_TRUE(fromEnd.CausesCut());
    EXPECT_EQ(countLines(fromEnd.Causes()), ScenarioTree::kDefaultLineLimit + 1);
    // The last function drives nothing, so its effects are one line, however large its causes are.
    EXPECT_EQ(countLines(fromEnd.Effects()), 1);
}

// A CMSI is not a node the viewer can start from, so the title is empty as well; an empty title
// and empty trees are the answer, not an error.
TEST_F(ScenarioTreeTest, OtherNodesHaveNoTitleAndNoTrees)
{
    const ScenarioTree tree(P.Cmsi);
    EXPECT_TRUE(tree.Title().isEmpty());
    EXPECT_TRUE(tree.Effects().empty());
    EXPECT_TRUE(tree.Causes().empty());
    // A channel that is not configured has a title but no line.
    TVoieTrans &channel = *P.F.Module(P.Cmsi, 1).GetChannel(2);
    const ScenarioTree unused(channel);
    // The title needs only the channel's number, so it is there even when the channel has no
    // direction or kind to follow.
    EXPECT_EQ(unused.Title(), TexteMulti(180) + voie("2"));
    EXPECT_TRUE(unused.Effects().empty());
    EXPECT_TRUE(unused.Causes().empty());
}

} // namespace
