// The main window itself: its controls, menus and captions, what the model asks of it
// (MainWindowOps), its pages and the views of the tree. The file commands are in
// MainFormFiles.cpp, the node commands and the tree's events in MainFormNodes.cpp.
#include "MainForm.h"

#include "AddButton.h"
#include "Classcmsi.h"
#include "DragController.h"
#include "DragSite.h"
#include "EditTelecharge.h"
#include "EditorLook.h"
#include "EquipmentTree.h"
#include "NodePage.h"
#include "Prompts.h"
#include "RootPanels.h"
#include "StatusBar.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TransferPrompts.h"
#include "TreeItemView.h"
#include "ScreenPlace.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kHoverPeriod = 1000;  // ms over a tree item before it expands during a drag
constexpr int kMinPanelWidth = 201;
constexpr int kTreeTop = 148;

std::size_t indexOf(EditorHost::Page page)
{
    return static_cast<std::size_t>(page);
}

// A box shows the normal pointer, even when it comes in the middle of work under the hourglass.
class NormalPointer {
public:
    NormalPointer() : Lifted(QGuiApplication::overrideCursor() != nullptr)
    {
        if (Lifted)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (Lifted)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool Lifted;
};

} // namespace

// The equipment tree as a drop site of the drag controller.
class MainForm::TreeSite : public DragSite {
public:
    explicit TreeSite(MainForm &window) : Window(window) {}
    bool DragOver(TAdresse *dragged, const QPoint &pos) override { return Window.TreeDragOver(dragged, pos); }
    void Drop(TAdresse *, const QPoint &pos) override { Window.TreeDragDrop(pos); }
    void DragLeave() override { Window.TreeDragLeave(); }

private:
    MainForm &Window;
};

