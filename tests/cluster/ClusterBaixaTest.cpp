// The settlement on a node of the cluster: what the cluster cannot copy is refused before anything is
// written, a node that is not synced writes nothing, the settlement takes the customer's turn and reads the
// balance after everything the cluster committed, and a node lost in the middle of a settlement leaves the
// other nodes with all of it or none.

#include "tests/cluster/ClusterFixture.h"
#include "tests/settlement/BaixaFixture.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

class ClusterBaixaTest : public BaixaTest {
protected:
    void SetUp() override {
        SKIP_WITHOUT_CLUSTER();
        BaixaTest::SetUp();
    }

    std::vector<QString> ErrorTexts() const {
        std::vector<QString> out;
        for (const MessageBoxCall& c : boxes.Calls())
            if (c.isErrorBox)
                out.push_back(c.text);
        return out;
    }

    void ExpectNothingWritten(int voucher) {
        EXPECT_EQ(Count("vales", "controle = " + std::to_string(voucher) + " AND baixado = 'N'"), "1");
        EXPECT_EQ(Count("caixa"), "0");
        EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO'"), "0");
    }
};

struct NotCopied {
    const char* table;
    const char* engine;

    friend void PrintTo(const NotCopied& n, std::ostream* os) { *os << n.table << " on " << n.engine; }
};

class ClusterEngineTest : public ClusterBaixaTest, public ::testing::WithParamInterface<NotCopied> {};

TEST_P(ClusterEngineTest, ATableTheClusterDoesNotCopyIsRefusedBeforeAnythingIsWritten) {
    db.exec(std::string("ALTER TABLE ") + GetParam().table + " ENGINE = " + GetParam().engine);
    const int key = Add({.nota = 5, .credito = 40});
    expectedErrorBoxes = 1;
    Select("ANA", key);
    PressBaixa(Baixar);

    EXPECT_FALSE(dialogOpened);
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QString::fromLatin1(GetParam().table)) &&
                errors[0].contains(QString::fromLatin1(GetParam().engine), Qt::CaseInsensitive) &&
                errors[0].contains(QStringLiteral("cluster")) && errors[0].contains(QStringLiteral("InnoDB")))
        << errors[0].toStdString();
    ExpectNothingWritten(key);
}

INSTANTIATE_TEST_SUITE_P(Tables, ClusterEngineTest,
                         ::testing::Values(NotCopied{"vales", "MyISAM"}, NotCopied{"caixa", "MyISAM"},
                                           NotCopied{"caixa", "Aria"}),
                         [](const ::testing::TestParamInfo<NotCopied>& info) {
                             return std::string(info.param.table) + info.param.engine;
                         });

TEST_F(ClusterBaixaTest, TheSettlementTakesTheCustomersTurnAndReadsTheBalanceAfterTheCluster) {
    const int key = Add({.nota = 8, .credito = 25.5});
    Add({.nota = 9, .credito = 4.5});
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        sent.clear();
        Baixar(d);
    });
    ASSERT_TRUE(dialogOpened);
    EXPECT_TRUE(Messages().empty());

    // In the transaction: the turn, then the balance read with causal reads on, then the rows.
    const auto at = [&](const QString& text) {
        for (qsizetype i = 0; i < sent.size(); ++i)
            if (sent[i].contains(text, Qt::CaseInsensitive))
                return i;
        return qsizetype(-1);
    };
    const qsizetype start = at(QStringLiteral("START TRANSACTION"));
    const qsizetype turn = at(QStringLiteral("INSERT INTO vales_baixa_vez"));
    const qsizetype causal = at(QStringLiteral("wsrep_sync_wait = 1"));
    const qsizetype balance = at(QStringLiteral("as saldo from Vales"));
    const qsizetype cash = at(QStringLiteral("INSERT INTO `caixa`"));
    const qsizetype commit = at(QStringLiteral("COMMIT"));
    EXPECT_TRUE(start >= 0 && start < turn && turn < causal && causal < balance && balance < cash &&
                cash < commit)
        << sent.join(u'\n').toStdString();

    // Every node holds the settlement and the customer's turn.
    for (int node = 1; node <= 3; ++node) {
        cluster::NodeConnection c(node, db.name());
        EXPECT_EQ(c.value("SELECT debito FROM vales WHERE tiposaida = 'DINHEIRO'"), "30");
        EXPECT_EQ(c.value("SELECT baixas FROM vales_baixa_vez WHERE codigocliente = 7"), "1");
        EXPECT_EQ(c.value("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
                          "TABLE_NAME = 'vales_baixa_vez'"),
                  "InnoDB");
    }
}

