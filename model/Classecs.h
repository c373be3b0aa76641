#pragma once

#include "Classadresse.h"

class TZone;

// An ECS: root of zones 1 to 512, zone n in slot n, holes allowed.
class TECS : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::ECS;
    static constexpr int kMaxZone = 512;

    TECS(TForm1 &form, int number);
    ~TECS() override;

    // Adds zone n, or the zone after the last one when n is 0. False when the number is out of
    // range or taken, or the insert failed.
    bool AddZone(int n);
    TZone *GetZone(int n) const;

    // ecs.NumPort: 0 for port 1, 1 for port 2.
    static bool IsPortCode(int code) { return code == 0 || code == 1; }
    int GetPort() const { return Port; }
    void SetPort(int port) { Port = port; }

private:
    int Port = 0;
};
