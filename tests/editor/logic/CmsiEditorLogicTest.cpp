/*
 * Runs the logic behind the CMSI, ECS and zone editors without opening a dialog. The tests of an
 * opened editor build a record by hand, pass it to Load, make the edits a user would make through
 * the setters, then compare the getters and the record Change returns for saving. Load has to come
 * before the setters, because it is what puts the stored values into the logic. Code checking,
 * refusal texts and report names are static and need no loaded record.
 */
#include "CmsiEditorLogic.h"
#include "EcsEditorLogic.h"
#include "ZoneEditorLogic.h"

#include <gtest/gtest.h>

namespace {

// The id 12 stands for a CMSI that has its row; a test for a missing row uses -1 instead. Option 0
// means no logo, 1 the built-in one and 2 an imported one.
TInfoCMSI stored(const char *code2, const char *code3, int optionLogo = 1, const QString &logo = QString())
{
    TInfoCMSI r;
    r.IDCMSI = 12;
    r.CodNiv2 = QString::fromLatin1(code2);
    r.CodNiv3 = QString::fromLatin1(code3);
    r.OptionLogo = optionLogo;
    r.ImageLogo = logo;
    return r;
}

} // namespace

TEST(CmsiEditorLogicTest, AccessCodesTakeOnlyTheLettersAToD)
{
    struct Case {
        QString Typed;
        QString Kept;
        int Refusals;
    };
    // Refusals are counted per wrong character, and one is enough to empty the whole text: A1B2
    // gives two refusals and no code. Lower case is raised to upper case, and a fifth letter is
    // cut without a refusal, so ABCDA stays ABCD.
    const Case cases[] = {
        {"ABCD", "ABCD", 0}, {"abcd", "ABCD", 0}, {"dca", "DCA", 0}, {"E", "", 1}, {"e", "", 1},
        {"ABE", "", 1},      {"A1B2", "", 2},     {"é", "", 1},     {"", "", 0},  {"ABCDA", "ABCD", 0},
    };
    for (const Case &c : cases) {
        const CmsiEditorLogic::CodeCheck check = CmsiEditorLogic::CheckCode(c.Typed);
        EXPECT_EQ(check.Text, c.Kept) << qPrintable(c.Typed);
        EXPECT_EQ(check.Refusals, c.Refusals) << qPrintable(c.Typed);
    }
    EXPECT_EQ(CmsiEditorLogic::RefusalText(2), 249);
    EXPECT_EQ(CmsiEditorLogic::RefusalText(3), 250);
}

TEST(CmsiEditorLogicTest, ValidationNeedsTwoCodesOfFourLetters)
{
    CmsiEditorLogic logic;
    EXPECT_TRUE(logic.Load(QStringLiteral("CMSI"), false, stored("DCAD", "ADAB")).isEmpty());
    EXPECT_TRUE(logic.CodesComplete());
    // Three valid letters are accepted as text but do not make a complete code, so validation is
    // blocked again.
    logic.SetCode3(QStringLiteral("ABC"));
    EXPECT_FALSE(logic.CodesComplete());

    // A CMSI without its row opens with empty codes.
    TInfoCMSI none;
    none.IDCMSI = -1;
    CmsiEditorLogic empty;
    empty.Load(QStringLiteral("CMSI"), false, none);
    EXPECT_EQ(empty.Code2(), QString());
    EXPECT_FALSE(empty.CodesComplete());

    // Loaded codes are checked as typed ones.
    CmsiEditorLogic bad;
    // Load returns one text number per refused character, code 2 before code 3: X and Y in AXYD
    // give 249 twice, and the E in ABCE gives 250.
    EXPECT_EQ(bad.Load(QStringLiteral("CMSI"), false, stored("AXYD", "ABCE")), (QList<int>{249, 249, 250}));
    EXPECT_EQ(bad.Code2(), QString());
}

