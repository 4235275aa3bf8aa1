#include "tests/settlement/BaixaFixture.h"

#include "tests/support/CutProxy.h"

#include <QTest>

namespace {

// The program talks to the server through a proxy that cuts the connection just before the N-th statement
// of "&Baixar" would reach the server, for every N of a settlement.
class BaixaFaultTest : public BaixaTest {
protected:
    void SetUp() override {
        BaixaTest::SetUp();
        proxy_ = std::make_unique<CutProxy>(TestServer().port);
        TMyConnection& c = *DM->MyConnection1;
        c.Close();
        TMyConnection::ClearPool();
        c.Port = static_cast<int>(proxy_->Port());
        c.SetStatementObserver([this](const QString& sql) {
            sent << sql;
            if (counting_ && ++counted_ == cutAt_)
                proxy_->CutAll();
            // The server gets the commit and stores the settlement; its answer is lost on the way back.
            if (cutCommitAnswer_ && sql.startsWith(QStringLiteral("COMMIT"), Qt::CaseInsensitive)) {
                cutCommitAnswer_ = false;
                proxy_->CutInReply(0);
            }
            // Every read of the stored debit row for the receipt goes nowhere while this is set.
            if (cutReceipt_ && sql.contains(QStringLiteral("Where controle =?"))) {
                ++receiptCuts_;
                proxy_->CutAll();
            }
        });
        expectedErrorBoxes = 1000; // every cut shows its error; the test counts them itself
    }

    // Presses "&Baixar" once, cutting before its statement `cutAt` (0: no cut); returns how many statements
    // it sent.
    int BaixarCutting(TFrmBaixaVales& dialog, int cutAt) {
        counted_ = 0;
        cutAt_ = cutAt;
        counting_ = true;
        Baixar(dialog);
        counting_ = false;
        return counted_;
    }

    int ErrorBoxes() const {
        int n = 0;
        for (const MessageBoxCall& c : boxes.Calls())
            n += c.isErrorBox;
        return n;
    }

    std::unique_ptr<CutProxy> proxy_;
    bool cutCommitAnswer_ = false;
    bool cutReceipt_ = false;
    int receiptCuts_ = 0;
    bool counting_ = false;
    int counted_ = 0;
    int cutAt_ = 0;
};

TEST_F(BaixaFaultTest, ACutAtAnyStatementStoresAllOrNothingAndTheRetryPaysOnce) {
    // A clean settlement tells how many statements "&Baixar" sends.
    const int first = Add({.nota = 1, .cliente = 1, .nome = QStringLiteral("CLIENTE 001"), .credito = 10});
    Select(QStringLiteral("CLIENTE 001"), first);
    int statements = 0;
    PressBaixa([&](TFrmBaixaVales& d) { statements = BaixarCutting(d, 0); });
    ASSERT_EQ(Count("caixa"), "2");
    ASSERT_GE(statements, 10);
    EXPECT_EQ(ErrorBoxes(), 0);

    for (int n = 1; n <= statements; ++n) {
        SCOPED_TRACE("cut before statement " + std::to_string(n));
        const int cliente = 100 + n;
        const QString name = QStringLiteral("CLIENTE %1").arg(cliente);
        const int key = Add({.nota = cliente, .cliente = cliente, .nome = name, .credito = 25.5});
        Select(name, key);
        const std::string cash = "CodigoCliente = " + std::to_string(cliente);
        const std::string debit =
            "codigocliente = " + std::to_string(cliente) + " AND tiposaida = 'DINHEIRO'";
        const int errorsBefore = ErrorBoxes();
        const std::size_t messagesBefore = Messages().size();
        PressBaixa([&](TFrmBaixaVales& d) {
            BaixarCutting(d, n);
            EXPECT_EQ(proxy_->Cuts() > 0, true);
            const std::string cashRows = Count("caixa", cash);
            const std::string debitRows = Count("vales", debit);
            // All three rows or none.
            EXPECT_TRUE((cashRows == "0" && debitRows == "0") || (cashRows == "2" && debitRows == "1"))
                << cashRows << " cash rows, " << debitRows << " debit rows";
            if (d.ModalResult() == mrNone) {
                EXPECT_EQ(ErrorBoxes(), errorsBefore + 1);
                if (cashRows == "0") {
                    // The client forgot what the server took back: the list stands on the voucher again.
                    EXPECT_EQ(FrmVales->MyValescontrole->AsInteger(), key);
                    EXPECT_EQ(FrmVales->MyVales->RecordCount(), 1);
                    // The cash register holds, on the client, just the rows this counter stored.
                    if (FrmVales->MyCaixa->Active()) {
                        EXPECT_EQ(FrmVales->MyCaixa->RecordCount(), std::stoi(Count("caixa")));
                    }
                }
                Baixar(d); // the operator tries again
            }
            if (d.ModalResult() == mrNone) {
                // Already paid by the try whose answer was lost: refused, never paid twice.
                EXPECT_EQ(Messages().size(), messagesBefore + 1);
                QTest::mouseClick(d.Panel2, Qt::LeftButton);
            }
        });
        EXPECT_EQ(Count("caixa", cash + " AND valor = 25.5"), "2");
        EXPECT_EQ(Count("vales", debit + " AND debito = 25.5"), "1");
        EXPECT_EQ(LiveForms<TFrmBaixaVales>(), 0);
    }
}

// The settlement is stored, but the operator sees an error: the commit's answer was lost on its way
// back, or the receipt's read was cut after the commit. The next "&Baixar" finds the settlement stored,
// prints its receipt and closes the dialog, paying nothing a second time; also for a balance of 0.00,
// which a second try would otherwise pay again.
TEST_F(BaixaFaultTest, AStoredSettlementWhoseAnswerOrReceiptFailedIsPrintedByTheRetryAndPaidOnce) {
    struct Case {
        const char* what;
        bool lostCommitAnswer; // else the receipt's read is cut
        double balance;
    };
    const Case cases[] = {
        {"commit answer lost", true, 25.5},
        {"commit answer lost, zero balance", true, 0},
        {"receipt cut", false, 25.5},
        {"receipt cut, zero balance", false, 0},
    };
    int cliente = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++cliente;
        const QString name = QStringLiteral("CLIENTE %1").arg(cliente);
        // A balance of zero: an open voucher whose credit a debit row of the customer already took.
        const int key = Add({.nota = 10 + cliente,
                             .cliente = cliente,
                             .nome = name,
                             .credito = c.balance == 0 ? 8 : c.balance});
        if (c.balance == 0)
            db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, credito, debito, baixado) "
                    "VALUES (99, " +
                    std::to_string(cliente) + ", " + Text(name) + ", 0, 8, 'S')");
        Select(name, key);
        const std::string debit =
            "codigocliente = " + std::to_string(cliente) + " AND tiposaida = 'DINHEIRO'";
        const int errorsBefore = ErrorBoxes();
        const std::size_t messagesBefore = Messages().size();
        const std::size_t previewsBefore = OpenPreviews().size();
        TModalResult closedWith = mrNone;
        PressBaixa([&](TFrmBaixaVales& d) {
            if (c.lostCommitAnswer) {
                cutCommitAnswer_ = true;
                Baixar(d);
                EXPECT_FALSE(cutCommitAnswer_) << "no commit was sent";
            } else {
                cutReceipt_ = true;
                receiptCuts_ = 0;
                Baixar(d);
                cutReceipt_ = false;
                EXPECT_GT(receiptCuts_, 0) << "no receipt was read";
            }
            EXPECT_GE(ErrorBoxes(), errorsBefore + 1);
            EXPECT_EQ(d.ModalResult(), mrNone);
            EXPECT_EQ(Count("vales", debit), "1") << "the server stored the settlement";
            Baixar(d); // the operator tries again
            closedWith = d.ModalResult();
        });
        EXPECT_NE(closedWith, mrNone) << "the retry did not close the dialog";
        EXPECT_EQ(Messages().size(), messagesBefore) << "the retry was refused";
        EXPECT_EQ(OpenPreviews().size(), previewsBefore + 1) << "one receipt";
        EXPECT_EQ(Count("vales", debit), "1");
        EXPECT_EQ(Count("caixa", "CodigoCliente = " + std::to_string(cliente)), "2");
        // The receipt is the stored settlement's.
        EXPECT_EQ(Mnotas.toStdString(), *db.value("SELECT controle FROM vales WHERE " + debit));
    }
}

