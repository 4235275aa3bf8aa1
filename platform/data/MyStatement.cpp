/*
 * Runs SQL through the MySQL C API for the data layer and hands results to a ResultSink. RunQuery
 * and RunCommand take the link's handle, pass the text to its observer, and time the run with
 * StatementClock, which reports the outcome to StatementFinished whether the run succeeds or
 * throws. Statements without parameters go as plain text, where every non-null cell arrives as
 * text; statements with parameters are prepared, their values bound from ParamBuffers, and rows
 * are fetched into typed ResultBuffers. Server and client errors become EMySqlError, and a
 * lost-connection error first calls ConnectionLost on the link.
 */
#include "platform/data/MyStatement.h"

#include "platform/data/DataError.h"
#include "platform/sys/DateTime.h"

#include <mysql.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The character set number the server gives binary columns and results.
constexpr unsigned kBinaryCharset = 63;
// Bytes first fetched of a text column; a longer value is read again into a buffer of its own size.
constexpr std::size_t kTextFetchBytes = 256;

TFieldType FieldTypeOf(const MYSQL_FIELD& f) {
    const bool isUnsigned = f.flags & UNSIGNED_FLAG;
    const bool binary = f.charsetnr == kBinaryCharset;
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR:
        // TINY, YEAR and signed SHORT become ftSmallint; an unsigned SHORT, up to 65535, overflows
        // a signed 16-bit value and becomes ftInteger.
        return isUnsigned && f.type == MYSQL_TYPE_SHORT ? TFieldType::ftInteger : TFieldType::ftSmallint;
    case MYSQL_TYPE_INT24:
        return TFieldType::ftInteger;
    case MYSQL_TYPE_LONG:
        // An unsigned LONG can exceed the signed 32-bit range, so it becomes ftLargeint; only a
        // signed auto-increment LONG is ftAutoInc.
        if (isUnsigned)
            return TFieldType::ftLargeint;
        return (f.flags & AUTO_INCREMENT_FLAG) ? TFieldType::ftAutoInc : TFieldType::ftInteger;
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_BIT:
        return TFieldType::ftLargeint;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    // DECIMAL values become ftFloat, held as double.
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return TFieldType::ftFloat;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return TFieldType::ftDate;
    case MYSQL_TYPE_TIME:
        return TFieldType::ftTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return TFieldType::ftDateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_JSON:
        // MySQL reports TEXT and BLOB with the same types; only the binary character set tells a
        // blob from a memo.
        return binary ? TFieldType::ftBlob : TFieldType::ftMemo;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        return binary ? TFieldType::ftVarBytes : TFieldType::ftString;
    default:
        // Any type not listed, such as a spatial one, becomes ftUnknown.
        return TFieldType::ftUnknown;
    }
}

// Names are copied with their reported lengths; for an expression the server reports an empty
// origin name and table, which Loader uses to find computed columns.
std::vector<ResultColumn> DescribeColumns(MYSQL_FIELD* fields, unsigned count) {
    std::vector<ResultColumn> out(count);
    for (unsigned i = 0; i < count; ++i) {
        const MYSQL_FIELD& f = fields[i];
        ResultColumn& c = out[i];
        c.name = QString::fromUtf8(f.name, static_cast<qsizetype>(f.name_length));
        c.orgName = QString::fromUtf8(f.org_name, static_cast<qsizetype>(f.org_name_length));
        c.orgTable = QString::fromUtf8(f.org_table, static_cast<qsizetype>(f.org_table_length));
        c.serverType = f.type;
        c.flags = f.flags;
        c.charset = f.charsetnr;
        c.fieldType = FieldTypeOf(f);
        c.autoIncrement = f.flags & AUTO_INCREMENT_FLAG;
        c.primaryKey = f.flags & PRI_KEY_FLAG;
    }
    return out;
}

bool IsDateKind(TFieldType t) {
    return t == TFieldType::ftDate;
}
bool IsDateTimeKind(TFieldType t) {
    // ftTime counts as date and time, so a time parameter is bound as a DATETIME on the date of
    // its day number.
    return t == TFieldType::ftDateTime || t == TFieldType::ftTime;
}

// Parameter buffers: MYSQL_BIND points into these, so they live until the statement has run.
struct ParamBuffers {
    // Every vector is sized once in the constructor and never resized, so the pointers held by
    // binds stay valid.
    std::vector<MYSQL_BIND> binds;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    std::vector<MYSQL_TIME> times;
    std::vector<QByteArray> texts;

