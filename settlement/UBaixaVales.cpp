#include "settlement/UBaixaVales.h"

#include "platform/data/DataError.h"
#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Regional.h"
#include "platform/ui/Application.h"
#include "platform/ui/OwnedForm.h"
#include "settlement/ClusterNode.h"
#include "settlement/URptRecibo001.h"
#include "shell/MakerBanner.h"
#include "shell/UDm.h"
#include "vouchers/UVales.h"

TFrmBaixaVales* FrmBaixaVales = nullptr;
QString MChave;
QString Mnotafiscal;
QString Mnotas;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The dialog closed and the voucher's marking could not be undone, or it is not known whether a settlement
// was stored: the operator must look at the voucher.
QString MarkingKeptText(const QString& why) {
    return QStringLiteral(
               "O vale não pôde ser desmarcado e continua marcado como pago. Confira este vale.\n\n") +
           why;
}

void RefuseNotOpen() {
    Application->MessageBox(
        QStringLiteral("Já foi Gerado Lançamentos no Caixa ou Lançamento Selecionado e Debito !!!"),
        QStringLiteral("Zubra Sistemas, Atenção !!!"), MB_ICONEXCLAMATION);
}

// Two counters settling the same customer take turns: the balance is read again and paid under this lock.
QString CustomerLockName(double codigocliente) {
    return QStringLiteral("vales.baixa.") + QString::number(codigocliente, 'f', 0);
}
constexpr int kLockWaitSeconds = 15;

// Holds the customer's lock and the transaction of one settlement; whatever is not committed when it goes
// is rolled back, on the server and in the client's rows.
class SettlementScope {
public:
    SettlementScope(TMyConnection& connection, double codigocliente)
        : connection_(connection)
        , lockName_(CustomerLockName(codigocliente))
        , caixaMark_(FrmVales->MyCaixa->Mark())
        , valesMark_(FrmVales->MyVales->Mark()) {
        if (!connection_.GetLock(lockName_, kLockWaitSeconds))
            throw EDatabaseError(QStringLiteral("Outra estação está baixando os vales deste cliente. "
                                                "Aguarde e tente novamente."));
        locked_ = true;
        try {
            connection_.StartTransaction();
        } catch (...) {
            connection_.ReleaseLock(lockName_);
            throw;
        }
    }
    SettlementScope(const SettlementScope&) = delete;
    SettlementScope& operator=(const SettlementScope&) = delete;

    void Commit() {
        connection_.Commit();
        committed_ = true;
    }

    ~SettlementScope() {
        if (!committed_) {
            connection_.Rollback();
            // The rows the client appended were taken back with the transaction: forget them too, and stand
            // on the selected voucher again.
            RollbackClient(*FrmVales->MyCaixa, caixaMark_);
            RollbackClient(*FrmVales->MyVales, valesMark_);
        }
        if (locked_)
            connection_.ReleaseLock(lockName_);
    }

private:
    static void RollbackClient(TDataSet& dataSet, const TDataSet::ClientMark& mark) noexcept {
        try {
            dataSet.RollbackTo(mark);
        } catch (...) {
            // A view failing to redraw cannot undo the rollback; the error that ended the settlement is
            // the one the operator sees.
        }
    }

    TMyConnection& connection_;
    QString lockName_;
    TDataSet::ClientMark caixaMark_;
    TDataSet::ClientMark valesMark_;
    bool locked_ = false;
    bool committed_ = false;
};

// What the voucher held before "&Baixa" marked it, and the day the marking wrote.
struct VoucherMarking {
    std::int64_t controle;
    QString baixado;
    std::optional<TDateTime> datapago;
    TDateTime day;
};