MainForm::MainForm(Prompts &prompts, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent), Questions(prompts)
{
    setObjectName(QStringLiteral("Form1"));
    Dragger = new DragController(this);
    TreeDrop = std::make_unique<TreeSite>(*this);
    // The roots' panels are the window's own: they caption its add buttons.
    SetPageMaker(NodeType::CMSI, [](TAdresse &, EditorHost &host) -> std::unique_ptr<NodePage> {
        return std::make_unique<CmsiPanel>(host);
    });
    SetPageMaker(NodeType::ECS, [](TAdresse &, EditorHost &host) -> std::unique_ptr<NodePage> {
        return std::make_unique<EcsPanel>(host);
    });

    BuildControls();
    BuildMenus();
    SetCaptions();
    // The design size is the least size, unless the screen is smaller: then the tree panel and
    // the pages give way (FormResize).
    QSize least(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        least = least.boundedTo(screen->availableGeometry().size());
    setMinimumSize(least);
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    Form = std::make_unique<TForm1>(*this, *this, dataFolder);
    BarStatus->SetConnected(DatabaseOpen());
    Dragger->RegisterSite(TreeMateriel->viewport(), TreeDrop.get());
    // The window opens with the keyboard on the tree, where the node commands' keys act.
    TreeMateriel->setFocus(Qt::OtherFocusReason);
}

MainForm::~MainForm()
{
    Dragger->Cancel();
    // The tree goes first: its views delete their items from the widgets below.
    TakeRootsOffTree();
    Form.reset();
}

bool MainForm::DatabaseOpen() const
{
    return Form && Form->Database && Form->Database->Connected();
}

// Window ----------------------------------------------------------------------------------------

void MainForm::BuildControls()
{
    SetBackground(*this, kWindowColour);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    SetBackground(*Client, kWindowColour);
    setCentralWidget(Client);
    QFont font = Client->font();
    font.setPixelSize(11);
    Client->setFont(font);

    BarOutil = new QWidget(Client);
    BarOutil->setObjectName(QStringLiteral("BarOutil"));
    BarOutil->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    auto toolButton = [this](const char *name, int left, const QString &hint) {
        auto *button = new QToolButton(BarOutil);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 0, 75, 27);
        button->setToolTip(hint);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(QIcon(PictureBook.Picture(QString::fromLatin1(name))));
        button->setIconSize(QSize(16, 16));
        return button;
    };
    BtnCMSI = toolButton("BtnCMSI", 0, QStringLiteral("Ajouter un CMSI"));
    BtnECS = toolButton("BtnECS", 75, QStringLiteral("Ajouter un ECS"));
    connect(BtnCMSI, &QToolButton::clicked, this, [this] { BtnCMSIMouseUp(); });
    connect(BtnECS, &QToolButton::clicked, this, [this] { BtnECSMouseUp(); });

    Panel1 = new QFrame(Client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, kToolBarHeight, kPanelWidth, kPageHeight);
    BtnAjouter = new AddButton(Panel1, *this, false);
    BtnAjouter->setGeometry(8, 24, 105, 25);
    BtnAjouter->setEnabled(false);
    BtnAjouter2 = new AddButton(Panel1, *this, true);
    BtnAjouter2->setGeometry(8, 64, 105, 25);
    BtnAjouter2->setVisible(false);
    BtnSupprimer = new QPushButton(Panel1);
    BtnSupprimer->setObjectName(QStringLiteral("BtnSupprimer"));
    BtnSupprimer->setGeometry(128, 24, 65, 65);
    BtnSupprimer->setToolTip(QStringLiteral("Supprimer la selection"));
    connect(BtnSupprimer, &QPushButton::clicked, this, [this] { DeleteSelection(); });
    // The panel's buttons act on the tree's node: a click on one leaves the keyboard with the tree,
    // where Delete and the arrows go on acting; Tab still reaches them.
    for (QPushButton *button : std::initializer_list<QPushButton *>{BtnAjouter, BtnAjouter2, BtnSupprimer})
        button->setFocusPolicy(Qt::TabFocus);
    TreeMateriel = new EquipmentTree(Panel1, *this);
    TreeMateriel->setGeometry(1, kTreeTop, kPanelWidth - 2, kPageHeight - kTreeTop - 1);

    // The pages' boxes are empty: each page builds its own controls in its box.
    for (std::size_t i = 0; i < ScrollBoxes.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        auto *box = new QScrollArea(Client);
        box->setObjectName(QStringLiteral("ScrollBox%1").arg(number));
        box->setGeometry(kPageLeft, kToolBarHeight, kPageWidth, kPageHeight);
        box->setFrameStyle(QFrame::NoFrame);
        box->setWidgetResizable(false);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("ScrollBox%1Content").arg(number));
        content->resize(kPageWidth - 20, kPageHeight);
        SetBackground(*content, kWindowColour);
        box->setWidget(content);
        SetBackground(*box, kWindowColour);
        // The pages' pictures take no keyboard: a click on one must leave it with the tree, where
        // Delete and the arrows act on the node just picked, not give it to the box around them.
        box->setFocusPolicy(Qt::NoFocus);
        box->setVisible(false);
        ScrollBoxes[i] = box;
    }

    BarStatus = new TStatusBar(Client);
    BarStatus->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kHoverPeriod);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    resize(kClientWidth, kClientHeight);
}

