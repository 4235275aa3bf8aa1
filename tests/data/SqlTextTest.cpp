/*
 * Checks the statement-text helpers without a server: turning named parameters into question
 * marks, joining a condition to the top-level WHERE, and telling whether a statement returns rows.
 * Each helper must skip quoted literals and comments, so the cases hide look-alike text inside
 * them.
 */
#include "platform/data/SqlText.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlTextTest, NamedParametersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* server;
        QStringList names;
    };
    // Each occurrence becomes its own placeholder with its name kept case-sensitive, while a
    // double colon and a colon inside a literal or comment stay as written.
    const Case cases[] = {
        {"where data >= :dti and data <= :dtf", "where data >= ? and data <= ?", {"dti", "dtf"}},
        {"WHERE codigocliente=:Mcodcliente Group by", "WHERE codigocliente=? Group by", {"Mcodcliente"}},
        {"Where controle =:MNota", "Where controle =?", {"MNota"}},
        {"x = ':no' and y = \":no\" and z = :yes -- :no\n",
         "x = ':no' and y = \":no\" and z = ? -- :no\n",
         {"yes"}},
        {"a = 'it''s :no' and b = :b /* :no */ and c = :B",
         "a = 'it''s :no' and b = ? /* :no */ and c = ?",
         {"b", "B"}},
        {"a::int, t = '10:30'", "a::int, t = '10:30'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const ParsedStatement p = ParseNamedParameters(c.sql);
        EXPECT_EQ(p.serverText, c.server);
        EXPECT_EQ(p.placeholders, c.names);
    }
    // Unlike the placeholder list, ParameterNames gives each name once, matching
    // case-insensitively and keeping the first spelling: b and B count as one.
    EXPECT_EQ(ParameterNames("a = :b and c = :B and d = :e"), QStringList({"b", "e"}));
}

TEST(SqlTextTest, AConditionJoinsTheTopLevelWhere) {
    struct Case {
        const char* sql;
        const char* expected;
    };
    // An existing condition is bracketed before the AND so an OR inside it cannot swallow the new
    // one; the condition goes before a top-level ORDER BY, and a subquery's WHERE or a quoted
    // ORDER is not the top level.
    const Case cases[] = {
        {"Select * from Itensvales", "Select * from Itensvales WHERE x = ?"},
        {"Select * from t where a = 1 Order By b", "Select * from t WHERE (a = 1) AND x = ? Order By b"},
        {"Select * from t Order By b", "Select * from t WHERE x = ? Order By b"},
        {"Select * from (select * from t where y = 'ORDER') s",
         "Select * from (select * from t where y = 'ORDER') s WHERE x = ?"},
        // A line comment at the end of the joined part is ended first, or the condition would be inside it.
        {"SELECT * FROM vales WHERE data >= :DataI -- until\n",
         "SELECT * FROM vales WHERE (data >= :DataI -- until\n) AND x = ?"},
        {"Select * from t # all\nOrder By b", "Select * from t # all\n WHERE x = ? Order By b"},
        {"Select * from t -- all", "Select * from t -- all\n WHERE x = ?"},
        {"Select * from t /* all */", "Select * from t /* all */ WHERE x = ?"},
        // Parameters and variables named like keywords are neither the WHERE nor the ORDER BY.
        {"Select * from t where a >= :where and b = @order",
         "Select * from t WHERE (a >= :where and b = @order) AND x = ?"},
        {"Select :order from t", "Select :order from t WHERE x = ?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddCondition(c.sql, "x = ?"), c.expected) << c.sql;
}

TEST(SqlTextTest, OnlyStatementsThatReturnRowsOpen) {
    EXPECT_TRUE(ReturnsRows("SELECT * FROM vales"));
    // Leading blanks, newlines, an opening bracket and comments are skipped before the first
    // keyword; empty text returns no rows.
    EXPECT_TRUE(ReturnsRows("  \n(select 1)"));
    EXPECT_TRUE(ReturnsRows("/* c */ select 1"));
    EXPECT_FALSE(ReturnsRows("UPDATE vales SET x = 1"));
    EXPECT_FALSE(ReturnsRows(""));
}

} // namespace
