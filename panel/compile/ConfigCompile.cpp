/*
 * Runs an ImageBuild and turns its image, or the CompileError or fb::Error it throws, into a
 * CompileResult. Build and Compile share the local build function; Compile also has it hand over
 * the built TFichier, which it then commits to disk.
 */
#include "ConfigCompile.h"

#include "Classfile.h"
#include "CompileError.h"
#include "ImageBuild.h"
#include "NonConformity.h"
#include "fb/Error.h"

#include <QDir>
#include <QFile>

#include <algorithm>

bool CompileResult::HasNonConformLine() const
{
    return std::any_of(Lines.begin(), Lines.end(), IsNonConformLine);
}

ConfigCompile::ConfigCompile(TCMSI &cmsi, CompileView *view)
    : Cmsi(cmsi), View(view)
{
}

namespace {

CompileResult build(TCMSI &cmsi, CompileView *view, TFichier *image)
{
    CompileResult result;
    try {
        ImageBuild work(cmsi, view);
        TFichier built = work.Run(result.Lines);
        // The bytes are taken before built is moved into the caller's file.
        result.Image = built.Bytes();
        if (image)
            *image = std::move(built);
        result.Ok = true;
    } catch (const CompileError &e) {
        result.Error = e.Message();
    } catch (const fb::Error &e) {
        result.Error = e.Message();
    }
    // Remarks gathered before the error cover only part of the configuration, so they are dropped.
    if (!result.Ok)
        result.Lines.clear();
    return result;
}

} // namespace

CompileResult ConfigCompile::Build()
{
    return build(Cmsi, View, nullptr);
}

CompileResult ConfigCompile::Compile(const QString &folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(kConfigImageName));
    TFichier image;
    CompileResult result = build(Cmsi, View, &image);
    if (result.Ok && !image.Commit(path)) {
        result.Ok = false;
        result.Error = image.ErrorText();
        result.Lines.clear();
    }
    // Reached after a failed build as well as after a failed commit.
    if (!result.Ok)
        QFile::remove(path);
    return result;
}