TEST_F(ClusterBaixaTest, ANodeThatIsNotSyncedWritesNothingAndTheSettlementGoesOnOnceItIs) {
    const int key = Add({.nota = 3, .credito = 18});
    expectedErrorBoxes = 2;
    struct Desynced {
        TestDatabase& db;
        explicit Desynced(TestDatabase& d)
            : db(d) {
            db.exec("SET GLOBAL wsrep_desync = ON");
        }
        // The node passes through "Joined" on its way back: the test goes on once it is synced again.
        ~Desynced() {
            db.exec("SET GLOBAL wsrep_desync = OFF");
            for (int i = 0;
                 i < 200 && db.value("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                                     "WHERE VARIABLE_NAME = 'WSREP_LOCAL_STATE_COMMENT'") != "Synced";
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    Select("ANA", key);
    {
        const Desynced off(db);
        PressBaixa(Baixar);
    }
    EXPECT_FALSE(dialogOpened);
    ExpectNothingWritten(key);

    // The node falls out of sync while the dialog is open: "&Baixar" writes nothing, the dialog stays.
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        {
            const Desynced off(db);
            Baixar(d);
        }
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Count("caixa"), "0");
        Baixar(d);
    });
    EXPECT_TRUE(dialogOpened);
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 2u);
    for (const QString& e : errors)
        EXPECT_TRUE(e.contains(QStringLiteral("não está pronto")) && e.contains(QStringLiteral("Desynced")))
            << e.toStdString();
    EXPECT_EQ(Count("caixa"), "2");
    EXPECT_EQ(Count("vales", "tiposaida = 'DINHEIRO' AND debito = 18"), "1");
}

// The counter's node is killed as a statement of the settlement goes out: before the commit the surviving
// nodes hold none of it, after the commit all of it. The program shows the error box, and once the node is
// back the next "&Baixar" connects again and pays nothing twice.
struct Kill {
    const char* name;
    bool afterCommit; // else as the debit row goes

    friend void PrintTo(const Kill& k, std::ostream* os) { *os << k.name; }
};

class ClusterNodeLostTest : public ClusterBaixaTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(ClusterNodeLostTest, TheOtherNodesHoldAllOrNothingAndTheProgramConnectsAgain) {
    const int key = Add({.nota = 21, .credito = 33.25});
    // The third node has applied the new database and its rows before the program reads there.
    cluster::NodeConnection(3, "").value("SELECT COUNT(*) FROM `" + db.name() + "`.vales");
    TMyConnection& c = *DM->MyConnection1;
    c.Close();
    TMyConnection::ClearPool();
    c.Port = static_cast<int>(cluster::Node(3).port);
    c.ConnectionTimeout = 3;
    expectedErrorBoxes = 1000; // counted here
    bool committed = false, killed = false;
    std::size_t errorsShown = 0;
    c.SetStatementObserver([&](const QString& sql) {
        sent << sql;
        if (killed)
            return;
        const bool now = GetParam().afterCommit
                             ? committed
                             : sql.startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) &&
                                   sql.contains(QStringLiteral("vales"), Qt::CaseInsensitive) &&
                                   !sql.contains(QStringLiteral("vales_baixa_vez"), Qt::CaseInsensitive);
        committed = committed || sql == QStringLiteral("COMMIT");
        if (now) {
            killed = true;
            ::kill(cluster::NodePid(3), SIGKILL);
        }
    });
    Select("ANA", key);
    PressBaixa([&](TFrmBaixaVales& d) {
        Baixar(d);
        ASSERT_TRUE(killed);
        // Each action that found the node gone showed its error (after the commit, the receipt's too).
        errorsShown = ErrorTexts().size();
        EXPECT_GE(errorsShown, 1u);
        EXPECT_EQ(d.ModalResult(), mrNone);

        const char* expected = GetParam().afterCommit ? "1" : "0";
        for (int node = 1; node <= 2; ++node) {
            cluster::NodeConnection n(node, db.name());
            const std::string where = "node " + std::to_string(node);
            EXPECT_EQ(n.value("SELECT COUNT(*) FROM caixa"), GetParam().afterCommit ? "2" : "0") << where;
            EXPECT_EQ(n.value("SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO'"), expected) << where;
            cluster::ExpectBooksBalanced(n, where);
        }

        // The node is back: the same button connects again and pays once.
        cluster::StartCluster();
        Baixar(d);
    });
    ASSERT_TRUE(dialogOpened);
    EXPECT_EQ(ErrorTexts().size(), errorsShown) << "the retry failed: " << ErrorTexts().back().toStdString();
    for (int node = 1; node <= 3; ++node) {
        cluster::NodeConnection n(node, db.name());
        const std::string where = "node " + std::to_string(node);
        EXPECT_EQ(n.value("SELECT COUNT(*) FROM caixa"), "2") << where;
        EXPECT_EQ(n.value("SELECT COUNT(*) FROM vales WHERE tiposaida = 'DINHEIRO' AND debito = 33.25"), "1")
            << where;
        cluster::ExpectBooksBalanced(n, where);
    }
    EXPECT_EQ(Mnotas,
              QString::fromStdString(*db.value("SELECT controle FROM vales WHERE tiposaida = 'DINHEIRO'")));
}

INSTANTIATE_TEST_SUITE_P(Moments, ClusterNodeLostTest,
                         ::testing::Values(Kill{"AsTheDebitRowGoes", false}, Kill{"AfterTheCommit", true}),
                         [](const ::testing::TestParamInfo<Kill>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

[[maybe_unused]] static ::testing::Environment* const kCluster =
    ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);
