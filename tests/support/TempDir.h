#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder removed with the object; path() ends with '/'.
class TempDir {
public:
    TempDir();
    QString path() const;
    QString file(const QString &name) const { return path() + name; }

private:
    QTemporaryDir Dir;
};

// Whole content of a file, or an empty array when it cannot be read.
QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &content);
