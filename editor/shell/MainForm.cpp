#include "MainForm.h"

#include "AddButton.h"
#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classrack.h"
#include "Classzone.h"
#include "Cp1252.h"
#include "DragController.h"
#include "DragSite.h"
#include "EditTelecharge.h"
#include "EditorLook.h"
#include "EquipmentTree.h"
#include "ListeMenu.h"
#include "MenuPrincipale.h"
#include "MessageOuverture.h"
#include "NewConfiguration.h"
#include "NodePage.h"
#include "Prompts.h"
#include "RecentProject.h"
#include "RootPanels.h"
#include "StatusBar.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "TransferPrompts.h"
#include "TreeItemView.h"
#include "ScreenPlace.h"
#include "fb/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

const QString kProjectFilter = QStringLiteral("Fichier de configuration (*.slv)");
const QString kProjectExtension = QStringLiteral(".slv");
const QString kHelpFile = QStringLiteral("SolvanePc-aide.html");

constexpr int kRepeatDelay = 1000;  // ms before a held add button adds its first child
constexpr int kRepeatPeriod = 100;  // ms between the following ones
constexpr int kHoverPeriod = 1000;  // ms over a tree item before it expands during a drag
constexpr int kMinPanelWidth = 201;
constexpr int kTreeTop = 148;

// The four numbers of the program's version, as a file version shows them.
QString programVersion()
{
    QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("0");
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QTreeWidget *linkList(QWidget *parent, const char *name, const QRect &place, std::initializer_list<int> widths)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    list->setColumnCount(static_cast<int>(widths.size()));
    int column = 0;
    for (int width : widths)
        list->setColumnWidth(column++, width);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(16, 16));
    list->setVisible(false);
    return list;
}

QLabel *pageLabel(QWidget *parent, const char *name, const QPoint &at)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The hourglass while a piece of work runs, and only then.
class BusyWhile {
public:
    explicit BusyWhile(MainWindowOps &window) : Window(window) { Window.SetBusyCursor(true); }
    ~BusyWhile() { Window.SetBusyCursor(false); }
    BusyWhile(const BusyWhile &) = delete;
    BusyWhile &operator=(const BusyWhile &) = delete;

private:
    MainWindowOps &Window;
};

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
    Elapsed.start();
    Clock.Now = [this] { return Elapsed.elapsed() + 1; };
    Clock.Turn = [this] {
        PumpMessages();
        QThread::msleep(1);
    };
    Dragger = new DragController(this);
    TreeDrop = std::make_unique<TreeSite>(*this);
    SetPageMaker(NodeType::CMSI, [](TAdresse &node, MainForm &window) -> std::unique_ptr<NodePage> {
        return std::make_unique<CmsiPanel>(node, window);
    });
    SetPageMaker(NodeType::ECS, [](TAdresse &node, MainForm &window) -> std::unique_ptr<NodePage> {
        return std::make_unique<EcsPanel>(node, window);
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
    TreeMateriel = new EquipmentTree(Panel1, *this);
    TreeMateriel->setGeometry(1, kTreeTop, kPanelWidth - 2, kPageHeight - kTreeTop - 1);

    for (int page = 1; page <= 3; ++page) {
        auto *box = new QScrollArea(Client);
        box->setObjectName(QStringLiteral("ScrollBox%1").arg(page));
        box->setGeometry(kPageLeft, kToolBarHeight, kPageWidth, kPageHeight);
        box->setFrameStyle(QFrame::NoFrame);
        box->setWidgetResizable(false);
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("ScrollBox%1Content").arg(page));
        content->resize(kPageWidth - 20, kPageHeight);
        SetBackground(*content, kWindowColour);
        box->setWidget(content);
        SetBackground(*box, kWindowColour);
        box->setVisible(false);
        ScrollBoxes[static_cast<std::size_t>(page - 1)] = box;
    }
    QWidget *rackPage = ScrollBoxes[1]->widget();
    Label1 = pageLabel(rackPage, "Label1", QPoint(8, 488));
    Label1->setVisible(false);
    Label2 = pageLabel(rackPage, "Label2", QPoint(424, 488));
    Label2->setVisible(false);
    ListViewEntree = linkList(rackPage, "ListViewEntree", QRect(8, 520, 401, 115), {100, 180, 110});
    ListViewSortie = linkList(rackPage, "ListViewSortie", QRect(424, 520, 433, 111), {100, 180, 110});
    QWidget *zonePage = ScrollBoxes[2]->widget();
    LabelZone = pageLabel(zonePage, "LabelZone", QPoint(112, 16));
    Label9 = pageLabel(zonePage, "Label9", QPoint(8, 72));
    ListViewZone = linkList(zonePage, "ListViewZone", QRect(8, 45, 401, 578), {100, 280});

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
    Label1->setText(TexteMulti(13));
    Label1->adjustSize();
    Label2->setText(TexteMulti(14));
    Label2->adjustSize();
    LabelZone->setText(TexteMulti(18));
    LabelZone->adjustSize();
    Label9->setText(TexteMulti(19));
    Label9->adjustSize();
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

QScrollArea *MainForm::PageBox(int page) const
{
    return page >= 1 && page <= 3 ? ScrollBoxes[static_cast<std::size_t>(page - 1)] : nullptr;
}

QPushButton *MainForm::AddButtonOf(int which) const
{
    return which == 2 ? BtnAjouter2 : BtnAjouter;
}

QTreeWidget *MainForm::Tree() const
{
    return TreeMateriel;
}

QLabel *MainForm::StatusText() const
{
    return BarStatus->Text();
}

// Start -----------------------------------------------------------------------------------------

bool MainForm::Start(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        LoadFromCommandLine(arguments);
        return true;
    }
    TMenuConfig screen(nullptr, *this);
    const int result = Questions.RunModal(screen);
    if (result != TMenuConfig::NewMade && result != TMenuConfig::Opened) {
        Form->QuitAtShow = true;
        return false;
    }
    return true;
}