    explicit ParamBuffers(const std::vector<BoundValue>& params)
        : binds(params.size())
        , ints(params.size())
        , reals(params.size())
        , times(params.size())
        , texts(params.size()) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            MYSQL_BIND& b = binds[i];
            std::memset(&b, 0, sizeof b);
            const BoundValue& p = params[i];
            // A monostate value is sent as SQL NULL whatever its type.
            if (std::holds_alternative<std::monostate>(p.value)) {
                b.buffer_type = MYSQL_TYPE_NULL;
            } else if (IsDateKind(p.type) || IsDateTimeKind(p.type)) {
                double dt = 0;
                // Only double or int64 values carry a date; any other value leaves dt at 0.
                if (const auto* d = std::get_if<double>(&p.value))
                    dt = *d;
                else if (const auto* n = std::get_if<std::int64_t>(&p.value))
                    dt = static_cast<double>(*n);
                MYSQL_TIME& t = times[i];
                std::memset(&t, 0, sizeof t);
                const auto dayNumber = static_cast<std::int32_t>(std::floor(dt));
                const CivilDate date = CivilDateOf(dayNumber);
                t.year = static_cast<unsigned>(date.year);
                t.month = static_cast<unsigned>(date.month);
                t.day = static_cast<unsigned>(date.day);
                if (IsDateKind(p.type)) {
                    t.time_type = MYSQL_TIMESTAMP_DATE;
                    b.buffer_type = MYSQL_TYPE_DATE;
                } else {
                    // The fraction is rounded to whole seconds: dt 10.75 gives day 10 and 0.75 ×
                    // 86400 = 64800 seconds, which is 18:00:00.
                    const auto secs = static_cast<long long>(std::llround((dt - dayNumber) * 86400.0));
                    // A fraction that rounds to 86400 seconds wraps through % 24 to 00:00:00 of
                    // the same date, not the next day.
                    t.hour = static_cast<unsigned>(secs / 3600 % 24);
                    t.minute = static_cast<unsigned>(secs / 60 % 60);
                    t.second = static_cast<unsigned>(secs % 60);
                    t.time_type = MYSQL_TIMESTAMP_DATETIME;
                    b.buffer_type = MYSQL_TYPE_DATETIME;
                }
                b.buffer = &t;
            } else if (const auto* n = std::get_if<std::int64_t>(&p.value)) {
                ints[i] = *n;
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &ints[i];
            } else if (const auto* r = std::get_if<double>(&p.value)) {
                reals[i] = *r;
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &reals[i];
            } else {
                // Only a QByteArray remains; any other alternative makes std::get throw
                // std::bad_variant_access.
                texts[i] = std::get<QByteArray>(p.value);
                b.buffer_type = p.type == TFieldType::ftBlob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                // The buffer points into the copy held in texts, which lives as long as the binds.
                b.buffer = texts[i].data();
                b.buffer_length = static_cast<unsigned long>(texts[i].size());
            }
        }
    }
};

