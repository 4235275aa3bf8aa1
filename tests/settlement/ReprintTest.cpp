// A settlement's receipt printed again from the main window: Ctrl+P wherever the focus is, or the voucher
// grid's context menu, on the settlement's debit row. The copy reads "2ª VIA" and the same amount, and the
// server receives nothing but reads for it.

#include "tests/settlement/BaixaFixture.h"

#include "platform/report/ReportHooks.h"
#include "platform/sys/Regional.h"
#include "tests/support/PdfText.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <mysql.h>

namespace {

const QString kSelectDebit =
    QStringLiteral("Selecione uma baixa (lançamento de débito) para reimprimir o recibo.");

class ReprintTest : public BaixaTest {
protected:
    void SetUp() override {
        BaixaTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QApplication::setActiveWindow(FrmVales);
        QApplication::processEvents();
    }

    void TearDown() override {
        db.exec("SET GLOBAL general_log = 0");
        db.exec("SET GLOBAL log_output = 'FILE'");
        BaixaTest::TearDown();
    }

    // Runs `act` and returns the PDF of the preview it opened, saved through the preview's Save command;
    // nothing when no preview opened.
    std::optional<PdfPage> PreviewOf(const std::function<void()>& act) {
        QPointer<ReportPreviewWindow> shown;
        {
            const ReportHooks::ScopedPreviewShownHook hook(
                [&](ReportPreviewWindow& window) { shown = &window; });
            act();
        }
        if (!shown)
            return std::nullopt;
        const QString path = dir.filePath(QStringLiteral("recibo%1.pdf").arg(++saved_));
        const ReportHooks::ScopedSaveFileHook hook([&](QWidget*, const QString&) { return path; });
        EXPECT_TRUE(shown->SaveAsPdf());
        const std::vector<PdfPage> pages = ReadPdfWords(path);
        EXPECT_EQ(pages.size(), 1u);
        if (pages.empty())
            return std::nullopt;
        return pages[0];
    }

    // Ctrl+P with the focus on `focus`, as the operator types it.
    static void CtrlP(QWidget* focus) {
        QApplication::setActiveWindow(focus->window()); // back from the preview a settlement left open
        focus->setFocus();
        QApplication::processEvents();
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
    }

    // Starts the server's own log of what this program's connection sends.
    void LogStatements() {
        db.exec("SET GLOBAL log_output = 'TABLE'");
        db.exec("TRUNCATE TABLE mysql.general_log");
        db.exec("SET GLOBAL general_log = 1");
    }

    // The statements the server received from this program's connection since LogStatements.
    QStringList Logged() {
        const unsigned long id = mysql_thread_id(DM->MyConnection1->Handle());
        QStringList out;
        for (const auto& row : db.rows("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE "
                                       "command_type IN ('Query', 'Prepare', 'Execute') AND thread_id = " +
                                       std::to_string(id) + " ORDER BY event_time"))
            out << QString::fromStdString(row[0].value_or(""));
        return out;
    }

    // A statement that writes, locks or opens a transaction.
    static bool Writes(const QString& statement) {
        static const QRegularExpression writes(
            QStringLiteral(
                "^\\s*(INSERT|UPDATE|DELETE|REPLACE|LOCK|START|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|XA)\\b|"
                "GET_LOCK|FOR UPDATE|LOCK IN SHARE MODE|AUTOCOMMIT"),
            QRegularExpression::CaseInsensitiveOption);
        return statement.contains(writes);
    }

    // What the database holds, to compare before and after.
    std::vector<std::vector<std::optional<std::string>>> Everything() {
        auto rows = db.rows("SELECT * FROM vales ORDER BY controle");
        for (auto& row : db.rows("SELECT * FROM caixa ORDER BY Controle"))
            rows.push_back(row);
        return rows;
    }

    QTemporaryDir dir;
    int saved_ = 0;
};

struct LocaleCase {
    const char* locale;
    const char* amount;
};

class ReprintLocaleTest : public ReprintTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(ReprintLocaleTest, TheCopyReadsSegundaViaWithTheSettlementsAmountAndWritesNothing) {
    const ScopedFormatSettings regional{QLocale(QString::fromLatin1(GetParam().locale))};
    const QString amount = QString::fromLatin1(GetParam().amount);
    const int key = Add({.nota = 77, .credito = 1000.5, .debito = std::nullopt});
    Select("ANA", key);

    const auto first = PreviewOf([&] { PressBaixa(Baixar); });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Text().contains(amount)) << first->Text().toStdString();
    EXPECT_FALSE(first->Text().contains(QStringLiteral("VIA"))) << "the first print is no copy";
    const std::string debit = *db.value("SELECT controle FROM vales WHERE tiposaida = 'DINHEIRO'");
    ASSERT_EQ(FrmVales->MyValescontrole->AsInteger(), std::stoi(debit)) << "the grid stands on the debit row";

