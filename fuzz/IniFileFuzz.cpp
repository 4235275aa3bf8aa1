// Admin.ini as any bytes at all. Besides not crashing, the reader must give the same three values whatever
// way the same text is stored (UTF-8 with or without a byte-order mark, UTF-16 of either byte order, LF or
// CRLF lines), must not be swayed by other sections, and must read PORTA as a whole number exactly when
// it is one.

#include "fuzz/FuzzCheck.h"
#include "platform/sys/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <unistd.h>

namespace {

// A folder of this process's own, removed again when the run ends.
const QString& SettingsFolder() {
    static const QString dir = QDir::temp().filePath(QStringLiteral("vales_fuzz_ini_%1").arg(getpid()));
    return dir;
}

const QString& SettingsPath() {
    static const QString path = [] {
        QDir().mkpath(SettingsFolder());
        std::atexit([] { QDir(SettingsFolder()).removeRecursively(); });
        return QDir(SettingsFolder()).filePath(QStringLiteral("Admin.ini"));
    }();
    return path;
}

// What start-up reads, with defaults that no file can hold so that "missing" shows.
struct Reading {
    QString porta, servidor, banco;
    int portaNumber = 0;
    int portaOtherDefault = 0;

    bool operator==(const Reading&) const = default;
};

const QString kMissing = QStringLiteral("\x01missing\x01");

Reading Read(const QByteArray& bytes) {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFailure(__FILE__, __LINE__, "cannot write the settings file", SettingsPath());
    file.close();
    const TIniFile ini(SettingsPath());
    Reading r;
    r.porta = ini.ReadString(QStringLiteral("LOCAL"), QStringLiteral("PORTA"), kMissing);
    r.servidor = ini.ReadString(QStringLiteral("LOCAL"), QStringLiteral("SERVIDOR"), kMissing);
    r.banco = ini.ReadString(QStringLiteral("LOCAL"), QStringLiteral("BANCO"), kMissing);
    r.portaNumber = ini.ReadInteger(QStringLiteral("LOCAL"), QStringLiteral("PORTA"), -7);
    r.portaOtherDefault = ini.ReadInteger(QStringLiteral("LOCAL"), QStringLiteral("PORTA"), 4242);

    // Names match without regard to case or the blanks around them.
    FUZZ_CHECK(ini.ReadString(QStringLiteral("local"), QStringLiteral("servidor"), kMissing) == r.servidor,
               Visible(r.servidor));
    FUZZ_CHECK(ini.ReadString(QStringLiteral(" Local "), QStringLiteral("Banco "), kMissing) == r.banco,
               Visible(r.banco));
    return r;
}

QString Describe(const Reading& r) {
    return QStringLiteral("PORTA=[%1] SERVIDOR=[%2] BANCO=[%3] PORTA as number %4 / %5")
        .arg(Visible(r.porta), Visible(r.servidor), Visible(r.banco))
        .arg(r.portaNumber)
        .arg(r.portaOtherDefault);
}

// PORTA as a number, read by Qt's own parser: decimal with an optional sign, or hexadecimal after "0x".
int ExpectedPort(const QString& value, int defaultValue) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression hexadecimal(QStringLiteral("^0[xX][0-9A-Fa-f]+$"));
    bool ok = false;
    qlonglong number = 0;
    if (decimal.match(value).hasMatch()) {
        QString digits = value;
        if (digits.startsWith(u'+'))
            digits.remove(0, 1);
        number = digits.toLongLong(&ok, 10);
    } else if (hexadecimal.match(value).hasMatch()) {
        number = value.mid(2).toLongLong(&ok, 16);
    }
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const auto hi = static_cast<char>(c.unicode() >> 8);
        const auto lo = static_cast<char>(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Reading r = Read(bytes);

    if (r.porta == kMissing) {
        FUZZ_CHECK(r.portaNumber == -7 && r.portaOtherDefault == 4242, Describe(r));
    } else {
        FUZZ_CHECK(r.portaNumber == ExpectedPort(r.porta, -7), Describe(r));
        FUZZ_CHECK(r.portaOtherDefault == ExpectedPort(r.porta, 4242), Describe(r));
    }
    if (!bytes.contains('['))
        FUZZ_CHECK(r.porta == kMissing && r.servidor == kMissing && r.banco == kMissing, Describe(r));

    // A file that starts with a byte-order mark already is its own encoding; the others are re-stored.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF"))
        return 0;

    // The same text in every way a Windows editor stores it. Bytes that are no valid UTF-8 are the
    // ANSI code page, which the reader takes as Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    const std::array<QByteArray, 3> sameText = {"\xEF\xBB\xBF" + text.toUtf8(), Utf16(text, false),
                                                Utf16(text, true)};
    if (!utf8.hasError())
        FUZZ_CHECK(Read(sameText[0]) == r, Describe(r) + u'\n' + Describe(Read(sameText[0])));
    for (std::size_t k = 1; k < sameText.size(); ++k)
        FUZZ_CHECK(Read(sameText[k]) == r, Describe(r) + u'\n' + Describe(Read(sameText[k])));

    QByteArray crlf = bytes;
    crlf.replace("\n", "\r\n");
    FUZZ_CHECK(Read(crlf) == r, Describe(r) + u'\n' + Describe(Read(crlf)));

    // Other sections, before and after, change nothing.
    const QByteArray other = "[OUTRO]\nPORTA=1\nSERVIDOR=outro\nBANCO=outro\n";
    const QByteArray surrounded = other + bytes + "\n" + other;
    FUZZ_CHECK(Read(surrounded) == r, Describe(r) + u'\n' + Describe(Read(surrounded)));
    return 0;
}
