/*
 * Checks the scenario window against link graphs built in each test. A test places and wires
 * nodes, then Open() selects one, queues the answers to the popup menu and the dialog, and asks
 * for the popup. The dialog callback copies the title, trees and measures into the fixture's
 * fields, to be compared with text from Line() and Fn(). The fields hold the last opening only, so
 * they are checked before the next Open().
 */
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "Cp1252.h"
#include "PictureFactory.h"
#include "RackPageFixture.h"
#include "ScenarioTree.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "VisuScenario.h"

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

// The viewer opened from the tree's popup menu, as the user opens it, on small link graphs; its
// two trees read back as text, one line a row: "[icon] text", two blanks a level.
class ScenarioViewer : public RackPageFixture {
protected:
    // Puts the label in both the database and the node's suffix, so that the two agree. A failed
    // ASSERT leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Name(TAdresse &node, const QString &label)
    {
        ASSERT_TRUE(State().Db().UpdateAddressLabel(node.GetId(), toCp1252(label)));
        node.SetNameSuffix(QStringLiteral(" : ") + label);
        node.RefreshTreeText();
    }
    // Opens the viewer on the node and reads it while it is shown.
    void Open(TAdresse &node)
    {
        Select(node);
        Ask.Menus.push_back(ScriptedPrompts::Choose(TexteMulti(142)));
        // Queued before the popup opens, because the callback runs while OpenTreePopup() is still
        // busy. Another kind of dialog gets -1 and leaves the fields as they were.
        Ask.Dialogs.push_back([this](QDialog &dialog) {
            auto *viewer = qobject_cast<TVScenario *>(&dialog);
            if (!viewer)
                return -1;
            Title = viewer->Title()->text();
            Effects = Dump(viewer->Effects());
            Causes = Dump(viewer->Causes());
            Size = viewer->size();
            TitleFits = viewer->Title()->geometry().right() < viewer->width();
            // A label inside the window can still clip its text, so the text's drawn width is
            // measured against the room it has.
            TitleTextFits = viewer->Title()->fontMetrics().horizontalAdvance(Title) <=
                            viewer->Title()->contentsRect().width();
            TitleTip = viewer->Title()->toolTip();
            SavePicture(*viewer, QStringLiteral("scenario_") + Picture);
            return 0;
        });
        const QRect item = Window().Tree()->visualItemRect(ItemOf(node));
        Window().OpenTreePopup(Window().Tree()->viewport()->mapToGlobal(item.center()));
        EXPECT_EQ(Ask.Texts(QStringLiteral("modal")), QStringList{QStringLiteral("VScenario")});
        Ask.Clear();
    }
    QString Dump(const QTreeWidget *tree)
    {
        QString text;
        // A lambda cannot name itself, so it receives itself as an argument to recurse; a parent's
        // row comes before its children's.
        auto dump = [&](auto &self, const QTreeWidgetItem *item, int depth) -> void {
            text += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("[%1] ").arg(IconOf(*item)) + item->text(0) +
                    QLatin1Char('\n');
            // A collapsed parent would hide rows that the text still lists.
            EXPECT_TRUE(item->childCount() == 0 || item->isExpanded()) << item->text(0).toStdString();
            for (int i = 0; i < item->childCount(); ++i)
                self(self, item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            dump(dump, tree->topLevelItem(i), 0);
        return text;
    }
    // The index of the tree icon the row shows, 0 for none.
    int IconOf(const QTreeWidgetItem &item)
    {
        if (item.icon(0).isNull())
            return 0;
        // An icon carries no index, so its pixels are compared, both sides in one format because
        // QImage finds images of different formats unequal. No match gives -1, which reads "[-1]"
        // in the text.
        const QImage shown = item.icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int i = PictureFactory::kFirstTreeIcon; i <= PictureFactory::kLastTreeIcon; ++i) {
            if (Window().Pictures().TreeIcon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32) == shown)
                return i;
        }
        return -1;
    }
    // Builds an expected row in the form Dump() writes, so the two must change together: Line(1,
    // 9, "x") gives two blanks, "[9] x" and a line end.
    static QString Line(int depth, int icon, const QString &text)
    {
        return QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("[%1] ").arg(icon) + text + QLatin1Char('\n');
    }
    // The number is the one displayed, not the slot given to Function(): G in slot 9 reads 2-2, as
    // the second function of rack 2, with the UGA in slot 5 not counted.
    static QString Fn(int position, const char *name)
    {
        return TexteMulti(47) + QStringLiteral("2-%1 : ").arg(position) + QString::fromUtf8(name) +
               QStringLiteral("   ") + TexteMulti(144);
    }

    QString Picture;
    QString Title, Effects, Causes;
    QSize Size;
    bool TitleFits = false;
    bool TitleTextFits = false;
    QString TitleTip;
};

