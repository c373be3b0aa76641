#pragma once

#include <QString>

#include <stdexcept>

namespace fb {

// A database error with the engine's full message (every line of its status vector).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString Message() const { return Text; }

private:
    QString Text;
};

} // namespace fb