void MainForm::LoadFromCommandLine(const QStringList &arguments)
{
    // A path with blanks arrives in pieces.
    const QString path = arguments.join(QLatin1Char(' '));
    const bool projectFile = path.endsWith(kProjectExtension) || path.endsWith(QStringLiteral(".SLV"));
    if (projectFile && OpenAtStart(path, true))
        return;
    if (!projectFile)
        ShowMessage(TexteMulti(65));
    // What the refused file left gives way to the default configuration.
    LoadProjectFile(DefaultScript(), false);
    Rebuild();
    SetProject(QString());
}

int MainForm::StartNewConfiguration()
{
    TNewConf dialog(nullptr, true);
    if (Questions.RunModal(dialog) != TNewConf::Validated)
        return 0;
    // The default configuration replaces the database only now that the dialog is validated.
    if (IsLoaded(LoadProjectFile(DefaultScript(), false)))
        WriteNewConfigInfo(dialog.Author(), dialog.Title());
    else
        ShowMessage(TexteMulti(26));
    Rebuild();
    SetProject(QString());
    return TMenuConfig::NewMade;
}

int MainForm::StartRecentProject(const QString &file)
{
    // The recent project is already the one the settings name.
    return OpenAtStart(file, false) ? TMenuConfig::Opened : TMenuConfig::NewMade;
}

int MainForm::StartChosenProject()
{
    const QString path = Questions.OpenFileName(this, TexteMulti(3), kProjectFilter);
    if (path.isEmpty())
        return 0;
    if (!path.endsWith(kProjectExtension)) {
        ShowMessage(TexteMulti(65));
        return 0;
    }
    return OpenAtStart(path, true) ? TMenuConfig::Opened : TMenuConfig::NewMade;
}

bool MainForm::OpenAtStart(const QString &path, bool remember)
{
    bool loaded = false;
    {
        const BusyWhile busy(*this);
        loaded = IsLoaded(LoadProjectFile(path, false));
        if (loaded) {
            ShowSplash(TexteMulti(71));
            if (remember)
                SaveRecent(path);
        }
        Rebuild();
        SetProject(loaded ? path : QString());
    }
    if (!loaded)
        ShowMessage(TexteMulti(65));
    return loaded;
}

