#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {

// The translator this function installed; owned by the application object, so it goes with it.
QPointer<QTranslator> installed;

} // namespace

QStringList QtTranslationFolders() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
    folders << QStringLiteral("/usr/share/qt6/translations");
    folders.removeDuplicates();
    return folders;
}

QString InstallQtTranslations(const QLocale& locale) {
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // "qt" is the catalogue that pulls in every module's ("qtbase" holds the dialogs); it and its parts
    // are looked for by the locale's languages in turn (pt_BR, then pt).
    for (const QString& folder : QtTranslationFolders()) {
        if (translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder) ||
            translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            installed = translator.release();
            return installed->filePath();
        }
    }
    return {};
}
