/*
 * Holds the state behind the CMSI dialog for one edit: Load fills it from the stored row, the
 * setters and Import alter it, and Change copies it out for writing. Loaded and typed access codes
 * pass through the same CheckCode, so a bad stored code is emptied just like a typed one. The logo
 * values, the two colours and the HasImported flag are set together, and the flag gates both the
 * user's choice of the imported logo and its picture.
 */
#include "CmsiEditorLogic.h"

CmsiEditorLogic::CodeCheck CmsiEditorLogic::CheckCode(const QString &typed)
{
    CodeCheck check;
    // Cutting to four characters comes before the scan, so a bad fifth character goes uncounted:
    // "abcdz" gives "ABCD" with no refusal, while "abxy" gives an empty text and 2 refusals.
    check.Text = typed.left(kCodeLength).toUpper();
    // Every refused character of what was typed raises its message, as the scan goes on.
    for (const QChar ch : std::as_const(check.Text)) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('D'))
            ++check.Refusals;
    }
    if (check.Refusals > 0)
        check.Text.clear();
    return check;
}

QString CmsiEditorLogic::ReportFileName(const QString &chosen)
{
    if (chosen.isEmpty())
        return {};
    if (chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QLatin1String(".txt");
}

QList<int> CmsiEditorLogic::Load(const QString &label, bool hasRackZero, const TInfoCMSI &record)
{
    SetLabel(label);
    WantRackZero = hasRackZero;
    Options = CmsiChange();
    QList<int> messages;
    // Without a row the logo members keep their values; on a new object the choice is then
    // Unselected, which OptionLogo turns into 1.
    if (record.IDCMSI == -1) {
        Level2.clear();
        Level3.clear();
        return messages;
    }
    Options.Sortie12 = record.Sortie12 == 1;
    Options.BlocETEhiver = record.BlocETEhiver == 1;
    Options.MaskDgt = record.MaskDgt == 1;
    Options.MaskAno = record.MaskAno == 1;
    if (!record.ImageLogo.trimmed().isEmpty()) {
        Values = LogoCodec::FromStoredText(record.ImageLogo);
        Colour0 = qRgb(0, 0, 0);
        Colour1 = qRgb(255, 255, 255);
        HasImported = true;
    }
    switch (record.OptionLogo) {
    case 0:
        Choice = Logo::None;
        break;
    case 1:
        Choice = Logo::BuiltIn;
        break;
    case 2:
        Choice = Logo::Imported; // kept as stored, even without a logo to show
        break;
    default:
        Choice = Logo::Unselected;
        break;
    }
    // The initialiser runs SetCode2 once and the loop only counts down its result: a stored "AXYB"
    // leaves Level2 empty and appends text 249 twice.
    for (int i = SetCode2(record.CodNiv2); i > 0; --i)
        messages.append(RefusalText(2));
    for (int i = SetCode3(record.CodNiv3); i > 0; --i)
        messages.append(RefusalText(3));
    return messages;
}

int CmsiEditorLogic::SetCode2(const QString &typed)
{
    const CodeCheck check = CheckCode(typed);
    Level2 = check.Text;
    return check.Refusals;
}

int CmsiEditorLogic::SetCode3(const QString &typed)
{
    const CodeCheck check = CheckCode(typed);
    Level3 = check.Text;
    return check.Refusals;
}

bool CmsiEditorLogic::CodesComplete() const
{
    return Level2.size() == kCodeLength && Level3.size() == kCodeLength;
}

void CmsiEditorLogic::SelectLogo(Logo choice)
{
    // A refused choice leaves the previous one in place. Load sets Choice directly and so does not
    // pass this test.
    if (choice == Logo::Imported && !HasImported)
        return;
    Choice = choice;
}

bool CmsiEditorLogic::Import(const QByteArray &file)
{
    const auto imported = LogoCodec::ReadBmp(file);
    if (!imported)
        return false;
    Values = imported->Logo;
    Colour0 = imported->Colour0;
    Colour1 = imported->Colour1;
    HasImported = true;
    Choice = Logo::Imported;
    return true;
}

QImage CmsiEditorLogic::ImportedPicture() const
{
    if (!HasImported)
        return {};
    return LogoCodec::Picture(Values, Colour0, Colour1);
}

int CmsiEditorLogic::OptionLogo() const
{
    switch (Choice) {
    case Logo::None:
        return 0;
    case Logo::Imported:
        return 2;
    // Unselected ends here with BuiltIn, so a stored option outside 0 to 2 is written back as 1.
    default:
        return 1;
    }
}

CmsiChange CmsiEditorLogic::Change() const
{
    // Options carries the four switches; the rest is filled in from its own members. The code
    // lengths are not tested here, so the caller has to ask CodesComplete first.
    CmsiChange change = Options;
    change.Label = Name;
    change.Code2 = Level2;
    change.Code3 = Level3;
    change.OptionLogo = OptionLogo();
    change.Logo = Values;
    change.RackZero = WantRackZero;
    return change;
}
