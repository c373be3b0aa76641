#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "EditorApplication.h"
#include "EditorFixture.h"
#include "NewConfiguration.h"
#include "ProjectText.h"
#include "RecentProject.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"
#include "fb/Error.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

class FileCommands : public EditorFixture {
protected:
    // The window shows a saved project; the settings name another file as the last one.
    void OpenSavedProject()
    {
        ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
        Project = Data.File(QStringLiteral("site.slv"));
        Lines = SaveProjectLines(Project);
        ASSERT_FALSE(Lines.isEmpty());
        Ask.OpenNames.push_back(Project);
        Window().Ouvrir1Click();
        ASSERT_EQ(Window().ProjectPath(), Project);
        Saved = TreeItems();
        TInfoBase header;
        RecentProject::Write(Data.File(QStringLiteral("elsewhere.slv")), header);
        Ask.Clear();
    }
    // An unsaved change: a new ECS.
    void Modify()
    {
        ASSERT_TRUE(State().AddEcs(7));
        ASSERT_FALSE(State().Saved);
    }

    QString Project;
    QByteArrayList Lines;
    QStringList Saved;
};

TEST_F(FileCommands, OpenTable)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    QByteArrayList otherLines = Lines;
    for (QByteArray &line : otherLines)
        line.replace("'1.01'", "'9.99'");
    const QString other = Data.File(QStringLiteral("other.slv"));
    ASSERT_TRUE(writeFile(other, SealProjectLines(otherLines)));
    const QString refused = Data.File(QStringLiteral("refused.slv"));
    ASSERT_TRUE(writeFile(refused, "garbage\r\n"));
    const QString upper = Data.File(QStringLiteral("site.SLV"));
    ASSERT_TRUE(QFile::copy(Project, upper));
    // A file holding a link whose ends are gone, which the database then refuses to let go.
    const QString stuck = Data.File(QStringLiteral("stuck.slv"));
    ASSERT_TRUE(writeFile(stuck, SealProjectLines(Lines + QByteArrayList{"INSERT INTO matricage (AdresseMaitre,"
                                                                          "AdresseEsclave) VALUES (998,999);"})));
    for (const char *statement :
         {"CREATE EXCEPTION stuck_link 'refused for the test'",
          "CREATE TRIGGER stuck_link FOR matricage BEFORE DELETE AS BEGIN IF (OLD.AdresseEsclave = 999 AND EXISTS "
          "(SELECT 1 FROM adresse)) THEN EXCEPTION stuck_link; END"})
        ASSERT_TRUE(State().Db().ExecuteSql(statement));

    enum class Ends { Loaded, ReplacedByDefault, KeptPrevious, Nothing };
    struct Case {
        const char *what;
        QString chosen;
        Ends end;
    };
    const Case cases[] = {
        {"a good project", Project, Ends::Loaded},
        {"a refused file gives way to the default configuration", refused, Ends::ReplacedByDefault},
        {"a file whose rows left out cannot leave the database gives way to the default configuration", stuck,
         Ends::ReplacedByDefault},
        {"a file of another version keeps the configuration open", other, Ends::KeptPrevious},
        {"upper-case extension: nothing happens", upper, Ends::Nothing},
        {"cancelled", QString(), Ends::Nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Start from a changed configuration of the open project each time.
        if (!State().Saved)
            Ask.YesNoCancel.push_back(Prompts::Answer::No);
        Ask.OpenNames.push_back(Project);
        Window().Ouvrir1Click();
        ASSERT_EQ(Window().ProjectPath(), Project);
        ASSERT_NO_FATAL_FAILURE(Modify());
        Ask.Clear();
        const QStringList before = TreeItems();
        const QString caption = Window().windowTitle();
        Ask.OpenNames.push_back(c.chosen);
        if (c.end != Ends::Nothing)
            Ask.YesNoCancel.push_back(Prompts::Answer::No);
        Window().Ouvrir1Click();
        EXPECT_EQ(TreeDatabaseDifference(), QString());
        const QStringList shown = Ask.Texts(QStringLiteral("inform"));
        const bool refused = c.end == Ends::ReplacedByDefault || c.end == Ends::KeptPrevious;
        EXPECT_EQ(shown.contains(TexteMulti(26)), refused) << shown.join(QLatin1Char('|')).toStdString();
        switch (c.end) {
        case Ends::Loaded:
            EXPECT_EQ(TreeItems(), Saved);
            EXPECT_EQ(Window().ProjectPath(), c.chosen);
            EXPECT_TRUE(Window().SaveAction()->isEnabled());
            EXPECT_EQ(RecentProject::Read().File, c.chosen);
            EXPECT_TRUE(State().Saved);
            break;
        case Ends::ReplacedByDefault:
            EXPECT_TRUE(TreeItems().isEmpty());
            EXPECT_TRUE(Window().ProjectPath().isEmpty());
            EXPECT_FALSE(Window().SaveAction()->isEnabled());
            break;
        case Ends::KeptPrevious:
            // Still the open project, with its unsaved change, its name and its save command. (Read
            // back, the new ECS shows its label.)
            EXPECT_EQ(TreeItems().size(), before.size());
            EXPECT_EQ(TreeItems().last(), before.last() + QStringLiteral(" : ECS-n°7"));
            EXPECT_EQ(Window().ProjectPath(), Project);
            EXPECT_TRUE(Window().SaveAction()->isEnabled());
            EXPECT_FALSE(State().Saved);
            EXPECT_EQ(Window().windowTitle(), caption);
            break;
        case Ends::Nothing:
            EXPECT_EQ(TreeItems(), before);
            EXPECT_EQ(Window().ProjectPath(), Project);
            EXPECT_TRUE(Ask.Texts(QStringLiteral("yesnocancel")).isEmpty());
            break;
        }
    }
}

