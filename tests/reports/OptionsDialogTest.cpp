// The report options dialog as the menu opens it: its layout, which customer and period it hands to the
// report, how it closes, its customer list's re-reading, and what becomes of the report form.

#include "tests/reports/ReportsFixture.h"

#include "platform/data/DataSource.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Opens the voucher report's options dialog and reads back which vouchers the printed report
// lists.
class OptionsDialogTest : public ReportsTest {
protected:
    // The voucher numbers the report lists.
    static std::vector<int> Notas(const PageModel& report) {
        // Voucher numbers are read from QRDBText2 on every page, in print order.
        std::vector<int> out;
        for (const Page& page : report.pages)
            for (const PageText* t : page.TextsOf(QStringLiteral("QRDBText2")))
                out.push_back(t->text.toInt());
        return out;
    }

    // Customers whose name order differs from their order in the table and from their codes.
    void AddCustomers() {
        // Name order is ALICE (20), BEATRIZ (10), CARLOS (30). ALICE also has a voucher from
        // yesterday, so a today-only run shows whether the period is applied.
        AddCliente(30, QStringLiteral("CARLOS"));
        AddCliente(10, QStringLiteral("BEATRIZ"));
        AddCliente(20, QStringLiteral("ALICE"));
        const QDate today = QDate::currentDate();
        AddVale({.nota = 1, .cliente = 20, .nome = QStringLiteral("ALICE"), .data = today});
        AddVale({.nota = 2, .cliente = 20, .nome = QStringLiteral("ALICE"), .data = today.addDays(-1)});
        AddVale({.nota = 3, .cliente = 10, .nome = QStringLiteral("BEATRIZ"), .data = today});
        AddVale({.nota = 4, .cliente = 30, .nome = QStringLiteral("CARLOS"), .data = today});
    }

    int CurrentCode(const TOpOpContasReceberInd& d) const {
        // The code field is floating point and is cut to int.
        return static_cast<int>(d.MyClienteCodigoCliente->AsFloat());
    }
};

