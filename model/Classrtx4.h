#pragma once

#include "Classadresse.h"

class TBus;
class TVoieTrans;

// A remote module of a bus, with its five channels in slots 1 to 5.
class TRTX4 : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::RTX4;
    static constexpr int kChannelCount = 5;

    TRTX4(int number, TBus &bus);
    ~TRTX4() override;

    TVoieTrans *GetChannel(int n) const;
    TBus *GetBus() const;

    static bool CanAccept(const TRTX4 &module, const TAdresse &dragged);
    static bool AcceptDrop(TRTX4 &module, TAdresse &dragged);

private:
    friend class TBus;
    // Builds the five channels under their given identifiers.
    void CreateChannels(const int (&ids)[kChannelCount]);
};
