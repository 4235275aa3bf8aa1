#pragma once
// Errors raised by the data-access layer. They carry the text the operator sees in the error box.

#include <QString>

#include <stdexcept>
#include <string>

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// A row that another user changed or removed since it was read: the write it was meant for was not made.
class EStaleRecord : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The client library's errors after which the connection is gone.
inline constexpr unsigned kServerGoneError = 2006;    // the server went away before the statement
inline constexpr unsigned kServerLost = 2013;         // lost during the statement
inline constexpr unsigned kServerLostExtended = 2055; // lost, with the system error in the message

// An error reported by the server or by the client library, with its error number.
class EMySqlError : public EDatabaseError {
public:
    EMySqlError(unsigned errorCode, const QString& message)
        : EDatabaseError(message)
        , errorCode_(errorCode) {}
    unsigned ErrorCode() const { return errorCode_; }
    // The connection is unusable after this error and must be opened again.
    bool IsConnectionLost() const {
        return errorCode_ == kServerGoneError || errorCode_ == kServerLost ||
               errorCode_ == kServerLostExtended;
    }

private:
    unsigned errorCode_;
};