    const auto before = Everything();
    sent.clear();
    LogStatements();
    // The focus in the search edit, away from the grid: the keys work anywhere in the window.
    const auto copy = PreviewOf([&] { CtrlP(FrmVales->edtLocalizar); });
    const QStringList logged = Logged();
    ASSERT_TRUE(copy) << "Ctrl+P opened no preview";
    const QString text = copy->Text();
    for (const QString& expected :
         {QStringLiteral("Recibo de Devolução"), QStringLiteral("2ª VIA"), amount, QStringLiteral("ANA"),
          QStringLiteral("DINHEIRO"), QStringLiteral("LOJA MODELO")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    EXPECT_EQ(text.count(amount), 1);

    // "2ª VIA" stands in the free line between the name and the amount's rule, over no other word.
    const PdfWord* via = copy->Find(QStringLiteral("VIA"));
    ASSERT_NE(via, nullptr);
    const double unit = 25.4 / 96;
    EXPECT_GT(via->box.top(), (91 + 139) * unit - 0.3);
    EXPECT_LT(via->box.bottom(), (91 + 153) * unit + 0.3);
    for (const PdfWord& w : copy->words) {
        if (w.text != u"VIA" && w.text != QStringLiteral("2ª")) {
            EXPECT_FALSE(w.box.intersects(via->box)) << w.text.toStdString();
        }
    }

    // Nothing but reads reached the server, and nothing changed.
    EXPECT_FALSE(logged.isEmpty()) << "the log saw no statement of the program";
    for (const QString& s : logged)
        EXPECT_FALSE(Writes(s)) << s.toStdString();
    for (const QString& s : sent)
        EXPECT_FALSE(Writes(s)) << s.toStdString();
    EXPECT_EQ(Everything(), before);
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Locales, ReprintLocaleTest,
                         ::testing::Values(LocaleCase{"pt_BR", "1.000,50"}, LocaleCase{"en_US", "1,000.50"}),
                         [](const auto& info) { return std::string(info.param.locale); });

// The voucher grid's context menu has the entry, and choosing it prints the copy of the row it stands on.
TEST_F(ReprintTest, TheGridsContextMenuEntryPrintsTheCopy) {
    const QList<QAction*> actions = FrmVales->CRDBGrid1->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Reimprimir Recibo"));
    EXPECT_EQ(FrmVales->CRDBGrid1->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    const int key = Add({.nota = 78, .credito = 25, .debito = std::nullopt});
    Select("ANA", key);
    PressBaixa(Baixar);
    const auto copy = PreviewOf([&] { actions[0]->trigger(); });
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->Text().contains(QStringLiteral("2ª VIA"))) << copy->Text().toStdString();
    EXPECT_EQ(Mnotas,
              QString::fromStdString(*db.value("SELECT controle FROM vales WHERE tiposaida = 'DINHEIRO'")));
}

// On a credit row, or with no row to stand on, the operator is told to choose a settlement; nothing else
// happens, and nothing reaches the server.
TEST_F(ReprintTest, OnACreditRowOrNoRowTheOperatorIsToldToChooseASettlement) {
    struct Case {
        const char* what;
        std::optional<Voucher> voucher; // none: a search that found nothing
        bool byMenu;
    };
    const Case cases[] = {
        {"credit row, null debito, Ctrl+P", Voucher{.credito = 10, .debito = std::nullopt}, false},
        {"credit row, 0 debito, menu", Voucher{.credito = 10, .debito = 0}, true},
        {"credit and debit on one row", Voucher{.credito = 10, .debito = 4}, false},
        {"no row, Ctrl+P", std::nullopt, false},
        {"no row, menu", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("DELETE FROM vales");
        if (c.voucher)
            Select(c.voucher->nome, Add(*c.voucher));
        else {
            FrmVales->edtLocalizar->Text = QStringLiteral("NINGUEM");
            FrmVales->SpeedButton3->Click();
            ASSERT_TRUE(FrmVales->MyVales->IsEmpty());
        }
        const std::size_t before = boxes.Calls().size();
        sent.clear();
        const auto copy = PreviewOf([&] {
            if (c.byMenu)
                FrmVales->ReimprimirRecibo1->Action()->trigger();
            else
                CtrlP(FrmVales->CRDBGrid1);
        });
        EXPECT_FALSE(copy) << "a preview opened";
        ASSERT_EQ(boxes.Calls().size(), before + 1);
        EXPECT_EQ(boxes.Calls().back().text, kSelectDebit);
        EXPECT_EQ(boxes.Calls().back().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(boxes.Calls().back().flags, 48);
        EXPECT_FALSE(boxes.Calls().back().isErrorBox);
        EXPECT_TRUE(sent.isEmpty()) << sent.join(u'\n').toStdString();
    }
    EXPECT_EQ(OpenPreviews().size(), 0u);
}

} // namespace
