#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CompileView;
class TCMSI;

inline constexpr char kConfigImageName[] = "Config.hex";

struct CompileResult {
    // The image was built (and, by Compile, written).
    bool Ok = false;
    // Why it was not, for the user.
    QString Error;
    // The non-conformity list, in the order the records were written.
    QStringList Lines;
    QByteArray Image;

    // A line breaks the French standard and must be accepted before a download.
    bool HasNonConformLine() const;
};

// Compiles one CMSI of the tree into its configuration image. Every row the image takes from is
// read once through the CMSI's database object; the tables are built in memory, so that nothing
// half-made ever reaches the disk.
class ConfigCompile {
public:
    // The view, when given, shows how far the compile is.
    explicit ConfigCompile(TCMSI &cmsi, CompileView *view = nullptr);

    // The image in memory only.
    CompileResult Build();
    // Builds the image and writes it as folder + "Config.hex", replacing the file only once the
    // whole image is on disk. After a failure no "Config.hex" is left in the folder, so that an
    // older image cannot pass for this compile's.
    CompileResult Compile(const QString &folder);

private:
    TCMSI &Cmsi;
    CompileView *View; // shows the progress
};
