#pragma once

#include "CmsiCompiler.h"
#include "MessageSink.h"

class Prompts;

// The transfer window's questions and messages through the editor's prompts: the compile's Yes/No
// questions, the non-conformity acceptance and the link's messages. Lives for one transfer.
class TransferPrompts : public CompileDialogs, public MessageSink {
public:
    explicit TransferPrompts(Prompts &prompts) : Questions(prompts) {}

    bool AskYesNo(const QString &question) override;
    bool AcceptNonConformity() override;
    void ShowMessage(const QString &text) override;

private:
    Prompts &Questions;
};
