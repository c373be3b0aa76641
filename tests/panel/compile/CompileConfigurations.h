#pragma once

#include "CmsiCompiler.h"
#include "ModelFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TAdresse;
class TCMSI;

// The compile's questions answered as the test says, and remembered.
class ScriptedDialogs : public CompileDialogs {
public:
    bool AskYesNo(const QString &question) override
    {
        Questions.append(question);
        return AnswerYes;
    }
    bool AcceptNonConformity() override
    {
        ++AcceptanceShown;
        return Accept;
    }
    bool AnswerYes = true;
    bool Accept = true;
    QStringList Questions;
    int AcceptanceShown = 0;
};

// What the compile tests add to the model's fixture: labels, channel rows with any settings, and
// the tree built again from the database, as opening the project would.
void SetLabel(ModelFixture &f, const TAdresse &node, const QString &label);
void ConfigureChannel(ModelFixture &f, const TAdresse &channel, const QByteArray &assignments);
void Reload(ModelFixture &f);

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
TCMSI &BuildGoldenConfiguration(ModelFixture &f);

// A configuration without any remark: CMSI 1 with function 1 of rack 1 (Cp) driven by zone 1 of
// ECS 1 and driving channel 1 of module 1 on bus 1 (a DAS output, 2 "kveb" devices).
TCMSI &BuildCleanConfiguration(ModelFixture &f);
