/*
 * Keeps one process-wide hook for each dialog and for the preview event. Each Ask or Notify
 * function calls its hook when one is set, and otherwise runs the real toolkit dialog or does
 * nothing. Each setter swaps a hook in and returns the one it replaced, which the Scoped helpers
 * restore.
 */
#include "platform/report/ReportHooks.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace ReportHooks {
namespace {

// The function-local static is built on first use, so a hook can be set before any other static is
// initialised.
SaveFileHook& SaveHook() {
    static SaveFileHook hook;
    return hook;
}
PrintDialogHook& PrintHook() {
    static PrintDialogHook hook;
    return hook;
}
PreviewShownHook& ShownHook() {
    static PreviewShownHook hook;
    return hook;
}

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& suggestedPath) {
    // An empty std::function tests false, so clearing a hook brings back the real dialog.
    if (SaveHook())
        return SaveHook()(parent, suggestedPath);
    // The toolkit's own dialog: the same everywhere, and its name field takes a typed path and Enter.
    QFileDialog dialog(parent, QStringLiteral("Salvar como PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Todos os arquivos (*)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggestedPath);
    // Cancelling, or accepting with nothing chosen, gives an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
    if (PrintHook())
        return PrintHook()(parent, printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void NotifyPreviewShown(ReportPreviewWindow& window) {
    if (ShownHook())
        ShownHook()(window);
}

// std::exchange installs the new hook and returns the old one, which lets a caller put it back.
SaveFileHook SetSaveFileHook(SaveFileHook hook) {
    return std::exchange(SaveHook(), std::move(hook));
}
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook) {
    return std::exchange(PrintHook(), std::move(hook));
}
PreviewShownHook SetPreviewShownHook(PreviewShownHook hook) {
    return std::exchange(ShownHook(), std::move(hook));
}

} // namespace ReportHooks
