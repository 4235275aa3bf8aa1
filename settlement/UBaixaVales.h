#pragma once
// The settlement: "&Baixa" on the voucher window checks the selected voucher and the customer's balance,
// marks the voucher, and opens this dialog; "&Baixar" pays the balance out in cash (two cash-register
// rows and a debit voucher row, in one transaction) and prints the return receipt.

#include "platform/ui/Buttons.h"
#include "platform/ui/CurrEdit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <optional>

class TFrmBaixaVales : public TForm {
public:
    explicit TFrmBaixaVales(TComponent* AOwner);

    TPanel* Panel1;
    TPanel* Panel2;
    TGroupBox* GroupBox1;
    TLabel* Label30;
    TEdit* Edit1;
    TLabel* Label1;
    TEdit* Edit2;
    TLabel* Label29;
    TEdit* Edit3;
    TLabel* Label32;
    TCurrencyEdit* CurrencyEdit1;
    TSpeedButton* SpeedButton2;
    TLabel* Label35;
    TMemo* Memo1;

    void FormCreate(TObject* Sender);
    void Panel2Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);

    // Whether this dialog's settlement is stored on the server, asking it about a try whose commit got no
    // answer. Throws when the server cannot tell.
    bool SettlementStored();

private:
    void CreateComponents();
    // Writes the two cash rows and the debit voucher row in one transaction, after reading the balance
    // again under the customer's lock; false (nothing written) when the balance is no longer `amount`.
    bool WriteSettlement(double amount);
    void AppendCashRow(const QString& tipo, const QString& es, const QString& especie);
    // Whether the debit row of an earlier try whose commit got no answer is stored on the server.
    bool DebitRowStored(std::int64_t controle) const;

    // The key of the debit row of a try that failed after the row was written, before the commit's
    // answer came: the server may have stored that settlement. The next "&Baixar" asks it first.
    std::optional<std::int64_t> debitOfUnansweredTry_;
    // The key of the debit row of this dialog's settlement once the server has stored it: a later
    // "&Baixar" (after the receipt failed) prints the receipt again and writes nothing.
    std::optional<std::int64_t> storedDebit_;
};

extern TFrmBaixaVales* FrmBaixaVales;

// Kept by the settlement for the receipt: the voucher's key and invoice number, and the debit row's key.
extern QString MChave;
extern QString Mnotafiscal;
extern QString Mnotas;
