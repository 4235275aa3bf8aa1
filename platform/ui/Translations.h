#pragma once
// Qt's own texts (the print and file dialogs, the standard buttons of its boxes) in the user's language.
// The program's own texts are not Qt's and stay as they are.

#include <QLocale>
#include <QString>
#include <QStringList>

// The folders Qt's catalogues are looked for in, first match wins: where this Qt looks for them, a
// `translations` folder beside the program, and where Debian's qt6-translations-l10n puts them.
QStringList QtTranslationFolders();

// Installs Qt's catalogue for `locale` in the running application, replacing one installed before by this
// function. Returns the file installed, or an empty string when no folder has one for that language:
// Qt then speaks English, its own language. Needs the application object to exist.
QString InstallQtTranslations(const QLocale& locale = QLocale::system());
