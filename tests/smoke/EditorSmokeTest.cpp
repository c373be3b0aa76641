// The editor as an installer meets it: the real program on a private X display, driven by real X
// input (xdotool) through its own windows, menus and Qt's dialogs, on a data folder and settings
// of its own. A new configuration, CMSI 1 from the tool bar, two modules added from bus 1's popup,
// the second picked by its picture on the bus page and Delete pressed, its deletion refused, the
// first deleted from its popup with the question answered, a save through Fichier > Enregistrer
// sous, and quitting; the saved project must then hold exactly that.

#include "DatabaseFixture.h"
#include "TexteMulti.h"
#include "TempDir.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <optional>
#include <ostream>

// Rows read from the database as text in failures.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace {

constexpr int kScenarioMs = 60000;
constexpr int kEnterAgainMs = 2000;

// The windows' design, in their client areas: the main window's height below its menu bar, the
// tool bar's CMSI button, the tree (at 1,148 in the panel under the tool bar), the address
// picker's entry height.
constexpr int kClientHeight = 723;
constexpr QPoint kCmsiButton(37, 13);
constexpr QRect kTree(1, 33 + 148, 208, 522);
constexpr int kPickerEntryHeight = 16;
// Fichier, the menu bar's first entry.
constexpr int kFileMenuLeft = 20;
// How far from its point a popup may open (its frame, a style's offset).
constexpr int kPopupSlack = 30;
// The start screen's new-configuration button.
constexpr QPoint kNewConfButton(266 + 306, 98 + 35);
// The bus page's module pictures (49 x 33, 53 apart, at 10,24 in the module group at 3,19 of the
// page, which starts beside the tree panel under the tool bar), and where a picture's frame shows
// red while its module is selected.
constexpr QPoint kFirstModulePicture(210 + 3 + 10, 33 + 19 + 24);
constexpr int kModulePictureStep = 53;
constexpr QPoint kPictureCentre(24, 16);
constexpr QPoint kPictureFrame(0, 16);

// A band of rows of the picture, top and height in the window's pixels.
struct Band {
    int Top = 0;
    int Height = 0;
    int Middle() const { return Top + Height / 2; }
};

class EditorUnderX : public ::testing::Test {
protected:
    EditorUnderX()
    {
        for (const char *name : {"data", "lock", "home", "project"})
            QDir().mkpath(Folder.file(QString::fromLatin1(name)));
        EXPECT_TRUE(CopyBuiltDataFiles(Folder.file(QStringLiteral("data"))));
    }

    ~EditorUnderX() override
    {
        if (Editor.state() != QProcess::NotRunning) {
            Editor.kill();
            Editor.waitForFinished(5000);
        }
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        SavePicture(QStringLiteral("failure-") + Step);
        if (Editor.state() == QProcess::NotRunning) {
            ADD_FAILURE() << "failed at " << Step.toStdString() << ", the editor had ended with code "
                          << Editor.exitCode();
            return;
        }
        QStringList shown;
        for (unsigned long window : X.WindowsOf(Editor.processId())) {
            const QString name = X.Xdo({QStringLiteral("getwindowname"), QString::number(window)}).trimmed();
            shown.append(QLatin1Char('"') + name + QLatin1Char('"'));
        }
        ADD_FAILURE() << "failed at " << Step.toStdString() << ", the editor's windows: "
                      << shown.join(QStringLiteral(", ")).toStdString();
    }

