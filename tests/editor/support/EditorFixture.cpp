/*
 * Gives editor tests a main window on their own data and checks what it shows. The application
 * lives in a file-level pointer from the environment's SetUp to its TearDown, so fixtures must be
 * made between the two. Window() and State() go through the current Form, so references taken from
 * them dangle once NewWindow has replaced it. The input helpers send key presses and clicks to the
 * widgets and then compare the model's current node or the menu with what was expected.
 */
#include "EditorFixture.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "EditorApplication.h"
#include "ModelFixture.h"
#include "NoWindow.h"
#include "ProjectText.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TreeItemView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

namespace {

std::unique_ptr<EditorApplication> application;
// Qt keeps a reference to argc and the argv pointer, so both must outlive the application.
int argcStore = 1;
char appName[] = "editor_tests";
char *argvStore[] = {appName, nullptr};

// Lists descendants only, parents before children, so the invisible root leaves no line. An item
// at depth 2 starts with four spaces.
void addItems(const QTreeWidgetItem *parent, int depth, QStringList &lines)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        const QTreeWidgetItem *child = parent->child(i);
        lines.append(QString(depth * 2, QLatin1Char(' ')) + child->text(0));
        addItems(child, depth + 1, lines);
    }
}

} // namespace

void EditorApplicationEnvironment::SetUp()
{
    application = std::make_unique<EditorApplication>(argcStore, argvStore);
    application->setApplicationName(QStringLiteral("Solvane-PC"));
}

void EditorApplicationEnvironment::TearDown()
{
    // Destroyed here, not with the statics at program exit, when Qt's own globals may already be
    // gone.
    application.reset();
}

EditorFixture::EditorFixture(EditorParts parts) : Parts(parts)
{
    // setPath affects only settings objects created later, so it must come before the window.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings.path());
    NewWindow();
}

EditorFixture::~EditorFixture()
{
    Form.reset();
}

void EditorFixture::TearDown()
{
    EXPECT_TRUE(Ask.Unexpected.isEmpty()) << Ask.Unexpected.join(QLatin1Char('\n')).toStdString();
}

void EditorFixture::NewWindow(Prompts *prompts)
{
    // Without this reset the assignment below would build the new window while the old one was
    // still open on the same folder.
    Form.reset();
    Form = std::make_unique<MainForm>(prompts ? *prompts : static_cast<Prompts &>(Ask), Data.Folder());
    PlugEditorParts(*Form, Parts);
    // The menu bar takes its height out of the window, so it is added to keep the full client
    // height below.
    Form->resize(MainForm::kClientWidth, MainForm::kClientHeight + Form->menuWidget()->sizeHint().height());
}

// A failed ASSERT leaves only this method; the caller goes on unless it checks HasFatalFailure.
void EditorFixture::BuildConfiguration()
{
    TForm1 &s = State();
    ASSERT_TRUE(IsLoaded(s.Db().LoadProject(Data.DefaultScript(), false, s.ConfigVersion)));
    s.LoadConfiguration();
    TCMSI *cmsi = s.AddCmsi(1);
    ASSERT_TRUE(cmsi);
    ASSERT_TRUE(cmsi->GetBus(1)->AddModule());
    ASSERT_TRUE(cmsi->GetRack(1)->AddFonction(2));
    TECS *ecs = s.AddEcs(2);
    ASSERT_TRUE(ecs);
    ASSERT_TRUE(ecs->AddZone(1));
    ASSERT_TRUE(ecs->AddZone(3));
}

