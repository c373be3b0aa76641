#pragma once

#include "WarningSink.h"

namespace abaque {

// A modal message box with one OK button, titled like the window it belongs to.
class MessageBoxWarning final : public WarningSink {
public:
    void Warn(QWidget *window, const QString &text) override;
};

} // namespace abaque
