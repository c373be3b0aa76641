#pragma once

#include <QString>

// Where the database layer shows a message: the programs give a modal message box with one OK
// button, the tests a recorder. It is the store's only way to reach the user.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString &text) = 0;
};
