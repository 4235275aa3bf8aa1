// Every action of the program that touches the database, against every way a shop loses its server: the
// server stopped, killed as a statement goes or while it answers, the network stalled, or the server
// restarted between two actions. Each time the program shows the error in the standard error box, gives
// up within the connection timeout, leaves no row half-edited and no money row stored twice or in part,
// and the next action after the server is back connects again by itself with its session settings.

#include "tests/reliability/ReliabilityFixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <functional>

namespace {

enum class Fault {
    Stopped,       // nothing listens: every connection is refused, open ones are gone
    Killed,        // every connection is cut as the statement goes
    KilledInReply, // the statement ran; its answer is cut off after three bytes
    Stalled,       // nothing is passed on, nothing is closed
    Restarted,     // every connection was cut just before the action
};

const char* NameOf(Fault f) {
    switch (f) {
    case Fault::Stopped:
        return "Stopped";
    case Fault::Killed:
        return "Killed";
    case Fault::KilledInReply:
        return "KilledInReply";
    case Fault::Stalled:
        return "Stalled";
    case Fault::Restarted:
        return "Restarted";
    }
    return "?";
}

class LostServerTest;
using Step = std::function<void()>;
// Brings the program to the action, hands the action to `strike` (which runs it under the fault and puts
// the server back), then repeats what the operator would repeat and checks that it works now.
using Scenario = std::function<void(LostServerTest& t, const std::function<void(const Step&)>& strike)>;

struct Case {
    const char* action;
    Fault fault;
    // A fault within the action strikes as the first statement containing this text goes out.
    const char* at;
    Scenario scenario;

    friend void PrintTo(const Case& c, std::ostream* os) {
        *os << c.action << ", " << NameOf(c.fault) << ", at " << c.at;
    }
};

class LostServerTest : public ReliabilityTest, public ::testing::WithParamInterface<Case> {
public:
    // Runs `step` under the case's fault, then puts the server back.
    void Strike(const Step& step) {
        const Case& c = GetParam();
        const std::size_t errorsBefore = ErrorBoxes().size();
        bool struck = false;
        if (c.fault == Fault::Stopped) {
            proxy.Refuse(true);
            proxy.CutAll();
            struck = true;
        } else if (c.fault == Fault::Restarted) {
            proxy.CutAll();
            struck = true;
        } else {
            onStatement = [&, at = QString::fromLatin1(c.at)](const QString& sql) {
                if (struck || !sql.contains(at, Qt::CaseInsensitive))
                    return;
                struck = true;
                if (c.fault == Fault::Killed)
                    proxy.CutAll();
                else if (c.fault == Fault::KilledInReply)
                    proxy.CutInReply(3);
                else
                    proxy.Stall();
            };
        }
        QElapsedTimer clock;
        clock.start();
        step();
        const qint64 ms = clock.elapsed();
        onStatement = nullptr;
        proxy.CutInReply(-1);
        proxy.Resume();
        proxy.Refuse(false);

        EXPECT_TRUE(struck) << "the action never sent a statement containing \"" << c.at << '"';
        // Each wait for the server ends at the timeout; an action makes at most a few such waits.
        EXPECT_LT(ms, 6 * kTimeout * 1000) << "the action held the window for " << ms << " ms";
        faultErrors = ErrorBoxes().size() - errorsBefore;
        for (std::size_t i = errorsBefore; i < ErrorBoxes().size(); ++i) {
            EXPECT_EQ(ErrorBoxes()[i].caption, Application->Title());
            EXPECT_EQ(ErrorBoxes()[i].flags, MB_OK | MB_ICONSTOP);
            EXPECT_FALSE(ErrorBoxes()[i].text.isEmpty());
        }
        ExpectNothingHalfEdited();
    }

    // No data set of the program is left in the middle of an edit, where a later move would post it.
    void ExpectNothingHalfEdited() {
        if (!FrmVales)
            return;
        for (TMyQuery* q : {FrmVales->MyVales.get(), FrmVales->MyCaixa.get(), FrmVales->MyVales01.get(),
                            FrmVales->MyItensVales.get()})
            EXPECT_TRUE(q->State() == TDataSetState::dsBrowse || q->State() == TDataSetState::dsInactive)
                << q->Name().toStdString() << " was left in edit or insert mode";
    }

    // Makes the program's live session differ from what the program sets, so that only a new connection
    // with the settings applied again passes SessionIsTheProgramsOwn. Neither change alters what the
    // actions here send or read.
    void SpoilSession() {
        if (DM && DM->MyConnection1->Connected())
            DM->MyConnection1->ExecSQL(
                QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES'), "
                               "character_set_client = latin1"));
    }