struct StmtCloser {
    void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using StmtPtr = std::unique_ptr<MYSQL_STMT, StmtCloser>;
struct ResultFreer {
    void operator()(MYSQL_RES* r) const { mysql_free_result(r); }
};
using ResultPtr = std::unique_ptr<MYSQL_RES, ResultFreer>;

// Turns the last error of the handle or of the statement into an exception, marking the connection lost
// when it is.
[[noreturn]] void ThrowMySqlError(StatementLink& connection, unsigned errorCode, const char* message) {
    EMySqlError error(errorCode, QString::fromUtf8(message));
    // The link is told about a lost connection before the exception leaves.
    if (error.IsConnectionLost())
        connection.ConnectionLost();
    throw error;
}
[[noreturn]] void ThrowMySqlError(StatementLink& connection, MYSQL* handle) {
    ThrowMySqlError(connection, mysql_errno(handle), mysql_error(handle));
}
[[noreturn]] void ThrowStmtError(StatementLink& connection, MYSQL_STMT* stmt) {
    ThrowMySqlError(connection, mysql_stmt_errno(stmt), mysql_stmt_error(stmt));
}

StmtPtr Prepare(StatementLink& connection, MYSQL* h, const QByteArray& text,
                const std::vector<BoundValue>& params, ParamBuffers& buffers) {
    StmtPtr stmt(mysql_stmt_init(h));
    if (!stmt)
        ThrowMySqlError(connection, h);
    // Each failure throws through the statement's own error state, after the link has been told of
    // a lost connection.
    if (mysql_stmt_prepare(stmt.get(), text.constData(), static_cast<unsigned long>(text.size())) != 0)
        ThrowStmtError(connection, stmt.get());
    // A count mismatch throws before execution and does not mark the connection.
    if (mysql_stmt_param_count(stmt.get()) != params.size())
        throw EDatabaseError(QStringLiteral("The statement expects %1 parameters, %2 given")
                                 .arg(mysql_stmt_param_count(stmt.get()))
                                 .arg(params.size()));
    // With no parameters nothing is bound, since binds is empty.
    if (!params.empty() && mysql_stmt_bind_param(stmt.get(), buffers.binds.data()) != 0)
        ThrowStmtError(connection, stmt.get());
    // The statement runs here, so callers receive a statement that has already run.
    if (mysql_stmt_execute(stmt.get()) != 0)
        ThrowStmtError(connection, stmt.get());
    return stmt;
}

// Returns the number of rows delivered.
std::uint64_t RunTextQuery(StatementLink& connection, MYSQL* h, const QByteArray& text, ResultSink& sink) {
    if (mysql_real_query(h, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        ThrowMySqlError(connection, h);
    // mysql_use_result streams rows from the server without buffering them all, so the rows must
    // be read to the end before the handle takes another statement.
    ResultPtr result(mysql_use_result(h));
    if (!result) {
        // A null result with error 0 means the statement returned no rows at all, as an UPDATE
        // does.
        if (mysql_errno(h) != 0)
            ThrowMySqlError(connection, h);
        throw EDatabaseError("The statement returned no result set");
    }
    const unsigned count = mysql_num_fields(result.get());
    sink.Columns(DescribeColumns(mysql_fetch_fields(result.get()), count));
    // The cells are reused for every row, and their text views point into the library's row
    // buffer, valid only until the next fetch; the sink must copy what it keeps during Row.
    std::vector<CellRef> cells(count);
    std::uint64_t rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        for (unsigned i = 0; i < count; ++i) {
            CellRef& c = cells[i];
            if (row[i]) {
                c.form = CellRef::Form::Text;
                // The length is taken from mysql_fetch_lengths, so text with embedded zero bytes
                // stays whole.
                c.text = std::string_view(row[i], lengths[i]);
            } else {
                c.form = CellRef::Form::Null;
            }
        }
        sink.Row(cells);
        ++rows;
    }
    // mysql_fetch_row returns null both at the end and on an error; the error code tells them
    // apart.
    if (mysql_errno(h) != 0)
        ThrowMySqlError(connection, h);
    return rows;
}

// Result buffers of a prepared statement: one slot per column, of the kind the column's type is fetched
// as. MYSQL_BIND points into these, so they live until the last row has been delivered.
class ResultBuffers {
public:
    // All vectors are sized here and the text slots are resized inside Bind before their address
    // is taken; nothing later resizes them, so the pointers in binds_ stay valid.
    explicit ResultBuffers(MYSQL_FIELD* fields, unsigned count)
        : slots_(count)
        , binds_(count)
        , ints_(count)
        , reals_(count)
        , times_(count)
        , texts_(count)
        , lengths_(count)
        , nulls_(count)
        , errors_(count)
        , large_(count) {
        for (unsigned i = 0; i < count; ++i)
            Bind(i, fields[i]);
    }

    MYSQL_BIND* Binds() { return binds_.data(); }

    // The cell of column `i` of the row just fetched. Its text stays valid until the next fetch.
    CellRef Cell(StatementLink& connection, MYSQL_STMT* stmt, unsigned i) {
        CellRef c;
        // A null column yields the default CellRef.
        if (nulls_[i])
            return c;
        switch (slots_[i]) {
        case Slot::Int:
            c.form = CellRef::Form::Int;
            c.integer = ints_[i];
            break;
        case Slot::Real:
            c.form = CellRef::Form::Real;
            c.real = reals_[i];
            break;
        case Slot::Time:
            return TimeCell(times_[i]);
        case Slot::Text:
            c.form = CellRef::Form::Text;
            // lengths_ holds the full length even when the value was cut to its slot: a 300-byte
            // text exceeds the 256-byte slot and is read again.
            c.text = lengths_[i] > texts_[i].size() ? ReadLongText(connection, stmt, i)
                                                    : std::string_view(texts_[i].data(), lengths_[i]);
            break;
        }
        return c;
    }

private:
    enum class Slot { Int, Real, Time, Text };

    void Bind(unsigned i, const MYSQL_FIELD& field) {
        MYSQL_BIND& b = binds_[i];
        std::memset(&b, 0, sizeof b);
        // The library writes each column's null flag, full length and truncation flag through
        // these pointers on every fetch.
        b.is_null = &nulls_[i];
        b.length = &lengths_[i];
        b.error = &errors_[i];
        switch (field.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
            // Every integer type is fetched as 64 bits; is_unsigned follows the column's flag.
            slots_[i] = Slot::Int;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &ints_[i];
            b.is_unsigned = (field.flags & UNSIGNED_FLAG) ? 1 : 0;
            break;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            slots_[i] = Slot::Real;
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &reals_[i];
            break;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
        case MYSQL_TYPE_TIME:
            slots_[i] = Slot::Time;
            // NEWDATE is fetched as DATE.
            b.buffer_type = field.type == MYSQL_TYPE_NEWDATE ? MYSQL_TYPE_DATE : field.type;
            b.buffer = &times_[i];
            break;
        // Everything else, including DECIMAL, strings, blobs and BIT, is fetched as text into a
        // slot of kTextFetchBytes.
        default:
            slots_[i] = Slot::Text;
            texts_[i].resize(kTextFetchBytes);
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = texts_[i].data();
            b.buffer_length = static_cast<unsigned long>(texts_[i].size());
            break;
        }
    }

    static CellRef TimeCell(const MYSQL_TIME& t) {
        CellRef c;
        // A zero date, with year, month and day all 0, yields the default cell, unless the value
        // is a TIME.
        if (t.year == 0 && t.month == 0 && t.day == 0 && t.time_type != MYSQL_TIMESTAMP_TIME)
            return c; // the zero date reads like an empty one
        // A TIME has no date, so it becomes only a fraction of day 0.
        const std::int32_t day =
            t.time_type == MYSQL_TIMESTAMP_TIME
                ? 0
                : DayNumberOf(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day));
        if (t.time_type == MYSQL_TIMESTAMP_DATE) {
            c.form = CellRef::Form::Date;
            c.day = day;
        } else {
            c.form = CellRef::Form::DateTime;
            // second_part counts microseconds, so it is divided by 1e6.
            c.real = day + DayFraction(static_cast<int>(t.hour), static_cast<int>(t.minute),
                                       static_cast<int>(t.second), t.second_part / 1e6);
        }
        return c;
    }

    // A text longer than its slot, read again whole. Each column keeps its own buffer: a row may carry
    // several long texts (a memo and a long note), and every cell's view must stay valid until the row
    // has been delivered.
    std::string_view ReadLongText(StatementLink& connection, MYSQL_STMT* stmt, unsigned i) {
        std::vector<char>& own = large_[i];
        // Each column's buffer only grows and is reused from row to row.
        if (own.size() < lengths_[i])
            own.resize(lengths_[i]);
        MYSQL_BIND lb;
        std::memset(&lb, 0, sizeof lb);
        lb.buffer_type = MYSQL_TYPE_STRING;
        lb.buffer = own.data();
        lb.buffer_length = static_cast<unsigned long>(own.size());
        // mysql_stmt_fetch_column with offset 0 reads the whole value of the current row into the
        // column's own buffer.
        if (mysql_stmt_fetch_column(stmt, &lb, i, 0) != 0)
            ThrowStmtError(connection, stmt);
        return std::string_view(own.data(), lengths_[i]);
    }

    std::vector<Slot> slots_;
    std::vector<MYSQL_BIND> binds_;
    std::vector<std::int64_t> ints_;
    std::vector<double> reals_;
    std::vector<MYSQL_TIME> times_;
    std::vector<std::vector<char>> texts_;
    std::vector<unsigned long> lengths_;
    std::vector<my_bool> nulls_, errors_;
    std::vector<std::vector<char>> large_;
};

// Returns the number of rows delivered.
std::uint64_t RunPreparedQuery(StatementLink& connection, MYSQL* h, const QByteArray& text,
                               const std::vector<BoundValue>& params, ResultSink& sink) {
    // The parameter buffers are declared before the statement, so they are destroyed after it.
    ParamBuffers buffers(params);
    StmtPtr stmt = Prepare(connection, h, text, params, buffers);
    ResultPtr meta(mysql_stmt_result_metadata(stmt.get()));
    // The statement has already run by now, so a command sent here with parameters takes effect
    // before this throws.
    if (!meta)
        throw EDatabaseError("The statement returned no result set");
    const unsigned count = mysql_num_fields(meta.get());
    MYSQL_FIELD* fields = mysql_fetch_fields(meta.get());
    sink.Columns(DescribeColumns(fields, count));

    ResultBuffers results(fields, count);
    // With no columns nothing is bound.
    if (count > 0 && mysql_stmt_bind_result(stmt.get(), results.Binds()) != 0)
        ThrowStmtError(connection, stmt.get());
    std::vector<CellRef> cells(count);
    std::uint64_t rows = 0;
    for (;;) {
        const int rc = mysql_stmt_fetch(stmt.get());
        if (rc == MYSQL_NO_DATA)
            break;
        // Any other nonzero code, MYSQL_DATA_TRUNCATED when a text outgrew its slot, is taken as a
        // row; Cell reads such texts again by their length.
        if (rc == 1)
            ThrowStmtError(connection, stmt.get());
        for (unsigned i = 0; i < count; ++i)
            cells[i] = results.Cell(connection, stmt.get(), i);
        sink.Row(cells);
        ++rows;
    }
    return rows;
}

// Times a statement from the moment it is sent and tells the connection how it ended.
class StatementClock {
public:
    StatementClock(const StatementLink& connection, const QString& text,
                   const std::vector<BoundValue>& params)
        : connection_(connection)
        , start_(std::chrono::steady_clock::now()) {
        run_.text = text;
        // The parameters are held by pointer; the clock lives inside RunQuery or RunCommand,
        // within the caller's vector's lifetime.
        run_.params = &params;
    }

