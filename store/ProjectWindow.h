#pragma once

#include <QString>

// What project-file operations change on the main window: its caption, its cursor and its
// "saved" flag. The main window state implements it; without a window these are no-ops.
class ProjectWindow {
public:
    virtual ~ProjectWindow() = default;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void SetSaved(bool saved) = 0;
};