    void ExpectSessionIsTheProgramsOwn() {
        TMyQuery q(QString(), QStringLiteral("session"), DM->MyConnection1.get());
        q.SQL.SetText(QStringLiteral("SELECT @@SESSION.sql_mode AS m, @@SESSION.character_set_client AS c, "
                                     "@@SESSION.character_set_results AS r"));
        q.Open();
        const QString mode = q.FieldByName(QStringLiteral("m"))->AsString();
        EXPECT_FALSE(mode.contains(QStringLiteral("NO_BACKSLASH_ESCAPES"))) << mode.toStdString();
        EXPECT_FALSE(mode.contains(QStringLiteral("ONLY_FULL_GROUP_BY"))) << mode.toStdString();
        EXPECT_EQ(q.FieldByName(QStringLiteral("c"))->AsString(), QStringLiteral("utf8mb4"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("r"))->AsString(), QStringLiteral("utf8mb4"));
    }

    // Settles the voucher the list stands on, pressing "&Baixar" again after an error as the operator
    // would. `inDialog` runs in the dialog first.
    void Settle(const std::function<void(TFrmBaixaVales&)>& inDialog = {}) {
        const ScopedModalHook hook([&](TForm& form) {
            auto& dialog = dynamic_cast<TFrmBaixaVales&>(form);
            if (inDialog)
                inDialog(dialog);
            if (dialog.ModalResult() == mrNone)
                dialog.SpeedButton2->Click();
            if (dialog.ModalResult() == mrNone) // refused: the balance was paid by the try that failed
                QTest::mouseClick(dialog.Panel2, Qt::LeftButton);
        });
        FrmVales->ToolButton2->Click();
    }

    // Runs `act` inside the report options dialog, opened from the menu; previews are closed at once.
    void InOptions(const std::function<void(TOpOpContasReceberInd&)>& act) {
        const ReportHooks::ScopedPreviewShownHook preview([this](ReportPreviewWindow& window) {
            ++previews;
            window.close();
        });
        const ScopedModalHook hook([&](TForm& form) { act(dynamic_cast<TOpOpContasReceberInd&>(form)); });
        FrmVales->ValesIndividualnoPeriodo1->Click();
    }

    // What the options dialog's timer does each minute.
    static void FireReRead(TOpOpContasReceberInd& dialog) {
        ASSERT_TRUE(dialog.MyClienteAutoRefresh->isActive());
        QTimerEvent tick(dialog.MyClienteAutoRefresh->timerId());
        QCoreApplication::sendEvent(dialog.MyClienteAutoRefresh, &tick);
    }

    std::size_t faultErrors = 0;
    int previews = 0;
};

// Stands on the first voucher of CLIENTE 1 (key 1) in a list of that customer.
void OnFirstVoucher() {
    ReliabilityTest::SearchByName(QStringLiteral("CLIENTE 1"));
    FrmVales->MyVales->First();
}

Case Search(const char* name, Fault fault, std::function<void()> click, int expectedRows) {
    return {name, fault, "vales", [click, expectedRows](LostServerTest& t, const auto& strike) {
                t.StartUp();
                t.SpoilSession();
                strike(click);
                EXPECT_FALSE(FrmVales->MyVales->Active()) << "a failed search leaves the list closed";
                click();
                ASSERT_TRUE(FrmVales->MyVales->Active());
                EXPECT_EQ(FrmVales->MyVales->RecordCount(), expectedRows);
            }};
}

