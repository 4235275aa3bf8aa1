// The open balances and the settlements of a period on large tables.
//
// 1. "Saldos em Aberto" over 10^6 `vales` rows of 10^5 customers, laid out and written to PDF, against a
//    bare Connector/C fetch of the same statement plus the same texts drawn straight onto a QPdfWriter;
//    also pages per second, and the peak memory of the run as a ratio to the bytes fetched.
// 2. "Baixas no Periodo" with 10^5 settlements and their cash rows against the same report with 5 x 10^4
//    (twice the rows should cost twice the time), and the peak memory to the bytes fetched.
// Every figure is a median of the runs, timed in the same process.
//
//   bench_new_reports [vales rows] [customers] [settlements] [runs]

#include "bench/BenchData.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Application.h"
#include "reports/URptBaixasPeriodo.h"
#include "reports/URptSaldosAberto.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline's drawing: every text of every page at its place in its font, every rule drawn.
void DrawStraight(const PageModel& model, const QString& path) {
    constexpr int dpi = 1200;
    const double ppm = dpi / 25.4;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(
        QPageLayout(QPageSize(model.pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        const Page& page = model.pages[p];
        for (const PageLine& l : page.lines)
            painter.drawLine(l.from * ppm, l.to * ppm);
        for (const PageText& t : page.texts) {
            QFont font(t.font.family);
            font.setPointSizeF(t.font.pointSize);
            font.setBold(t.font.bold);
            painter.setFont(font);
            painter.drawText(QPointF(t.box.x() * ppm, (t.box.y() + t.font.pointSize * 0.32) * ppm), t.text);
        }
    }
}

// The baseline's fetch: the statement as the report sends it, its rows read by a bare loop; the bytes of
// every value are counted.
double BareFetchMs(const std::string& database, const std::string& statement, unsigned long long& rows,
                   unsigned long long& bytes) {
    MYSQL* m = BenchConnect(database);
    const double t0 = NowMs();
    if (mysql_query(m, statement.c_str()) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::exit(2);
    }
    MYSQL_RES* r = mysql_use_result(m);
    const unsigned columns = mysql_num_fields(r);
    rows = 0;
    bytes = 0;
    while (mysql_fetch_row(r)) {
        ++rows;
        const unsigned long* lengths = mysql_fetch_lengths(r);
        for (unsigned c = 0; c < columns; ++c)
            bytes += lengths[c];
    }
    mysql_free_result(r);
    const double ms = NowMs() - t0;
    mysql_close(m);
    return ms;
}

// The peak resident set from here on is measured from this point.
long long StartPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return ResidentBytes();
}
long long PeakBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kb = 0;
    while (status >> key)
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
    return kb * 1024;
}

void Connect(const TestDatabase& db) {
    const ServerAddress server = TestServer();
    TMyConnection& c = *DM->MyConnection1;
    c.Close();
    c.Server = QString::fromStdString(server.host);
    c.Port = static_cast<int>(server.port);
    c.Database = QString::fromStdString(db.name());
    c.Password = QString::fromStdString(server.password);
    c.Open();
}

// The statement with its date parameters written in as literals, for the bare fetch.
std::string Literal(QString sql, const std::vector<std::pair<QString, QString>>& days) {
    for (const auto& [name, day] : days)
        sql.replace(name, QStringLiteral("DATE'") + day + u'\'');
    return sql.toStdString();
}

struct Run {
    double ours = 0;   // statement, rows, layout and PDF
    double layout = 0; // of which up to the layout
    double open = 0;   // of which the statement and its rows
    double fetch = 0;  // the bare fetch alone
    double bare = 0;   // bare fetch plus straight drawing
    int pages = 0;
    long long peak = 0; // resident growth at the peak of our run
    unsigned long long bytes = 0;
    unsigned long long rows = 0;
    long long pdfBytes = 0;
    long long straightBytes = 0;
};

