/*
 * Turns the configure-time byte arrays back into text and holds secrets in memory in sealed form.
 * Decipher and Encipher run one linear congruential stream, seeded with VALES_CIPHER_SEED plus a
 * leading salt byte, so Encipher's output for a salt deciphers back to its text. SealedText keeps
 * its bytes XORed with a second stream drawn once per process; XORing with that same stream again
 * in Reveal restores them. Seal always wipes the plain string it was handed.
 */
#include "platform/sys/Cipher.h"

#include <algorithm>
#include <cstdint>
#include <random>

#ifndef VALES_CIPHER_SEED
#error "VALES_CIPHER_SEED comes from cmake/Encipher.cmake"
#endif

std::string Decipher(std::span<const unsigned char> enciphered) {
    // Empty input has no salt byte, so it returns empty instead of reading front().
    if (enciphered.empty())
        return {};
    // The same linear congruential stream as vales_encipher(), seeded with the seed plus the salt.
    std::uint32_t state = static_cast<std::uint32_t>(VALES_CIPHER_SEED) + enciphered.front();
    std::string plain;
    // One byte fewer than the input, as the salt byte yields no text.
    plain.reserve(enciphered.size() - 1);
    for (const unsigned char byte : enciphered.subspan(1)) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 of the state are the key byte; Encipher must take the same bits.
        plain.push_back(static_cast<char>(byte ^ ((state >> 16) & 0xFFu)));
    }
    return plain;
}

std::vector<unsigned char> Encipher(std::string_view plain, unsigned char salt) {
    std::uint32_t state = static_cast<std::uint32_t>(VALES_CIPHER_SEED) + salt;
    std::vector<unsigned char> enciphered;
    enciphered.reserve(plain.size() + 1);
    enciphered.push_back(salt);
    for (const char c : plain) {
        state = state * 1103515245u + 12345u;
        enciphered.push_back(
            static_cast<unsigned char>(static_cast<unsigned char>(c) ^ ((state >> 16) & 0xFFu)));
    }
    return enciphered;
}

namespace {

// The process's key stream: seeded once per run, so sealed bytes mean nothing outside this process.
std::uint32_t ProcessSeed() {
    static const std::uint32_t seed = [] {
        std::random_device device;
        return static_cast<std::uint32_t>(device()) | 1u;
    }();
    return seed;
}

void ApplyStream(unsigned char* bytes, std::size_t size) {
    std::uint32_t state = ProcessSeed();
    for (std::size_t i = 0; i < size; ++i) {
        // Here the key byte is the state's top byte.
        state = state * 1664525u + 1013904223u;
        bytes[i] ^= static_cast<unsigned char>(state >> 24);
    }
}

} // namespace

void Wipe(std::string& text) noexcept {
    // Writing through volatile keeps the zeroing stores from being dropped ahead of clear().
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

SealedText::SealedText(const QString& plain) {
    std::string bytes = plain.toStdString();
    Seal(bytes);
}

SealedText::SealedText(const char* plain) {
    // A null pointer seals an empty text.
    std::string bytes = plain ? plain : "";
    Seal(bytes);
}

void SealedText::Seal(std::string& plain) {
    bytes_.assign(plain.begin(), plain.end());
    Wipe(plain);
    ApplyStream(bytes_.data(), bytes_.size());
}

SealedText SealedText::FromEnciphered(std::span<const unsigned char> enciphered) {
    SealedText out;
    std::string plain = Decipher(enciphered);
    out.Seal(plain);
    return out;
}

std::string SealedText::Reveal() const {
    // Works on a copy so bytes_ stays sealed; the copy is zeroed once the string is built.
    std::vector<unsigned char> copy = bytes_;
    ApplyStream(copy.data(), copy.size());
    std::string plain(copy.begin(), copy.end());
    std::fill(copy.begin(), copy.end(), static_cast<unsigned char>(0));
    return plain;
}
