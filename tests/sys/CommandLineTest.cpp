/*
 * Tests how a command line is split into arguments, how ParamStr and ParamCount read arguments
 * that come either from main's argv or from one whole line, the program's own path, and how the
 * folder part is taken from a file name.
 */
#include "platform/sys/CommandLine.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(SplitCommandLine, BlanksSeparateAndQuotesGroupWithoutBeingKept) {
    const struct {
        QString line;
        QStringList args;
    } cases[] = {
        {"vales.exe x Maria", {"vales.exe", "x", "Maria"}},
        {"  vales.exe \t x   Maria  ", {"vales.exe", "x", "Maria"}},
        {R"(vales.exe x "Maria da Silva")", {"vales.exe", "x", "Maria da Silva"}},
        {R"("C:\Program Files\vales.exe" "" Jo"s é")", {R"(C:\Program Files\vales.exe)", "", "Jos é"}},
        {R"(vales.exe "unterminated quote)", {"vales.exe", "unterminated quote"}},
        {"", {}},
        {"   ", {}},
    };
    // The cases expect quotes to join with the text next to them ('Jo"s é"' gives "Jos é"), an
    // empty pair of quotes to give an empty argument, an unclosed quote to run to the end of the
    // line, and a blank line to give no arguments.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(SplitCommandLine(c.line), c.args);
    }
}

TEST(CommandLine, ParamStrReadsTheArgumentsMainWasGiven) {
    std::string program = "vales", first = "--first", second = "Jo\xC3\xA3o da Silva";
    std::array<char*, 3> argv{program.data(), first.data(), second.data()};
    // Each InitCommandLine call sets the arguments anew, which the next test relies on when it
    // calls it twice.
    InitCommandLine(static_cast<int>(argv.size()), argv.data());

    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(1), "--first");
    EXPECT_EQ(ParamStr(2), QString::fromUtf8("João da Silva"));
    // An index above the count, or a negative one, gives empty text and does not fail.
    EXPECT_EQ(ParamStr(3), "");
    EXPECT_EQ(ParamStr(-1), "");
    // The program's path, not argv[0] as typed.
    EXPECT_EQ(ParamStr(0), ApplicationExeName());
    EXPECT_NE(ParamStr(0), "vales");
}

TEST(CommandLine, OneWholeCommandLineIsSplitIntoTheArguments) {
    InitCommandLine(QStringLiteral(R"(vales.exe 1 "Ana Paula")"));
    EXPECT_EQ(ParamCount(), 2);
    EXPECT_EQ(ParamStr(2), "Ana Paula");

    // A line that holds only the program name gives a count of 0.
    InitCommandLine(QStringLiteral("vales.exe"));
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(1), "");
}

TEST(CommandLine, ApplicationExeNameIsThisRunningProgram) {
    const QFileInfo exe(ApplicationExeName());
    EXPECT_TRUE(exe.isAbsolute());
    EXPECT_TRUE(exe.isExecutable());
    // The test executable is named test_sys, so this holds only when the check runs in that
    // program.
    EXPECT_EQ(exe.fileName(), "test_sys");
}

TEST(ExtractFilePath, KeepsTheFolderWithItsTrailingSeparator) {
    const struct {
        QString name;
        QString path;
    } cases[] = {
        {"/opt/vales/bin/vales", "/opt/vales/bin/"},
        {"/vales", "/"},
        {"bin/vales", "bin/"},
        {"/opt/vales/", "/opt/vales/"},
        {"vales", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The cases expect everything up to and including the last "/". A name that ends in "/" is
        // kept whole, and a name with no separator gives empty text.
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
    }
}

} // namespace