    void Finished(StatementRun::Outcome outcome, std::uint64_t count) {
        run_.outcome = outcome;
        run_.count = count;
        Tell();
    }
    void Failed(const std::exception& error) {
        run_.outcome = StatementRun::Outcome::Failed;
        run_.error = QString::fromUtf8(error.what());
        Tell();
    }

private:
    void Tell() {
        // The elapsed time is measured on the steady clock and stored as fractional milliseconds.
        run_.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        connection_.StatementFinished(run_);
    }

    const StatementLink& connection_;
    std::chrono::steady_clock::time_point start_;
    StatementRun run_;
};

} // namespace

void RunQuery(StatementLink& connection, const QString& serverSql, const std::vector<BoundValue>& params,
              ResultSink& sink) {
    // If getting the handle throws, neither the observer nor the statement trace hears of the
    // statement.
    MYSQL* h = connection.Handle();
    const QByteArray text = serverSql.toUtf8();
    connection.NotifyStatement(serverSql);
    StatementClock clock(connection, serverSql, params);
    try {
        // Without parameters the text protocol delivers every cell as text; with them the prepared
        // statement delivers typed cells.
        const std::uint64_t rows = params.empty() ? RunTextQuery(connection, h, text, sink)
                                                  : RunPreparedQuery(connection, h, text, params, sink);
        clock.Finished(StatementRun::Outcome::Rows, rows);
    } catch (const std::exception& error) {
        clock.Failed(error);
        throw;
    }
}