TEST(CmsiEditorLogicTest, ReportFileNameEndsWithTxtInAnyCase)
{
    struct Case {
        QString Chosen;
        QString Written;
    };
    // The ending is compared without regard to case and an accepted one keeps its spelling. An
    // empty name stays empty rather than becoming a bare ".txt", and ".text" does not count as the
    // ending.
    const Case cases[] = {
        {"", ""},
        {"/tmp/rapport", "/tmp/rapport.txt"},
        {"/tmp/rapport.txt", "/tmp/rapport.txt"},
        {"/tmp/RAPPORT.TXT", "/tmp/RAPPORT.TXT"},
        {"/tmp/rapport.Txt", "/tmp/rapport.Txt"},
        {"/tmp/rapport.text", "/tmp/rapport.text.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CmsiEditorLogic::ReportFileName(c.Chosen), c.Written) << qPrintable(c.Chosen);
}

TEST(CmsiEditorLogicTest, LogoChoiceAndStoredLogo)
{
    CmsiEditorLogic none;
    none.Load(QStringLiteral("CMSI"), true, stored("DCAD", "ADAB", 0));
    EXPECT_EQ(none.LogoChoice(), CmsiEditorLogic::Logo::None);
    EXPECT_FALSE(none.ImportedAvailable());
    none.SelectLogo(CmsiEditorLogic::Logo::Imported); // not offered without a logo
    EXPECT_EQ(none.OptionLogo(), 0);
    EXPECT_TRUE(none.ImportedPicture().isNull());

    CmsiEditorLogic imported;
    // The logo is stored as 48 numbers, each followed by a dash, so repeating "32-" gives a
    // complete logo whose last value is Logo[47].
    imported.Load(QStringLiteral("CMSI"), true, stored("DCAD", "ADAB", 2, QStringLiteral("32-").repeated(48)));
    EXPECT_TRUE(imported.ImportedAvailable());
    EXPECT_EQ(imported.LogoChoice(), CmsiEditorLogic::Logo::Imported);
    EXPECT_EQ(imported.ImportedPicture().size(), QSize(72, 64));
    EXPECT_EQ(imported.OptionLogo(), 2);
    // The built-in logo chosen after an import: the imported values are still written.
    imported.SelectLogo(CmsiEditorLogic::Logo::BuiltIn);
    const CmsiChange change = imported.Change();
    EXPECT_EQ(change.OptionLogo, 1);
    EXPECT_EQ(change.Logo[47], 32);
    EXPECT_TRUE(change.RackZero);
}

TEST(CmsiEditorLogicTest, RefusedImportChangesNothing)
{
    CmsiEditorLogic logic;
    logic.Load(QStringLiteral("CMSI"), false, stored("DCAD", "ADAB", 1, QStringLiteral("5-").repeated(48)));
    const LogoCodec::Values before = logic.LogoValues();
    // The length is that of a logo file the import accepts, but the second byte is B where a
    // bitmap must have M, so the content causes the refusal.
    EXPECT_FALSE(logic.Import(QByteArray(126, 'B')));
    EXPECT_EQ(logic.LogoValues(), before);
    EXPECT_EQ(logic.LogoChoice(), CmsiEditorLogic::Logo::BuiltIn);
}

TEST(CmsiEditorLogicTest, OptionsAndLabelGoIntoTheChange)
{
    TInfoCMSI r = stored("DCAD", "ADAB");
    r.Sortie12 = 1;
    r.MaskAno = 1;
    CmsiEditorLogic logic;
    // A label of 50 characters is cut to 40 on loading, before any edit.
    logic.Load(QString(50, QLatin1Char('c')), false, r);
    EXPECT_EQ(logic.Label().size(), 40);
    logic.SetMaskDgt(true);
    logic.SetRackZero(true);
    const CmsiChange change = logic.Change();
    EXPECT_TRUE(change.Sortie12);
    EXPECT_FALSE(change.BlocETEhiver);
    EXPECT_TRUE(change.MaskAno);
    EXPECT_TRUE(change.MaskDgt);
    EXPECT_TRUE(change.RackZero);
    EXPECT_EQ(change.Code2, QStringLiteral("DCAD"));
}

TEST(EcsAndZoneEditorLogicTest, PortAndZoneOptions)
{
    struct Case {
        int Stored;
        bool PortTwo;
        int Written;
    };
    // Any stored port other than 0 opens as port two and is written back as 1, so -1 and 7 are
    // normalised by a validation.
    const Case cases[] = {{0, false, 0}, {1, true, 1}, {-1, true, 1}, {7, true, 1}};
    for (const Case &c : cases) {
        EcsEditorLogic ecs;
        ecs.Load(QStringLiteral("ECS"), c.Stored);
        EXPECT_EQ(ecs.PortTwo(), c.PortTwo) << c.Stored;
        EXPECT_EQ(ecs.Change().Port, c.Written) << c.Stored;
    }
    ZoneEditorLogic zone;
    zone.Load(TInfoZone{false, true, QStringLiteral("Cuisine")});
    EXPECT_FALSE(zone.Tempo());
    zone.SetTempo(true);
    const ZoneChange change = zone.Change();
    EXPECT_TRUE(change.Tempo);
    EXPECT_TRUE(change.NoBlocage);
    EXPECT_EQ(change.Label, QStringLiteral("Cuisine"));
}
