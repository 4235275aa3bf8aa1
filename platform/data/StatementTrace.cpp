/*
 * Builds one trace line per finished statement and writes it to standard error. StatementTraceLine
 * joins the statement flattened to one line, each bound parameter as ParameterText renders it, the
 * outcome and the time. WriteStatementTrace writes that line and flushes.
 */
#include "platform/data/StatementTrace.h"

#include "platform/data/MyStatement.h"
#include "platform/sys/DateTime.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// The statement on one line: line breaks and runs of blanks become one blank.
QString OneLine(const QString& text) {
    return text.simplified();
}

QString Quoted(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // Doubling each quote keeps the value readable as an SQL literal: O'Brien shows as 'O''Brien'.
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + OneLine(text) + u'\'';
}

QString ParameterText(const BoundValue& p) {
    if (std::holds_alternative<std::monostate>(p.value))
        return QStringLiteral("NULL");
    // A date kind may hold its TDateTime as a double or as a whole number; either one becomes a
    // date-time, and a date shows without its time of day.
    if (p.type == TFieldType::ftDate || p.type == TFieldType::ftDateTime || p.type == TFieldType::ftTime) {
        double dt = 0;
        if (const auto* d = std::get_if<double>(&p.value))
            dt = *d;
        else if (const auto* n = std::get_if<std::int64_t>(&p.value))
            dt = static_cast<double>(*n);
        const QDateTime at = QDateTimeFromDateTime(dt);
        return p.type == TFieldType::ftDate ? at.date().toString(Qt::ISODate) : at.toString(Qt::ISODate);
    }
    if (const auto* n = std::get_if<std::int64_t>(&p.value))
        return QString::number(*n);
    if (const auto* r = std::get_if<double>(&p.value))
        return QString::number(*r, 'g', 17);
    const QByteArray& bytes = std::get<QByteArray>(p.value);
    // Blob contents are replaced by their size, so binary data stays off the line.
    if (p.type == TFieldType::ftBlob)
        return QStringLiteral("<%1 bytes>").arg(bytes.size());
    return Quoted(bytes);
}

} // namespace

bool StatementTraceRequested() {
    return qEnvironmentVariable("VALES_TRACE_SQL") == QLatin1String("1");
}

QString StatementTraceLine(const StatementRun& run) {
    QString line = QStringLiteral("SQL ") + OneLine(run.text);
    // With no parameter list, or an empty one, the params part is left out.
    if (run.params && !run.params->empty()) {
        QStringList values;
        for (const BoundValue& p : *run.params)
            values << ParameterText(p);
        line += QStringLiteral(" | params: ") + values.join(QStringLiteral(", "));
    }
    switch (run.outcome) {
    case StatementRun::Outcome::Rows:
        line += QStringLiteral(" | rows: %1").arg(run.count);
        break;
    case StatementRun::Outcome::Affected:
        line += QStringLiteral(" | affected: %1").arg(run.count);
        break;
    case StatementRun::Outcome::Failed:
        line += QStringLiteral(" | error: ") + OneLine(run.error);
        break;
    }
    // One decimal place, so 12.345 prints as "12.3 ms".
    line += QStringLiteral(" | %1 ms").arg(run.milliseconds, 0, 'f', 1);
    return line;
}

void WriteStatementTrace(const StatementRun& run) {
    const QByteArray line = StatementTraceLine(run).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}