std::vector<Case> AllCases() {
    const std::vector<Fault> faults{Fault::Stopped, Fault::Killed, Fault::KilledInReply, Fault::Stalled,
                                    Fault::Restarted};
    std::vector<Case> cases;
    for (Fault f : faults) {
        cases.push_back({"StartUp", f, "configuracao", [](LostServerTest& t, const auto& strike) {
                             strike([&] { t.StartUp(); });
                             if (t.GetParam().fault == Fault::Restarted) {
                                 EXPECT_EQ(t.faultErrors, 0u); // nothing was connected before it
                             } else {
                                 // The store's and branch's data sets stay closed; the window opens all the
                                 // same.
                                 EXPECT_GE(t.faultErrors, 1u);
                                 EXPECT_FALSE(DM->tbConfiguracao->Active());
                             }
                             ASSERT_NE(FrmVales, nullptr);
                             EXPECT_TRUE(FrmVales->isVisible());
                         }});
        cases.push_back(Search(
            "SearchByName", f, [] { ReliabilityTest::SearchByName(QStringLiteral("CLIENTE")); }, 6));
        cases.push_back(Search(
            "SearchByCode", f,
            [] {
                FrmVales->edtLocalizar->Text = QStringLiteral("2");
                FrmVales->SpeedButton1->Click();
            },
            2));
        cases.push_back(Search(
            "SearchByNumber", f,
            [] {
                FrmVales->edtLocalizar->Text = QStringLiteral("31");
                FrmVales->SpeedButton6->Click();
            },
            1));
        cases.push_back(Search(
            "SearchByLetter", f, [] { QTest::mouseClick(FrmVales->Label5, Qt::LeftButton); }, 6));
        cases.push_back(Search(
            "SearchByIssueDate", f, [] { FrmVales->SpeedButton7->Click(); }, 6));
        cases.push_back({"SearchByPaymentDate", f, "vales", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             t.SpoilSession();
                             strike([] { FrmVales->SpeedButton2->Click(); });
                             EXPECT_FALSE(FrmVales->MyVales->Active());
                             FrmVales->SpeedButton2->Click();
                             EXPECT_TRUE(FrmVales->MyVales->Active());
                         }});
        cases.push_back(
            {"ItemGridFollowingASearch", f, "itensvales", [](LostServerTest& t, const auto& strike) {
                 t.StartUp();
                 t.SpoilSession();
                 strike([] { ReliabilityTest::SearchByName(QStringLiteral("CLIENTE")); });
                 ReliabilityTest::SearchByName(QStringLiteral("CLIENTE"));
                 ASSERT_TRUE(FrmVales->MyItensVales->Active());
                 EXPECT_EQ(FrmVales->MyItensVales->RecordCount(), 1);
             }});
        cases.push_back({"MoveInTheList", f, "itensvales", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             ReliabilityTest::SearchByName(QStringLiteral("CLIENTE"));
                             t.SpoilSession();
                             strike([] { FrmVales->ToolButton11->Click(); });
                             EXPECT_EQ(FrmVales->MyVales->RecNo(), 2); // the list moved; its items failed
                             FrmVales->ToolButton11->Click();
                             EXPECT_EQ(FrmVales->MyVales->RecNo(), 3);
                             ASSERT_TRUE(FrmVales->MyItensVales->Active());
                             EXPECT_EQ(FrmVales->MyItensVales->RecordCount(), 1);
                             EXPECT_EQ(FrmVales->MyItensValesCodigonota->AsFloat(),
                                       FrmVales->MyValescodigonota->AsFloat());
                         }});
        for (const char* at : {"Sum(credito)", "UPDATE"}) {
            cases.push_back(
                {"SettlementEntry", f, at, [](LostServerTest& t, const auto& strike) {
                     t.StartUp();
                     OnFirstVoucher();
                     t.SpoilSession();
                     bool opened = false;
                     {
                         const ScopedModalHook hook([&](TForm& form) {
                             opened = true;
                             form.Close();
                         });
                         strike([] { FrmVales->ToolButton2->Click(); });
                     }
                     EXPECT_FALSE(opened) << "the dialog opened after a failed entry";
                     // Next "&Baixa": the marking stands where the server stored it, and a
                     // marked voucher is refused; the other voucher of the customer settles.
                     OnFirstVoucher();
                     t.Settle();
                     FrmVales->MyVales->Last();
                     t.Settle();
                     EXPECT_EQ(t.Count("vales", "codigocliente = 1 AND tiposaida = 'DINHEIRO'"), "1");
                     EXPECT_EQ(
                         *t.db.value(
                             "SELECT ROUND(SUM(IFNULL(credito, 0)) - SUM(IFNULL(debito, 0)), 2) FROM vales "
                             "WHERE codigocliente = 1"),
                         "0.00");
                 }});
        }
        for (const char* at : {"GET_LOCK", "INSERT INTO `caixa`", "INSERT INTO `vales`", "COMMIT"}) {
            cases.push_back({"Baixar", f, at, [](LostServerTest& t, const auto& strike) {
                                 t.StartUp();
                                 OnFirstVoucher();
                                 t.Settle([&](TFrmBaixaVales& dialog) {
                                     t.SpoilSession();
                                     strike([&] { dialog.SpeedButton2->Click(); });
                                     EXPECT_EQ(dialog.ModalResult(), mrNone)
                                         << "the dialog closed after a failed settlement";
                                 });
                                 // Paid exactly once, whatever the try that failed left behind.
                                 EXPECT_EQ(t.Count("caixa", "CodigoCliente = 1"), "2");
                                 EXPECT_EQ(t.Count("vales",
                                                   "codigocliente = 1 AND tiposaida = 'DINHEIRO' AND "
                                                   "debito = 25"),
                                           "1");
                             }});
        }
        cases.push_back({"Receipt", f, "Where controle", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             OnFirstVoucher();
                             t.Settle([&](TFrmBaixaVales& dialog) {
                                 t.SpoilSession();
                                 strike([&] { dialog.SpeedButton2->Click(); });
                             });
                             // The three rows were stored before the receipt failed; a second press pays
                             // nothing more.
                             EXPECT_EQ(t.Count("caixa", "CodigoCliente = 1"), "2");
                             EXPECT_EQ(t.Count("vales", "codigocliente = 1 AND tiposaida = 'DINHEIRO'"), "1");
                         }});
        cases.push_back({"OptionsDialog", f, "CLIENTE", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             t.SpoilSession();
                             strike([&] {
                                 t.InOptions([](TOpOpContasReceberInd& d) {
                                     EXPECT_TRUE(d.MyCliente->IsEmpty()); // opens with an empty list
                                     d.Close();
                                 });
                             });
                             t.InOptions([](TOpOpContasReceberInd& d) {
                                 EXPECT_EQ(d.MyCliente->RecordCount(), 3);
                                 d.Close();
                             });
                         }});
        cases.push_back({"OptionsReRead", f, "CLIENTE", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             t.InOptions([&](TOpOpContasReceberInd& d) {
                                 d.RxLookupEdit1->Text = QStringLiteral("CLIENTE 2");
                                 ASSERT_EQ(d.MyClienteCodigoCliente->AsFloat(), 2);
                                 t.SpoilSession();
                                 strike([&] { LostServerTest::FireReRead(d); });
                                 // The next turn of the timer, with the server back, reads the list again
                                 // and keeps the customer chosen.
                                 LostServerTest::FireReRead(d);
                                 ASSERT_TRUE(d.MyCliente->Active());
                                 EXPECT_EQ(d.MyCliente->RecordCount(), 3);
                                 EXPECT_EQ(d.MyClienteCodigoCliente->AsFloat(), 2);
                                 EXPECT_EQ(d.RxLookupEdit1->Text(), QStringLiteral("CLIENTE 2"));
                                 d.Close();
                             });
                         }});
        cases.push_back({"PeriodReport", f, "FROM vales", [](LostServerTest& t, const auto& strike) {
                             t.StartUp();
                             t.InOptions([&](TOpOpContasReceberInd& d) {
                                 t.SpoilSession();
                                 strike([&] { d.BitBtn1->Click(); });
                             });
                             // The report form reads its rows first when it is made; that read fails and
                             // is shown. The run's own read connects again: it prints where the server
                             // answers again at once, and prints nothing where it is still away.
                             const Fault fault = t.GetParam().fault;
                             const bool serverAway = fault == Fault::Stopped || fault == Fault::Stalled;
                             EXPECT_EQ(t.previews, serverAway ? 0 : 1);
                             t.InOptions([](TOpOpContasReceberInd& d) { d.BitBtn1->Click(); });
                             EXPECT_EQ(t.previews, serverAway ? 1 : 2);
                         }});
    }
    return cases;
}