template <class Open>
Run Measure(TQuickRep& quickRep, const std::string& database, const std::string& statement, Open open,
            int runs, const QString& folder) {
    const QString ours = folder + QStringLiteral("/ours.pdf");
    const QString straight = folder + QStringLiteral("/straight.pdf");
    // Fonts and metrics are loaded once by either side; neither is timed cold.
    open();
    quickRep.Prepare();
    WritePdf(quickRep.PreparedPages(), ours);
    DrawStraight(quickRep.PreparedPages(), straight);

    Run result;
    std::vector<double> whole, layout, bare, opened, fetched;
    for (int run = 0; run < runs; ++run) {
        const double b0 = NowMs();
        fetched.push_back(BareFetchMs(database, statement, result.rows, result.bytes));
        DrawStraight(quickRep.PreparedPages(), straight);
        bare.push_back(NowMs() - b0);

        ForgetTextWidths();
        const long long before = StartPeak();
        const double t0 = NowMs();
        open();
        opened.push_back(NowMs() - t0);
        quickRep.Prepare();
        const double t1 = NowMs();
        WritePdf(quickRep.PreparedPages(), ours);
        whole.push_back(NowMs() - t0);
        layout.push_back(t1 - t0);
        result.peak = std::max(result.peak, PeakBytes() - before);
    }
    result.ours = Median(whole);
    result.layout = Median(layout);
    result.bare = Median(bare);
    result.open = Median(opened);
    result.fetch = Median(fetched);
    result.pages = quickRep.PreparedPages().PageCount();
    result.pdfBytes = QFileInfo(ours).size();
    result.straightBytes = QFileInfo(straight).size();
    return result;
}

void Print(const char* what, const Run& r) {
    std::printf("%s: %llu lines, %d pages, %llu bytes fetched\n", what, r.rows, r.pages, r.bytes);
    std::printf("  bare fetch + straight drawing: %.1f ms (%lld bytes of PDF), of which the fetch %.1f ms\n",
                r.bare, r.straightBytes, r.fetch);
    std::printf(
        "  report (statement, rows, layout, PDF): %.1f ms (%lld bytes of PDF), of which up to the layout "
        "%.1f ms\n",
        r.ours, r.pdfBytes, r.layout);
    std::printf("  pages per second: %.0f\n", r.pages * 1000.0 / r.ours);
    std::printf("  peak memory growth: %.1f MB = %.2f x the bytes fetched\n", r.peak / 1e6,
                static_cast<double>(r.peak) / static_cast<double>(std::max(1ULL, r.bytes)));
}

} // namespace

