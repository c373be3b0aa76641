// What the function and channel editors' validations store: the row the database holds once the
// editor's assignments are written, column by column, whatever their text looks like. And the
// hand table of modes the channel editor's tests load, held against the database's.
#include "ChannelEditorLogic.h"
#include "Classcmsi.h"
#include "Classfonction.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "FunctionEditorLogic.h"
#include "ModeTable.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The expected rows are plain strings with the columns joined by bars, so one comparison covers
// the whole row and a failure shows which column differs.
class EditorStoredRowsTest : public ::testing::Test {
public:
    // Declared before Cmsi, which is a reference taken from it.
    ModelFixture F;
    TCMSI &Cmsi = F.Cmsi(1);

    // The row after the assignments are written over one with other values in every column, so
    // that a column the assignments leave out shows.
    QByteArray StoredChannel(const TVoieTrans &channel, const QByteArray &assignments)
    {
        const QByteArray id = QByteArray::number(channel.GetId());
        // None of the expected rows holds 99, 9 or x in the column that gets it here, so a value
        // left over cannot pass for one that was written.
        F.Execute("UPDATE voietrans SET Temporisation = 99, Duree = 99, Filtrage = 99, NbKveb = 99, TypeAdr = 'x', "
                  "ModeSortie = 'x', Reboucle = 9, EntreeNO = 9, IdMode = 99 WHERE IDVoieTrans = " + id);
        // A refused update returns the assignments themselves, so the failed comparison prints the
        // SQL that was rejected.
        if (!F.Db().UpdateVoieTrans(channel.GetId(), assignments))
            return "refused: " + assignments;
        // The order of the columns here fixes the order in the expected strings; changing one
        // means changing every case. If no row is found, value(0) gives an empty string and the
        // comparison fails.
        return F.Rows("SELECT Temporisation, Duree, Filtrage, NbKveb, TypeAdr, ModeSortie, Reboucle, EntreeNO, IdMode "
                      "FROM voietrans WHERE IDVoieTrans = " + id)
            .value(0);
    }
    QByteArray StoredFonction(const TAdresse &function, const QByteArray &assignments)
    {
        const QByteArray id = QByteArray::number(function.GetId());
        F.Execute("UPDATE fonction SET Temporisation = 99, Mirroir = 9, Synthese = 9, NumInterdiction = 99, Duree = 99, "
                  "ComUGA = 9, FDO = 9, IDTypeFonction = 99 WHERE IDFonction = " + id);
        if (!F.Db().UpdateFonction(function.GetId(), assignments))
            return "refused: " + assignments;
        return F.Rows("SELECT Temporisation, Mirroir, Synthese, NumInterdiction, Duree, ComUGA, FDO, IDTypeFonction "
                      "FROM fonction WHERE IDFonction = " + id)
            .value(0);
    }
};

// The record is taken by value, so the caller's one is untouched. Fields not set here, such as the
// mode, the address type and the count, stay as the record had them.
TInfoVoie with(TInfoVoie r, int delay, int duree, int filter, int no, const char *output, int loop = 0)
{
    r.Temporisation = delay;
    r.Duree = duree;
    r.Filtrage = filter;
    r.EntreeNO = no;
    r.ModeSortie = QString::fromLatin1(output);
    r.Reboucle = loop;
    return r;
}