TEST_F(FileCommands, OpenAndNewAskToSaveFirstAndCancelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    ASSERT_NO_FATAL_FAILURE(Modify());
    QStringList changed = TreeItems();
    Ask.OpenNames.push_back(Project);
    Ask.YesNoCancel.push_back(Prompts::Answer::Cancel);
    Window().Ouvrir1Click();
    Ask.YesNoCancel.push_back(Prompts::Answer::Cancel);
    Window().Nouveau1Click();
    // The user is replacing the configuration, not quitting: the question says so.
    EXPECT_EQ(Ask.Texts(QStringLiteral("yesnocancel")), QStringList({TexteMulti(64), TexteMulti(64)}));
    EXPECT_FALSE(TexteMulti(64).contains(QStringLiteral("quitter")));
    EXPECT_EQ(TreeItems(), changed);
    EXPECT_FALSE(State().Saved);
    EXPECT_EQ(Window().ProjectPath(), Project);

    // Yes saves into the open project, then the new configuration replaces it.
    Ask.YesNoCancel.push_back(Prompts::Answer::Yes);
    Ask.Dialogs.push_back([](QDialog &dialog) {
        auto &newConf = static_cast<TNewConf &>(dialog);
        EXPECT_FALSE(newConf.BtnAnul->isVisible());
        newConf.TitreEdit->setText(QStringLiteral("Lycée"));
        newConf.BtnValid->click();
        return dialog.result();
    });
    Window().Nouveau1Click();
    EXPECT_TRUE(TreeItems().isEmpty());
    EXPECT_EQ(TreeDatabaseDifference(), QString());
    EXPECT_FALSE(Window().SaveAction()->isEnabled());
    EXPECT_EQ(State().Db().ReadInfoBase().NomConfig, QStringLiteral("Lycée"));
    // The saved project holds the change.
    ASSERT_TRUE(IsLoaded(State().Db().LoadProject(Project, false, "1.01")));
    State().LoadConfiguration();
    QStringList reloaded = TreeItems();
    for (QString &line : reloaded)
        line = line.section(QStringLiteral(" : "), 0, 0);
    for (QString &line : changed)
        line = line.section(QStringLiteral(" : "), 0, 0);
    EXPECT_EQ(reloaded, changed);
}

