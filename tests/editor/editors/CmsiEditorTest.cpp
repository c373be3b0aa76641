/*
 * Drives the CMSI editor dialog through its widgets and compares four things: what the dialog
 * shows, the row in the cmsi table, the node in memory and its text in the tree. A test first sets
 * the stored row with SQL and reloads, then hands Edit a script that types, clicks and closes the
 * dialog; the checks on the database and the node mostly follow once Edit has returned its result.
 * Answers to file dialogs and yes/no questions are queued in Ask before the click that needs them,
 * and the messages raised are read back from its log. That log accumulates, so tests clear it
 * before the step whose messages they compare.
 */
#include "Classcmsi.h"
#include "Classrack.h"
#include "EditionCMSI.h"
#include "ElementEditorFixture.h"
#include "ElementEdit.h"
#include "LogoCodec.h"
#include "LogoFile.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

// The colour of a set pixel in the logo files of LogoFile.h.
constexpr QRgb kSet = qRgb(0xD0, 0xE0, 0xF0);

// A logo file whose top row has its leftmost pixel set and whose bottom row has all 18 set.
QByteArray logoFile()
{
    // A row is three bytes with the leftmost pixel in the highest bit of the first: 0x80 sets
    // pixel 0 alone, and FF FF C0 sets 8 + 8 + 2 = 18 pixels, the six low bits of the last byte
    // staying unused.
    LogoRows rows = blank();
    rows[0] = {0x80, 0x00, 0x00};
    rows[15] = {0xFF, 0xFF, 0xC0};
    return bmp(rows);
}

// The stored text of that logo, by hand: the top row 32-0-0, 14 blank rows, the bottom row
// 63-63-63.
QString logoText()
{
    // The stored form cuts the 18 pixels of a row into three groups of six bits, each written as a
    // decimal number and a dash. A lone leftmost pixel is 100000 in binary, hence 32, and a full
    // group is 63. Sixteen rows of three groups make 48 numbers: 3 + 42 + 3 here.
    QString text = QStringLiteral("32-0-0-");
    for (int i = 0; i < 14 * 3; ++i)
        text += QStringLiteral("0-");
    return text + QStringLiteral("63-63-63-");
}

// Gives the object names of the checked buttons, separated by spaces, in the order of the list.
// With no button checked it is empty, and two checked at once would give two names, so one string
// comparison also proves that the choice is exclusive.
QString joined(const QList<QRadioButton *> &buttons)
{
    QStringList names;
    for (const QRadioButton *button : buttons) {
        if (button->isChecked())
            names.append(button->objectName());
    }
    return names.join(QLatin1Char(' '));
}

// Adds a CMSI with a known label to the common editor fixture, with helpers that write its row,
// read it back and run its editor.
class CmsiEditor : public ElementEditorFixture {
public:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so each nested call is wrapped
        // to stop the set-up here as well. The label is written before Reload so that the node in
        // memory carries it, and Ask is cleared last so that a test starts with an empty log.
        ASSERT_NO_FATAL_FAILURE(ElementEditorFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE adresse SET Libelle = 'Tour Nord' WHERE IDAdresse = " + Id()));
        Reload();
        Ask.Clear();
    }
    // Looked up afresh on each call, so no test keeps a reference to a node across a Reload.
    TCMSI &Cmsi() { return *State().GetCmsi(1); }
    // The same number keys the CMSI in both tables: IDAdresse in adresse, which holds the label,
    // and IdCMSI in cmsi, which holds the options, codes and logo.
    QByteArray Id() { return QByteArray::number(Cmsi().GetId()); }
    // Changes just the columns named in the assignments; the others keep what an earlier call
    // stored. The reload is needed for the node to follow the SQL, which goes past it.
    void Store(const QByteArray &assignments)
    {
        ASSERT_NO_FATAL_FAILURE(Sql("UPDATE cmsi SET " + assignments + " WHERE IdCMSI = " + Id()));
        Reload();
    }
    QByteArray Row()
    {
        const QByteArrayList rows = Data.Rows("SELECT Sortie12, BlocETEhiver, MaskAno, MaskDgt, CodNiv2, CodNiv3, OptionLogo, "
                                              "ImageLogo FROM cmsi WHERE IdCMSI = " + Id());
        return rows.isEmpty() ? QByteArray("<none>") : rows.first();
    }
    QString FileIn(const QString &name) { return Files.file(name); }