// Gives the voucher back what it held before the marking, in one statement that changes it only if it
// still holds that marking (another counter's change since is left alone).
void UndoMarking(const VoucherMarking& marking) {
    TFrmVales& v = *FrmVales;
    try {
        TMyQuery undo(v.objectName(), QStringLiteral("DesfazMarcacao"), DM->MyConnection1.get());
        undo.SQL.Add(QStringLiteral("UPDATE vales SET baixado = :baixado, datapago = :datapago WHERE "
                                    "controle = :controle AND baixado = 'S' AND datapago = :marcado"));
        undo.ParamByName(QStringLiteral("baixado"))->SetAsString(marking.baixado);
        if (marking.datapago)
            undo.ParamByName(QStringLiteral("datapago"))->SetAsDate(*marking.datapago);
        else
            undo.ParamByName(QStringLiteral("datapago"))->Clear();
        undo.ParamByName(QStringLiteral("controle"))->SetAsInteger(marking.controle);
        undo.ParamByName(QStringLiteral("marcado"))->SetAsDate(marking.day);
        undo.ExecSQL();
    } catch (const std::exception& e) {
        throw EDatabaseError(MarkingKeptText(QString::fromUtf8(e.what())));
    }
    // Show the row as it is now: undone, or as the other counter left it.
    if (v.MyVales->Active() && !v.MyVales->IsEmpty() && v.MyValescontrole->AsInteger() == marking.controle)
        v.MyVales->RefreshQuick(false);
}

} // namespace

void TFrmVales::ToolButton2Click(TObject* Sender) {
    (void)Sender;
    MyVales01->Close();
    MyVales01->SQL.Clear();
    // A credit row as the suite issues it leaves debito null: a null amount adds nothing to its side, so a
    // customer whose rows are all credits is paid the sum of them (SUM of nothing but nulls is null).
    MyVales01->SQL.Add(QStringLiteral("SELECT codigocliente,credito,debito, "
                                      "IFNULL(Sum(credito),0)-IFNULL(Sum(debito),0) as saldo from Vales "
                                      "WHERE codigocliente=:Mcodcliente Group by codigocliente"));
    MyVales01->ParamByName(QStringLiteral("Mcodcliente"))->SetAsFloat(MyValescodigocliente->AsFloat());
    MyVales01->Open();

    if (MyVales01->IsEmpty()) {
        Application->MessageBox(QStringLiteral("Não Existe Saldo para Este Cliente!!!"), kAtencao,
                                MB_ICONEXCLAMATION);
        return;
    }
    if (!(MyValesbaixado->AsString() == QStringLiteral("N") && MyValescredito->AsFloat() != 0)) {
        RefuseNotOpen();
        return;
    }

    // On a cluster node, whatever would refuse the settlement there refuses it before the marking.
    PrepareClusterSettlement(*DM->MyConnection1);

    // The marking holds only if no other counter marked the voucher since the list was read.
    const VoucherMarking marking{
        MyValescontrole->AsInteger(), MyValesbaixado->AsString(),
        MyValesdatapago->IsNull() ? std::nullopt : std::optional(MyValesdatapago->AsDateTime()), Date()};
    MyVales->Edit();
    MyValesdatapago->SetAsDateTime(marking.day);
    MyValesbaixado->SetAsString(QStringLiteral("S"));
    try {
        MyVales->PostChecked({MyValesbaixado});
    } catch (const EStaleRecord&) {
        MyVales->Cancel();
        MyVales->RefreshQuick(false); // show what the other counter wrote
        RefuseNotOpen();
        return;
    } catch (const EMySqlError& e) {
        MyVales->Cancel();
        if (!IsCertificationFailure(e))
            throw;
        // Another cluster node's marking of this voucher was certified first.
        MyVales->RefreshQuick(false);
        RefuseNotOpen();
        return;
    } catch (...) {
        // The marking did not go through (the connection failed, say): the row is not left half-edited
        // for the next move to post. Whether the server stored it shows at the next "&Baixa", whose
        // marking then finds the voucher taken.
        MyVales->Cancel();
        throw;
    }
    MyVales->RefreshQuick(false);

    // Unknown (the server cannot be asked) counts as stored: a marking is never taken back from a
    // settlement that may have been paid.
    std::optional<bool> stored;
    QString unknownWhy;
    RunOwnedForm(FrmBaixaVales, [&stored, &unknownWhy](TFrmBaixaVales& dialog) {
        dialog.ShowModal();
        try {
            stored = dialog.SettlementStored();
        } catch (const std::exception& e) {
            unknownWhy = QString::fromUtf8(e.what());
        }
        TrimAppMemorySize();
    });
    if (!stored)
        throw EDatabaseError(MarkingKeptText(unknownWhy));
    if (!*stored)
        UndoMarking(marking);
}

