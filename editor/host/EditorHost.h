#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class DragSite;
class NodePage;
class PictureFactory;
class Prompts;
class QObject;
class QPoint;
class QWidget;
class TAdresse;
class TBus;
class TRack;
class TZone;
enum class NodeType : int;

// What the pages and the element editors know of the editor's main window: where they plug in,
// and the few things they ask of it while the user works. The main window (MainForm) implements
// it and stays the one owner of its state: the tree, the selection, the drag and what each page
// shows live in its TForm1, which it does not lend out here. A page changes only what it shows
// (the bus, the rack, the zone), through the named calls below; the editors reach the model through
// the node they edit. The pages and editors keep nothing of the window's, and see no widget of it
// beyond the content of the page boxes they fill.
class EditorHost {
public:
    // The three boxes of the page area; one is in front at a time.
    enum class Page { Bus, Rack, Zone };
    // The tree panel's two add buttons, which the page of the current node captions.
    enum class AddSlot { First, Second };

    // Makes the page of one node. It runs while the node is being built: it may keep the node and
    // read its type and number, but must wait for the first call before using the node's kind.
    using PageMaker = std::function<std::unique_ptr<NodePage>(TAdresse &node, EditorHost &host)>;
    // Opens the modal editor of a node.
    using EditorOpener = std::function<void(TAdresse &node, EditorHost &host)>;
    // A configuration is being loaded, before the old tree goes: the page empties its link lists
    // and gives its captions their start texts.
    using LinkListReset = std::function<void()>;
    // Refreshes the rows' texts of one link list.
    using LinkListRefresh = std::function<void()>;
    // A node named for the whole session. Taken before a modal window, it tells afterwards whether
    // that very node still lives: its address does not (a node made meanwhile may take the address
    // of one that died), nor does its identifier (a load gives identifiers again).
    enum class NodeToken : quint64 {};

    // Plug-in points, where whoever builds the window puts its pages and editors, before any node
    // exists (PlugEditorParts).
    virtual void SetPageMaker(NodeType type, PageMaker maker) = 0;
    // A part of another page that takes the node's calls right after the node's own page (the link
    // lists under the rack for a function or a UGA, rack 1 on the rack page for a CMSI).
    virtual void AddPagePart(NodeType type, PageMaker maker) = 0;
    virtual void SetEditorOpener(NodeType type, EditorOpener opener) = 0;
    // The scenario viewer, opened from the tree's popup on a channel, a function, a UGA or a zone.
    virtual void SetScenarioOpener(EditorOpener opener) = 0;
    virtual void OnLinkListsReset(LinkListReset reset) = 0;

    // What the pages show, one bus, one rack and one zone at a time: each page puts its own, and
    // the model reads them (a node that dies is no longer shown).
    virtual TBus *ShownBus() const = 0;
    virtual void SetShownBus(TBus *bus) = 0;
    virtual TRack *ShownRack() const = 0;
    virtual void SetShownRack(TRack *rack) = 0;
    virtual TZone *ShownZone() const = 0;
    virtual void SetShownZone(TZone *zone) = 0;

    // The node's token, for as long as the session lasts; and the node of a token while it lives,
    // else none: an event of a page, a modal window may have deleted it. NodeToken{} names no node.
    virtual NodeToken TokenOf(const TAdresse &node) const = 0;
    virtual TAdresse *NodeOf(NodeToken token) const = 0;
    virtual PictureFactory &Pictures() = 0;

    // Where a page builds its controls: the content of its box, at the places of the design.
    virtual QWidget *PageContent(Page page) const = 0;
    // The page's box in front, the other two hidden.
    virtual void ShowPage(Page page) = 0;
    // The first add button enabled or disabled, the second shown or hidden, with its caption.
    virtual void SetAddButton(AddSlot slot, bool on, const QString &caption) = 0;

    // The node's item made the tree's only selected one, as a click on it does: its page shows.
    virtual void SelectNode(TAdresse &node) = 0;
    // The node's item brought into view, then selected alone or added to the selection (the link
    // lists' double click and "Selectionner"): its page shows.
    virtual void GoToNode(TAdresse &node, bool addToSelection) = 0;
    // The tree's popup menu of the selected node, at a screen position.
    virtual void OpenNodeMenu(const QPoint &globalPos) = 0;
    // A press on a picture of a page: the keyboard goes to the tree, whose keys (Delete, the
    // arrows) then act on the node that the picture picks.
    virtual void PicturePressed() = 0;

    // The drag: the places a node can be dropped on (registered while their widget lives), and a
    // drag of a node from a page, the mouse at a screen position, whose state the window keeps and
    // clears when it ends. A drop on a tree item that moves the node ends as the same move from
    // the tree: the node current and alone selected, its page shown; any other end of the drag
    // leaves the selection as it was.
    virtual void AddDropSite(QWidget *widget, DragSite *site) = 0;
    virtual void RemoveDropSite(QWidget *widget) = 0;
    virtual void StartDrag(TAdresse &node, const QPoint &globalPos) = 0;
    // A drop site of a page that refuses the dragged node, or takes it: a drag from the tree that
    // ends there gives the tree its current node back (the dragged node was selected as it began).
    virtual void KeepCurrentNodeAfterDrag() = 0;

    // The link lists of the pages, each registered as it is made, for as long as its object
    // lives: a partner renamed, renumbered or moved refreshes the rows' texts of them all.
    virtual void AddLinkList(QObject *list, LinkListRefresh refreshTexts) = 0;
    virtual void RefreshLinkLists() = 0;

    // Every question goes through the prompts; the dialogs of the editors are owned by the window.
    virtual Prompts &Ask() const = 0;
    virtual QWidget *DialogOwner() = 0;
    // A warning box with one OK button: a failure or a refusal.
    virtual void ShowMessage(const QString &text) = 0;
    // Where the file dialogs open: the folder of the project being edited, else of the most recent
    // one, else the user's home folder.
    virtual QString FileFolder() const = 0;
    // The zone picker, its corner at the centre of the window: the entries chosen ("ECS e Zone z");
    // none when there is no zone.
    virtual QStringList ChooseZones() = 0;

protected:
    ~EditorHost() = default;
};