    // The CMSI's editor run with the script; its result, 0 while it is still open.
    int Edit(const QString &picture, const std::function<void(TEditCMSI &)> &script)
    {
        return RunEditor(Cmsi(), QStringLiteral("cmsi-editor-") + picture, script);
    }

    TempDir Files;
};

// Checks the widgets against a series of stored rows. The first case shows the values of a row
// whose codes nobody has set, DCAD and ADAB.
TEST_F(CmsiEditor, OpensOnItsStoredRow)
{
    const QString zeros = QStringLiteral("0-").repeated(48);
    struct Case {
        const char *what;
        // Assignments for Store, which add up from case to case, so the order of the table
        // matters. The codes ABCD and CCCC set by the second case are still expected in the last,
        // and the third case must put MaskAno back to 0 for no box to be ticked.
        QByteArray stored;
        // Whether rack 0 must exist. CheckFonction reflects that rack and not a column of the row,
        // and once created the rack stays for later cases, which is why the case needing it comes
        // last.
        bool rackZero;
        const char *label;
        const char *ticked; // the option boxes ticked, by name
        const char *code2;
        const char *code3;
        const char *logoButton; // the logo button selected, by name
        // The import choice depends on there being a stored logo text, not on the choice made: it
        // is enabled with OptionLogo = 7 and disabled only where ImageLogo is emptied.
        bool importEnabled;
        std::optional<QString> logo; // the picture shown: the built-in one, or a stored text; none: hidden
    };
    // OptionLogo 1 selects the built-in logo and 2 the imported one. A value such as 7 selects no
    // button at all, which the empty button name expects.
    const Case cases[] = {
        {"new", "Sortie12 = 0", false, "Tour Nord", "", "DCAD", "ADAB", "RadioNoLogo", true, std::nullopt},
        {"one option", "Sortie12 = 0, BlocETEhiver = 0, MaskAno = 1, MaskDgt = 0, CodNiv2 = 'ABCD', CodNiv3 = 'CCCC'", false,
         "Tour Nord", "CheckAnomalie", "ABCD", "CCCC", "RadioNoLogo", true, std::nullopt},
        {"imported logo", "MaskAno = 0, OptionLogo = 2, ImageLogo = '" + logoText().toLatin1() + "'", false, "Tour Nord", "",
         "ABCD", "CCCC", "RadioLogoImp", true, logoText()},
        {"stored logo, built-in chosen", "OptionLogo = 1", false, "Tour Nord", "", "ABCD", "CCCC", "RadioLogoDef", true,
         TEditCMSI::kBuiltInLogo},
        {"unknown logo choice", "OptionLogo = 7", false, "Tour Nord", "", "ABCD", "CCCC", "", true, std::nullopt},
        {"every option", "Sortie12 = 1, BlocETEhiver = 1, MaskAno = 1, MaskDgt = 1, OptionLogo = 1, ImageLogo = ''", true,
         "Tour Nord", "CheckFonction CheckS12 CheckBloc CheckAnomalie CheckDgt", "ABCD", "CCCC", "RadioLogoDef", false,
         TEditCMSI::kBuiltInLogo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Store(c.stored));
        if (c.rackZero && !Cmsi().GetRack(0)) {
            ASSERT_TRUE(Cmsi().CreateRackZero());
        }
        Ask.Clear();
        // The case's description becomes part of the picture's name: spaces turn into dashes and
        // commas go, so "stored logo, built-in chosen" gives "stored-logo-built-in-chosen".
        Edit(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')), [&](TEditCMSI &d) {
            EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.label));
            QStringList ticked;
            // The boxes are visited in the order used by the names in the table; a different order
            // here would fail the last case, which lists all five.
            for (const QCheckBox *box : {d.CheckFonction, d.CheckS12, d.CheckBloc, d.CheckAnomalie, d.CheckDgt}) {
                if (box->isChecked())
                    ticked.append(box->objectName());
            }
            EXPECT_EQ(ticked.join(QLatin1Char(' ')), QString::fromLatin1(c.ticked));
            EXPECT_EQ(d.EditNiv2->text(), QString::fromLatin1(c.code2));
            EXPECT_EQ(d.EditNiv3->text(), QString::fromLatin1(c.code3));
            EXPECT_EQ(joined({d.RadioLogoDef, d.RadioNoLogo, d.RadioLogoImp}), QString::fromLatin1(c.logoButton));
            EXPECT_EQ(d.RadioLogoImp->isEnabled(), c.importEnabled);
            if (!c.logo) {
                // The two ways of showing no logo differ: choosing none hides the label, while an
                // unknown choice leaves it without a picture and is checked by its null pixmap.
                if (QString::fromLatin1(c.logoButton) == QStringLiteral("RadioNoLogo")) {
                    EXPECT_TRUE(d.Logo->isHidden());
                } else {
                    EXPECT_TRUE(d.Logo->pixmap().isNull()); // nothing chosen: nothing shown
                }
            } else {
                EXPECT_FALSE(d.Logo->isHidden());
                const QImage expected = *c.logo == TEditCMSI::kBuiltInLogo
                                            ? Window().Pictures().Picture(TEditCMSI::kBuiltInLogo).toImage()
                                            : LogoCodec::Picture(LogoCodec::FromStoredText(*c.logo));
                // Both sides are brought to the same pixel format, so the comparison is about
                // colours and not about how each image happens to be stored.
                EXPECT_EQ(d.Logo->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                          expected.convertToFormat(QImage::Format_RGB32));
            }
            d.BtnAnnul->click();
        });
    }
}

