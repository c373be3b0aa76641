#pragma once

#include <QByteArray>

#include <limits>

// The largest project file a load reads: the largest real configuration saves to some 5 MB, so a
// file past this is no project, and it is refused before it is read.
inline constexpr qint64 kLargestProjectFile = 64LL << 20;

// Reads the statement part and the check line of a project file held in memory, by the rules the
// files have always been read with: CR LF counts as one line end; a statement runs up to and
// including the next ';', and the character after that ';' is passed over unread; the first '|'
// ends the statements and opens the check line, which runs to the next '|' or the end of the file.
// Text after the last ';' that no other ';' closes belongs to no statement.
//
// It walks the content in place, one statement at a time into a buffer the caller reuses, and
// keeps no more of a statement than `longest` + 1 bytes, so that reading a file costs the file
// and one bounded statement whatever it holds. The caller keeps the content alive while the reader
// is used.
class ProjectReader {
public:
    explicit ProjectReader(const QByteArray &content, qsizetype longest = std::numeric_limits<qsizetype>::max() - 1)
        : Content(content), Longest(longest)
    {
    }
    // The reader keeps a reference: a temporary content would be gone before the first read.
    explicit ProjectReader(QByteArray &&, qsizetype = 0) = delete;

    // The next statement, with its ';', in place of what `statement` held; false once the
    // statement part is over. A statement longer than `longest` comes back cut to `longest` + 1
    // bytes: too long to pass for a whole one.
    bool Next(QByteArray &statement);

    // Once Next has returned false: whether a '|' ended the statements, and whether the check line,
    // read as "|" + what follows that bar up to the next one or the end + "|", is exactly `line`.
    bool HasTrailer() const { return TrailerStart >= 0; }
    bool TrailerIs(const QByteArray &line) const;

private:
    // The character at Pos with CR LF read as one '\n'; Pos moves past it.
    char Take();

    const QByteArray &Content;
    qsizetype Longest;
    qsizetype Pos = 0;
    qsizetype TrailerStart = -1;
};
