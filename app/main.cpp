// The voucher module's entry: the data module first, since the main window's creation uses it.

#include "app/EntryPoints.h"
#include "platform/sys/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translations.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

int main(int argc, char** argv) {
    InitCommandLine(argc, argv);
    // The arguments are the suite's, read through ParamStr. Qt would take options of its own from them
    // (-reverse, -style, -platform ...) and mirror, restyle or stop the program, so it gets only the name.
    char fallbackName[] = "vales";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    Application->Initialize(qtArgc, qtArgv);
    // Qt's dialogs (print, save as) and box buttons speak the counter's language; English where Qt has none.
    InstallQtTranslations();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(DM);
    Application->CreateForm(FrmVales);
    BindEntryPoints(FrmVales);
    Application->Run();
    return 0;
}