TEST_F(CmsiEditor, CmsiWithoutItsRowOpensEmptyAndIsReported)
{
    // There is no reload after the deletion, so the node stays in memory while its row is gone.
    // The snapshot is taken afterwards and so describes the state without the row.
    ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM cmsi WHERE IdCMSI = " + Id()));
    const std::string before = Snapshot();
    const int result = Edit(QStringLiteral("without-row"), [&](TEditCMSI &d) {
        EXPECT_EQ(d.EditNiv2->text(), QString());
        EXPECT_EQ(d.EditNiv3->text(), QString());
        // The empty codes are refused first, with message 248. Only once both hold four letters
        // does validation get as far as the missing row, so the second list holds both messages in
        // that order.
        d.BtnValid->click();
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{TexteMulti(248)});
        d.EditNiv2->setText(QStringLiteral("ABCD"));
        d.EditNiv3->setText(QStringLiteral("DCBA"));
        d.BtnValid->click();
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList({TexteMulti(248), ElementEdit::MissingRowMessage()}));
        EXPECT_TRUE(d.isVisible());
        d.BtnAnnul->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(State().Saved);
}

TEST_F(CmsiEditor, AccessCodesTakeOnlyTheLettersAToD)
{
    // Typed one key at a time: lower case turns upper; any other character empties the edit with
    // its message, and the scan goes on over what was read.
    struct Case {
        int level;
        const char *typed;
        bool keys; // typed key by key, else pasted at once
        const char *kept;
        int messages;
    };
    // In "ab1c" the edit grows to AB, the 1 empties it with one message, and the c then starts
    // again as C. In "dex" both e and x are refused, hence two messages. "x9z" arrives in a single
    // setText, yet each of its three characters is reported.
    const Case cases[] = {
        {2, "abcd", true, "ABCD", 0}, {2, "abe", true, "", 1},   {3, "dex", true, "", 2},
        {3, "ab1c", true, "C", 1},    {2, "x9z", false, "", 3},  {3, "DaCb", false, "DACB", 0},
        {2, "abcde", true, "ABCD", 0}, // the fifth key finds the edit full
    };
    Edit(QStringLiteral("codes"), [&](TEditCMSI &d) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            QLineEdit *edit = c.level == 2 ? d.EditNiv2 : d.EditNiv3;
            edit->clear();
            Ask.Clear();
            if (c.keys)
                QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            else
                edit->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
            // The list holds the level's message repeated as many times as expected; a count of 0
            // makes it empty, so a message too many fails as well.
            EXPECT_EQ(Ask.Texts(QStringLiteral("inform")),
                      QStringList(c.messages, TexteMulti(c.level == 2 ? 249 : 250)));
        }
        // Validation needs four letters in each.
        d.EditNiv2->setText(QStringLiteral("ABC"));
        // One code is complete and the other a letter short, which shows that a single short code
        // is enough for the refusal.
        d.EditNiv3->setText(QStringLiteral("ABCD"));
        Ask.Clear();
        d.BtnValid->click();
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{TexteMulti(248)});
        EXPECT_TRUE(d.isVisible());
        d.BtnAnnul->click();
    });
    EXPECT_TRUE(State().Saved);

    // A stored code with another letter is refused as the editor opens.
    ASSERT_NO_FATAL_FAILURE(Store("CodNiv2 = 'ABXD', CodNiv3 = 'ab'"));
    // Only the X of ABXD is reported, but the whole code is dropped, including the D after it. The
    // second code, ab, is turned to upper case and accepted with two letters, because the length
    // is checked at validation and not on opening.
    Ask.Clear();
    Edit(QStringLiteral("stored-codes-refused"), [&](TEditCMSI &d) {
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{TexteMulti(249)});
        EXPECT_EQ(d.EditNiv2->text(), QString());
        EXPECT_EQ(d.EditNiv3->text(), QStringLiteral("AB"));
        d.BtnAnnul->click();
    });
}

