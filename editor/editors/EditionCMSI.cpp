/*
 * Runs one modal editing session for a CMSI, from reading its rows to applying the change. Open
 * fetches the label and record, and the constructor builds the widgets, loads the values into
 * Editor, copies them to the screen and only then connects the signals. From there each control
 * change goes into Editor, which may refuse it, and the screen is set back to what Editor holds.
 * Validation turns Editor's state into one CmsiChange and closes the dialog only when ElementEdit
 * reports it applied. The report and the logo import work beside that path and leave the dialog
 * open.
 */
#include "EditionCMSI.h"

#include "ButtonChoice.h"
#include "Classcmsi.h"
#include "Cp1252.h"
#include "EditorHost.h"
#include "ElementEdit.h"
#include "LogoCodec.h"
#include "PictureFactory.h"
#include "Prompts.h"
#include "ScreenPlace.h"
#include "TForm1.h"
#include "TexteMulti.h"
#include "fb/Error.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kLogoFilter = QStringLiteral("Image bmp (*.bmp)");
const QString kReportFilter = QStringLiteral("Fichier texte (*.txt)");

// Hands back the pointer it was given, with its own type, so that a widget can be created, named
// and stored in its member in one expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The length limit stops a code from growing past kCodeLength letters, but not from being shorter;
// a short code is caught by CodesComplete when the user validates.
QLineEdit *codeEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMaxLength(CmsiEditorLogic::kCodeLength);
    edit->setFixedWidth(64);
    return edit;
}

} // namespace

const QString TEditCMSI::kBuiltInLogo = QStringLiteral("LogoKal");

// Both reads finish before the dialog is built, so a database error shows one message and leaves
// no half-filled window. The dialog is a local object: RunModal has to return only when the
// session is over, because the dialog is destroyed right after it.
void TEditCMSI::Open(TCMSI &cmsi, EditorHost &window)
{
    FireBEmbed &db = cmsi.Form().Db();
    TInfoCMSI record;
    QString label;
    try {
        label = fromCp1252(db.GetAddressLabel(cmsi.GetId()));
        record = db.ReadCmsi(cmsi.GetId());
    } catch (const fb::Error &error) {
        window.ShowMessage(error.Message());
        return;
    }
    TEditCMSI dialog(cmsi, window, label, record);
    window.Ask().RunModal(dialog);
}