TEST_F(OptionsDialogTest, OpensWithItsDesignedLayoutBothDatesOnTodayAndTheCustomerListOpenInNameOrder) {
    AddCustomers();
    bool shown = false;
    OpenDialog([&](TOpOpContasReceberInd& d) {
        shown = true;
        EXPECT_EQ(OpOpContasReceberInd, &d);
        EXPECT_EQ(d.Caption(), "Opção de Relatorio de Vales Individual no Periodo");
        EXPECT_EQ(d.ClientWidth(), 483);
        EXPECT_EQ(d.ClientHeight(), 103);
        struct Bounds {
            TControl* control;
            int left, top, width, height;
        };
        for (const Bounds& b : std::vector<Bounds>{{d.OpPagarTipoAberto, 8, 8, 116, 16},
                                                   {d.Label2, 296, 8, 79, 16},
                                                   {d.Label3, 400, 8, 72, 16},
                                                   {d.RxLookupEdit1, 8, 24, 273, 22},
                                                   {d.DTI, 288, 24, 89, 21},
                                                   {d.DTF, 392, 24, 89, 21},
                                                   {d.BitBtn1, 296, 64, 75, 25},
                                                   {d.BitBtn2, 400, 64, 75, 25}}) {
            EXPECT_EQ(QRect(b.control->Left, b.control->Top, b.control->Width, b.control->Height),
                      QRect(b.left, b.top, b.width, b.height))
                << b.control->Widget().metaObject()->className();
        }
        for (TLabel* label : {d.OpPagarTipoAberto, d.Label2, d.Label3}) {
            EXPECT_EQ(label->Font->Size(), 10);
            EXPECT_TRUE(label->Font->Style().Contains(fsBold));
        }
        EXPECT_EQ(d.OpPagarTipoAberto->Caption(), "Nome do Cliente");
        EXPECT_EQ(d.Label2->Caption(), "Data Inicial");
        EXPECT_EQ(d.Label3->Caption(), "Data Final");
        EXPECT_EQ(d.BitBtn1->Caption(), "&Imprime");
        EXPECT_TRUE(d.BitBtn1->Default());
        EXPECT_EQ(d.BitBtn1->ModalResult(), mrOk);
        EXPECT_EQ(d.BitBtn2->Caption(), "Cancel");
        EXPECT_TRUE(d.BitBtn2->Cancel());
        EXPECT_EQ(d.BitBtn2->ModalResult(), mrCancel);
        EXPECT_EQ(d.RxLookupEdit1->Font->Size(), 10);
        EXPECT_EQ(d.RxLookupEdit1->CharCase(), ecUpperCase);
        EXPECT_TRUE(d.RxLookupEdit1->Text().isEmpty());

        // Tab order: the lookup edit first, then the dates and the buttons.
        const std::vector<QWidget*> controls{&d.RxLookupEdit1->Widget(), &d.DTI->Widget(), &d.DTF->Widget(),
                                             &d.BitBtn1->Widget(), &d.BitBtn2->Widget()};
        std::vector<QWidget*> order{controls.front()};
        // Walks the focus chain once around from the lookup edit and keeps only the listed
        // widgets. Consecutive repeats are skipped, since a control's inner widgets can appear
        // more than once in the chain.
        for (QWidget* w = controls.front()->nextInFocusChain(); w != controls.front();
             w = w->nextInFocusChain())
            if (std::find(controls.begin(), controls.end(), w) != controls.end() && w != order.back())
                order.push_back(w);
        EXPECT_EQ(order, controls);
        // Focus may arrive after the dialog is shown, so this waits up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.RxLookupEdit1->hasFocus(); }, 2000))
            << "the lookup edit has the focus when the dialog opens";

        EXPECT_EQ(DateOf(d.DTI->Date), Date());
        EXPECT_EQ(DateOf(d.DTF->Date), Date());
        EXPECT_TRUE(d.MyCliente->Active());
        EXPECT_EQ(d.MyCliente->SQL.Lines(), QStringList({"SELECT * FROM CLIENTE", "Order By Nome"}));
        EXPECT_EQ(d.MyCliente->RecordCount(), 3);
        EXPECT_EQ(d.MyClienteNome->AsString(), "ALICE");
        // The customer list is read again every 60 seconds while the dialog is open.
        EXPECT_EQ(d.MyClienteAutoRefresh->interval(), 60000);
        EXPECT_TRUE(d.MyClienteAutoRefresh->isActive());
        d.BitBtn2->Click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(OpOpContasReceberInd, nullptr) << "the menu handler frees the dialog";
}

TEST_F(OptionsDialogTest, EnterAtOncePrintsTheFirstCustomerInNameOrderForToday) {
    AddCustomers();
    // Nothing is typed, so ALICE, the first in name order, is current. Her voucher from yesterday
    // (2) is left out.
    OpenDialog([](TOpOpContasReceberInd& d) { QTest::keyClick(d.RxLookupEdit1, Qt::Key_Return); });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{1});
    EXPECT_EQ(RptCobrancaGeral, nullptr);
    EXPECT_EQ(OpOpContasReceberInd, nullptr) << "after the preview the dialog closes by itself";
}

TEST_F(OptionsDialogTest, ATypedNamePrintsThatCustomer) {
    AddCustomers();
    OpenDialog([](TOpOpContasReceberInd& d) {
        // Lower-case typing completes to BEATRIZ, whose only voucher is 3.
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("bea"));
        EXPECT_EQ(d.RxLookupEdit1->Text(), "BEATRIZ");
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{3});
}

TEST_F(OptionsDialogTest, WithNoCustomersTheReportRunsForCodeZero) {
    const QDate today = QDate::currentDate();
    // The voucher with customer code 0 is expected; the one for customer 5 is not.
    AddVale({.nota = 7, .cliente = 0, .nome = QStringLiteral("SEM CADASTRO"), .data = today});
    AddVale({.nota = 8, .cliente = 5, .nome = QStringLiteral("OUTRO"), .data = today});
    OpenDialog([](TOpOpContasReceberInd& d) {
        EXPECT_TRUE(d.MyCliente->IsEmpty());
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("X"));
        EXPECT_TRUE(d.RxLookupEdit1->Text().isEmpty()) << "no name to type";
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{7});
}

TEST_F(OptionsDialogTest, ACustomerListThatCannotBeReadIsReportedAndTheDialogStillOpensAndPrintsForCodeZero) {
    const QDate today = QDate::currentDate();
    AddVale({.nota = 7, .cliente = 0, .nome = QStringLiteral("SEM CADASTRO"), .data = today});
    AddVale({.nota = 8, .cliente = 5, .nome = QStringLiteral("OUTRO"), .data = today});
    // With the customer table gone, opening the customer list fails. The dialog still opens and
    // prints for code 0.
    db.exec("DROP TABLE cliente");
    expectedErrorBoxes = 1;
    OpenDialog([](TOpOpContasReceberInd& d) {
        EXPECT_FALSE(d.MyCliente->Active());
        EXPECT_FALSE(d.MyClienteAutoRefresh->isActive()) << "a list that is not open is not read again";
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("OUTRO"));
        EXPECT_TRUE(d.RxLookupEdit1->Text().isEmpty()) << "no name to choose";
        d.BitBtn1->Click();
    });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_TRUE(boxes.Calls()[0].isErrorBox);
    EXPECT_TRUE(boxes.Calls()[0].text.contains(QStringLiteral("cliente"), Qt::CaseInsensitive))
        << boxes.Calls()[0].text.toStdString();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{7});
}

