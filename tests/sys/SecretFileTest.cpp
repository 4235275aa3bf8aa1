/*
 * Checks the secret file round trip: Encipher produces bytes, SecretFileText turns them into the
 * file's text, ReadSecretFile reads them back and Decipher restores the plain text. A missing file
 * gives an empty optional. A file that holds no well-formed secret, or that cannot be read at all,
 * throws a std::runtime_error whose message contains the path.
 */
#include "platform/sys/SecretFile.h"
#include "platform/sys/Cipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class SecretFileTest : public ::testing::Test {
protected:
    // Always writes the same file name. Truncate makes each call replace what an earlier loop pass
    // left there.
    QString Write(const QByteArray& text) const {
        const QString path = dir_.filePath(QStringLiteral("senha"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(SecretFileTest, WhatIsWrittenReadsBackAsTheSameSecret) {
    // The cases run from a single character to non-ASCII letters, quotes, a dollar sign and a
    // backslash.
    for (const char* plain : {"x", "vales-dev", "Conceição; \"aspas\" $HOME \\ fim"}) {
        SCOPED_TRACE(plain);
        const std::vector<unsigned char> enciphered = Encipher(plain, 0x5A);
        const QString path = Write(SecretFileText(enciphered));
        const std::optional<std::vector<unsigned char>> read = ReadSecretFile(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, enciphered);
        EXPECT_EQ(Decipher(*read), plain);
        // One line of hexadecimal digits, nothing of the plain text.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_FALSE(text.contains(plain));
        EXPECT_EQ(text.count('\n'), 1);
    }
}

TEST_F(SecretFileTest, NoFileMeansNoSecret) {
    EXPECT_FALSE(ReadSecretFile(dir_.filePath(QStringLiteral("none"))).has_value());
}

TEST_F(SecretFileTest, AFileThatHoldsNoSecretIsAnErrorNamingIt) {
    // Such a file must never be passed over for the built-in password: the operator is told.
    const QByteArray bad[] = {"", "\n", "zz\n", "abc\n", "5a 17\n", "5a17c0de\nextra", "senha\n"};
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.toStdString());
        const QString path = Write(text);
        try {
            ReadSecretFile(path);
            // ADD_FAILURE rather than FAIL, so the loop still tries the remaining texts.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
        }
    }
}

TEST_F(SecretFileTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const QString folder = dir_.filePath(QStringLiteral("pasta"));
    // Something exists at this path but cannot be opened as a file, so this is not the no-file
    // case.
    ASSERT_TRUE(QDir().mkpath(folder));
    try {
        ReadSecretFile(folder);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.toStdString()), std::string::npos) << e.what();
    }
}

} // namespace
