#pragma once
// The error of the report layer, raised by the engine and by the painters alike.

#include <QString>

#include <stdexcept>

// A report that cannot be laid out: an unknown field, an expression it does not understand, a file it
// cannot write.
class EReportError : public std::runtime_error {
public:
    explicit EReportError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
