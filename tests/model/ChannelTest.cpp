/*
 * Checks the channels of a module and the bus that holds them, on a model and database supplied by
 * ModelFixture. The tests set direction, kind and mode on a channel node, then compare the picture
 * and caption that LoadImage derives from them. Others add modules through a bus and compare the
 * tree and the rows, so that memory and database are seen to agree.
 */
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "ModelFixture.h"
#include "TexteMulti.h"

#include <gtest/gtest.h>

namespace {

class ChannelTest : public ::testing::Test {
protected:
    // F must stay the first member: Form and Cmsi are references obtained from it, and members are
    // initialised in order of declaration.
    ModelFixture F;
    TForm1 &Form = F.Form();
    TCMSI &Cmsi = F.Cmsi(1);

    void ExpectConsistent()
    {
        const QStringList problems = checkConsistency(Form, F);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
};

TEST_F(ChannelTest, NewModuleHasFiveUnconfiguredChannelsInTheDatabase)
{
    TRTX4 &module = F.Module(Cmsi, 1);
    EXPECT_TRUE(viewOf(module).Calls.contains(QStringLiteral("CreateImage")));
    for (int n = 1; n <= 5; ++n) {
        TVoieTrans &channel = *module.GetChannel(n);
        EXPECT_EQ(channel.GetDirection(), VoieDirection::NotConfigured);
        EXPECT_EQ(viewOf(channel).Image, 5);
        channel.LoadImage();
        EXPECT_EQ(channel.GetBitmapName(), QStringLiteral("ImageNonUtil"));
        EXPECT_EQ(channel.GetCaption(), TexteMulti(130));
    }
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM adresse WHERE IdType = 7 AND Parent = " +
                     QByteArray::number(module.GetId())),
              QByteArrayList{"5"});
    ExpectConsistent();
}

TEST_F(ChannelTest, PictureAndCaptionFollowDirectionKindAndMode)
{
    struct Case {
        int Direction, Kind, Mode;
        const char *Bitmap;
        QString Caption;
    };
    // Direction decides first, then kind. Das gives ImageDas as an output but ImageEntreeSys as a
    // command, and an unconfigured channel shows ImageNonUtil even with the kind DM. The mode adds
    // to the captions of Das, relay and auxiliary contact outputs, while a siren in Rupture shows
    // text 132 alone.
    const Case cases[] = {
        {VoieDirection::Sortie, VoieKind::Das, VoieMode::Impulsionnel, "ImageDas", TexteMulti(131) + TexteMulti(138)},
        {VoieDirection::Sortie, VoieKind::Das, VoieMode::Rupture, "ImageDas", TexteMulti(131) + " " + TexteMulti(122)},
        {VoieDirection::Sortie, VoieKind::Relais, VoieMode::Emission, "ImageRelais",
         TexteMulti(133) + " " + TexteMulti(120)},
        {VoieDirection::Sortie, VoieKind::Sirene, VoieMode::Rupture, "ImageSirene", TexteMulti(132)},
        {VoieDirection::Sortie, VoieKind::ContactAux, VoieMode::Impulsionnel, "ImageRelais",
         "Cont.Aux." + TexteMulti(138)},
        {VoieDirection::Entree, VoieKind::DM, 2, "ImageDM", TexteMulti(134)},
        {VoieDirection::Entree, VoieKind::CP, 2, "ImageCP", TexteMulti(135)},
        {VoieDirection::Entree, VoieKind::EntreeNS, 2, "ImageEntreeNS", TexteMulti(136)},
        {VoieDirection::Entree, VoieKind::AlarmeTech, 2, "ImageAlarmTech", TexteMulti(137)},
        {VoieDirection::Commande, VoieKind::Alimentation, 2, "ImageAlim", TexteMulti(127)},
        {VoieDirection::Commande, VoieKind::Das, 2, "ImageEntreeSys", TexteMulti(128)},
        {VoieDirection::Systeme, VoieKind::Das, 2, "ImageSortieSys", TexteMulti(129)},
        {VoieDirection::NotConfigured, VoieKind::DM, 2, "ImageNonUtil", TexteMulti(130)},
    };
    // One channel serves all the cases, so each LoadImage must also replace the picture and
    // caption left by the case before.
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
    for (const Case &c : cases) {
        channel.SetDirection(c.Direction);
        channel.SetKind(c.Kind);
        channel.SetMode(c.Mode);
        channel.LoadImage();
        EXPECT_EQ(channel.GetBitmapName(), QString::fromLatin1(c.Bitmap)) << c.Direction << " " << c.Kind;
        EXPECT_EQ(channel.GetCaption(), c.Caption) << c.Direction << " " << c.Kind;
    }
}

TEST_F(ChannelTest, InputOfAnUnknownKindKeepsItsPicture)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
    // This first load sets ImageNonUtil. Das has no picture as an input, so the second load must
    // leave that name in place.
    channel.LoadImage();
    channel.SetDirection(VoieDirection::Entree);
    channel.SetKind(VoieKind::Das);
    channel.LoadImage();
    EXPECT_EQ(channel.GetBitmapName(), QStringLiteral("ImageNonUtil"));
}

TEST_F(ChannelTest, KindAndModeTexts)
{
    TVoieTrans &channel = *F.Module(Cmsi, 1).GetChannel(1);
    // Kinds 0 to 9 map onto texts 163 to 172 in order; kind 10 lies just past the end and gives an
    // empty text.
    for (int kind = 0; kind <= 9; ++kind) {
        channel.SetKind(kind);
        EXPECT_EQ(channel.GetTypeText(), TexteMulti(163 + kind));
    }
    channel.SetKind(10);
    EXPECT_TRUE(channel.GetTypeText().isEmpty());
    channel.SetMode(3);
    EXPECT_TRUE(channel.GetModeText().isEmpty());
}

TEST_F(ChannelTest, ABusTakesThirtyTwoModules)
{
    TBus &bus = *Cmsi.GetBus(4);
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(bus.AddModule());
    // The 33rd module is refused, and the refusal must leave tree and database consistent.
    EXPECT_FALSE(bus.AddModule());
    ExpectConsistent();
}

TEST_F(ChannelTest, AModuleWhoseThirdChannelFailsIsNotAddedAtAll)
{
    F.Module(Cmsi, 1);
    const QStringList before = describeTree(Form);
    // The refused channel insert interrupts a module that is being added. Its own row must go as
    // well, so one module row (IdType 6) remains: the one made at the start.
    F.FailWrites("insert", DbAdresseType::Voie, 3);
    EXPECT_FALSE(Cmsi.GetBus(1)->AddModule());
    F.FailWrites("");
    EXPECT_EQ(treeDifference(before, describeTree(Form)), QString());
    EXPECT_EQ(F.Rows("SELECT COUNT(*) FROM adresse WHERE IdType = 6"), QByteArrayList{"1"});
    ExpectConsistent();
}

} // namespace