// A refused access code is shown with the warning icon.
TEST_F(CmsiEditor, RefusedCodeIsShownAsAWarning)
{
    Ask.Clear();
    Edit(QStringLiteral("code-refused"), [](TEditCMSI &d) {
        d.EditNiv2->clear();
        QTest::keyClicks(d.EditNiv2, QStringLiteral("abe"));
        d.BtnAnnul->click();
    });
    // Requiring exactly one message first keeps the loop below from passing without having
    // examined an entry.
    ASSERT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{TexteMulti(249)});
    for (const ScriptedPrompts::Entry &entry : Ask.Log) {
        if (entry.Kind == QLatin1String("inform")) {
            EXPECT_EQ(entry.BoxIcon, Prompts::Icon::Warning);
        }
    }
}

// Follows one accepted edit into the places it must reach: both tables, the node, the tree item
// and the editor when opened again.
TEST_F(CmsiEditor, ValidationWritesTheRowTheNodeAndTheTree)
{
    const int result = Edit(QStringLiteral("validated"), [](TEditCMSI &d) {
        // The apostrophe would end an SQL string if it were not handled, and the É checks the
        // character set: it must come back from the database as the single byte C9.
        d.Edit1->setText(QStringLiteral("Tour Sud d'Évry"));
        d.CheckS12->click();
        d.CheckDgt->click();
        d.EditNiv2->setText(QStringLiteral("ABCD"));
        d.EditNiv3->setText(QStringLiteral("ddcc"));
        d.RadioLogoDef->click();
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Sortie12|BlocETEhiver|MaskAno|MaskDgt|CodNiv2|CodNiv3|OptionLogo|ImageLogo
    EXPECT_EQ(Row(), "1|0|0|1|ABCD|DDCC|1|" + QStringLiteral("0-").repeated(48).toLatin1());
    EXPECT_EQ(Data.Rows("SELECT Libelle FROM adresse WHERE IDAdresse = " + Id()).value(0), QByteArray("Tour Sud d'\xC9vry"));
    EXPECT_EQ(Cmsi().GetAccessCode2(), QStringLiteral("ABCD"));
    EXPECT_EQ(Cmsi().GetAccessCode3(), QStringLiteral("DDCC"));
    EXPECT_EQ(Cmsi().GetOptionBits(), TCMSI::kSortie12 | TCMSI::kMaskDgt);
    EXPECT_EQ(ItemOf(Cmsi())->text(0), TexteMulti(40) + QStringLiteral("1 : Tour Sud d'Évry"));
    // Writing the rows leaves the state marked as not saved, although tree and database agree.
    EXPECT_FALSE(State().Saved);
    EXPECT_EQ(TreeDatabaseDifference(), QString());

    // Opened again, it shows what was written.
    Ask.Clear();
    Edit(QStringLiteral("reopened"), [](TEditCMSI &d) {
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("Tour Sud d'Évry"));
        EXPECT_TRUE(d.CheckS12->isChecked());
        EXPECT_TRUE(d.CheckDgt->isChecked());
        EXPECT_TRUE(d.RadioLogoDef->isChecked());
        d.BtnAnnul->click();
    });
}

// Imports are tried from refused files to accepted ones within one opening of the editor, then the
// result is followed into the row and back.
TEST_F(CmsiEditor, LogoImportReadsTheFileOnlyAndShowsItInMemory)
{
    const QString good = FileIn(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(writeFile(good, logoFile()));
    const QString tail = FileIn(QStringLiteral("logo-with-tail.bmp"));
    // Bytes after the logo are allowed: 5000 extra ones must not change the outcome.
    ASSERT_TRUE(writeFile(tail, logoFile() + QByteArray(5000, '\x55')));
    const QString shortFile = FileIn(QStringLiteral("short.bmp"));
    // One byte short of the 126 that a logo file takes.
    ASSERT_TRUE(writeFile(shortFile, logoFile().left(125)));
    QByteArray wide = logoFile();
    // Offset 18 of a BMP holds its width, raised here from 18 to 19 pixels with the rest left as
    // it was.
    put32(wide, 18, 19);
    const QString wideFile = FileIn(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(writeFile(wideFile, wide));
    QByteArray far = logoFile();
    // Offset 10 of a BMP says where its rows start. Sixteen rows padded to 4 bytes take 64, so
    // starting at 100 they would end at 164. The 100 bytes added below make the file 226 long, so
    // it is the offset that gets it refused and not a lack of data.
    put32(far, 10, 100); // its rows would lie past the 126 bytes of a logo file
    const QString farFile = FileIn(QStringLiteral("far.bmp"));
    ASSERT_TRUE(writeFile(farFile, far + QByteArray(100, '\0')));

    struct Case {
        QString file; // empty: the dialog cancelled
        bool accepted;
        QStringList messages;
    };
    const QString unreadable = FileIn(QStringLiteral("missing.bmp"));
    // The failing cases must come first: they expect the choice "no logo" made before the loop to
    // survive, and an accepted file moves the choice to the imported logo for good.
    const Case cases[] = {
        {QString(), false, {}},
        {shortFile, false, {TexteMulti(251)}},
        {wideFile, false, {TexteMulti(251)}},
        {farFile, false, {TexteMulti(251)}},
        {unreadable, false, {QStringLiteral("Le fichier \"%1\" n'a pas pu être lu : No such file or directory").arg(unreadable)}},
        {tail, true, {}},
        {good, true, {}},
    };
    const int result = Edit(QStringLiteral("logo-import"), [&](TEditCMSI &d) {
        d.RadioNoLogo->click();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file.toStdString());
            Ask.Clear();
            // Each click on the import button uses up one queued name, so exactly one is added per
            // case; the empty one stands for cancelling.
            Ask.OpenNames.push_back(c.file);
            d.BtnImportlogo->click();
            EXPECT_EQ(Ask.Texts(QStringLiteral("open")), QStringList{TexteMulti(247) + QStringLiteral("|Image bmp (*.bmp)")});
            EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), c.messages);
            EXPECT_EQ(d.RadioLogoImp->isChecked(), c.accepted);
            EXPECT_EQ(d.RadioNoLogo->isChecked(), !c.accepted);
            EXPECT_EQ(d.Logo->isHidden(), !c.accepted);
        }
        // Four screen pixels a logo pixel, in the file's own colours: the top row's first pixel set,
        // the bottom row full.
        const QImage shown = d.Logo->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // 18 by 16 logo pixels at four screen pixels each give 72 by 64.
        ASSERT_EQ(shown.size(), QSize(72, 64));
        const struct {
            int x, y;
            QRgb colour;
        } pixels[] = {{0, 0, kSet},          {3, 3, kSet},         {4, 0, qRgb(0, 0, 0)}, {0, 4, qRgb(0, 0, 0)},
                      {71, 59, qRgb(0, 0, 0)}, {0, 60, kSet},        {71, 63, kSet}};
        for (const auto &p : pixels)
            EXPECT_EQ(shown.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        SavePicture(d, QStringLiteral("cmsi-editor-logo-imported"));
        // Nothing goes to a file of the current folder.
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("ImageTmp.bmp"))));

        // The built-in logo chosen afterwards: the imported values are still written.
        d.RadioLogoDef->click();
        EXPECT_EQ(d.Logo->pixmap().toImage(), Window().Pictures().Picture(TEditCMSI::kBuiltInLogo).toImage());
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(Row(), "0|0|0|0|DCAD|ADAB|1|" + logoText().toLatin1());

    // And the imported logo shows again from the row.
    Ask.Clear();
    Edit(QStringLiteral("logo-reopened"), [](TEditCMSI &d) {
        EXPECT_TRUE(d.RadioLogoImp->isEnabled());
        d.RadioLogoImp->click();
        // White here, where the import showed the file's own colour: the stored text keeps only
        // which pixels are set, so a logo read from the row is drawn without the file's palette.
        EXPECT_EQ(d.Logo->pixmap().toImage().convertToFormat(QImage::Format_RGB32).pixel(0, 0), qRgb(255, 255, 255));
        d.BtnValid->click();
    });
    // The choice has gone from 1 to 2 while the image text is the same, so showing and validating
    // a stored logo does not alter it.
    EXPECT_EQ(Row(), "0|0|0|0|DCAD|ADAB|2|" + logoText().toLatin1());
}

