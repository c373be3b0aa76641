/*
 * Plays clicks and key events on the picker window and checks whether it closed and what it then
 * reports as picked. Each case builds a fresh TFormListe, fills it through AddEntry, sizes it with
 * SetHeightFor and shows it before the first event, so no choice carries over from one case to the
 * next. The constructor's second argument selects the result to read: PickedNumbers when false,
 * PickedZones when true. The size and caption tests never show the window, since both are settled
 * before that.
 */
#include "EditorFixture.h"
#include "ListeMenu.h"
#include "TexteMulti.h"

#include <QListWidget>
#include <QTest>

namespace {

// The picker's selection rules on entries 2, 4 and 5.
TEST(AddressPicker, SelectionRules)
{
    enum class Act { Click, CtrlClick, ShiftClick, ReleaseCtrl, ReleaseShift, ReleaseEnter, Escape, Enter };
    struct Step {
        Act act;
        // Null for the key steps, which act on the list as a whole.
        const char *entry;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        bool closed;
        QList<int> picked;
    };
    // A marker recognised by its address, not by its letters: the steps store this very pointer.
    const char *title = "title";
    // A row whose text starts with "then" repeats the steps of the row above and adds one, because
    // each row starts on a new picker. The Shift range from 2 to 5 gives 2, 4 and 5, as 3 is not
    // an entry.
    const Case cases[] = {
        {"a plain click picks one entry", {{Act::Click, "5"}}, true, {5}},
        {"Ctrl-clicks are taken when Ctrl is released", {{Act::CtrlClick, "2"}, {Act::CtrlClick, "4"}}, false, {}},
        {"then releasing Ctrl", {{Act::CtrlClick, "2"}, {Act::CtrlClick, "4"}, {Act::ReleaseCtrl, nullptr}}, true, {2, 4}},
        {"two Shift-clicks pick the range", {{Act::ShiftClick, "2"}, {Act::ShiftClick, "5"}}, true, {2, 4, 5}},
        {"one Shift-click then Shift released picks nothing", {{Act::ShiftClick, "2"}, {Act::ReleaseShift, nullptr}}, true, {}},
        {"the title line closes without a choice", {{Act::Click, title}}, true, {}},
        {"the title among Ctrl-clicks empties the choice", {{Act::CtrlClick, "2"}, {Act::CtrlClick, title}, {Act::ReleaseCtrl, nullptr}}, true, {}},
        {"Escape closes without a choice", {{Act::Escape, nullptr}}, true, {}},
        {"Enter closes without a choice", {{Act::Enter, nullptr}}, true, {}},
        // The Enter that chose the tree popup's entry is released once the picker is open.
        {"a key pressed before it opened is released", {{Act::ReleaseEnter, nullptr}}, false, {}},
        {"then a click picks", {{Act::ReleaseEnter, nullptr}, {Act::Click, "4"}}, true, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFormListe picker(nullptr, false, TexteMulti(70));
        for (const char *n : {"2", "4", "5"})
            picker.AddEntry(QString::fromLatin1(n));
        picker.SetHeightFor(3);
        picker.show();
        QApplication::processEvents();
        QListWidget *list = picker.List();
        for (const Step &step : c.steps) {
            // The marker is swapped for the title line's real text, and a null entry becomes an
            // empty string that the key steps ignore.
            const QString entry = step.entry == title ? TexteMulti(24) : QString::fromLatin1(step.entry ? step.entry : "");
            switch (step.act) {
            case Act::Click:
                ClickPickerEntry(picker, entry);
                break;
            case Act::CtrlClick:
                ClickPickerEntry(picker, entry, Qt::ControlModifier);
                break;
            case Act::ShiftClick:
                ClickPickerEntry(picker, entry, Qt::ShiftModifier);
                break;
            case Act::ReleaseCtrl:
                QTest::keyRelease(list, Qt::Key_Control);
                break;
            case Act::ReleaseShift:
                QTest::keyRelease(list, Qt::Key_Shift);
                break;
            case Act::ReleaseEnter:
                // keyRelease sends the release alone, so the picker sees Return come up without
                // having seen it go down; the Enter step below uses keyClick, which sends both
                // halves.
                QTest::keyRelease(list, Qt::Key_Return);
                break;
            case Act::Escape:
                QTest::keyClick(list, Qt::Key_Escape);
                break;
            case Act::Enter:
                QTest::keyClick(list, Qt::Key_Return);
                break;
            }
        }
        EXPECT_EQ(!picker.isVisible(), c.closed);
        EXPECT_EQ(picker.PickedNumbers(), c.picked);
    }
}

TEST(AddressPicker, HeightFollowsTheCountOfCandidates)
{
    struct Case {
        int candidates;
        int height;
    };
    // Sixteen pixels for each candidate and for one row more, plus 35: 3 candidates give 99, 9
    // give 195 and 10 give 211. At 512 the height is still 211.
    for (const Case &c : {Case{3, 16 * 4 + 35}, Case{9, 16 * 10 + 35}, Case{10, 16 * 11 + 35}, Case{512, 16 * 11 + 35}}) {
        TFormListe picker(nullptr, false, TexteMulti(70));
        // No entry is added: the height follows from the count passed here.
        picker.SetHeightFor(c.candidates);
        EXPECT_EQ(picker.height(), c.height) << c.candidates;
        EXPECT_EQ(picker.width(), 139);
    }
}

// The caption goes in the title bar of a window 139 pixels wide, beside what the window manager
// puts there (its buttons, its margins): it must fit in 80 pixels of a bold title font.
TEST(AddressPicker, CaptionsFitTheTitleBarOfTheNarrowWindow)
{
    for (const int text : {69, 70}) {
        TFormListe picker(nullptr, false, TexteMulti(text));
        EXPECT_EQ(picker.width(), 139);
        QFont title = picker.font();
        title.setBold(true);
        // A size in pixels keeps the measure independent of the screen's resolution, which a size
        // in points would not.
        title.setPixelSize(15);
        EXPECT_LE(QFontMetrics(title).horizontalAdvance(picker.windowTitle()), 80) << picker.windowTitle().toStdString();
    }
}

TEST(AddressPicker, ZoneModeCollectsTheEntryTexts)
{
    TFormListe picker(nullptr, true, TexteMulti(70));
    picker.AddEntry(QStringLiteral("ECS 1 Zone 3"));
    picker.AddEntry(QStringLiteral("ECS 10 Zone 512"));
    picker.SetHeightFor(2);
    picker.show();
    SavePicture(picker, QStringLiteral("picker-zones"));
    ClickPickerEntry(picker, QStringLiteral("ECS 10 Zone 512"));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.PickedZones(), QStringList({QStringLiteral("ECS 10 Zone 512")}));
    EXPECT_TRUE(picker.PickedNumbers().isEmpty());
}

} // namespace
