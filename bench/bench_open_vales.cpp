// Opening the voucher list over a large table, against a bare Connector/C loop fetching the same statement
// in the same run. The client-side order of the list has a bench of its own, bench_sort.

#include "bench/BenchData.h"
#include "platform/data/MyConnection.h"
#include "platform/data/MyQuery.h"
#include "tests/support/TestDatabase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The same database name goes to EnsureBenchVales, BareFetch and the TMyQuery connection, so both
// sides read the one generated table.
const char* kDatabase = "vb_vales";
const char* kStatement = "Select * from vales";

// The voucher list's thirty fields, as the main window declares them.
void DeclareValesFields(TMyQuery& q) {
    q.AddField<TAutoIncField>("controle");
    q.AddField<TFloatField>("contador");
    q.AddField<TFloatField>("codigonota");
    q.AddField<TFloatField>("codigonota01");
    q.AddField<TDateField>("data");
    q.AddField<TDateField>("datapago");
    q.AddField<TFloatField>("codigocliente");
    q.AddField<TStringField>("nomecliente", 50);
    q.AddField<TFloatField>("credito");
    q.AddField<TStringField>("pago", 1);
    q.AddField<TFloatField>("codigofilial");
    q.AddField<TStringField>("filial", 50);
    q.AddField<TStringField>("hora", 15);
    q.AddField<TStringField>("InfAdic", 1000);
    q.AddField<TStringField>("Cancelamento", 1);
    q.AddField<TStringField>("usuario", 50);
    q.AddField<TIntegerField>("CodTipoNotaFiscal");
    q.AddField<TStringField>("TipoNotaFiscal", 5);
    q.AddField<TIntegerField>("nf");
    q.AddField<TIntegerField>("serienf");
    q.AddField<TStringField>("horanf", 10);
    q.AddField<TDateField>("datanf");
    q.AddField<TStringField>("chave", 50);
    q.AddField<TStringField>("protocolo", 15);
    q.AddField<TFloatField>("debito");
    q.AddField<TMemoField>("obs");
    q.AddField<TFloatField>("valor");
    q.AddField<TStringField>("baixado", 1);
    q.AddField<TStringField>("tiposaida", 15);
    q.AddField<TDateTimeField>("dataproc");
}

// ms is the wall time from sending the statement to freeing the result; bytes is the change in
// BytesSent across that span, which main reports as bytes received.
struct Baseline {
    double ms;
    unsigned long long bytes;
};

// Connecting happens before the clock starts, so only the query and the row reads are timed.
// mysql_use_result streams the rows instead of storing them client-side.
Baseline BareFetch() {
    MYSQL* m = BenchConnect(kDatabase);
    Baseline b{};
    const unsigned long long before = BytesSent(m);
    const double t0 = NowMs();
    mysql_query(m, kStatement);
    MYSQL_RES* r = mysql_use_result(m);
    unsigned long long touched = 0;
    while (mysql_fetch_row(r)) {
        const unsigned long* len = mysql_fetch_lengths(r);
        // Adding up the first column's length makes each row's data get touched; a zero total only
        // prints a warning and does not stop the bench.
        touched += len[0];
    }
    mysql_free_result(r);
    b.ms = NowMs() - t0;
    b.bytes = BytesSent(m) - before;
    if (touched == 0)
        std::fprintf(stderr, "warning: empty result\n");
    mysql_close(m);
    return b;
}

// Sorts its own by-value copy and needs at least one value. With an even count it takes the upper
// middle: {5, 9, 7, 3} sorts to {3, 5, 7, 9}, and index 2 gives 7.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // By default the bench uses a million rows and three runs.
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // The table is filled before any timing, so generating it is never measured.
    EnsureBenchVales(kDatabase, rows, 20261211);

    const ServerAddress server = TestServer();
    TMyConnection connection;
    connection.Server = QString::fromStdString(server.host);
    connection.Port = static_cast<int>(server.port);
    connection.Database = kDatabase;
    connection.Password = QString::fromStdString(server.password);

    std::vector<double> bare, ours;
    unsigned long long received = 0;
    std::size_t held = 0;
    long long residentGrowth = 0;
    // Each run does the bare fetch and then TMyQuery. Times are kept for the medians, but
    // received, held and residentGrowth keep only the last run's values.
    for (int run = 0; run < runs; ++run) {
        const Baseline b = BareFetch();
        bare.push_back(b.ms);
        received = b.bytes;

        // Resident size is taken before the query object is built, so the growth includes the
        // query and every row it holds after Open.
        const long long rssBefore = ResidentBytes();
        TMyQuery q("FrmVales", "MyVales", &connection);
        DeclareValesFields(q);
        q.SQL.SetText(kStatement);
        const double t0 = NowMs();
        q.Open();
        ours.push_back(NowMs() - t0);
        held = q.BytesHeld();
        residentGrowth = ResidentBytes() - rssBefore;
        // A short or long read exits with status 1 before anything is printed.
        if (q.RecordCount() != rows) {
            std::fprintf(stderr, "expected %ld rows, got %d\n", rows, q.RecordCount());
            return 1;
        }
    }

    const double bareMs = Median(bare), oursMs = Median(ours);
    std::printf("rows: %ld, statement: %s, runs: %d (medians)\n", rows, kStatement, runs);
    // The ratio is query time over bare time: 1300 ms against 1000 ms gives 1.30, exactly at the
    // goal.
    std::printf("open: bare Connector/C fetch %.0f ms, TMyQuery.Open %.0f ms, ratio %.2f (goal <= 1.30)\n",
                bareMs, oursMs, oursMs / bareMs);
    // 150 MiB held against 100 MiB received gives 1.50.
    std::printf("memory: bytes received %.1f MiB, bytes held %.1f MiB, ratio %.2f (goal <= 1.50); "
                "resident growth %.1f MiB\n",
                received / 1048576.0, held / 1048576.0,
                static_cast<double>(held) / static_cast<double>(received), residentGrowth / 1048576.0);
    return 0;
}