TEST_F(ScenarioViewer, AnInputChannelShowsItsEffectsDownToTheOutputsAndItselfAsCause)
{
    TRack &rack2 = Rack(2);
    TVoieTrans &input = Input(1);
    ASSERT_NO_FATAL_FAILURE(Name(input, QStringLiteral("Bouton")));
    TVoieTrans &output = Output(2);
    ASSERT_NO_FATAL_FAILURE(Name(output, QStringLiteral("Volet")));
    TFonction &f = Function(rack2, 1);
    ASSERT_NO_FATAL_FAILURE(Name(f, QStringLiteral("F")));
    TUGA &u = Uga(rack2, 5);
    TFonction &g = Function(rack2, 9);
    ASSERT_NO_FATAL_FAILURE(Name(g, QStringLiteral("G")));
    Wire(input, f);
    Wire(f, output);
    Wire(f, u);
    Wire(u, g);
    const QString channel = TexteMulti(44) + QStringLiteral("1 : Bouton   ") + TexteMulti(167);

    Picture = QStringLiteral("input");
    Open(input);
    EXPECT_EQ(Title, TexteMulti(180) + TexteMulti(44) + QStringLiteral("1 : Bouton"));
    EXPECT_EQ(Effects, Line(0, 12, TexteMulti(181) + channel) + Line(1, 9, Fn(1, "F")) +
                           Line(2, 7, TexteMulti(44) + QStringLiteral("2 : Volet   ") + TexteMulti(163)) +
                           Line(2, 10, TexteMulti(48) + QStringLiteral("2-1   UGA")) + Line(3, 9, Fn(2, "G")));
    EXPECT_EQ(Causes, Line(0, 12, TexteMulti(182) + channel));
    EXPECT_EQ(Size, QSize(514, 536));
    EXPECT_TRUE(TitleFits);

    // From the function: its causes are the channel.
    Picture = QStringLiteral("function");
    Open(f);
    // The channel has icon 6 as a cause, where it had 12 as the root above.
    EXPECT_EQ(Causes, Line(0, 12, TexteMulti(182) + Fn(1, "F")) + Line(1, 6, channel));
}

TEST_F(ScenarioViewer, ACycleEndsWhereItClosesAndADiamondIsCutWithAMarker)
{
    TRack &rack2 = Rack(2);
    TFonction &f = Function(rack2, 1);
    ASSERT_NO_FATAL_FAILURE(Name(f, QStringLiteral("F")));
    TFonction &g = Function(rack2, 2);
    ASSERT_NO_FATAL_FAILURE(Name(g, QStringLiteral("G")));
    Wire(f, g);
    Wire(g, f);
    Picture = QStringLiteral("cycle");
    Open(f);
    // G leads back to F, which is already on the path, so F is not repeated under it.
    EXPECT_EQ(Effects, Line(0, 12, TexteMulti(181) + Fn(1, "F")) + Line(1, 9, Fn(2, "G")));
    EXPECT_EQ(Causes, Line(0, 12, TexteMulti(182) + Fn(1, "F")) + Line(1, 9, Fn(2, "G")));

    // Thirteen diamonds in a row: 2^13 paths, far beyond what the viewer shows.
    TRack &rack3 = Rack(3);
    TAdresse *top = &Function(rack3, 1);
    int position = 2;
    for (int stage = 0; stage < 13; ++stage) {
        // Position 29 fills slots 30 to 32 of rack 3, and the next, 32, starts at slot 1 of rack
        // 4, so no stage straddles two racks.
        TRack &rack = Rack(3 + position / 32);
        TAdresse &left = Function(rack, position % 32 + 1);
        TAdresse &right = Function(rack, position % 32 + 2);
        TAdresse &bottom = Function(rack, position % 32 + 3);
        position += 3;
        Wire(*top, left);
        Wire(*top, right);
        Wire(left, bottom);
        Wire(right, bottom);
        // The bottom of one diamond is the top of the next, so each stage doubles the paths. With
        // shared nodes repeated on each branch, the whole tree would need 4 * 2^13 - 3 = 32765
        // rows.
        top = &bottom;
    }
    Picture = QStringLiteral("diamonds");
    Open(*Rack(3).GetChild(1));
    const QStringList lines = Effects.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The rows up to the limit, plus the marker, which has no icon and may be indented.
    EXPECT_EQ(lines.size(), ScenarioTree::kDefaultLineLimit + 1);
    EXPECT_TRUE(lines.last().trimmed().startsWith(QStringLiteral("[0] ") + ScenarioTree::CutCaption(ScenarioTree::kDefaultLineLimit)))
        << lines.last().toStdString();
}

TEST_F(ScenarioViewer, ATitleWithTheLongestLabelIsShownWholeWithinTheWindow)
{
    struct Case {
        const char *label;
        bool whole; // the whole title is shown, else it is cut and read whole from its tip
    };
    const Case cases[] = {
        {"Desenfumage cage d'escalier Nord niv. 10", true}, // 40 characters, as an installer names
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false},
    };
    for (const Case &c : cases) {
        TFonction &f = Function(Rack(2), 32);
        const QString label = QString::fromLatin1(c.label);
        ASSERT_EQ(label.size(), 40);
        ASSERT_NO_FATAL_FAILURE(Name(f, label));
        Picture = QStringLiteral("long_title");
        Open(f);
        const QString whole = TexteMulti(180) + TexteMulti(47) + QStringLiteral("2-1 : ") + label;
        // Both hold for the cut title too: shortening must make it fit.
        EXPECT_TRUE(TitleFits) << c.label;
        EXPECT_TRUE(TitleTextFits) << c.label;
        if (c.whole) {
            EXPECT_EQ(Title, whole);
        } else {
            EXPECT_NE(Title, whole);
            EXPECT_EQ(TitleTip, whole);
        }
        // Frees slot 32 for the next case, whose function again reads 2-1.
        ASSERT_TRUE(TAdresse::DeleteChildConfirmed(Rack(2), 32));
    }
}

} // namespace
