#pragma once

#include "Classadresse.h"
#include "Classebd.h"
#include "ConfigurationLoader.h"
#include "Listechainee.h"
#include "MainWindowOps.h"
#include "NodeView.h"
#include "ProjectWindow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TBus;
class TCMSI;
class TECS;
class TRack;
class TZone;

// The editor's state, which all its parts share: the database object, the CMSI and ECS roots (and
// through them the whole equipment tree), what the pages show, the current node and the drag
// state. It holds no widget: the window's operations come through MainWindowOps, the views of
// the nodes through ViewFactory. Tree items are the nodes' views, held here as plain handles;
// a node that dies takes every handle to itself out of this state.
class TForm1 : public ProjectWindow {
public:
    static constexpr int kMaxCmsi = 5;
    static constexpr int kMaxEcs = 10;

    // Opens the database in the given data folder at once.
    TForm1(MainWindowOps &window, ViewFactory &views, const QString &folder);
    ~TForm1() override;
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    MainWindowOps &Window() const { return WindowOps; }
    ViewFactory &Views() const { return NodeViews; }
    FireBEmbed &Db() const { return *Database; }

    // Project files reach the window through these.
    void SetCaption(const QString &caption) override;
    void SetBusyCursor(bool busy) override;
    void SetSaved(bool saved) override { Saved = saved; }
    // Every successful write of the model ends here.
    void MarkModified() { Saved = false; }

    // Window operations the model calls.
    void UpdateSelection(NodeView *item) { WindowOps.UpdateSelection(item); }
    void OpenTransfer() { WindowOps.OpenTransfer(); }
    void ShowMessage(const QString &text) { WindowOps.ShowMessage(text); }
    bool AskYesNo(const QString &question) { return WindowOps.AskYesNo(question); }

    // Throws the tree away and builds it again from the database; true when it was loaded. What
    // the tree leaves out leaves the database too; when it cannot, the default configuration takes
    // the place of what the database held and is shown instead (DefaultTookOver).
    bool LoadConfiguration();
    // Whether the latest LoadConfiguration had to put the default configuration in the place of
    // what the database held: a project just loaded is then not the one shown.
    bool DefaultTookOver = false;

    // A new CMSI with its buses 1 to 4, the place of rack 0 and rack 1, or a new ECS; none when
    // the number is taken or out of range, or the database refused. The window selects it.
    TCMSI *AddCmsi(int n);
    TECS *AddEcs(int n);
    // Deletes a CMSI or an ECS with its whole subtree, rows included.
    bool DeleteRoot(TAdresse &root);

    TCMSI *GetCmsi(int n) const;
    TECS *GetEcs(int n) const;

    // Called by every node as it dies.
    void ForgetNode(TAdresse &node);
    // A node that now holds a drag partner; ForgetNode clears the partners that die.
    void HoldDragPartner(TAdresse &holder);
    // Takes a root out of its table (and the count) into the given list.
    void ReleaseRoot(TAdresse &root, std::vector<NodePtr> &out);
    // Destroys every root without touching the database.
    void DestroyTree();

    int NbCMSI = 1;
    int NbECS = 1;
    NodeView *HoverItem = nullptr;
    NodeView *MouseDownItem = nullptr;
    bool AutoRepeating = false;
    bool Dragging = false;
    bool DoubleClicked = false;
    bool Loaded = false;
    bool TreeBusy = false;
    bool QuitAtShow = false;
    NodeView *DragOverItem = nullptr;
    QList<NodeView *> SelectionCopy;
    QList<NodeView *> SelectedTreeNodes;
    QByteArray ConfigVersion = "1.01";
    std::array<NodePtr, kMaxCmsi + 1> TabCMSI; // by number 1 to 5
    std::array<NodePtr, kMaxEcs + 1> TabECS;   // by number 1 to 10
    NodeView *RootNode = nullptr;              // the window's top-level parent item
    TAdresse *DraggedNode = nullptr;
    TAdresse *InsertedItemNode = nullptr;
    bool TreeMouseDown = false;
    bool Saved = true;
    bool MovedByDrag = false;
    std::unique_ptr<FireBEmbed> Database;
    TBus *ShownBus = nullptr;
    TRack *ShownRack = nullptr;
    TZone *ShownZone = nullptr;
    TAdresse *CurrentNode = nullptr;
    TListe PickedNumbers;
    QStringList PickedZones;

private:
    ConfigurationLoader::Result BuildTree();

    MainWindowOps &WindowOps;
    ViewFactory &NodeViews;
    // The nodes whose drag partner was set: a drag or two at a time, not the whole tree.
    std::vector<TAdresse *> DragPartnerHolders;
};