// The voietrans row each direction and mode stores, as loaded or after the buttons named:
// Temporisation|Duree|Filtrage|NbKveb|TypeAdr|ModeSortie|Reboucle|EntreeNO|IdMode, and the line
// devices whose rows the validation keeps.
TEST_F(EditorStoredRowsTest, ChannelRows)
{
    // Stored is what the editor loads and Row what it must write, so a difference between them is
    // a rule of the mode. An empty Then means the editor is validated just as it opened.
    struct Case {
        const char *Name;
        QByteArray Word; // empty: a channel not configured yet
        TInfoVoie Stored;
        std::function<void(ChannelEditorLogic &)> Then;
        QByteArray Row;
        int Devices;
    };
    TInfoVoie none;
    // The id -1 marks a channel without a stored row.
    none.IDVOIETRANS = -1;
    // The count of 10 is allowed for type 1 but not for type 2, which has four devices per unit:
    // choosing it lowers the count to 8, since 8 * 4 = 32 devices. The count must therefore be set
    // before the second choice.
    const auto gorn412 = [](ChannelEditorLogic &logic) {
        logic.SelectDevice(ChannelEditorLogic::Device::Gorn);
        logic.SelectGornType(1);
        logic.SetCount(10);
        logic.SelectGornType(2);
    };
    // Many cases load values their mode does not use, to show that they are dropped. In the first
    // KVEB case the delay 2 and filter 2 are kept, while the duration 9 and the normally open flag
    // become 0 and rupture becomes impulsionnel.
    const Case cases[] = {
        {"new channel: first output mode, impulse", "", none, {}, "0|0|0|0|collectif|impulsionnel|0|0|1", 0},
        {"DAS with KVEB", "sortie", with(channelRecord(1, "kveb", 3), 2, 9, 2, 1, "rupture"), {},
         "2|0|2|3|kveb|impulsionnel|0|0|1", 3},
        {"DAS with KVEB without CP", "sortie", with(channelRecord(1, "kvebnocp", 2), 0, 7, 0, 0, "impulsionnel"), {},
         "0|7|0|2|kvebnocp|impulsionnel|0|0|1", 2},
        // A sounder keeps the device rows of the count shown, though it writes none.
        {"sounder", "sortie", with(channelRecord(2, "kveb", 5), 3, 4, 0, 0, "rupture"), {},
         "3|0|0|0|collectif|emission|0|0|2", 5},
        {"relay keeps its loop-back", "sortie", with(channelRecord(3), 1, 6, 0, 0, "rupture", 1), {},
         "1|6|0|0|collectif|rupture|1|0|3", 0},
        {"on reset", "systeme", with(channelRecord(14), 6, 4, 0, 0, "rupture"), {},
         "0|4|0|0|collectif|rupture|0|0|14", 0},
        {"addressable position", "entree", with(channelRecord(5), 5, 5, 1, 1, "entree"), {},
         "0|0|1|1|kveb|entree|0|0|5", 1},
        {"addressable DM", "entree", with(channelRecord(9, "dm", 20), 0, 0, 2, 1, "entree"), {},
         "0|0|0|20|dm|entree|0|0|9", 20},
        {"collective alarm normally open", "entree", with(channelRecord(10), 0, 0, 3, 1, "entree"), {},
         "0|0|3|0|collectif|entree|0|1|10", 0},
        {"collective alarm normally closed", "entree", with(channelRecord(10), 0, 0, 0, 0, "entree"), {},
         "0|0|0|0|collectif|entree|0|0|10", 0},
        {"collective alarm filter 1", "entree", with(channelRecord(10), 0, 0, 1, 0, "entree"), {},
         "0|0|1|0|collectif|entree|0|0|10", 0},
        {"collective alarm filter 2", "entree", with(channelRecord(10), 0, 0, 2, 0, "entree"), {},
         "0|0|2|0|collectif|entree|0|0|10", 0},
        {"collective alarm, a filter code beyond the list", "entree", with(channelRecord(10), 0, 0, 7, 0, "entree"), {},
         "0|0|0|0|collectif|entree|0|0|10", 0},
        {"GORN 212", "entree", with(channelRecord(11, "gorn212", 10), 0, 0, 0, 0, "entree"), {},
         "0|0|0|10|gorn212|entree|0|0|11", 20},
        {"GORN 412 chosen", "entree", channelRecord(11, "kveb", 3), gorn412, "0|0|0|8|gorn412|entree|0|0|11", 32},
        {"KVEB supply", "commande", with(channelRecord(27, "kveb", 1), 0, 0, 0, 1, "entree"), {},
         "0|0|0|1|kveb|entree|0|0|27", 1},
        {"PUZO supply", "commande", with(channelRecord(28, "puzo", 1), 0, 0, 2, 1, "entree"), {},
         "0|0|0|1|puzo|entree|0|0|28", 1},
    };
    // All cases share this one channel. That is sound because StoredChannel overwrites the tested
    // columns before each write, so no case depends on the one before it.
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
    F.Configure(channel, VoieDirection::Sortie, VoieKind::Das);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The modes come from the hand table and not from the database; the last test of this
        // suite proves that the two agree.
        ChannelEditorLogic logic(1, modesOf);
        logic.Load(!c.Word.isEmpty(), c.Word, c.Stored, QStringLiteral("RTX4 n°-1   Voie n°-1"));
        if (c.Then)
            c.Then(logic);
        const ChannelChange change = logic.Change();
        EXPECT_EQ(change.Assignments, logic.Assignments());
        EXPECT_EQ(StoredChannel(channel, change.Assignments), c.Row);
        // The device rows kept can differ from the count written: the sounder writes 0 but keeps
        // 5, and ten GORN 212 units keep 20.
        EXPECT_EQ(logic.DeviceRowCount(), c.Devices);
        EXPECT_EQ(change.Devices.size(), static_cast<std::size_t>(c.Devices));
        // A channel without a direction word must come out as an output, the direction a new
        // channel starts with.
        EXPECT_EQ(change.ModeType, c.Word.isEmpty() ? QByteArray("sortie") : c.Word);
    }
}

// The arguments are not in the order of the expected row: here the type and the group come first
// and the delay sixth. For example (2, 17, 1, 0, 7, 5, 0, 0) is stored as 5|0|1|17|7|0|0|2.
TInfoFonct fonctionRecord(int type, int group, int synthese, int mirror, int duree, int delay, int comUga, int fdo)
{
    TInfoFonct r;
    // An address of -1 would mean a function without a row, and Load would then ignore the other
    // fields.
    r.Adresse = 1;
    r.IDTypeFonction = type;
    r.NumInterdiction = group;
    r.Synthese = synthese;
    r.Mirroir = mirror;
    r.Duree = duree;
    r.Temporisation = delay;
    r.ComUGA = comUga;
    r.FDO = fdo;
    return r;
}

