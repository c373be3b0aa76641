/*
 * Starts the main window from command-line arguments and from the start screen, then checks that
 * the tree, the database, the project path, the Save action and the messages tell the same story.
 * MakeProjects derives good and refused files from one saved configuration. The loading tests
 * mostly put the good project straight into the database, make a new window, clear the recorded
 * prompts and only then call Start, so that each start meets a known database. Dialogs open inside
 * Start, which is why their scripted answers are queued before the call. The last tests build the
 * start screen and the new-configuration dialog directly and check their captions, sizes and
 * limits.
 */
#include "EditorFixture.h"
#include "FileSizeLimit.h"
#include "MenuPrincipale.h"
#include "NewConfiguration.h"
#include "ProjectText.h"
#include "RecentProject.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {

// One application for the whole program, which holds the shell's other tests too.
[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new EditorApplicationEnvironment);

// The paths and the expected tree are empty until MakeProjects has run, so a test that puts them
// in a table must call it before building the table.
class StartTest : public EditorFixture {
protected:
    // A configuration saved as a good project, one of another version and a refused file; the
    // database is then left holding that configuration.
    void MakeProjects()
    {
        // A fatal assertion leaves just the function it stands in; the wrapper makes a failure in
        // the helper end this function too. The tests wrap their own calls of MakeProjects for the
        // same reason.
        ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
        State().LoadConfiguration();
        Expected = TreeItems();
        Good = Data.File(QStringLiteral("good.slv"));
        // The call both writes the file and returns its lines: the copies below need the file, the
        // altered variants start from the lines.
        QByteArrayList lines = SaveProjectLines(Good);
        ASSERT_FALSE(lines.isEmpty());
        // This file and the next two are exact copies of the good one, so a different outcome can
        // come from nothing but the name.
        Spaced = Data.File(QStringLiteral("my project.slv"));
        ASSERT_TRUE(QFile::copy(Good, Spaced));
        Upper = Data.File(QStringLiteral("upper.SLV"));
        ASSERT_TRUE(QFile::copy(Good, Upper));
        Mixed = Data.File(QStringLiteral("mixed.Slv"));
        ASSERT_TRUE(QFile::copy(Good, Mixed));
        // The quotes are part of the pattern, so 1.01 is replaced where it is a whole SQL string
        // and not inside a longer value.
        for (QByteArray &line : lines)
            line.replace("'1.01'", "'9.99'");
        Other = Data.File(QStringLiteral("other.slv"));
        ASSERT_TRUE(writeFile(Other, SealProjectLines(lines)));
        Refused = Data.File(QStringLiteral("refused.slv"));
        ASSERT_TRUE(writeFile(Refused, "not a project\r\n"));
        // A row twice: every statement passes the check, and the engine refuses the second.
        lines = SaveProjectLines(Data.File(QStringLiteral("scratch.slv")));
        ASSERT_FALSE(lines.isEmpty());
        const auto twice = std::find_if(lines.cbegin(), lines.cend(),
                                        [](const QByteArray &line) { return line.startsWith("INSERT INTO adresse"); });
        // The iterator is dereferenced below, which would be undefined at the end of the list.
        ASSERT_NE(twice, lines.cend());
        EngineRefused = Data.File(QStringLiteral("engine-refused.slv"));
        ASSERT_TRUE(writeFile(EngineRefused, SealProjectLines(lines + QByteArrayList{*twice})));
        // A sound project grown past any project's size without writing: only its size refuses it.
        TooLarge = Data.File(QStringLiteral("too-large.slv"));
        ASSERT_TRUE(QFile::copy(Good, TooLarge));
        // 64 shifted left by 20 is 67108864 bytes, or 64 MiB; the file ends one byte past that.
        ASSERT_TRUE(QFile::resize(TooLarge, (64LL << 20) + 1));
    }

    // The tree expected when no saved configuration is shown: no row at all.
    QStringList DefaultItems() const { return {}; }

    QString Good, Spaced, Upper, Mixed, Other, Refused, EngineRefused, TooLarge;
    QStringList Expected;
};

