#pragma once
// The dialogs a report's preview opens (where to save, which printer) and the moment a preview window
// appears, each with a hook. Without a hook the real dialog runs; tests and automation set a hook to
// answer instead, so that nothing waits for a person.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class ReportPreviewWindow;

namespace ReportHooks {

// Asks for the file to save a PDF in; returns the chosen path, or an empty text when cancelled. The
// real dialog offers PDF first and is the toolkit's own, so it can be driven from the keyboard.
using SaveFileHook = std::function<QString(QWidget* parent, const QString& suggestedPath)>;
// Lets the operator choose and set up the printer; returns false when cancelled.
using PrintDialogHook = std::function<bool(QWidget* parent, QPrinter& printer)>;
// Called once a preview window has been shown.
using PreviewShownHook = std::function<void(ReportPreviewWindow& window)>;

QString AskSaveFileName(QWidget* parent, const QString& suggestedPath);
bool AskPrinter(QWidget* parent, QPrinter& printer);
void NotifyPreviewShown(ReportPreviewWindow& window);

// Each setter returns the hook it replaces.
SaveFileHook SetSaveFileHook(SaveFileHook hook);
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);
PreviewShownHook SetPreviewShownHook(PreviewShownHook hook);

// Puts a hook in place for its lifetime, then brings back the one before.
template <class Hook, Hook (*Set)(Hook)> class Scoped {
public:
    explicit Scoped(Hook hook)
        : previous_(Set(std::move(hook))) {}
    ~Scoped() { Set(std::move(previous_)); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    Hook previous_;
};
using ScopedSaveFileHook = Scoped<SaveFileHook, &SetSaveFileHook>;
using ScopedPrintDialogHook = Scoped<PrintDialogHook, &SetPrintDialogHook>;
using ScopedPreviewShownHook = Scoped<PreviewShownHook, &SetPreviewShownHook>;

} // namespace ReportHooks