// The order of the steps matters: the widgets must exist before they are filled, and they are
// filled before Connect so that the initial values do not come back to Editor as if the user had
// typed them. The warnings come last, once every field shows what Editor kept.
TEditCMSI::TEditCMSI(TCMSI &cmsi, EditorHost &window, const QString &label, const TInfoCMSI &record)
    : QDialog(window.DialogOwner(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Cmsi(cmsi), Window(window)
{
    setObjectName(QStringLiteral("EditCMSI"));
    setWindowTitle(TexteMulti(74));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFixedSize(kClientWidth, kClientHeight);
    BuildControls();

    // The presence of rack 0 is taken from the node tree, not from the record. The result lists
    // text numbers, one for each message to show; it is held until the end of the constructor.
    const QList<int> refusals = Editor.Load(label, cmsi.GetRack(0) != nullptr, record);
    Edit1->setText(Editor.Label());
    CheckFonction->setChecked(Editor.RackZero());
    CheckS12->setChecked(Editor.Sortie12());
    CheckBloc->setChecked(Editor.BlocETEhiver());
    CheckAnomalie->setChecked(Editor.MaskAno());
    CheckDgt->setChecked(Editor.MaskDgt());
    EditNiv2->setText(Editor.Code2());
    EditNiv3->setText(Editor.Code3());
    ShowLogo();
    Connect();
    CentreOnScreen(*this);
    // The stored codes pass the same letter check as typed ones.
    for (const int text : refusals)
        Refuse(TexteMulti(text));
}

// Creates the widgets and lays them out in one grid: label on rows 0 and 1, codes and options side
// by side on row 2, logo on row 3, buttons on row 4. No value of the CMSI is read here; the
// constructor fills the controls afterwards.
void TEditCMSI::BuildControls()
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);

    LabelCMSI = named(new QLabel(TexteMulti(75), this), "LabelCMSI");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMaxLength(CmsiEditorLogic::kMaxLabelLength);
    LabelCMSI->setBuddy(Edit1);
    layout->addWidget(LabelCMSI, 0, 0, 1, 2);
    layout->addWidget(Edit1, 1, 0, 1, 2);

    GroupCode = named(new QGroupBox(TexteMulti(234), this), "GroupCode");
    Label1 = named(new QLabel(TexteMulti(237), GroupCode), "Label1");
    Label1->setWordWrap(true);
    Label2 = named(new QLabel(TexteMulti(238), GroupCode), "Label2");
    Label3 = named(new QLabel(TexteMulti(239), GroupCode), "Label3");
    EditNiv2 = codeEdit(GroupCode, "EditNiv2");
    EditNiv3 = codeEdit(GroupCode, "EditNiv3");
    Label2->setBuddy(EditNiv2);
    Label3->setBuddy(EditNiv3);
    auto *codes = new QGridLayout(GroupCode);
    codes->addWidget(Label1, 0, 0, 1, 3);
    codes->addWidget(Label2, 1, 0);
    codes->addWidget(EditNiv2, 1, 1);
    codes->addWidget(Label3, 2, 0);
    codes->addWidget(EditNiv3, 2, 1);
    // The empty third column and the empty fourth row take the spare room, so the two code fields
    // stay next to their captions at the top left.
    codes->setColumnStretch(2, 1);
    codes->setRowStretch(3, 1);
    layout->addWidget(GroupCode, 2, 0);

    GroupOption = named(new QGroupBox(TexteMulti(236), this), "GroupOption");
    CheckFonction = named(new QCheckBox(TexteMulti(76), GroupOption), "CheckFonction");
    CheckS12 = named(new QCheckBox(TexteMulti(240), GroupOption), "CheckS12");
    CheckBloc = named(new QCheckBox(TexteMulti(241), GroupOption), "CheckBloc");
    CheckAnomalie = named(new QCheckBox(TexteMulti(242), GroupOption), "CheckAnomalie");
    CheckDgt = named(new QCheckBox(TexteMulti(243), GroupOption), "CheckDgt");
    auto *options = new QVBoxLayout(GroupOption);
    for (QCheckBox *check : {CheckFonction, CheckS12, CheckBloc, CheckAnomalie, CheckDgt})
        options->addWidget(check);
    options->addStretch();
    layout->addWidget(GroupOption, 2, 1);

    GroupLogo = named(new QGroupBox(TexteMulti(235), this), "GroupLogo");
    Logo = named(new QLabel(GroupLogo), "Logo");
    // The size is fixed from the codec's dimensions and scale, so the label takes the same room
    // whichever picture it holds.
    Logo->setFixedSize(LogoCodec::kWidth * LogoCodec::kScale, LogoCodec::kHeight * LogoCodec::kScale);
    Logo->setAlignment(Qt::AlignCenter);
    RadioLogoDef = named(new QRadioButton(TexteMulti(244), GroupLogo), "RadioLogoDef");
    RadioNoLogo = named(new QRadioButton(TexteMulti(245), GroupLogo), "RadioNoLogo");
    RadioLogoImp = named(new QRadioButton(TexteMulti(246), GroupLogo), "RadioLogoImp");
    // There is nothing to select before a picture has been imported; ShowLogo sets the button's
    // state again from Editor each time it runs.
    RadioLogoImp->setEnabled(false);
    BtnImportlogo = named(new QPushButton(TexteMulti(247), GroupLogo), "BtnImportlogo");
    auto *logo = new QGridLayout(GroupLogo);
    logo->setHorizontalSpacing(24);
    logo->addWidget(RadioLogoDef, 0, 0);
    logo->addWidget(RadioNoLogo, 1, 0);
    logo->addWidget(RadioLogoImp, 2, 0);
    // Spans the three radio button rows, so the picture is centred on the height of the whole
    // choice rather than on one button.
    logo->addWidget(Logo, 0, 1, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    logo->addWidget(BtnImportlogo, 3, 0, Qt::AlignLeft);
    logo->setColumnStretch(2, 1);
    layout->addWidget(GroupLogo, 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    BtnValid = named(new QPushButton(TexteMulti(62), this), "BtnValid");
    BtnValid->setDefault(true);
    BtnImprim = named(new QPushButton(TexteMulti(140), this), "BtnImprim");
    BtnAnnul = named(new QPushButton(TexteMulti(61), this), "BtnAnnul");
    for (QPushButton *button : {BtnValid, BtnImprim, BtnAnnul}) {
        button->setMinimumHeight(33);
        buttons->addWidget(button);
    }
    // Index 2 puts the stretch after the second button: BtnValid and BtnImprim stay on the left,
    // and BtnAnnul is pushed to the right edge.
    buttons->insertStretch(2, 1);
    layout->addLayout(buttons, 4, 0, 1, 2);
}

// Must run once, after the constructor has filled the controls. Connected earlier, the initial
// setText and setChecked calls would run the handlers while the fields are still being filled;
// connected twice, each change would be handled twice.
void TEditCMSI::Connect()
{
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) { Editor.SetLabel(text); });
    // The field is passed along with its text because CodeChanged may have to write the accepted
    // code back into it.
    connect(EditNiv2, &QLineEdit::textChanged, this, [this](const QString &text) { CodeChanged(2, *EditNiv2, text); });
    connect(EditNiv3, &QLineEdit::textChanged, this, [this](const QString &text) { CodeChanged(3, *EditNiv3, text); });
    connect(CheckFonction, &QCheckBox::toggled, this, [this](bool on) { Editor.SetRackZero(on); });
    connect(CheckS12, &QCheckBox::toggled, this, [this](bool on) { Editor.SetSortie12(on); });
    connect(CheckBloc, &QCheckBox::toggled, this, [this](bool on) { Editor.SetBlocETEhiver(on); });
    connect(CheckAnomalie, &QCheckBox::toggled, this, [this](bool on) { Editor.SetMaskAno(on); });
    connect(CheckDgt, &QCheckBox::toggled, this, [this](bool on) { Editor.SetMaskDgt(on); });
    const std::pair<QRadioButton *, CmsiEditorLogic::Logo> logos[] = {
        {RadioLogoDef, CmsiEditorLogic::Logo::BuiltIn},
        {RadioNoLogo, CmsiEditorLogic::Logo::None},
        {RadioLogoImp, CmsiEditorLogic::Logo::Imported},
    };
    // A change of choice makes two buttons emit toggled, the one that goes off and the one that
    // goes on. Only the second selects a logo, so one click leads to one SelectLogo and one
    // refresh.
    for (const auto &[button, choice] : logos) {
        connect(button, &QRadioButton::toggled, this, [this, choice](bool on) {
            if (!on)
                return;
            Editor.SelectLogo(choice);
            ShowLogo();
        });
    }
    connect(BtnImportlogo, &QPushButton::clicked, this, [this] { BtnImportlogoClick(); });
    connect(BtnValid, &QPushButton::clicked, this, [this] { BtnValidClick(); });
    connect(BtnImprim, &QPushButton::clicked, this, [this] { BtnImprimClick(); });
    connect(BtnAnnul, &QPushButton::clicked, this, &QDialog::reject);
}

