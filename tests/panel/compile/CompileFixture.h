#pragma once

#include "DatabaseFixture.h"
#include "NoWindow.h"
#include "TForm1.h"

#include <QStringList>

#include <memory>

class TAdresse;
class TCMSI;

// A window that keeps the messages the model would have shown.
class RecordingWindow : public NoWindow {
public:
    void ShowMessage(const QString &text) override { Shown.append(text); }
    QStringList Shown;
};

// A fresh database with the default configuration loaded, and the editor's state on it.
class CompileFixture {
public:
    CompileFixture();

    TForm1 &Form() { return *State; }
    FireBEmbed &Db() { return State->Db(); }
    QString Folder() const { return Data.Folder(); }

    // Runs a statement of the test's own; the test stops when it fails.
    void Sql(const QByteArray &sql);
    void SetLabel(const TAdresse &node, const QString &label);
    // Gives a channel its voietrans row with these column assignments.
    void ConfigureChannel(const TAdresse &channel, const QByteArray &assignments);
    // Builds the tree again from the database, as opening the project would.
    void Reload();

    DatabaseFixture Data;
    RecordingWindow Window;
    NoViews Views;

private:
    std::unique_ptr<TForm1> State;
};

// The small configuration whose image the tests spell out byte by byte:
// - CMSI 1 "CMSI principal": outputs 12 V and defect masking on (option bits 5), an imported logo
//   of the numbers 0, 5, 10 ... 235;
// - rack 1: function "Côté est" at position 1 (Cp, synthesis, ComUGA; interdiction 2, delay 3,
//   duration 6);
// - rack 2: UGA "UGA hall" at positions 1 to 4 (mirror, delay 31, duration 12), function
//   "Fct rack 2" at position 5 (Cp, FDO);
// - rack 0 with its 32 masked functions;
// - bus 1, module 1: channel 1 "Volets hall" an output (DAS, emission, loop-back, 2 devices "D1"
//   and "D2", delay 4, duration 5) linked to both functions and masked function 1, so shared;
//   channel 2 "Sirène hall" an output (siren) driven by the UGA; channel 3 "Entrée porte" an input
//   (position control, filter 1) of "Côté est"; channel 4 not configured; channel 5
//   "DM escalier" an input (manual call point) without links;
// - ECS 1 "ECS nord" on port 2 with zone 1 "Hall" (temporised) driving "Côté est" and the UGA,
//   and zone 3 "Parking" (no blocking) without links;
// - "Côté est" drives "Fct rack 2", the UGA drives "Fct rack 2" and the siren.
// The header: "Hôpital Nord" by "Ets Martin", version 1.01, configuration version 200, created
// 11/03/2025, modified 02/04/2025.
TCMSI &BuildGoldenConfiguration(CompileFixture &f);

// A configuration without any remark: CMSI 1 with function 1 of rack 1 (Cp) driven by zone 1 of
// ECS 1 and driving channel 1 of module 1 on bus 1 (a DAS output, 2 "kveb" devices).
TCMSI &BuildCleanConfiguration(CompileFixture &f);
