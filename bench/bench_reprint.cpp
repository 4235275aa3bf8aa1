// A receipt printed again: Ctrl+P in the main window standing on a settlement's debit row, up to the
// copy's preview shown with its page laid out, on a shop with 10^6 rows in `vales`, as a ratio to the same
// on a shop with 10^3 rows, measured in the same run.
//
//   bench_reprint [large rows] [reprints per shop]

#include "app/EntryPoints.h"
#include "bench/BenchData.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/Application.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"
#include "vouchers/UVales.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kNota = "99999999";

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A shop of `rows` vouchers, one of them (in the middle of the table) a settlement's debit row.
std::string PrepareShop(long rows) {
    const std::string name = "vb_reprint_" + std::to_string(rows);
    EnsureBenchVales(name, rows, 20261213);
    MYSQL* m = BenchConnect(name);
    BenchExec(m, "INSERT INTO configuracao (Nome) SELECT 'LOJA MODELO' FROM DUAL WHERE NOT EXISTS (SELECT 1 "
                 "FROM configuracao)");
    // Made in place, so that the table keeps the number of rows its generator checks.
    BenchExec(m, "UPDATE vales SET codigonota = " + std::string(kNota) +
                     ", credito = NULL, debito = 321.5, valor = 321.5, tiposaida = 'DINHEIRO', baixado = 'S' "
                     "WHERE controle = " +
                     std::to_string(rows / 2));
    mysql_close(m);
    return name;
}

// The main window of a shop, on a connection of its own, standing on the debit row.
struct Counter {
    TDM* dm = nullptr;
    TFrmVales* form = nullptr;
};

Counter Open(const std::string& database) {
    const ServerAddress server = TestServer();
    Counter counter;
    counter.dm = DM = new TDM(nullptr);
    TMyConnection& c = *DM->MyConnection1;
    c.Server = QString::fromStdString(server.host);
    c.Port = static_cast<int>(server.port);
    c.Database = QString::fromStdString(database);
    c.Password = QString::fromStdString(server.password);
    c.Open();
    counter.form = FrmVales = new TFrmVales(nullptr);
    FrmVales->DoCreate();
    BindEntryPoints(FrmVales);
    FrmVales->Show();
    FrmVales->edtLocalizar->Text = QString::fromLatin1(kNota);
    FrmVales->SpeedButton6->Click(); // the list by voucher number: the debit row
    if (FrmVales->MyVales->RecordCount() != 1 || FrmVales->MyValestiposaida->AsString() != "DINHEIRO") {
        std::fprintf(stderr, "the debit row is not listed in %s\n", database.c_str());
        std::exit(1);
    }
    return counter;
}

// One reprint on `counter`'s window; returns its time.
double Reprint(const Counter& counter) {
    DM = counter.dm;
    FrmVales = counter.form;
    ScopedMessageBoxRecorder boxes;
    double shownAt = 0;
    QPointer<ReportPreviewWindow> shown;
    const ReportHooks::ScopedPreviewShownHook hook([&](ReportPreviewWindow& window) {
        shownAt = NowMs();
        shown = &window;
    });
    QApplication::setActiveWindow(FrmVales); // back from the preview the last reprint opened
    FrmVales->edtLocalizar->setFocus();
    QApplication::processEvents();
    const double start = NowMs();
    QTest::keyClick(FrmVales->edtLocalizar, Qt::Key_P, Qt::ControlModifier);
    if (!shown || !boxes.Calls().empty()) {
        std::fprintf(stderr, "the reprint opened no preview\n");
        std::exit(1);
    }
    delete shown.data();
    QApplication::processEvents();
    return shownAt - start;
}

} // namespace

int main(int argc, char** argv) {
    const long large = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int reprints = argc > 2 ? std::max(3, std::atoi(argv[2])) : 101;
    const std::string small = PrepareShop(1000);
    const std::string big = PrepareShop(large);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Application->Initialize(argc, argv);
    Usuario = QStringLiteral("BENCH");

    // The two shops take turns at every reprint, so that whatever else the machine does weighs on both
    // alike; the first reprint of each loads fonts and is left out.
    const Counter smallShop = Open(small);
    const Counter bigShop = Open(big);
    Reprint(smallShop);
    Reprint(bigShop);
    std::vector<double> s, b;
    for (int i = 0; i < reprints; ++i) {
        if (i % 2 == 0) {
            s.push_back(Reprint(smallShop));
            b.push_back(Reprint(bigShop));
        } else {
            b.push_back(Reprint(bigShop));
            s.push_back(Reprint(smallShop));
        }
    }
    const double sm = Median(s), bm = Median(b);
    std::printf(
        "reprint, Ctrl+P to the copy's preview laid out (median of %zu each): %ld rows in vales %.1f ms, "
        "1000 rows %.1f ms, ratio %.2f (goal <= 1.20)\n",
        b.size(), large, bm, sm, bm / sm);
    std::fflush(stdout);
    for (const Counter& c : {smallShop, bigShop}) {
        delete c.form;
        delete c.dm;
    }
    FrmVales = nullptr;
    DM = nullptr;
    Application->DestroyComponents();
    return 0;
}