LoadOutcome MainForm::LoadProjectFile(const QString &path, bool backupFirst)
{
    return Form->Db().LoadProject(path, backupFirst, Form->ConfigVersion);
}

QString MainForm::DefaultScript() const
{
    return Form->Db().Folder() + QLatin1String(kDefaultScriptName);
}

void MainForm::Rebuild()
{
    Dragger->Cancel();
    Form->LoadConfiguration();
}

void MainForm::SetProject(const QString &path)
{
    Project = path;
    Enregistrer1->setEnabled(!path.isEmpty());
}

void MainForm::SaveRecent(const QString &path)
{
    try {
        if (!RecentProject::Write(path, Form->Db().ReadInfoBase()))
            ShowMessage(QStringLiteral("Le projet récent n'a pas pu être mémorisé dans les réglages."));
    } catch (const fb::Error &e) {
        ShowMessage(e.Message());
    }
}

void MainForm::WriteNewConfigInfo(const QString &author, const QString &title)
{
    Form->Db().SetNewConfigInfo(toCp1252(author), toCp1252(title));
}

void MainForm::ShowSplash(const QString &text)
{
    // Shown for the work that follows in the same handler; gone when the handler returns.
    auto *splash = new TForm2(this, text);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->ShowNow();
    QTimer::singleShot(0, splash, &QWidget::close);
}

// File commands ---------------------------------------------------------------------------------

bool MainForm::ConfirmDiscard(int questionText)
{
    if (!Form->Loaded || Form->Saved)
        return true;
    ++ModalCount;
    switch (Questions.AskYesNoCancel(this, TexteMulti(0), TexteMulti(questionText))) {
    case Prompts::Answer::Yes:
        return Project.isEmpty() ? Enregistrersous1Click() : Enregistrer1Click();
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Cancel:
        break;
    }
    return false;
}

void MainForm::Nouveau1Click()
{
    if (!ConfirmDiscard(kReplaceQuestion))
        return;
    TNewConf dialog(this, false);
    if (Questions.RunModal(dialog) != TNewConf::Validated)
        return;
    const bool loaded = IsLoaded(LoadProjectFile(DefaultScript(), true));
    if (loaded)
        WriteNewConfigInfo(dialog.Author(), dialog.Title());
    Rebuild();
    SetProject(QString());
    if (!loaded) {
        ShowMessage(TexteMulti(26));
        close();
    }
}

void MainForm::Ouvrir1Click()
{
    const QString path = Questions.OpenFileName(this, TexteMulti(3), kProjectFilter);
    if (path.isEmpty() || !path.endsWith(kProjectExtension))
        return;
    if (!ConfirmDiscard(kReplaceQuestion))
        return;
    // The backup that the load writes first marks the configuration saved; a refusal that keeps it
    // must give it back its own state.
    const bool savedBefore = Form->Saved;
    const QString captionBefore = windowTitle();
    const LoadOutcome outcome = LoadProjectFile(path, true);
    if (IsLoaded(outcome))
        SaveRecent(path);
    Rebuild();
    if (IsLoaded(outcome)) {
        SetProject(path);
        return;
    }
    ShowMessage(TexteMulti(26));
    if (outcome == LoadOutcome::KeptPrevious) {
        // The configuration on screen is still the one that was open.
        Form->Saved = savedBefore;
        SetCaption(captionBefore);
        return;
    }
    SetProject(QString());
}

bool MainForm::SaveTo(const QString &path)
{
    SetWindowEnabled(false);
    SetBusyCursor(true);
    ShowStatus(TexteMulti(27));
    const bool saved = Form->Db().SaveProject(path);
    SetBusyCursor(false);
    SetWindowEnabled(true);
    ShowStatus(QString());
    return saved;
}

bool MainForm::Enregistrer1Click()
{
    // The project being edited, never whatever the settings name last.
    if (Project.isEmpty())
        return Enregistrersous1Click();
    return SaveTo(Project);
}

