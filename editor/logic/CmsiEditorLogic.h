#pragma once

#include "ElementEdit.h"
#include "LogoCodec.h"
#include "Records.h"

#include <QImage>
#include <QList>
#include <QString>

// The CMSI editor without its widgets: the access-code rules, the option switches, the presence of
// rack 0, the logo choice with the imported logo and its picture, the report's file name, and
// what validation writes. Owned by the CMSI editor dialog for one edit.
class CmsiEditorLogic {
public:
    enum class Logo { Unselected, None, BuiltIn, Imported };

    static constexpr int kMaxLabelLength = 40;
    static constexpr int kCodeLength = 4;

    // A code as its edit takes it: upper case, at most 4 characters, emptied at the first
    // character other than A, B, C, D; Refusals counts those characters (one message each).
    struct CodeCheck {
        QString Text;
        int Refusals = 0;
    };
    static CodeCheck CheckCode(const QString &typed);
    // The message of a refused code of level 2 or 3, and of codes of the wrong length.
    static int RefusalText(int level) { return level == 2 ? 249 : 250; }
    static constexpr int kLengthText = 248;
    static constexpr int kBadLogoText = 251;

    // The report's file: ".txt" appended unless the name ends with it in any case; an empty name
    // (the file dialog cancelled) gives an empty name: nothing is written.
    static QString ReportFileName(const QString &chosen);

    // Loads the CMSI's label, whether it has rack 0, and its cmsi row (IDCMSI -1: none). Returns
    // the messages the loaded codes raise, as text numbers.
    QList<int> Load(const QString &label, bool hasRackZero, const TInfoCMSI &record);

    QString Label() const { return Name; }
    void SetLabel(const QString &label) { Name = label.left(kMaxLabelLength); }
    QString Code2() const { return Level2; }
    QString Code3() const { return Level3; }
    // The code edits' change: the number of refusal messages to show.
    int SetCode2(const QString &typed);
    int SetCode3(const QString &typed);
    // Validation needs both codes of exactly 4 letters (else text 248, nothing written).
    bool CodesComplete() const;

    bool RackZero() const { return WantRackZero; }
    void SetRackZero(bool wanted) { WantRackZero = wanted; }
    bool Sortie12() const { return Options.Sortie12; }
    void SetSortie12(bool on) { Options.Sortie12 = on; }
    bool BlocETEhiver() const { return Options.BlocETEhiver; }
    void SetBlocETEhiver(bool on) { Options.BlocETEhiver = on; }
    bool MaskAno() const { return Options.MaskAno; }
    void SetMaskAno(bool on) { Options.MaskAno = on; }
    bool MaskDgt() const { return Options.MaskDgt; }
    void SetMaskDgt(bool on) { Options.MaskDgt = on; }

    Logo LogoChoice() const { return Choice; }
    void SelectLogo(Logo choice);
    // Whether the imported-logo button can be chosen: a logo was stored or imported.
    bool ImportedAvailable() const { return HasImported; }
    // The BMP file's bytes (its first 126 are enough); false, with nothing changed, when it is not
    // a logo file (text 251). Accepted, it becomes the imported logo and is chosen.
    bool Import(const QByteArray &file);
    const LogoCodec::Values &LogoValues() const { return Values; }
    // The imported logo as shown, 72 x 64; a null image when there is none.
    QImage ImportedPicture() const;
    // cmsi.OptionLogo: 0 none, 2 imported, 1 otherwise.
    int OptionLogo() const;

    CmsiChange Change() const;

private:
    QString Name;
    QString Level2;
    QString Level3;
    bool WantRackZero = false;
    CmsiChange Options;
    Logo Choice = Logo::Unselected;
    bool HasImported = false;
    LogoCodec::Values Values{};
    QRgb Colour0 = qRgb(0, 0, 0);
    QRgb Colour1 = qRgb(255, 255, 255);
};