// Brings the three buttons and the picture in line with Editor; called after loading, after a
// choice and after an import. The blockers last until the method returns, since checking a button
// here would otherwise emit toggled, select the logo again and call this method from within
// itself.
void TEditCMSI::ShowLogo()
{
    const QSignalBlocker def(RadioLogoDef);
    const QSignalBlocker none(RadioNoLogo);
    const QSignalBlocker imported(RadioLogoImp);
    // Set before the choice is shown, so that the button is already enabled when an imported logo
    // has to be checked.
    RadioLogoImp->setEnabled(Editor.ImportedAvailable());
    const auto buttons = {RadioLogoDef, RadioNoLogo, RadioLogoImp};
    switch (Editor.LogoChoice()) {
    case CmsiEditorLogic::Logo::None:
        CheckOnly(buttons, RadioNoLogo);
        // Only hidden, so its last pixmap stays in the label; the two cases that show a logo set a
        // pixmap before making it visible again.
        Logo->setVisible(false);
        break;
    case CmsiEditorLogic::Logo::BuiltIn:
        CheckOnly(buttons, RadioLogoDef);
        Logo->setPixmap(Window.Pictures().Picture(kBuiltInLogo));
        Logo->setVisible(true);
        break;
    case CmsiEditorLogic::Logo::Imported:
        CheckOnly(buttons, RadioLogoImp);
        Logo->setPixmap(QPixmap::fromImage(Editor.ImportedPicture()));
        Logo->setVisible(true);
        break;
    case CmsiEditorLogic::Logo::Unselected:
        // A stored choice no button stands for: none is selected, the picture stays as it is.
        CheckOnly(buttons, nullptr);
        break;
    }
}

