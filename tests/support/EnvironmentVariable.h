#pragma once

#include <QByteArray>
#include <QString>

// Sets an environment variable for the object's life, an empty value unsetting it, and gives it
// back as it was afterwards: set to its old value (empty included), or unset.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const QString &value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *Name;
    QByteArray Before;
    bool WasSet;
};
