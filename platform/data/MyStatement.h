#pragma once
// Runs one statement on a connection: as plain text when it has no parameters, as a prepared
// statement with bound values when it has. Rows are streamed to a sink as they arrive, so a large
// result is never held twice.

#include "platform/data/Fields.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

struct st_mysql;
using MYSQL = st_mysql;

struct ResultColumn {
    QString name;     // the column's name in the result
    QString orgName;  // the table column it comes from (empty for computed columns)
    QString orgTable; // the table it comes from
    int serverType = 0;
    unsigned flags = 0;
    unsigned charset = 0;
    TFieldType fieldType = TFieldType::ftUnknown; // the kind a field of this column has
    bool autoIncrement = false;
    bool primaryKey = false;
};

// One bound value: the kind decides how it travels (a date goes as a DATE, without time of day).
struct BoundValue {
    TFieldType type = TFieldType::ftUnknown;
    CellValue value;
};

// One cell of the row being delivered.
struct CellRef {
    enum class Form { Null, Text, Int, Real, Date, DateTime } form = Form::Null;
    std::string_view text;
    std::int64_t integer = 0;
    double real = 0; // also a date-time as TDateTime
    std::int32_t day = 0;
};

class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void Columns(const std::vector<ResultColumn>& columns) = 0;
    virtual void Row(const std::vector<CellRef>& cells) = 0;
};

struct CommandResult {
    std::uint64_t affectedRows = 0;
    std::uint64_t insertId = 0;
};

// One statement as it ended.
struct StatementRun {
    enum class Outcome { Rows, Affected, Failed };

    QString text; // as sent, with ? for bound parameters
    const std::vector<BoundValue>* params = nullptr;
    Outcome outcome = Outcome::Failed;
    std::uint64_t count = 0; // rows returned, or rows affected
    QString error;           // the error's message when it failed
    double milliseconds = 0;
};

// What a statement needs of the connection it runs on (TMyConnection in the program).
class StatementLink {
public:
    // The live handle, connecting first when closed. Throws EMySqlError when that fails.
    virtual MYSQL* Handle() = 0;
    // Called after the server or the client library reported the connection lost.
    virtual void ConnectionLost() = 0;
    // Sees every statement text as it goes to the server (with ? for bound parameters).
    virtual void NotifyStatement(const QString& text) const = 0;
    // Hears how each statement ended: what it returned or affected, or its error, and its time.
    virtual void StatementFinished(const StatementRun& run) const = 0;

protected:
    ~StatementLink() = default;
};

void RunQuery(StatementLink& connection, const QString& serverSql, const std::vector<BoundValue>& params,
              ResultSink& sink);
CommandResult RunCommand(StatementLink& connection, const QString& serverSql,
                         const std::vector<BoundValue>& params);
