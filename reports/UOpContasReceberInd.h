#pragma once
// The options of the period report: the customer, chosen by name from the customer list, and the
// period. Its print button runs the report for them and shows it in the preview window.

#include "platform/data/DataSource.h"
#include "platform/data/MyQuery.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RxLookup.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <optional>

class QTimer;

class TOpOpContasReceberInd : public TForm {
public:
    explicit TOpOpContasReceberInd(TComponent* AOwner);
    ~TOpOpContasReceberInd() override;

    TLabel* OpPagarTipoAberto;
    TLabel* Label2;
    TLabel* Label3;
    TRxLookupEdit* RxLookupEdit1;
    TDateTimePicker* DTI;
    TDateTimePicker* DTF;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    // The customers in name order; the current record is the customer the report is run for.
    std::unique_ptr<TMyQuery> MyCliente;
    TAutoIncField* MyClienteContador;
    TFloatField* MyClienteCodigoCliente;
    TStringField* MyClienteNome;
    std::unique_ptr<TMyDataSource> MydsCliente;
    // While MyCliente is open it is read again at this interval (60 seconds), so that customers added
    // meanwhile can be chosen.
    QTimer* MyClienteAutoRefresh;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void BitBtn1Click(TObject* Sender);

private:
    void CreateComponents();
    void CreateQueries();
    // Reads MyCliente again and stands on the customer that was current before.
    void RefreshMyCliente();

    // A report run is in progress (its preview is open).
    bool printing_ = false;
    // The customer the operator chose, as the last re-read found it: kept across a re-read that fails,
    // so that the next turn, with the server back, stands on it again.
    struct ChosenCustomer {
        QString typed;
        std::int64_t contador = 0;
        double codigo = 0;
    };
    std::optional<ChosenCustomer> chosen_;
};

extern TOpOpContasReceberInd* OpOpContasReceberInd;