void TFrmBaixaVales::FormCreate(TObject* Sender) {
    (void)Sender;
    Edit1->Text = FloatToStr(static_cast<double>(FrmVales->MyValescontrole->AsInteger()));
    Edit2->Text = FloatToStr(FrmVales->MyValescodigonota->AsFloat());
    Edit3->Text = FrmVales->MyValesnomecliente->AsString();
    CurrencyEdit1->Value = FrmVales->MyVales01saldo->AsFloat();
}

void TFrmBaixaVales::Panel2Click(TObject* Sender) {
    (void)Sender;
    Close();
}

void TFrmBaixaVales::AppendCashRow(const QString& tipo, const QString& es, const QString& especie) {
    TFrmVales& v = *FrmVales;
    const bool credit = tipo == QStringLiteral("CREDITO");
    v.MyCaixa->Append();
    v.MyCaixaTipo->SetAsString(tipo);
    v.MyCaixaDescricao->SetAsString(v.MyValesnomecliente->AsString());
    v.MyCaixaOpcao->SetAsString(QStringLiteral("2"));
    v.MyCaixaTp->SetAsString(QStringLiteral("1"));
    v.MyCaixaes->SetAsString(es);
    v.MyCaixaCodigoNota->SetAsString(Edit2->Text);
    v.MyCaixaCodigoFuncionario->SetAsFloat(999999);
    v.MyCaixaNomeFunciionario->SetAsString(Usuario);
    v.MyCaixaNomeFuncionario->SetAsString(Usuario);
    v.MyCaixaCodigoCliente->SetAsFloat(v.MyValescodigocliente->AsFloat());
    v.MyCaixaData->SetAsDateTime(Date());
    v.MyCaixaHora->SetAsString(TimeToStr(Now()));
    v.MyCaixaUsuario->SetAsString(Usuario);
    // The amount is read from the edit afresh for every column that takes it.
    if (credit)
        v.MyCaixaCredito->SetAsFloat(Round2(CurrencyEdit1->Value, 2));
    else
        v.MyCaixaDebito->SetAsFloat(Round2(CurrencyEdit1->Value, 2));
    v.MyCaixavalor->SetAsFloat(Round2(CurrencyEdit1->Value, 2));
    v.MyCaixaespecie->SetAsString(especie);
    v.MyCaixaCondicao->SetAsString(QStringLiteral("DINHEIRO"));
    v.MyCaixaNFCancelada->SetAsString(QStringLiteral("N"));
    v.MyCaixanfce->SetAsInteger(v.MyValesnf->AsInteger());
    v.MyCaixafilial->SetAsString(DM->tbFilialNomefilial->AsString());
    v.MyCaixacodigofilial->SetAsFloat(static_cast<double>(DM->tbFilialCodigofilial->AsInteger()));
    v.MyCaixatroco->SetAsFloat(0);
    v.MyCaixa->Post();
    v.MyCaixa->RefreshQuick(false);
}

