#pragma once

#include "DatabaseFixture.h"
#include "EditorParts.h"
#include "MainForm.h"
#include "ScriptedPrompts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "[\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}

class TAdresse;
class QTreeWidgetItem;

// One application for the whole test program: the editor's own, so that its error report is the
// one under test. Register it once per program with ::testing::AddGlobalTestEnvironment.
class EditorApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Saves the widget's picture for review under the build's test output folder (pictures/editor/).
void SavePicture(QWidget &widget, const QString &name);

// A main window on a fresh copy of the database, with scripted prompts and settings of its own,
// made of the parts the fixture asks for (the pages, as in the program; the element editors too,
// for the fixtures that drive them). The window is built but not started; after each test no
// prompt may have gone unanswered.
class EditorFixture : public ::testing::Test {
protected:
    explicit EditorFixture(EditorParts parts = EditorParts::PagesOnly);
    ~EditorFixture() override;
    void TearDown() override;

    // A new window on the same data folder (the first one is made by the constructor), asking its
    // questions through the prompts given, else through the script.
    void NewWindow(Prompts *prompts = nullptr);
    MainForm &Window() { return *Form; }
    TForm1 &State() { return Form->State(); }

    // Loads the default configuration, with CMSI 1 (one module on bus 1, a function in rack 1)
    // and ECS 2 with zones 1 and 3, into the window; the tree is rebuilt.
    void BuildConfiguration();
    // Saves the database as a project file and returns its lines without the check line.
    QByteArrayList SaveProjectLines(const QString &path);

    // The tree items, one line a node: indentation by depth and the item's text.
    QStringList TreeItems() const;
    // Empty when the window's tree, its model and the database all hold the same configuration.
    QString TreeDatabaseDifference();
    QTreeWidgetItem *ItemOf(const TAdresse &node) const;

    // The window active with the keyboard on the tree, as after a click there.
    void KeyboardOnTree();
    // Up, typed where the keyboard is, selects the item above the node's alone: the keyboard is
    // on the tree, acting from that node.
    void UpSelectsTheItemAbove(const TAdresse &node);
    // The file menu opened with a click on the menu bar, and its entry with the caption of the
    // text clicked.
    void FileMenu(int text);

    EditorParts Parts;
    TempDir Settings;
    DatabaseFixture Data;
    ScriptedPrompts Ask;
    std::unique_ptr<MainForm> Form;
};
