/*
 * Implements the QuickReport controls that a TQuickRep's bands print. Text controls turn their
 * band-relative Size into millimetres through the report's Units and supply the string to print.
 * ParseQRExpression reads a TQRExpr's Expression as an aggregate around a term. BeginRun must come
 * first: it parses the expression, finds any field among the report's data sets and builds the
 * evaluator. RecordPrinted then adds each record to the running totals, PrintedText reads them,
 * and Render marks them as printed, which ResetAfterPrint uses to start the totals again.
 */
#include "platform/report/QRCtrls.h"

#include "platform/data/DataSet.h"
#include "platform/sys/Regional.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <variant>

// --- geometry shared by the text controls ---

TQRCustomText::TQRCustomText(TQRBand* band)
    : ReportTextControl(band) {
    // Text controls start opaque, on a white background.
    Transparent = false;
    Color = clWhite;
}

TQuickRep* TQRCustomText::QuickRep() const {
    // The cast relies on the band belonging to a TQuickRep.
    return static_cast<TQuickRep*>(Band()->Report());
}

// Converts Size from the report's Units, so with Native units a Left of 150 gives 15 mm.
QRectF TQRCustomText::DesignRectMm() const {
    const TQuickRep* report = QuickRep();
    return {report->ToMm(Size.Left), report->ToMm(Size.Top), report->ToMm(Size.Width),
            report->ToMm(Size.Height)};
}

void TQRCustomText::SetBounds(double left, double top, double width, double height) {
    Size = {left, top, width, height};
}

// --- label, data text, system data ---

TQRLabel::TQRLabel(TQRBand* band)
    : TQRCustomText(band) {}

QString TQRLabel::PrintedText(const RenderContext&) const {
    return Caption;
}

TQRDBText::TQRDBText(TQRBand* band)
    : TQRCustomText(band) {}

QString TQRDBText::PrintedText(const RenderContext&) const {
    // A missing, closed or empty data set prints nothing rather than reading a field.
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
        return {};
    const TField* field = DataSet->FieldByName(DataField);
    // The mask is applied only to numeric fields; any other field prints its display text even
    // when a Mask is set.
    if (!Mask.isEmpty() && field->IsNumeric())
        return FormatFloat(Mask, field->AsFloat());
    return field->DisplayText();
}

TQRSysData::TQRSysData(TQRBand* band)
    : TQRCustomText(band) {}

QString TQRSysData::PrintedText(const RenderContext& context) const {
    QString value;
    switch (Data) {
    case qrsTime:
        value = TimeToStr(context.preparedAt);
        break;
    case qrsDate:
        value = DateToStr(DateOf(context.preparedAt));
        break;
    case qrsDateTime:
        value = DateToStr(DateOf(context.preparedAt)) + u' ' + TimeToStr(context.preparedAt);
        break;
    case qrsPageNumber:
        value = IntToStr(context.pageNumber);
        break;
    case qrsReportTitle:
        value = QuickRep()->DocumentTitle();
        break;
    case qrsDetailCount:
        value = IntToStr(context.recordCount);
        break;
    case qrsDetailNo:
        value = IntToStr(context.recordNumber);
        break;
    }
    // Text is a prefix, so Text "Page " on page 3 prints "Page 3".
    return Text + value;
}

// --- expressions ---

