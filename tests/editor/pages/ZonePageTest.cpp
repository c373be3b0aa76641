/*
 * Checks the zone page against the selection, edits and a load. Tests link functions to zones,
 * select nodes through the fixture, then read the page's widgets and State().ShownZone, which must
 * agree: a single selected zone sets the caption and the list, while the ECS or two zones leave no
 * shown zone and hide the list. Edits go through ElementEdit, and the caption must follow them by
 * itself.
 */
#include "Classecs.h"
#include "Classfonction.h"
#include "Classzone.h"
#include "ElementEdit.h"
#include "LinkListView.h"
#include "PagesFixture.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>

namespace {

class ZonePageTest : public PagesFixture {
protected:
    // The name must be that of a label on the zone page: findChild() gives null for any other, and
    // the result is dereferenced.
    QLabel &Label(const char *name) { return *Page(EditorHost::Page::Zone).findChild<QLabel *>(QString::fromLatin1(name)); }
    void Edit(TZone &zone, const QString &label, bool tempo)
    {
        ZoneChange change;
        change.Label = label;
        change.Tempo = tempo;
        ASSERT_EQ(ElementEdit(State()).Apply(zone, change), EditOutcome::Applied);
    }
};

TEST_F(ZonePageTest, SelectedZoneShowsItsCaptionAndTheFunctionsItTriggers)
{
    TZone &zone2 = Zone(2);
    TZone &zone4 = Zone(4);
    // Each zone triggers its own function, so a single row after the second selection shows that
    // the first zone's row was replaced, not added to.
    TFonction &f = Function(Rack(2), 1, 0);
    TFonction &g = Function(Rack(2), 2, 0);
    ASSERT_TRUE(TAdresse::Link(zone2, &f, kInputSide));
    ASSERT_TRUE(TAdresse::Link(zone4, &g, kInputSide));
    // Tempo decides the caption's ending: text 176 when true, 177 when false. Edit() sets both
    // values, so the later call repeats the label.
    ASSERT_NO_FATAL_FAILURE(Edit(zone4, QStringLiteral("Parking niveau -1"), true));

    Select(zone2);
    EXPECT_EQ(State().ShownZone, &zone2);
    EXPECT_EQ(List("ListViewZone").topLevelItemCount(), 1);
    Select(zone4);
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    EXPECT_EQ(State().ShownZone, &zone4);
    EXPECT_EQ(Label("LabelZone").text(), TexteMulti(49) + QStringLiteral("4 : Parking niveau -1") + TexteMulti(176));
    ASSERT_EQ(List("ListViewZone").topLevelItemCount(), 1);
    QTreeWidgetItem &row = *List("ListViewZone").topLevelItem(0);
    EXPECT_EQ(row.text(0), g.GetTypeLabel() + QStringLiteral("2"));
    EXPECT_EQ(row.text(1), QStringLiteral("->") + TexteMulti(46) + QStringLiteral("2->") + TexteMulti(40) +
                               QStringLiteral("1"));
    EXPECT_EQ(List("ListViewZone").columnCount(), 2);
    for (const char *name : {"LabelZone", "Label9"})
        EXPECT_TRUE(Label(name).isVisible()) << name;
    // The captions stand clear of each other and of the list, inside the page.
    const QRect list = List("ListViewZone").geometry();
    EXPECT_EQ(list, QRect(8, 45, 401, 578));
    EXPECT_EQ(Label("LabelZone").pos(), QPoint(112, 16));
    EXPECT_FALSE(Label("LabelZone").geometry().intersects(Label("Label9").geometry()));
    EXPECT_FALSE(Label("Label9").geometry().intersects(list));
    EXPECT_LE(Label("LabelZone").geometry().right(), Window().PageBox(EditorHost::Page::Zone)->viewport()->width());
    SavePicture(Window(), QStringLiteral("zone-page"));

    // Its editor makes it immediate: the caption follows without selecting it again.
    ASSERT_NO_FATAL_FAILURE(Edit(zone4, QStringLiteral("Parking niveau -1"), false));
    EXPECT_EQ(Label("LabelZone").text(), TexteMulti(49) + QStringLiteral("4 : Parking niveau -1") + TexteMulti(177));
}

TEST_F(ZonePageTest, ZoneWithoutLinksShowsItsCaptionAndAnEmptyList)
{
    TZone &zone = Zone(3);
    Select(zone);
    EXPECT_TRUE(Label("LabelZone").isVisible());
    EXPECT_EQ(Label("LabelZone").text(), zone.TreeText() + TexteMulti(176));
    EXPECT_TRUE(List("ListViewZone").isVisible());
    EXPECT_EQ(List("ListViewZone").topLevelItemCount(), 0);

    // The ECS shows the zone page without a zone.
    Select(Ecs());
    EXPECT_TRUE(Window().PageBox(EditorHost::Page::Zone)->isVisible());
    EXPECT_FALSE(List("ListViewZone").isVisible());
    EXPECT_FALSE(Label("LabelZone").isVisible());
    EXPECT_FALSE(State().ShownZone);
    // Beyond being hidden, the list must no longer belong to zone 3.
    EXPECT_EQ(ListView("ListViewZone").Owner(), nullptr);

    // Two zones selected: none is shown.
    Select(zone);
    // A single zone is shown again first, so that adding the second is what takes it away.
    SelectAlso(Zone(1));
    EXPECT_FALSE(State().ShownZone);
    EXPECT_FALSE(List("ListViewZone").isVisible());
}

// A configuration loaded while a zone is shown: the list is emptied and the label gets back the
// caption it starts with.
TEST_F(ZonePageTest, ALoadEmptiesTheListAndGivesTheLabelItsFirstCaption)
{
    TZone &zone = Zone(2);
    TFonction &f = Function(Rack(2), 1, 0);
    ASSERT_TRUE(TAdresse::Link(zone, &f, kInputSide));
    Select(zone);
    ASSERT_EQ(List("ListViewZone").topLevelItemCount(), 1);
    // The caption must differ from text 18 beforehand, or the check after the load would pass with
    // nothing reset.
    ASSERT_NE(Label("LabelZone").text(), TexteMulti(18));
    State().LoadConfiguration();
    // Only the page and State() are read from here on, not zone or f, which belong to the replaced
    // configuration.
    EXPECT_EQ(List("ListViewZone").topLevelItemCount(), 0);
    EXPECT_EQ(Label("LabelZone").text(), TexteMulti(18));
    EXPECT_FALSE(State().ShownZone);
}

} // namespace
