#pragma once

#include <QString>

#include <stdexcept>
#include <vector>

namespace fb {

// What an error of the engine means for the installer, beyond the engine's own words.
enum class Trouble {
    Other,   // a statement, a setting, a missing file: the engine's words say it
    Damaged, // the database file is damaged, or is no database at all
    InUse,   // another program (another SolvanePc) holds the database
    Unwritable, // the engine could not write the file: a full disk, a quota, a failing disk
};

// A database error: this layer's own, or the engine's with the error codes of its status vector,
// which tell what it means, and the system's error number when a system call failed under it. For
// a damaged database, one in use or one that could not be written the message says first, in
// French, what happened, then the engine's full text (every line of its status vector) below it,
// introduced as the engine's (IntroducedEngineText).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &engineText, const std::vector<long> &codes = {}, int systemError = 0);
    QString Message() const { return Text; }
    QString EngineText() const { return Engine; }
    Trouble Kind() const { return Meaning; }
    int SystemError() const { return System; } // 0 when none

private:
    QString Engine;
    Trouble Meaning;
    int System;
    QString Text;
};

// What happened, in French, for a damaged database, one in use or one that could not be written
// (with the system's reason when there is one); empty for the others.
QString TroubleHeadline(Trouble trouble, int systemError = 0);

// The engine's own text (English, its error codes' words) below a French line that says whose it
// is, for a message that says first in French what happened.
QString IntroducedEngineText(const QString &engineText);

} // namespace fb
