// The expressions a TQRExpr understands, read apart from any report.

#include "platform/report/QRCtrls.h"

#include <gtest/gtest.h>

namespace {

using Aggregate = QRExpression::Aggregate;
using Term = QRExpression::Term;

// Each row pairs a text with what ParseQRExpression must return. A non-empty error stands for the
// whole result, so the other columns of a refused text are never compared. For example,
// "SUM(ReportTitle)" names a known term, but it is still refused because a text cannot be summed.
TEST(QRExpressionTest, ReadsFunctionsTermsAndTheirFaults) {
    struct Case {
        const char* text;
        Aggregate aggregate;
        Term term;
        double number;
        const char* dataSet;
        const char* field;
        const char* error;
    };
    const Case cases[] = {
        {"SUM(tbReceber.Valor)", Aggregate::Sum, Term::Field, 0, "tbReceber", "Valor", ""},
        {"  sum ( Valor ) ", Aggregate::Sum, Term::Field, 0, "", "Valor", ""},
        {"Valor", Aggregate::None, Term::Field, 0, "", "Valor", ""},
        {"COUNT", Aggregate::Count, Term::None, 0, "", "", ""},
        {"count", Aggregate::Count, Term::None, 0, "", "", ""},
        {"COUNT()", Aggregate::Count, Term::None, 0, "", "", ""},
        {"Count(Valor)", Aggregate::Count, Term::Field, 0, "", "Valor", ""},
        {"MIN(2.5)", Aggregate::Min, Term::Number, 2.5, "", "", ""},
        {"max(PageNumber)", Aggregate::Max, Term::PageNumber, 0, "", "", ""},
        {"AVERAGE(-3)", Aggregate::Average, Term::Number, -3, "", "", ""},
        {"COLUMNNUMBER", Aggregate::None, Term::ColumnNumber, 0, "", "", ""},
        {"ReportTitle", Aggregate::None, Term::ReportTitle, 0, "", "", ""},
        {"COUNT(REPORTTITLE)", Aggregate::Count, Term::ReportTitle, 0, "", "", ""},
        {"SUM(ReportTitle)", Aggregate::Sum, Term::ReportTitle, 0, "", "", "text cannot be summed"},
        {"MEDIAN(Valor)", Aggregate::None, Term::None, 0, "", "", "unknown function MEDIAN"},
        {"Sum()", Aggregate::Sum, Term::None, 0, "", "", "Sum needs a value"},
        {"Valor + 1", Aggregate::None, Term::None, 0, "", "", "unknown term \"Valor + 1\""},
        {"SUM(a.b.c)", Aggregate::Sum, Term::None, 0, "", "", "unknown term \"a.b.c\""},
        {"   ", Aggregate::None, Term::None, 0, "", "", "no value"},
    };
    for (const Case& c : cases) {
        const QRExpression e = ParseQRExpression(c.text);
        // Tags any failure below with the text being parsed, so a bad row in the table can be
        // found.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(e.error.toStdString(), c.error);
        // True when the expected error is non-empty; the loop then skips the parts of a refused
        // expression, which can hold any value.
        if (*c.error)
            continue;
        EXPECT_EQ(e.aggregate, c.aggregate);
        EXPECT_EQ(e.term, c.term);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so numbers read from text, such
        // as 2.5 and -3, compare as equal to the literals in the table.
        EXPECT_DOUBLE_EQ(e.number, c.number);
        EXPECT_EQ(e.dataSetName.toStdString(), c.dataSet);
        EXPECT_EQ(e.fieldName.toStdString(), c.field);
    }
}

} // namespace
