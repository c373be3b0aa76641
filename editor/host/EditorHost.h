#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DragSite;
class NodePage;
class PictureFactory;
class Prompts;
class QPoint;
class QWidget;
class TAdresse;
class TForm1;
enum class NodeType : int;

// What the pages and the element editors know of the editor's main window: where they plug in,
// and the few things they ask of it while the user works. The main window (MainForm) implements
// it and stays the one owner of the state: the tree, the selection and the database live in its
// TForm1, which it lends out here. The pages and editors keep nothing of the window's, and see no
// widget of it beyond the content of the page boxes they fill.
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
    // A configuration is being loaded, before the old tree goes: the page empties its link lists,
    // and the zone label takes the caption given.
    using LinkListReset = std::function<void(const QString &zoneCaption)>;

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

    // The shared state: the current node and the selection, the bus, rack and zone shown, the
    // drag's nodes, and the database object.
    virtual TForm1 &State() const = 0;
    // Whether the node still lives: an event of a page may have deleted it.
    virtual bool IsAlive(const TAdresse *node) const = 0;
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
    // drag of a node from a page, the mouse at a screen position; ended runs once when it ends.
    virtual void AddDropSite(QWidget *widget, DragSite *site) = 0;
    virtual void RemoveDropSite(QWidget *widget) = 0;
    virtual void StartDrag(TAdresse &node, const QPoint &globalPos, std::function<void()> ended) = 0;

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
