#pragma once

#include <QString>

class QWidget;

namespace abaque {

// Where the calculator window shows its warning: the program uses a modal message box, the tests
// count what would have been shown.
class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void Warn(QWidget *window, const QString &text) = 0;
};

} // namespace abaque
