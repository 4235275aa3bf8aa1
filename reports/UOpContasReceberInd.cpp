#include "reports/UOpContasReceberInd.h"

#include "platform/sys/DateTime.h"
#include "platform/sys/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/OwnedForm.h"
#include "reports/URptCobrancaGeral1.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

#include <QScopeGuard>
#include <QTimer>

TOpOpContasReceberInd* OpOpContasReceberInd = nullptr;

namespace {

// The query pack's default interval for re-reading an open query.
constexpr int kAutoRefreshMilliseconds = 60 * 1000;

} // namespace

// The main window's "Vales Individual no Periodo". It lives here, beside the dialog it opens, so that
// the main window's unit needs nothing of the reports.
void TFrmVales::ValesIndividualnoPeriodo1Click(TObject*) {
    RunOwnedForm(OpOpContasReceberInd, [](TOpOpContasReceberInd& dialog) {
        dialog.ShowModal();
        TrimAppMemorySize();
    });
}

TOpOpContasReceberInd::TOpOpContasReceberInd(TComponent* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("OpOpContasReceberInd"));
    CreateQueries();
    CreateComponents();
    OnCreate = Bind(this, &TOpOpContasReceberInd::FormCreate);
    OnClose = Bind(this, &TOpOpContasReceberInd::FormClose);
}

TOpOpContasReceberInd::~TOpOpContasReceberInd() {
    MyClienteAutoRefresh->stop();
}

void TOpOpContasReceberInd::CreateQueries() {
    TMyConnection* connection = DM ? DM->MyConnection1.get() : nullptr;
    MyCliente = std::make_unique<TMyQuery>(QStringLiteral("OpOpContasReceberInd"),
                                           QStringLiteral("MyCliente"), connection);
    MyCliente->SQL.Add(QStringLiteral("SELECT * FROM CLIENTE"));
    MyCliente->SQL.Add(QStringLiteral("Order By Nome"));
    MyClienteContador = MyCliente->AddField<TAutoIncField>(QStringLiteral("Contador"));
    MyClienteCodigoCliente = MyCliente->AddField<TFloatField>(QStringLiteral("CodigoCliente"));
    MyClienteNome = MyCliente->AddField<TStringField>(QStringLiteral("Nome"), 30);
    MydsCliente = std::make_unique<TMyDataSource>(MyCliente.get());

    MyClienteAutoRefresh = new QTimer(this);
    MyClienteAutoRefresh->setInterval(kAutoRefreshMilliseconds);
    QObject::connect(MyClienteAutoRefresh, &QTimer::timeout, this,
                     [this] { CallHandler([this] { RefreshMyCliente(); }); });
}

void TOpOpContasReceberInd::CreateComponents() {
    Caption = QStringLiteral("Opção de Relatorio de Vales Individual no Periodo");
    ClientWidth = 483;
    ClientHeight = 103;
    Position = poScreenCenter;
    Color = clWindow;
    Ctl3D = false;
    Font->Name = QStringLiteral("MS Sans Serif");
    Font->Size = 8;

    auto heading = [this](const QString& caption, int left, int width) {
        auto* label = new TLabel(this);
        label->Caption = caption;
        label->Font->Size = 10;
        label->Font->Style = TFontStyles{fsBold};
        label->SetBounds(left, 8, width, 16);
        return label;
    };
    OpPagarTipoAberto = heading(QStringLiteral("Nome do Cliente"), 8, 116);
    Label2 = heading(QStringLiteral("Data Inicial"), 296, 79);
    Label3 = heading(QStringLiteral("Data Final"), 400, 72);

    RxLookupEdit1 = new TRxLookupEdit(this);
    RxLookupEdit1->SetBounds(8, 24, 273, 22);
    RxLookupEdit1->TabOrder = 0;
    RxLookupEdit1->Font->Size = 10;
    RxLookupEdit1->CharCase = ecUpperCase;
    RxLookupEdit1->LookupField = QStringLiteral("Nome");
    RxLookupEdit1->LookupDisplay = QStringLiteral("Nome");
    RxLookupEdit1->LookupSource = MydsCliente.get();

    DTI = new TDateTimePicker(this);
    DTI->SetBounds(288, 24, 89, 21);
    DTI->TabOrder = 1;
    DTF = new TDateTimePicker(this);
    DTF->SetBounds(392, 24, 89, 21);
    DTF->TabOrder = 2;

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(296, 64, 75, 25);
    BitBtn1->TabOrder = 3;
    BitBtn1->Kind = bkOK;
    BitBtn1->Caption = QStringLiteral("&Imprime");
    BitBtn1->OnClick = Bind(this, &TOpOpContasReceberInd::BitBtn1Click);
    BitBtn2 = new TBitBtn(this);
    BitBtn2->SetBounds(400, 64, 75, 25);
    BitBtn2->TabOrder = 4;
    BitBtn2->Kind = bkCancel;
}

