#pragma once
// The options of the open balances: the day they are taken on. Its print button runs the report for that
// day and shows it in the preview window.

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TOpSaldosAberto : public TForm {
public:
    explicit TOpSaldosAberto(TComponent* AOwner);

    TLabel* Label1;
    TDateTimePicker* DTSaldo;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    void FormCreate(TObject* Sender);
    void BitBtn1Click(TObject* Sender);

private:
    void CreateComponents();

    // A report run is in progress (its preview is open).
    bool printing_ = false;
};

extern TOpSaldosAberto* OpSaldosAberto;
