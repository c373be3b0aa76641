#pragma once

#include <QString>

#include <stdexcept>

// Why a compile stopped: a row the tree needs is missing, a stored value no image byte can hold,
// an image that cannot be written. The text is for the user, in French.
class CompileError : public std::runtime_error {
public:
    explicit CompileError(const QString &message)
        : std::runtime_error(message.toStdString()), Text(message)
    {
    }
    QString Message() const { return Text; }

private:
    QString Text;
};