TEST_F(StartTest, CommandLineLoadsOnlyProjectFilesAndAlwaysShowsWhatTheDatabaseHolds)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjects());
    struct Case {
        const char *what;
        QStringList arguments;
        bool loaded;
    };
    // The final slash stays in the folder, so the first argument ends in "/my" and the second is
    // "project.slv"; joined with one blank, they give the path back.
    const QString spacedFolder = Spaced.left(Spaced.lastIndexOf(QLatin1Char('/')) + 1);
    const Case cases[] = {
        {"a good project", {Good}, true},
        {"a path with a blank, in two arguments", {spacedFolder + QStringLiteral("my"), QStringLiteral("project.slv")}, true},
        {"upper-case extension", {Upper}, true},
        {"extension in mixed case", {Mixed}, false},
        {"a refused file", {Refused}, false},
        {"a file of another version", {Other}, false},
        {"a file the engine refuses", {EngineRefused}, false},
        {"a file too large", {TooLarge}, false},
        {"a missing file", {Data.File(QStringLiteral("absent.slv"))}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each start finds the database holding the saved configuration.
        ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Good, false, "1.01")));
        // A new window for each case, made after the load above, keeps the tree and project path
        // of the previous case out of the checks.
        NewWindow();
        Ask.Clear();
        // Start returns true for the refused files as well: a bad argument does not keep the
        // editor from opening.
        ASSERT_TRUE(Window().Start(c.arguments));
        EXPECT_EQ(TreeItems(), c.loaded ? Expected : DefaultItems());
        EXPECT_EQ(TreeDatabaseDifference(), QString());
        EXPECT_EQ(Window().SaveAction()->isEnabled(), c.loaded);
        // The path is the arguments joined by a blank, the same rule that puts the split path
        // together again.
        EXPECT_EQ(Window().ProjectPath(), c.loaded ? c.arguments.join(QLatin1Char(' ')) : QString());
        const QStringList shown = Ask.Texts(QStringLiteral("inform"));
        if (c.loaded) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(RecentProject::Read().File, c.arguments.join(QLatin1Char(' ')));
        } else {
            ASSERT_FALSE(shown.isEmpty());
            // A refusal may show a more precise message first, so only the last one is compared
            // with text 65.
            EXPECT_EQ(shown.last(), TexteMulti(65));
        }
        EXPECT_TRUE(State().Saved);
    }
    SavePicture(Window(), QStringLiteral("main-window-after-command-line"));
}

