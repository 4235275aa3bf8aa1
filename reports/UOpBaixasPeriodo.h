#pragma once
// The options of the settlements report: the period, first and last day. Its print button runs the
// report for that period and shows it in the preview window.

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TOpBaixasPeriodo : public TForm {
public:
    explicit TOpBaixasPeriodo(TComponent* AOwner);

    TLabel* Label2;
    TLabel* Label3;
    TDateTimePicker* DTI;
    TDateTimePicker* DTF;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    void FormCreate(TObject* Sender);
    void BitBtn1Click(TObject* Sender);

private:
    void CreateComponents();

    bool printing_ = false;
};

extern TOpBaixasPeriodo* OpBaixasPeriodo;