QRExpression ParseQRExpression(const QString& expression) {
    using Aggregate = QRExpression::Aggregate;
    using Term = QRExpression::Term;
    QRExpression e;
    // Records the reason and returns a copy of the expression so far; callers treat a non-empty
    // error as a failed parse.
    auto fail = [&e](const QString& why) {
        e.error = why;
        return e;
    };
    QString text = expression.trimmed();

    // The greedy (.*) takes everything up to the last closing parenthesis as the argument.
    static const QRegularExpression call(QStringLiteral(R"(^(\w+)\s*\((.*)\)$)"));
    if (const auto m = call.match(text); m.hasMatch()) {
        // Upper-casing makes the function name case-insensitive: "sum(x)" and "SUM(x)" parse
        // alike.
        const QString name = m.captured(1).toUpper();
        if (name == u"SUM")
            e.aggregate = Aggregate::Sum;
        else if (name == u"COUNT")
            e.aggregate = Aggregate::Count;
        else if (name == u"MIN")
            e.aggregate = Aggregate::Min;
        else if (name == u"MAX")
            e.aggregate = Aggregate::Max;
        else if (name == u"AVERAGE")
            e.aggregate = Aggregate::Average;
        else
            return fail(QStringLiteral("unknown function %1").arg(m.captured(1)));
        text = m.captured(2).trimmed();
        // Only COUNT may have an empty argument, so "COUNT()" parses but "SUM()" fails.
        if (text.isEmpty() && e.aggregate != Aggregate::Count)
            return fail(QStringLiteral("%1 needs a value").arg(m.captured(1)));
    } else if (text.compare(u"COUNT", Qt::CaseInsensitive) == 0) {
        e.aggregate = Aggregate::Count;
        // A bare COUNT has no term, so the term step below is skipped.
        text.clear();
    }

    if (!text.isEmpty()) {
        bool isNumber = false;
        // Numbers are tried before keywords and field names, so "12.5" becomes a Number term.
        const double n = text.toDouble(&isNumber);
        if (isNumber) {
            e.term = Term::Number;
            e.number = n;
        } else if (text.compare(u"PAGENUMBER", Qt::CaseInsensitive) == 0) {
            e.term = Term::PageNumber;
        } else if (text.compare(u"COLUMNNUMBER", Qt::CaseInsensitive) == 0) {
            e.term = Term::ColumnNumber;
        } else if (text.compare(u"REPORTTITLE", Qt::CaseInsensitive) == 0) {
            e.term = Term::ReportTitle;
        } else {
            // Allows one optional data set prefix: "tbReceber.Valor" gives data set "tbReceber"
            // and field "Valor", "Valor" leaves the data set empty, and "a.b.c" fails.
            static const QRegularExpression fieldRef(QStringLiteral(R"(^(?:(\w+)\.)?(\w+)$)"));
            const auto m = fieldRef.match(text);
            if (!m.hasMatch())
                return fail(QStringLiteral("unknown term \"%1\"").arg(text));
            e.term = Term::Field;
            e.dataSetName = m.captured(1);
            e.fieldName = m.captured(2);
        }
    }
    // An empty or blank expression reaches this point with neither part set.
    if (e.aggregate == Aggregate::None && e.term == Term::None)
        return fail(QStringLiteral("no value"));
    // COUNT(REPORTTITLE) is accepted because it only counts records; other aggregates need a
    // number.
    if (e.aggregate != Aggregate::None && e.aggregate != Aggregate::Count && e.term == Term::ReportTitle)
        return fail(QStringLiteral("text cannot be summed"));
    return e;
}

// Holds the parsed expression, with its field resolved by BeginRun, and the running totals of the
// current run.
struct TQRExpr::Evaluator {
    using Aggregate = QRExpression::Aggregate;
    using Term = QRExpression::Term;

    Aggregate aggregate = Aggregate::None;
    Term term = Term::None;
    double number = 0;
    const TField* field = nullptr;

    double sum = 0;
    double min = 0;
    double max = 0;
    int count = 0;
    // Set by Render and cleared by RecordPrinted; with ResetAfterPrint it decides whether the next
    // record starts new totals.
    bool printed = false; // printed since the last record was added

    void Reset() {
        sum = min = max = 0;
        count = 0;
    }

    void Add() {
        const double v = Value({});
        // The first value sets min and max directly, so the zeros from Reset never count: values 5
        // then 3 give min 3 and max 5.
        min = count == 0 ? v : std::min(min, v);
        max = count == 0 ? v : std::max(max, v);
        sum += v;
        ++count;
    }

    // ReportTitle and None have no numeric value and give 0.
    double Value(const RenderContext& context) const {
        switch (term) {
        case Term::Number:
            return number;
        case Term::Field:
            return field->AsFloat();
        case Term::PageNumber:
            return context.pageNumber;
        case Term::ColumnNumber:
            return 1;
        case Term::None:
        case Term::ReportTitle:
            break;
        }
        return 0;
    }

    // The value printed, as a number, or nullopt when the expression gives text.
    std::variant<double, QString> Result(const RenderContext& context, const QString& title) const {
        switch (aggregate) {
        case Aggregate::Sum:
            return sum;
        case Aggregate::Count:
            return static_cast<double>(count);
        case Aggregate::Min:
            return min;
        case Aggregate::Max:
            return max;
        case Aggregate::Average:
            // The count check avoids dividing by zero before any record; a sum of 30 over 4
            // records gives 7.5.
            return count == 0 ? 0.0 : sum / count;
        case Aggregate::None:
            break;
        }
        if (term == Term::ReportTitle)
            return title;
        // A non-numeric field without an aggregate prints its display text instead of AsFloat.
        if (term == Term::Field && !field->IsNumeric())
            return field->DisplayText();
        return Value(context);
    }
};

