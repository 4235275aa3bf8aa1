#pragma once
// A secret kept in a file of its own, such as the shop's database password under /etc: one line of
// hexadecimal digits holding the bytes of Encipher(). The file's owner and mode keep it from other users;
// the cipher only keeps it from a glance.

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// The enciphered bytes the file holds; nothing when there is no such file. A file that exists but
// cannot be read, or does not hold such a line, is an error: a secret silently ignored would leave the
// program using another one.
std::optional<std::vector<unsigned char>> ReadSecretFile(const QString& path);

// The file's text for these enciphered bytes.
QByteArray SecretFileText(std::span<const unsigned char> enciphered);
