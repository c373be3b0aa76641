#pragma once

#include <QString>

// The folder's path ending with '/', as the set writes folders, so that a file name follows it.
QString FolderWithSlash(QString folder);

// Where the editor keeps its database, its default configuration and the image its transfer
// window compiles ("Config.hex"): SOLVANE_DATA_DIR when set, else the program's own folder when it
// is writable (a build tree, where the programs lie side by side), else the editor's per-user
// folder. Ends with '/'. Nothing is made here; imagecheck opens its files there.
QString EditorDataFolder(const QString &programFolder);

// The editor's per-user data folder, as any program of the set finds it: the desktop's data folder
// and "Solvane-PC" (for instance ~/.local/share/Solvane-PC/). Ends with '/'.
QString EditorPerUserFolder();