TQRExpr::TQRExpr(TQRBand* band)
    : TQRCustomText(band) {}

// Defined here, where Evaluator is complete, so that the unique_ptr can delete it.
TQRExpr::~TQRExpr() = default;

void TQRExpr::BeginRun() {
    // Stops the run with an error that names the report, the control, the reason and the
    // expression.
    auto fail = [this](const QString& why) {
        throw EReportError(QStringLiteral("%1.%2: %3 in the expression \"%4\"")
                               .arg(QuickRep()->objectName(), objectName(), why, Expression));
    };
    const QRExpression parsed = ParseQRExpression(Expression);
    if (!parsed.error.isEmpty())
        fail(parsed.error);
    // A fresh evaluator for each run, so totals from an earlier run never carry over.
    auto e = std::make_unique<Evaluator>();
    e->aggregate = parsed.aggregate;
    e->term = parsed.term;
    e->number = parsed.number;
    if (parsed.term == Evaluator::Term::Field) {
        // The data sets the report knows: its own and those its data texts print.
        TDataSet* found = nullptr;
        // The report's own data set comes first, then each TQRDBText's in band and control order.
        std::vector<TDataSet*> known{QuickRep()->DataSet};
        for (const ReportBand* band : QuickRep()->Bands())
            for (const ReportControl* control : band->Controls())
                if (const auto* dbText = dynamic_cast<const TQRDBText*>(control))
                    known.push_back(dbText->DataSet);
        // Null entries are skipped. Without a data set name the first non-null set is taken;
        // otherwise the first whose name matches, ignoring case.
        for (TDataSet* data : known)
            if (data && (parsed.dataSetName.isEmpty() ||
                         data->Name().compare(parsed.dataSetName, Qt::CaseInsensitive) == 0)) {
                found = data;
                break;
            }
        if (!found)
            fail(QStringLiteral("unknown data set \"%1\"").arg(parsed.dataSetName));
        // The field is looked up once per run; Value then reads it from the data set's current
        // record.
        e->field = found->FieldByName(parsed.fieldName);
    }
    evaluator_ = std::move(e);
}

void TQRExpr::RecordPrinted() {
    // Expressions without an aggregate, and controls not yet started by BeginRun, keep no totals.
    if (!evaluator_ || evaluator_->aggregate == Evaluator::Aggregate::None)
        return;
    // Resetting here rather than while printing keeps a band that is laid out twice (moved to a new
    // page) printing the same value both times.
    if (ResetAfterPrint && evaluator_->printed)
        evaluator_->Reset();
    // Cleared before the record is added, so a later Reset happens only after this total has been
    // printed again.
    evaluator_->printed = false;
    evaluator_->Add();
}

QString TQRExpr::PrintedText(const RenderContext& context) const {
    // Prints nothing before BeginRun has built the evaluator.
    if (!evaluator_)
        return {};
    const auto result = evaluator_->Result(context, QuickRep()->DocumentTitle());
    // Text results print as they are; Mask applies only to numbers.
    if (const auto* text = std::get_if<QString>(&result))
        return *text;
    const double value = std::get<double>(result);
    return Mask.isEmpty() ? FloatToStr(value) : FormatFloat(Mask, value);
}

void TQRExpr::Render(const RenderContext& context, Page& out) const {
    TQRCustomText::Render(context, out);
    // The method is const, but it can still change the evaluator through the pointer; this is what
    // lets the next RecordPrinted reset the totals.
    if (evaluator_)
        evaluator_->printed = true;
}

// --- shapes ---

TQRShape::TQRShape(TQRBand* band)
    : ReportShapeControl(band) {}

QRectF TQRShape::DesignRectMm() const {
    const auto* report = static_cast<const TQuickRep*>(Band()->Report());
    return {report->ToMm(Size.Left), report->ToMm(Size.Top), report->ToMm(Size.Width),
            report->ToMm(Size.Height)};
}

// Any Shape other than the two line kinds draws a rectangle.
ShapeKind TQRShape::CurrentFigure() const {
    switch (Shape) {
    case qrsHorLine:
        return ShapeKind::HorizontalLine;
    case qrsVertLine:
        return ShapeKind::VerticalLine;
    case qrsRectangle:
        break;
    }
    return ShapeKind::Rectangle;
}