bool MainForm::Enregistrersous1Click()
{
    QString path = Questions.SaveFileName(this, TexteMulti(6), kProjectFilter);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(kProjectExtension))
        path += kProjectExtension;
    if (!SaveTo(path))
        return false;
    SetProject(path);
    SaveRecent(path);
    SetCaption(QStringLiteral("Solvane-PC : ") + path);
    return true;
}

void MainForm::Fermer1Click()
{
    close();
}

void MainForm::DetachAtExit()
{
    // Every edit is in the database already; the tree is left to the process's end.
    Form->Database.reset();
}

void MainForm::EndSession()
{
    Ending = true;
    AddButtonDownTime = 0;
    Dragger->Cancel();
    QCoreApplication::exit(0);
}

void MainForm::Information1Click()
{
    const TInfoBase info = Form->Db().ReadInfoBase();
    const QString text = TexteMulti(31) + info.NomConfig + QLatin1Char('\n') + TexteMulti(32) + info.VersionConfig +
                         QLatin1Char('\n') + TexteMulti(33) + info.CreationText + QLatin1Char('\n') + TexteMulti(34) +
                         info.NomInstallateur + QLatin1Char('\n') + TexteMulti(35) + info.ModificationText +
                         QStringLiteral("\n\n") + TexteMulti(36) + info.Version +
                         QStringLiteral("\nVersion Solvane_Pc = ") + programVersion();
    ++ModalCount;
    Questions.Inform(this, QStringLiteral("InfoBase"), text, Prompts::Icon::Information);
}

void MainForm::ShowHelp()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kHelpFile;
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("L'aide n'est pas installée : %1").arg(path));
        return;
    }
    // A desktop without a web browser opens nothing: say so rather than let F1 do nothing.
    if (!Questions.OpenDocument(path))
        ShowMessage(QStringLiteral("Aucun programme ne peut afficher l'aide : %1").arg(path));
}

void MainForm::closeEvent(QCloseEvent *event)
{
    if (Closing) {
        event->accept();
        return;
    }
    // Closing never loses work: a refused or failed save keeps the window open. At the session's
    // end nobody is there to answer.
    if (!Ending && !ConfirmDiscard(kQuitQuestion)) {
        event->ignore();
        return;
    }
    Closing = true;
    Form->TreeBusy = true;
    FormClose();
    event->accept();
}