// The fonction row each element and type stores, as loaded or with another type chosen:
// Temporisation|Mirroir|Synthese|NumInterdiction|Duree|ComUGA|FDO|IDTypeFonction.
TEST_F(EditorStoredRowsTest, FonctionRows)
{
    using Element = FunctionEditorLogic::Element;
    struct Case {
        const char *Name;
        Element Kind;
        TInfoFonct Stored;
        int SelectIndex; // -1: keep the loaded type
        QByteArray Row;
    };
    // Choosing another type can change more than the type. With position 4, which is type 5, the
    // duration 10 is raised to the minimum of 30 and group 17 and the synthesis fall to 0, while
    // the delay 5 stays. With position 0 only the synthesis goes and the group is kept.
    const Case cases[] = {
        {"new function", Element::Function, fonctionRecord(4, 0, 0, 0, 0, 0, 0, 0), -1, "0|0|0|0|0|0|0|4"},
        {"synthesis shown", Element::Function, fonctionRecord(2, 17, 1, 0, 7, 5, 0, 0), -1, "5|0|1|17|7|0|0|2"},
        {"synthesis hidden with its group", Element::Function, fonctionRecord(2, 17, 1, 0, 7, 5, 0, 0), 0,
         "5|0|0|17|7|0|0|1"},
        {"duration raised, group and synthesis dropped", Element::Function, fonctionRecord(2, 17, 1, 0, 10, 5, 0, 0), 4,
         "5|0|0|0|30|0|0|5"},
        {"UGA command timed", Element::Function, fonctionRecord(6, 9, 0, 0, 0, 0, 1, 0), -1, "0|0|0|0|0|1|0|6"},
        {"timed command not shown", Element::Function, fonctionRecord(6, 9, 0, 0, 0, 0, 1, 0), 6, "0|0|0|0|0|0|0|7"},
        {"technical alarm", Element::Function, fonctionRecord(4, 0, 0, 0, 0, 0, 0, 0), 8, "0|0|0|0|0|0|0|12"},
        {"motor command", Element::Function, fonctionRecord(4, 3, 0, 0, 0, 0, 0, 0), 9, "0|0|0|3|0|0|0|13"},
        {"mirror kept", Element::Function, fonctionRecord(4, 0, 0, 1, 0, 0, 0, 0), -1, "0|1|0|0|0|0|0|4"},
        {"UGA above 300 s", Element::Uga, fonctionRecord(9, 4, 0, 0, 0, 31, 0, 0), -1, "31|0|0|0|30|0|0|9"},
        {"rack 0 in fil de l'eau", Element::RackZeroFunction, fonctionRecord(10, 3, 0, 0, 0, 0, 0, 1), -1,
         "0|0|0|3|0|0|1|10"},
    };
    QByteArrayList typeNames;
    F.Db().ListFunctionTypeNames(typeNames);
    // The UGA and rack 0 cases use this ordinary function too, since only the columns of its row
    // are written and read back.
    const TFonction &function = F.Function(F.Rack(Cmsi, 2), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        FunctionEditorLogic logic(c.Kind, typeNames);
        logic.Load(c.Stored);
        // The value is a position in the element's own list, not a type id: position 8 is type 12,
        // because types 9 to 11 are not offered to a function.
        if (c.SelectIndex >= 0)
            logic.SelectType(c.SelectIndex);
        const FonctionChange change = logic.Change();
        EXPECT_EQ(change.Assignments, logic.Assignments());
        EXPECT_EQ(StoredFonction(function, change.Assignments), c.Row);
    }
}

// The modes of every direction word, all of them and channel 5's, as the database gives them.
TEST_F(EditorStoredRowsTest, HandModeTableIsTheDatabases)
{
    // Guards the loop below: a fifth direction word in the database would otherwise go unchecked.
    EXPECT_EQ(F.Rows("SELECT DISTINCT Type FROM modedas ORDER BY Type"),
              (QByteArrayList{"commande", "entree", "sortie", "systeme"}));
    const auto text = [](const std::vector<TmodeDas> &modes) {
        QByteArrayList out;
        for (const TmodeDas &mode : modes) {
            // Entries with id 0 are unused slots of the fixed-size table and have no counterpart
            // in the hand table. The remaining modes are compared by id, name and order.
            if (mode.IDModeDas != 0)
                out.append(QByteArray::number(mode.IDModeDas) + ' ' + mode.ModeName);
        }
        return out;
    };
    for (const QByteArray type : {"entree", "sortie", "commande", "systeme"}) {
        for (const bool channel5 : {false, true}) {
            SCOPED_TRACE(type.toStdString() + (channel5 ? " channel 5" : ""));
            // Created anew on each pass, so that modes of a longer list cannot remain behind a
            // shorter one.
            std::array<TmodeDas, kModesDasSize> stored{};
            F.Db().SelectModesDas(type, stored, channel5);
            EXPECT_EQ(text(modesOf(type, channel5)), text({stored.begin(), stored.end()}));
        }
    }
}

} // namespace
