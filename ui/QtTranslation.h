#pragma once

class QCoreApplication;

// Qt's own texts (the file dialogs, the buttons of the message boxes) in French, as the programs
// speak French: Qt's translation from the system's translations folder (Debian package
// qt6-translations-l10n), owned by the application. False when it cannot be loaded; Qt's texts
// then stay in English.
bool InstallFrenchQtTexts(QCoreApplication &application);