void MainForm::FormClose()
{
    Dragger->Cancel();
    TForm2 splash(this, TexteMulti(20));
    splash.ShowNow();
    ShowStatus(TexteMulti(21));
    TakeRootsOffTree();
    Form->DestroyTree();
    splash.close();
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

void MainForm::ShowPage(int page)
{
    for (int p = 1; p <= 3; ++p)
        PageBox(p)->setVisible(p == page);
    const NodeType current = Form->CurrentNode ? Form->CurrentNode->GetType() : NodeType::Unused;
    if (page == 2) {
        const bool function = current == NodeType::Fonction || current == NodeType::UGA;
        for (QWidget *w : {static_cast<QWidget *>(ListViewEntree), static_cast<QWidget *>(ListViewSortie),
                           static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2)})
            w->setVisible(function);
    } else if (page == 3) {
        const bool zone = current == NodeType::Zone;
        ListViewZone->setVisible(zone);
        Label9->setVisible(zone);
    }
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
    Client->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void MainForm::ShowStatus(const QString &text)
{
    BarStatus->Text()->setText(text);
    BarStatus->repaint();
}

void MainForm::ResetLinkLists(const QString &zoneCaption)
{
    ListViewEntree->clear();
    ListViewSortie->clear();
    ListViewZone->clear();
    LabelZone->setText(zoneCaption);
    LabelZone->adjustSize();
}

void MainForm::Repaint()
{
    repaint();
}

// Views -----------------------------------------------------------------------------------------

void MainForm::SetPageMaker(NodeType type, NodePageMaker maker)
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

void MainForm::AddPagePart(NodeType type, NodePageMaker maker)
{
    PageParts[type].push_back(std::move(maker));
}

std::vector<std::unique_ptr<NodePage>> MainForm::MakePageParts(TAdresse &node)
{
    std::vector<std::unique_ptr<NodePage>> parts;
    const auto it = PageParts.find(node.GetType());
    if (it == PageParts.end())
        return parts;
    for (const NodePageMaker &maker : it->second) {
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
    Live.insert(&node);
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
    Rebuilding = true;
    // The tree panel and the pages are drawn once, at the end: each root's page shown on the way
    // would otherwise be drawn by the status bar's immediate repaint of the next root's text.
    HoldDrawing(true);
    TakeRootsOffTree();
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
    Live.remove(&view.Node());
    Dragger->Forget(&view.Node());
}

void MainForm::OpenEditor(TAdresse &node)
{
    const auto it = EditorOpeners.find(node.GetType());
    if (it == EditorOpeners.end() || !it->second)
        return;
    ++ModalCount;
    it->second(node, *this);
    // The editor may have renamed the node.
    if (IsAlive(&node) && (node.GetType() == NodeType::CMSI || node.GetType() == NodeType::ECS ||
                           node.GetType() == NodeType::Zone))
        node.RefreshTreeText();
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

QTreeWidgetItem *MainForm::ItemOf(NodeView *view)
{
    return view ? static_cast<TreeItemView *>(view)->Item() : nullptr;
}

TreeItemView *MainForm::SelectedView() const
{
    QTreeWidgetItem *current = TreeMateriel->currentItem();
    if (current && current->isSelected())
        return TreeItemView::Of(current);
    const QList<QTreeWidgetItem *> selected = TreeMateriel->selectedItems();
    return selected.isEmpty() ? nullptr : TreeItemView::Of(selected.last());
}

TreeItemView *MainForm::ViewAt(const QPoint &pos) const
{
    return TreeItemView::Of(TreeMateriel->itemAt(pos));
}

void MainForm::ExpandOneLevel(QTreeWidgetItem *item)
{
    if (item)
        item->setExpanded(true);
}

void MainForm::ScrollOneLine(int direction)
{
    QScrollBar *bar = TreeMateriel->verticalScrollBar();
    bar->setValue(bar->value() + direction * bar->singleStep());
}

// Node commands ---------------------------------------------------------------------------------

void MainForm::AutoRepeatAdd(bool second)
{
    TForm1 &s = *Form;
    s.AutoRepeating = false;
    if (Ending || !SelectedView() || !s.CurrentNode)
        return;
    // The transfer window opens on release, once.
    if (second && s.CurrentNode->GetType() == NodeType::CMSI)
        return;
    AddButtonDownTime = std::max<qint64>(1, Clock.Now());
    int n = 0;
    while (AddButtonDownTime != 0) {
        if (Clock.Now() > AddButtonDownTime + kRepeatDelay + kRepeatPeriod * n) {
            const int modalsBefore = ModalCount;
            const bool added = s.CurrentNode && TAdresse::AddChild(*s.CurrentNode, 0, second);
            s.AutoRepeating = true;
            ScrollOneLine(1);
            ++n;
            // A refusal or any window that opened ends the repeat: a held button never reopens it.
            if (!added || ModalCount != modalsBefore) {
                AddButtonDownTime = 0;
                break;
            }
        }
        if (TreeItemView *selected = SelectedView())
            ExpandOneLevel(selected->Item());
        Clock.Turn();
    }
}

void MainForm::AddChild(int top, int left, bool second)
{
    TForm1 &s = *Form;
    AddButtonDownTime = 0;
    TreeItemView *selected = SelectedView();
    if (selected && !s.AutoRepeating && s.CurrentNode) {
        if (selected->Image() == 2) {
            const QList<int> numbers = ShowAddressPicker(TECS::kMaxZone, s.CurrentNode, 9, top, left);
            for (int n : numbers) {
                if (!s.CurrentNode)
                    break;
                TAdresse::AddChild(*s.CurrentNode, n, second);
            }
            s.PickedNumbers.Clear();
        } else {
            TAdresse::AddChild(*s.CurrentNode, 0, second);
        }
        if (TreeItemView *still = SelectedView())
            ExpandOneLevel(still->Item());
    }
    s.AutoRepeating = false;
}

void MainForm::DeleteSelection()
{
    TForm1 &s = *Form;
    s.SelectionCopy = s.SelectedTreeNodes;
    TAdresse *lastParent = nullptr;
    bool any = false;
    while (!s.SelectionCopy.isEmpty()) {
        NodeView *item = s.SelectionCopy.takeFirst();
        s.SelectedTreeNodes.removeOne(item);
        TAdresse &node = static_cast<TreeItemView *>(item)->Node();
        TAdresse *parent = node.GetParent();
        const int number = node.GetNumber();
        any = true;
        lastParent = parent;
        if (parent && node.GetType() == NodeType::Bus) {
            if (AskYesNo(TexteMulti(254)))
                TAdresse::DeleteChildren(node);
        } else if (parent) {
            TAdresse::DeleteChildConfirmed(*parent, number);
        } else if (AskYesNo(TexteMulti(23))) {
            TAdresse::DeleteNode(node);
        }
    }
    if (!any)
        return;
    // The parent may have gone with the selection; only a living node is selected again.
    if (lastParent && IsAlive(lastParent)) {
        SelectOnly(ItemOf(lastParent->GetTreeNode()));
        UpdateSelection(lastParent->GetTreeNode());
    } else {
        TreeMateriel->clearSelection();
        UpdateSelection(nullptr);
    }
}

QList<int> MainForm::ShowAddressPicker(int count, TAdresse *node, int kind, int top, int left)
{
    TForm1 &s = *Form;
    TFormListe picker(nullptr, false, TexteMulti(nodeAs<TRack>(s.CurrentNode) ? 69 : 70));
    picker.move(pos() + QPoint(left, top));
    for (int n = 1; n <= count; ++n) {
        bool offered = false;
        switch (kind) {
        case 0:
            offered = !s.GetCmsi(n);
            break;
        case 1:
            offered = !s.GetEcs(n);
            break;
        case 9:
            offered = node && (n > node->GetChildCount() || !node->GetChild(n));
            break;
        default:
            break;
        }
        if (offered)
            picker.AddEntry(QString::number(n));
    }
    picker.SetHeightFor(count);
    KeepOnScreen(picker);
    ++ModalCount;
    Questions.RunModal(picker);
    s.PickedNumbers.Clear();
    for (int n : picker.PickedNumbers())
        s.PickedNumbers.Add(n);
    return picker.PickedNumbers();
}

QStringList MainForm::ShowZonePicker(int top, int left)
{
    TForm1 &s = *Form;
    TFormListe picker(nullptr, true, TexteMulti(nodeAs<TRack>(s.CurrentNode) ? 69 : 70));
    picker.move(pos() + QPoint(left, top));
    int zones = 0;
    for (int e = 1; e <= TForm1::kMaxEcs; ++e) {
        const TECS *ecs = s.GetEcs(e);
        if (!ecs)
            continue;
        for (int z = 1; z <= ecs->GetChildCount(); ++z) {
            if (ecs->GetChild(z)) {
                picker.AddEntry(QStringLiteral("ECS %1 Zone %2").arg(e).arg(z));
                ++zones;
            }
        }
    }
    s.PickedZones.clear();
    if (zones == 0)
        return {};
    picker.SetHeightFor(zones);
    KeepOnScreen(picker);
    ++ModalCount;
    Questions.RunModal(picker);
    s.PickedZones = picker.PickedZones();
    return s.PickedZones;
}

void MainForm::BtnCMSIMouseUp()
{
    TForm1 &s = *Form;
    if (s.NbCMSI > TForm1::kMaxCmsi)
        return;
    const QList<int> numbers = ShowAddressPicker(TForm1::kMaxCmsi, nullptr, 0, BtnCMSI->geometry().bottom() + menuBar()->height(),
                                                 BtnCMSI->x());
    s.TreeBusy = true;
    for (int n : numbers) {
        if (TCMSI *cmsi = s.AddCmsi(n))
            UpdateSelection(cmsi->GetTreeNode());
    }
    s.PickedNumbers.Clear();
    s.TreeBusy = false;
}

void MainForm::BtnECSMouseUp()
{
    TForm1 &s = *Form;
    if (s.NbECS > TForm1::kMaxEcs)
        return;
    const QList<int> numbers = ShowAddressPicker(TForm1::kMaxEcs, nullptr, 1, BtnECS->geometry().bottom() + menuBar()->height(),
                                                 BtnECS->x());
    s.TreeBusy = true;
    TECS *last = nullptr;
    for (int n : numbers) {
        if (TECS *ecs = s.AddEcs(n))
            last = ecs;
    }
    s.PickedNumbers.Clear();
    if (last)
        UpdateSelection(last->GetTreeNode());
    s.TreeBusy = false;
}

void MainForm::OpenScenario()
{
    TAdresse *node = Form->DraggedNode;
    if (!node || !ScenarioOpener)
        return;
    ++ModalCount;
    ScenarioOpener(*node, *this);
}

bool MainForm::PopupMenu1Popup(QMenu &menu)
{
    TForm1 &s = *Form;
    menu.clear();
    TreeItemView *selected = SelectedView();
    s.DraggedNode = selected ? &selected->Node() : nullptr;
    if (!s.DraggedNode)
        return false;
    TAdresse &node = *s.DraggedNode;
    const NodeType type = node.GetType();
    const bool one = TreeMateriel->selectedItems().size() == 1;
    if (type != NodeType::Voie)
        menu.addAction(TexteMulti(11), this, [this] { DeleteSelection(); });
    const bool editable = type != NodeType::Bus && type != NodeType::RTX4 && type != NodeType::Rack;
    if (one && editable && EditorOpeners.count(type))
        menu.addAction(TexteMulti(25), this, [this] { TreeDoubleClick(); });
    // The picker opens where the menu was opened.
    const QPoint corner = PopupPoint;
    if (one && BtnAjouter->isEnabled())
        menu.addAction(BtnAjouter->text(), this, [this, corner] { AddChild(corner.y(), corner.x(), false); });
    if (one && type == NodeType::CMSI)
        menu.addAction(TexteMulti(143), this, [this] { OpenTransfer(); });
    else if (one && BtnAjouter2->isVisible())
        menu.addAction(BtnAjouter2->text(), this, [this, corner] { AddChild(corner.y(), corner.x(), true); });
    const bool linkable = type == NodeType::Voie || type == NodeType::Fonction || type == NodeType::UGA ||
                          type == NodeType::Zone;
    if (linkable && ScenarioOpener)
        menu.addAction(TexteMulti(142), this, [this] { OpenScenario(); });
    return !menu.isEmpty();
}

void MainForm::OpenTreePopup(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    PopupPoint = mapFromGlobal(globalPos);
    if (!PopupMenu1Popup(menu))
        return;
    // The menu fires the chosen entry itself.
    Questions.RunMenu(menu, globalPos);
}

// Tree events -----------------------------------------------------------------------------------

void MainForm::TreeMouseDown(Qt::MouseButton button, const QPoint &pos, bool doubleClick)
{
    TForm1 &s = *Form;
    TreeButtonsDown = true;
    PressPos = pos;
    TreeItemView *view = ViewAt(pos);
    s.MouseDownItem = view;
    // Qt delivers the second press of a double click as the double click itself, and no press
    // after it: that press alone is left unarmed, the next one starts a drag as any other.
    if (doubleClick)
        s.DoubleClicked = true;
    if (view && button == Qt::LeftButton && !s.DoubleClicked) {
        s.DragOverItem = view;
        s.TreeMouseDown = true;
    }
    s.DoubleClicked = false;
}

bool MainForm::TreeMouseMove(const QPoint &pos)
{
    TForm1 &s = *Form;
    if (!s.TreeMouseDown || s.Dragging || !s.MouseDownItem)
        return false;
    // A hand that shakes on a click does not move a node.
    if ((pos - PressPos).manhattanLength() < QApplication::startDragDistance())
        return false;
    s.Dragging = true;
    SelectOnly(ItemOf(s.MouseDownItem));
    TAdresse *source = &static_cast<TreeItemView *>(s.MouseDownItem)->Node();
    Dragger->Begin(source, [this] { TreeEndDrag(); });
    Dragger->MoveTo(TreeMateriel->viewport()->mapToGlobal(pos));
    return true;
}

void MainForm::TreeMouseUp(Qt::MouseButton button, const QPoint &pos, const QPoint &globalPos)
{
    TForm1 &s = *Form;
    TreeButtonsDown = false;
    if (s.Dragging)
        return;
    s.TreeMouseDown = false;
    QTreeWidgetItem *item = ItemOf(s.MouseDownItem);
    if (item) {
        TreeMateriel->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        if (!item->isSelected() && !(QApplication::keyboardModifiers() & Qt::ControlModifier))
            SelectOnly(item);
    } else {
        TreeMateriel->clearSelection();
    }
    TreeItemView *selected = item && item->isSelected() ? TreeItemView::Of(item) : SelectedView();
    UpdateSelection(selected);
    if (button == Qt::RightButton && ViewAt(pos))
        OpenTreePopup(globalPos);
}

void MainForm::TreeDoubleClick()
{
    TForm1 &s = *Form;
    s.TreeMouseDown = false;
    // The editor's modal window takes the mouse: the release of this click never comes back to the
    // tree, and the keyboard's selections must not wait for it.
    TreeButtonsDown = false;
    if (TreeItemView *selected = SelectedView())
        TAdresse::Edit(selected->Node());
}

void MainForm::TreeKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        DeleteSelection();
}

void MainForm::TreeChange()
{
    // Mouse selections are handled on release; keyboard ones here.
    if (TreeButtonsDown || Form->TreeBusy || Form->Dragging)
        return;
    if (TreeItemView *selected = SelectedView())
        UpdateSelection(selected);
}

bool MainForm::TreeDragOver(TAdresse *dragged, const QPoint &pos)
{
    TForm1 &s = *Form;
    Timer1->stop();
    Timer1->start();
    if (pos.y() < 5)
        ScrollOneLine(-1);
    else if (pos.y() > TreeMateriel->viewport()->height() - 10)
        ScrollOneLine(1);
    TreeItemView *hovered = ViewAt(pos);
    s.HoverItem = hovered;
    bool accept = false;
    if (hovered) {
        s.DraggedNode = dragged;
        accept = dragged && TAdresse::CanAccept(hovered->Node(), dragged, false, false);
    }
    if (!accept)
        s.DragOverItem = s.CurrentNode ? s.CurrentNode->GetTreeNode() : nullptr;
    return accept;
}

void MainForm::TreeDragDrop(const QPoint &pos)
{
    TForm1 &s = *Form;
    TreeItemView *target = ViewAt(pos);
    s.DragOverItem = target;
    if (target)
        TAdresse::AcceptDrop(target->Node(), s.DraggedNode);
}

void MainForm::TreeDragLeave()
{
    Timer1->stop();
}

void MainForm::TreeEndDrag()
{
    TForm1 &s = *Form;
    Timer1->stop();
    TreeButtonsDown = false;
    s.TreeMouseDown = false;
    s.Dragging = false;
    if (!s.MovedByDrag && s.DragOverItem)
        SelectOnly(ItemOf(s.DragOverItem));
    UpdateSelection(SelectedView());
    s.DragOverItem = nullptr;
    s.HoverItem = nullptr;
    s.MovedByDrag = false;
}

void MainForm::Timer1Timer()
{
    TForm1 &s = *Form;
    auto *hovered = static_cast<TreeItemView *>(s.HoverItem);
    if (!hovered)
        return;
    if (hovered->Node().GetType() == NodeType::RTX4) {
        // A module opens only for what can reach its channels.
        const NodeType dragged = s.DraggedNode ? s.DraggedNode->GetType() : NodeType::Unused;
        if (dragged != NodeType::Fonction && dragged != NodeType::UGA)
            return;
    }
    ExpandOneLevel(hovered->Item());
}
