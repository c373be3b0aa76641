#pragma once

#include <QString>

// Holds the engine's start lock of a lock folder: an engine that uses the folder waits for it, as
// it waits for ever on some damaged files. Released when the object goes.
class EngineStartHeld {
public:
    explicit EngineStartHeld(const QString &lockFolder);
    ~EngineStartHeld();
    EngineStartHeld(const EngineStartHeld &) = delete;
    EngineStartHeld &operator=(const EngineStartHeld &) = delete;

    bool Held() const { return Locked; }
    // The lock file the engine opens first.
    QString File() const { return Path; }

private:
    QString Path;
    int Fd = -1;
    bool Locked = false;
};
