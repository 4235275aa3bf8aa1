/*
 * Tests how TIniFile reads an ini file. A fixture writes raw bytes to an Admin.ini in a temporary
 * folder, and each test checks what ReadString and ReadInteger return. The cases cover section and
 * key matching, line endings, byte-order marks, UTF-8 and code-page text, integer parsing, and the
 * fall-back to the caller's default.
 */
#include "platform/sys/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes each case's bytes to an Admin.ini of its own folder, as the program finds it beside itself.
class IniFileTest : public ::testing::Test {
protected:
    // Each call truncates and rewrites the same file, so the cases in a loop share it. The file is
    // closed before TIniFile is made, so the bytes have reached the disk when it reads them.
    TIniFile iniWith(const QByteArray& bytes) {
        const QString name = dir_.filePath(QStringLiteral("Admin.ini"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        return TIniFile(name);
    }

    // The folder goes away with the fixture, so a file from one test never reaches another.
    QTemporaryDir dir_;
};

// GERAL and OUTRO hold the same keys with other values, so a wrong value here would show that the
// lookup read outside section LOCAL. USUARIO is present but never asked for.
TEST_F(IniFileTest, ReadsTheThreeKeysOfSectionLocalAndIgnoresTheRest) {
    const TIniFile ini = iniWith("; settings of the store\r\n"
                                 "[GERAL]\r\n"
                                 "PORTA=1111\r\n"
                                 "SERVIDOR=wrong\r\n"
                                 "[LOCAL]\r\n"
                                 "PORTA=3307\r\n"
                                 "SERVIDOR=192.168.0.10\r\n"
                                 "BANCO=loja\r\n"
                                 "USUARIO=ignored\r\n"
                                 "[OUTRO]\r\n"
                                 "BANCO=other");
    EXPECT_EQ(ini.ReadInteger("LOCAL", "PORTA", 0), 3307);
    EXPECT_EQ(ini.ReadString("LOCAL", "SERVIDOR", ""), "192.168.0.10");
    EXPECT_EQ(ini.ReadString("LOCAL", "BANCO", ""), "loja");
}

TEST_F(IniFileTest, MissingFileGivesTheDefaults) {
    // The folder "absent" is never created, so the file cannot exist.
    const TIniFile ini(dir_.filePath(QStringLiteral("absent/Admin.ini")));
    EXPECT_EQ(ini.ReadInteger("LOCAL", "PORTA", 0), 0);
    EXPECT_EQ(ini.ReadString("LOCAL", "SERVIDOR", "default"), "default");
}

// In "first section wins", the second [local] is not merged into the first one, so SERVIDOR is not
// found there. In "first key wins", a later key that differs only in case does not replace the
// earlier one.
TEST_F(IniFileTest, ReadStringFollowsTheWindowsRules) {
    const struct {
        const char* what;
        QByteArray file;
        QString section, key, expected;
    } cases[] = {
        {"names match in any case", "[local]\nServidor=db1\n", "LOCAL", "SERVIDOR", "db1"},
        {"blanks around names and value", "  [ LOCAL ]  \n  SERVIDOR  =  db 1  \n", "LOCAL", "SERVIDOR",
         "db 1"},
        {"empty value is a value", "[LOCAL]\nSERVIDOR=\n", "LOCAL", "SERVIDOR", ""},
        {"missing key", "[LOCAL]\nBANCO=loja\n", "LOCAL", "SERVIDOR", "<default>"},
        {"missing section", "[OUTRO]\nSERVIDOR=db1\n", "LOCAL", "SERVIDOR", "<default>"},
        {"key before any section", "SERVIDOR=db0\n[LOCAL]\n", "LOCAL", "SERVIDOR", "<default>"},
        {"first key wins", "[LOCAL]\nSERVIDOR=first\nservidor=second\n", "LOCAL", "SERVIDOR", "first"},
        {"first section wins", "[LOCAL]\nBANCO=a\n[local]\nSERVIDOR=late\n", "LOCAL", "SERVIDOR",
         "<default>"},
        {"CRLF", "[LOCAL]\r\nSERVIDOR=db1\r\nBANCO=x\r\n", "LOCAL", "SERVIDOR", "db1"},
        {"last line without newline", "[LOCAL]\nSERVIDOR=db1", "LOCAL", "SERVIDOR", "db1"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[LOCAL]\r\nSERVIDOR=db1\r\n", "LOCAL", "SERVIDOR", "db1"},
        {"comments and stray lines", "[LOCAL]\n;SERVIDOR=no\nnot a pair\n[broken\nSERVIDOR=yes\n", "LOCAL",
         "SERVIDOR", "yes"},
        {"equals sign inside the value", "[LOCAL]\nBANCO=a=b\n", "LOCAL", "BANCO", "a=b"},
        {"quotes around the value dropped", "[LOCAL]\nBANCO=\" loja \"\n", "LOCAL", "BANCO", " loja "},
        {"UTF-8 text", "[LOCAL]\nBANCO=Jo\xC3\xA3o\n", "LOCAL", "BANCO", QString::fromUtf8("João")},
        {"code-page text", "[LOCAL]\nBANCO=Jo\xE3o\n", "LOCAL", "BANCO", QString::fromUtf8("João")},
        // A code-page letter last in a file without a final newline looks like a UTF-8 sequence cut off.
        {"code-page letter at the very end", "[LOCAL]\nBANCO=Jos\xC9", "LOCAL", "BANCO",
         QString::fromUtf8("JosÉ")},
    };
    // "<default>" is both the default passed in and the expected value wherever the lookup must
    // fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(iniWith(c.file).ReadString(c.section, c.key, "<default>"), c.expected);
    }
}

// The cases expect an optional sign, a decimal number or a 0x number, and blanks around it. For
// example, 0x0CEA is 12·256 + 14·16 + 10 = 3306. 0x80000000 is 2147483648, one past the largest
// int, so it is refused. The lowest int is written as -2147483647 - 1 because 2147483648 is too
// large for an int literal.
TEST_F(IniFileTest, ReadIntegerTakesDecimalOrHexadecimalElseTheDefault) {
    const struct {
        QByteArray value;
        int expected;
    } cases[] = {
        {"3306", 3306},
        {"  3306  ", 3306},
        {"+12", 12},
        {"-12", -12},
        {"0", 0},
        {"007", 7},
        {"0x0CEA", 3306},
        {"0X0cea", 3306},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Each of these counts as missing.
        {"", -1},
        {"abc", -1},
        {"3306a", -1},
        {"33 06", -1},
        {"3.5", -1},
        {"--1", -1},
        {"+", -1},
        {"0x", -1},
        {"0x-1", -1},
        {"0xG1", -1},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"0x80000000", -1},
        {"99999999999999999999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Each value is the only key in LOCAL, and the default is -1. No accepted case gives -1,
        // so a result of -1 can only mean the value was refused.
        EXPECT_EQ(iniWith("[LOCAL]\nPORTA=" + c.value + "\n").ReadInteger("LOCAL", "PORTA", -1), c.expected);
    }
    // A key that is missing altogether gives whatever default the caller passes, here 42.
    EXPECT_EQ(iniWith("[LOCAL]\n").ReadInteger("LOCAL", "PORTA", 42), 42);
}

} // namespace
