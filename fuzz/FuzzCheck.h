#pragma once
// What a fuzz target asserts: a property that fails prints what it saw and aborts, so that libFuzzer keeps
// the input that broke it.

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFailure(const char* file, int line, const char* what, const QString& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, what, detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzFailure(__FILE__, __LINE__, #condition, (detail));                                           \
    } while (false)

// Text shown in a failure message with its unprintable characters as \u escapes.
inline QString Visible(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0x7E)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
