#pragma once
// The one way to run a form that a handler opens and frees again (a dialog, a report form).

#include "platform/ui/Application.h"

#include <QScopeGuard>

// Creates a T with the application as its owner, keeps it in `global` while it is up and runs `use` on it
// (ShowModal and then TrimAppMemorySize, say). When `use` is over, also by an exception, the form is freed
// and `global` cleared, unless it holds another form by then.
template <class T, class Use> void RunOwnedForm(T*& global, Use&& use) {
    T* const form = new T(Application);
    global = form;
    const auto done = qScopeGuard([&global, form] {
        if (global == form)
            global = nullptr;
        delete form;
    });
    form->DoCreate();
    use(*form);
}
