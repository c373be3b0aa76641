#pragma once

#include <QString>

// What a failed system call's error number means, in French, for the reasons that end the
// toolset's messages ("Impossible d'écrire le fichier … : plus de place sur le disque"): the
// system's own texts are English whatever the desktop's language. 0 stands for a write that came
// short without a reason.
QString SystemErrorText(int error);
