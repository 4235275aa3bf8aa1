/*
 * Reads and writes the one-line hexadecimal form of an enciphered secret. ReadSecretFile turns a
 * file's text back into bytes and throws on anything malformed, and SecretFileText produces the
 * text such a file holds.
 */
#include "platform/sys/SecretFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

std::optional<std::vector<unsigned char>> ReadSecretFile(const QString& path) {
    const QFileInfo info(path);
    // A dangling symbolic link counts as present, so it fails when opened instead of reading as no
    // file at all.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Não foi possível ler a senha do banco de dados em %1: %2")
                 .arg(path, info.isDir() ? QStringLiteral("é uma pasta") : file.errorString()));
    // The line is a few dozen digits; more than this is not such a file.
    const QByteArray text = file.read(4096).trimmed();
    const QByteArray bytes = QByteArray::fromHex(text);
    // fromHex skips characters that are not hex digits, so the text is checked on its own and the
    // decoded length is compared too. An odd-length line or a stray letter then fails instead of
    // yielding partial bytes.
    const bool hex = !text.isEmpty() && text.size() % 2 == 0 &&
                     std::all_of(text.begin(), text.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!hex || bytes.size() != text.size() / 2)
        Fail(QStringLiteral(
                 "O arquivo %1 não contém uma senha do banco de dados; grave-a de novo com vales-senha.")
                 .arg(path));
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

QByteArray SecretFileText(std::span<const unsigned char> enciphered) {
    const QByteArray bytes(reinterpret_cast<const char*>(enciphered.data()),
                           static_cast<qsizetype>(enciphered.size()));
    return bytes.toHex() + '\n';
}