CommandResult RunCommand(StatementLink& connection, const QString& serverSql,
                         const std::vector<BoundValue>& params) {
    MYSQL* h = connection.Handle();
    const QByteArray text = serverSql.toUtf8();
    connection.NotifyStatement(serverSql);
    StatementClock clock(connection, serverSql, params);
    CommandResult out;
    try {
        if (params.empty()) {
            if (mysql_real_query(h, text.constData(), static_cast<unsigned long>(text.size())) != 0)
                ThrowMySqlError(connection, h);
            // A command that still returns rows has its result stored and freed, so the handle is
            // ready for the next statement.
            if (MYSQL_RES* r = mysql_store_result(h))
                mysql_free_result(r);
            out.affectedRows = mysql_affected_rows(h);
            // mysql_insert_id gives the AUTO_INCREMENT value the statement generated, or 0 when it
            // generated none.
            out.insertId = mysql_insert_id(h);
        } else {
            ParamBuffers buffers(params);
            StmtPtr stmt = Prepare(connection, h, text, params, buffers);
            // Prepare has already run the statement, so these counts belong to it.
            out.affectedRows = mysql_stmt_affected_rows(stmt.get());
            out.insertId = mysql_stmt_insert_id(stmt.get());
        }
    } catch (const std::exception& error) {
        clock.Failed(error);
        throw;
    }
    // Success is reported outside the try, so a throw inside the report is not reported a second
    // time as a failure.
    clock.Finished(StatementRun::Outcome::Affected, out.affectedRows);
    return out;
}
