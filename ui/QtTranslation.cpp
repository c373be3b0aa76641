/*
 * Loads Qt's French texts and hands them to the application; the translator is deleted on either
 * failure.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool InstallFrenchQtTexts(QCoreApplication &application)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Qt does not take ownership of an installed translator, so the application becomes its
    // parent.
    translator.release()->setParent(&application);
    return true;
}