// The box needs an owner that is on screen. While the constructor runs, this dialog is not yet
// visible, so the main window owns the box if it is visible itself, and otherwise the box has no
// owner.
void TEditCMSI::Refuse(const QString &text)
{
    QWidget *main = Window.DialogOwner();
    QWidget *owner = isVisible() ? static_cast<QWidget *>(this) : main && main->isVisible() ? main : nullptr;
    Window.Ask().Inform(owner, TexteMulti(0), text, Prompts::Icon::Warning);
}

// Editor decides what is kept of the typed text and returns how many refusals there were. The
// field is corrected first and the warnings follow, so the user already sees the accepted code
// behind the box. A return of 2 shows the same message twice, and 0 shows none.
void TEditCMSI::CodeChanged(int level, QLineEdit &edit, const QString &typed)
{
    const int refusals = level == 2 ? Editor.SetCode2(typed) : Editor.SetCode3(typed);
    const QString kept = level == 2 ? Editor.Code2() : Editor.Code3();
    // Written only when it differs, because setText moves the cursor to the end; an accepted
    // letter typed in the middle of a code leaves the cursor where it is.
    if (edit.text() != kept) {
        // Without the blocker, setText would emit textChanged and enter this method again with the
        // corrected code.
        const QSignalBlocker quiet(&edit);
        edit.setText(kept);
    }
    for (int i = 0; i < refusals; ++i)
        Refuse(TexteMulti(CmsiEditorLogic::RefusalText(level)));
}

// Checks the codes first, then asks for any confirmation, then writes. Each early return leaves
// the dialog open with Editor unchanged, so the user can correct the entry and validate again.
void TEditCMSI::BtnValidClick()
{
    if (!Editor.CodesComplete()) {
        Refuse(TexteMulti(CmsiEditorLogic::kLengthText));
        return;
    }
    const CmsiChange change = Editor.Change();
    ElementEdit edit(Cmsi.Form());
    // Stays false when no confirmation was needed; Apply receives it in both cases, so true means
    // that the user has answered yes to this very change.
    bool confirmed = false;
    if (edit.NeedsConfirmation(Cmsi, change)) {
        confirmed = Window.Ask().AskYesNo(this, TexteMulti(0), TexteMulti(226));
        // Rack 0 and its functions stay; the rest of the edit waits on screen.
        if (!confirmed)
            return;
    }
    // A refused write or a missing row was reported; the edit stays on screen.
    if (edit.Apply(Cmsi, change, confirmed) == EditOutcome::Applied)
        accept();
}

void TEditCMSI::BtnImprimClick()
{
    // The answer goes through ReportFileName before it is tested, so the test also covers a name
    // which that function turns into an empty one.
    const QString name = CmsiEditorLogic::ReportFileName(
        Window.Ask().SaveFileName(this, TexteMulti(140), Window.FileFolder(), kReportFilter));
    if (name.isEmpty())
        return;
    // Only the file name is handed over: entries still waiting in Editor are not passed to the
    // report.
    Cmsi.WriteReport(name);
}

// A cancelled choice ends silently, while an unreadable file or a picture Editor does not accept
// gives a warning. The logo on screen is refreshed only after a successful import. The file is
// closed when the local QFile goes out of scope.
void TEditCMSI::BtnImportlogoClick()
{
    const QString path = Window.Ask().OpenFileName(this, TexteMulti(247), Window.FileFolder(), kLogoFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Refuse(QStringLiteral("Le fichier \"%1\" n'a pas pu être lu : %2").arg(path, file.errorString()));
        return;
    }
    // A logo file is 126 bytes; whatever follows is not the logo's and is not read.
    if (!Editor.Import(file.read(LogoCodec::kFileBytes))) {
        Refuse(TexteMulti(CmsiEditorLogic::kBadLogoText));
        return;
    }
    // Enables the imported logo's button if Editor now has a picture for it, and shows whichever
    // logo Editor holds as the current choice.
    ShowLogo();
}
