/*
 * Keeps the editor's shared state in step with the tree and the database. New roots are written to
 * the database first and built in memory once that succeeded; deletion goes through ModelEdit,
 * which calls back to ReleaseRoot. A dying node is reported to ForgetNode, which clears the fields
 * and lists that point at it. LoadConfiguration replaces the whole tree through BuildTree and
 * falls back on the default configuration when rows would be left over.
 */
#include "TForm1.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classzone.h"
#include "ConfigurationLoader.h"
#include "Cp1252.h"
#include "ModelEdit.h"
#include "TexteMulti.h"

#include <algorithm>

namespace {

// Brackets the replacement of the whole tree for the window, even when the load throws.
class TreeRebuild {
public:
    explicit TreeRebuild(MainWindowOps &window) : Window(window) { Window.TreeRebuildStarted(); }
    ~TreeRebuild() { Window.TreeRebuildEnded(); }
    TreeRebuild(const TreeRebuild &) = delete;
    TreeRebuild &operator=(const TreeRebuild &) = delete;

private:
    MainWindowOps &Window;
};

} // namespace

TForm1::TForm1(MainWindowOps &window, ViewFactory &views, const QString &folder)
    : WindowOps(window), NodeViews(views)
{
    Database = std::make_unique<FireBEmbed>(window, folder);
    Database->SetWindow(this);
}

// Dying nodes call ForgetNode, which uses members declared after the root tables. Those would
// already be gone if the tree were left to member destruction, so it is emptied here in the body.
TForm1::~TForm1()
{
    // The tree goes before the database object it writes through.
    DestroyTree();
    Database.reset();
}

void TForm1::SetCaption(const QString &caption)
{
    WindowOps.SetCaption(caption);
}

void TForm1::SetBusyCursor(bool busy)
{
    WindowOps.SetBusyCursor(busy);
}

TCMSI *TForm1::GetCmsi(int n) const
{
    // Entry 0 is unused, as numbers start at 1. The range is tested before the cast, which would
    // turn a negative number into a huge index.
    return n >= 1 && n <= kMaxCmsi ? nodeAs<TCMSI>(TabCMSI[static_cast<std::size_t>(n)].get()) : nullptr;
}

TECS *TForm1::GetEcs(int n) const
{
    return n >= 1 && n <= kMaxEcs ? nodeAs<TECS>(TabECS[static_cast<std::size_t>(n)].get()) : nullptr;
}

void TForm1::ForgetNode(TAdresse &node)
{
    TAdresse *self = &node;
    // Compares as TAdresse pointers, so that one lambda serves fields of different node types.
    auto clear = [self](auto *&field) {
        if (static_cast<TAdresse *>(field) == self)
            field = nullptr;
    };
    clear(CurrentNode);
    clear(DraggedNode);
    clear(InsertedItemNode);
    clear(ShownBus);
    clear(ShownRack);
    clear(ShownZone);
    NodeView *item = node.GetTreeNode();
    for (NodeView **handle : {&HoverItem, &MouseDownItem, &DragOverItem}) {
        if (*handle == item)
            *handle = nullptr;
    }
    SelectedTreeNodes.removeAll(item);
    SelectionCopy.removeAll(item);

    // No drag partner outlives its node, and a dying holder is forgotten.
    std::erase(DragPartnerHolders, self);
    // The predicate also changes the holder: a partner that dies is set to null, and the holder
    // then leaves the list like any other without a partner. The dying node was taken out first,
    // so it is not asked itself.
    std::erase_if(DragPartnerHolders, [self](TAdresse *holder) {
        if (holder->GetDragPartner() == self)
            holder->SetDragPartner(nullptr);
        return holder->GetDragPartner() == nullptr;
    });
}

void TForm1::HoldDragPartner(TAdresse &holder)
{
    std::erase_if(DragPartnerHolders, [](const TAdresse *h) { return h->GetDragPartner() == nullptr; });
    if (std::find(DragPartnerHolders.begin(), DragPartnerHolders.end(), &holder) == DragPartnerHolders.end())
        DragPartnerHolders.push_back(&holder);
}

void TForm1::ReleaseRoot(TAdresse &root, std::vector<NodePtr> &out)
{
    // Moving the pointer out leaves the entry null, so AddCmsi or AddEcs can use that number
    // again. The root lives on until the given list is emptied.
    auto take = [&root, &out](auto &table, int &count) {
        for (NodePtr &entry : table) {
            if (entry.get() == &root) {
                out.push_back(std::move(entry));
                --count;
                return true;
            }
        }
        return false;
    };
    if (!take(TabCMSI, NbCMSI))
        take(TabECS, NbECS);
}

void TForm1::DestroyTree()
{
    for (NodePtr &cmsi : TabCMSI)
        cmsi.reset();
    for (NodePtr &ecs : TabECS)
        ecs.reset();
}