void TOpOpContasReceberInd::FormCreate(TObject*) {
    DTI->Date = Date();
    DTF->Date = Date();
    MyCliente->Open();
    MyClienteAutoRefresh->start();
}

void TOpOpContasReceberInd::FormClose(TObject*, TCloseAction&) {
    MyClienteAutoRefresh->stop();
    MyCliente->Close();
}

void TOpOpContasReceberInd::BitBtn1Click(TObject*) {
    // The preview waits in a message loop of its own, where this button can be pressed again: one
    // report per opening of the dialog, so a second press meanwhile is ignored.
    if (printing_)
        return;
    printing_ = true;
    const auto done = qScopeGuard([this] { printing_ = false; });
    // The form this run made is freed however the run ends, and only that one.
    RunOwnedForm(RptCobrancaGeral, [this](TRptCobrancaGeral& report) {
        report.CobrancaGeral->Close();
        report.CobrancaGeral->ParamByName(QStringLiteral("MCliente"))
            ->SetAsFloat(MyClienteCodigoCliente->AsFloat());
        report.CobrancaGeral->ParamByName(QStringLiteral("DataI"))->SetAsDate(DTI->Date);
        report.CobrancaGeral->ParamByName(QStringLiteral("DataF"))->SetAsDate(DTF->Date);
        report.QRLabel1->Caption = QStringLiteral("Relatório de Vales Por Cliente no Período: ") +
                                   DateToStr(DTI->Date) + QStringLiteral(" à ") + DateToStr(DTF->Date);
        report.CobrancaGeral->Open();
        report.QuickRep1->Preview();
    });
}

void TOpOpContasReceberInd::RefreshMyCliente() {
    // While a report runs its customer is fixed; the list is read again at the next turn. A list that a
    // failed read left closed is read again too: the server may be back.
    if (printing_ || (MyCliente->Active() && MyCliente->State() != TDataSetState::dsBrowse))
        return;
    if (MyCliente->Active()) {
        const QString typed = RxLookupEdit1->Text;
        if (!typed.isEmpty() && !MyCliente->IsEmpty())
            chosen_ =
                ChosenCustomer{typed, MyClienteContador->AsInteger(), MyClienteCodigoCliente->AsFloat()};
        else
            chosen_.reset();
    }

    MyCliente->Close();
    MyCliente->Open();
    if (!chosen_)
        return; // Open stands on the first customer in name order, as an untouched dialog does

    const ChosenCustomer chosen = *chosen_;
    for (int recNo = 1; recNo <= MyCliente->RecordCount(); ++recNo) {
        const bool same = [&] {
            const TDataSet::RowView view(*MyCliente, recNo);
            return MyClienteContador->AsInteger() == chosen.contador &&
                   MyClienteCodigoCliente->AsFloat() == chosen.codigo;
        }();
        if (same) {
            MyCliente->SetRecNo(recNo);
            return;
        }
    }
    // The chosen customer is gone: the name in the edit leads to the first one it begins with, and
    // where none does the edit is emptied, so that it never names another customer than the current one.
    RxLookupEdit1->Text = chosen.typed;
    if (!MyClienteNome->AsString().startsWith(RxLookupEdit1->Text(), Qt::CaseInsensitive))
        RxLookupEdit1->Text = QString();
}
