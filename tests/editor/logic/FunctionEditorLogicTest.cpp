/*
 * Checks what the function editor shows and writes for functions, UGAs and the rack 0 function,
 * without a database. The helpers build a record, load it into a logic for the chosen kind of
 * element and turn the visible groups into text. The tests then select types or move the bars and
 * look at the effect on the groups, limits, captions and the resulting change. Type ids and list
 * positions are different numbers throughout.
 */
#include "FunctionEditorLogic.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

using Element = FunctionEditorLogic::Element;
using Groups = FunctionEditorLogic::Groups;
using Option = FunctionEditorLogic::Option;

// The position gives the type id, starting at 1, so the order must not change: UGA is ninth and
// has id 9. The bytes \xE9 are é in code page 1252. Where an e follows, the literal is split,
// because e is a hexadecimal digit and would be read as part of the escape.
const QByteArrayList kTypeNames = {"Commande par rupture", "Compartimentage", "Sous-compartimentage",
                                   "Fonction standard", "UGA IGH", "Commande UGA cat\xE9gorie B",
                                   "Commande sur bouton", "Report d'information", "UGA", "Fonction masqu\xE9" "e",
                                   "R\xE9serv\xE9" "e", "Alarme technique", "Commande moteur"};

// The address 1 makes the record count as an existing row; with -1 the type would not be read.
TInfoFonct record(int type, int delay = 0)
{
    TInfoFonct r;
    r.Adresse = 1;
    r.IDTypeFonction = type;
    r.Temporisation = delay;
    return r;
}

FunctionEditorLogic loaded(Element element, const TInfoFonct &r)
{
    FunctionEditorLogic logic(element, kTypeNames);
    logic.Load(r);
    return logic;
}

// Comparing text makes a failure name the group that differs. The marker %10 is safe next to %1,
// since QString::arg reads markers of two digits.
QString describe(const Groups &g)
{
    return QStringLiteral("type=%1 option=%2 synthese=%3 bloc=%4 tempo=%5 delay=%6 duration=%7 conform=%8 comuga=%9 mask=%10")
        .arg(g.TypeShown)
        .arg(g.OptionShown)
        .arg(g.SyntheseShown)
        .arg(g.BlocShown)
        .arg(g.TempoShown)
        .arg(g.DelayRowShown)
        .arg(g.DurationRowShown)
        .arg(g.ConformShown)
        .arg(g.ComUgaShown)
        .arg(g.MaskShown);
}

} // namespace

TEST(FunctionEditorLogicTest, TypeListOffersWhatEachElementMayBe)
{
    FunctionEditorLogic function(Element::Function, kTypeNames);
    QList<int> ids;
    for (const auto &entry : function.Types())
        ids.append(entry.TypeId);
    // Types 9 and 10 belong to the UGA and rack 0 elements and 11 is offered to none of the three,
    // so position 8 jumps to type 12.
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 12, 13}));
    EXPECT_EQ(function.Types()[8].Name, QStringLiteral("Alarme technique"));

    FunctionEditorLogic uga(Element::Uga, kTypeNames);
    ASSERT_EQ(uga.Types().size(), 1u);
    EXPECT_EQ(uga.Types()[0].TypeId, 9);
    FunctionEditorLogic masked(Element::RackZeroFunction, kTypeNames);
    ASSERT_EQ(masked.Types().size(), 1u);
    EXPECT_EQ(masked.Types()[0].Name, QStringLiteral("Fonction masquée"));
}