// Nouveau and Ouvrir keep the configuration they replace, unsaved change and all, as
// "oldconfig.bak" in the data folder: a project file that opens back into the replaced tree.
TEST_F(FileCommands, NewAndOpenKeepTheReplacedConfigurationAsOldconfigBak)
{
    const QString backup = Data.File(QStringLiteral("oldconfig.bak"));
    const auto withoutLabels = [](QStringList lines) {
        for (QString &line : lines)
            line = line.section(QStringLiteral(" : "), 0, 0);
        return lines;
    };
    for (const bool newConfiguration : {true, false}) {
        SCOPED_TRACE(newConfiguration ? "Nouveau" : "Ouvrir");
        NewWindow();
        Ask.Clear();
        ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
        ASSERT_NO_FATAL_FAILURE(Modify());
        const QStringList replaced = TreeItems();
        QFile::remove(backup);

        Ask.YesNoCancel.push_back(Prompts::Answer::No);
        if (newConfiguration) {
            Ask.Dialogs.push_back([](QDialog &dialog) {
                auto &newConf = static_cast<TNewConf &>(dialog);
                newConf.TitreEdit->setText(QStringLiteral("Gymnase"));
                newConf.BtnValid->click();
                return dialog.result();
            });
            Window().Nouveau1Click();
            EXPECT_TRUE(TreeItems().isEmpty());
        } else {
            Ask.OpenNames.push_back(Project);
            Window().Ouvrir1Click();
            EXPECT_EQ(TreeItems(), Saved);
        }
        ASSERT_TRUE(QFileInfo(backup).isFile());

        ASSERT_TRUE(IsLoaded(State().Db().LoadProject(backup, false, "1.01")));
        State().LoadConfiguration();
        EXPECT_EQ(withoutLabels(TreeItems()), withoutLabels(replaced));
    }
}

TEST_F(FileCommands, SaveWritesTheOpenProjectNeverTheSettingsLastFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    ASSERT_NO_FATAL_FAILURE(Modify());
    ASSERT_TRUE(QFile::remove(Project));
    EXPECT_TRUE(Window().Enregistrer1Click());
    EXPECT_TRUE(QFile::exists(Project));
    EXPECT_FALSE(QFile::exists(Data.File(QStringLiteral("elsewhere.slv"))));
    EXPECT_TRUE(State().Saved);
    EXPECT_TRUE(Ask.Texts(QStringLiteral("save")).isEmpty());
}

TEST_F(FileCommands, FailedSaveKeepsEverythingAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    ASSERT_NO_FATAL_FAILURE(Modify());
    // The project's folder has gone.
    const QString gone = Data.File(QStringLiteral("gone/site.slv"));
    Ask.SaveNames.push_back(gone);
    const QString caption = Window().windowTitle();
    const QString recent = RecentProject::Read().File;
    EXPECT_FALSE(Window().Enregistrersous1Click());
    EXPECT_FALSE(State().Saved);
    EXPECT_EQ(Window().windowTitle(), caption);
    EXPECT_EQ(RecentProject::Read().File, recent);
    EXPECT_EQ(Window().ProjectPath(), Project);
    EXPECT_FALSE(Ask.Texts(QStringLiteral("inform")).isEmpty()) << "the failure is shown";
    EXPECT_TRUE(Window().isEnabled());
}

// A save that fails and the engine's error are shown with the warning icon, the information box
// with the information icon.
TEST_F(FileCommands, ErrorsTakeTheWarningIconAndInformationItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
    State().LoadConfiguration();
    Window().show();
    Ask.Clear();
    Ask.SaveNames.push_back(Data.File(QStringLiteral("gone/site.slv"))); // a folder that is not there
    EXPECT_FALSE(Window().Enregistrersous1Click());
    const QStringList shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("gone/site.slv"))) << shown[0].toStdString();
    EXPECT_FALSE(State().Db().ExecuteSql("UPDATE no_such_table SET x = 1"));
    Window().Information1Click();
    QList<Prompts::Icon> icons;
    for (const ScriptedPrompts::Entry &entry : Ask.Log) {
        if (entry.Kind == QLatin1String("inform"))
            icons.append(entry.BoxIcon);
    }
    EXPECT_EQ(icons, (QList<Prompts::Icon>{Prompts::Icon::Warning, Prompts::Icon::Warning, Prompts::Icon::Information}));
}

