/*
 * Checks the rules of the channel editor on ChannelEditorLogic alone, with no window. A logic
 * object gets its channel number and the mode table, is loaded with a direction word and a stored
 * row, and is then driven by calls such as SelectDevice or SetCount. What the dialog would display
 * is read back from Shown(), while ModeType() and CurrentModeId() tell which list and mode are in
 * force. Load has to come before the rest, since it sets the state the other calls change.
 */
#include "ChannelEditorLogic.h"
#include "Classvoietrans.h"
#include "ModeTable.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

using Device = ChannelEditorLogic::Device;
using Command = ChannelEditorLogic::Command;
using Contact = ChannelEditorLogic::Contact;

// The defaults describe a row without devices, so a case names a device type and a count only
// where they matter.
TInfoVoie row(int mode, const char *type = "collectif", int count = 0)
{
    return channelRecord(mode, type, count);
}

// A channel with a stored row. The first argument of Load says that the row exists; tests of a new
// channel call Load themselves with false and a row whose IDVOIETRANS is -1.
ChannelEditorLogic loaded(const QByteArray &word, const TInfoVoie &r, int channel = 1)
{
    ChannelEditorLogic logic(channel, modesOf);
    logic.Load(true, word, r, QStringLiteral("RTX4 n°-1   Voie n°-1"));
    return logic;
}

// The flags a layout decides, in one line, so that a table row shows the whole picture.
QString layout(const ChannelEditorLogic::Controls &c)
{
    QString out;
    // Each flag that is on adds its name and a space, and the last space is trimmed at the end.
    // The words come out in the order of the calls below, so an expected string has to list them
    // in that same order.
    auto flag = [&](const char *name, bool on) {
        if (on)
            out += QLatin1String(name) + QLatin1Char(' ');
    };
    flag("interface", c.InterfaceShown);
    flag("command", c.CommandShown);
    flag("emission", c.EmissionShown);
    flag("impulse", c.ImpulsionnelShown);
    flag("rupture", c.RuptureShown);
    flag("devices", c.DevicesShown);
    flag("kveb", c.KvebShown);
    flag("gorn", c.GornShown);
    flag("dm", c.DmShown);
    flag("nocp", c.KvebNoCpShown);
    flag("tempo", c.TempoShown);
    flag("delay", c.DelayRowShown);
    flag("duration", c.DurationRowShown);
    flag("filter", c.FilterShown);
    return out.trimmed();
}

} // namespace

