#pragma once
// The voucher window with the settlement wired as the program wires it, on a database of its own, with
// one branch and one store row. Vouchers are added with the columns the settlement reads.

#include "app/EntryPoints.h"
#include "settlement/UBaixaVales.h"
#include "tests/settlement/SettlementFixture.h"
#include "vouchers/UVales.h"

#include <QDate>

#include <functional>

class BaixaTest : public SettlementTest {
protected:
    struct Voucher {
        int nota = 1;
        std::optional<int> cliente = 7;
        QString nome = QStringLiteral("ANA");
        std::optional<double> credito = 10;
        std::optional<double> debito = 0; // as the suite issues credit vouchers
        std::optional<QString> baixado = QStringLiteral("N");
        std::optional<int> nf = std::nullopt;
        std::optional<QString> chave = std::nullopt;
    };

    void SetUp() override {
        SettlementTest::SetUp();
        db.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (3, 'LOJA CENTRO')");
        db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
        form_ = std::make_unique<TFrmVales>(nullptr);
        FrmVales = form_.get();
        FrmVales->DoCreate();
        BindEntryPoints(FrmVales);
        Usuario = QStringLiteral("OPERADOR"); // start-up takes it from the command line
        FrmVales->Show();
        sent.clear();
    }

    void TearDown() override {
        form_.reset();
        FrmVales = nullptr;
        SettlementTest::TearDown();
    }

    static std::string Num(const std::optional<double>& v) { return v ? std::to_string(*v) : "NULL"; }
    static std::string Num(const std::optional<int>& v) { return v ? std::to_string(*v) : "NULL"; }

    // Adds a voucher row and returns its key.
    int Add(const Voucher& v) {
        db.exec(
            "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado, nf, "
            "chave) VALUES (" +
            std::to_string(v.nota) + ", " + Num(v.cliente) + ", " + Text(v.nome) + ", CURDATE(), " +
            Num(v.credito) + ", " + Num(v.debito) + ", " + Text(v.baixado) + ", " + Num(v.nf) + ", " +
            Text(v.chave) + ")");
        return static_cast<int>(db.lastInsertId());
    }

    // Lists the vouchers of names beginning with `name` and stands on the one with key `controle`.
    void Select(const QString& name, int controle) {
        FrmVales->edtLocalizar->Text = name;
        FrmVales->SpeedButton3->Click();
        TMyQuery& q = *FrmVales->MyVales;
        for (q.First(); !q.Eof(); q.Next())
            if (FrmVales->MyValescontrole->AsInteger() == controle)
                return;
        FAIL() << "voucher " << controle << " is not in the list";
    }

    // Presses "&Baixa"; `inDialog` acts inside the settlement dialog if it opens.
    void PressBaixa(const std::function<void(TFrmBaixaVales&)>& inDialog = {}) {
        dialogOpened = false;
        ScopedModalHook hook([&](TForm& form) {
            auto* dialog = dynamic_cast<TFrmBaixaVales*>(&form);
            ASSERT_NE(dialog, nullptr);
            dialogOpened = true;
            if (inDialog)
                inDialog(*dialog);
        });
        FrmVales->ToolButton2->Click();
    }

    static void Baixar(TFrmBaixaVales& dialog) { dialog.SpeedButton2->Click(); }

    std::string Count(const std::string& table, const std::string& where = "1") {
        return *db.value("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }

    // Texts and captions of the message boxes shown (error boxes left out).
    std::vector<std::pair<QString, QString>> Messages() const {
        std::vector<std::pair<QString, QString>> out;
        for (const MessageBoxCall& c : boxes.Calls())
            if (!c.isErrorBox) {
                EXPECT_EQ(c.flags, 48) << c.text.toStdString();
                out.emplace_back(c.text, c.caption);
            }
        return out;
    }

    static std::string Today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

    bool dialogOpened = false;

private:
    std::unique_ptr<TFrmVales> form_;
};

inline const QString kNoBalance = QStringLiteral("Não Existe Saldo para Este Cliente!!!");
inline const QString kNotOpen =
    QStringLiteral("Já foi Gerado Lançamentos no Caixa ou Lançamento Selecionado e Debito !!!");
inline const QString kNotOpenCaption = QStringLiteral("Zubra Sistemas, Atenção !!!");
inline const QString kBalanceChanged = QStringLiteral(
    "O saldo deste cliente mudou desde a abertura da baixa. Feche esta janela e faça a baixa novamente.");
