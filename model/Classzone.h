#pragma once

#include "Classadresse.h"

#include <vector>

class TECS;

// A detection zone of an ECS: the input of the functions and UGA linked to it.
class TZone : public TAdresse {
public:
    static constexpr NodeType kType = NodeType::Zone;

    TZone(int number, TECS &ecs);
    ~TZone() override;

    TECS *GetEcs() const;
    bool IsTempo() const { return Tempo; }
    void SetTempo(bool tempo) { Tempo = tempo; }
    QString GetTypeText() const;

    const std::vector<TAdresse *> &GetLinks() const { return Links; }

    static bool CanAccept(const TZone &zone, const TAdresse &dragged);
    static void AcceptDrop(TZone &zone, TAdresse &dragged);

private:
    friend class LinkBook;

    bool Tempo = true;
    std::vector<TAdresse *> Links;
};
