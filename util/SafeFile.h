#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that the previous one stays whole until the new one is complete: the
// content goes to a temporary file beside the target, every write's count is checked (on a full
// disk a write comes short), and only then is it renamed over the target. On failure nothing of
// the target changes and `why` says what went wrong. A symbolic link at `path` is written through:
// the file it names is the one replaced.
bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why = nullptr);

// Copies a file the same way (read whole, then written beside and renamed); the copy is refused
// when the source cannot be read. The copy has the source's permissions from its first byte on, so
// a file readable by its owner only never has a copy readable by others. A symbolic link at `to`
// is replaced itself, never followed: the copy lands nowhere but at `to`.
bool CopyWholeFile(const QString &from, const QString &to, QString *why = nullptr);

// Appends bytes to a file (created when missing) with the same checks. On failure the file is cut
// back to the length it had, so it never keeps part of the bytes, and `why` says what went wrong.
bool AppendToFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);