TEST_F(FileCommands, SaveAsAddsTheExtensionWhenTheNameLacksIt)
{
    ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
    struct Case {
        const char *name;
        const char *written;
    };
    const Case cases[] = {
        {"plain", "plain.slv"},
        {"kept.slv", "kept.slv"},
        {"upper.SLV", "upper.SLV.slv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = Data.File(QString::fromLatin1(c.written));
        Ask.SaveNames.push_back(Data.File(QString::fromLatin1(c.name)));
        ASSERT_TRUE(Window().Enregistrersous1Click());
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_EQ(Window().ProjectPath(), written);
        EXPECT_TRUE(Window().SaveAction()->isEnabled());
        EXPECT_EQ(Window().windowTitle(), QStringLiteral("Solvane-PC : ") + written);
        const RecentProject recent = RecentProject::Read();
        EXPECT_EQ(recent.File, written);
        EXPECT_EQ(recent.NameFile, QString::fromLatin1(c.written));
    }
}

TEST_F(FileCommands, CloseSequenceTable)
{
    enum class Save { None, Save, SaveAs };
    struct Case {
        const char *what;
        bool unsaved;
        bool project; // the configuration has a project file
        Prompts::Answer answer;
        QString saveAsName; // answer of the save dialog; empty: cancelled
        bool saveFails;
        Save ran;
        bool closed;
    };
    const Case cases[] = {
        {"saved: no question", false, true, Prompts::Answer::No, {}, false, Save::None, true},
        {"No closes without saving", true, true, Prompts::Answer::No, {}, false, Save::None, true},
        {"Cancel keeps the window", true, true, Prompts::Answer::Cancel, {}, false, Save::None, false},
        {"Yes saves the project", true, true, Prompts::Answer::Yes, {}, false, Save::Save, true},
        {"Yes with a failing save keeps the window", true, true, Prompts::Answer::Yes, {}, true, Save::Save, false},
        {"Yes without a project saves as", true, false, Prompts::Answer::Yes, QStringLiteral("new"), false, Save::SaveAs, true},
        {"Yes, save as cancelled, keeps the window", true, false, Prompts::Answer::Yes, {}, false, Save::SaveAs, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        Ask.Clear();
        if (c.project) {
            ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
        } else {
            ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
            State().LoadConfiguration();
        }
        if (c.unsaved) {
            ASSERT_NO_FATAL_FAILURE(Modify());
        }
        const QString target = c.project ? Project : Data.File(c.saveAsName + QStringLiteral(".slv"));
        if (c.project) {
            ASSERT_TRUE(QFile::remove(Project));
        }
        if (c.saveFails) {
            // The project's folder cannot take a file of that name any more.
            ASSERT_TRUE(QDir().mkpath(Project));
        }
        if (c.unsaved)
            Ask.YesNoCancel.push_back(c.answer);
        if (c.ran == Save::SaveAs)
            Ask.SaveNames.push_back(c.saveAsName.isEmpty() ? QString() : Data.File(c.saveAsName));
        Window().show();
        const bool closed = Window().close();
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(Ask.Texts(QStringLiteral("yesnocancel")), c.unsaved ? QStringList{TexteMulti(22)} : QStringList());
        EXPECT_EQ(Ask.Texts(QStringLiteral("save")).size(), c.ran == Save::SaveAs ? 1 : 0);
        const bool written = QFileInfo(target).isFile();
        EXPECT_EQ(written, (c.ran == Save::Save && !c.saveFails) || (c.ran == Save::SaveAs && !c.saveAsName.isEmpty()));
        if (!closed) {
            EXPECT_FALSE(State().Saved);
            EXPECT_EQ(TreeDatabaseDifference(), QString());
        }
        if (c.saveFails)
            QDir(Project).removeRecursively();
    }
}

// Prompts that deliver a second close event to the window while its question to quit is being
// asked. QWidget::close() refuses to nest by itself; an event that comes to the window directly
// does not.
class ClosingAgain : public ScriptedPrompts {
public:
    Answer AskYesNoCancel(QWidget *owner, const QString &title, const QString &question) override
    {
        ++Depth;
        Deepest = std::max(Deepest, Depth);
        if (Window && !ClosedAgain) {
            ClosedAgain = true;
            QCloseEvent again;
            QCoreApplication::sendEvent(Window, &again);
            SecondClose = again.isAccepted();
        }
        const Answer answer = ScriptedPrompts::AskYesNoCancel(owner, title, question);
        --Depth;
        return answer;
    }

    MainForm *Window = nullptr;
    bool ClosedAgain = false;
    bool SecondClose = false;
    int Depth = 0;
    int Deepest = 0;
};

TEST_F(FileCommands, ASecondCloseWhileTheQuestionIsAskedAsksNothingMore)
{
    for (const Prompts::Answer answer : {Prompts::Answer::No, Prompts::Answer::Cancel}) {
        SCOPED_TRACE(answer == Prompts::Answer::No ? "No closes" : "Cancel keeps the window");
        ClosingAgain prompts;
        NewWindow(&prompts);
        ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
        State().LoadConfiguration();
        ASSERT_NO_FATAL_FAILURE(Modify());
        prompts.Clear();
        prompts.Window = &Window();
        prompts.YesNoCancel.push_back(answer);
        Window().show();
        const bool closed = Window().close();
        EXPECT_EQ(prompts.Deepest, 1) << "no question inside the question";
        EXPECT_EQ(prompts.Texts(QStringLiteral("yesnocancel")), QStringList({TexteMulti(22)}));
        EXPECT_FALSE(prompts.SecondClose) << "the question on screen decides";
        EXPECT_EQ(closed, answer == Prompts::Answer::No);
        EXPECT_TRUE(prompts.Unexpected.isEmpty()) << prompts.Unexpected.join(QLatin1Char('\n')).toStdString();
        if (!closed) {
            // The window stays whole and asks again at the next close.
            EXPECT_TRUE(State().GetEcs(7));
            EXPECT_EQ(TreeDatabaseDifference(), QString());
            prompts.Window = nullptr;
            prompts.YesNoCancel.push_back(Prompts::Answer::No);
            EXPECT_TRUE(Window().close());
            EXPECT_EQ(prompts.Texts(QStringLiteral("yesnocancel")).size(), 2);
        }
        // The window goes before the prompts it asks through.
        NewWindow();
    }
}

TEST_F(FileCommands, InformationBoxShowsTheHeaderAndTheProgramVersion)
{
    ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
    ASSERT_TRUE(State().Db().SetNewConfigInfo("Martin", "Gare"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    Window().Information1Click();
    const QStringList shown = Ask.Texts(QStringLiteral("inform"));
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown.first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], TexteMulti(31) + QStringLiteral("Gare"));
    EXPECT_EQ(lines[3], TexteMulti(34) + QStringLiteral("Martin"));
    // Created and modified today: the same date.
    EXPECT_EQ(lines[2].mid(TexteMulti(33).size()), lines[4].mid(TexteMulti(35).size()));
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_TRUE(lines[6].startsWith(TexteMulti(36)));
    EXPECT_EQ(lines[7], QStringLiteral("Version Solvane_Pc = 1.0.0.0"));
}

// An object whose event handling lets a database error out, as a record read does.
class Throwing : public QObject {
public:
    bool event(QEvent *) override { throw fb::Error(QStringLiteral("lecture impossible")); }
};

// Prompts that note whether a report opens while the event that failed is still being delivered,
// and deliver a failing event of their own while a report is on screen.
class ReportWatch : public ScriptedPrompts {
public:
    void Inform(QWidget *owner, const QString &title, const QString &text, Icon icon) override
    {
        ++Depth;
        Deepest = std::max(Deepest, Depth);
        OpenedInsideDelivery = OpenedInsideDelivery || Delivering;
        if (FailAgain) {
            FailAgain = false;
            Throwing again;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&again, &event);
        }
        ScriptedPrompts::Inform(owner, title, text, icon);
        --Depth;
    }

    bool Delivering = false;
    bool FailAgain = false;
    bool OpenedInsideDelivery = false;
    int Depth = 0;
    int Deepest = 0;
};

TEST_F(FileCommands, AnErrorThatReachesTheEventLoopIsReportedOnceAndTheEditorGoesOn)
{
    auto *app = static_cast<EditorApplication *>(QCoreApplication::instance());
    ReportWatch prompts;
    app->SetReporter(&prompts);
    Throwing object;
    QEvent event(QEvent::User);
    prompts.Delivering = true;
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    prompts.Delivering = false;
    // The report comes from the event loop, once, never from inside the delivery that failed.
    EXPECT_TRUE(QTest::qWaitFor([&prompts] { return !prompts.Texts(QStringLiteral("inform")).isEmpty(); }, 5000));
    EXPECT_EQ(prompts.Texts(QStringLiteral("inform")), QStringList({QStringLiteral("lecture impossible")}));
    EXPECT_FALSE(prompts.OpenedInsideDelivery);

    // A failure while the report is on screen opens no second box inside it.
    prompts.Clear();
    prompts.FailAgain = true;
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    EXPECT_TRUE(QTest::qWaitFor([&prompts] { return !prompts.Texts(QStringLiteral("inform")).isEmpty(); }, 5000));
    // Whatever was left for the event loop has run: the second failure went to the error stream.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.Texts(QStringLiteral("inform")).size(), 1);
    EXPECT_EQ(prompts.Deepest, 1);
    EXPECT_FALSE(prompts.OpenedInsideDelivery);
    app->SetReporter(nullptr);
    EXPECT_TRUE(prompts.Unexpected.isEmpty()) << prompts.Unexpected.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Saving and loading disable the window, which takes the keyboard from the tree: it comes back to
// the tree with the window, and its keys act on the tree's selection at once.
TEST_F(FileCommands, TheKeyboardIsBackOnTheTreeAfterASaveAndAfterALoad)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    Window().show();
    QTreeWidget *tree = Window().Tree();
    struct Case {
        const char *what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"Fichier > Enregistrer", [&] {
             // Through the menu bar, as a user does.
             ASSERT_EQ(Window().SaveAction()->text(), TexteMulti(5));
             FileMenu(5);
         }},
        {"Enregistrer sous", [&] {
             Ask.SaveNames.push_back(Project);
             EXPECT_TRUE(Window().Enregistrersous1Click());
         }},
        {"Ouvrir", [&] {
             Ask.OpenNames.push_back(Project);
             Ask.YesNoCancel.push_back(Prompts::Answer::No);
             Window().Ouvrir1Click();
         }},
    };
    int added = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Window().SelectOnly(ItemOf(*State().GetEcs(2)));
        ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
        // An unsaved change.
        ASSERT_TRUE(State().AddEcs(added++));
        ASSERT_NO_FATAL_FAILURE(c.command());
        // Offscreen, no window is active once a menu or a dialog has gone; a window system gives
        // the main window its activation back, and with it the keyboard to the window's focus.
        QApplication::processEvents();
        QApplication::setActiveWindow(&Window());
        EXPECT_TRUE(State().Saved);
        EXPECT_EQ(QApplication::focusWidget(), tree);
        // The keys act on the tree: Up goes to the item above the one selected now.
        QTreeWidgetItem *selected = tree->currentItem();
        ASSERT_TRUE(selected);
        QTreeWidgetItem *above = tree->itemAbove(selected);
        ASSERT_TRUE(above);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(State().CurrentNode, &TreeItemView::Of(above)->Node());
        if (!State().Saved) {
            ASSERT_TRUE(Window().Enregistrer1Click());
        }
    }
    SavePicture(Window(), QStringLiteral("keyboard-back-after-load"));
}

