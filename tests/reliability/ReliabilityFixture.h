#pragma once
// The program as a shop runs it, started from Admin.ini, on a database of its own that it reaches only
// through a proxy that can kill, stall or stop the "server" (tests/support/CutProxy.h). Connection
// attempts and answers are given up after a short timeout instead of the stored 120 seconds. Every message
// box and error box is recorded; every statement the program sends is seen before it goes, so that a
// fault can strike exactly there.

#include "app/EntryPoints.h"
#include "platform/data/MyConnection.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/sys/CommandLine.h"
#include "platform/ui/Application.h"
#include "reports/UOpContasReceberInd.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "tests/support/CutProxy.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ReliabilityTest : public ::testing::Test {
public: // the cases of a table drive the fixture from outside
    // Seconds a connection attempt, or a wait for the server, lasts in these tests.
    static constexpr int kTimeout = 2;

    ReliabilityTest()
        : proxy(TestServer().port) {}

    void SetUp() override {
        db.exec("INSERT INTO filial (Codigofilial, Nomefilial) VALUES (3, 'LOJA CENTRO')");
        db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
        for (int c = 1; c <= 3; ++c) {
            const std::string code = std::to_string(c);
            db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (" + code + ", 'CLIENTE " + code +
                    "')");
            // Customer 1's credits are as the suite issues them, with a null debito; the others' carry 0.
            for (int v = 0; v < 2; ++v) {
                const std::string nota = std::to_string(c * 10 + v);
                db.exec("INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, "
                        "baixado) VALUES (" +
                        nota + ", " + code + ", 'CLIENTE " + code + "', CURDATE(), 12.5, " +
                        (c == 1 ? "NULL" : "0") + ", 'N')");
                db.exec(
                    "INSERT INTO itensvales (Codigonota, Data, Codigoproduto, Produto, Qt, Preco) VALUES (" +
                    nota + ", CURDATE(), 1, 'CAMISA', 1, 12.5)");
            }
        }
        settingsBytes = ("[LOCAL]\nPORTA=" + std::to_string(proxy.Port()) +
                         "\nSERVIDOR=127.0.0.1\nBANCO=" + db.name() + "\n")
                            .c_str();
        QFile settings(TDM::SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(settingsBytes);
        settings.close();
        std::vector<std::string> args{"vales", "SUITE", "CAIXA 1"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        InitCommandLine(static_cast<int>(argv.size()), argv.data());
    }

    void TearDown() override {
        proxy.Resume();
        proxy.Refuse(false);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<ReportPreviewWindow*>(w))
                preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Application->DestroyComponents();
        FrmVales = nullptr;
        DM = nullptr;
        TMyConnection::ClearPool();
        // No error the operator saw gives the database password away.
        const QString password = QString::fromStdString(TestServer().password);
        for (const MessageBoxCall& c : boxes.Calls())
            EXPECT_FALSE(c.text.contains(password) || c.caption.contains(password)) << c.text.toStdString();
        // The program only ever reads its settings file, whatever happened to its server.
        QFile settings(TDM::SettingsPath());
        EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(settings.readAll(), settingsBytes);
        settings.close();
        QFile::remove(TDM::SettingsPath());
    }

    // Start-up as the program's entry runs it, with the short timeout put in before the data module's
    // creation handler connects.
    void StartUp() {
        DM = new TDM(Application);
        DM->MyConnection1->ConnectionTimeout = kTimeout;
        DM->MyConnection1->SetStatementObserver([this](const QString& sql) {
            sent << sql;
            if (onStatement)
                onStatement(sql);
        });
        DM->DoCreate();
        Application->CreateForm(FrmVales);
        BindEntryPoints(FrmVales);
        FrmVales->Show();
    }

    // Lists the vouchers of names beginning with `name`, as the operator does with "Por &Nome".
    static void SearchByName(const QString& name) {
        FrmVales->edtLocalizar->Text = name;
        FrmVales->SpeedButton3->Click();
    }

    std::vector<MessageBoxCall> ErrorBoxes() const {
        std::vector<MessageBoxCall> out;
        for (const MessageBoxCall& c : boxes.Calls())
            if (c.isErrorBox)
                out.push_back(c);
        return out;
    }

    std::string Count(const std::string& table, const std::string& where = "1") {
        return *db.value("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }

    // The books of every customer: each debit voucher row has exactly its incoming and outgoing cash rows
    // of the same amount, no cash row lacks its debit row, nobody was paid more than the credit held.
    void ExpectBooksBalanced() {
        const std::string unmatchedDebit = "d.tiposaida = 'DINHEIRO' AND (SELECT COUNT(*) FROM caixa c WHERE "
                                           "c.CodigoCliente = d.codigocliente "
                                           "AND c.CodigoNota = CAST(d.codigonota AS CHAR) AND c.valor = "
                                           "d.debito AND ((c.Tipo = 'CREDITO' AND "
                                           "c.es = 'E') OR (c.Tipo = 'DEBITO' AND c.es = 'S'))) <> 2";
        EXPECT_EQ(Count("vales d", unmatchedDebit), "0")
            << Rows("SELECT d.controle, d.codigocliente, d.codigonota, "
                    "d.debito FROM vales d WHERE " +
                    unmatchedDebit)
            << Rows("SELECT CodigoCliente, CodigoNota, valor, Tipo, es "
                    "FROM caixa ORDER BY CodigoCliente, CodigoNota");
        const std::string strayCash = "NOT EXISTS (SELECT 1 FROM vales d WHERE d.tiposaida = 'DINHEIRO' AND "
                                      "d.codigocliente = c.CodigoCliente AND CAST(d.codigonota AS CHAR) = "
                                      "c.CodigoNota AND d.debito = c.valor)";
        EXPECT_EQ(Count("caixa c", strayCash), "0")
            << Rows("SELECT CodigoCliente, CodigoNota, valor, Tipo, es FROM caixa c WHERE " + strayCash);
        EXPECT_EQ(*db.value("SELECT COUNT(*) FROM (SELECT codigocliente FROM vales GROUP BY codigocliente "
                            "HAVING SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)) < -0.005) x"),
                  "0");
    }

    // Rows of a query as lines of text, for a failure's message.
    std::string Rows(const std::string& sql) {
        std::string out;
        for (const TestRow& row : db.rows(sql)) {
            out += '\n';
            for (const auto& cell : row)
                out += cell.value_or("NULL") + ' ';
        }
        return out;
    }

    TestDatabase db;
    CutProxy proxy;
    QByteArray settingsBytes;
    ScopedMessageBoxRecorder boxes;
    QStringList sent;
    // Called with every statement just before it goes to the server.
    std::function<void(const QString&)> onStatement;
};
