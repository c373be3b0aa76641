#include "ProjectReader.h"

char ProjectReader::Take()
{
    const char c = Content.at(Pos++);
    if (c == '\r' && Pos < Content.size() && Content.at(Pos) == '\n') {
        ++Pos;
        return '\n';
    }
    return c;
}

bool ProjectReader::Next(QByteArray &statement)
{
    statement.resize(0); // keeps the buffer's room for the next statement
    while (Pos < Content.size()) {
        if (Content.at(Pos) == '|') {
            TrailerStart = Pos;
            Pos = Content.size();
            return false;
        }
        const char c = Take();
        if (statement.size() <= Longest)
            statement.append(c);
        if (c == ';') {
            if (Pos < Content.size())
                Take(); // the line end after ';', whatever it is
            return true;
        }
    }
    return false;
}

bool ProjectReader::TrailerIs(const QByteArray &line) const
{
    if (TrailerStart < 0)
        return false;
    const qsizetype end = Content.indexOf('|', TrailerStart + 1);
    const qsizetype length = (end < 0 ? Content.size() : end) - TrailerStart - 1;
    // Each CR LF reads as one character, so a text more than twice as long can never match; it is
    // not copied (a hostile file may carry anything after its bar).
    if (length > 2 * line.size())
        return false;
    QByteArray text = Content.mid(TrailerStart + 1, length);
    text.replace("\r\n", "\n");
    return '|' + text + '|' == line;
}