// What each type shows, and the limits of the bars, written out from the layouts by hand.
TEST(FunctionEditorLogicTest, LayoutOfEachTypeAndElement)
{
    struct Case {
        const char *Name;
        Element Kind;
        int StoredType;
        int StoredDelay;
        int Index;
        Groups Shown;
        int DelayMax;
        int DurationMin;
        int DelayText;
    };
    //                              type   option synth  bloc   tempo  delay  durat  conf   comuga mask
    const Groups standard{true, false, false, true, false, true, true, false, false, false};
    const Groups standardOption{true, true, false, true, false, true, true, false, false, false};
    const Groups duration{true, false, true, false, true, false, true, false, false, false};
    const Groups ugaCommand{true, false, true, false, false, true, true, false, true, false};
    const Groups plain{true, false, true, false, false, true, true, false, false, false};
    // Used for type 13, which has no layout rule of its own: when the editor opens on it, the
    // groups stay as designed.
    const Groups design{true, true, true, true, true, true, true, false, false, false};
    const Groups ugaDelay{true, false, true, false, true, true, true, true, false, false};
    const Groups mask{false, false, true, true, false, true, true, false, false, true};
    // The delay maximum of a UGA depends on the stored delay, not only on the type: 30 opens with
    // a limit of 30, while 31 opens with 120, so that the stored value is not cut.
    const Case cases[] = {
        {"rupture", Element::Function, 1, 0, 0, standard, 120, 0, 81},
        {"compartimentage", Element::Function, 2, 0, 1, standardOption, 120, 0, 81},
        {"sous-compartimentage", Element::Function, 3, 0, 2, standard, 120, 0, 81},
        {"standard", Element::Function, 4, 0, 3, standardOption, 120, 0, 81},
        {"UGA IGH", Element::Function, 5, 0, 4, duration, 120, 30, 80},
        {"UGA command", Element::Function, 6, 0, 5, ugaCommand, 120, 0, 81},
        {"button", Element::Function, 7, 0, 6, plain, 120, 0, 81},
        {"report", Element::Function, 8, 0, 7, plain, 120, 0, 81},
        {"technical alarm", Element::Function, 12, 0, 8, plain, 120, 0, 81},
        {"motor: no rule", Element::Function, 13, 0, 9, design, 120, 0, 81},
        {"UGA conform", Element::Uga, 9, 30, 0, ugaDelay, 30, 30, 80},
        {"UGA not conform", Element::Uga, 9, 31, 0, ugaDelay, 120, 30, 80},
        {"rack 0", Element::RackZeroFunction, 10, 0, 0, mask, 120, 0, 81},
    };
    for (const Case &c : cases) {
        const FunctionEditorLogic logic = loaded(c.Kind, record(c.StoredType, c.StoredDelay));
        EXPECT_EQ(logic.TypeIndex(), c.Index) << c.Name;
        EXPECT_EQ(describe(logic.Shown()), describe(c.Shown)) << c.Name;
        EXPECT_EQ(logic.DelayMaximum(), c.DelayMax) << c.Name;
        EXPECT_EQ(logic.DurationMinimum(), c.DurationMin) << c.Name;
        EXPECT_EQ(logic.DelayLabelText(), c.DelayText) << c.Name;
    }
}

TEST(FunctionEditorLogicTest, TypeWithoutRuleKeepsTheGroupsOfThePreviousType)
{
    FunctionEditorLogic logic = loaded(Element::Function, record(5));
    const Groups duration = logic.Shown();
    // Position 9 is type 13. Opened directly it shows the design layout with a duration minimum of
    // 0, but reached from type 5 it keeps that type's groups and its minimum of 30. The result
    // thus depends on the type selected before.
    logic.SelectType(9);
    EXPECT_EQ(describe(logic.Shown()), describe(duration));
    EXPECT_EQ(logic.DurationMinimum(), 30);
}

TEST(FunctionEditorLogicTest, NewTypeIsWrittenWithTheChange)
{
    FunctionEditorLogic logic = loaded(Element::Function, record(4));
    logic.SelectType(5);
    // This label has 47 characters and the change carries only the first 40.
    logic.SetLabel(QStringLiteral("Commande UGA du hall, porte principale côté rue"));
    const FonctionChange change = logic.Change();
    EXPECT_EQ(change.TypeId, 6);
    EXPECT_EQ(change.Label.size(), 40);
    EXPECT_FALSE(change.Fdo);
}

