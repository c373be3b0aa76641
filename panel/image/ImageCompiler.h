#pragma once

#include <QString>

// What the compile shows in the transfer window while it runs.
class CompileView {
public:
    virtual ~CompileView() = default;
    virtual void AddLine(const QString &line) = 0;
    // The memo turns red for a configuration that is not conform.
    virtual void SetMemoAlert(bool alert) = 0;
    virtual void SetCompileProgress(int position, int maximum) = 0;
};

// Produces the image the transfer window sends: the compile of the CMSI's configuration with its
// warnings and acceptances.
class ImageCompiler {
public:
    virtual ~ImageCompiler() = default;
    // Compiles; returns the image file to download when forDownload is set and everything let the
    // download go on, an empty text otherwise. May throw when the compile fails.
    virtual QString Compile(CompileView &view, bool forDownload) = 0;
};
