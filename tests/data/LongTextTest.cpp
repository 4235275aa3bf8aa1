#include "tests/data/DataFixture.h"

#include <string>

namespace {

class LongTextTest : public DataTest {};

// Texts longer than the first fetch buffer are fetched column by column; each cell must keep its own
// bytes even when several long texts share one row.
TEST_F(LongTextTest, EveryLongTextOfARowKeepsItsOwnBytesThroughAParameterisedStatement) {
    const std::string infAdic(1000, 'I');
    std::string obs;
    for (int i = 0; i < 700; ++i)
        obs += "obs-" + std::to_string(i) + ";";
    db.exec("INSERT INTO vales (codigonota, nomecliente, InfAdic, obs) VALUES (7, 'ANA', '" + infAdic +
            "', '" + obs + "'), (8, 'BIA', '" + std::string(300, 'x') + "', 'short')");

    auto q = Query("Select codigonota, InfAdic, nomecliente, obs from vales where codigonota >= :n "
                   "order by codigonota");
    q->ParamByName("n")->SetAsFloat(7);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("InfAdic")->AsString().toStdString(), infAdic);
    EXPECT_EQ(q->FieldByName("obs")->AsString().toStdString(), obs);
    EXPECT_EQ(q->FieldByName("nomecliente")->AsString(), "ANA");
    q->Next();
    EXPECT_EQ(q->FieldByName("InfAdic")->AsString().toStdString(), std::string(300, 'x'));
    EXPECT_EQ(q->FieldByName("obs")->AsString(), "short");
}

} // namespace
