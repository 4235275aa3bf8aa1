/*
 * Builds the CSV text of a data set. Quoted wraps any cell that would break its row, and Cell
 * turns a field into text by its column's kind. CsvOf writes the header, then walks the records,
 * asking `include` at each before reading its cells.
 */
#include "platform/report/CsvExport.h"

#include "platform/data/DataSet.h"
#include "platform/sys/Regional.h"

#include <QStringList>

namespace {

QString Quoted(const QString& text, const QString& separator) {
    // A cell holding the separator, a quote or a line break is put in quotes with its quotes
    // doubled: say "hi" becomes "say ""hi""", while other text passes unchanged.
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + quoted + QStringLiteral("\"");
}

QString Cell(const CsvColumn& column) {
    const TField& field = *column.field;
    // A null field gives an empty cell, whatever its kind.
    if (field.IsNull())
        return {};
    switch (column.kind) {
    case CsvKind::Text:
        return field.AsString();
    case CsvKind::Number:
        return FloatToStr(field.AsFloat());
    case CsvKind::Amount:
        // Two decimals, no thousands separator: what a spreadsheet reads back as the same number.
        return FormatFloat(QStringLiteral("0.00"), field.AsFloat());
    case CsvKind::Date:
        return DateToStr(field.AsDateTime());
    }
    return {};
}

} // namespace

QByteArray CsvOf(TDataSet& dataSet, const std::vector<CsvColumn>& columns,
                 const std::function<bool()>& include) {
    // A comma as decimal separator would clash with comma-separated fields, so 1,50 under such
    // settings goes into a ;-separated file.
    const QString separator =
        FormatSettings().DecimalSeparator == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
    QStringList rows;
    QStringList header;
    for (const CsvColumn& column : columns)
        header << Quoted(column.title, separator);
    rows << header.join(separator);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        if (include && !include())
            continue;
        QStringList row;
        for (const CsvColumn& column : columns)
            row << Quoted(Cell(column), separator);
        rows << row.join(separator);
    }
    // Rows end in CRLF, the last one too.
    return QByteArray("\xEF\xBB\xBF") + (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
