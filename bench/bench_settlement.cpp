// A settlement (the "&Baixa" entry and "&Baixar", up to the commit, without the receipt) on a shop with
// 10^6 rows in `vales` and in `caixa`, as a ratio to the same settlement on a shop with 10^3 rows in each,
// measured in the same run. The customers settled have the same few rows in both shops, so the ratio shows
// what the size of the tables costs. Also prints the statements one settlement sends.
//
//   bench_settlement [large rows] [settlements per shop]

#include "app/EntryPoints.h"
#include "bench/BenchData.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Application.h"
#include "settlement/UBaixaVales.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCustomer = 900001;

long CountOf(MYSQL* m, const std::string& sql) {
    BenchExec(m, sql);
    MYSQL_RES* r = mysql_store_result(m);
    MYSQL_ROW row = mysql_fetch_row(r);
    const long n = row && row[0] ? std::atol(row[0]) : 0;
    mysql_free_result(r);
    return n;
}

// A shop of `rows` vouchers and `rows` cash entries, plus `customers` customers of five vouchers each, one
// of them open, to be settled.
std::string PrepareShop(long rows, int customers) {
    const std::string name = "vb_settle_" + std::to_string(rows);
    EnsureBenchVales(name, rows, 20261211);
    MYSQL* m = BenchConnect(name);
    if (CountOf(m, "SELECT COUNT(*) FROM caixa") < rows) {
        std::fprintf(stderr, "generating %ld caixa rows in %s...\n", rows, name.c_str());
        BenchExec(m, "DELETE FROM caixa");
        BenchExec(
            m, "INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, Credito, Debito, valor, Tipo, "
               "Hora, especie, Condicao, es) SELECT seq, seq % 5000 + 1, CONCAT('CLIENTE ', seq % 5000), "
               "DATE('2023-01-01') + INTERVAL (seq % 1100) DAY, IF(seq % 2 = 0, seq % 300, NULL), "
               "IF(seq % 2 = 1, seq % 300, NULL), seq % 300, IF(seq % 2 = 0, 'CREDITO', 'DEBITO'), "
               "'10:00:00', 'VENDA', 'DINHEIRO', IF(seq % 2 = 0, 'E', 'S') FROM seq_1_to_" +
                   std::to_string(rows));
    }
    BenchExec(m, "DELETE FROM vales WHERE codigocliente >= " + std::to_string(kFirstCustomer));
    BenchExec(m, "DELETE FROM caixa WHERE CodigoCliente >= " + std::to_string(kFirstCustomer));
    for (int c = 0; c < customers; ++c) {
        const std::string code = std::to_string(kFirstCustomer + c);
        BenchExec(
            m, "INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado) "
               "SELECT seq, " +
                   code + ", 'BENCH " + code +
                   "', CURDATE(), 10 * seq, 0, IF(seq = 1, 'N', 'S') FROM seq_1_to_5");
    }
    mysql_close(m);
    return name;
}

struct Figures {
    std::vector<double> times;
    int statements = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Settles customers [first, first + count) of the shop, adding each one's time to `f`.
void Settle(const std::string& database, int first, int count, Figures& f) {
    const ServerAddress server = TestServer();
    DM = new TDM(nullptr);
    TMyConnection& c = *DM->MyConnection1;
    c.Server = QString::fromStdString(server.host);
    c.Port = static_cast<int>(server.port);
    c.Database = QString::fromStdString(database);
    c.Password = QString::fromStdString(server.password);
    c.Open();
    FrmVales = new TFrmVales(nullptr);
    FrmVales->DoCreate();
    BindEntryPoints(FrmVales);
    Usuario = QStringLiteral("BENCH");

    double start = 0, end = 0;
    int statements = 0;
    bool counting = false;
    c.SetStatementObserver([&](const QString& sql) {
        if (!counting)
            return;
        ++statements;
        if (sql.startsWith(QStringLiteral("SELECT RELEASE_LOCK"))) {
            end = NowMs();
            counting = false;
        }
    });
    ScopedMessageBoxRecorder boxes;
    ScopedModalHook hook([](TForm& form) { dynamic_cast<TFrmBaixaVales&>(form).SpeedButton2->Click(); });

    for (int i = first; i < first + count; ++i) {
        FrmVales->edtLocalizar->Text = QStringLiteral("BENCH %1").arg(kFirstCustomer + i);
        FrmVales->SpeedButton3->Click(); // the list: the customer's five vouchers, the open one first
        FrmVales->MyVales->First();
        while (FrmVales->MyValesbaixado->AsString() != QStringLiteral("N"))
            FrmVales->MyVales->Next();
        statements = 0;
        counting = true;
        start = NowMs();
        FrmVales->ToolButton2->Click();
        if (counting || !boxes.Calls().empty()) {
            std::fprintf(stderr, "settlement %d did not complete\n", i);
            std::exit(1);
        }
        f.times.push_back(end - start);
        f.statements = statements;
        std::vector<QPointer<QWidget>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreviewWindow*>(w))
                previews.emplace_back(w);
        for (const QPointer<QWidget>& w : previews)
            delete w.data();
        QApplication::processEvents();
    }
    delete FrmVales;
    FrmVales = nullptr;
    delete DM;
    DM = nullptr;
    TMyConnection::ClearPool();
}

} // namespace

int main(int argc, char** argv) {
    const long large = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int customers = argc > 2 ? std::atoi(argv[2]) : 45;
    const std::string small = PrepareShop(1000, customers);
    const std::string big = PrepareShop(large, customers);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // before the application object, which then uses it
    Application->Initialize(argc, argv);

    // The two shops take turns, so that whatever else the machine does weighs on both alike.
    Figures s, b;
    constexpr int kRounds = 3;
    const int perRound = customers / kRounds;
    for (int round = 0; round < kRounds; ++round) {
        Settle(small, round * perRound, perRound, s);
        Settle(big, round * perRound, perRound, b);
    }
    const double sm = Median(s.times), bm = Median(b.times);
    std::printf(
        "settlement, entry to commit (median of %zu each): %ld rows in vales and caixa %.1f ms, 1000 rows "
        "%.1f ms, ratio %.2f (goal <= 1.20)\n",
        b.times.size(), large, bm, sm, bm / sm);
    std::printf("statements a settlement sends, entry to commit: %d (on 1000 rows: %d)\n", b.statements,
                s.statements);
    std::fflush(stdout);
    Application->DestroyComponents();
    return 0;
}
