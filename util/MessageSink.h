#pragma once

#include <QString>

// Where the database layer shows a message: the programs give a modal warning box with one OK
// button (what comes this way is a failure or a refusal), the tests a recorder. It is the store's
// only way to reach the user.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString &text) = 0;
};
