#pragma once
// The statement trace for support: with VALES_TRACE_SQL=1 in the environment, the connection writes every
// statement it sends to standard error, one line each, with its bound parameters, the rows it returned or
// affected (or the error it got) and the milliseconds it took. The login is not a statement: the password
// never reaches the trace.

#include "platform/data/MyStatement.h"

#include <QString>

// True when the environment asks for the trace (VALES_TRACE_SQL=1).
bool StatementTraceRequested();

// The trace line of a statement, without the line end: statement, parameters, rows or affected rows, time.
QString StatementTraceLine(const StatementRun& run);

// Writes the statement's line to standard error at once (a trace must survive a crash that follows).
void WriteStatementTrace(const StatementRun& run);
