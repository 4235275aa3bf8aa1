// The built program holds the database password only enciphered: its plain text appears nowhere in the
// executable's bytes, neither as UTF-8 nor as UTF-16. A shop's own password, written enciphered into a
// file after installing, takes the built one's place.

#include "platform/sys/Cipher.h"
#include "platform/sys/SecretFile.h"
#include "shell/UDm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QByteArray Utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); // little-endian here
}

class ProgramBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile program(QStringLiteral(VALES_PROGRAM));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly)) << VALES_PROGRAM;
        bytes = program.readAll();
        ASSERT_FALSE(bytes.isEmpty());
    }
    QByteArray bytes;
};

TEST_F(ProgramBytesTest, TheSearchFindsTextsThatAreInTheProgram) {
    // The caption's literal is stored as UTF-16, the SQL mode statement as plain bytes.
    EXPECT_TRUE(bytes.contains(Utf16(QStringLiteral("Atualizado 21-01-2019"))));
    EXPECT_TRUE(bytes.contains(QByteArray("SET SESSION sql_mode")));
}

TEST_F(ProgramBytesTest, DoesNotHoldThePlainPassword) {
    const QString password = QString::fromStdString(TestServer().password);
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_FALSE(bytes.contains(Utf16(password)));
}

TEST(DatabasePasswordTest, TheShopsFileWinsOverTheBuiltInOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("senha"));
    // No file: the password the program was built with, which the test server was given.
    std::string plain = DatabasePassword(path).Reveal();
    EXPECT_EQ(plain, TestServer().password);
    Wipe(plain);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SecretFileText(Encipher("senha-da-loja", 0x2C)));
    file.close();
    plain = DatabasePassword(path).Reveal();
    EXPECT_EQ(plain, "senha-da-loja");
    Wipe(plain);

    // A damaged file is an error the operator sees, not a quiet fall back to the built-in password.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not hexadecimal\n");
    file.close();
    EXPECT_THROW(DatabasePassword(path), std::runtime_error);
}

} // namespace
