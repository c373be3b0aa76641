/*
 * Checks the list of device labels, which merges what the user typed, the labels already stored
 * and generated defaults. Accept keeps the typed labels, Shown fills the edit boxes and Rows gives
 * what is to be saved. The remaining checks pin the window layout.
 */
#include "DeviceLabelList.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

QString byDefault(int n)
{
    // The final 3 matches the number given to the lists built in these tests.
    return TexteMulti(101) + QString::number(n) + TexteMulti(102) + QStringLiteral("3");
}

} // namespace

TEST(DeviceLabelListTest, ShowsStoredLabelsThenDefaults)
{
    const DeviceLabelList labels(3);
    EXPECT_EQ(labels.Shown(5, {"a", "b", "c"}), (QStringList{"a", "b", "c", byDefault(4), byDefault(5)}));
    EXPECT_FALSE(labels.Edited());
}

TEST(DeviceLabelListTest, OpenedAgainShowsWhatWasTyped)
{
    DeviceLabelList labels(3);
    labels.Accept({"porte 1", "b", "c", "local TGBT"});
    EXPECT_EQ(labels.Shown(5, {"a", "b", "c"}), (QStringList{"porte 1", "b", "c", "local TGBT", byDefault(5)}));
    EXPECT_TRUE(labels.Edited());
}

TEST(DeviceLabelListTest, RowsRelabelOnlyWhatWasAccepted)
{
    DeviceLabelList labels(3);
    // The second label is longer than the 39 characters a row keeps.
    labels.Accept({"un", QString(45, QLatin1Char('y'))});
    const std::vector<DeviceRow> rows = labels.Rows(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Label, QStringLiteral("un"));
    EXPECT_TRUE(rows[0].Relabel);
    EXPECT_EQ(rows[1].Label.size(), 39);
    EXPECT_EQ(rows[2].Label, byDefault(3));
    EXPECT_FALSE(rows[2].Relabel);
    EXPECT_EQ(labels.Rows(40).size(), 32u);
}

TEST(DeviceLabelListTest, EditorGeometry)
{
    struct Case {
        int Count;
        int Height;
        int Buttons;
    };
    // Each device adds 24 to both values, but the height stops growing at ten devices: 150 + 24 *
    // 10 = 390, while the buttons go on to 60 + 24 * 32 = 828.
    const Case cases[] = {{1, 174, 84}, {10, 390, 300}, {11, 390, 324}, {32, 390, 828}};
    for (const Case &c : cases) {
        EXPECT_EQ(DeviceLabelList::WindowHeight(c.Count), c.Height) << c.Count;
        EXPECT_EQ(DeviceLabelList::ButtonsTop(c.Count), c.Buttons) << c.Count;
    }
    EXPECT_EQ(DeviceLabelList::CaptionTop(2), 96);
    EXPECT_EQ(DeviceLabelList::EditTop(2), 88);
    EXPECT_EQ(DeviceLabelList::Caption(2), TexteMulti(79) + "3");
}