// "X" after a "&Baixar" that failed before anything was stored: the voucher is open again.
TEST_F(BaixaFaultTest, TheCloseBoxAfterAFailedBaixarLeavesTheVoucherOpen) {
    const int key = Add({.nota = 1, .credito = 10, .debito = std::nullopt});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        BaixarCutting(d, 1);
        EXPECT_EQ(ErrorBoxes(), 1);
        EXPECT_EQ(d.ModalResult(), mrNone);
        QTest::mouseClick(d.Panel2, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_EQ(Count("caixa"), "0");
    EXPECT_EQ(Count("vales", "controle = " + std::to_string(key) + " AND baixado = 'N' AND datapago IS NULL"),
              "1");
    EXPECT_EQ(FrmVales->MyValesbaixado->AsString(), "N");
}

// "X" after a "&Baixar" whose commit's answer was lost: the server is asked, has the settlement, and the
// voucher keeps its marking.
TEST_F(BaixaFaultTest, TheCloseBoxAfterALostCommitAnswerKeepsTheMarkingOfTheStoredSettlement) {
    const int key = Add({.nota = 1, .credito = 10, .debito = std::nullopt});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        cutCommitAnswer_ = true;
        Baixar(d);
        EXPECT_EQ(ErrorBoxes(), 1);
        EXPECT_EQ(d.ModalResult(), mrNone);
        QTest::mouseClick(d.Panel2, Qt::LeftButton);
    });
    EXPECT_EQ(ErrorBoxes(), 1) << "the close asked the server and found the settlement";
    EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO' AND debito = 10"), "1");
    EXPECT_EQ(
        Count("vales", "controle = " + std::to_string(key) + " AND baixado = 'S' AND datapago = CURDATE()"),
        "1");
    EXPECT_EQ(Count("caixa"), "2");
}

// The server goes away while the dialog is open: the marking cannot be undone, and the operator is told
// that the voucher stays marked and must be checked.
TEST_F(BaixaFaultTest, AnUndoThatFailsTellsTheOperatorTheVoucherStaysMarked) {
    const int key = Add({.nota = 1, .credito = 10, .debito = std::nullopt});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        proxy_->Refuse(true);
        proxy_->CutAll();
        QTest::mouseClick(d.Panel2, Qt::LeftButton);
    });
    proxy_->Refuse(false);
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(LiveForms<TFrmBaixaVales>(), 0);
    ASSERT_EQ(ErrorBoxes(), 1);
    const QString shown = boxes.Calls().back().text;
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("O vale não pôde ser desmarcado e continua marcado como pago. Confira "
                       "este vale.")))
        << shown.toStdString();
    EXPECT_EQ(
        Count("vales", "controle = " + std::to_string(key) + " AND baixado = 'S' AND datapago = CURDATE()"),
        "1");
    EXPECT_EQ(Count("caixa"), "0");
}

} // namespace
