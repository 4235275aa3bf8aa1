// The return receipt from its data to a PDF file: the form's report laid out into pages and written,
// against the same texts and rules drawn straight onto a QPdfWriter at the same places (the least any
// program must do to put this page into a PDF). Both are timed in the same run; the figure is the ratio.

#include "bench/BenchData.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Application.h"
#include "settlement/URptRecibo001.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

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
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The baseline: every text of the page at its place in its font, every rule filled, nothing measured.
void DrawStraight(const PageModel& model, const QString& path) {
    constexpr int dpi = 1200;
    const double ppm = dpi / 25.4;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageLayout(
        QPageLayout(QPageSize(model.pageSize, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (const PageRect& r : model.pages.at(0).rects)
        painter.fillRect(
            QRectF(r.rect.x() * ppm, r.rect.y() * ppm, r.rect.width() * ppm, r.rect.height() * ppm),
            Qt::black);
    for (const PageText& t : model.pages.at(0).texts) {
        QFont font(t.font.family);
        font.setPointSizeF(t.font.pointSize);
        font.setBold(t.font.bold);
        painter.setFont(font);
        painter.drawText(QPointF(t.box.x() * ppm, (t.box.y() + t.font.pointSize * 0.32) * ppm), t.text);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);

    TestDatabase db;
    db.exec(
        "INSERT INTO configuracao (Nome, Endereco, Bairro, Cidade, Estado, Cep, Tel1, Tel2) VALUES ('LOJA "
        "MODELO',"
        " 'RUA DAS FLORES 123', 'CENTRO', 'FRANCA', 'SP', '14400000', '(16) 3722-1000', '(16) 3722-2000')");
    db.exec("INSERT INTO vales (codigonota, datapago, codigocliente, nomecliente, valor, debito, tiposaida, "
            "usuario)"
            " VALUES (4711, CURDATE(), 321, 'JOSE DA SILVA', 1234.5, 1234.5, 'DINHEIRO', 'MARIA')");
    const QString key = QString::number(db.lastInsertId());

    const ServerAddress server = TestServer();
    DM = new TDM(nullptr);
    DM->MyConnection1->Server = QString::fromStdString(server.host);
    DM->MyConnection1->Port = static_cast<int>(server.port);
    DM->MyConnection1->Database = QString::fromStdString(db.name());
    DM->MyConnection1->Password = QString::fromStdString(server.password);
    DM->MyConnection1->Open();
    Application->CreateForm(RptRecibo001);
    RptRecibo001->tbReceber->Close();
    RptRecibo001->tbReceber->ParamByName(QStringLiteral("MNota"))->SetAsString(key);
    RptRecibo001->tbReceber->Open();

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("receipt.pdf"));
    const QString straight = dir.filePath(QStringLiteral("straight.pdf"));
    // Fonts and metrics are loaded once by either side; neither run is timed cold.
    RptRecibo001->RLReport1->Prepare();
    WritePdf(RptRecibo001->RLReport1->PreparedPages(), ours);
    DrawStraight(RptRecibo001->RLReport1->PreparedPages(), straight);

    std::vector<double> layout, receipt, baseline;
    for (int run = 0; run < runs; ++run) {
        const double b0 = NowMs();
        DrawStraight(RptRecibo001->RLReport1->PreparedPages(), straight);
        baseline.push_back(NowMs() - b0);

        ForgetTextWidths(); // every text measured anew, as in a new receipt
        const double t0 = NowMs();
        RptRecibo001->RLReport1->Prepare();
        const double t1 = NowMs();
        WritePdf(RptRecibo001->RLReport1->PreparedPages(), ours);
        receipt.push_back(NowMs() - t0);
        layout.push_back(t1 - t0);
    }
    const PageModel& model = RptRecibo001->RLReport1->PreparedPages();
    if (model.PageCount() != 1 || !model.pages[0].FindText(QStringLiteral("rldbtxttiposaida")) ||
        model.pages[0].FindText(QStringLiteral("rldbtxttiposaida"))->text != QStringLiteral("DINHEIRO")) {
        std::fprintf(stderr, "the receipt did not print its row\n");
        return 1;
    }

    std::printf("receipt: 1 page of %zu texts and %zu rules, %d runs (medians)\n",
                model.pages[0].texts.size(), model.pages[0].rects.size() + model.pages[0].lines.size(), runs);
    std::printf("same texts drawn straight onto a QPdfWriter: %.3f ms (%lld bytes)\n", Median(baseline),
                static_cast<long long>(QFileInfo(straight).size()));
    std::printf("receipt laid out and written to PDF: %.3f ms (%lld bytes), of which layout %.3f ms\n",
                Median(receipt), static_cast<long long>(QFileInfo(ours).size()), Median(layout));
    std::printf("ratio receipt / straight drawing: %.2f\n", Median(receipt) / Median(baseline));

    RptRecibo001->Free();
    RptRecibo001 = nullptr;
    delete DM;
    DM = nullptr;
    return 0;
}
