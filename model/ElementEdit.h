#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TAdresse;
class TCMSI;
class TECS;
class TFonction;
class TForm1;
class TUGA;
class TVoieTrans;
class TZone;
enum class ElementTable;

// What the validation of a function or UGA editor writes. The assignment text holds only column
// names, numbers and fixed words; TypeId, Fdo and Delay are the values it assigns.
struct FonctionChange {
    QString Label;
    QByteArray Assignments;
    int TypeId = 0; // IDTypeFonction; the function's kind follows from it
    bool Fdo = false;
    int Delay = 0; // Temporisation in steps of 10 s; a UGA's NF S 61-936 conformity follows from it
};

struct CmsiChange {
    QString Label;
    bool Sortie12 = false;
    bool BlocETEhiver = false;
    bool MaskAno = false;
    bool MaskDgt = false;
    QString Code2;
    QString Code3;
    int OptionLogo = 1; // 0 none, 1 built-in, 2 imported
    std::array<unsigned char, 48> Logo{};
    bool RackZero = false; // whether the CMSI has rack 0 after the edit
};

struct EcsChange {
    QString Label;
    int Port = 0; // 0 port 1, 1 port 2
};

struct ZoneChange {
    QString Label;
    bool Tempo = false;
    bool NoBlocage = false;
};

// One line device of a channel after the edit: its label when its row is created, and whether a
// row that exists already takes that label.
struct DeviceRow {
    QString Label;
    bool Relabel = false;
};

struct ChannelChange {
    QString Label;
    QByteArray Assignments;
    QByteArray ModeType; // direction word of the mode: "entree", "sortie", "commande", "systeme"
    int ModeId = 0;
    std::optional<int> Mode; // the output mode, when the editor sets one
    bool LoopBack = false;
    std::vector<DeviceRow> Devices; // as many as the channel has line devices after the edit
};

enum class EditOutcome {
    Applied,    // written in one transaction, the node updated, the configuration unsaved
    Declined,   // the change drops links and was not confirmed: nothing written
    MissingRow, // a row of the element is missing: reported, nothing written
    Failed,     // a write failed: reported by the database layer, nothing written
};

// Applies what an element editor validated: the label, the element's own row, the kind and the
// unlinking a change of kind needs, and a channel's line-device rows commit in one transaction;
// only then does the node change in memory and the configuration count as unsaved. Whether a
// change drops links and must be confirmed first (text 226) is decided here too, so that a dialog
// only asks and passes the answer. Used by the editors for one validation; holds the main window
// state, owns nothing.
class ElementEdit {
public:
    explicit ElementEdit(TForm1 &form);

    // The links of a linked function go when its type or (a masked function's) fil de l'eau mode
    // changes; a UGA keeps them.
    bool NeedsConfirmation(const TFonction &function, const FonctionChange &change) const;
    // The links of a linked channel go when its mode changes.
    bool NeedsConfirmation(const TVoieTrans &channel, const ChannelChange &change) const;
    // Removing rack 0 deletes its functions with their links.
    bool NeedsConfirmation(const TCMSI &cmsi, const CmsiChange &change) const;

    // `confirmed` is the answer to the confirmation, when one is needed.
    EditOutcome Apply(TFonction &function, const FonctionChange &change, bool confirmed);
    EditOutcome Apply(TUGA &uga, const FonctionChange &change);
    EditOutcome Apply(TCMSI &cmsi, const CmsiChange &change, bool confirmed);
    EditOutcome Apply(TECS &ecs, const EcsChange &change);
    EditOutcome Apply(TZone &zone, const ZoneChange &change);
    EditOutcome Apply(TVoieTrans &channel, const ChannelChange &change, bool confirmed);
    // Removes the channel's configuration: its links and its voietrans row; its label and its
    // line-device rows stay.
    EditOutcome ClearChannel(TVoieTrans &channel);

    static QString MissingRowMessage();

private:
    template <typename Rows, typename Memory>
    EditOutcome Run(const TAdresse &node, std::initializer_list<ElementTable> tables, Rows &&rows, Memory &&memory);
    bool WriteDevices(int channelId, const std::vector<DeviceRow> &devices) const;
    // Memory only: both ends forget every link of the node.
    static void ForgetLinks(TAdresse &node);
    static bool HasLinks(const TAdresse &node);

    TForm1 &Form;
};