// A disk that fills while a start load writes the database: the database keeps what it held, as
// the load says, and the window shows it; no default configuration takes its place. Through Ouvrir
// the same file leaves the open project as it was. The file-size limit stands in for the full disk.
TEST_F(StartTest, ALoadTheDatabaseCannotWriteKeepsWhatItHolds)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjects());
    // More rows than the database has ever held, of bytes that do not pack: loading them must grow
    // the database file.
    const QString big = Data.File(QStringLiteral("grand.slv"));
    // This first writes a normal project under the big file's name; the longer list of lines then
    // replaces its content.
    QByteArrayList lines = SaveProjectLines(big);
    ASSERT_FALSE(lines.isEmpty());
    lines += RowsThatGrowTheDatabase(20000);
    ASSERT_TRUE(writeFile(big, SealProjectLines(lines)));
    const QString database = Data.File(QStringLiteral("kaldorenDB.FDB"));
    const QString noRoom = QStringLiteral("Le fichier %1 n'a pas été chargé : la base de données de travail n'a pas pu "
                                          "l'enregistrer (fichier trop volumineux). Elle garde la configuration "
                                          "d'avant.\n\n")
                               .arg(big);

    ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Good, false, "1.01")));
    // Taken after the good project was loaded, as these are the rows that the failed load must
    // leave in place.
    const QByteArrayList before = Data.AllRows();
    const QString recent = RecentProject::Read().File;
    NewWindow();
    Ask.Clear();
    {
        // The database file may grow by 65536 bytes over its present size, far too little for the
        // added rows. The block keeps the limit to the start itself, since the picture saved later
        // has to be written without it.
        const FileSizeLimit limit(QFileInfo(database).size() + 64 * 1024);
        // Without a working limit the load would succeed and the checks below would test something
        // else.
        ASSERT_TRUE(limit.Active());
        ASSERT_TRUE(Window().Start({big}));
    }
    QStringList shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral("\n----\n")).toStdString();
    // Only the beginning is compared, so the message may go on with further detail after this
    // text.
    EXPECT_TRUE(shown.first().startsWith(noRoom)) << shown.first().toStdString();
    EXPECT_EQ(shown.last(), TexteMulti(65));
    EXPECT_EQ(Data.AllRows(), before);
    EXPECT_EQ(TreeItems(), Expected);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    // The tree shows a configuration, yet no project counts as open: Save is off, the path is
    // empty and the recent project is the one from before.
    EXPECT_FALSE(Window().SaveAction()->isEnabled());
    EXPECT_EQ(Window().ProjectPath(), QString());
    EXPECT_EQ(RecentProject::Read().File, recent);
    EXPECT_TRUE(State().Saved);
    SavePicture(Window(), QStringLiteral("main-window-after-command-line-without-room"));

    // Ouvrir, over the good project open with an unsaved change: all of it stays.
    Ask.OpenNames.push_back(Good);
    Window().Ouvrir1Click();
    ASSERT_EQ(Window().ProjectPath(), Good);
    ASSERT_TRUE(State().AddEcs(7));
    const QStringList changed = TreeItems();
    const QString caption = Window().windowTitle();
    Ask.Clear();
    Ask.OpenNames.push_back(big);
    // Answers the question raised by the unsaved ECS. Although the answer is No, the change must
    // survive, because the load that would have replaced it fails.
    Ask.YesNoCancel.push_back(Prompts::Answer::No);
    {
        const FileSizeLimit limit(QFileInfo(database).size() + 64 * 1024);
        ASSERT_TRUE(limit.Active());
        Window().Ouvrir1Click();
    }
    shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_TRUE(shown.first().startsWith(noRoom)) << shown.first().toStdString();
    // The closing message is text 26 here, where a failed start ends with text 65.
    EXPECT_EQ(shown.last(), TexteMulti(26));
    // Read back, the new ECS shows its label.
    EXPECT_EQ(TreeItems().size(), changed.size());
    // The last row now carries the label after its old text, so the two lists cannot be compared
    // as a whole; the equal sizes above show that no row came or went.
    EXPECT_EQ(TreeItems().last(), changed.last() + QStringLiteral(" : ECS-n°7"));
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    EXPECT_EQ(Window().ProjectPath(), Good);
    EXPECT_TRUE(Window().SaveAction()->isEnabled());
    EXPECT_FALSE(State().Saved);
    EXPECT_EQ(Window().windowTitle(), caption);
}

// Whatever the start loaded, the window comes with the keyboard on the tree, whose keys act on
// the node it shows selected.
TEST_F(StartTest, TheWindowOpensWithTheKeyboardOnTheTree)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjects());
    // The assertions in here end the lambda alone, so the loop below has to wrap the call to stop
    // the test.
    auto startWith = [this](const QString &project) {
        ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Good, false, "1.01")));
        NewWindow();
        Ask.Clear();
        ASSERT_TRUE(Window().Start({project}));
        Window().show();
        // QApplication::focusWidget() returns null while none of the program's windows is active,
        // so the focus can be read only after this activation and the wait.
        QApplication::setActiveWindow(&Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    };
    // The good project comes last because the key test after the loop needs a filled tree; the
    // refused file leaves an empty one.
    for (const QString &project : {Refused, Good}) {
        SCOPED_TRACE(project.toStdString());
        ASSERT_NO_FATAL_FAILURE(startWith(project));
        EXPECT_EQ(QApplication::focusWidget(), Window().Tree());
    }
    // The good project's last root is selected; Up goes to the row above it.
    QTreeWidgetItem *selected = Window().Tree()->currentItem();
    // On the topmost row, Up would have nowhere to go and the test would prove nothing.
    ASSERT_TRUE(selected && Window().Tree()->itemAbove(selected));
    QTreeWidgetItem *above = Window().Tree()->itemAbove(selected);
    // The key goes to whichever widget has the focus, not to the tree by name, so the moved
    // selection also proves where the keyboard is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({above}));
    SavePicture(Window(), QStringLiteral("main-window-started-keyboard-on-tree"));
}