TEST_F(OptionsDialogTest, CancelEscAndTheCloseBoxCloseWithoutAReportAndCloseTheCustomerList) {
    AddCustomers();
    struct Case {
        const char* name;
        std::function<void(TOpOpContasReceberInd&)> close;
    };
    for (const Case& c : std::vector<Case>{
             {"Cancel", [](TOpOpContasReceberInd& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }},
             {"Esc", [](TOpOpContasReceberInd& d) { QTest::keyClick(d.RxLookupEdit1, Qt::Key_Escape); }},
             {"close box", [](TOpOpContasReceberInd& d) { d.close(); }}}) {
        SCOPED_TRACE(c.name);
        previews.clear();
        QPointer<TOpOpContasReceberInd> dialog;
        int closings = 0;
        OpenDialog([&](TOpOpContasReceberInd& d) {
            dialog = &d;
            // Counts data-set changes in which the source keeps its data set but the query is no
            // longer active, meaning it was closed.
            d.MydsCliente->Subscribe([&](TDataEvent e) {
                if (e == TDataEvent::DataSetChange && d.MydsCliente->DataSet() && !d.MyCliente->Active())
                    ++closings;
            });
            c.close(d);
            EXPECT_EQ(d.ModalResult(), mrCancel);
        });
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(closings, 1) << "MyCliente is closed once";
        EXPECT_TRUE(dialog.isNull()) << "the dialog is freed";
    }
}

TEST_F(OptionsDialogTest, ASecondPressWhileThePreviewIsOpenIsIgnored) {
    AddCustomers();
    // The second callback runs while the preview is open and presses print again through the
    // global dialog pointer; no second preview may appear.
    OpenDialog([](TOpOpContasReceberInd& d) { d.BitBtn1->Click(); },
               [](ReportPreviewWindow&) { OpOpContasReceberInd->BitBtn1->Click(); });
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_EQ(RptCobrancaGeral, nullptr);
}