int main(int argc, char** argv) {
    const long valesRows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long customers = argc > 2 ? std::atol(argv[2]) : 100000;
    const long settlements = argc > 3 ? std::atol(argv[3]) : 100000;
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);
    QTemporaryDir folder;
    DM = new TDM(nullptr);

    // 1. The open balances.
    std::fprintf(stderr, "generating %ld customers and %ld voucher rows...\n", customers, valesRows);
    TestDatabase saldosDb;
    saldosDb.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
    saldosDb.exec(
        "INSERT INTO cliente (CodigoCliente, Nome) SELECT seq, CONCAT(ELT(1 + (seq * 31) % 8, 'ANA',"
        "'BRUNO','CARLA','DANIEL','EDUARDA','FABIO','GABRIELA','HELIO'), ' ', seq) FROM seq_1_to_" +
        std::to_string(customers));
    saldosDb.exec(
        "INSERT INTO vales (codigonota, data, codigocliente, nomecliente, credito, debito, baixado) "
        "SELECT seq, DATE('2018-01-01') + INTERVAL seq % 700 DAY, 1 + seq % " +
        std::to_string(customers) +
        ", 'CLIENTE', IF(seq % 3 = 0, NULL, ROUND((seq * 7919 % 50000) / 100, 2)), "
        "IF(seq % 3 = 0, ROUND((seq % 9000) / 100, 2), NULL), IF(seq % 5 = 0, 'S', 'N') FROM seq_1_to_" +
        std::to_string(valesRows));
    Connect(saldosDb);
    TRptSaldosAberto saldos(nullptr);
    saldos.FormCreate(nullptr);
    const Run s = Measure(
        *saldos.QuickRep1, saldosDb.name(),
        Literal(saldos.Saldos->SQL.Text(), {{QStringLiteral(":DataSaldo"), QStringLiteral("2019-12-31")}}),
        [&] {
            saldos.SetDataSaldo(EncodeDate(2019, 12, 31));
            saldos.Saldos->Open();
        },
        runs, folder.path());
    if (static_cast<unsigned long long>(saldos.Saldos->RecordCount()) != s.rows) {
        std::fprintf(stderr, "the report listed %d customers, the bare fetch %llu\n",
                     saldos.Saldos->RecordCount(), s.rows);
        return 1;
    }
    std::printf("Saldos em Aberto over %ld vales rows of %ld customers, %d runs (medians)\n", valesRows,
                customers, runs);
    Print("saldos", s);
    std::printf("  ratio report / (bare fetch + straight drawing): %.2f (goal <= 1.5)\n", s.ours / s.bare);

    // 2. The settlements: the first half of the days holds half of them.
    std::fprintf(stderr, "generating %ld settlements and their cash rows...\n", settlements);
    TestDatabase baixasDb;
    baixasDb.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
    const std::string n = std::to_string(settlements);
    // 2000 settlements a day; every 997th lacks its exit, every 1009th cash entry belongs to none.
    const std::string day = "DATE('2019-01-01') + INTERVAL (seq - 1) DIV 2000 DAY";
    baixasDb.exec(
        "INSERT INTO vales (codigonota, data, datapago, codigocliente, nomecliente, debito, valor, "
        "baixado, hora) SELECT seq, " +
        day + ", " + day +
        ", 1 + seq % 50000, 'CLIENTE', ROUND((seq * 7919 % 50000) / 100, 2), "
        "ROUND((seq * 7919 % 50000) / 100, 2), 'S', SEC_TO_TIME(28800 + seq % 36000) FROM seq_1_to_" +
        n);
    for (const char* especie : {"D.VALE TROCA ENTRADA", "D.VALE TROCA SAIDA"})
        baixasDb.exec("INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, valor, Usuario, Hora, "
                      "especie) SELECT seq, 1 + seq % 50000, 'CLIENTE', " +
                      day +
                      ", ROUND((seq * 7919 % 50000) / 100, 2), 'MARIA', SEC_TO_TIME(28800 + seq % 36000), '" +
                      especie + "' FROM seq_1_to_" + n + " WHERE '" + especie +
                      "' = 'D.VALE TROCA ENTRADA' OR seq % 997 <> 0");
    baixasDb.exec(
        "INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, valor, Usuario, Hora, especie) "
        "SELECT 900000 + seq, 7, 'AVULSO', " +
        day + ", 1, 'MARIA', '23:00:00', 'D.VALE TROCA ENTRADA' FROM seq_1_to_" + n +
        " WHERE seq % 1009 = 0");
    Connect(baixasDb);
    TRptBaixasPeriodo baixas(nullptr);
    baixas.FormCreate(nullptr);
    const long days = (settlements + 1999) / 2000;
    const QDate first(2019, 1, 1);
    std::vector<Run> halves;
    for (const long span : {days / 2, days}) {
        const QString last = first.addDays(span - 1).toString(Qt::ISODate);
        halves.push_back(Measure(
            *baixas.QuickRep1, baixasDb.name(),
            Literal(baixas.Baixas->SQL.Text(), {{QStringLiteral(":DataI"), first.toString(Qt::ISODate)},
                                                {QStringLiteral(":DataF"), last}}),
            [&] {
                baixas.SetPeriodo(DateTimeFromQDate(first), DateTimeFromQDate(first.addDays(span - 1)));
                baixas.Baixas->Open();
            },
            runs, folder.path()));
    }
    std::printf("Baixas no Periodo, %ld and %ld days of 2000 settlements, %d runs (medians)\n", days / 2,
                days, runs);
    Print("half the settlements", halves[0]);
    Print("all the settlements", halves[1]);
    std::printf("  ratio all / half: %.2f for %.2f x the lines (goal <= 2.2)\n",
                halves[1].ours / halves[0].ours,
                static_cast<double>(halves[1].rows) / static_cast<double>(std::max(1ULL, halves[0].rows)));
    std::printf("  ratio report / (bare fetch + straight drawing), all: %.2f\n",
                halves[1].ours / halves[1].bare);

    delete DM;
    DM = nullptr;
    return 0;
}