TEST_F(StartTest, StartScreenChoicesTable)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjects());
    const QByteArrayList withConfiguration = Data.AllRows();
    // NewMade and Opened both make Start return true and differ in the Save action, which is
    // enabled for Opened alone. Quit makes Start return false and sets QuitAtShow.
    enum class Ends { NewMade, Opened, Quit };
    struct Case {
        const char *what;
        // Null when nothing is clicked and the screen is simply closed.
        const char *button;
        QString recent;       // the settings' last file; empty: no recent project
        QString chosen;       // answer of the file dialog (BtnOpen)
        int newConf;          // 0 no dialog, 1 validated, 2 cancelled
        bool stays;           // the screen stays open after the click (then it is closed)
        Ends end;
        bool loaded;          // the tree shows the saved configuration
        bool message;         // text 65 shown
    };
    // A project of another version differs by route: chosen as the recent project it leaves the
    // saved configuration in the tree, while the same file on the command line ends with an empty
    // tree.
    const Case cases[] = {
        {"recent project", "BtnDernConf", Good, {}, 0, false, Ends::Opened, true, false},
        {"recent project refused", "BtnDernConf", Refused, {}, 0, false, Ends::NewMade, false, true},
        // A file of another version leaves the database as it was.
        {"recent project of another version", "BtnDernConf", Other, {}, 0, false, Ends::NewMade, true, true},
        {"open a good project", "BtnOpen", {}, Good, 0, false, Ends::Opened, true, false},
        {"open cancelled", "BtnOpen", {}, {}, 0, true, Ends::Quit, true, false},
        {"open a file that is not a project", "BtnOpen", {}, Data.File(QStringLiteral("notes.txt")), 0, true, Ends::Quit, true, true},
        {"open a refused project", "BtnOpen", {}, Refused, 0, false, Ends::NewMade, false, true},
        {"new configuration", "BtnNewConf", {}, {}, 1, false, Ends::NewMade, false, false},
        {"new configuration cancelled", "BtnNewConf", {}, {}, 2, true, Ends::Quit, true, false},
        {"closed without a choice", nullptr, {}, {}, 0, true, Ends::Quit, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Good, false, "1.01")));
        // A successful start records its project in the settings, so without this the next case
        // would find a recent project it did not ask for.
        QSettings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane")).clear();
        if (!c.recent.isEmpty()) {
            TInfoBase header;
            header.NomConfig = QStringLiteral("Hôpital");
            header.VersionConfig = QStringLiteral("1");
            RecentProject::Write(c.recent, header);
        }
        NewWindow();
        Ask.Clear();
        bool stayedOpen = false;
        const QString button = c.button ? QString::fromLatin1(c.button) : QString();
        // Runs inside Start while the screen is open, so everything captured by reference must
        // live until Start returns.
        Ask.Dialogs.push_back([&](QDialog &screen) {
            if (!button.isEmpty()) {
                auto *b = screen.findChild<QPushButton *>(button);
                // A fatal assertion cannot be used in a lambda that returns a value, hence the
                // separate null check before the click.
                EXPECT_TRUE(b && b->isVisible());
                if (b)
                    b->click();
            }
            // A dialog's result is 0 until it is finished with another code, so 0 here means that
            // the click did not accept the screen. It is then rejected, which lets Start return.
            stayedOpen = screen.result() == 0;
            if (stayedOpen)
                screen.reject();
            return screen.result();
        });
        // Cancelling the file dialog is an answer too: for BtnOpen an empty name is queued, so the
        // dialog does not go without one.
        if (!c.chosen.isEmpty() || QString::fromLatin1(c.button ? c.button : "") == QStringLiteral("BtnOpen"))
            Ask.OpenNames.push_back(c.chosen);
        if (c.newConf) {
            // Queued second because the click in the first handler opens this dialog, while that
            // handler is still running. The fields are filled for the cancelled row as well, so
            // cancelling has real text to drop.
            Ask.Dialogs.push_back([&c](QDialog &dialog) {
                // The cast is unchecked, so this handler may be queued only for rows whose next
                // dialog is a TNewConf.
                auto &newConf = static_cast<TNewConf &>(dialog);
                newConf.TitreEdit->setText(QStringLiteral("Musée"));
                newConf.AuteurEdit->setText(QStringLiteral("Éric"));
                (c.newConf == 1 ? newConf.BtnValid : newConf.BtnAnul)->click();
                return dialog.result();
            });
        }
        const bool started = Window().Start({});
        EXPECT_EQ(stayedOpen, c.stays);
        EXPECT_EQ(started, c.end != Ends::Quit);
        EXPECT_EQ(State().QuitAtShow, c.end == Ends::Quit);
        EXPECT_EQ(Window().SaveAction()->isEnabled(), c.end == Ends::Opened);
        const QStringList shown = Ask.Texts(QStringLiteral("inform"));
        EXPECT_EQ(shown.contains(TexteMulti(65)), c.message) << shown.join(QLatin1Char('|')).toStdString();
        if (c.end == Ends::Quit) {
            // Nothing was loaded: the database still holds the configuration it had.
            EXPECT_EQ(Data.AllRows(), withConfiguration);
            continue;
        }
        EXPECT_EQ(TreeItems(), c.loaded ? Expected : DefaultItems());
        EXPECT_EQ(TreeDatabaseDifference(), QString());
        // The typed texts are read back from the database, not from the dialog; the author ends up
        // in NomInstallateur.
        if (c.newConf == 1) {
            const TInfoBase header = State().Db().ReadInfoBase();
            EXPECT_EQ(header.NomConfig, QStringLiteral("Musée"));
            EXPECT_EQ(header.NomInstallateur, QStringLiteral("Éric"));
        }
    }
}