TEST_F(OptionsDialogTest, AFailingStepShowsTheErrorAndStillFreesTheReportForm) {
    AddCustomers();
    // Dropping `datapago` makes the report's query fail.
    db.exec("ALTER TABLE vales DROP COLUMN datapago");
    expectedErrorBoxes = 2; // the form's creation and the print handler's own opening
    QPointer<TRptCobrancaGeral> report;
    // Catches the report form while its query is being sent, so the QPointer can later show
    // whether the form was deleted.
    DM->MyConnection1->SetStatementObserver([&](const QString& sql) {
        if (sql.contains(QStringLiteral(":MCliente")) || sql.contains(QStringLiteral("Codigocliente")))
            report = RptCobrancaGeral;
    });
    TModalResult result = mrNone;
    OpenDialog([&](TOpOpContasReceberInd& d) {
        d.BitBtn1->Click();
        result = d.ModalResult();
    });
    EXPECT_EQ(result, mrOk) << "the dialog closes as after a run";
    EXPECT_TRUE(previews.empty());
    ASSERT_EQ(boxes.Calls().size(), 2u);
    for (const MessageBoxCall& call : boxes.Calls()) {
        EXPECT_TRUE(call.isErrorBox);
        // Both error boxes name the same failing field.
        EXPECT_EQ(call.text, "RptCobrancaGeral.CobrancaGeral: Field 'datapago' not found");
    }
    EXPECT_TRUE(report.isNull()) << "the report form is freed";
    EXPECT_EQ(RptCobrancaGeral, nullptr);
}

TEST_F(OptionsDialogTest, TheCustomerListIsReadAgainWhileOpenKeepingTheChosenCustomer) {
    AddCustomers();
    // Counts the statements sent that read the customer list.
    const auto reads = [this] { return sent.filter(QStringLiteral("FROM CLIENTE")).size(); };
    OpenDialog([&](TOpOpContasReceberInd& d) {
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("BEA"));
        ASSERT_EQ(CurrentCode(d), 10);
        // A customer added at another workstation sorts before the chosen one.
        AddCliente(40, QStringLiteral("AARON"));
        const auto before = reads();
        // A 1 ms interval forces a re-read now; stopping the timer afterwards keeps further reads
        // from interfering.
        d.MyClienteAutoRefresh->setInterval(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads() > before; }, 5000));
        d.MyClienteAutoRefresh->stop();
        EXPECT_EQ(d.MyCliente->RecordCount(), 4);
        EXPECT_EQ(CurrentCode(d), 10);
        EXPECT_EQ(d.MyCliente->RecNo(), 3);
        EXPECT_EQ(d.RxLookupEdit1->Text(), "BEATRIZ");
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{3});

    // Untouched, the list stands on whichever customer comes first once it is read again.
    previews.clear();
    OpenDialog([&](TOpOpContasReceberInd& d) {
        // Added after opening, so only the re-read brings "AAA PRIMEIRO" to the front; its voucher
        // 9 is the one printed.
        AddCliente(50, QStringLiteral("AAA PRIMEIRO"));
        AddVale(
            {.nota = 9, .cliente = 50, .nome = QStringLiteral("AAA PRIMEIRO"), .data = QDate::currentDate()});
        const auto before = reads();
        d.MyClienteAutoRefresh->setInterval(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads() > before; }, 5000));
        d.MyClienteAutoRefresh->stop();
        EXPECT_EQ(CurrentCode(d), 50);
        d.BitBtn1->Click();
    });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Notas(previews[0]), std::vector<int>{9});
}

TEST_F(OptionsDialogTest, AChosenCustomerDeletedMeanwhileLeavesNoNameForAnotherCustomer) {
    AddCustomers();
    OpenDialog([&](TOpOpContasReceberInd& d) {
        QTest::keyClicks(d.RxLookupEdit1, QStringLiteral("CAR"));
        ASSERT_EQ(CurrentCode(d), 30);
        db.exec("DELETE FROM cliente WHERE CodigoCliente = 30");
        const auto before = sent.size();
        d.MyClienteAutoRefresh->setInterval(1);
        // Waits for any statement, since the re-read is what empties the name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() > before; }, 5000));
        d.MyClienteAutoRefresh->stop();
        EXPECT_TRUE(d.RxLookupEdit1->Text().isEmpty());
        // Code 20 is ALICE.
        EXPECT_EQ(CurrentCode(d), 20) << "the first customer in name order, as in an untouched dialog";
        d.BitBtn2->Click();
    });
}

} // namespace
