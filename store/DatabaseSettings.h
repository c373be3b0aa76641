#pragma once

#include <QByteArray>

// The password of the database user SYSDBA: the setting "DatabasePassword" (organisation
// "Kaldoren", application "Solvane"), "quillbend" when unset. Never shown or logged.
QByteArray DatabasePassword();
