#pragma once

#include "Classadresse.h"
#include "DatabaseFixture.h"
#include "RecordingWindow.h"
#include "TForm1.h"

#include <QByteArrayList>
#include <QStringList>

#include <memory>

class TBus;
class TCMSI;
class TECS;
class TFonction;
class TRack;
class TRTX4;
class TUGA;
class TVoieTrans;
class TZone;

// A fresh database with the default configuration and an empty tree on a window state of its
// own, with recording window and views.
class ModelFixture {
public:
    ModelFixture();
    ~ModelFixture();

    TForm1 &Form() { return *State; }
    FireBEmbed &Db() { return State->Db(); }
    // Rows through a separate attachment.
    QByteArrayList Rows(const QByteArray &sql) { return Data.Rows(sql); }
    QString Folder() const { return Data.Folder(); }
    // A statement run through a separate attachment (schema changes, rows the model did not make).
    void Execute(const QByteArray &sql);

    // Shortcuts that must succeed.
    TCMSI &Cmsi(int n);
    TECS &Ecs(int n);
    TRack &Rack(TCMSI &cmsi, int r); // adds racks up to r as needed
    TRTX4 &Module(TCMSI &cmsi, int bus); // a new module at the end of the bus
    TFonction &Function(TRack &rack, int position, int kind = 0);
    TUGA &Uga(TRack &rack, int position);
    TZone &Zone(TECS &ecs, int n);
    // A new function of the given kind at the end of the first rack from rack 2 on with room, in
    // fil de l'eau mode when asked (kind 7); a new UGA in the first such rack with a free block.
    TFonction &NextFunction(TCMSI &cmsi, int kind, bool filDeLEau = false);
    TUGA &NextUga(TCMSI &cmsi);
    // 64 UGA in racks 2 to 9: the CMSI holds its 256 function units.
    void FillFunctionUnits(TCMSI &cmsi);
    // Gives a channel its direction and kind in memory and in its voietrans row.
    void Configure(TVoieTrans &channel, int direction, int kind, int mode = 2);
    // Sets a function's kind in memory and its type in the database.
    void SetKind(TFonction &function, int kind);
    void SetFilDeLEau(TFonction &function);

    // Writes the default configuration's rows followed by extra as a project file, loads it and
    // builds the tree, as opening it would; only the messages of the tree's load are kept. Fails
    // the test when the file is refused.
    void LoadProjectRows(const QByteArrayList &extra);

    // Makes the next writes of the given kind fail in the database: "insert", "update", "delete"
    // (of adresse rows, all or those of one IdType and number), "link" (matricage inserts and
    // deletes) or "counter" (the counter of identifiers set); empty stops the failures.
    void FailWrites(const QByteArray &what, int type = -1, int number = -1);

    RecordingWindow Window;
    RecordingViews Views;
    DatabaseFixture Data;

private:
    std::unique_ptr<TForm1> State;
    bool FailuresInstalled = false;
};

RecordingView &viewOf(const TAdresse &node);

// Gives a channel its direction and kind in memory and in its voietrans row, through the
// channel's own window state (the editor's too); throws when the database refuses.
void configureChannel(TVoieTrans &channel, int direction, int kind, int mode = 2);
// Sets a function's kind in memory and its type in the database.
void setFunctionKind(TFonction &function, int kind);
// Removes rack 0 as the CMSI editor does when its box is unticked (ElementEdit, confirmed), the
// CMSI's stored label, switches, codes and logo written back as they are; true when applied.
bool removeRackZero(TCMSI &cmsi);
// The query that counts the rows of matricage from master to slave.
QByteArray linkRowsQuery(const TAdresse &master, const TAdresse &slave);

// Everything that must hold between the tree and the database; empty when all holds.
QStringList checkConsistency(TForm1 &form, ModelFixture &fixture);
// The whole tree as text, one line per node, links as sorted identifier sets.
QStringList describeTree(const TForm1 &form);
// The lines where two tree descriptions differ; empty when they are equal.
QString treeDifference(const QStringList &expected, const QStringList &actual);