// A failed save or read gives an empty list, so check for that before comparing two results.
QByteArrayList EditorFixture::SaveProjectLines(const QString &path)
{
    if (!State().Db().SaveProject(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    QByteArrayList statements;
    for (QByteArray line : lines) {
        // Trimming also removes a carriage return, so both kinds of line ending compare equal.
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith("|crc="))
            statements.append(line);
    }
    return statements;
}

QStringList EditorFixture::TreeItems() const
{
    QStringList lines;
    addItems(Form->Tree()->invisibleRootItem(), 0, lines);
    return lines;
}

// Checks three things in turn: each visited item against its node, the model against a fresh load,
// and the number of items against the number of nodes.
QString EditorFixture::TreeDatabaseDifference()
{
    // Every item shows its node, under its parent's item.
    QStringList faults;
    int items = 0;
    std::function<void(const QTreeWidgetItem *, const TAdresse *)> walk = [&](const QTreeWidgetItem *parent,
                                                                             const TAdresse *parentNode) {
        for (int i = 0; i < parent->childCount(); ++i) {
            const QTreeWidgetItem *item = parent->child(i);
            ++items;
            const TreeItemView *view = TreeItemView::Of(item);
            if (!view) {
                faults.append(QStringLiteral("item without node: ") + item->text(0));
                // The children are not visited, since there is no node to check them against, so
                // the final count may differ too.
                continue;
            }
            if (view->Node().GetParent() != parentNode)
                faults.append(QStringLiteral("item under the wrong parent: ") + item->text(0));
            if (view->Node().TreeText() != item->text(0))
                faults.append(QStringLiteral("item text %1, node %2").arg(item->text(0), view->Node().TreeText()));
            walk(item, &view->Node());
        }
    };
    walk(Form->Tree()->invisibleRootItem(), nullptr);

    // The model matches a fresh load of the database.
    NoWindow window;
    NoViews views;
    TForm1 fresh(window, views, Data.Folder());
    fresh.LoadConfiguration();
    const QString modelDifference = treeDifference(describeTree(fresh), describeTree(State()));
    if (!modelDifference.isEmpty())
        faults.append(QStringLiteral("model and database differ:\n") + modelDifference);
    int nodes = 0;
    std::function<void(const TAdresse &)> count = [&](const TAdresse &node) {
        ++nodes;
        const TAdresse *previous = nullptr;
        for (const TAdresse *child : node.GetSlots()) {
            // A child filling adjacent slots counts once: slots A, A, empty, B give two nodes.
            if (child && child != previous)
                count(*child);
            previous = child;
        }
    };
    for (int n = 1; n <= TForm1::kMaxCmsi; ++n) {
        if (const TAdresse *cmsi = State().GetCmsi(n))
            count(*cmsi);
    }
    for (int n = 1; n <= TForm1::kMaxEcs; ++n) {
        if (const TAdresse *ecs = State().GetEcs(n))
            count(*ecs);
    }
    // Catches a node that has no item, which the walk over the items cannot notice.
    if (nodes != items)
        faults.append(QStringLiteral("%1 items for %2 nodes").arg(items).arg(nodes));
    return faults.join(QLatin1Char('\n'));
}

QTreeWidgetItem *EditorFixture::ItemOf(const TAdresse &node) const
{
    // The cast is unchecked, so the node must already be shown in the tree.
    return static_cast<TreeItemView *>(node.GetTreeNode())->Item();
}

void EditorFixture::KeyboardOnTree()
{
    QApplication::setActiveWindow(&Window());
    // Activation is asynchronous, and focusWidget reports the tree only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Window().Tree()->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), Window().Tree());
}

void EditorFixture::UpSelectsTheItemAbove(const TAdresse &node)
{
    // Looked up before the key moves the selection. It is the row above on screen: with A, its
    // open child B, then C, the row above C is B.
    QTreeWidgetItem *above = Window().Tree()->itemAbove(ItemOf(node));
    ASSERT_TRUE(above);
    QWidget *keyboard = QApplication::focusWidget();
    ASSERT_TRUE(keyboard) << "nothing has the keyboard";
    // Typed into whatever has the focus, not the tree directly, so a misplaced focus makes the
    // checks fail.
    QTest::keyClick(keyboard, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(State().CurrentNode, &TreeItemView::Of(above)->Node());
    EXPECT_EQ(Window().Tree()->selectedItems(), QList<QTreeWidgetItem *>({above}));
}

void EditorFixture::FileMenu(int text)
{
    QMenuBar *bar = Window().menuBar();
    QAction *fileEntry = bar->actions().value(0);
    ASSERT_TRUE(fileEntry && fileEntry->menu());
    QMenu *file = fileEntry->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileEntry).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    for (QAction *action : file->actions()) {
        if (action->text() == TexteMulti(text)) {
            // A click on a disabled entry would do nothing, and the test would fail later for no
            // clear reason.
            ASSERT_TRUE(action->isEnabled());
            QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
            QApplication::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text;
}

// Creates the folder if needed and replaces an earlier picture of the same name.
void SavePicture(QWidget &widget, const QString &name)
{
    const QString folder = QDir::currentPath() + QStringLiteral("/pictures/editor/");
    QDir().mkpath(folder);
    widget.grab().save(folder + name + QStringLiteral(".png"));
}