// The start screen's real windows, answered as a user does: the hourglass shows while the chosen
// project loads, never over the file dialog nor over a box, and is gone at the end.
TEST_F(StartTest, TheHourglassNeverCoversTheFileDialogOrABox)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjects());
    struct Case {
        const char *what;
        QString chosen;
        bool loads;
    };
    const Case cases[] = {{"a good project", Good, true}, {"a refused file", Refused, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        Ask.Clear();
        Ask.Dialogs.push_back(ScriptedPrompts::Click(QStringLiteral("BtnOpen")));
        Ask.OpenNames.push_back(c.chosen);
        ASSERT_TRUE(Window().Start({}));
        EXPECT_EQ(Window().ProjectPath(), c.loads ? c.chosen : QString());
        QStringList met;
        // The log keeps the order of the prompts and, for each, whether the hourglass was on at
        // that moment. A refused file adds an "inform" entry after the "modal" and "open" ones.
        for (const ScriptedPrompts::Entry &entry : Ask.Log) {
            met.append(entry.Kind);
            EXPECT_FALSE(entry.Hourglass) << entry.Kind.toStdString() << " " << entry.Text.toStdString();
        }
        const QStringList expected = c.loads ? QStringList{QStringLiteral("modal"), QStringLiteral("open")}
                                             : QStringList{QStringLiteral("modal"), QStringLiteral("open"), QStringLiteral("inform")};
        EXPECT_EQ(met, expected);
        if (!c.loads) {
            EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), QStringList{TexteMulti(65)});
        }
        // Override cursors form a stack in Qt; null means that each one set during the load was
        // also restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(StartTest, StartScreenOffersTheRecentProjectOnlyWhenAllFourValuesExist)
{
    // Three of the four values are written first; LastFile, the full path, is the one left out.
    QSettings values(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    values.setValue(QStringLiteral("LastNameConf"), QStringLiteral("Hôpital"));
    values.setValue(QStringLiteral("LastVersConf"), QStringLiteral("1"));
    values.setValue(QStringLiteral("LastNameFile"), QStringLiteral("hopital.slv"));
    values.sync();
    {
        TMenuConfig screen(nullptr, Window());
        // The screen is never shown here, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the button would appear along with its screen.
        EXPECT_FALSE(screen.BtnDernConf->isVisibleTo(&screen));
        SavePicture(screen, QStringLiteral("start-screen-first-start"));
    }
    values.setValue(QStringLiteral("LastFile"), QStringLiteral("/data/hopital.slv"));
    values.sync();
    TMenuConfig screen(nullptr, Window());
    EXPECT_TRUE(screen.BtnDernConf->isVisibleTo(&screen));
    EXPECT_EQ(screen.BtnDernConf->text(), TexteMulti(63) + QStringLiteral(" Hôpital   (hopital.slv)"));
    EXPECT_EQ(screen.BtnNewConf->text(), TexteMulti(67));
    EXPECT_EQ(screen.BtnOpen->text(), TexteMulti(68));
    EXPECT_EQ(screen.windowTitle(), TexteMulti(66));
    EXPECT_EQ(screen.size(), QSize(886, 266));
    SavePicture(screen, QStringLiteral("start-screen"));
}

TEST_F(StartTest, TheStartScreensCaptionsFitTheirButtons)
{
    // Forty-four characters, the most a caption shows, of wide capitals.
    TInfoBase header;
    header.NomConfig = QStringLiteral("CENTRE HOSPITAL");
    RecentProject::Write(QStringLiteral("/data/BATIMENT-NORD-OUEST.slv"), header);
    TMenuConfig screen(nullptr, Window());
    // In full the caption has 53 characters: 10 for "Reprendre" and its blank, 15 for the name, 3
    // blanks and 25 for the file name in parentheses. It is cut to the first 41 plus three dots,
    // 44 in all.
    ASSERT_EQ(screen.BtnDernConf->text().size(), 44);
    for (QPushButton *button : {screen.BtnDernConf, screen.BtnNewConf, screen.BtnOpen}) {
        SCOPED_TRACE(button->text().toStdString());
        // The size hint covers the text and the style's margins, so a hint wider than the button
        // would mean a clipped caption.
        EXPECT_LE(button->sizeHint().width(), button->width());
        EXPECT_EQ(button->size(), QSize(612, button == screen.BtnNewConf ? 71 : 70));
    }
    screen.show();
    SavePicture(screen, QStringLiteral("start-screen-long-caption"));
}

TEST(RecentProjectCaption, CutsPastFortyFiveCharacters)
{
    // The lengths in the table count on this nine-letter word; another text would move the place
    // of the cut.
    ASSERT_EQ(TexteMulti(63), QStringLiteral("Reprendre"));
    struct Case {
        QString name;
        QString file;
        QString caption;
    };
    // The second row has 10 + 20 + 3 + 12 = 45 characters and stays whole. One letter more in the
    // file name makes 46, and the caption becomes its first 41 characters and three dots.
    const Case cases[] = {
        {QStringLiteral("Hôpital"), QStringLiteral("hopital.slv"), QStringLiteral("Reprendre Hôpital   (hopital.slv)")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("abcdef.slv"),
         QStringLiteral("Reprendre ABCDEFGHIJKLMNOPQRST   (abcdef.slv)")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("abcdefg.slv"),
         QStringLiteral("Reprendre ABCDEFGHIJKLMNOPQRST   (abcdefg...")},
    };
    for (const Case &c : cases) {
        // Filled by hand, so the caption is tested without reading the settings.
        RecentProject recent;
        recent.NameConf = c.name;
        recent.NameFile = c.file;
        recent.File = QStringLiteral("/x/") + c.file;
        EXPECT_EQ(recent.Caption(), c.caption);
    }
}

TEST_F(StartTest, TheNewConfigurationDialogAsksTitleAndAuthorOfFifteenCharacters)
{
    TNewConf dialog(nullptr, true);
    EXPECT_EQ(dialog.windowTitle(), TexteMulti(56));
    // Nothing has been typed yet: the dialog opens with texts 59 and 57 as its title and author.
    EXPECT_EQ(dialog.Title(), TexteMulti(59));
    EXPECT_EQ(dialog.Author(), TexteMulti(57));
    EXPECT_EQ(dialog.TitreEdit->maxLength(), 15);
    EXPECT_EQ(dialog.AuteurEdit->maxLength(), 15);
    dialog.show();
    SavePicture(dialog, QStringLiteral("new-configuration"));
    // With false as second argument the cancel button is hidden, leaving no button to back out
    // with.
    TNewConf mandatory(nullptr, false);
    EXPECT_FALSE(mandatory.BtnAnul->isVisibleTo(&mandatory));
}

} // namespace