TEST(FunctionEditorLogicTest, FunctionWithoutRowOpensOnDesignValues)
{
    TInfoFonct none;
    // An address of -1 marks the missing row. No type is then selected, which gives position -1
    // and a type id of 0 in the change, although the record says 6.
    none.Adresse = -1;
    none.IDTypeFonction = 6; // not read without a row
    const FunctionEditorLogic logic = loaded(Element::Function, none);
    EXPECT_EQ(logic.TypeIndex(), -1);
    EXPECT_TRUE(logic.UgaTimed());
    EXPECT_EQ(logic.SelectedOption(), Option::NoOption);
    EXPECT_EQ(logic.Change().TypeId, 0);
}

TEST(FunctionEditorLogicTest, UgaDelayAndConformityStayInStep)
{
    // Stored at 30: conform, capped at 30.
    FunctionEditorLogic uga = loaded(Element::Uga, record(9, 30));
    EXPECT_TRUE(uga.ConformTicked());
    EXPECT_EQ(uga.ConformCaption(), QStringLiteral("Conforme NF61-936"));
    EXPECT_EQ(uga.DelayMaximum(), 30);
    uga.SetDelay(40);
    EXPECT_EQ(uga.Delay(), 30);
    EXPECT_FALSE(uga.NonConform());

    // Unticked: up to 120; the delay written decides the conformity.
    uga.SetConformTicked(false);
    EXPECT_EQ(uga.ConformCaption(), QStringLiteral("Non Conforme NF61-936"));
    EXPECT_EQ(uga.DelayMaximum(), 120);
    // With the box unticked 45 is kept, whereas 40 was brought down to 30 above.
    uga.SetDelay(45);
    EXPECT_TRUE(uga.NonConform());
    EXPECT_EQ(uga.Change().Delay, 45);

    // Ticked again above 30: the delay comes down to 30.
    uga.SetConformTicked(true);
    EXPECT_EQ(uga.Delay(), 30);
    EXPECT_FALSE(uga.NonConform());

    // Stored at 31: opens not conform, with 31 kept.
    const FunctionEditorLogic above = loaded(Element::Uga, record(9, 31));
    EXPECT_FALSE(above.ConformTicked());
    EXPECT_EQ(above.Delay(), 31);
    EXPECT_TRUE(above.NonConform());
}

TEST(FunctionEditorLogicTest, SynthesisFollowsTheStoredOption)
{
    TInfoFonct r = record(2);
    r.Synthese = 1;
    FunctionEditorLogic logic = loaded(Element::Function, r);
    EXPECT_EQ(logic.SelectedOption(), Option::Synthese);
    EXPECT_TRUE(logic.Shown().SyntheseShown);
    // Position 6 is type 7. An option whose group is hidden must not remain selected, or it would
    // be written for a type that does not offer it.
    logic.SelectType(6); // plain: the option group goes, and synthesis with it
    EXPECT_EQ(logic.SelectedOption(), Option::NoOption);

    // Same type without the stored option: the synthesis group stays hidden, so its display
    // depends on the option and not on the type alone.
    FunctionEditorLogic without = loaded(Element::Function, record(2));
    EXPECT_FALSE(without.Shown().SyntheseShown);
}

TEST(FunctionEditorLogicTest, CaptionsFollowTheBars)
{
    FunctionEditorLogic logic = loaded(Element::Function, record(5));
    // One step of the bar is 10 seconds, so 9 is 90 seconds and reads as 1 and 30, and a duration
    // of 30 is 300 seconds and reads as 5 and 0.
    logic.SetDelay(9);
    logic.SetDuration(0); // below the minimum of 30
    // Groups stop at 255, so 300 is lowered to that value.
    logic.SetGroup(300);
    EXPECT_EQ(logic.Duration(), 30);
    EXPECT_EQ(logic.DurationCaption(), "5" + TexteMulti(84) + "0" + TexteMulti(82));
    EXPECT_EQ(logic.DelayCaption(), "1" + TexteMulti(84) + "30" + TexteMulti(82));
    EXPECT_EQ(logic.GroupCaption(), QStringLiteral("255"));
}
