#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that the previous one stays whole until the new one is complete: the
// content goes to a temporary file beside the target, every write's count and the final flush are
// checked (on a full disk Qt reports a short count, not an error), and only then is it renamed
// over the target. On failure nothing of the target changes and `why` says what went wrong.
bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why = nullptr);

// Copies a file the same way (read whole, then WriteWholeFile); the copy is refused when the
// source cannot be read.
bool CopyWholeFile(const QString &from, const QString &to, QString *why = nullptr);

// Appends bytes to a file (created when missing) with the same checks. On failure the file is cut
// back to the length it had, so it never keeps part of the bytes, and `why` says what went wrong.
bool AppendToFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);
