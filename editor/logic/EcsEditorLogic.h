#pragma once

#include "ElementEdit.h"

#include <QString>

// The ECS editor without its widgets: its label and the panel port it is wired to. Owned by the
// ECS editor dialog for one edit.
class EcsEditorLogic {
public:
    static constexpr int kMaxLabelLength = 40;

    // storedPort: ecs.NumPort as read, -1 when the ECS has no row; anything but 0 is port 2.
    void Load(const QString &label, int storedPort);

    QString Label() const { return Name; }
    void SetLabel(const QString &label) { Name = label.left(kMaxLabelLength); }
    bool PortTwo() const { return SecondPort; }
    void SetPortTwo(bool second) { SecondPort = second; }

    EcsChange Change() const { return {Name, SecondPort ? 1 : 0}; }

private:
    QString Name;
    bool SecondPort = false;
};
