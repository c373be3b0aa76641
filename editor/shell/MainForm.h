#pragma once

#include "Classadresse.h"
#include "EditorHost.h"
#include "LoadOutcome.h"
#include "MainWindowOps.h"
#include "NodeView.h"
#include "PictureFactory.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class DragController;
class EquipmentTree;
class NodePage;
class Prompts;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TForm1;
class TStatusBar;
class TreeItemView;
class AddButton;

// The editor's main window: the tool bar with the CMSI and ECS buttons, the equipment tree with
// the add and delete buttons, the page area (three boxes: bus page, rack page, zone page), the
// status bar with the database lamp, the menus and the file commands. It owns the shared state
// (TForm1, with the database and the whole tree) and is its window and its view factory; the model
// never sees a widget. Every question goes through the prompts; the work of each command is a
// public operation here, the widgets' handlers only call it. Its definitions: the window in
// MainForm.cpp, the file commands in MainFormFiles.cpp, the node commands and the tree's events in
// MainFormNodes.cpp.
//
// Pages and editors know it only as their host (EditorHost): they plug in per node kind
// (SetPageMaker gives each node of a kind its page, to which the tree item forwards the picture,
// panel and link-list calls; SetEditorOpener the modal editor that a double click or the popup's
// edit entry opens), build their controls in the boxes' content and ask the host for the rest.
class MainForm : public QMainWindow, public MainWindowOps, public ViewFactory, public EditorHost {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 1080;
    static constexpr int kClientHeight = 723;
    static constexpr int kToolBarHeight = 33;
    static constexpr int kStatusHeight = 19;
    static constexpr int kPanelWidth = 210;
    static constexpr int kPageLeft = 209;
    static constexpr int kPageWidth = 872;
    static constexpr int kPageHeight = 671;

    // Builds the window and opens the database in the data folder. It has no page and no editor
    // until whoever built it plugs them in (PlugEditorParts), before Start.
    MainForm(Prompts &prompts, const QString &dataFolder, QWidget *parent = nullptr);
    ~MainForm() override;

    DragController &Drag() const { return *Dragger; }
    bool DatabaseOpen() const;

    // Loads the project of the command line, or shows the start screen. False when the editor
    // ends without showing its window (the start screen closed without a choice).
    bool Start(const QStringList &arguments);

    // The page area's box of a page (a scroll box of 872 x 671).
    QScrollArea *PageBox(Page page) const;
    // The panel's add buttons, which each node's panel captions and enables.
    QPushButton *AddButtonOf(AddSlot slot) const;
    QTreeWidget *Tree() const;
    QLabel *StatusText() const;
    // The shared state, for whoever built the window (the program, the tests, the benchmark); the
    // pages and editors do not see it.
    TForm1 &State() const { return *Form; }
    QAction *SaveAction() const { return Enregistrer1; }
    const QString &ProjectPath() const { return Project; }

    // EditorHost
    void SetPageMaker(NodeType type, PageMaker maker) override;
    void AddPagePart(NodeType type, PageMaker maker) override;
    void SetEditorOpener(NodeType type, EditorOpener opener) override;
    void SetScenarioOpener(EditorOpener opener) override { ScenarioOpener = std::move(opener); }
    void OnLinkListsReset(LinkListReset reset) override { LinkListResets.push_back(std::move(reset)); }
    TBus *ShownBus() const override;
    void SetShownBus(TBus *bus) override;
    TRack *ShownRack() const override;
    void SetShownRack(TRack *rack) override;
    TZone *ShownZone() const override;
    void SetShownZone(TZone *zone) override;
    NodeToken TokenOf(const TAdresse &node) const override;
    TAdresse *NodeOf(NodeToken token) const override;
    PictureFactory &Pictures() override { return PictureBook; }
    QWidget *PageContent(Page page) const override;
    void ShowPage(Page page) override;
    void SetAddButton(AddSlot slot, bool on, const QString &caption) override;
    void SelectNode(TAdresse &node) override;
    void GoToNode(TAdresse &node, bool addToSelection) override;
    void OpenNodeMenu(const QPoint &globalPos) override { OpenTreePopup(globalPos); }
    void PicturePressed() override;
    void AddDropSite(QWidget *widget, DragSite *site) override;
    void RemoveDropSite(QWidget *widget) override;
    void StartDrag(TAdresse &node, const QPoint &globalPos) override;
    void KeepCurrentNodeAfterDrag() override;
    void AddLinkList(QObject *list, LinkListRefresh refreshTexts) override;
    void RefreshLinkLists() override;
    Prompts &Ask() const override { return Questions; }
    QWidget *DialogOwner() override { return this; }
    QString FileFolder() const override;
    QStringList ChooseZones() override;

    // ViewFactory, and what the views ask back.
    std::unique_ptr<NodeView> CreateView(TAdresse &node) override;
    std::unique_ptr<NodePage> MakePage(TAdresse &node);
    std::vector<std::unique_ptr<NodePage>> MakePageParts(TAdresse &node);
    void ViewGone(TreeItemView &view);
    void OpenEditor(TAdresse &node);
    // Makes the item the tree's only selected one.
    void SelectOnly(QTreeWidgetItem *item);

