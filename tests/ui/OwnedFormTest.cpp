// A form a handler opens and frees again: in its global while it is up, freed
// and the global cleared however the run ends.

#include "platform/ui/OwnedForm.h"

#include "platform/ui/Forms.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// These tests check RunOwnedForm with a global pointer. Inside the handler, the global points to
// the new dialog, and its creation handler has already run. Whether the handler returns or throws,
// the form is destroyed afterwards and the global goes back to null. If the global was pointed at
// another form in the meantime, it is left alone. TOwnedDialog records when OnCreate fires so the
// first test can check that order.
class TOwnedDialog : public TForm {
public:
    explicit TOwnedDialog(TComponent* AOwner)
        : TForm(AOwner) {
        OnCreate = [this](TObject*) { created = true; };
    }
    bool created = false;
};

TOwnedDialog* OwnedDialog = nullptr;

TEST(RunOwnedFormTest, TheFormIsCreatedOwnedAndFreedWithItsGlobalCleared) {
    // QPointer turns null when the dialog is destroyed, so it shows the form was freed without
    // touching a dangling pointer.
    QPointer<TOwnedDialog> seen;
    RunOwnedForm(OwnedDialog, [&](TOwnedDialog& dialog) {
        seen = &dialog;
        EXPECT_EQ(OwnedDialog, &dialog);
        EXPECT_TRUE(dialog.created) << "the creation handler runs before the form is used";
        // The hook answers the modal loop with mrOk, so ShowModal returns without anyone pressing
        // a button.
        ScopedModalHook pressOk([](TForm& form) { form.ModalResult = mrOk; });
        EXPECT_EQ(dialog.ShowModal(), mrOk);
    });
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(OwnedDialog, nullptr);
}

TEST(RunOwnedFormTest, AnExceptionStillFreesTheFormAndClearsTheGlobal) {
    QPointer<TOwnedDialog> seen;
    EXPECT_THROW(RunOwnedForm(OwnedDialog,
                              [&](TOwnedDialog& dialog) {
                                  seen = &dialog;
                                  throw std::runtime_error("the server went away");
                              }),
                 std::runtime_error);
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(OwnedDialog, nullptr);
}

TEST(RunOwnedFormTest, AGlobalThatHoldsAnotherFormByThenIsLeftToIt) {
    TOwnedDialog other(nullptr);
    QPointer<TOwnedDialog> seen;
    RunOwnedForm(OwnedDialog, [&](TOwnedDialog& dialog) {
        seen = &dialog;
        OwnedDialog = &other; // a second run started meanwhile
    });
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(OwnedDialog, &other);
    // Cleared by hand because RunOwnedForm left it pointing at the stack-held other, which goes
    // away when this test ends.
    OwnedDialog = nullptr;
}

} // namespace
