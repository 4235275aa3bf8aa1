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

} // namespace