    // MainWindowOps (ShowMessage is EditorHost's too)
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &question) override;
    void UpdateSelection(NodeView *item) override;
    void OpenTransfer() override;
    void PumpMessages() override;
    QPoint CursorPosition() override;
    void SetCaption(const QString &caption) override;
    void SetBusyCursor(bool busy) override;
    void SetWindowEnabled(bool enabled) override;
    void ShowStatus(const QString &text) override;
    void ResetLinkLists() override;
    void Repaint() override;
    void TreeRebuildStarted() override;
    void TreeRebuildEnded() override;

    // File commands. The saves return whether the project was written.
    void Nouveau1Click();
    void Ouvrir1Click();
    bool Enregistrer1Click();
    bool Enregistrersous1Click();
    void Fermer1Click();
    // The session ends (a logout, a kill): every loop of the editor unwinds (modal windows, a held
    // add button, a drag) and the event loop ends; the window then closes without a question,
    // every edit being already in the database.
    void EndSession();
    bool SessionEnded() const { return Ending; }
    // The process is ending under the editor (exit() called by a library, its display gone):
    // the database is detached; nothing else can be done without a display.
    void DetachAtExit();
    void Information1Click();
    void ShowHelp();

    // The start screen's choices: its result (1 new or failed, 3 opened), or 0 to stay open.
    int StartNewConfiguration();
    int StartRecentProject(const QString &file);
    int StartChosenProject();

    // Node commands. The add buttons: a press, which says whether holding the button repeats (not
    // without a selected node, nor on the transfer button of a CMSI); one add of a held button,
    // which says whether the hold goes on (not after a refusal or once a window opened); and the
    // release, which adds once or opens the zone picker when the hold added nothing.
    bool AddButtonDown(bool second);
    bool RepeatAdd(bool second);
    void AddChild(int top, int left, bool second);
    void DeleteSelection();
    void BtnCMSIMouseUp();
    void BtnECSMouseUp();
    void OpenScenario();
    // Builds the tree popup's entries for the node of the selected item (none: no menu).
    bool PopupMenu1Popup(QMenu &menu);
    // Opens the tree popup at a screen position.
    void OpenTreePopup(const QPoint &globalPos);

    // The tree's events.
    void TreeMouseDown(Qt::MouseButton button, const QPoint &pos, bool doubleClick);
    // True when the move started a drag.
    bool TreeMouseMove(const QPoint &pos);
    void TreeMouseUp(Qt::MouseButton button, const QPoint &pos, const QPoint &globalPos);
    void TreeDoubleClick();
    void TreeKeyDown(int key);
    void TreeChange();
    bool TreeDragOver(TAdresse *dragged, const QPoint &pos);
    void TreeDragDrop(const QPoint &pos);
    void TreeDragLeave();
    // The end of a drag started from the tree, of the dragged node.
    void TreeEndDrag(NodeToken dragged);
    void Timer1Timer(); // expands the item the drag rests on

    // The address picker: free numbers of the kind (0 CMSI, 1 ECS, 9 zones of the node), placed
    // at the offsets from the window's top-left corner; also left in State().PickedNumbers.
    QList<int> ShowAddressPicker(int count, TAdresse *node, int kind, int top, int left);
    // The zone picker ("ECS e Zone z" for every zone); not shown when there is no zone.
    QStringList ShowZonePicker(int top, int left);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class TreeSite;

    void BuildControls();
    void BuildMenus();
    void SetCaptions();
    void LoadFromCommandLine(const QStringList &arguments);
    // Loads a project at start (command line, start screen); on failure shows text 65. The tree is
    // rebuilt either way. Returns the load's outcome as the tree shows it.
    LoadOutcome OpenAtStart(const QString &path, bool remember);
    void FormResize();
    void FormClose();

    LoadOutcome LoadProjectFile(const QString &path, bool backupFirst);
    QString DefaultScript() const;
    // After a load that ended with outcome: the tree rebuilt from the database, whatever the load
    // did. Returns the outcome as the tree shows it: a file loaded but not shown whole (the tree
    // could not be read, or the default configuration took its place) counts as not loaded.
    LoadOutcome Rebuild(LoadOutcome outcome);
    void SetProject(const QString &path);
    void SaveRecent(const QString &path);
    // With unsaved changes: asks whether to save first (the question for quitting, or the one for
    // replacing the configuration by another); false when the command must not go on.
    static constexpr int kQuitQuestion = 22;
    static constexpr int kReplaceQuestion = 64;
    bool ConfirmDiscard(int questionText);
    bool SaveTo(const QString &path);
    void ShowSplash(const QString &text);
    void WriteNewConfigInfo(const QString &author, const QString &title);

    // Puts the item among its parent item's children where its node's kind and number place it.
    static void InsertInOrder(QTreeWidgetItem &parentItem, QTreeWidgetItem &item, const TAdresse &node);
    // The root built off the tree during a rebuild goes into the tree.
    void AttachRootOffTree();
    // Takes every root's item out of the tree, before the roots go.
    void TakeRootsOffTree();
    // Before a configuration replaces the tree: nothing of the old one stays on the pages or the
    // tree panel's buttons.
    void TakeDownPages();
    // Holds back, or lets go, the drawing of the tree panel and the pages.
    void HoldDrawing(bool hold);
    // After the window was disabled: the keyboard to the widget that had it before.
    void GiveKeyboardBack();
    // Whether the widget can go on holding the keyboard: shown, enabled and taking it.
    static bool CanKeepKeyboard(const QWidget *widget);
    // The keyboard's one rule when the tree's current node changes (a jump from a list, a page
    // that changes, a dialog that closes on a new selection): a widget of the window that had the
    // keyboard and was hidden or given another node's content by that change hands it to the
    // tree, on the node now current. Watches from its making to its end.
    class KeyboardWatch {
    public:
        explicit KeyboardWatch(MainForm &window);
        ~KeyboardWatch();
        KeyboardWatch(const KeyboardWatch &) = delete;
        KeyboardWatch &operator=(const KeyboardWatch &) = delete;

    private:
        MainForm &Window;
        QPointer<QWidget> Had;
        bool HadOne;
    };
    // UpdateSelection's work, under the keyboard's rule.
    void FollowSelection(NodeView *item);
    // A drag of a node, the mouse at a screen position; ended runs once when it ends.
    void BeginDrag(TAdresse &node, const QPoint &globalPos, std::function<void()> ended);
    // A page's drag of the node ended: nothing of it is left for the next one.
    void PageDragEnded(NodeToken dragged);
    // The end of a drag that moved its node, whichever widget it started from: the node current
    // and alone selected, in sight under its opened parent, its page shown.
    void ShowMovedNode(TAdresse &moved);
    TreeItemView *SelectedView() const;
    TreeItemView *ViewAt(const QPoint &pos) const;
    static QTreeWidgetItem *ItemOf(NodeView *view);
    void ExpandOneLevel(QTreeWidgetItem *item);
    void ScrollOneLine(int direction);

    // Where a close stands: asked at most once at a time, and done once.
    enum class CloseStage { Open, Asking, Closed };

    Prompts &Questions;
    PictureFactory PictureBook;
    std::map<NodeType, PageMaker> PageMakers;
    std::map<NodeType, std::vector<PageMaker>> PageParts;
    std::map<NodeType, EditorOpener> EditorOpeners;
    EditorOpener ScenarioOpener;
    std::vector<LinkListReset> LinkListResets;
    // The living nodes by token, and their tokens; a token is never given twice in a session.
    QHash<quint64, TAdresse *> Live;
    QHash<const TAdresse *, quint64> Tokens;
    quint64 LastToken = 0;
    std::vector<std::pair<QPointer<QObject>, LinkListRefresh>> LinkLists;
    QString Project;
    int ModalCount = 0;
    int BusyDepth = 0;
    bool TreeButtonsDown = false;
    CloseStage Closing = CloseStage::Open;
    bool Ending = false;
    bool Rebuilding = false;                 // the whole tree is being replaced
    QTreeWidgetItem *RootOffTree = nullptr;  // owned by its view; goes into the tree once built
    bool SelectRootWhenIn = false;           // it was selected while off the tree
    QPoint PressPos;
    bool DroppedOnTree = false; // the drag in hand was dropped on a tree item
    QPoint PopupPoint; // where the tree popup opened, in window coordinates
    QPointer<QWidget> KeyboardBefore; // the widget that had the keyboard while the window is disabled

    QWidget *Client = nullptr;
    QWidget *BarOutil = nullptr;
    QToolButton *BtnCMSI = nullptr;
    QToolButton *BtnECS = nullptr;
    QFrame *Panel1 = nullptr;
    EquipmentTree *TreeMateriel = nullptr;
    AddButton *BtnAjouter = nullptr;
    AddButton *BtnAjouter2 = nullptr;
    QPushButton *BtnSupprimer = nullptr;
    // By page, in the order of EditorHost::Page.
    std::array<QScrollArea *, 3> ScrollBoxes{};
    TStatusBar *BarStatus = nullptr;
    QMenu *Fichier1 = nullptr;
    QAction *Nouveau1 = nullptr;
    QAction *Ouvrir1 = nullptr;
    QAction *Enregistrer1 = nullptr;
    QAction *Enregistrersous1 = nullptr;
    QAction *Fermer1 = nullptr;
    QAction *Information1 = nullptr;
    QTimer *Timer1 = nullptr; // the tree's hover-expand: opens the item a drag rests on

    std::unique_ptr<TreeSite> TreeDrop;
    DragController *Dragger = nullptr;
    // Last: the tree goes before the widgets its views hold.
    std::unique_ptr<TForm1> Form;
};
