#pragma once

#include "Classadresse.h"

class TCMSI;
class TRTX4;

// One of the four buses of a CMSI: modules 1 to 32 in slots 1 to 32, without holes.
class TBus : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::Bus;
    static constexpr int kMaxModule = 32;

    TBus(int number, TCMSI &cmsi);
    ~TBus() override;

    // Adds a module with its five channels after the last one.
    bool AddModule();
    TRTX4 *GetModule(int n) const;

    static bool CanAccept(const TBus &bus, const TAdresse &dragged);
    static bool AcceptDrop(TBus &bus, TAdresse &module);

    // 1 while this bus's module pictures are on the bus page.
    bool IsShown() const { return ModulesShown; }
    void SetShown(bool shown) { ModulesShown = shown; }

private:
    bool ModulesShown = false;
};
