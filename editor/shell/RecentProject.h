#pragma once

#include <QString>

struct TInfoBase;

// The most recent project, kept in the user's settings (organisation "Kaldoren", application
// "Solvane") under the values "LastNameConf", "LastVersConf", "LastNameFile" and "LastFile".
struct RecentProject {
    QString NameConf;
    QString VersConf;
    QString NameFile; // the file's name without its folder
    QString File;     // its full path

    // The stored project; empty when any of the four values is missing.
    static RecentProject Read();
    // Stores the project at the path with its configuration header.
    static bool Write(const QString &path, const TInfoBase &header);
    bool IsEmpty() const { return File.isEmpty(); }

    // The start screen's caption: text 63, the configuration name and, in parentheses, the file
    // name; past 45 characters cut to 41 and "..." added.
    QString Caption() const;
};