// What each direction and mode shows, with the bars' limits and the device count shown, written
// out from the layouts by hand.
TEST(ChannelEditorLogicTest, LayoutOfEachDirectionAndMode)
{
    struct Case {
        const char *Name;
        QByteArray Word;
        TInfoVoie Stored;
        QString Shown;
        // Position, minimum and maximum of the device count bar, in that order: {3, 0, 15} is
        // three devices on a bar from 0 to 15.
        ChannelEditorLogic::Bar Count;
        QString CountCaption;
        int DurationMin;
    };
    // With a GORN the bar counts modules while the caption counts devices: gorn212 stands for 2
    // each, so 10 reads "20"; gorn112 for 8, so 4 reads "32"; gorn412 for 4. The maxima 16, 4 and
    // 8 all come to 32 devices, which is why a stored 12 of gorn412 is brought down to 8. "on
    // reset" is the one case whose duration cannot go down to 0.
    const Case cases[] = {
        {"DAS with KVEB", "sortie", row(1, "kveb", 3), "command impulse devices kveb nocp tempo delay filter", {3, 0, 15}, "3", 0},
        {"DAS without devices", "sortie", row(1), "command emission impulse rupture devices kveb nocp tempo delay", {0, 0, 15}, "0", 0},
        {"DAS with KVEB without CP", "sortie", row(1, "kvebnocp", 2), "command impulse devices kveb nocp tempo delay duration", {2, 0, 15}, "2", 0},
        {"sounder", "sortie", row(2, "kveb", 4), "command emission kveb nocp tempo delay", {4, 0, 15}, "4", 0},
        {"relay", "sortie", row(3), "command emission impulse rupture kveb nocp tempo delay duration", {0, 0, 15}, "0", 0},
        {"auxiliary contact", "sortie", row(4), "command emission impulse rupture kveb nocp tempo delay", {0, 0, 15}, "0", 0},
        {"on reset", "systeme", row(14), "command emission impulse rupture devices kveb tempo duration", {0, 0, 15}, "0", 1},
        {"on alarm with devices", "systeme", row(16, "kveb", 2), "command impulse devices kveb tempo delay duration", {2, 0, 15}, "2", 0},
        {"addressable position", "entree", row(5), "emission impulse rupture devices kveb delay duration filter", {1, 1, 15}, "1", 0},
        {"position PA", "entree", row(6), "emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"conventional DM", "entree", row(8), "emission impulse rupture kveb gorn dm delay duration", {0, 0, 32}, "0", 0},
        {"addressable DM", "entree", row(9, "dm", 20), "emission impulse rupture devices dm delay duration", {20, 1, 32}, "20", 0},
        {"collective alarm", "entree", row(10), "interface emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"GORN 212", "entree", row(11, "gorn212", 10), "emission impulse rupture devices kveb gorn delay duration filter", {10, 1, 16}, "20", 0},
        {"GORN 112", "entree", row(11, "gorn112", 4), "emission impulse rupture devices kveb gorn delay duration filter", {4, 1, 4}, "32", 0},
        {"GORN 412 capped", "entree", row(11, "gorn412", 12), "emission impulse rupture devices kveb gorn delay duration filter", {8, 1, 8}, "32", 0},
        {"addressable alarm", "entree", row(11, "kveb", 4), "emission impulse rupture devices kveb gorn delay duration filter", {4, 1, 15}, "4", 0},
        {"unsupervised input", "entree", row(12), "interface emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"reset command", "commande", row(23), "emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"battery fault", "commande", row(25), "interface emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"KVEB supply", "commande", row(27), "emission impulse rupture kveb gorn dm delay duration filter", {0, 0, 32}, "0", 0},
        {"PUZO supply", "commande", row(28), "emission impulse rupture kveb gorn dm delay duration", {0, 0, 32}, "0", 0},
    };
    for (const Case &c : cases) {
        const ChannelEditorLogic logic = loaded(c.Word, c.Stored);
        // Checked first because a mode missing from the word's list falls back to the first of it,
        // and the other expectations would then describe a different mode.
        EXPECT_EQ(logic.CurrentModeId(), c.Stored.IdMode) << c.Name;
        EXPECT_EQ(layout(logic.Shown()), c.Shown) << c.Name;
        // The three numbers are added to the message by hand so that a failure shows which limit
        // is wrong.
        EXPECT_EQ(logic.Shown().Count, c.Count) << c.Name << " count " << logic.Shown().Count.Position << " "
                                                << logic.Shown().Count.Minimum << " " << logic.Shown().Count.Maximum;
        EXPECT_EQ(logic.Shown().CountCaption, c.CountCaption) << c.Name;
        EXPECT_EQ(logic.Shown().Duration.Minimum, c.DurationMin) << c.Name;
    }
}

TEST(ChannelEditorLogicTest, NewChannelOpensOnFirstOutputModeWithImpulse)
{
    ChannelEditorLogic logic(2, modesOf);
    TInfoVoie none;
    none.IDVOIETRANS = -1;
    logic.Load(false, QByteArray(), none, QStringLiteral("RTX4 n°-1   Voie n°-2"));
    EXPECT_EQ(logic.ModeType(), QByteArray("sortie"));
    EXPECT_EQ(logic.ModeNames().size(), 4);
    EXPECT_EQ(logic.CurrentModeId(), 1);
    // 0 means that no stored mode was found, even though mode 1 is already selected. The two
    // values together tell a new channel from one stored with mode 1.
    EXPECT_EQ(logic.LoadedModeId(), 0);
    EXPECT_EQ(logic.Label(), QStringLiteral("RTX4 n°-1   Voie n°-2"));
    EXPECT_EQ(logic.Shown().Interface, Contact::NO);
    EXPECT_EQ(logic.Shown().CommandMode, Command::Impulsionnel);
    EXPECT_EQ(logic.Change().Mode, VoieMode::Impulsionnel); // its stored row: EditorStoredRowsTest
}

TEST(ChannelEditorLogicTest, ChannelFiveIsInputOnly)
{
    // The empty word gives no direction, and still the logic opens on "entree" with mode 5: the
    // channel number decides, not the row.
    ChannelEditorLogic logic(5, modesOf);
    TInfoVoie none;
    none.IDVOIETRANS = -1;
    logic.Load(false, QByteArray(), none, QStringLiteral("x"));
    EXPECT_FALSE(logic.Shown().OutputButtonShown);
    EXPECT_TRUE(logic.Shown().InputSelected);
    EXPECT_EQ(logic.ModeType(), QByteArray("entree"));
    EXPECT_EQ(logic.CurrentModeId(), 5);
    logic.SelectOutput(); // not offered
    EXPECT_EQ(logic.ModeType(), QByteArray("entree"));
    // The system box still works on this channel. It swaps "entree" for "commande" and brings a
    // list of six modes.
    logic.SetSystem(true);
    EXPECT_EQ(logic.ModeType(), QByteArray("commande"));
    EXPECT_EQ(logic.ModeNames().size(), 6);
}

TEST(ChannelEditorLogicTest, DirectionButtonsPickTheWordAndItsModes)
{
    ChannelEditorLogic logic = loaded("sortie", row(3));
    // Two independent choices make four words: output gives "sortie" or, with system set,
    // "systeme"; input gives "entree" or "commande". A new word selects the first mode of its own
    // list, here 14, 23 and 5 in turn.
    logic.SetSystem(true);
    EXPECT_EQ(logic.ModeType(), QByteArray("systeme"));
    EXPECT_EQ(logic.CurrentModeId(), 14);
    // System is still set from the step before, so choosing input leads to "commande" and not to
    // "entree".
    logic.SelectInput();
    EXPECT_EQ(logic.ModeType(), QByteArray("commande"));
    EXPECT_EQ(logic.CurrentModeId(), 23);
    logic.SetSystem(false);
    EXPECT_EQ(logic.ModeType(), QByteArray("entree"));
    EXPECT_EQ(logic.CurrentModeId(), 5);
    logic.SelectOutput();
    EXPECT_EQ(logic.ModeType(), QByteArray("sortie"));
    // Modes are chosen by position from 0, so 1 selects the second output mode, whose id is 2.
    logic.SelectMode(1);
    EXPECT_EQ(logic.CurrentModeId(), 2);
    EXPECT_EQ(logic.Change().ModeType, QByteArray("sortie"));
}

TEST(ChannelEditorLogicTest, KvebWithoutCpShowsItsDuration)
{
    // Chosen now on a DAS channel stored with KVEB: 120 s.
    ChannelEditorLogic logic = loaded("sortie", row(1, "kveb", 2));
    logic.SelectDevice(Device::KvebNoCp);
    EXPECT_TRUE(logic.Shown().DurationRowShown);
    // The two devices exchange rows: KVEB shows the filter, KVEB without CP the duration. The new
    // duration of 12 steps is filled in by the choice itself, as the stored row had none.
    EXPECT_FALSE(logic.Shown().FilterShown);
    EXPECT_EQ(logic.Shown().Duration.Position, 12);
    // Back to KVEB: the duration goes.
    logic.SelectDevice(Device::Kveb);
    EXPECT_FALSE(logic.Shown().DurationRowShown);
    EXPECT_EQ(logic.Shown().Duration.Position, 0);
}

TEST(ChannelEditorLogicTest, GornSubTypeSetsTheDeviceCount)
{
    ChannelEditorLogic logic = loaded("entree", row(11, "kveb", 3));
    logic.SelectDevice(Device::Gorn);
    EXPECT_TRUE(logic.Shown().GornTypeShown);
    // The stored count of 3 is kept and now means modules of 8 devices, the first GORN type: 3 × 8
    // = 24.
    EXPECT_EQ(logic.Shown().CountCaption, QStringLiteral("24"));
    logic.SelectGornType(1);
    logic.SetCount(10);
    EXPECT_EQ(logic.Shown().CountCaption, QStringLiteral("20"));
    EXPECT_EQ(logic.ShownDevices(), 20);
    EXPECT_TRUE(logic.Shown().EditLabelsEnabled);
    // The third type allows 8 modules at most, so the 10 set above drops to 8, and 8 × 4 gives 32.
    // Changing the type may therefore change the count as well as the caption.
    logic.SelectGornType(2);
    EXPECT_EQ(logic.Shown().Count.Position, 8);
    EXPECT_EQ(logic.Shown().CountCaption, QStringLiteral("32"));
    EXPECT_EQ(logic.Shown().GornType, 2); // stored as "gorn412": EditorStoredRowsTest
    logic.SetCount(0);
    EXPECT_EQ(logic.Shown().Count.Position, 1); // addressable alarm: one device at least
}

TEST(ChannelEditorLogicTest, FilterCodesReopenAsTheirTimes)
{
    // The four known codes are shown unchanged. An unknown one, such as 7 below, becomes -1, which
    // selects none of them.
    for (int code = 0; code <= 3; ++code) {
        TInfoVoie r = row(10);
        r.Filtrage = code;
        const ChannelEditorLogic logic = loaded("entree", r);
        EXPECT_EQ(logic.Shown().Filter, code);
    }
    // Stored again as 0: EditorStoredRowsTest.
    TInfoVoie odd = row(10);
    odd.Filtrage = 7;
    const ChannelEditorLogic logic = loaded("entree", odd);
    EXPECT_EQ(logic.Shown().Filter, -1);
}

TEST(ChannelEditorLogicTest, StoredModeOutsideTheListLeavesTheFirst)
{
    // Mode 13 is not in the list for "sortie". The editor selects the first mode, id 1, while
    // LoadedModeId stays 0, so that this selection is not taken for what was stored.
    const ChannelEditorLogic logic = loaded("sortie", row(13));
    EXPECT_EQ(logic.LoadedModeId(), 0);
    EXPECT_EQ(logic.ModeIndex(), 0);
    EXPECT_EQ(logic.CurrentModeId(), 1);
}

TEST(ChannelEditorLogicTest, LabelHoldsFortyCharacters)
{
    ChannelEditorLogic logic = loaded("sortie", row(3));
    logic.SetLabel(QString(50, QLatin1Char('x')));
    // The logic cuts the text itself, so the limit holds whatever the input field lets through: 50
    // characters become 40.
    EXPECT_EQ(logic.Label().size(), 40);
}

TEST(ChannelEditorLogicTest, CaptionAndDefaultDeviceLabels)
{
    // The dash before each number and the three spaces between the parts are added by
    // WindowCaption; the texts passed in end at the degree sign.
    EXPECT_EQ(ChannelEditorLogic::WindowCaption(QStringLiteral("RTX4 n°"), 3, QStringLiteral("Voie n°"), 2),
              QStringLiteral("RTX4 n°-3   Voie n°-2"));
    ChannelEditorLogic logic = loaded("entree", row(9, "dm", 2), 4);
    // The expected label ends with 4, the channel number given to loaded, so this also shows that
    // default labels depend on the channel and not on the stored row alone.
    EXPECT_EQ(logic.DeviceLabels().Label(1), TexteMulti(101) + "2" + TexteMulti(102) + "4");
}