TEST_P(LostServerTest, ShowsTheErrorGivesUpInTimeLosesNothingAndConnectsAgain) {
    const Case& c = GetParam();
    c.scenario(*this, [this](const Step& step) { Strike(step); });
    if (c.fault != Fault::Restarted || std::string(c.action) != "StartUp") {
        EXPECT_GE(faultErrors, 1u) << "the fault was not reported";
    }

    // The next action, with the server back: a search connects again by itself and shows the list.
    const std::size_t errorsBefore = ErrorBoxes().size();
    SearchByName(QStringLiteral("CLIENTE"));
    EXPECT_EQ(ErrorBoxes().size(), errorsBefore) << ErrorBoxes().back().text.toStdString();
    ASSERT_TRUE(FrmVales->MyVales->Active());
    EXPECT_EQ(FrmVales->MyVales->RecordCount(), std::stoi(Count("vales", "nomecliente LIKE 'CLIENTE%'")));
    ExpectSessionIsTheProgramsOwn();
    ExpectNothingHalfEdited();
    ExpectBooksBalanced();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string at;
    for (const char ch : std::string(info.param.at))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            at += ch;
    return std::string(info.param.action) + "_" + NameOf(info.param.fault) + "_" + at;
}

INSTANTIATE_TEST_SUITE_P(ActionsAndFaults, LostServerTest, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
