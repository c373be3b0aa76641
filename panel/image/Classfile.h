#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Binary writer and block reader of the editor's files (part files, "Config.hex", the panel's
// image read back, the logo picture). Integers go most significant byte first; texts go in code
// page 437, either in a fixed width or as a label (NUL-ended, at most 40 bytes).
//
// On a file, every operation opens the file, does its work and closes it again, so another writer
// or reader may use the same file between two calls. In memory, the same operations work on a
// byte array that Commit() writes out whole, through a temporary file renamed only once complete.
//
// A failed open or a short write is remembered (Failed(), ErrorText()) so that a caller can refuse
// to use what was written; the results of the operations stay as they were. A write that comes
// short (a full disk) leaves none of its bytes in the file.
class TFichier {
public:
    enum ExistingFile { Keep };
    static constexpr int LabelMaxBytes = 40;

    // In memory, empty.
    TFichier();
    // Creates the file or empties it.
    explicit TFichier(const QString &name);
    // Leaves the file as it is (reading an image already written).
    TFichier(const QString &name, ExistingFile);

    TFichier(const TFichier &) = delete;
    TFichier &operator=(const TFichier &) = delete;
    TFichier(TFichier &&) = default;
    TFichier &operator=(TFichier &&) = default;
    ~TFichier();

    // Each returns the bytes it appended: 1, 2, 4, count; 0 when the file could not be opened.
    int WriteByte(int value);
    int WriteWord(int value);           // low 16 bits
    int WriteLong(std::uint32_t value); // does not count in GetStringBytes()
    int Fill(int value, int count);

    // Width > 0: cut at width or padded with NULs, returns width. Width 0: a label, returns
    // LabelSize(text). A negative width writes nothing.
    int WriteString(const QByteArray &cp1252, int width);
    int WriteString(const QString &text, int width);

    // Bytes written by WriteByte, WriteWord, Fill and WriteString since construction.
    int GetStringBytes() const { return Counter; }

    static QByteArray ToPanelCharset(const QByteArray &cp1252);
    // The bytes a label takes: its length + 1 below 40 characters, else 40.
    static int LabelSize(const QString &text);
    static int LabelSize(const QByteArray &cp1252);

    // -1 when the file cannot be opened.
    qint64 GetSize() const;
    // Reads up to count bytes at offset; bytes past the end leave the buffer as it was. False only
    // when the file cannot be opened.
    bool ReadBlock(std::uint8_t *buffer, int count, qint64 offset) const;
    // Appends every byte of the other file. False when either file cannot be opened or the copy
    // came short.
    bool AppendFile(const QString &otherName);
    bool AppendBytes(const QByteArray &bytes);

    bool IsInMemory() const { return Memory; }
    // The bytes held in memory (empty for a file).
    const QByteArray &Bytes() const { return Buffer; }
    // Writes the bytes held in memory as the file name, replacing it only when every byte reached
    // the disk; otherwise the file under that name is left as it was.
    bool Commit(const QString &name);

    bool Failed() const { return !Error.isEmpty(); }
    // The first failure met.
    QString ErrorText() const { return Error; }

private:
    enum class PutResult { NotOpened, Short, Done };
    PutResult Put(const char *bytes, qsizetype size);
    void Fail(const QString &why);

    QString Name;
    bool Memory = false;
    QByteArray Buffer;
    int Counter = 0;
    QString Error;
};
