#pragma once

#include "ElementEdit.h"
#include "Records.h"

#include <QString>

// The zone editor without its widgets: its label, a temporised or immediate alarm, and whether it
// forces the blocking groups. Owned by the zone editor dialog for one edit.
class ZoneEditorLogic {
public:
    static constexpr int kMaxLabelLength = 40;

    void Load(const TInfoZone &record);

    QString Label() const { return Name; }
    void SetLabel(const QString &label) { Name = label.left(kMaxLabelLength); }
    bool Tempo() const { return Temporised; }
    void SetTempo(bool tempo) { Temporised = tempo; }
    bool NoBlocage() const { return ForcesGroups; }
    void SetNoBlocage(bool forces) { ForcesGroups = forces; }

    ZoneChange Change() const { return {Name, Temporised, ForcesGroups}; }

private:
    QString Name;
    bool Temporised = false;
    bool ForcesGroups = false;
};
