// The period report and its options dialog on a large database.
//
// 1. One customer with 10^4 voucher rows in the period, laid out and written to PDF, against the same texts
//    and rules drawn straight onto a QPdfWriter at the same places (the least any program must do to put
//    these pages into a PDF); also pages per second.
// 2. The options dialog opened over 10^5 customers (created, its list read, shown and painted), against a
//    bare Connector/C fetch of the same statement; then the first and a later letter typed into its lookup
//    edit, and its list opened, each against the time one screen refresh allows (16 ms).
// Every figure is a median of the runs, timed in the same process.

#include "bench/BenchData.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Application.h"
#include "reports/UOpContasReceberInd.h"
#include "reports/URptCobrancaGeral1.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline: every text of every page at its place in its font, every rule drawn, nothing measured.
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

double BareFetchMs(const std::string& database, const char* statement, unsigned long long& rows) {
    MYSQL* m = BenchConnect(database);
    const double t0 = NowMs();
    if (mysql_query(m, statement) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::exit(2);
    }
    MYSQL_RES* r = mysql_use_result(m);
    rows = 0;
    while (mysql_fetch_row(r))
        ++rows;
    mysql_free_result(r);
    const double ms = NowMs() - t0;
    mysql_close(m);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int customers = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = argc > 3 ? std::max(3, std::atoi(argv[3])) : 5;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);

    std::fprintf(stderr, "generating %d customers and %d voucher rows...\n", customers, lines);
    TestDatabase db;
    db.exec("INSERT INTO configuracao (Nome) VALUES ('LOJA MODELO')");
    const std::string names =
        "CONCAT(ELT(1 + (seq * 31) % 20, 'ANA','BRUNO','CARLA','DANIEL','EDUARDA','FABIO',"
        "'GABRIELA','HELIO','IARA','JOAO','KATIA','LUCAS','MARIA','NATALIA','OTAVIO','PAULA',"
        "'RAFAEL','SANDRA','TIAGO','VALERIA'), ' ', ELT(1 + (seq * 17) % 12, 'SILVA','SOUZA',"
        "'OLIVEIRA','SANTOS','LIMA','PEREIRA','COSTA','RODRIGUES','ALMEIDA','NASCIMENTO',"
        "'CARVALHO','ARAUJO'), ' ', seq)";
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) SELECT seq, " + names + " FROM seq_1_to_" +
            std::to_string(customers));
    // The customer of the report comes first in name order.
    db.exec("INSERT INTO cliente (CodigoCliente, Nome) VALUES (0, 'AAA CLIENTE DO RELATORIO')");
    db.exec("INSERT INTO vales (codigonota, data, datapago, codigocliente, nomecliente, credito, debito, "
            "baixado) "
            "SELECT seq, DATE('2019-03-01') + INTERVAL seq % 31 DAY, IF(seq % 3 = 0, DATE('2019-04-01'), "
            "NULL), 0, "
            "'AAA CLIENTE DO RELATORIO', IF(seq % 11 = 0, NULL, ROUND((seq * 7919 % 500000) / 100, 2)), "
            "IF(seq % 5 = 0, ROUND((seq % 9000) / 100, 2), NULL), 'N' FROM seq_1_to_" +
            std::to_string(lines));
    // Other customers' rows in the same period, which the statement must pass over.
    db.exec(
        "INSERT INTO vales (codigonota, data, codigocliente, nomecliente, credito, baixado) "
        "SELECT 100000 + seq, DATE('2019-03-01') + INTERVAL seq % 31 DAY, 1 + seq % 5000, 'OUTRO', 10, 'N' "
        "FROM seq_1_to_" +
        std::to_string(lines * 5));

    const ServerAddress server = TestServer();
    DM = new TDM(nullptr);
    DM->MyConnection1->Server = QString::fromStdString(server.host);
    DM->MyConnection1->Port = static_cast<int>(server.port);
    DM->MyConnection1->Database = QString::fromStdString(db.name());
    DM->MyConnection1->Password = QString::fromStdString(server.password);
    DM->MyConnection1->Open();

    // 1. The report, as the print handler prepares it.
    RptCobrancaGeral = new TRptCobrancaGeral(nullptr);
    RptCobrancaGeral->DoCreate();
    TMyQuery& query = *RptCobrancaGeral->CobrancaGeral;
    std::vector<double> fetch;
    for (int run = 0; run < runs; ++run) {
        const double t0 = NowMs();
        query.Close();
        query.ParamByName(QStringLiteral("MCliente"))->SetAsFloat(0);
        query.ParamByName(QStringLiteral("DataI"))->SetAsDate(EncodeDate(2019, 3, 1));
        query.ParamByName(QStringLiteral("DataF"))->SetAsDate(EncodeDate(2019, 3, 31));
        query.Open();
        fetch.push_back(NowMs() - t0);
    }
    RptCobrancaGeral->QRLabel1->Caption =
        QStringLiteral("Relatório de Vales Por Cliente no Período: 01/03/2019 à "
                       "31/03/2019");
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("periodo.pdf"));
    const QString straight = dir.filePath(QStringLiteral("straight.pdf"));
    TQuickRep& report = *RptCobrancaGeral->QuickRep1;
    // Fonts and metrics are loaded once by either side; neither is timed cold. The widths of the texts
    // are measured anew in each run.
    report.Prepare();
    WritePdf(report.PreparedPages(), ours);
    DrawStraight(report.PreparedPages(), straight);

    std::vector<double> layout, whole, baseline;
    for (int run = 0; run < runs; ++run) {
        const double b0 = NowMs();
        DrawStraight(report.PreparedPages(), straight);
        baseline.push_back(NowMs() - b0);

        ForgetTextWidths(); // every text measured anew, as in the first report of these rows
        const double t0 = NowMs();
        report.Prepare();
        const double t1 = NowMs();
        WritePdf(report.PreparedPages(), ours);
        whole.push_back(NowMs() - t0);
        layout.push_back(t1 - t0);
    }
    const PageModel& model = report.PreparedPages();
    const PageText* count =
        model.pages.empty() ? nullptr : model.pages.back().FindText(QStringLiteral("QRSysData1"));
    if (query.RecordCount() != lines || !count ||
        count->text != QStringLiteral("Quantidade de Lançamentos => ") + QString::number(lines)) {
        std::fprintf(stderr, "the report did not list the customer's %d rows\n", lines);
        return 1;
    }
    std::size_t texts = 0;
    for (const Page& page : model.pages)
        texts += page.texts.size();
    std::printf("period report: %d rows of one customer among %d, %d pages, %zu texts, %d runs (medians)\n",
                lines, lines * 6, model.PageCount(), texts, runs);
    std::printf("statement run and rows fetched: %.1f ms\n", Median(fetch));
    std::printf("same texts drawn straight onto a QPdfWriter: %.1f ms (%lld bytes)\n", Median(baseline),
                static_cast<long long>(QFileInfo(straight).size()));
    std::printf("report laid out and written to PDF: %.1f ms (%lld bytes), of which layout %.1f ms\n",
                Median(whole), static_cast<long long>(QFileInfo(ours).size()), Median(layout));
    std::printf("pages per second: %.0f\n", model.PageCount() * 1000.0 / Median(whole));
    std::printf("ratio report / straight drawing: %.2f (goal <= 1.3)\n", Median(whole) / Median(baseline));
    RptCobrancaGeral->Free();
    RptCobrancaGeral = nullptr;

    // 2. The dialog over every customer.
    const char* statement = "SELECT * FROM CLIENTE\nOrder By Nome";
    std::vector<double> bare, open, firstKey, laterKey, dropDown;
    unsigned long long bareRows = 0;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(BareFetchMs(db.name(), statement, bareRows));

        const double t0 = NowMs();
        auto* dialog = new TOpOpContasReceberInd(nullptr);
        dialog->DoCreate();
        dialog->Show();
        QApplication::processEvents();
        open.push_back(NowMs() - t0);
        listed = dialog->MyCliente->RecordCount();

        const double k0 = NowMs();
        QTest::keyClick(dialog->RxLookupEdit1, Qt::Key_T, Qt::NoModifier);
        firstKey.push_back(NowMs() - k0);
        const double k1 = NowMs();
        QTest::keyClick(dialog->RxLookupEdit1, Qt::Key_I, Qt::NoModifier);
        laterKey.push_back(NowMs() - k1);
        const double d0 = NowMs();
        dialog->RxLookupEdit1->DropDown();
        QApplication::processEvents();
        dropDown.push_back(NowMs() - d0);
        if (!dialog->MyClienteNome->AsString().startsWith(QStringLiteral("TI"))) {
            std::fprintf(stderr, "typing did not find a customer\n");
            return 1;
        }
        dialog->RxLookupEdit1->CloseUp(false);
        dialog->Close();
        delete dialog;
    }
    if (listed != customers + 1 || bareRows != static_cast<unsigned long long>(listed)) {
        std::fprintf(stderr, "the dialog listed %d customers, the bare fetch %llu\n", listed, bareRows);
        return 1;
    }
    std::printf("options dialog: %d customers, %d runs (medians)\n", listed, runs);
    std::printf("bare Connector/C fetch of \"SELECT * FROM CLIENTE Order By Nome\": %.1f ms\n", Median(bare));
    std::printf("dialog created, list read, shown and painted: %.1f ms\n", Median(open));
    std::printf("ratio dialog opening / bare fetch: %.2f\n", Median(open) / Median(bare));
    std::printf("first letter typed (names read once, searched): %.1f ms = %.2f screen refreshes\n",
                Median(firstKey), Median(firstKey) / kFrameMs);
    std::printf("second letter typed: %.2f ms = %.2f screen refreshes\n", Median(laterKey),
                Median(laterKey) / kFrameMs);
    std::printf("list dropped down: %.2f ms = %.2f screen refreshes\n", Median(dropDown),
                Median(dropDown) / kFrameMs);

    delete DM;
    DM = nullptr;
    return 0;
}
