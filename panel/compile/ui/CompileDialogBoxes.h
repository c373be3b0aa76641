#pragma once

#include "CmsiCompiler.h"

class QWidget;

// The compile's questions as the editor asks them: a warning box with Yes and No over the owner,
// and the non-conformity acceptance dialog.
class CompileDialogBoxes : public CompileDialogs {
public:
    explicit CompileDialogBoxes(QWidget *owner = nullptr) : Owner(owner) {}

    bool AskYesNo(const QString &question) override;
    bool AcceptNonConformity() override;

private:
    QWidget *Owner;
};