// Nouveau and Ouvrir take down what the old configuration showed: the selected function's label,
// its lists and the list that had the keyboard, the rack page with its frame and print button, the
// add buttons of the old node. What shows after is what the new configuration's current node calls
// for, and the keyboard is on the tree.
TEST_F(FileCommands, ALoadLeavesNothingOfThePreviousConfigurationOnThePages)
{
    ASSERT_NO_FATAL_FAILURE(OpenSavedProject());
    Window().show();
    QWidget &rackPage = *Window().PageBox(EditorHost::Page::Rack)->widget();
    QLabel *functionLabel = rackPage.findChild<QLabel *>(QStringLiteral("LabelFonction"));
    QTreeWidget *inputs = rackPage.findChild<QTreeWidget *>(QStringLiteral("ListViewEntree"));
    QPushButton *print = rackPage.findChild<QPushButton *>(QStringLiteral("BtnRackImprim"));
    ASSERT_TRUE(functionLabel && inputs && print);
    QPushButton *add = Window().AddButtonOf(EditorHost::AddSlot::First);
    QPushButton *add2 = Window().AddButtonOf(EditorHost::AddSlot::Second);
    const auto newConfiguration = [this] {
        Ask.Dialogs.push_back([](QDialog &dialog) {
            static_cast<TNewConf &>(dialog).BtnValid->click();
            return dialog.result();
        });
        Window().Nouveau1Click();
    };
    const auto openProject = [this] {
        Ask.OpenNames.push_back(Project);
        Window().Ouvrir1Click();
    };
    struct Case {
        const char *what;
        bool onFunction; // "Fonction 2-1" selected, the keyboard in its input list; else the CMSI
        std::function<void()> command;
        bool empty; // the new configuration has no node
    };
    const Case cases[] = {
        {"Ouvrir after Fonction 2-1", true, openProject, false},
        {"Nouveau after Fonction 2-1", true, newConfiguration, true},
        {"Nouveau after the CMSI", false, newConfiguration, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!State().GetCmsi(1))
            openProject();
        ASSERT_TRUE(State().GetCmsi(1));
        Window().Tree()->expandAll();
        // An unsaved change, which the question before the load lets go.
        ASSERT_TRUE(State().GetCmsi(1)->AddRack());
        TRack &rack2 = *State().GetCmsi(1)->GetRack(2);
        ASSERT_TRUE(rack2.AddFonction(1));
        TAdresse &shown = c.onFunction ? *rack2.GetChild(1) : static_cast<TAdresse &>(*State().GetCmsi(1));
        Window().SelectOnly(ItemOf(shown));
        Window().UpdateSelection(shown.GetTreeNode());
        ASSERT_NO_FATAL_FAILURE(KeyboardOnTree());
        if (c.onFunction) {
            ASSERT_TRUE(functionLabel->text().startsWith(rack2.GetChild(1)->TreeText()));
            QTest::mouseClick(inputs->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_EQ(QApplication::focusWidget(), inputs);
        } else {
            ASSERT_EQ(add2->text(), TexteMulti(141));
        }
        Ask.Clear();
        Ask.YesNoCancel.push_back(Prompts::Answer::No);
        c.command();
        QApplication::processEvents();
        QApplication::setActiveWindow(&Window());
        EXPECT_EQ(TreeItems().isEmpty(), c.empty);
        EXPECT_TRUE(functionLabel->text().isEmpty());
        EXPECT_FALSE(inputs->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Window().Tree()) << "the keyboard went elsewhere than the tree";
        if (c.empty) {
            // No node: no page, no command.
            for (EditorHost::Page page : {EditorHost::Page::Bus, EditorHost::Page::Rack, EditorHost::Page::Zone})
                EXPECT_FALSE(Window().PageBox(page)->isVisible()) << static_cast<int>(page);
            EXPECT_FALSE(print->isVisible());
            EXPECT_FALSE(add->isEnabled());
            EXPECT_EQ(add->text(), TexteMulti(10));
            EXPECT_FALSE(add2->isVisible());
            SavePicture(Window(), QStringLiteral("pages-after-new-configuration"));
            continue;
        }
        // The project's CMSI and its rack 1 show rack 1 alone.
        for (TAdresse *node : {static_cast<TAdresse *>(State().GetCmsi(1)),
                               static_cast<TAdresse *>(State().GetCmsi(1)->GetRack(1))}) {
            Window().SelectOnly(ItemOf(*node));
            Window().UpdateSelection(node->GetTreeNode());
            EXPECT_TRUE(Window().PageBox(EditorHost::Page::Rack)->isVisible());
            EXPECT_TRUE(functionLabel->text().isEmpty()) << functionLabel->text().toStdString();
            EXPECT_FALSE(inputs->isVisible());
        }
        SavePicture(Window(), QStringLiteral("pages-after-open"));
    }
}

// The file dialogs open beside the project being edited, else beside the most recent project,
// else in the home folder.
TEST_F(FileCommands, FileDialogsOpenBesideTheProjectElseTheRecentOneElseHome)
{
    ASSERT_NO_FATAL_FAILURE(BuildConfiguration());
    const QString projects = Data.File(QStringLiteral("projets"));
    const QString recents = Data.File(QStringLiteral("recents"));
    ASSERT_TRUE(QDir().mkpath(projects));
    ASSERT_TRUE(QDir().mkpath(recents));
    auto openedIn = [this] {
        Ask.Clear();
        Ask.OpenNames.push_back(QString());
        Window().Ouvrir1Click();
        return Ask.Log.isEmpty() ? QString() : Ask.Log.first().Folder;
    };
    EXPECT_EQ(openedIn(), QDir::homePath()) << "no project, no recent project";
    TInfoBase header;
    ASSERT_TRUE(RecentProject::Write(recents + QStringLiteral("/ancien.slv"), header));
    EXPECT_EQ(openedIn(), recents);
    Ask.SaveNames.push_back(projects + QStringLiteral("/site.slv"));
    ASSERT_TRUE(Window().Enregistrersous1Click());
    ASSERT_TRUE(RecentProject::Write(recents + QStringLiteral("/ancien.slv"), header));
    EXPECT_EQ(openedIn(), projects) << "the project being edited before the recent one";
    Ask.Clear();
    Ask.SaveNames.push_back(QString());
    EXPECT_FALSE(Window().Enregistrersous1Click());
    EXPECT_EQ(Ask.Log.value(0).Folder, projects);
    // A folder that has gone gives way to the next.
    ASSERT_TRUE(QDir(projects).removeRecursively());
    EXPECT_EQ(openedIn(), recents);
    ASSERT_TRUE(QDir(recents).removeRecursively());
    EXPECT_EQ(openedIn(), QDir::homePath());
}

TEST_F(FileCommands, AHeldHelpKeyOpensTheHelpOnce)
{
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTest::simulateEvent(&Window(), true, Qt::Key_F1, {}, {}, false);
    QTest::simulateEvent(&Window(), true, Qt::Key_F1, {}, {}, true);
    QTest::simulateEvent(&Window(), true, Qt::Key_F1, {}, {}, true);
    QTest::simulateEvent(&Window(), false, Qt::Key_F1, {}, {}, false);
    // The help, once.
    EXPECT_EQ(Ask.Texts(QStringLiteral("document")).size(), 1);
    EXPECT_EQ(Ask.Log.size(), 1);
}

TEST_F(FileCommands, HelpThatNoViewerOpensIsReported)
{
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/SolvanePc-aide.html");
    const struct {
        bool opened;
        QStringList messages;
    } cases[] = {
        {true, {}},
        {false, {QStringLiteral("Aucun programme ne peut afficher l'aide : ") + help}},
    };
    Window().show();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    for (const auto &c : cases) {
        Ask.Clear();
        Ask.Documents = {c.opened};
        QTest::keyClick(&Window(), Qt::Key_F1);
        EXPECT_EQ(Ask.Texts(QStringLiteral("document")), QStringList{help}) << c.opened;
        EXPECT_EQ(Ask.Texts(QStringLiteral("inform")), c.messages) << c.opened;
    }
}

} // namespace
