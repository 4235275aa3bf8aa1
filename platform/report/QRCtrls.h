#pragma once
// The QuickReport controls: labels, data texts, system data, expressions and shapes. Positions are
// relative to the band, in the report's Units. Controls print in Arial-metric text on an opaque white
// background unless set otherwise.

#include "platform/report/QuickRpt.h"

#include <QString>

#include <memory>

class TDataSet;

// In the report's Units.
struct TQRSize {
    double Left = 0;
    double Top = 0;
    double Width = 20;
    double Height = 5;
};

class TQRCustomText : public ReportTextControl {
public:
    explicit TQRCustomText(TQRBand* band);

    TQRSize Size;
    // Kept for the form code: a text wider than its box breaks into lines when AutoStretch is on.
    bool WordWrap = true;

    TQuickRep* QuickRep() const;
    QRectF DesignRectMm() const override;
    // Left, top, width and height in one call, in the report's Units.
    void SetBounds(double left, double top, double width, double height);
};

class TQRLabel : public TQRCustomText {
public:
    explicit TQRLabel(TQRBand* band);
    QString Caption;
    QString PrintedText(const RenderContext& context) const override;
};

// A field of the current record of DataSet. With a Mask, a number field prints through the mask (a
// null value as zero); without one, the field's display text (nothing for a null value).
class TQRDBText : public TQRCustomText {
public:
    explicit TQRDBText(TQRBand* band);
    TDataSet* DataSet = nullptr;
    QString DataField;
    QString Mask;
    QString PrintedText(const RenderContext& context) const override;
};

enum TQRSysDataType {
    qrsTime,
    qrsDate,
    qrsDateTime,
    qrsPageNumber,
    qrsReportTitle,
    qrsDetailCount,
    qrsDetailNo
};

// A value of the run after the prefix Text: date and time of generation (regional short date and long
// time formats), page number from 1, the report's title, the number of records or the record's number.
class TQRSysData : public TQRCustomText {
public:
    explicit TQRSysData(TQRBand* band);
    TQRSysDataType Data = qrsDate;
    QString Text;
    QString PrintedText(const RenderContext& context) const override;
};

// An expression, printed through Mask when one is given. Understood: a field "DataSet.field" (or
// "field" of the report's data set), a number, "SUM(...)", "COUNT", "MIN(...)", "MAX(...)", "AVERAGE(...)"
// over the records printed so far, and the standard functions PAGENUMBER, COLUMNNUMBER and REPORTTITLE.
// Anything else stops the report with an error that names the control and the expression.
// Aggregates run over the whole report unless ResetAfterPrint is set, which starts them again each time
// the control has printed.
// The expression of a TQRExpr as written, before its field is looked up: an aggregate function (SUM,
// COUNT, MIN, MAX or AVERAGE, in any case) around one term, or the term alone, or COUNT alone. A term is
// a number, PAGENUMBER, COLUMNNUMBER, REPORTTITLE or a field, after its data set's name where written
// ("tbReceber.Valor").
struct QRExpression {
    enum class Aggregate { None, Sum, Count, Min, Max, Average };
    enum class Term { None, Number, Field, PageNumber, ColumnNumber, ReportTitle };

    Aggregate aggregate = Aggregate::None;
    Term term = Term::None;
    double number = 0;   // of a Number term
    QString dataSetName; // of a Field term; empty when the expression names no data set
    QString fieldName;   // of a Field term
    QString error;       // why the text is not an expression; empty when it is one
};

QRExpression ParseQRExpression(const QString& expression);

class TQRExpr : public TQRCustomText {
public:
    explicit TQRExpr(TQRBand* band);
    ~TQRExpr() override;
    QString Expression;
    QString Mask;
    bool ResetAfterPrint = false;

    QString PrintedText(const RenderContext& context) const override;
    void BeginRun() override;
    void RecordPrinted() override;
    void Render(const RenderContext& context, Page& out) const override;

private:
    struct Evaluator;
    std::unique_ptr<Evaluator> evaluator_;
};

enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine };

class TQRShape : public ReportShapeControl {
public:
    explicit TQRShape(TQRBand* band);
    TQRSize Size;
    TQRShapeType Shape = qrsRectangle;

    QRectF DesignRectMm() const override;

protected:
    ShapeKind CurrentFigure() const override;
};
