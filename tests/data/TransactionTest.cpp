/*
 * Exercises a data set over the vales table on the fixture's connection: a post that checks
 * columns against what was read, a query that only appends, a client-side rollback to a mark, a
 * connection lost inside a transaction, and named locks. Vales builds the query with four declared
 * fields and a name index, and Count reads a row count back as text so the tests compare strings.
 * Each test inserts its own rows with the fixture's database handle and then works through the
 * query.
 */
#include "tests/data/DataFixture.h"

#include "platform/data/DataError.h"

namespace {

class TransactionTest : public DataTest {
protected:
    // Fields are declared before Open, and the index on nomecliente orders the records by name.
    // That is why Last lands on BIA and DANIEL, and First on ANA and BRUNO, in the tests below.
    std::unique_ptr<TMyQuery> Vales(const QString& sql = "Select * from vales") {
        auto q = Query(sql);
        q->AddField<TIntegerField>("controle");
        q->AddField<TFloatField>("codigonota");
        q->AddField<TStringField>("nomecliente", 50);
        q->AddField<TStringField>("baixado", 1);
        q->SetIndexFieldNames("nomecliente");
        return q;
    }
    // The count comes back as the server's text, so callers compare against "0", "1" and so on.
    // The default condition "1" matches every row.
    std::string Count(const std::string& where = "1") {
        return *db.value("SELECT COUNT(*) FROM vales WHERE " + where);
    }
};

TEST_F(TransactionTest, ACheckedPostWritesOnlyWhileTheCheckedColumnsHoldWhatWasRead) {
    db.exec("INSERT INTO vales (codigonota, nomecliente, baixado) VALUES (1, 'ANA', 'N'), (2, 'BIA', NULL)");
    auto q = Vales();
    q->Open();
    TField* baixado = q->FieldByName("baixado");

    // Null read, null still there: written.
    q->Last();
    q->Edit();
    baixado->SetAsString("S");
    // PostChecked writes only if the listed fields still hold in the table what this record read.
    // Here NULL was read and NULL is still stored, so the update goes through.
    q->PostChecked({baixado});
    EXPECT_EQ(Count("codigonota = 2 AND baixado = 'S'"), "1");

    // Another workstation marked the first row meanwhile: nothing is written, the edit stays.
    q->First();
    // Only baixado is checked, so its change from 'N' to 'S' is what makes the next checked post
    // stale.
    db.exec("UPDATE vales SET baixado = 'S', nomecliente = 'ANA' WHERE codigonota = 1");
    q->Edit();
    baixado->SetAsString("X");
    // The refused post leaves the record in edit state, so the user's value is kept until Cancel
    // discards it.
    EXPECT_THROW(q->PostChecked({baixado}), EStaleRecord);
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Count("baixado = 'X'"), "0");
    q->Cancel();
    // A plain post is not checked.
    q->Edit();
    baixado->SetAsString("X");
    // Post does no comparison and overwrites the 'S' written by the other workstation.
    q->Post();
    EXPECT_EQ(Count("codigonota = 1 AND baixado = 'X'"), "1");
}

TEST_F(TransactionTest, AnAppendOnlyQueryFetchesNoRowsAndStillAppends) {
    db.exec("INSERT INTO vales (codigonota, nomecliente) VALUES (1, 'ANA'), (2, 'BIA')");
    auto q = Vales();
    // Set before Open: the open fetches nothing even though the table already holds two rows.
    q->AppendOnly = true;
    q->Open();
    EXPECT_EQ(q->RecordCount(), 0);
    q->Append();
    q->FieldByName("codigonota")->SetAsFloat(3);
    q->Post();
    // After the refresh, the one appended row carries the key the server generated, equal to the
    // highest controle in the table.
    q->RefreshQuick(false);
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("controle")->AsInteger(),
              std::stoi(*db.value("SELECT MAX(controle) FROM vales")));
    EXPECT_EQ(Count(), "3");
}

TEST_F(TransactionTest, RollbackTakesBackTheWritesAndTheClientForgetsTheRowsPostedSince) {
    db.exec("INSERT INTO vales (codigonota, nomecliente) VALUES (1, 'BRUNO'), (2, 'DANIEL')");
    auto q = Vales();
    q->Open();
    q->Last(); // DANIEL
    // The mark is taken at DANIEL, before the transaction, and RollbackTo returns the client to
    // it.
    const TDataSet::ClientMark mark = q->Mark();

    connection.StartTransaction();
    for (const char* name : {"ANA", "CAIO"}) {
        q->Append();
        q->FieldByName("nomecliente")->SetAsString(name);
        q->Post();
    }
    // RollbackTo also has to deal with this pending append: afterwards the state is browse, not
    // insert.
    q->Append(); // a row left half-filled by the failure
    connection.Rollback();
    // connection.Rollback undoes the server's rows. RollbackTo separately drops the client's
    // copies of ANA and CAIO and puts the cursor back on DANIEL.
    q->RollbackTo(mark);

    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("nomecliente")->AsString(), "DANIEL");
    q->First();
    EXPECT_EQ(q->FieldByName("nomecliente")->AsString(), "BRUNO");
}

TEST_F(TransactionTest, ALostConnectionIsNotReopenedInsideATransaction) {
    auto q = Vales();
    q->Open();
    connection.StartTransaction();
    q->Append();
    q->FieldByName("nomecliente")->SetAsString("ANA");
    q->Post();
    // This kills the other connection on the test database, which is the program's connection,
    // since CONNECTION_ID excludes the fixture's own session.
    db.exec("KILL CONNECTION " + *db.value("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '" +
                                           db.name() + "' AND ID <> CONNECTION_ID() LIMIT 1"));
    // The statement that meets the loss fails, and so does every one after it until the rollback.
    for (const char* name : {"BIA", "CAIO"}) {
        q->Append();
        q->FieldByName("nomecliente")->SetAsString(name);
        // Cancel after each failure clears the append, so the next name starts from a browse
        // state.
        EXPECT_THROW(q->Post(), EDatabaseError) << name;
        q->Cancel();
    }
    connection.Rollback();
    // ANA's insert died with the killed session's transaction, so nothing is left in the table.
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), "0");
    // Once the transaction is over, the lost connection may be reopened, and the post succeeds.
    q->Append(); // connects again now
    q->FieldByName("nomecliente")->SetAsString("DIANA");
    q->Post();
    EXPECT_EQ(Count(), "1");
}

// other copies the connection settings, so both sessions reach the same server and can ask for the
// same lock name. A timeout of 0 makes GetLock answer at once instead of waiting.
TEST_F(TransactionTest, ANamedLockIsHeldByOneConnectionAtATime) {
    TMyConnection other;
    other.Server = connection.Server;
    other.Port = connection.Port;
    other.Database = connection.Database;
    other.Password = connection.Password;
    EXPECT_TRUE(connection.GetLock("vales.test", 5));
    EXPECT_FALSE(other.GetLock("vales.test", 0));
    connection.ReleaseLock("vales.test");
    EXPECT_TRUE(other.GetLock("vales.test", 0));
    other.Close(); // the lock goes with the connection
    EXPECT_TRUE(connection.GetLock("vales.test", 0));
}

} // namespace
