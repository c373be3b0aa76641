/*
 * Copies a zone record into the edit state, through the label's length limit.
 */
#include "ZoneEditorLogic.h"

void ZoneEditorLogic::Load(const TInfoZone &record)
{
    SetLabel(record.Libelle);
    Temporised = record.Tempo;
    ForcesGroups = record.NoBlocage;
}