TEST_F(CmsiEditor, RackZeroComesAndGoesAskingBeforeItsFunctionsGo)
{
    // Ticked: rack 0 comes with its 32 functions, nothing asked.
    int result = Edit(QStringLiteral("rack-0-ticked"), [](TEditCMSI &d) {
        d.CheckFonction->click();
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_TRUE(Cmsi().GetRack(0));
    EXPECT_EQ(Cmsi().GetRack(0)->GetChildCount(), 32);
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
    EXPECT_EQ(TreeDatabaseDifference(), QString());

    // Unticked: asked first; No keeps everything and the editor open, Yes removes the rack.
    State().SetSaved(true);
    const std::string before = Snapshot();
    Ask.Clear();
    // Answers are taken in order: No for the first validation, Yes for the second.
    Ask.YesNo = {false, true};
    result = Edit(QStringLiteral("rack-0-unticked"), [&](TEditCMSI &d) {
        // Rack 0 exists from the first part, so the box opens ticked and this click unticks it.
        d.CheckFonction->click();
        d.Edit1->setText(QStringLiteral("Sans rack 0"));
        d.BtnValid->click();
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesno")), QStringList{TexteMulti(226)});
        EXPECT_TRUE(d.isVisible());
        // After No, even the new label is unwritten: the question comes before any change to the
        // database, not just before the rack's removal.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(Cmsi().GetRack(0));
        d.BtnValid->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(Cmsi().GetRack(0));
    EXPECT_EQ(Data.Rows("SELECT COUNT(*) FROM adresse WHERE IdType = 8").value(0), QByteArray("1"));
    EXPECT_EQ(ItemOf(Cmsi())->text(0), TexteMulti(40) + QStringLiteral("1 : Sans rack 0"));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}

TEST_F(CmsiEditor, ReportGoesToTheChosenTextFile)
{
    struct Case {
        QString chosen; // empty: the dialog cancelled
        QString written; // empty: no file
        QStringList messages;
    };
    const QString missing = Files.file(QStringLiteral("absent/rapport"));
    // ".txt" is added unless the name already ends with it, in either case: RAPPORT.TXT is kept,
    // while rapport.txt.old becomes rapport.txt.old.txt. The last name lies in a folder that was
    // not created, so the file cannot be opened, and the message names the path with the ending
    // added.
    const Case cases[] = {
        {QString(), QString(), {}},
        {Files.file(QStringLiteral("rapport")), Files.file(QStringLiteral("rapport.txt")), {}},
        {Files.file(QStringLiteral("RAPPORT.TXT")), Files.file(QStringLiteral("RAPPORT.TXT")), {}},
        {Files.file(QStringLiteral("rapport.txt.old")), Files.file(QStringLiteral("rapport.txt.old.txt")), {}},
        {missing, QString(), {QStringLiteral("Le rapport n'a pas pu être écrit dans \"%1.txt\"").arg(missing)}},
    };
    Edit(QStringLiteral("report"), [&](TEditCMSI &d) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.chosen.toStdString());
            Ask.Clear();
            Ask.SaveNames.push_back(c.chosen);
            // Listing the folder before and after shows that a cancelled or failed report leaves
            // no file behind.
            const QStringList before = QDir(Files.path()).entryList(QDir::Files);
            d.BtnImprim->click();
            EXPECT_EQ(Ask.Texts(QStringLiteral("save")), QStringList{TexteMulti(140) + QStringLiteral("|Fichier texte (*.txt)")});
            const QStringList informed = Ask.Texts(QStringLiteral("inform"));
            // The sizes must agree before the loop indexes both lists. Only the start of each
            // message is compared, which leaves room for text after the path.
            ASSERT_EQ(informed.size(), c.messages.size());
            for (int i = 0; i < informed.size(); ++i)
                EXPECT_TRUE(informed[i].startsWith(c.messages[i])) << informed[i].toStdString();
            QStringList after = QDir(Files.path()).entryList(QDir::Files);
            if (c.written.isEmpty()) {
                EXPECT_EQ(after, before);
            } else {
                const QByteArray report = readFile(c.written);
                // The report opens with a line of 47 spaces and 65 stars, ended by a carriage
                // return and a line feed.
                EXPECT_TRUE(report.startsWith(QByteArray(47, ' ') + QByteArray(65, '*') + "\r\n"));
                EXPECT_TRUE(report.contains("CONFIGURATION CMSI"));
            }
            EXPECT_TRUE(d.isVisible());
        }
        d.BtnAnnul->click();
    });
    // Producing a report is not a change to the configuration, so the state stays saved.
    EXPECT_TRUE(State().Saved);
}

TEST_F(CmsiEditor, RefusedWriteKeepsTheEditorOpenAndTheNodeAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Sql("CREATE EXCEPTION editor_test_refused 'refused for the test'"));
    // The trigger makes the database refuse any update of cmsi, whatever the values. It is created
    // before the snapshot, and the codes used below are valid, so the refusal comes from the
    // database and not from the editor's own checks.
    ASSERT_NO_FATAL_FAILURE(
        Sql("CREATE TRIGGER editor_test_refuse FOR cmsi BEFORE UPDATE AS BEGIN EXCEPTION editor_test_refused; END"));
    const std::string before = Snapshot();
    const QString text = ItemOf(Cmsi())->text(0);
    const int result = Edit(QStringLiteral("refused"), [&](TEditCMSI &d) {
        d.Edit1->setText(QStringLiteral("Jamais"));
        d.EditNiv2->setText(QStringLiteral("BBBB"));
        // Ticking the box asks for rack 0 too, so the validation has a label, a rack and a row to
        // write. The refusal of the row must leave none of them behind, as the snapshot and the
        // missing rack show.
        d.CheckFonction->click();
        d.BtnValid->click();
        const QStringList informed = Ask.Texts(QStringLiteral("inform"));
        ASSERT_EQ(informed.size(), 1);
        EXPECT_TRUE(informed.first().contains(QStringLiteral("refused for the test"))) << informed.first().toStdString();
        EXPECT_TRUE(d.isVisible());
        // What was typed stays in the dialog after the refusal, so the user can try again.
        EXPECT_EQ(d.EditNiv2->text(), QStringLiteral("BBBB"));
        d.BtnAnnul->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(ItemOf(Cmsi())->text(0), text);
    EXPECT_EQ(Cmsi().GetAccessCode2(), QStringLiteral("DCAD"));
    EXPECT_FALSE(Cmsi().GetRack(0));
    EXPECT_TRUE(State().Saved);
}

TEST_F(CmsiEditor, CancelWritesNothing)
{
    const QString file = FileIn(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(writeFile(file, logoFile()));
    ASSERT_TRUE(Cmsi().CreateRackZero());
    // The flag is set after the rack is created, so that the final check on Saved speaks of the
    // editor alone and not of this preparation.
    State().SetSaved(true);
    const std::string before = Snapshot();
    const QStringList tree = TreeItems();
    Ask.OpenNames.push_back(file);
    const int result = Edit(QStringLiteral("cancelled"), [](TEditCMSI &d) {
        d.Edit1->setText(QStringLiteral("Oubliée"));
        d.EditNiv3->setText(QStringLiteral("AAAA"));
        // Rack 0 exists, so this unticks the box. The question about its functions belongs to
        // validation, and leaving with Escape must not raise it.
        d.CheckFonction->click();
        d.CheckBloc->click();
        d.BtnImportlogo->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TreeItems(), tree);
    EXPECT_TRUE(State().Saved);
    EXPECT_TRUE(Ask.Texts(QStringLiteral("yesno")).isEmpty());
}

} // namespace