TCMSI *TForm1::AddCmsi(int n)
{
    if (n < 1 || n > kMaxCmsi || TabCMSI[static_cast<std::size_t>(n)])
        return nullptr;
    FireBEmbed &db = *Database;
    // Read once: the row and the node take the same codes.
    const QString code2 = DefaultAccessCode2();
    const QString code3 = DefaultAccessCode3();
    int cmsiId = -1;
    int busIds[TCMSI::kBusCount] = {};
    int rackId = -1;
    {
        // The CMSI, its four buses and rack 1 land together or not at all.
        FireBEmbed::Batch batch(db);
        cmsiId = db.InsertCmsi(n, toCp1252(code2), toCp1252(code3));
        // An id below 0 means failure: the remaining inserts are skipped and the early return
        // leaves the batch uncommitted.
        bool ok = cmsiId >= 0;
        for (int b = 0; ok && b < TCMSI::kBusCount; ++b) {
            busIds[b] = db.InsertBus(b + 1, cmsiId);
            ok = busIds[b] >= 0;
        }
        if (ok) {
            rackId = db.InsertRack(1, cmsiId);
            ok = rackId >= 0;
        }
        if (!ok || !batch.Commit())
            return nullptr;
    }
    // Reached only after the commit, so a refusal leaves no half-built node. The table owns the
    // CMSI; the plain pointer serves the work below.
    auto *cmsi = new TCMSI(*this, n);
    TabCMSI[static_cast<std::size_t>(n)] = NodePtr(cmsi);
    cmsi->SetId(cmsiId);
    cmsi->SetAccessCodes(code2, code3);
    for (int b = 1; b <= TCMSI::kBusCount; ++b) {
        NodePtr bus(new TBus(b, *cmsi));
        bus->SetId(busIds[b - 1]);
        cmsi->Adopt(std::move(bus), b, b);
    }
    NodePtr rack(new TRack(1, *cmsi));
    rack->SetId(rackId);
    // The slot at kRackZeroSlot stays empty for rack 0. For the position after it
    // ModelEdit::NumberAt gives 1, the number this rack is made with.
    cmsi->Adopt(std::move(rack), TCMSI::kRackZeroSlot + 1, TCMSI::kRackZeroSlot + 1);
    ++NbCMSI;
    MarkModified();
    return cmsi;
}

TECS *TForm1::AddEcs(int n)
{
    if (n < 1 || n > kMaxEcs || TabECS[static_cast<std::size_t>(n)])
        return nullptr;
    const int id = Database->InsertEcs(n);
    if (id < 0)
        return nullptr;
    auto *ecs = new TECS(*this, n);
    TabECS[static_cast<std::size_t>(n)] = NodePtr(ecs);
    ecs->SetId(id);
    ++NbECS;
    MarkModified();
    return ecs;
}

bool TForm1::DeleteRoot(TAdresse &root)
{
    if (root.GetParent())
        return false;
    ModelEdit edit(*this);
    edit.Delete(root);
    return edit.Commit();
}

bool TForm1::LoadConfiguration()
{
    WindowOps.SetWindowEnabled(false);
    WindowOps.SetBusyCursor(true);
    Loaded = false;
    TreeBusy = true;
    WindowOps.ShowStatus(TexteMulti(37));

    // Pages are taken down while the shown nodes still exist; BuildTree destroys them.
    if (ShownBus)
        ShownBus->GetTreeNode()->HidePage();
    if (ShownRack)
        ShownRack->GetTreeNode()->HidePage();
    if (ShownZone)
        ShownZone->GetTreeNode()->HidePage();
    CurrentNode = nullptr;
    ShownBus = nullptr;
    ShownRack = nullptr;
    ShownZone = nullptr;
    SelectedTreeNodes.clear();
    SelectionCopy.clear();
    PickedNumbers.Clear();
    PickedZones.clear();
    DragOverItem = nullptr;
    HoverItem = nullptr;
    MouseDownItem = nullptr;
    DraggedNode = nullptr;
    InsertedItemNode = nullptr;
    QuitAtShow = false;
    AutoRepeating = false;
    TreeMouseDown = false;
    Dragging = false;
    NbCMSI = 1;
    NbECS = 1;
    WindowOps.ResetLinkLists();

    DefaultTookOver = false;
    ConfigurationLoader::Result result = BuildTree();
    if (result == ConfigurationLoader::Result::LeftRowsStay) {
        // Rows the tree does not show would stay to come back later: as after a statement of the
        // file that failed, the default configuration takes the file's place.
        DefaultTookOver = true;
        // The tree is built a second time only when the default script loaded. Otherwise the
        // result stays LeftRowsStay and the test below empties the tree; DefaultTookOver is true
        // either way.
        if (IsLoaded(Database->LoadProject(Database->DefaultScript(), false, ConfigVersion)))
            result = BuildTree();
        if (result != ConfigurationLoader::Result::Loaded) {
            // Not even that: the tree shows nothing rather than what the database does not hold.
            const TreeRebuild rebuild(WindowOps);
            DestroyTree();
        }
    }
    Loaded = result == ConfigurationLoader::Result::Loaded;

    WindowOps.SetBusyCursor(false);
    WindowOps.SetWindowEnabled(true);
    WindowOps.ShowStatus(QString());
    TreeBusy = false;
    // Set after the load, so that a MarkModified on the way does not leave the project marked as
    // changed.
    Saved = true;
    return Loaded;
}

ConfigurationLoader::Result TForm1::BuildTree()
{
    // Declared first, so it ends last: the window hears of the start before the old nodes go, and
    // of the end after the loader is gone.
    const TreeRebuild rebuild(WindowOps);
    DestroyTree();
    ConfigurationLoader loader(*this);
    return loader.Load();
}