void MainForm::BuildMenus()
{
    QMenuBar *bar = menuBar();
    Fichier1 = bar->addMenu(QString());
    Nouveau1 = Fichier1->addAction(QString(), this, [this] { Nouveau1Click(); });
    Ouvrir1 = Fichier1->addAction(QString(), this, [this] { Ouvrir1Click(); });
    Enregistrer1 = Fichier1->addAction(QString(), this, [this] { Enregistrer1Click(); });
    Enregistrer1->setEnabled(false);
    Enregistrersous1 = Fichier1->addAction(QString(), this, [this] { Enregistrersous1Click(); });
    Fichier1->addSeparator();
    Fermer1 = Fichier1->addAction(QString(), this, [this] { Fermer1Click(); });
    Information1 = bar->addAction(QString(), this, [this] { Information1Click(); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // A held key opens the help once.
    help->setAutoRepeat(false);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
}

void MainForm::SetCaptions()
{
    setWindowTitle(TexteMulti(0));
    Fichier1->setTitle(TexteMulti(1));
    Information1->setText(TexteMulti(2));
    Ouvrir1->setText(TexteMulti(3));
    Nouveau1->setText(TexteMulti(4));
    Enregistrer1->setText(TexteMulti(5));
    Enregistrersous1->setText(TexteMulti(6));
    Fermer1->setText(TexteMulti(7));
    BtnCMSI->setText(TexteMulti(8));
    BtnECS->setText(TexteMulti(9));
    BtnAjouter->setText(TexteMulti(10));
    BtnAjouter2->setText(TexteMulti(10));
    BtnSupprimer->setText(TexteMulti(11));
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MainForm::FormResize()
{
    if (!Client)
        return;
    // The tree panel takes what the window gains or loses in width; the pages keep theirs (at
    // most 872) and follow the panel's edge.
    const int width = Client->width();
    const int height = Client->height();
    const int panelWidth = std::max(kMinPanelWidth, kPanelWidth + width - kClientWidth);
    const int pageHeight = std::max(0, height - kToolBarHeight - kStatusHeight);
    BarOutil->setGeometry(0, 0, width, kToolBarHeight);
    Panel1->setGeometry(0, kToolBarHeight, panelWidth, pageHeight);
    TreeMateriel->setGeometry(1, kTreeTop, panelWidth - 2, std::max(0, pageHeight - kTreeTop - 1));
    const int pageWidth = std::min(kPageWidth, width - panelWidth);
    for (QScrollArea *box : ScrollBoxes)
        box->setGeometry(panelWidth, kToolBarHeight, std::max(0, pageWidth), pageHeight);
    BarStatus->setGeometry(0, height - kStatusHeight, width, kStatusHeight);
}

void MainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (Form && Form->QuitAtShow)
        QTimer::singleShot(0, this, [this] { close(); });
}

QScrollArea *MainForm::PageBox(Page page) const
{
    return ScrollBoxes[indexOf(page)];
}

QWidget *MainForm::PageContent(Page page) const
{
    return PageBox(page)->widget();
}

QPushButton *MainForm::AddButtonOf(AddSlot slot) const
{
    return slot == AddSlot::Second ? BtnAjouter2 : BtnAjouter;
}

void MainForm::SetAddButton(AddSlot slot, bool on, const QString &caption)
{
    QPushButton *button = AddButtonOf(slot);
    button->setText(caption);
    // The first button is always there, the second only where the node has a second command.
    if (slot == AddSlot::First)
        button->setEnabled(on);
    else
        button->setVisible(on);
}

QTreeWidget *MainForm::Tree() const
{
    return TreeMateriel;
}

QLabel *MainForm::StatusText() const
{
    return BarStatus->Text();
}

// MainWindowOps ---------------------------------------------------------------------------------

void MainForm::ShowMessage(const QString &text)
{
    ++ModalCount;
    const NormalPointer pointer;
    // What comes this way is a failure or a refusal: of the database, the model, a load or a save.
    Questions.Inform(isVisible() ? this : nullptr, TexteMulti(0), text, Prompts::Icon::Warning);
}

bool MainForm::AskYesNo(const QString &question)
{
    ++ModalCount;
    const NormalPointer pointer;
    return Questions.AskYesNo(isVisible() ? this : nullptr, TexteMulti(0), question);
}

void MainForm::UpdateSelection(NodeView *item)
{
    const KeyboardWatch keyboard(*this);
    FollowSelection(item);
}

void MainForm::FollowSelection(NodeView *item)
{
    AttachRootOffTree();
    TForm1 &s = *Form;
    const bool wasSeveral = s.SelectedTreeNodes.size() > 1;
    for (int i = 0; i < s.SelectedTreeNodes.size();) {
        NodeView *entry = s.SelectedTreeNodes.at(i);
        if (ItemOf(entry)->isSelected()) {
            ++i;
            continue;
        }
        s.SelectedTreeNodes.removeAt(i);
        TAdresse::HidePanel(static_cast<TreeItemView *>(entry)->Node());
    }
    bool multi = s.SelectedTreeNodes.size() + s.SelectionCopy.size() > 1;
    for (NodeView *entry : QList<NodeView *>(s.SelectionCopy)) {
        s.SelectedTreeNodes.append(entry);
        TAdresse::ShowPanel(static_cast<TreeItemView *>(entry)->Node(), multi);
    }
    if (!item)
        return;
    multi = !s.SelectedTreeNodes.isEmpty();
    if (s.SelectedTreeNodes.contains(item)) {
        // Back to this node alone after several: its page was shown as one of many (a module without
        // its channels, a function without its link lists) and now shows whole.
        if (wasSeveral && s.SelectedTreeNodes.size() == 1 && s.SelectionCopy.isEmpty()) {
            TAdresse &node = static_cast<TreeItemView *>(item)->Node();
            TAdresse::HidePanel(node);
            TAdresse::ShowPanel(node, false);
        }
        return;
    }
    s.SelectedTreeNodes.append(item);
    TAdresse::ShowPanel(static_cast<TreeItemView *>(item)->Node(), multi);
}

void MainForm::ShowPage(Page page)
{
    for (std::size_t i = 0; i < ScrollBoxes.size(); ++i)
        ScrollBoxes[i]->setVisible(i == indexOf(page));
}

void MainForm::OpenTransfer()
{
    TCMSI *cmsi = Form->CurrentNode ? Form->CurrentNode->GetCmsi() : nullptr;
    if (!cmsi)
        return;
    TransferPrompts questions(Questions);
    CmsiCompiler compiler(*cmsi, questions, Form->Db().Folder());
    TelechargeServices services;
    services.Compiler = &compiler;
    services.Messages = &questions;
    // The end of the session stops a transfer in hand as it stops everything else.
    services.SessionEnded = [this] { return Ending; };
    TFormTelech window(nullptr, cmsi->GetNumber(), std::move(services));
    window.move(pos());
    KeepOnScreen(window);
    ++ModalCount;
    Questions.RunModal(window);
}

void MainForm::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QPoint MainForm::CursorPosition()
{
    return QCursor::pos();
}

void MainForm::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MainForm::SetBusyCursor(bool busy)
{
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++BusyDepth;
    } else if (BusyDepth > 0) {
        QGuiApplication::restoreOverrideCursor();
        --BusyDepth;
    }
}

void MainForm::SetWindowEnabled(bool enabled)
{
    // Qt takes the keyboard from a widget that is disabled and gives it to nobody when the window
    // comes back: the widget that had it (the tree, most often) gets it again then.
    if (!enabled && Client->isEnabled())
        KeyboardBefore = focusWidget();
    Client->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
    if (enabled)
        GiveKeyboardBack();
}

void MainForm::GiveKeyboardBack()
{
    QWidget *had = std::exchange(KeyboardBefore, nullptr);
    if (!had)
        return;
    // A list that the work emptied and hid (a load takes the pages down) hands it to the tree.
    if (!CanKeepKeyboard(had))
        had = TreeMateriel;
    had->setFocus(Qt::OtherFocusReason);
}

bool MainForm::CanKeepKeyboard(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

MainForm::KeyboardWatch::KeyboardWatch(MainForm &window)
    : Window(window), Had(window.focusWidget()), HadOne(Had && Had != window.TreeMateriel)
{
}

MainForm::KeyboardWatch::~KeyboardWatch()
{
    // Qt hands the keyboard of a widget it hides to the next one in the window's chain (a button
    // of the tool bar, most often); a list shown again with another node's rows is not the one
    // the user was in either. While the window is disabled, the keyboard comes back with it.
    if (!HadOne || !Window.Client->isEnabled())
        return;
    if (Window.focusWidget() == Had && CanKeepKeyboard(Had))
        return;
    Window.TreeMateriel->setFocus(Qt::OtherFocusReason);
}

void MainForm::ShowStatus(const QString &text)
{
    BarStatus->Text()->setText(text);
    BarStatus->repaint();
}

void MainForm::ResetLinkLists()
{
    // The lists are the pages'.
    for (const LinkListReset &reset : LinkListResets)
        reset();
}

void MainForm::AddLinkList(QObject *list, LinkListRefresh refreshTexts)
{
    LinkLists.emplace_back(list, std::move(refreshTexts));
}

void MainForm::RefreshLinkLists()
{
    // A list that is gone is forgotten.
    std::erase_if(LinkLists, [](const auto &list) { return list.first.isNull(); });
    const auto lists = LinkLists;
    for (const auto &[list, refresh] : lists) {
        if (list)
            refresh();
    }
}

void MainForm::Repaint()
{
    repaint();
}

// Views -----------------------------------------------------------------------------------------

void MainForm::SetPageMaker(NodeType type, PageMaker maker)
{
    PageMakers[type] = std::move(maker);
}

void MainForm::SetEditorOpener(NodeType type, EditorOpener opener)
{
    EditorOpeners[type] = std::move(opener);
}

std::unique_ptr<NodePage> MainForm::MakePage(TAdresse &node)
{
    const auto it = PageMakers.find(node.GetType());
    return it == PageMakers.end() || !it->second ? nullptr : it->second(node, *this);
}

void MainForm::AddPagePart(NodeType type, PageMaker maker)
{
    PageParts[type].push_back(std::move(maker));
}

std::vector<std::unique_ptr<NodePage>> MainForm::MakePageParts(TAdresse &node)
{
    std::vector<std::unique_ptr<NodePage>> parts;
    const auto it = PageParts.find(node.GetType());
    if (it == PageParts.end())
        return parts;
    for (const PageMaker &maker : it->second) {
        if (std::unique_ptr<NodePage> part = maker(node, *this))
            parts.push_back(std::move(part));
    }
    return parts;
}

std::unique_ptr<NodeView> MainForm::CreateView(TAdresse &node)
{
    auto view = std::make_unique<TreeItemView>(*this, node);
    const TAdresse *parent = node.GetParent();
    if (parent) {
        InsertInOrder(*ItemOf(parent->GetTreeNode()), *view->Item(), node);
    } else {
        // A new root: the one built before it is complete.
        AttachRootOffTree();
        // While the whole tree is rebuilt, a root's items are put together off the tree and go in
        // with it in one insert: one change for the tree to follow instead of three per item.
        if (Rebuilding)
            RootOffTree = view->Item();
        else
            InsertInOrder(*TreeMateriel->invisibleRootItem(), *view->Item(), node);
    }
    // Tokens are never given again, so a node made where one died is not taken for it.
    Live.insert(++LastToken, &node);
    Tokens.insert(&node, LastToken);
    return view;
}

void MainForm::InsertInOrder(QTreeWidgetItem &parentItem, QTreeWidgetItem &item, const TAdresse &node)
{
    const TAdresse *parent = node.GetParent();
    const int count = parentItem.childCount();
    int index = 0;
    auto nodeAt = [&parentItem](int i) -> const TAdresse & { return TreeItemView::Of(parentItem.child(i))->Node(); };
    if (!parent) {
        // Roots: grouped by kind, in number order within their kind.
        while (index < count && nodeAt(index).GetType() != node.GetType())
            ++index;
        while (index < count && nodeAt(index).GetType() == node.GetType() && nodeAt(index).GetNumber() < node.GetNumber())
            ++index;
    } else if (parent->GetType() == NodeType::CMSI) {
        // Buses and racks each in number order among themselves; rack 0 before rack 1.
        while (index < count && !(nodeAt(index).GetType() == node.GetType() && nodeAt(index).GetNumber() >= node.GetNumber()))
            ++index;
    } else {
        // Off the tree (a root being rebuilt) every list of items got each item from here, so it
        // is in number order: a node numbered after the last item goes at the end, without a walk
        // through the hundreds of zones of an ECS for each new one.
        if (!parentItem.treeWidget() && count > 0 && nodeAt(count - 1).GetNumber() < node.GetNumber())
            index = count;
        while (index < count && nodeAt(index).GetNumber() < node.GetNumber())
            ++index;
    }
    parentItem.insertChild(index, &item);
}

void MainForm::AttachRootOffTree()
{
    QTreeWidgetItem *root = std::exchange(RootOffTree, nullptr);
    if (!root)
        return;
    InsertInOrder(*TreeMateriel->invisibleRootItem(), *root, TreeItemView::Of(root)->Node());
    if (std::exchange(SelectRootWhenIn, false))
        TreeMateriel->setCurrentItem(root, 0, QItemSelectionModel::ClearAndSelect);
}

void MainForm::TakeRootsOffTree()
{
    // Off the tree, the items die with their views without the tree following each one.
    const QSignalBlocker block(TreeMateriel);
    QTreeWidgetItem *top = TreeMateriel->invisibleRootItem();
    for (int i = top->childCount() - 1; i >= 0; --i) {
        if (TreeItemView::Of(top->child(i)))
            top->takeChild(i);
    }
}

void MainForm::TreeRebuildStarted()
{
    TakeDownPages();
    Rebuilding = true;
    // The tree panel and the pages are drawn once, at the end: each root's page shown on the way
    // would otherwise be drawn by the status bar's immediate repaint of the next root's text.
    HoldDrawing(true);
    TakeRootsOffTree();
}

void MainForm::TakeDownPages()
{
    // The old selection leaves its pages as a deselection does: the add buttons captioned for no
    // node, the selected function's label, the lists and the channel panels emptied and hidden. The
    // model has taken down what the pages showed (a bus's modules, a rack, a zone) already.
    for (QTreeWidgetItem *item : TreeMateriel->selectedItems()) {
        if (TreeItemView *view = TreeItemView::Of(item))
            TAdresse::HidePanel(view->Node());
    }
    // No page is in front until a node of the new configuration shows its own.
    for (QScrollArea *box : ScrollBoxes)
        box->setVisible(false);
}

void MainForm::TreeRebuildEnded()
{
    AttachRootOffTree();
    Rebuilding = false;
    HoldDrawing(false);
}

void MainForm::HoldDrawing(bool hold)
{
    Panel1->setUpdatesEnabled(!hold);
    for (QScrollArea *box : ScrollBoxes)
        box->setUpdatesEnabled(!hold);
}

void MainForm::ViewGone(TreeItemView &view)
{
    if (RootOffTree == view.Item()) {
        RootOffTree = nullptr;
        SelectRootWhenIn = false;
    }
    Live.remove(Tokens.take(&view.Node()));
    Dragger->Forget(&view.Node());
}

void MainForm::OpenEditor(TAdresse &node)
{
    const auto it = EditorOpeners.find(node.GetType());
    if (it == EditorOpeners.end() || !it->second)
        return;
    ++ModalCount;
    const NodeToken token = TokenOf(node);
    it->second(node, *this);
    // The editor may have renamed the node.
    TAdresse *edited = NodeOf(token);
    if (edited && (edited->GetType() == NodeType::CMSI || edited->GetType() == NodeType::ECS ||
                   edited->GetType() == NodeType::Zone))
        edited->RefreshTreeText();
}

void MainForm::SelectOnly(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A new root selects itself; while it is being built off the tree, that waits until it is in.
    if (item == RootOffTree) {
        SelectRootWhenIn = true;
        return;
    }
    AttachRootOffTree();
    TreeMateriel->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
}

void MainForm::SelectNode(TAdresse &node)
{
    SelectOnly(ItemOf(node.GetTreeNode()));
    UpdateSelection(node.GetTreeNode());
}

void MainForm::GoToNode(TAdresse &node, bool addToSelection)
{
    NodeView *view = node.GetTreeNode();
    QTreeWidgetItem *item = ItemOf(view);
    // The partner's item is made current as well as selected: the list that asked goes with its
    // page, and the keyboard goes to the tree (UpdateSelection's rule) on that item, which the
    // arrows then move from.
    TreeMateriel->scrollToItem(item);
    if (addToSelection)
        TreeMateriel->setCurrentItem(item, 0, QItemSelectionModel::Select);
    else
        SelectOnly(item);
    UpdateSelection(view);
}

void MainForm::PicturePressed()
{
    TreeMateriel->setFocus(Qt::MouseFocusReason);
}

void MainForm::AddDropSite(QWidget *widget, DragSite *site)
{
    Dragger->RegisterSite(widget, site);
}

void MainForm::RemoveDropSite(QWidget *widget)
{
    Dragger->UnregisterSite(widget);
}

void MainForm::StartDrag(TAdresse &node, const QPoint &globalPos)
{
    Form->DraggedNode = &node;
    BeginDrag(node, globalPos, [this, dragged = TokenOf(node)] { PageDragEnded(dragged); });
}

void MainForm::BeginDrag(TAdresse &node, const QPoint &globalPos, std::function<void()> ended)
{
    DroppedOnTree = false;
    Dragger->Begin(&node, std::move(ended));
    Dragger->MoveTo(globalPos);
}

void MainForm::PageDragEnded(NodeToken dragged)
{
    TForm1 &s = *Form;
    // A picture moved onto a tree item leaves the tree and the page as the same move from the
    // tree does: the page has followed the node, the selection follows it too. What the drop did
    // not move (a link, a refusal, a move without room) keeps the selection it had.
    if (s.MovedByDrag && DroppedOnTree) {
        if (TAdresse *moved = NodeOf(dragged))
            ShowMovedNode(*moved);
    }
    // What a drop on the tree or a list left behind belongs to this drag only.
    s.DragOverItem = nullptr;
    s.HoverItem = nullptr;
    s.MovedByDrag = false;
    DroppedOnTree = false;
}

void MainForm::ShowMovedNode(TAdresse &moved)
{
    QTreeWidgetItem *item = ItemOf(moved.GetTreeNode());
    if (!item)
        return;
    SelectOnly(item);
    // A folded bus or rack that the node moved into opens.
    for (QTreeWidgetItem *above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    TreeMateriel->scrollToItem(item);
    UpdateSelection(moved.GetTreeNode());
}

void MainForm::KeepCurrentNodeAfterDrag()
{
    TForm1 &s = *Form;
    s.DragOverItem = s.CurrentNode ? s.CurrentNode->GetTreeNode() : nullptr;
}

TBus *MainForm::ShownBus() const
{
    return Form->ShownBus;
}

void MainForm::SetShownBus(TBus *bus)
{
    Form->ShownBus = bus;
}

TRack *MainForm::ShownRack() const
{
    return Form->ShownRack;
}

void MainForm::SetShownRack(TRack *rack)
{
    Form->ShownRack = rack;
}

TZone *MainForm::ShownZone() const
{
    return Form->ShownZone;
}

void MainForm::SetShownZone(TZone *zone)
{
    Form->ShownZone = zone;
}

EditorHost::NodeToken MainForm::TokenOf(const TAdresse &node) const
{
    // Read by address only: the node may be dying.
    return NodeToken{Tokens.value(&node)};
}

TAdresse *MainForm::NodeOf(NodeToken token) const
{
    return Live.value(static_cast<quint64>(token));
}

QTreeWidgetItem *MainForm::ItemOf(NodeView *view)
{
    return view ? static_cast<TreeItemView *>(view)->Item() : nullptr;
}