    // Starts the editor as an installer would, on its own data folder and settings, the display
    // the only thing it shares with nobody.
    void StartEditor()
    {
        QProcessEnvironment env = X.Environment();
        const QString home = Folder.file(QStringLiteral("home"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        env.insert(QStringLiteral("SOLVANE_DATA_DIR"), Folder.file(QStringLiteral("data")));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), Folder.file(QStringLiteral("lock")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Nothing reaches the user's desktop session: no bus, no other display.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The editor's leaks are the offscreen tests' business; the desktop libraries' own would
        // only hide what this test is about.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        Editor.setProcessEnvironment(env);
        Editor.setProcessChannelMode(QProcess::ForwardedChannels);
        // Started from a folder of its own, where no file dialog opens.
        Editor.setWorkingDirectory(Folder.file(QStringLiteral("project")));
        Editor.start(BuildBinFolder() + QStringLiteral("SolvanePc"), QStringList());
    }

    // The next step's name, for the picture taken if it fails.
    void Begin(const char *step) { Step = QString::fromLatin1(step); }

    // Saves the screen for review under the build's test output folder (pictures/smoke/).
    void SavePicture(const QString &name) const
    {
        const QString folder = QDir::currentPath() + QStringLiteral("/pictures/smoke/");
        QDir().mkpath(folder);
        X.Picture().save(folder + name + QStringLiteral(".png"));
    }

    // The tree's highlighted row: the selection fills the rows' branch area at the tree's left
    // edge, where nothing else is drawn. None while there is no single highlighted row.
    std::optional<Band> SelectedRow() const
    {
        const QImage picture = X.Picture(Main);
        const int x = kTree.left() + 3;
        const int top = ClientTop + kTree.top() + 2;
        const int bottom = ClientTop + kTree.bottom() - 2;
        if (picture.isNull() || picture.height() <= bottom)
            return std::nullopt;
        const QRgb base = picture.pixel(x, bottom);
        std::optional<Band> found;
        for (int y = top; y < bottom; ++y) {
            if (picture.pixel(x, y) == base)
                continue;
            int end = y;
            while (end < bottom && picture.pixel(x, end) != base)
                ++end;
            // A focus frame's single lines are no row.
            if (end - y >= 8) {
                if (found)
                    return std::nullopt;
                found = Band{y, end - y};
            }
            y = end;
        }
        return found;
    }

    // Waits for the highlighted row to be another than the one given.
    std::optional<Band> SelectedRowOtherThan(const std::optional<Band> &before) const
    {
        std::optional<Band> now;
        X.WaitUntil([&] {
            now = SelectedRow();
            return now && (!before || now->Top != before->Top);
        });
        return now && (!before || now->Top != before->Top) ? now : std::nullopt;
    }

    // Whether the window is a popup opened at the point of the main window: a popup menu opens
    // at the mouse (or under its menu bar entry), a question in the middle of the window.
    bool IsPopupAt(unsigned long window, const QPoint &at) const
    {
        const QPoint corner = X.Geometry(window).topLeft() - X.Geometry(Main).topLeft();
        return (corner - at).manhattanLength() <= kPopupSlack;
    }

    // Opens the popup of the tree's row with a right click and chooses its entry (1-based) with
    // the keyboard; true once the popup has gone and its entry has run.
    bool ChooseFromPopup(const Band &row, int entry)
    {
        const QList<unsigned long> before = X.WindowsOf(Editor.processId());
        const QPoint at(kTree.left() + 40, row.Middle());
        if (!X.Click(Main, at, 3))
            return false;
        const unsigned long popup = X.WaitForNewWindowOf(Editor.processId(), before);
        if (popup == 0 || !IsPopupAt(popup, at)) {
            ADD_FAILURE() << "no popup menu came at the right click";
            return false;
        }
        QStringList keys;
        for (int i = 0; i < entry; ++i)
            keys.append(QStringLiteral("Down"));
        keys.append(QStringLiteral("Return"));
        // The entry runs once the menu has closed, before the editor reads the next input.
        return X.Key(keys) && X.WaitUntil([&] { return !X.WindowsOf(Editor.processId()).contains(popup); });
    }

    // Enter accepts the typed name. A dialog that still reads its folder may drop an Enter that
    // comes meanwhile: Enter again while it stays open without having saved.
    bool AcceptSaveDialog(unsigned long dialog, const QString &savedTitle)
    {
        while (!Time.Passed()) {
            if (!X.Key({QStringLiteral("Return")}))
                return false;
            QElapsedTimer answer;
            answer.start();
            bool shown = true;
            X.WaitUntil([&] {
                shown = X.WindowsOf(Editor.processId()).contains(dialog);
                return !shown || answer.elapsed() > kEnterAgainMs;
            });
            if (!shown)
                return X.WaitForWindow(savedTitle) != 0;
        }
        return false;
    }

    // Waits for a question over the main window, keeps its picture and answers it with the
    // button's key (as "&Yes"); true once the question has gone.
    bool AnswerQuestion(const char *button, const QString &picture, const char *whenNone)
    {
        const unsigned long question = X.WaitForWindow(exactly(TexteMulti(0)), {Main});
        if (question == 0) {
            ADD_FAILURE() << whenNone;
            return false;
        }
        SavePicture(picture);
        return X.Focus(question) && X.Key({answerKey(button)}) &&
               X.WaitUntil([&] { return !X.WindowsOf(Editor.processId()).contains(question); });
    }

    // Opens Fichier in the menu bar and chooses the entry that many entries up from its end. The
    // main window must be alone: a question still open would take the click.
    bool ChooseFromFileMenu(int fromEnd)
    {
        const QList<unsigned long> before = X.WindowsOf(Editor.processId());
        if (before != QList<unsigned long>{Main}) {
            ADD_FAILURE() << "a window besides the main window is open";
            return false;
        }
        if (!X.Click(Main, QPoint(kFileMenuLeft, ClientTop / 2)))
            return false;
        const unsigned long menu = X.WaitForNewWindowOf(Editor.processId(), before);
        if (menu == 0 || !IsPopupAt(menu, QPoint(0, ClientTop))) {
            ADD_FAILURE() << "the Fichier menu did not open";
            return false;
        }
        QStringList keys;
        for (int i = 0; i < fromEnd; ++i)
            keys.append(QStringLiteral("Up"));
        keys.append(QStringLiteral("Return"));
        return X.Key(keys) && X.WaitUntil([&] { return !X.WindowsOf(Editor.processId()).contains(menu); });
    }

    Deadline Time{kScenarioMs};
    TempDir Folder;
    XSession X{Time};
    QProcess Editor;
    unsigned long Main = 0;
    int ClientTop = 0;
    QString Step = QStringLiteral("start");
};

TEST_F(EditorUnderX, ANewConfigurationBuiltWithMouseAndKeysIsSavedAsDone)
{
    if (!X.Missing().isEmpty())
        GTEST_SKIP() << X.Missing().toStdString();
    ASSERT_TRUE(X.StartFault().isEmpty()) << X.StartFault().toStdString();
    // The save dialog opens in the home folder: there is no project yet, nor a recent one.
    const QString project = Folder.file(QStringLiteral("home/site.slv"));
    StartEditor();
    ASSERT_TRUE(Editor.waitForStarted(10000));

    Begin("start-screen");
    const unsigned long start = X.WaitForWindow(exactly(TexteMulti(66)));
    ASSERT_NE(start, 0u) << "no start screen";
    ASSERT_TRUE(X.Click(start, kNewConfButton));

    Begin("new-configuration");
    const unsigned long newConf = X.WaitForWindow(exactly(TexteMulti(56)));
    ASSERT_NE(newConf, 0u) << "no new configuration dialog";
    ASSERT_TRUE(X.Focus(newConf));
    // The title is selected in its edit; the author follows it.
    ASSERT_TRUE(X.Key({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(X.Type(QStringLiteral("Essai X11")));
    ASSERT_TRUE(X.Key({QStringLiteral("Tab"), QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(X.Type(QStringLiteral("Robot xdotool")));
    ASSERT_TRUE(X.Key({QStringLiteral("Return")}));

    Begin("main-window");
    Main = X.WaitForWindow(exactly(TexteMulti(0)));
    ASSERT_NE(Main, 0u) << "no main window";
    ClientTop = X.Geometry(Main).height() - kClientHeight;
    ASSERT_GT(ClientTop, 0) << "the main window is smaller than its design";
    ASSERT_EQ(X.WindowsOf(Editor.processId()), QList<unsigned long>{Main}) << "the start screen stayed";

    Begin("cmsi-picker");
    ASSERT_TRUE(X.Click(Main, kCmsiButton + QPoint(0, ClientTop)));
    const unsigned long picker = X.WaitForWindow(exactly(TexteMulti(70)));
    ASSERT_NE(picker, 0u) << "no address picker";
    // Entry 0 is the title line; entry 1 is CMSI number 1.
    ASSERT_TRUE(X.Click(picker, QPoint(40, kPickerEntryHeight + kPickerEntryHeight / 2 + 1)));

    Begin("cmsi-selected");
    const std::optional<Band> cmsi = SelectedRowOtherThan(std::nullopt);
    ASSERT_TRUE(cmsi) << "CMSI 1 is not the tree's selected row";
    // A click gives the tree the keyboard; Right opens the CMSI, Down goes to its first child.
    ASSERT_TRUE(X.Click(Main, QPoint(kTree.left() + 40, cmsi->Middle())));
    ASSERT_TRUE(X.Key({QStringLiteral("Right"), QStringLiteral("Down")}));

    Begin("bus-popup");
    const std::optional<Band> bus = SelectedRowOtherThan(cmsi);
    ASSERT_TRUE(bus) << "bus 1 is not the tree's selected row";
    EXPECT_EQ(bus->Top, cmsi->Top + cmsi->Height) << "bus 1 is not the row under CMSI 1";
    // The bus's popup: "Supprimer", then the add button's entry ("Ajouter module"), twice.
    for (int added = 1; added <= 2; ++added) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(ChooseFromPopup(*bus, 2));
    }
    SavePicture(QStringLiteral("1-modules-added"));

    Begin("picture-delete");
    // Module 2 picked by its picture on the bus page: the tree selects it and keeps the keyboard,
    // so Delete asks whether to delete it.
    const QPoint secondPicture = kFirstModulePicture + QPoint(kModulePictureStep, ClientTop);
    ASSERT_TRUE(X.Click(Main, secondPicture + kPictureCentre));
    const std::optional<Band> second = SelectedRowOtherThan(bus);
    ASSERT_TRUE(second) << "module 2 is not the tree's selected row after a click on its picture";
    EXPECT_EQ(second->Top, bus->Top + 2 * bus->Height) << "the selected row is not module 2's";
    ASSERT_TRUE(X.Key({QStringLiteral("Delete")}));
    ASSERT_TRUE(AnswerQuestion("&No", QStringLiteral("2-picture-delete-question"),
                               "Delete after a click on the picture asked nothing"));
    // Refused: the bus is selected again, and the page frames the module no more.
    const std::optional<Band> busBack = SelectedRowOtherThan(second);
    ASSERT_TRUE(busBack) << "the bus is not selected after the refusal";
    EXPECT_EQ(busBack->Top, bus->Top);
    // Drawn with the tree's row, which is already there.
    EXPECT_NE(X.Picture(Main).pixelColor(secondPicture + kPictureFrame), QColor(Qt::red))
        << "module 2 stays framed in red on the bus page";
    SavePicture(QStringLiteral("3-deletion-refused"));
    ASSERT_EQ(X.WindowsOf(Editor.processId()), QList<unsigned long>{Main}) << "something more was asked";

    Begin("module-popup");
    // The tree keeps the keyboard; the bus's first child is module 1.
    ASSERT_TRUE(X.Key({QStringLiteral("Down")}));
    const std::optional<Band> module = SelectedRowOtherThan(bus);
    ASSERT_TRUE(module) << "module 1 is not the tree's selected row";
    EXPECT_EQ(module->Top, bus->Top + bus->Height) << "the bus shows no module under it";
    ASSERT_TRUE(ChooseFromPopup(*module, 1));

    Begin("delete-question");
    ASSERT_TRUE(AnswerQuestion("&Yes", QStringLiteral("4-delete-question"), "no question before the module is deleted"));
    // The deleted module's bus is selected again once the delete is done.
    const std::optional<Band> busAgain = SelectedRowOtherThan(module);
    ASSERT_TRUE(busAgain) << "the bus is not selected after the delete";
    EXPECT_EQ(busAgain->Top, bus->Top);
    ASSERT_EQ(X.WindowsOf(Editor.processId()), QList<unsigned long>{Main}) << "something more was asked";

    Begin("save-dialog");
    // Fichier: Nouveau, Ouvrir..., Enregistrer, Enregistrer sous..., Quitter.
    ASSERT_TRUE(ChooseFromFileMenu(2));
    const unsigned long dialog = X.WaitForWindow(exactly(TexteMulti(6)));
    ASSERT_NE(dialog, 0u) << "no save dialog";
    SavePicture(QStringLiteral("5-save-dialog"));
    ASSERT_TRUE(X.Focus(dialog));
    // A bare name: the dialog is in the home folder, where the completion has nothing to offer.
    ASSERT_TRUE(X.Type(QStringLiteral("site.slv")));
    const QString savedTitle = exactly(TexteMulti(0) + QStringLiteral(" : ") + project);
    ASSERT_TRUE(AcceptSaveDialog(dialog, savedTitle)) << "the project was not saved";
    ASSERT_EQ(X.WindowsOf(Editor.processId()), QList<unsigned long>{Main}) << "something more was asked";
    SavePicture(QStringLiteral("6-saved"));
    // Not in the folder the editor was started from.
    EXPECT_FALSE(QFile::exists(Folder.file(QStringLiteral("project/site.slv"))));

    Begin("quit");
    ASSERT_TRUE(ChooseFromFileMenu(1));
    // Saved: the editor ends without a question (its closing splash asks nothing).
    ASSERT_TRUE(Editor.waitForFinished(std::max(1, Time.LeftMs()))) << "the editor did not end on Quitter";
    EXPECT_EQ(Editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Editor.exitCode(), 0);
    EXPECT_LT(Time.ElapsedMs(), kScenarioMs);

    Begin("saved-project");
    // The saved file, loaded as the editor loads a project: accepted, and holding the
    // configuration as built, nothing more.
    DatabaseFixture saved;
    ASSERT_TRUE(IsLoaded(saved.Db().LoadProject(project, false, "1.01")));
    EXPECT_EQ(saved.Rows("SELECT NomConfig, NomInstallateur FROM infobase"),
              QByteArrayList{"Essai X11|Robot xdotool"});
    // Each node: its kind (IdType), number, and its parent's kind and number.
    const QByteArrayList nodes = {
        "2|1|<null>|<null>", // CMSI 1
        "4|1|2|1",           // its rack 1
        "5|1|2|1",           // its buses 1 to 4
        "5|2|2|1",
        "5|3|2|1",
        "5|4|2|1",
        "6|1|5|1", // one module on bus 1, the second one added, now number 1
        "7|1|6|1", // its five channels
        "7|2|6|1",
        "7|3|6|1",
        "7|4|6|1",
        "7|5|6|1",
    };
    EXPECT_EQ(saved.Rows("SELECT a.IdType, a.Adresse, p.IdType, p.Adresse FROM adresse a "
                         "LEFT JOIN adresse p ON p.IDAdresse = a.Parent ORDER BY a.IdType, p.Adresse, a.Adresse"),
              nodes);
    // The CMSI's own row; no function, channel setting, ECS, zone or link.
    EXPECT_EQ(saved.Rows("SELECT (SELECT COUNT(*) FROM cmsi), (SELECT COUNT(*) FROM fonction), "
                         "(SELECT COUNT(*) FROM voietrans), (SELECT COUNT(*) FROM ecs), (SELECT COUNT(*) FROM zone), "
                         "(SELECT COUNT(*) FROM matricage) FROM RDB$DATABASE"),
              QByteArrayList{"1|0|0|0|0|0"});
}

} // namespace
