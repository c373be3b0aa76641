/*
 * Turns the stored label and port number into the editor's state.
 */
#include "EcsEditorLogic.h"

void EcsEditorLogic::Load(const QString &label, int storedPort)
{
    SetLabel(label);
    SecondPort = storedPort != 0;
}
