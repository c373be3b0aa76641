#pragma once

#include "MessageSink.h"

#include <QStringList>

// Keeps every message the code under test would have shown in a message box.
class RecordingMessages : public MessageSink {
public:
    void ShowMessage(const QString &text) override { Shown.append(text); }
    QStringList Shown;
};
