#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The checked writes every file of the toolset goes through. Each reason they give in `why` is
// French (SystemErrorText), and the temporary file each writes beside its target has a name that
// fits the file system whatever the target's name is.

// Writes a whole file so that the previous one stays whole until the new one is complete: the
// content goes to a temporary file beside the target, every write's count is checked (on a full
// disk a write comes short), and only then is it renamed over the target. On failure nothing of
// the target changes and `why` says what went wrong. A symbolic link at `path` is written through:
// the file it names is the one replaced. A file that exists keeps its permissions; a new one gets
// the usual ones of the user's new files. A file its owner has protected from writing is not
// replaced.
bool WriteWholeFile(const QString &path, const QByteArray &content, QString *why = nullptr);

// Copies a file the same way (read whole, then written beside and renamed); the copy is refused
// when the source cannot be read or is no regular file. The copy has the source's permissions from its first byte on, so
// a file readable by its owner only never has a copy readable by others. A symbolic link at `to`
// is replaced itself, never followed: the copy lands nowhere but at `to`. The file written beside
// `to` is held until it has its name (as WriteNewFileBeside's with `held`), so that a cleanup of the
// files a copy ended on the way left there (RemoveUnlessHeld) never takes one still being written.
bool CopyWholeFile(const QString &from, const QString &to, QString *why = nullptr);

// Reads a whole file; false with the reason when it cannot be read. Only a regular file is read: a
// pipe or a device is refused at once, never waited on.
bool ReadWholeFile(const QString &path, QByteArray &content, QString *why = nullptr);

// Writes the content, checked the same way, into a new file beside `near`, under near's name with
// a random suffix, readable and writable by its owner only. Returns the new file's path, or an
// empty text with the reason (nothing is left behind then).
//
// With `held`, the new file is held from before its first byte until `held` is closed: `held`
// receives it open, with a lock of its own on it (an open file description's lock, which the
// database engine's lock on a file does not meet), so that RemoveUnlessHeld never takes it for the
// leftover of a maker that has gone.
QString WriteNewFileBeside(const QString &near, const QByteArray &content, QString *why = nullptr,
                           UniqueFd *held = nullptr);

// The files beside `near` whose names WriteNewFileBeside may have given (near's name with a random
// suffix), in name order: a maker that was ended on the way leaves its file there.
QStringList FilesWrittenBeside(const QString &near);

// Removes the regular file at `path` unless its maker still holds it (WriteNewFileBeside with
// `held`); true when it was removed. A file whose hold cannot be told (a file system without such
// locks) stays.
bool RemoveUnlessHeld(const QString &path);

// Appends bytes to a file (created when missing) with the same checks. On failure the file is cut
// back to the length it had, so it never keeps part of the bytes, and `why` says what went wrong.
bool AppendToFile(const QString &path, const QByteArray &bytes, QString *why = nullptr);

// `path` with `suffix` added to its file name, the name first cut short (before its extension, at
// a character's boundary) where the whole would pass the longest name its folder's file system
// takes: the name of a file kept beside another ("projet.slv" + ".sav") whatever the other's name
// is. A name cut short carries, where it was cut, "~" and eight hexadecimal digits drawn from the
// whole name, so that two long names that begin alike never share the name of what is kept beside
// them.
QString NameWithSuffix(const QString &path, const QString &suffix);

// Renames `from` to `to` without ever replacing a file at `to`: 0, or the system's error (EEXIST
// when the name is taken). On a file system that has no such rename, a hard link refuses a taken
// name instead; where there are no links either (FAT), the name is looked at first.
int RenameNoReplace(const QString &from, const QString &to);

// The system calls of these writes that a real disk does not fail when a test asks: the sync, where
// a full disk shows, and the rename that refuses a taken name with the link that stands in for it.
// Null is the system's own. A test sets its own and puts the system's back (SetFileSystemCalls({})).
struct FileSystemCalls {
    int (*Sync)(int fd) = nullptr;                                   // fsync
    int (*RenameNoReplace)(const char *from, const char *to) = nullptr; // renameat2, RENAME_NOREPLACE
    int (*Link)(const char *from, const char *to) = nullptr;         // link
};
void SetFileSystemCalls(const FileSystemCalls &calls);
