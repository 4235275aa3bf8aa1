#include "app/EntryPoints.h"

#include "platform/ui/Handlers.h"
#include "platform/ui/Menus.h"
#include "vouchers/UVales.h"

// The handlers are defined in settlement/ and reports/, which this library links.
void BindEntryPoints(TFrmVales* form) {
    form->ValesIndividualnoPeriodo1->OnClick = Bind(form, &TFrmVales::ValesIndividualnoPeriodo1Click);
    form->SaldosemAberto1->OnClick = Bind(form, &TFrmVales::SaldosemAberto1Click);
    form->BaixasnoPeriodo1->OnClick = Bind(form, &TFrmVales::BaixasnoPeriodo1Click);
    form->ToolButton2->OnClick = Bind(form, &TFrmVales::ToolButton2Click);
    form->ReimprimirRecibo1->OnClick = Bind(form, &TFrmVales::ReimprimirRecibo1Click);
}
