#pragma once

#include "Classadresse.h"
#include "ModelFixture.h"

#include <QByteArray>

class TCMSI;
class TFonction;
class TUGA;
class TVoieTrans;
class TZone;

// A configuration to put on the pages: CMSI 1 on the embedded database, with shortcuts that make
// functions, UGA, channels and zones where the next free place is, and a count of link rows.
class PageFixture {
public:
    PageFixture();

    // A new function of the given kind, or UGA, after the last one from rack 2 on.
    TFonction &Function(int kind);
    TUGA &Uga();
    // Channel n of a new module on bus 1, given its direction and kind.
    TVoieTrans &Channel(int direction, int kind, int n = 1);
    TVoieTrans &Input(int kind) { return Channel(0, kind); }
    TVoieTrans &Output(int kind) { return Channel(1, kind); }
    // The next zone of ECS 1.
    TZone &Zone();
    // Both ends and the row of a link as a load makes it, without the rules: for graphs the
    // rules would not let the editor build.
    void Wire(TAdresse &master, TAdresse &slave);

    // Rows of matricage from master to slave.
    int Rows(const TAdresse &master, const TAdresse &slave);
    int AllRows();
    // The label stored for the node, and the name suffix the tree shows.
    void Name(TAdresse &node, const QString &label);

    ModelFixture F;
    TForm1 &Form;
    TCMSI &Cmsi;
};
