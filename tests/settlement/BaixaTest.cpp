/*
 * Drives the settlement through the voucher window. Each test adds rows with Add, stands the list
 * on one with Select and presses "&Baixa". Inside the modal dialog it presses "&Baixar" or clicks
 * the close panel. It then checks the cash register, the new DINHEIRO debit row, the marks on the
 * selected voucher and the message boxes shown. `sent`, which the fixture empties after start-up,
 * holds the statements the program sent, so tests can check how caixa is queried and how the undo
 * is written. The cases cover the refusals and their order, null and rounded amounts, locale
 * formatting, and other counters changing rows while the dialog is open.
 */
#include "tests/settlement/BaixaFixture.h"

#include "platform/sys/DateTime.h"
#include "platform/sys/Regional.h"

#include <QTest>

#include <algorithm>

namespace {

using Row = std::vector<std::optional<std::string>>;
// The spelling for a NULL column in an expected Row.
const std::optional<std::string> kNull = std::nullopt;

TEST_F(BaixaTest, PaysTheCustomersWholeBalanceAndWritesEveryColumn) {
    // The selected voucher: its nf 555 and chave CH-1 must reach the cash rows and the debit row.
    const int v1 = Add({.nota = 101, .credito = 50.456, .nf = 555, .chave = QStringLiteral("CH-1")});
    const int v2 = Add({.nota = 102, .credito = 20});
    // An earlier debit with a null credito: the balance counts the null as 0 and subtracts the 10.
    Add({.nota = 100, .credito = std::nullopt, .debito = 10, .baixado = QStringLiteral("S")});
    // Another customer's credit, which must stay out of ANA's balance.
    Add({.nota = 300, .cliente = 8, .nome = QStringLiteral("BRUNO"), .credito = 99});
    Select("ANA", v1);

    PressBaixa([&](TFrmBaixaVales& d) {
        EXPECT_EQ(d.Edit1->Text(), QString::number(v1));
        EXPECT_EQ(d.Edit2->Text(), "101");
        EXPECT_EQ(d.Edit3->Text(), "ANA");
        EXPECT_DOUBLE_EQ(d.CurrencyEdit1->Value, 50.456 + 20 - 10); // the balance, not the voucher's credit
        EXPECT_TRUE(d.CurrencyEdit1->ReadOnly);
        // The voucher is marked before the dialog opens.
        EXPECT_EQ(Count("vales", "controle = " + std::to_string(v1) + " AND baixado = 'S' AND datapago = '" +
                                     Today() + "'"),
                  "1");
        Baixar(d);
    });
    ASSERT_TRUE(dialogOpened);
    // The customer's other open voucher stays unmarked, although its 20 was paid inside the
    // balance.
    EXPECT_EQ(Count("vales", "controle = " + std::to_string(v2) + " AND baixado = 'N' AND datapago IS NULL"),
              "1");

    const auto cash = db.rows(
        "SELECT Tipo, Descricao, Opcao, Tp, es, CodigoNota, CodigoFuncionario, NomeFunciionario, "
        "NomeFuncionario, "
        "CodigoCliente, Data, Usuario, Credito, Debito, valor, especie, Condicao, NFCancelada, nfce, filial, "
        "codigofilial, troco, Turno, chave, fechado, Numero, obs, apaga, dataproc, Hora IS NOT NULL "
        "FROM caixa ORDER BY Controle");
    const std::string today = Today();
    // 60.456 is stored as 60.46 in Credito and valor; the last column is the Hora IS NOT NULL
    // test, read as "1".
    const Row credit = {
        "CREDITO",  "ANA", "2",   "1",           "E",     "101", "999999", "OPERADOR",
        "OPERADOR", "7",   today, "OPERADOR",    "60.46", kNull, "60.46",  "D.VALE TROCA ENTRADA",
        "DINHEIRO", "N",   "555", "LOJA CENTRO", "3",     "0",   kNull,    kNull,
        kNull,      kNull, kNull, kNull,         kNull,   "1"};
    // The debit row differs from the credit row only in Tipo, es, the side the amount sits on, and
    // especie.
    Row debit = credit;
    debit[0] = "DEBITO";
    debit[4] = "S";
    debit[12] = kNull;
    debit[13] = "60.46";
    debit[15] = "D.VALE TROCA SAIDA";
    ASSERT_EQ(cash.size(), 2u);
    EXPECT_EQ(cash[0], credit);
    EXPECT_EQ(cash[1], debit);

    const auto rows =
        db.rows("SELECT controle, codigonota, codigofilial, data, codigocliente, nomecliente, debito, "
                "valor, chave, nf, tiposaida, baixado, datapago, credito, filial, usuario, "
                "hora IS NOT NULL FROM vales WHERE tiposaida = 'DINHEIRO'");
    ASSERT_EQ(rows.size(), 1u);
    // The debit row's key is generated, so it is taken from the result and then compared with
    // itself.
    const std::string key = *rows[0][0];
    EXPECT_EQ(rows[0], (Row{key, "101", "3", today, "7", "ANA", "60.46", "60.46", "CH-1", "555", "DINHEIRO",
                            "S", today, kNull, kNull, kNull, "1"}));

    // The list stands on the new row; the receipt is for it and its preview stays open; the dialog is gone.
    EXPECT_EQ(FrmVales->MyValescontrole->AsInteger(), std::stoi(key));
    // Mnotas, MChave and Mnotafiscal carry what the receipt is for: the new row's key and the
    // selected voucher's chave and nf.
    EXPECT_EQ(Mnotas, QString::fromStdString(key));
    EXPECT_EQ(MChave, "CH-1");
    EXPECT_EQ(Mnotafiscal, "555");
    EXPECT_EQ(OpenPreviews().size(), 1u);
    // The dialog object is destroyed and its global pointer is cleared.
    EXPECT_EQ(LiveForms<TFrmBaixaVales>(), 0);
    EXPECT_EQ(FrmBaixaVales, nullptr);
    EXPECT_TRUE(Messages().empty());

    // Nothing read grows with the shop: the cash register is never fetched, only appended to and re-read
    // by key; the balance sums one customer's rows.
    for (const QString& s : sent) {
        // Only the SELECTs that mention caixa are checked; the inserts into it may carry any text.
        if (s.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
            s.contains(QStringLiteral("caixa"), Qt::CaseInsensitive)) {
            EXPECT_TRUE(s.contains(QStringLiteral("1 = 0")) || s.contains(QStringLiteral("= ?")))
                << s.toStdString();
        }
    }
}

TEST_F(BaixaTest, RefusalsComeInTheirOrderAndWriteNothing) {
    struct Case {
        const char* what;
        Voucher voucher;
        QString message;
        QString caption;
    };
    // Each case breaks one rule and must get that rule's message. Lower-case 'n', an empty mark, a
    // null mark, zero credit and null credit each refuse as not open.
    const Case cases[] = {
        // No balance row is the first test: a customer-less voucher is looked up as customer 0.
        {"no customer code",
         {.cliente = std::nullopt, .nome = QStringLiteral("SEM")},
         kNoBalance,
         QStringLiteral("Atenção")},
        {"settled", {.baixado = QStringLiteral("S")}, kNotOpen, kNotOpenCaption},
        {"lower-case n", {.baixado = QStringLiteral("n")}, kNotOpen, kNotOpenCaption},
        {"empty mark", {.baixado = QString("")}, kNotOpen, kNotOpenCaption},
        {"null mark", {.baixado = std::nullopt}, kNotOpen, kNotOpenCaption},
        {"no credit", {.credito = 0}, kNotOpen, kNotOpenCaption},
        {"null credit", {.credito = std::nullopt, .debito = 5}, kNotOpen, kNotOpenCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty vales table, so the lookups see only that case's row.
        db.exec("DELETE FROM vales");
        const int key = Add(c.voucher);
        Select(c.voucher.nome, key);
        // Counting from here keeps earlier cases' boxes out of this case's check.
        const std::size_t before = boxes.Calls().size();
        PressBaixa();
        EXPECT_FALSE(dialogOpened);
        ASSERT_EQ(boxes.Calls().size(), before + 1);
        EXPECT_EQ(boxes.Calls().back().text, c.message);
        EXPECT_EQ(boxes.Calls().back().caption, c.caption);
        EXPECT_EQ(boxes.Calls().back().flags, 48);
        // No voucher got a payment date and no cash row was written: the refusal came before any
        // marking.
        EXPECT_EQ(Count("vales", "datapago IS NOT NULL"), "0");
        EXPECT_EQ(Count("caixa"), "0");
    }
}

TEST_F(BaixaTest, BeforeAnySearchCustomerZeroIsLookedUp) {
    // The table is empty and no search was done, so customer 0 is looked up and has no balance
    // row.
    PressBaixa();
    Add({.nota = 5, .cliente = 0, .nome = QStringLiteral("BALCAO")});
    // Customer 0 now has a row, so the balance check passes and the refusal moves on to the
    // open-voucher check.
    PressBaixa();
    EXPECT_FALSE(dialogOpened);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, kNoBalance);
    EXPECT_EQ(messages[1].first, kNotOpen);
    EXPECT_EQ(Count("vales", "datapago IS NOT NULL"), "0");
}

TEST_F(BaixaTest, TheCloseBoxGivesTheVoucherBackWhatItHeldAndASecondBaixaOpensTheDialog) {
    struct Case {
        const char* what;
        std::optional<std::string> datapago; // before the marking
    };
    // The undo must restore an earlier datapago, not merely clear it.
    const Case cases[] = {{"never paid", std::nullopt}, {"a date from an earlier mistake", "2020-01-02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM vales");
        const int key = Add({.nota = 9, .credito = 30, .debito = std::nullopt});
        if (c.datapago)
            db.exec("UPDATE vales SET datapago = '" + *c.datapago +
                    "' WHERE controle = " + std::to_string(key));
        Select("ANA", key);
        PressBaixa([](TFrmBaixaVales& d) {
            EXPECT_EQ(d.CurrencyEdit1->Value, 30.0);
            // Clicking Panel2 closes the dialog without settling.
            QTest::mouseClick(d.Panel2, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogOpened);
        EXPECT_EQ(LiveForms<TFrmBaixaVales>(), 0);
        // baixado returns to 'N' and datapago to what it held before, whether null or the earlier
        // date.
        EXPECT_EQ(db.rows("SELECT baixado, datapago FROM vales WHERE controle = " + std::to_string(key)),
                  (std::vector<Row>{{"N", c.datapago}}));
        EXPECT_EQ(Count("caixa"), "0");
        // The window shows the row as it is again.
        EXPECT_EQ(FrmVales->MyValescontrole->AsInteger(), key);
        EXPECT_EQ(FrmVales->MyValesbaixado->AsString(), "N");
        EXPECT_EQ(FrmVales->MyValesdatapago->IsNull(), !c.datapago.has_value());
        // The undo is one conditional statement: it holds only while the row bears this dialog's marking.
        const auto undo = std::find_if(sent.begin(), sent.end(), [](const QString& s) {
            return s.startsWith(QStringLiteral("UPDATE vales SET baixado"));
        });
        ASSERT_NE(undo, sent.end());
        // The WHERE carries this dialog's own marking, so a row someone changed meanwhile is not
        // matched.
        EXPECT_TRUE(undo->contains(QStringLiteral("baixado = 'S' AND datapago = ")));
        // Emptied so that the next case finds its own undo statement first.
        sent.clear();

        // After the close the voucher is open again, so a second press opens the dialog and
        // settles 30.
        PressBaixa(Baixar);
        EXPECT_TRUE(dialogOpened);
        EXPECT_EQ(Count("caixa", "valor = 30"), "2");
        EXPECT_EQ(Count("vales",
                        "controle = " + std::to_string(key) + " AND baixado = 'S' AND datapago = CURDATE()"),
                  "1");
        // The cash rows are cleared so that the next case's count of 2 sees only its own rows.
        db.exec("DELETE FROM caixa");
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BaixaTest, TheUndoLeavesAloneAVoucherAnotherCounterChangedMeanwhile) {
    const int key = Add({.nota = 9, .credito = 30});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        // Another counter changes the date while the dialog is open, so the conditional undo no
        // longer matches the row.
        db.exec("UPDATE vales SET datapago = '2020-01-02' WHERE controle = " + std::to_string(key));
        QTest::mouseClick(d.Panel2, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogOpened);
    // The row keeps the other counter's values: 'S' and its date.
    EXPECT_EQ(db.rows("SELECT baixado, datapago FROM vales WHERE controle = " + std::to_string(key)),
              (std::vector<Row>{{"S", "2020-01-02"}}));
    // The list was re-read and shows those values too.
    EXPECT_EQ(FrmVales->MyValesbaixado->AsString(), "S");
    EXPECT_EQ(FrmVales->MyValesdatapago->AsDateTime(), EncodeDate(2020, 1, 2));
    EXPECT_TRUE(Messages().empty());
}

// The balance counts a null amount as 0: the suite issues credit rows with a null debito, so a customer
// never settled before has nothing but nulls on the debit side.
TEST_F(BaixaTest, EveryCustomerIsPaidTheWholeBalanceWhateverAmountsAreNull) {
    using Amounts = std::vector<std::pair<std::optional<double>, std::optional<double>>>;
    struct Case {
        const char* what;
        Amounts others; // the customer's rows beside the selected voucher
        std::optional<double> credito;
        std::optional<double> debito;
        const char* paid; // nullptr: refused, with `refusal`
        QString refusal = {};
    };
    // Paid amounts: 12.25 + 0.5 + 1000.5 = 1013.25, whether debito is null or 0; 40 - 40 + 7 + 3 =
    // 10; and with null credits 0 - 2.5 + 20 = 17.5. A selected voucher with all amounts null
    // refuses as not open, and one with no customer code finds no balance row.
    const Case cases[] = {
        {"credits with null debito",
         {{12.25, std::nullopt}, {0.5, std::nullopt}},
         1000.5,
         std::nullopt,
         "1013.25"},
        {"credits with 0 debito", {{12.25, 0}, {0.5, 0}}, 1000.5, 0, "1013.25"},
        {"credits and an earlier settlement",
         {{40, std::nullopt}, {std::nullopt, 40}, {7, std::nullopt}},
         3,
         std::nullopt,
         "10"},
        {"a row with null credito",
         {{std::nullopt, std::nullopt}, {std::nullopt, 2.5}},
         20,
         std::nullopt,
         "17.5"},
        {"all amounts null", {{std::nullopt, std::nullopt}}, std::nullopt, std::nullopt, nullptr, kNotOpen},
        {"no row (no customer code)", {}, 15, std::nullopt, nullptr, kNoBalance},
    };
    // Incremented for each case, so each case has its own customer, name and balance, untouched by
    // earlier cases' rows.
    int cliente = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++cliente;
        const QString name = QStringLiteral("CLIENTE %1").arg(cliente);
        // Only the no-balance case leaves the selected voucher without a customer code.
        const bool noRow = c.refusal == kNoBalance;
        // The other rows are marked settled, so only the selected voucher is open.
        for (const auto& [credito, debito] : c.others)
            Add({.nota = cliente,
                 .cliente = cliente,
                 .nome = name,
                 .credito = credito,
                 .debito = debito,
                 .baixado = QStringLiteral("S")});
        const int key = Add({.nota = cliente,
                             .cliente = noRow ? std::nullopt : std::optional(cliente),
                             .nome = name,
                             .credito = c.credito,
                             .debito = c.debito});
        Select(name, key);
        const std::size_t before = boxes.Calls().size();
        // Stays -1 when the dialog never opens.
        double shown = -1;
        PressBaixa([&](TFrmBaixaVales& d) {
            shown = d.CurrencyEdit1->Value;
            Baixar(d);
        });
        const std::string cash = "CodigoCliente = " + std::to_string(cliente);
        const std::string debit =
            "codigocliente = " + std::to_string(cliente) + " AND tiposaida = 'DINHEIRO'";
        if (!c.paid) {
            EXPECT_FALSE(dialogOpened);
            ASSERT_EQ(boxes.Calls().size(), before + 1);
            EXPECT_EQ(boxes.Calls().back().text, c.refusal);
            EXPECT_EQ(Count("caixa", cash), "0");
            EXPECT_EQ(Count("vales", debit), "0");
            continue;
        }
        ASSERT_TRUE(dialogOpened);
        // boxes counts every box, error boxes included, so a settlement that succeeds shows none
        // at all.
        EXPECT_EQ(boxes.Calls().size(), before) << "no message";
        EXPECT_DOUBLE_EQ(shown, std::stod(c.paid));
        EXPECT_EQ(Count("caixa", cash + " AND valor = " + c.paid), "2");
        EXPECT_EQ(Count("vales", debit + " AND debito = " + c.paid + " AND valor = " + c.paid), "1");
        // Rounded to two places, then compared with "0.00".
        EXPECT_EQ(*db.value("SELECT ROUND(SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)), 2) FROM vales "
                            "WHERE codigocliente = " +
                            std::to_string(cliente)),
                  "0.00");
    }
}

TEST_F(BaixaTest, ZeroAndNegativeBalancesAreSettledAsTheyAre) {
    struct Case {
        const char* what;
        double credit;
        double debit;
        const char* amount;
    };
    const Case cases[] = {
        {"zero", 10, 10, "0"}, {"negative", 10, 25.004, "-15"}, {"rounded", 10.125, 0, "10.13"}};
    int cliente = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++cliente;
        const QString name = QStringLiteral("CLIENTE %1").arg(cliente);
        const int key = Add({.nota = cliente, .cliente = cliente, .nome = name, .credito = c.credit});
        Add({.nota = cliente,
             .cliente = cliente,
             .nome = name,
             .credito = 0,
             .debito = c.debit,
             .baixado = QStringLiteral("S")});
        Select(name, key);
        PressBaixa(Baixar);
        const std::string where = "CodigoCliente = " + std::to_string(cliente);
        // Two cash rows per case, credit and debit, each carrying the rounded amount.
        EXPECT_EQ(Count("caixa", where + " AND valor = " + c.amount), "2");
        // A voucher without an invoice or key: nfce 0 in the cash rows, no nf and no chave in the debit row.
        EXPECT_EQ(Count("caixa", where + " AND nfce = 0"), "2");
        EXPECT_EQ(
            Count("vales", "codigocliente = " + std::to_string(cliente) +
                               " AND tiposaida = 'DINHEIRO' AND nf IS NULL AND chave IS NULL AND debito = " +
                               c.amount),
            "1");
    }
    EXPECT_TRUE(Messages().empty());
}

// The cash register's time column holds 10 characters, which the operator's long time format may pass (under
// en_US "10:05:09 AM" from ten o'clock; under ta_IN at every hour): the settlement is stored all the same,
// with the time cut to the column, as the suite's other programs leave it.
TEST_F(BaixaTest, ATimeLongerThanTheCashColumnIsCutAndTheSettlementStored) {
    const ScopedFormatSettings tamil(QLocale(QLocale::Tamil, QLocale::India));
    const QString now = TimeToStr(Now());
    // Guards the premise: with a time of 10 characters or fewer, the test would prove nothing.
    ASSERT_GT(now.size(), 10) << now.toStdString();
    const int key = Add({.nota = 40, .credito = 25});
    Select("ANA", key);
    PressBaixa(Baixar);
    EXPECT_TRUE(Messages().empty());
    const auto hours = db.rows("SELECT Hora FROM caixa");
    ASSERT_EQ(hours.size(), 2u);
    for (const auto& hour : hours)
        EXPECT_EQ(QString::fromStdString(hour[0].value_or("")).size(), 10);
    // The debit voucher row was still written, so cutting the time did not stop the settlement.
    EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO' AND debito = 25"), "1");
}

TEST_F(BaixaTest, AfterASettlementAnotherOpenVoucherOfTheCustomerSettlesZero) {
    // Two open credits: the first settlement pays 12.5 + 7.5 = 20 and marks only the first
    // voucher.
    const int first = Add({.nota = 1, .credito = 12.5});
    const int second = Add({.nota = 2, .credito = 7.5});
    Select("ANA", first);
    PressBaixa(Baixar);
    Select("ANA", second);
    PressBaixa([](TFrmBaixaVales& d) {
        // The second voucher is still open, but the earlier debit row of 20 already balances both
        // credits, so the dialog shows 0.
        EXPECT_DOUBLE_EQ(d.CurrencyEdit1->Value, 0.0);
        Baixar(d);
    });
    EXPECT_EQ(Count("caixa", "valor = 20"), "2");
    // A zero settlement still writes both cash rows.
    EXPECT_EQ(Count("caixa", "valor = 0"), "2");
    EXPECT_EQ(*db.value("SELECT SUM(credito) - SUM(debito) FROM vales WHERE codigocliente = 7"), "0");
}

TEST_F(BaixaTest, VoucherNumberIsWrittenAsFloatToStrShowsIt) {
    // Each locale gets a fresh pair of tables, so the MIN below reads only that locale's rows.
    for (const char* locale : {"en_US", "pt_BR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        db.exec("DELETE FROM vales");
        db.exec("DELETE FROM caixa");
        const int key = Add({.nota = 1234567, .credito = 1234.5});
        Select("ANA", key);
        PressBaixa(Baixar);
        // CodigoNota must match the text FloatToStr gives for the number under the current default
        // locale.
        EXPECT_EQ(*db.value("SELECT MIN(CodigoNota) FROM caixa"), FloatToStr(1234567).toStdString());
        EXPECT_EQ(Count("vales", "codigonota = 1234567 AND tiposaida = 'DINHEIRO' AND debito = 1234.5"), "1");
    }
    // Restores the default locale so that later tests run under the system locale.
    QLocale::setDefault(QLocale::system());
}

TEST_F(BaixaTest, AVoucherMarkedByAnotherCounterSinceTheListWasReadIsRefused) {
    const int key = Add({.nota = 1, .credito = 10});
    Select("ANA", key);
    // Another counter marks the voucher after the list was read, while the list still shows it
    // open.
    db.exec("UPDATE vales SET baixado = 'S', datapago = '2020-01-02' WHERE controle = " +
            std::to_string(key));
    PressBaixa();
    EXPECT_FALSE(dialogOpened);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], std::make_pair(kNotOpen, kNotOpenCaption));
    EXPECT_EQ(Count("vales", "datapago = '2020-01-02'"), "1");
    EXPECT_EQ(Count("caixa"), "0");
    // The list shows what the other counter wrote.
    EXPECT_EQ(FrmVales->MyValesbaixado->AsString(), "S");
    // After the refusal the dataset is back in browse state, not left editing.
    EXPECT_EQ(FrmVales->MyVales->State(), TDataSetState::dsBrowse);
}

TEST_F(BaixaTest, ABalanceThatChangedWhileTheDialogWasOpenIsNotPaid) {
    const int key = Add({.nota = 1, .credito = 10});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        // The new credit moves the balance away from the 10 the dialog shows.
        Add({.nota = 2, .credito = 5}); // another counter issues a credit meanwhile
        Baixar(d);
        // The refusal keeps the dialog open, with no modal result, so only the close panel ends
        // it.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Count("caixa"), "0");
        EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO'"), "0");
        // The list stands on the voucher still, with nothing appended.
        EXPECT_EQ(FrmVales->MyValescontrole->AsInteger(), key);
        // Closing through Panel2 runs the conditional undo on the voucher.
        QTest::mouseClick(d.Panel2, Qt::LeftButton);
    });
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], std::make_pair(kBalanceChanged, QStringLiteral("Atenção")));
    // No receipt preview opened, because nothing was settled.
    EXPECT_EQ(OpenPreviews().size(), 0u);
    // Nothing was stored: "X" leaves the voucher open again.
    EXPECT_EQ(Count("vales", "controle = " + std::to_string(key) + " AND baixado = 'N' AND datapago IS NULL"),
              "1");
    EXPECT_EQ(FrmVales->MyValesbaixado->AsString(), "N");
}

} // namespace
