#pragma once
// Texts the program must not carry in plain form, such as the database password, are enciphered at
// configure time by vales_encipher() (cmake/Encipher.cmake) into a byte array; Decipher gives the text
// back. This only keeps the text from being read out of the executable: it is obfuscation, not
// cryptography, and anyone with the program can recover it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The bytes written by vales_encipher(): a salt byte, then the text's bytes XORed with a key stream.
std::string Decipher(std::span<const unsigned char> enciphered);
// What vales_encipher() writes for the text with this salt, for secrets set after the build (the
// deployment password a shop writes with vales-senha).
std::vector<unsigned char> Encipher(std::string_view plain, unsigned char salt);

#include <QString>

// A secret held in memory only enciphered, with a key stream drawn for this process, so that it never
// sits in plain text in a long-lived object. Reveal gives it back for the moment it is used; the caller
// wipes what it got with Wipe.
class SealedText {
public:
    SealedText() = default;
    SealedText(const QString& plain);
    SealedText(const char* plain);
    // From the bytes of vales_encipher(), without keeping the plain text.
    static SealedText FromEnciphered(std::span<const unsigned char> enciphered);

    std::string Reveal() const;
    bool IsEmpty() const { return bytes_.empty(); }
    // The sealed bytes: equal secrets give equal bytes within one run, so they can key a cache.
    const std::vector<unsigned char>& Sealed() const { return bytes_; }
    bool operator==(const SealedText&) const = default;

private:
    // Takes the plain text and wipes it.
    void Seal(std::string& plain);
    std::vector<unsigned char> bytes_;
};

// Overwrites a text that held a secret before its memory is given back.
void Wipe(std::string& text) noexcept;
