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

// The delays and durations the editors allow, in steps of 10 s.
inline constexpr int kMaxTimeSteps = 120;

// Why a stored setting cannot reach the panel: "temporisation hors limites (121 ; de 0 à 120)".
inline QString OutOfRangeText(const QString &setting, long long value, int maximum)
{
    return setting + QStringLiteral(" hors limites (%1 ; de 0 à %2)").arg(value).arg(maximum);
}
