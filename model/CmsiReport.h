#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class TCMSI;
class TBus;
class TRTX4;
class TVoieTrans;
class TRack;
class TFonction;
class TUGA;
class TAdresse;
class TForm1;

// The "CONFIGURATION CMSI" text report of one CMSI: its buses, modules and channels, then its
// racks with every function and UGA and their scenario lists, each element with the settings the
// database holds. Windows-1252 text, CR LF line ends. The report is built whole in memory and the
// file replaced only when it is complete, so a failed database read or write leaves no truncated
// report behind.
class CmsiReport {
public:
    explicit CmsiReport(TForm1 &form);

    // The report text; throws the database's error when a record cannot be read.
    QByteArray Build(const TCMSI &cmsi);
    // Builds and writes; false, with a message, when the report could not be made or written.
    bool Write(const TCMSI &cmsi, const QString &fileName);

    // A partner as the scenario lists name it.
    static QString EntryText(const TAdresse &partner);
    // The mode text of a channel block, with its trailing blanks.
    static QString ModeText(int idMode);

private:
    void Line(const QString &text = QString());
    void Bus(const TBus &bus);
    void Module(const TRTX4 &module);
    void Channel(const TVoieTrans &channel);
    void Rack(const TRack &rack);
    void Fonction(const TFonction &function);
    void Uga(const TUGA &uga);
    void Unit(const TAdresse &node, const std::vector<TAdresse *> &inputs, const std::vector<TAdresse *> &outputs,
              const TFonction *function);

    TForm1 &Form;
    QByteArray Text;
};