bool TFrmBaixaVales::WriteSettlement(double amount) {
    TFrmVales& v = *FrmVales;
    const bool onCluster = PrepareClusterSettlement(*DM->MyConnection1);
    SettlementScope scope(*DM->MyConnection1, v.MyValescodigocliente->AsFloat());
    // The lock above is only this node's: on a cluster, two settlements of the customer on any nodes both
    // write this row, and only the first to be certified commits.
    if (onCluster)
        TakeCustomerTurn(*DM->MyConnection1, v.MyValescodigocliente->AsFloat());
    const CausalReads causal(*DM->MyConnection1, onCluster);

    // Read under the lock: a settlement of the same customer on another counter either finished before
    // (and the balance shows it) or waits for this one.
    v.MyVales01->Close();
    v.MyVales01->ParamByName(QStringLiteral("Mcodcliente"))->SetAsFloat(v.MyValescodigocliente->AsFloat());
    v.MyVales01->Open();
    const double balance = v.MyVales01->IsEmpty() ? 0.0 : Round2(v.MyVales01saldo->AsFloat(), 2);
    if (balance != amount)
        return false;

    if (!v.MyCaixa->Active())
        v.MyCaixa->Open();
    AppendCashRow(QStringLiteral("CREDITO"), QStringLiteral("E"), QStringLiteral("D.VALE TROCA ENTRADA"));
    AppendCashRow(QStringLiteral("DEBITO"), QStringLiteral("S"), QStringLiteral("D.VALE TROCA SAIDA"));

    // Still on the selected voucher: its chave's null goes to the debit row as it is.
    const bool voucherChaveNull = v.MyValeschave->IsNull();
    if (!v.MyVales->Active())
        v.MyVales->Open();
    v.MyVales->Append();
    v.MyValescodigonota->SetAsFloat(StrToFloat(Edit2->Text));
    v.MyValescodigofilial->SetAsFloat(v.MyCaixacodigofilial->AsFloat());
    v.MyValesdata->SetAsDateTime(v.MyCaixaData->AsDateTime());
    v.MyValescodigocliente->SetAsFloat(v.MyCaixaCodigoCliente->AsFloat());
    v.MyValesnomecliente->SetAsString(v.MyCaixaDescricao->AsString());
    v.MyValesdebito->SetAsFloat(v.MyCaixavalor->AsFloat());
    v.MyValesvalor->SetAsFloat(v.MyCaixavalor->AsFloat());
    if (voucherChaveNull)
        v.MyValeschave->Clear();
    else
        v.MyValeschave->SetAsString(MChave);
    v.MyValesnf->SetAsString(Mnotafiscal); // empty text leaves the column null
    v.MyValestiposaida->SetAsString(QStringLiteral("DINHEIRO"));
    v.MyValesbaixado->SetAsString(QStringLiteral("S"));
    v.MyValesdatapago->SetAsDateTime(Date());
    v.MyValeshora->SetAsString(TimeToStr(Now()));
    v.MyVales->Post();
    // From here until the commit is answered, a lost connection leaves it open whether the server stored
    // all this (tables without transactions keep each row as it is posted).
    debitOfUnansweredTry_ = v.MyValescontrole->AsInteger();
    v.MyVales->RefreshQuick(false);

    scope.Commit();
    debitOfUnansweredTry_.reset();
    return true;
}

bool TFrmBaixaVales::SettlementStored() {
    if (!storedDebit_ && debitOfUnansweredTry_) {
        if (DebitRowStored(*debitOfUnansweredTry_))
            storedDebit_ = debitOfUnansweredTry_;
        debitOfUnansweredTry_.reset();
    }
    return storedDebit_.has_value();
}

bool TFrmBaixaVales::DebitRowStored(std::int64_t controle) const {
    TMyQuery q(objectName(), QStringLiteral("DebitoGravado"), DM->MyConnection1.get());
    q.SQL.Add(
        QStringLiteral("SELECT controle FROM vales WHERE controle = :controle AND codigocliente = :cliente "
                       "AND tiposaida = 'DINHEIRO'"));
    q.ParamByName(QStringLiteral("controle"))->SetAsFloat(static_cast<double>(controle));
    q.ParamByName(QStringLiteral("cliente"))->SetAsFloat(FrmVales->MyValescodigocliente->AsFloat());
    q.Open();
    return !q.IsEmpty();
}

void TFrmBaixaVales::SpeedButton2Click(TObject* Sender) {
    (void)Sender;
    TFrmVales& v = *FrmVales;

    // This dialog's settlement is stored already and only its receipt failed, or an earlier press wrote it
    // and its commit was never answered but the server has it: the receipt is printed for it, and nothing
    // is paid a second time.
    if (SettlementStored()) {
        Mnotas = IntToStr(*storedDebit_);
        ImprimeRecibo001(Mnotas);
        Close();
        return;
    }

    MChave = v.MyValeschave->AsString();
    Mnotafiscal = v.MyValesnf->IsNull() ? QString() : v.MyValesnf->AsString();
    bool written = false;
    try {
        written = WriteSettlement(Round2(CurrencyEdit1->Value, 2));
    } catch (const EMySqlError& e) {
        if (!IsCertificationFailure(e))
            throw;
        // A settlement of this customer on another cluster node was certified first: all of this one was
        // rolled back, and the next "&Baixar" reads the balance again.
        debitOfUnansweredTry_.reset();
    }
    if (!written) {
        Application->MessageBox(
            QStringLiteral("O saldo deste cliente mudou desde a abertura da baixa. Feche esta "
                           "janela e faça a baixa novamente."),
            kAtencao, MB_ICONEXCLAMATION);
        return;
    }

    storedDebit_ = v.MyValescontrole->AsInteger();
    Mnotas = IntToStr(*storedDebit_);
    ImprimeRecibo001(Mnotas);
    Close();
}
