#include "EnvironmentVariable.h"

#include <QFile>

EnvironmentVariable::EnvironmentVariable(const char *name, const QString &value)
    : Name(name), Before(qgetenv(name)), WasSet(qEnvironmentVariableIsSet(name))
{
    // The variables name files: encoded as the file system names them.
    if (value.isEmpty())
        qunsetenv(Name);
    else
        qputenv(Name, QFile::encodeName(value));
}

EnvironmentVariable::~EnvironmentVariable()
{
    if (WasSet)
        qputenv(Name, Before);
    else
        qunsetenv(Name);
}
